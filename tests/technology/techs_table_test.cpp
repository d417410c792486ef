// The game's "techs" table checked against the type catalogue and the rules research, the new-game
// headstarts and the screens rely on. One row per rule: a slip in the data names its codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "technology/item_types.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology_fixture.h"

namespace {

using technologytest::BuiltCatalogue;
using Codes = std::vector<std::string>;

// Lists the records in table order. The pointers lead into the shared store, so they serve only
// while the table stays loaded.
std::vector<const Technology*> AllTechnologies() {
    std::vector<const Technology*> all;
    for (int32_t i = 0; i < GetTechnologyCount(); ++i) all.push_back(TechnologyByIndex(i));
    return all;
}

// Turns a rule into the list of codes that break it; an empty list means the rule holds for the
// whole table. The predicate therefore returns true for a bad record, not for a good one.
Codes Offenders(const std::function<bool(const Technology&)>& bad) {
    Codes codes;
    for (const Technology* t : AllTechnologies())
        if (bad(*t)) codes.push_back(t->code);
    return codes;
}

// Compares whole codes, including upper and lower case.
bool Contains(const std::vector<std::string>& list, const std::string& code) {
    for (const std::string& e : list)
        if (e == code) return true;
    return false;
}

// The plus sign may stand anywhere in the code: N+Ra and +iBe are both upgrades.
bool IsUpgrade(const Technology& t) { return std::strchr(t.code, '+') != nullptr; }

// The types that no research teaches: wonders, the route, artifacts' components.
const std::set<std::string> NotResearched = {"FuWo", "AmWo", "SiWo", "Rout", "FoDr", "KiBe", "KiPl", "RaSh", "InSh"};

// The codes the new-game headstarts discover, at their ages, and the help index's entries.
const std::map<std::string, int> HeadstartAges = {
    {"CeAr", 0}, {"AcAr", 1}, {"PoAr", 2}, {"BiAr", 3}, {"ElCo", 0}, {"OpCo", 0}, {"BiCo", 1}, {"SuCo", 2},
    {"DiCo", 3}, {"RoDr", 0}, {"ElDr", 0}, {"GrDr", 1}, {"WaDr", 1}, {"TrDr", 2}, {"JuGa", 2}, {"WoTa", 2},
    {"HyDr", 3}, {"JuDr", 3}, {"LaSc", 0}, {"PaSc", 0}, {"PlSc", 0}, {"DiSc", 0}, {"SpDe", 1}, {"MpDe", 2},
    {"AbSh", 3}, {"FiGe", 0}, {"FuGe", 1}, {"AmGe", 2}, {"SiGe", 3}, {"Por1", 0}, {"Cit1", 0}, {"Fr0", 0},
    {"Col0", 0}, {"PaRo", 0}, {"ScSh", 0}, {"Lab", 0},  {"EnIn", 0}, {"InSt", 0}, {"Spy1", 0},
};

// Weapon families of the headstarts by group: age 0 two slots, ages 1-3 one, and the upgrades.
const std::vector<std::vector<const char*>> WeaponFamilies = {
    {"DlBe", "LiBe", "LaBe", "PhBe", "CoBe", "+iBe", "+aBe", "+hBe", "+oBe"},
    {"DpBo", "HeBo", "PlBo", "PhBo", "TaBo", "+eBo", "+lBo", "+hBo", "+aBo"},
    {"DeRa", "NuRa", "FuRa", "AmRa", "SiRa", "N+Ra", "F+Ra", "A+Ra", "S+Ra"},
    {"DfFi", "NuFi", "FuFi", "AmFi", "SiFi", "N+Fi", "F+Fi", "A+Fi", "S+Fi"},
    {"DfGu", "PrSg", "PaGu", "PhCa", "MaCa", "+rSg", "+aGu"},
    {"DeMi", "NuMi", "FuMi", "AmMi", "SiMi", "N+Mi", "F+Mi", "A+Mi", "S+Mi"},
    {"DeSt", "NuSt", "FuSt", "AmSt", "SiSt", "N+St", "F+St", "A+St", "S+St"},
    {"DeTo", "NuTo", "FuTo", "AmTo", "SiTo", "N+To", "F+To", "A+To", "S+To"},
    {"DeWa", "RaWa", "DiWa", "EdWa", "ReWa", "R+Wa", "D+Wa", "E+Wa", "+eWa"},
};

// Slots 0 and 1 are age 0, slots 2 to 4 are ages 1 to 3, and slots 5 to 8 are the upgrades of ages
// 0 to 3. In the shorter family that starts with DfGu, slot 6 (+aGu) is an upgrade of age 1.
int FamilyAge(size_t slot) { return slot < 2 ? 0 : slot < 5 ? static_cast<int>(slot) - 1 : static_cast<int>(slot) - 5; }

// The category word research and the screens expect of a type's technology.
std::string ExpectedCategory(const TechnologyItem& type) {
    // The two sides use different words in one case: the type answers Cloak where the table has
    // Stealth.
    const std::string category = type.CategoryName();
    return category == "Cloak" ? "Stealth" : category;
}

// A starting world makes about 400 research points a month (some 30 scientists at 8 points,
// the rest of about 150 people at 1 to 4): age 0 technologies should take months, not years.
constexpr int32_t StartingWorldPoints = 400;

// Each entry pairs a rule's text with the codes that break it. The lists are worked out while the
// vector is built, by Offenders or by a lambda called on the spot, and are compared only in the
// loop at the end. One broken rule therefore does not hide the others. The fixture has to load the
// table before it builds the catalogue, since the rules compare the two.
TEST_F(BuiltCatalogue, TheTechsTableKeepsEveryRule) {
    const int32_t count = GetTechnologyCount();
    // Must stop the test here, because the next line dereferences the last record.
    ASSERT_GT(count, 0);
    const Technology& last = *TechnologyByIndex(count - 1);
    const std::vector<std::pair<const char*, Codes>> rules = {
        {"every researched type has its technology",
         [] {
             Codes missing;
             for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
                 const TechnologyItem* type = TechnologyItemByIndex(i);
                 // The exempt types are left out here, and the next rule makes sure that none of
                 // them has a technology after all.
                 if (!NotResearched.count(type->code) && !type->technology) missing.push_back(type->code);
             }
             return missing;
         }()},
        {"no technology for the types research never teaches",
         Offenders([](const Technology& t) { return NotResearched.count(t.code) > 0; })},
        {"types hold the technology of their code",
         [] {
             Codes wrong;
             for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
                 const TechnologyItem* type = TechnologyItemByIndex(i);
                 // For a type without a technology both sides are null, so it passes; only a link
                 // to the wrong record, or a missing or surplus link, is reported.
                 if (type->technology != FindTechnology(type->code)) wrong.push_back(type->code);
             }
             return wrong;
         }()},
        {"no two technologies share a code",
         Offenders([](const Technology& t) { return FindTechnology(t.code) != &t; })},
        {"headstart and help codes at their ages",
         [] {
             Codes wrong;
             for (const auto& [code, age] : HeadstartAges) {
                 const Technology* t = FindTechnology(code.c_str());
                 // A code that is missing from the table counts as wrong, just like one at another
                 // age.
                 if (!t || t->age != age) wrong.push_back(code);
             }
             for (size_t g = 0; g < WeaponFamilies.size(); ++g)
                 for (size_t slot = 0; slot < WeaponFamilies[g].size(); ++slot) {
                     // Groups are numbered from 1, as 0 means no group: the first family has to
                     // carry group 1 and the ninth group 9.
                     const Technology* t = FindTechnology(WeaponFamilies[g][slot]);
                     if (!t || t->age != FamilyAge(slot) || t->group != static_cast<int>(g) + 1 ||
                         t->category != "Weapon")
                         wrong.push_back(WeaponFamilies[g][slot]);
                 }
             return wrong;
         }()},
        {"spy levels: category Spy, two per age",
         [] {
             Codes wrong;
             for (int k = 1; k <= 8; ++k) {
                 const std::string code = "Spy" + std::to_string(k);
                 const Technology* t = FindTechnology(code.c_str());
                 // Integer division pairs the levels: Spy1 and Spy2 give age 0, Spy7 and Spy8 give
                 // age 3.
                 if (!t || t->category != "Spy" || t->age != (k - 1) / 2) wrong.push_back(code);
             }
             return wrong;
         }()},
        {"named technologies",
         [] {
             Codes wrong;
             for (const auto& [code, name] : std::map<std::string, std::string>{
                      {"Fed", "Federation"}, {"TrBe", "Tractor Beams"}, {"Terr", "Terraforming"}}) {
                 const Technology* t = FindTechnology(code.c_str());
                 if (!t || t->name != name) wrong.push_back(code);
             }
             return wrong;
         }()},
        {"city levels end in \"ies\" and name their types",
         [] {
             Codes wrong;
             for (const char* code : {"Cit1", "Cit2", "Cit3", "Cit4"}) {
                 const Technology* t = FindTechnology(code);
                 const TechnologyItem* type = FindTechnologyItem(code);
                 // The length is tested first, because the ending is compared from position size -
                 // 3, which would wrap round for a shorter name.
                 if (!t || t->name.size() < 4 || t->name.compare(t->name.size() - 3, 3, "ies") != 0 ||
                     t->name != type->Name(-1))
                     wrong.push_back(code);
             }
             return wrong;
         }()},
        {"a technology gives the route",
         Offenders([](const Technology& t) { return Contains(t.gives, "Rout"); }).empty() ? Codes{"Rout"} : Codes{}},
        {"categories as the types answer them", Offenders([](const Technology& t) {
             // A technology whose code belongs to no type has nothing to agree with and passes.
             const TechnologyItem* type = FindTechnologyItem(t.code);
             return type && t.category != ExpectedCategory(*type);
         })},
        {"groups: weapons only, within 0..12", Offenders([](const Technology& t) {
             // Only one direction is required: a group other than 0 needs the category Weapon,
             // while a weapon may still have group 0.
             return t.group < 0 || t.group > MaxTechnologyGroup || (t.group != 0 && t.category != "Weapon");
         })},
        {"\"Upgr\" last, below 0, requiring itself",
         std::string(last.code) == "Upgr" && last.value < 0 && Contains(last.required, "Upgr") ? Codes{}
                                                                                               : Codes{last.code}},
        {"advanced technologies require \"Upgr\"",
         Offenders([](const Technology& t) { return IsUpgrade(t) && !Contains(t.required, "Upgr"); })},
        {"only \"Upgr\" has a value below 0",
         Offenders([](const Technology& t) { return t.value < 0 && std::string(t.code) != "Upgr"; })},
        {"at least 15 technologies an age without the artifact",
         [] {
             // Collects labels such as age 2 instead of codes, since the fault lies with a whole
             // age. Records with a value below 0 and those that require Upgr do not add to the
             // count.
             Codes thin;
             for (int age = 0; age < 4; ++age) {
                 int n = 0;
                 for (const Technology* t : AllTechnologies())
                     n += t->age == age && t->value >= 0 && !Contains(t->required, "Upgr");
                 if (n < 15) thin.push_back("age " + std::to_string(age));
             }
             return thin;
         }()},
        // The best item of a kind is found by rating, so a successor must rate above what it replaces.
        {"a successor rates above the item it makes obsolete", Offenders([](const Technology& t) {
             // The rating is the value plus the age, plus 1 if the name begins with Adv, and it
             // must exceed the bare value of the older item. A successor of value 6 at age 1 rates
             // 7: it may replace an item of value 6, but not one of value 7.
             const TechnologyItem* const item = FindTechnologyItem(t.code);
             const int32_t rating = t.value + t.age + (t.name.rfind("Adv", 0) == 0 ? 1 : 0);
             for (const std::string& e : t.makesObsolete) {
                 const Technology* const old = FindTechnology(e.c_str());
                 const TechnologyItem* const oldItem = FindTechnologyItem(e.c_str());
                 // Only items of the same class compete, so other pairs are passed over. Wrapping
                 // one name in a string makes the comparison go by text instead of by address.
                 if (e != t.code && item && oldItem && old &&
                     std::string(item->ClassName()) == oldItem->ClassName() && rating <= old->value)
                     return true;
             }
             return false;
         })},
        {"no makes-obsolete cycle", Offenders([](const Technology& t) {
             // If the search starting from an obsoleted code gets back to this technology, the two
             // lie on a loop. A technology naming itself must be skipped first, because equal
             // codes always count as contained.
             for (const std::string& e : t.makesObsolete)
                 if (e != t.code && TechChainContains(t.code, e.c_str())) return true;
             return false;
         })},
        {"each technology leads on from all it requires", Offenders([](const Technology& t) {
             // An unknown prerequisite is an offence too. As Upgr requires itself, it must also
             // stand in its own leads-to list.
             for (const std::string& r : t.required) {
                 const Technology* prerequisite = FindTechnology(r.c_str());
                 if (!prerequisite || !Contains(prerequisite->leadsTo, t.code)) return true;
             }
             return false;
         })},
        {"leads-to lists name only technologies that require it", Offenders([](const Technology& t) {
             // The reverse of the rule before; together they keep the two lists mirror images, so
             // an edit to one record's list needs the matching edit in the other record.
             for (const std::string& l : t.leadsTo) {
                 const Technology* next = FindTechnology(l.c_str());
                 if (!next || !Contains(next->required, t.code)) return true;
             }
             return false;
         })},
        {"prerequisites come no later than the technology", Offenders([](const Technology& t) {
             for (const std::string& r : t.required) {
                 // An equal age is allowed. Unknown codes pass here because the rule on required
                 // lists already reports them.
                 const Technology* prerequisite = FindTechnology(r.c_str());
                 if (prerequisite && prerequisite->age > t.age) return true;
             }
             return false;
         })},
        {"obsoleted codes and gives name known codes", Offenders([](const Technology& t) {
             // The two lists name different things: obsoleted codes must be technologies, while
             // given codes must be item types. The own code is excused in the second, since the
             // loader puts it there when the field is empty.
             for (const std::string& e : t.makesObsolete)
                 if (!FindTechnology(e.c_str())) return true;
             for (const std::string& g : t.gives)
                 if (!FindTechnologyItem(g.c_str()) && g != t.code) return true;
             return false;
         })},
        {"names at most 31 characters",
         Offenders([](const Technology& t) { return t.name.empty() || t.name.size() > 31; })},
        {"descriptions of 1 to 8 lines of about 65 characters", Offenders([](const Technology& t) {
             // Tests for an empty description as well, which the loop over the lines would let
             // through.
             if (t.descriptionLines.empty() || t.descriptionLines.size() > 8) return true;
             for (const std::string& line : t.descriptionLines)
                 if (line.size() > 70) return true;
             return false;
         })},
        {"age 0 takes 6 to 30 months at a starting world", Offenders([](const Technology& t) {
             // The division drops the remainder, so costs from 2400 to 12399 points pass. With the
             // age 0 base of 300 that means a percent from -92 (300 x 8 = 2400) to -59 (300 x 41 =
             // 12300). The table's own cost is used, without the pace or starting age of a
             // particular game.
             const int32_t months = t.researchCost / StartingWorldPoints;
             return t.age == 0 && t.value >= 0 && std::string(t.code) != "Upgr" && (months < 6 || months > 30);
         })},
        {"later ages cost more than the cheapest of the age before", Offenders([](const Technology& t) {
             // Age 0 has no age before it, and values below 0 are exempt. For the rest, one
             // strictly cheaper technology in the previous age is enough; if that age were empty,
             // the technology would be reported.
             if (t.age == 0 || t.value < 0) return false;
             for (const Technology* earlier : AllTechnologies())
                 if (earlier->age == t.age - 1 && earlier->researchCost < t.researchCost) return false;
             return true;
         })},
    };
    // A failure prints the offending codes next to the rule's text, and the loop goes on to the
    // remaining rules.
    for (const auto& [rule, offenders] : rules) EXPECT_EQ(offenders, Codes{}) << rule;
}

}  // namespace
