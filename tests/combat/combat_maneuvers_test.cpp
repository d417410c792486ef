/*
 * Feeds byte images to the readers of the maneuver table and of the criterion weights, then checks
 * what they store or the fatal message they stop with. The writers build a good image, a test may
 * damage it, and a load helper returns the message, empty on success. What is loaded lives in
 * state shared by the whole program, so tests that load a good table release it at their end.
 * Order matters for weights: the maneuvers come first, then CreateManeuverCriteria, then the
 * weights, whose maneuver count must match the loaded one.
 */
#include "combat/combat_maneuvers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/byte_file.h"
#include "writers/maneuver_writer.h"

namespace {

using testfiles::ByteFile;
using testfiles::FatalMessage;

// Facing turns by one step per leg and wraps at 8, so a start of 6 gives 6, 7, 0, 1. Direction and
// length are the same on all four legs, and direction is not wrapped here, so the caller must pass
// 0 to 7.
CombatManeuver Legs(int facing, int direction, int length = 4) {
    CombatManeuver m;
    for (int k = 0; k < 4; ++k) {
        m.facings[k] = static_cast<int16_t>((facing + k) & 7);
        m.directions[k] = static_cast<int16_t>(direction);
        m.lengths[k] = static_cast<int16_t>(length);
    }
    return m;
}

// Each maneuver differs from the others at least by its length, so a mixed-up order would show.
// Number 5 starts at facing 5, with direction 15 & 7 = 7 and length 6.
std::vector<CombatManeuver> Maneuvers(int n) {
    std::vector<CombatManeuver> list;
    for (int i = 0; i < n; ++i) list.push_back(Legs(i, (i * 3) & 7, i + 1));
    return list;
}

std::string LoadManeuvers(const std::vector<uint8_t>& bytes) {
    const ByteFile file(bytes);
    return FatalMessage([&] { ReadCombatManeuvers(file.get()); });
}

// Needs the maneuvers loaded and the criteria created beforehand, since the weights are checked
// against the one and stored in the other.
std::string LoadWeights(const std::vector<uint8_t>& bytes) {
    const ByteFile file(bytes);
    return FatalMessage([&] { ReadManeuverCriterionWeights(file.get()); });
}

// Stored bytes: table k of record r holds (r + k + i) % 7 for choice i.
writers::SituationRecord Record(const std::string& name, uint32_t maneuvers, int r) {
    writers::SituationRecord rec{name, {}};
    for (int k = 1; k <= ManeuverTableCount; ++k) {
        // Each table has two entries more than there are maneuvers, so 28 for 26.
        std::vector<uint8_t> t(maneuvers + 2);
        // The remainder keeps bytes at 6 or less, whose cubes reach 216 and still fit in 8 bits.
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>((r + k + i) % 7);
        rec.tables.push_back(t);
    }
    return rec;
}

}  // namespace

TEST(CombatManeuvers, ReadsTheLegsAndPacksThemFacingTimesSixteenPlusDirection) {
    std::vector<CombatManeuver> list = Maneuvers(5);
    // Set on the last maneuver only, to show that this field is read from the file too.
    list[4].reserved = 9;
    ASSERT_EQ(LoadManeuvers(writers::WriteManeuverTable(list)), "");
    ASSERT_EQ(CountCombatManeuvers(), 5);
    for (int i = 0; i < 5; ++i) {
        const CombatManeuver* m = GetCombatManeuver(i);
        ASSERT_NE(m, nullptr);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(m->facings[k], list[i].facings[k]);
            EXPECT_EQ(m->directions[k], list[i].directions[k]);
            EXPECT_EQ(m->lengths[k], list[i].lengths[k]);
            // Maneuver 1 has direction 3, so its first leg packs to 1 * 16 + 3 = 19 and its last,
            // with facing 4, to 67.
            EXPECT_EQ(m->packedLegs[k], list[i].facings[k] * 16 + list[i].directions[k]) << i << " leg " << k;
        }
    }
    EXPECT_EQ(GetCombatManeuver(4)->reserved, 9);
    EXPECT_EQ(GetCombatManeuver(5), nullptr);
    EXPECT_EQ(GetCombatManeuver(-1), nullptr);
    ReleaseCombatManeuvers();
}

TEST(CombatManeuvers, RefusesBadTablesAndKeepsNothingOfThem) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<CombatManeuver> facing8 = Maneuvers(6), direction9 = Maneuvers(6), negative = Maneuvers(6);
    // The very last leg of the table, so the check has to run to the end to find it.
    facing8[5].facings[3] = 8;
    direction9[2].directions[0] = 9;
    negative[0].facings[1] = -1;
    std::vector<uint8_t> cut = writers::WriteManeuverTable(Maneuvers(6));
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> huge = writers::WriteManeuverTable(Maneuvers(4));
    // This byte belongs to the leading count. The table then claims far more maneuvers than
    // follow, and the read fails instead of the check for at least 4.
    huge[3] = 0xFF;
    const Case cases[] = {
        {"empty", {}, "ReadCombatManeuvers: Unable to read file"},
        {"three maneuvers", writers::WriteManeuverTable(Maneuvers(3)),
         "ReadCombatManeuvers: 3 maneuvers, at least 4 needed"},
        {"none", writers::WriteManeuverTable({}), "ReadCombatManeuvers: 0 maneuvers, at least 4 needed"},
        {"a facing of 8", writers::WriteManeuverTable(facing8), "ReadCombatManeuvers: Bad leg in maneuver 5"},
        {"a direction of 9", writers::WriteManeuverTable(direction9), "ReadCombatManeuvers: Bad leg in maneuver 2"},
        {"a facing of -1", writers::WriteManeuverTable(negative), "ReadCombatManeuvers: Bad leg in maneuver 0"},
        {"cut short", cut, "ReadCombatManeuvers: Unable to read file"},
        {"a count past the end", huge, "ReadCombatManeuvers: Unable to read file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadManeuvers(c.bytes), c.message) << c.what;
        // Five good maneuvers come before the bad one in the facing 8 case, and they must not stay
        // behind either.
        EXPECT_EQ(CountCombatManeuvers(), 0) << c.what;
    }
}

TEST(CombatManeuvers, WeightsAreCubedAndTheFourBlinCriteriaShareOneRecord) {
    ASSERT_EQ(LoadManeuvers(writers::WriteManeuverTable(Maneuvers(26))), "");
    CreateManeuverCriteria();
    ASSERT_EQ(CountManeuverCriteria(), 9);
    EXPECT_EQ(CriteriaManeuverCount(), 26);

    // NUSF fills criterion 0, BLIN criteria 4 to 7 and AWAY criterion 8. No criterion is called
    // XXXX, so that record is passed over without an error.
    std::vector<writers::SituationRecord> records = {Record("NUSF", 26, 0), Record("BLIN", 26, 1),
                                                     Record("XXXX", 26, 2), Record("AWAY", 26, 3)};
    // The byte 7 keeps the low 8 bits of its cube (343): 87.
    records[0].tables[0][0] = 7;
    records[0].tables[0][1] = 6;
    ASSERT_EQ(LoadWeights(writers::WriteSituationTable(26, records)), "");

    const uint8_t cubes[7] = {0, 1, 8, 27, 64, 125, 216};
    const ManeuverCriterion* nusf = GetManeuverCriterion(0);
    ASSERT_TRUE(nusf->HasTables());
    EXPECT_EQ(nusf->tables[0][0], 87);
    EXPECT_EQ(nusf->tables[0][1], 216);
    EXPECT_EQ(nusf->tables[0][2], cubes[3]);
    // Table 15 is at index 14, and 27 is its last choice: (0 + 15 + 27) % 7 = 0, so the weight is
    // 0.
    EXPECT_EQ(nusf->tables[14][27], cubes[(15 + 27) % 7]);
    for (int c : {1, 2, 3}) EXPECT_FALSE(GetManeuverCriterion(c)->HasTables()) << "no record of its name";
    for (int c = 4; c <= 7; ++c) {
        const ManeuverCriterion* blin = GetManeuverCriterion(c);
        EXPECT_STREQ(blin->name, "BLIN");
        // The record was built with r = 1, so table 1 starts with the byte (1 + 1 + 0) % 7 = 2,
        // stored as 8.
        for (int k = 1; k <= ManeuverTableCount; ++k) {
            ASSERT_EQ(blin->tables[k - 1].size(), 28u);
            for (size_t i = 0; i < 28; ++i)
                ASSERT_EQ(blin->tables[k - 1][i], cubes[(1 + k + i) % 7]) << c << " " << k << " " << i;
        }
    }
    EXPECT_EQ(GetManeuverCriterion(8)->tables[14][0], cubes[(3 + 15) % 7]);
    // Lists the criteria that got tables, by index in rising order; 1 to 3 are left out.
    EXPECT_EQ(WeightedCriteria(), (std::vector<uint8_t>{0, 4, 5, 6, 7, 8}));
    ReleaseCombatManeuvers();
}

TEST(CombatManeuvers, RefusesWeightsForAnotherCountOrCutShort) {
    ASSERT_EQ(LoadManeuvers(writers::WriteManeuverTable(Maneuvers(26))), "");
    CreateManeuverCriteria();
    std::vector<uint8_t> cut = writers::WriteSituationTable(26, {Record("NUSF", 26, 0), Record("AWAY", 26, 0)});
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> unnamed = writers::WriteSituationTable(26, {Record("NUSF", 26, 0), Record("AWAY", 26, 0)});
    // Skips the 8 bytes ahead of the records and the first record, which is 5 bytes of name and 15
    // tables of 28 bytes, 425 in all. Overwriting the whole name field removes its terminator.
    std::memset(unnamed.data() + 8 + 425, 'A', SituationNameBytes);  // the second name never ends
    std::vector<uint8_t> huge = writers::WriteSituationTable(26, {Record("NUSF", 26, 0)});
    // Raises the number of records, not of maneuvers, so the count check passes and the read runs
    // out of bytes.
    huge[3] = 0x40;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"for 25 maneuvers", writers::WriteSituationTable(25, {Record("NUSF", 25, 0)}),
         "Number of Maneuvers differs on Load"},
        {"for 27 maneuvers", writers::WriteSituationTable(27, {}), "Number of Maneuvers differs on Load"},
        {"no counts", {1, 0, 0}, "ReadManeuverCriterionWeights: Unable to read file"},
        {"cut short", cut, "ReadManeuverCriterionWeights: Unable to read file"},
        {"a count past the end", huge, "ReadManeuverCriterionWeights: Unable to read file"},
        {"a name without its end", unnamed, "ReadManeuverCriterionWeights: Bad name in record 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadWeights(c.bytes), c.message) << c.what;
        // In the cut and unnamed cases the NUSF record itself is whole, yet criterion 0 must stay
        // without tables. The criteria themselves survive a refusal, so the loop need not create
        // them again.
        EXPECT_FALSE(GetManeuverCriterion(0)->HasTables()) << c.what << ": nothing of a refused table is kept";
        EXPECT_TRUE(WeightedCriteria().empty()) << c.what;
    }
    ReleaseCombatManeuvers();
}
