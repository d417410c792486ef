/*
 * Checks the loader of the technology table, the values it derives and the searches, colours and
 * saved lists built on its records. Row and Table compose a table as text, Load passes it to the
 * loader as an open file, and LoadMessage returns the fatal message a damaged table causes. Tests
 * of chains and saved lists call TechnologyInit directly, which goes round the loader's checks.
 * All records land in one shared store, so it is cleared after each test and between loads within
 * a test.
 */
#include "technology/technology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "shell/game_options.h"
#include "shell/new_game_setup.h"
#include "support/byte_file.h"

namespace {

// One record of the table: twelve fields after the count.
struct Row {
    // The defaults form a record the loader accepts, so a test sets only the fields it is about.
    // Numbers are kept as text to allow out-of-range values.
    std::string category = "Weapon", name = "Name", code = "Code", age = "0", percent = "0", group = "0", value = "1",
                description = "", required = "", leadsTo = "", obsolete = "", gives = "";
};

// The leading number counts fields, not records: one default row gives
// 12|Weapon|Name|Code|0|0|0|1||||| with its five empty fields at the end. Passing a count of 0 or
// more overrides it, to announce more than the text holds.
std::string Table(const std::vector<Row>& rows, int count = -1) {
    std::string text = std::to_string(count < 0 ? 12 * static_cast<int>(rows.size()) : count);
    for (const Row& r : rows)
        for (const std::string* f : {&r.category, &r.name, &r.code, &r.age, &r.percent, &r.group, &r.value,
                                     &r.description, &r.required, &r.leadsTo, &r.obsolete, &r.gives})
            text += "|" + *f;
    return text;
}

void Load(const std::string& text) {
    // The file lasts only until Load returns; the tests read the records afterwards, so those must
    // not depend on it.
    testfiles::ByteFile file(std::vector<uint8_t>(text.begin(), text.end()));
    LoadTechnologies(file.get());
}

// Returns an empty text when the load ends without a fatal error.
std::string LoadMessage(const std::string& text) {
    return testfiles::FatalMessage([&] { Load(text); });
}

class Technologies : public ::testing::Test {
protected:
    void TearDown() override { ClearTechnologies(); }
};

TEST_F(Technologies, RecordsKeepTheirFieldsAndDerivedValues) {
    // The description holds a backslash and an n as two characters, which the loader turns into a
    // line break. The double blank in the required list must not produce an empty code.
    Row fed{"Fed", "Federation", "Fed", "1", "-50", "0", "3", "a\\nb", "Spy1  Spy2", "Cit2", "", ""};
    Row upgr{"Upgrade", "Advanced Research", "Upgr", "0", "0", "0", "-1", "", "Upgr", "", "", "Fed Rout"};
    Load(Table({fed, upgr}));
    ASSERT_EQ(GetTechnologyCount(), 2);
    const Technology* t = FindTechnology("Fed");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, TechnologyByIndex(0));
    EXPECT_EQ(TechnologyKeyFromCode("Fed"), 0x00646546u);
    EXPECT_EQ(t->category, "Fed");
    EXPECT_EQ(t->value, 6);             // 3 x 2^1
    EXPECT_EQ(t->researchCost, 30000);  // half of 600 x 100
    EXPECT_EQ(t->descriptionLines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t->required, (std::vector<std::string>{"Spy1", "Spy2"}));
    EXPECT_EQ(t->gives, std::vector<std::string>{"Fed"});  // empty field 12: the own code
    EXPECT_EQ(std::string(TechnologyAgeName(t, 1)), "Fusion Age");
    const Technology* u = FindTechnology("Upgr");
    EXPECT_EQ(u->value, -1);
    EXPECT_EQ(u->gives, (std::vector<std::string>{"Fed", "Rout"}));
    EXPECT_EQ(FindTechnology("Nope"), nullptr);
    EXPECT_EQ(TechnologyByIndex(2), nullptr);
    EXPECT_EQ(TechnologyByIndex(-1), nullptr);
}

TEST_F(Technologies, CostFollowsTheAgeBaseAndPercent) {
    // The cost is the age's base times (100 + percent), with bases 300, 600, 900 and 1200 for ages
    // 0 to 3. Age 2 with 50 gives 900 x 150 = 135000, and age 3 with -50 gives 1200 x 50 = 60000.
    // Higher ages load without complaint but cost 0.
    const struct {
        const char* age;
        const char* percent;
        int32_t cost;
    } cases[] = {
        {"0", "0", 30000}, {"2", "50", 135000}, {"3", "-50", 60000},
        {"1", "-100", 0},  {"4", "80", 0},  // no age table beyond the Singularity
        {"127", "0", 0},
    };
    std::vector<Row> rows;
    for (const auto& c : cases) {
        Row r;
        r.code = "C" + std::to_string(rows.size());
        r.age = c.age;
        r.percent = c.percent;
        rows.push_back(r);
    }
    Load(Table(rows));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TechnologyByIndex(static_cast<int32_t>(i))->researchCost, cases[i].cost);
    }
    EXPECT_EQ(std::string(TechnologyAgeName(TechnologyByIndex(4), 0)), "");
}

TEST_F(Technologies, ResearchCostForAppliesPaceAndStartingAge) {
    Row r;
    r.age = "1";
    r.percent = "-90";  // 6000 points
    Load(Table({r}));
    const Technology* t = TechnologyByIndex(0);
    UpdateNewGameLabels();
    ResearchPace = 1;
    SetChoiceIndex(GetAgesChoice(), 0);
    EXPECT_EQ(ResearchCostFor(t), 6000);
    ResearchPace = 2;
    SetChoiceIndex(GetAgesChoice(), 2);  // Anti-matter to Singularity
    ASSERT_EQ(StartingAge(), 2);
    // Pace 2 doubles the 6000 points to 12000, and the start at age 2 takes off a fifth, leaving
    // 9600.
    EXPECT_EQ(ResearchCostFor(t), 12000 - 12000 / 5);
    // The pace is a global that the fixture does not reset, so it is put back for later tests.
    ResearchPace = 1;
}

TEST_F(Technologies, DescriptionsKeepAtMostEightLines) {
    Row r;
    // The empty line between 2 and 3 is dropped before counting. It uses up none of the eight
    // places, and only the 9 is lost.
    r.description = "1\\n2\\n\\n3\\n4\\n5\\n6\\n7\\n8\\n9";
    Load(Table({r}));
    EXPECT_EQ(TechnologyByIndex(0)->descriptionLines,
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST_F(Technologies, ACountBeyondTheStreamStopsAtItsEnd) {
    Row r;
    // The count announces two thousand million fields where twelve exist, so it cannot serve as
    // the number of records to expect.
    Load(Table({r}, 2000000000));
    EXPECT_EQ(GetTechnologyCount(), 1);
    ClearTechnologies();
    // A record cut short still completes with empty fields.
    Load("24|Armor|Plates|CeAr|0");
    // 24 fields would be two records, but the four present make only one; its missing last field
    // falls back to the own code.
    ASSERT_EQ(GetTechnologyCount(), 1);
    EXPECT_EQ(TechnologyByIndex(0)->name, "Plates");
    EXPECT_EQ(TechnologyByIndex(0)->gives, std::vector<std::string>{"CeAr"});
}

TEST_F(Technologies, DamagedTablesAreRefusedWithTheLoadersMessage) {
    Row longName;
    // Each of these rows has a single bad field, just past its limit where there is one, so the
    // message shows which check refused it.
    longName.name = std::string(128, 'n');
    Row negativeAge;
    negativeAge.age = "-1";
    Row lowGroup;
    lowGroup.group = "-3";
    Row highGroup;
    highGroup.group = "13";
    Row longToken;
    longToken.required = "ABCDEFGHIJKLMNOP";  // 16 characters
    // LpA and LpB make each other obsolete; the message names the one loaded first.
    Row loopA{"Drive", "A", "LpA", "0", "0", "0", "1", "", "", "", "LpB", ""};
    Row loopB{"Drive", "B", "LpB", "0", "0", "0", "1", "", "", "", "LpA", ""};
    Row self{"Drive", "S", "Self", "0", "0", "0", "1", "", "", "", "Self", ""};
    const struct {
        std::vector<Row> rows;
        std::string message;
    } cases[] = {
        {{longName}, "GetNextField: token size exceeds 128 (" + std::string(127, 'n') + ")"},
        {{negativeAge}, "LoadTechnologies: age -1 of Code is negative"},
        {{lowGroup}, "LoadTechnologies: group -3 of Code is outside 0..12"},
        {{highGroup}, "LoadTechnologies: group 13 of Code is outside 0..12"},
        {{longToken}, "SplitCodeList: code token longer than 15 characters (ABCDEFGHIJKLMNOP)"},
        {{loopA, loopB}, "LoadTechnologies: makes-obsolete cycle through LpA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(LoadMessage(Table(c.rows)), c.message);
        // Removes whatever was loaded before the refusal, so that each case starts from an empty
        // store.
        ClearTechnologies();
    }
    // An ability supersedes its own item in place: naming itself is no cycle.
    EXPECT_EQ(LoadMessage(Table({self})), "");
    ClearTechnologies();
    Row edge;
    edge.group = "12";
    edge.required = "ABCDEFGHIJKLMNO";  // 15 characters are still a token
    EXPECT_EQ(LoadMessage(Table({edge})), "");
}

TEST_F(Technologies, ALongObsoleteChainIsWalkedWithoutDeepCalls) {
    // Each record obsoletes the next; the last closes the loop back to the first.
    constexpr int Chain = 10000;
    // Writes i as three base-62 digits after a 'c', which keeps all 10000 codes distinct within
    // four characters. Code 9999 is c2Bh: 2 x 3844 + 37 x 62 + 17. Code 10000 wraps round to c000,
    // which closes the loop.
    auto code = [](int i) {
        const char* const digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        i %= Chain;
        return std::string{'c', digits[i / 3844], digits[i / 62 % 62], digits[i % 62]};
    };
    std::vector<Row> rows(Chain);
    for (int i = 0; i < Chain; ++i) {
        rows[i].code = code(i);
        rows[i].obsolete = code(i + 1);
    }
    EXPECT_EQ(LoadMessage(Table(rows)), "LoadTechnologies: makes-obsolete cycle through c000");
    ClearTechnologies();
    // Without the last link the same records form a straight chain, which must load. The search
    // then has to follow 9999 links from the first record to the last.
    rows.back().obsolete = "";
    EXPECT_EQ(LoadMessage(Table(rows)), "");
    EXPECT_EQ(TechChainContains(code(Chain - 1).c_str(), code(0).c_str()), 1);
}

TEST_F(Technologies, CodeListsSplitOnRunsOfBlanks) {
    EXPECT_TRUE(SplitCodeList(nullptr).empty());
    EXPECT_TRUE(SplitCodeList("   ").empty());
    // A line break separates codes just as a blank does.
    EXPECT_EQ(SplitCodeList(" Fr0  Rout\n"), (std::vector<std::string>{"Fr0", "Rout"}));
}

TEST_F(Technologies, ChainsFollowMakesObsoleteLists) {
    TechnologyInit("Generator", "One", "Gen1", 0, 0, 0, 1, "", "", "", "", nullptr);
    TechnologyInit("Generator", "Two", "Gen2", 0, 0, 0, 1, "", "", "", "Gen1", nullptr);
    // The unknown Xxxx comes first in the list, so the search has to pass over it and still go on
    // to Gen2 and Gen1.
    TechnologyInit("Generator", "Three", "Gen3", 0, 0, 0, 1, "", "", "", "Xxxx Gen2", nullptr);
    EXPECT_EQ(TechChainContains("Gen1", "Gen3"), 1);
    // The search runs from the second code down through what it makes obsolete, so swapping the
    // arguments changes the answer.
    EXPECT_EQ(TechChainContains("Gen3", "Gen1"), 0);
    EXPECT_EQ(TechChainContains("Zzzz", "Zzzz"), 1);  // equal texts, no technology needed
    EXPECT_EQ(TechChainContains("Zzzz", "Gen3"), 0);
    // A cycle made outside the loader still ends.
    TechnologyInit("Drive", "P", "CycP", 0, 0, 0, 1, "", "", "", "CycQ", nullptr);
    TechnologyInit("Drive", "Q", "CycQ", 0, 0, 0, 1, "", "", "", "CycP", nullptr);
    // CycP and CycQ lead only to each other, so the search must notice codes it has already
    // visited to come to an end.
    EXPECT_EQ(TechChainContains("Gen1", "CycP"), 0);
    EXPECT_EQ(TechChainContains("CycQ", "CycP"), 1);
}

TEST_F(Technologies, CategoryColoursNameWholeWords) {
    // Fills UiColours, which the expected values are read from.
    BuildUiColours();
    // Wormhole Tap contains the word Tap but gets Fuchsia, the colour that Spy and the empty
    // category get too: the whole text has to match.
    const struct {
        const char* category;
        UiColour colour;
    } cases[] = {
        {"Armor", Yellow},      {"Computer", Lime},        {"Drive", Aqua},
        {"Generator", Apricot}, {"Sensor", Lime},          {"Gate", Aqua},
        {"Tap", Aqua},          {"Stealth", Yellow},       {"Shield", Yellow},
        {"Weapon", Red},        {"Wormhole Tap", Fuchsia}, {"Spy", Fuchsia},
        {"", Fuchsia},
    };
    for (const auto& c : cases) EXPECT_EQ(CategoryColour(c.category), UiColours[c.colour]) << c.category;
}

TEST_F(Technologies, SavedListsKeepTheirLengthWhenACodeIsGone) {
    Technology* fed = TechnologyInit("Fed", "Federation", "Fed", 1, 0, 0, 1, "", "", "", "", nullptr);
    Technology* spy = TechnologyInit("Spy", "Spies", "Spy1", 0, 0, 0, 1, "", "", "", "", nullptr);
    PtrList list;
    PtrListInit(&list, 4);
    PtrListAppendPtr(&list, fed);
    PtrListAppend(&list, 0);
    PtrListAppendPtr(&list, spy);
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    SaveTechnologyRef(out, fed);
    SaveTechnologyList(out, list);
    // The single reference takes four bytes. The list follows with a four-byte count, lowest byte
    // first, and four bytes per entry, zeros standing for the null entry.
    const std::vector<uint8_t> expected = {'F', 'e', 'd', 0, 3, 0, 0,   0,   'F', 'e',
                                           'd', 0,   0,   0, 0, 0, 'S', 'p', 'y', '1'};
    EXPECT_EQ(bytes, expected);

    // Offset 16 is the S of Spy1: 4 bytes of reference, 4 of count and two entries of 4. After
    // loading, the unknown code and the null entry both read as 0.
    bytes[16] = 'X';  // a code no technology has
    FieldReader in(bytes);
    EXPECT_EQ(LoadTechnologyRef(in), fed);
    PtrList loaded;
    PtrListInit(&loaded, 1);
    ASSERT_TRUE(LoadTechnologyList(in, &loaded));
    ASSERT_EQ(PtrListCount(&loaded), 3);
    EXPECT_EQ(PtrListGetPtr<Technology>(&loaded, 0), fed);
    EXPECT_EQ(PtrListGetAt(&loaded, 1), 0u);
    EXPECT_EQ(PtrListGetAt(&loaded, 2), 0u);

    // A count larger than the bytes left is refused before anything is stored.
    const std::vector<uint8_t> hostile = {0xFF, 0xFF, 0xFF, 0x7F, 'F', 'e', 'd', 0};
    FieldReader bad(hostile);
    EXPECT_FALSE(LoadTechnologyList(bad, &loaded));
    // The list still holds the three entries of the earlier load.
    EXPECT_EQ(PtrListCount(&loaded), 3);
    PtrListFree(&list);
    PtrListFree(&loaded);
}

}  // namespace
