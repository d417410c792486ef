/*
 * Gives each civilization its opening technologies by a fixed sequence of discoveries on its
 * research state. Codes come from tables indexed by category or weapon family and by age, and a
 * headstart takes every age from the starting one down to 0. The baseline count is raised
 * alongside some of the grants. Jump technologies are ruled out last, so that this overrides any
 * grant made before.
 */
#include "shell/starting_technologies.h"

#include "engine/random.h"
#include "players/players.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "technology/research_state.h"

namespace {

constexpr int32_t Ages = 4;

// Per category (1 Armor .. 4 Shields) and age, up to four codes; empty codes are skipped.
const char* const kCategoryCodes[5][Ages][4] = {
    {},
    {{"CeAr"}, {"AcAr"}, {"PoAr"}, {"BiAr"}},
    {{"ElCo", "OpCo"}, {"BiCo"}, {"SuCo"}, {"DiCo"}},
    {{"RoDr", "ElDr"}, {"GrDr", "WaDr"}, {"TrDr", "JuGa", "WoTa"}, {"HyDr", "JuDr"}},
    {{"LaSc", "PaSc", "PlSc", "DiSc"}, {"SpDe"}, {"MpDe"}, {"AbSh"}},
};
// Added to the baseline when the starting age is 0. It equals the codes the category adds there
// beyond kBasicSet: category 2 gives ElCo and OpCo, but ElCo is basic, so 1.
const int32_t kCategoryBonus[5] = {0, 1, 1, 1, 4};

struct WeaponFamily {
    const char* weapons[Ages][2];
    const char* upgrades[Ages];
};

// Entry 0 is empty so that family numbers 1 to 9 index directly and 0 can mean no family.
const WeaponFamily kFamilies[10] = {
    {},
    {{{"DlBe", "LiBe"}, {"LaBe"}, {"PhBe"}, {"CoBe"}}, {"+iBe", "+aBe", "+hBe", "+oBe"}},
    {{{"DpBo", "HeBo"}, {"PlBo"}, {"PhBo"}, {"TaBo"}}, {"+eBo", "+lBo", "+hBo", "+aBo"}},
    {{{"DeRa", "NuRa"}, {"FuRa"}, {"AmRa"}, {"SiRa"}}, {"N+Ra", "F+Ra", "A+Ra", "S+Ra"}},
    {{{"DfFi", "NuFi"}, {"FuFi"}, {"AmFi"}, {"SiFi"}}, {"N+Fi", "F+Fi", "A+Fi", "S+Fi"}},
    {{{"DfGu", "PrSg"}, {"PaGu"}, {"PhCa"}, {"MaCa"}}, {"+rSg", "+aGu", nullptr, nullptr}},
    {{{"DeMi", "NuMi"}, {"FuMi"}, {"AmMi"}, {"SiMi"}}, {"N+Mi", "F+Mi", "A+Mi", "S+Mi"}},
    {{{"DeSt", "NuSt"}, {"FuSt"}, {"AmSt"}, {"SiSt"}}, {"N+St", "F+St", "A+St", "S+St"}},
    {{{"DeTo", "NuTo"}, {"FuTo"}, {"AmTo"}, {"SiTo"}}, {"N+To", "F+To", "A+To", "S+To"}},
    {{{"DeWa", "RaWa"}, {"DiWa"}, {"EdWa"}, {"ReWa"}}, {"R+Wa", "D+Wa", "E+Wa", "+eWa"}},
};

const char* const kGenerators[Ages] = {"FiGe", "FuGe", "AmGe", "SiGe"};
const char* const kBasicSet[] = {"FiGe", "ElCo", "RoDr", "Por1", "Cit1", "Fr0", "Col0"};

// Table rows shorter than their slots are filled with null, which is skipped here so callers can
// loop over all slots.
void Discover(ResearchState* research, const char* code) {
    if (code) DiscoverTechnology(research, code, 0, 0, 0);
}

void DiscoverAll(ResearchState* research, std::initializer_list<const char*> codes) {
    for (const char* code : codes) Discover(research, code);
}

}  // namespace

void GrantStartingTechnologies(Player* player) {
    ResearchState* const r = player ? player->research.get() : nullptr;
    if (!r) return;
    const int32_t s = StartingAge() < 0 ? 0 : (StartingAge() >= Ages ? Ages - 1 : StartingAge());
    const int32_t advantage = player->human ? ChosenAdvantage : player->advantage;
    // As many as the codes every civilization gets: ScSh, the seven in kBasicSet and PaRo.
    r->baseline = 9;
    if (advantage == AdvantageStarship) {
        DiscoverAll(r, {"CrSh", "DeSh", "FrSh", "CoSh"});
        r->baseline += 4;
        Discover(r, "GbSh");
        r->baseline += 1;
    }
    Discover(r, "ScSh");
    if (advantage == AdvantageSpy) {
        DiscoverAll(r, {"Spy1", "Spy2"});
        r->baseline += 2;
        DiscoverAll(r, {"Spy3", "Spy4", "Spy5", "Spy6", "Spy7", "Spy8"});
        r->baseline += 6;
    }
    int32_t category = 0;
    int32_t family = 0;
    bool headstart;
    if (player->human) {
        category = TechnologyHeadstart;
        family = WeaponsHeadstart;
        headstart = category != 0 || family != 0;
    } else {
        // A draw is made only for an option that is on, so the settings decide how many numbers
        // each computer player uses up and what later ones receive.
        if (ComputerTechnologyHeadstart) category = 1 + Random(4);
        if (ComputerWeaponsHeadstart) family = 1 + Random(9);
        headstart = ComputerTechnologyHeadstart || ComputerWeaponsHeadstart;
    }
    if (category < 0 || category > 4) category = 0;
    if (family < 0 || family > 9) family = 0;
    // Goes from the newest age to the oldest and from the last slot to the first. Category 3 at
    // starting age 1 gives WaDr, GrDr, ElDr, RoDr.
    if (category > 0) {
        for (int32_t a = s; a >= 0; --a)
            for (int32_t i = 3; i >= 0; --i) Discover(r, kCategoryCodes[category][a][i]);
        if (s == 0) r->baseline += static_cast<uint32_t>(kCategoryBonus[category]);
    }
    // Either kind of headstart brings the generators. FiGe is then discovered again from
    // kBasicSet, so codes can repeat within one grant.
    if (headstart)
        for (int32_t a = s; a >= 0; --a) Discover(r, kGenerators[a]);
    for (const char* code : kBasicSet) Discover(r, code);
    if (family > 0) {
        const WeaponFamily& f = kFamilies[family];
        for (int32_t a = s; a >= 0; --a) {
            Discover(r, f.weapons[a][1]);
            Discover(r, f.weapons[a][0]);
        }
        // Upgrades stop one age short of the starting age: none at age 0, those of ages 1 and 0 at
        // age 2. The null test is needed because this call bypasses Discover.
        for (int32_t a = s - 1; a >= 0; --a)
            if (f.upgrades[a]) DiscoverTechnology(r, f.upgrades[a], 0, 1, 0);
    }
    Discover(r, "PaRo");
    // Must follow the category grant, since category 3 discovers JuGa from starting age 2 and JuDr
    // at age 3.
    if (ExcludeJumpTechs) {
        for (const char* code : {"JuGa", "JuDr"}) {
            SetTechnologyStateOf(r, code, TechObsolete);
            SetItemStateOf(r, code, TechObsolete);
        }
    }
}

void GrantAllStartingTechnologies() {
    // Seeding once before the loop makes the computer players' draws repeatable for the same
    // galaxy seed, players and settings.
    SetRandomSeed(GalaxySeed);
    for (int32_t p = 1; p < PlayerCount; ++p) GrantStartingTechnologies(GetPlayer(p));
}
