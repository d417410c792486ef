// The rebalancing rule of the training and crew mix popups: where a raise is taken from and a
// lowering goes, with locks, and the typed value; the rounded shares their labels show.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "screens/popups/skill_mix.h"

namespace {

using Mix = std::array<int32_t, MixSkills>;

// One edit of a mix whose sum is 100: newValue replaces the entry at index skill, and after is the
// full mix once the other entries have made up the difference. An entry with a nonzero lock may
// not give or take.
struct RebalanceCase {
    const char* name;
    Mix before;
    std::array<uint8_t, MixSkills> locks;
    int32_t skill;
    int32_t newValue;
    Mix after;
};

Mix Values(const SkillMix& mix) {
    Mix out{};
    for (int32_t k = 0; k < MixSkills; ++k) out[static_cast<size_t>(k)] = mix.values[k];
    return out;
}

// Fills only the values, the locks and the total. A test that depends on reload or inputSkill has
// to set it afterwards.
SkillMix MixOf(const Mix& values, const std::array<uint8_t, MixSkills>& locks, int32_t total) {
    SkillMix mix;
    for (int32_t k = 0; k < MixSkills; ++k) {
        mix.values[k] = values[static_cast<size_t>(k)];
        mix.locks[k] = locks[static_cast<size_t>(k)];
    }
    mix.total = static_cast<int16_t>(total);
    return mix;
}

TEST(SkillMix, RebalanceKeepsTheSumWherePossible) {
    const std::array<uint8_t, MixSkills> none{};
    // Only skill 0 is free here, so no other entry can absorb a change and the edited one must
    // return to its old value.
    const std::array<uint8_t, MixSkills> othersLocked{0, 1, 1, 1, 1};
    const std::array<uint8_t, MixSkills> unskilledLocked{0, 0, 0, 0, 1};
    const std::vector<RebalanceCase> cases = {
        {"a raise comes off Unskilled", {20, 20, 20, 20, 20}, none, 0, 30, {30, 20, 20, 20, 10}},
        {"past Unskilled Navy gives the last 5", {30, 20, 20, 20, 10}, none, 0, 45, {45, 20, 20, 15, 0}},
        {"Unskilled lowered goes to Scientists", {20, 20, 20, 20, 20}, none, 4, 10, {30, 20, 20, 20, 10}},
        {"a lowering goes to Unskilled", {20, 20, 20, 20, 20}, none, 1, 5, {20, 5, 20, 20, 35}},
        {"a locked Unskilled passes it to Navy", {20, 20, 20, 20, 20}, unskilledLocked, 0, 10, {10, 20, 20, 30, 20}},
        {"all others locked: a raise is taken back", {20, 20, 20, 20, 20}, othersLocked, 0, 21, {20, 20, 20, 20, 20}},
        {"all others locked: a lowering returns", {20, 20, 20, 20, 20}, othersLocked, 0, 19, {20, 20, 20, 20, 20}},
    };
    for (const RebalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkillMix mix = MixOf(c.before, c.locks, 100);
        mix.reload = 1;
        // The edit goes in raw, so the sum is off until RebalanceMix runs. Raising 30 to 45 makes
        // it 115: index 4 gives its 10 and index 3 the remaining 5.
        mix.values[c.skill] = c.newValue;
        RebalanceMix(mix, c.skill);
        EXPECT_EQ(Values(mix), c.after);
        EXPECT_EQ(mix.reload, 0) << "an edit ends the reload";
    }
}

TEST(SkillMix, AnUnchangedSumKeepsTheReload) {
    SkillMix mix = MixOf({20, 20, 20, 20, 20}, {}, 100);
    mix.reload = 1;
    // The values already add up to the total of 100, so nothing has to move and this does not
    // count as an edit.
    RebalanceMix(mix, 2);
    EXPECT_EQ(mix.reload, 1);
}

TEST(SkillMix, TypedValuesAreClampedAndEmptyChangesNothing) {
    SkillMix mix = MixOf({20, 20, 20, 20, 20}, {}, 100);
    mix.inputSkill = 0;
    TypedMixValue(mix, "", 100);
    EXPECT_EQ(Values(mix), (Mix{20, 20, 20, 20, 20}));
    // 150 is cut to 100, which leaves an excess of 80 that takes all 20 from each of the other
    // four.
    TypedMixValue(mix, "150", 100);
    EXPECT_EQ(mix.values[0], 100);
    EXPECT_EQ(Values(mix), (Mix{100, 0, 0, 0, 0}));
    // A crew of 40: 99 typed places all 40.
    SkillMix crew = MixOf({0, 0, 0, 0, 40}, {}, 40);
    crew.inputSkill = 0;
    TypedMixValue(crew, "99", 40);
    EXPECT_EQ(Values(crew), (Mix{40, 0, 0, 0, 0}));
}

TEST(SkillMix, SharesRoundAsTheLabelsShowThem) {
    EXPECT_EQ(RoundedShare(7 * 50, 100, 49), 4) << "7 people at 50%: 350 leaves 50";
    EXPECT_EQ(RoundedShare(7 * 49, 100, 49), 3);
    EXPECT_EQ(RoundedShare(8 * 100, 30, 15), 27) << "800 / 30 leaves 20";
    EXPECT_EQ(RoundedShare(7 * 100, 30, 15), 23) << "700 / 30 leaves 10";
    EXPECT_EQ(RoundedShare(5 * 100, 0, 0), 0) << "no crew capacity";
}

}  // namespace
