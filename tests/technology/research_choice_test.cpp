// The computer's choice of a research project: the weights of the categories and of weapon
// groups, the walk over the weights, and a choice pinned by its seed.
#include <gtest/gtest.h>

#include <vector>

#include "../support/players_fixture.h"
#include "engine/random.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "technology/research.h"
#include "technology/research_choice.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

// The tests work through r on the computer player's own research state, so what they change there
// is what the choice reads.
class Choice : public testplayers::Civilizations {
protected:
    void SetUp() override {
        // The table is emptied before the base class sets up, so that it holds one copy and a
        // serial can index techStates.
        ClearTechnologies();
        Civilizations::SetUp();
        r = computer->research.get();
        // Nothing open but what a test opens.
        for (uint8_t& state : r->techStates)
            if (state == TechAvailable) state = TechUnknown;
        // The count goes with the states just shut and must be cleared with them.
        r->availableCount = 0;
    }
    static Technology* Tech(const char* code) {
        Technology* const t = FindTechnology(code);
        EXPECT_NE(t, nullptr) << code;
        return t;
    }
    // The count goes up whatever the state was before, so a test must not open the same code
    // twice.
    void Open(const char* code) {
        r->techStates[Tech(code)->serial] = TechAvailable;
        ++r->availableCount;
    }
    int32_t WeightOf(const char* code) { return ResearchChoiceWeights(r)[Tech(code)->serial]; }
    ResearchState* r = nullptr;
};

TEST_F(Choice, UnlistedCategoriesWeighTwentyAndAreDrawnUniformly) {
    Technology* const a = Tech("Ram");
    Technology* const b = Tech("TrBe");
    // The table entries are changed in place, so the old categories are kept to be put back at the
    // end.
    const std::string keepA = a->category, keepB = b->category;
    a->category = "Mystery";
    b->category = "Oddity";
    Open("Ram");
    Open("TrBe");
    EXPECT_EQ(WeightOf("Ram"), 20);
    EXPECT_EQ(WeightOf("TrBe"), 20);
    int32_t picks = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SetRandomSeed(seed);
        r->project = nullptr;
        ASSERT_EQ(ChooseResearchProject(r), 1);
        picks += r->project == a;
        r->techStates[r->project->serial] = TechAvailable;  // selecting leaves it open
    }
    // With equal weights about 100 of the 200 picks are expected, with a spread of about 7; limits
    // 40 away leave room for chance but not for a clear bias.
    EXPECT_GT(picks, 60);
    EXPECT_LT(picks, 140);
    a->category = keepA;
    b->category = keepB;
}

TEST_F(Choice, GeneratorsDominateAndFederationsNeedTwoPartners) {
    Open("FuGe");
    Open("Fed");
    EXPECT_GE(WeightOf("FuGe"), 8300);
    EXPECT_EQ(WeightOf("Fed"), 0);
}

TEST_F(Choice, EarlierAgePlusWeaponWeighsNothingUnlessAdvancedResearchIsAllowed) {
    computer->age = 1;
    Open("+iBe");                            // an Atomic '+' beam
    DiscoverTechnology(r, "DlBe", 0, 0, 0);  // a weapon group begun
    EXPECT_EQ(WeightOf("+iBe"), 0);
    r->ageDiscoveries = 10;
    r->researchArtifacts = 1;
    EXPECT_EQ(WeightOf("+iBe"), 1);
}

TEST_F(Choice, LateGroupsPastFifteenDiscoveriesWeighNothing) {
    Open("NuRa");
    // Entry 2 belongs to group 3; 0x80 marks the group as begun and the low bits hold its order.
    r->groupOrder[2] = 0x80 | 5;
    r->ageDiscoveries = 15;
    EXPECT_EQ(WeightOf("NuRa"), 0);
    r->groupOrder[2] = 0x80 | 3;
    r->ageDiscoveries = 14;
    EXPECT_EQ(WeightOf("NuRa"), 1);
}

TEST_F(Choice, TheWalkPicksTheFirstIndexWhoseRunningSumPassesTheDraw) {
    // The last entry stands for the table's last technology, which the walk never reaches.
    const std::vector<int32_t> weights = {0, 5, 0, 3, 99};
    // The running sums are 0, 5, 5 and 8. A draw of 4 stops at index 1, since 5 is above 4; a draw
    // of 5 does not, and goes on to index 3. Entries of weight 0 add nothing and cannot be picked.
    const struct {
        int32_t r;
        int32_t picked;
    } cases[] = {{0, 1}, {4, 1}, {5, 3}, {7, 3}};
    for (const auto& c : cases) EXPECT_EQ(WeightedPick(weights, c.r), c.picked) << c.r;
}

TEST_F(Choice, NoWeightChoosesNothing) {
    EXPECT_EQ(ChooseResearchProject(r), 0);
    EXPECT_EQ(r->project, nullptr);
}

TEST_F(Choice, AFixedSeedPinsTheChoiceAndTheGenerator) {
    for (const char* code : {"FuGe", "DlBe", "DpBo", "EnIn", "RoDr", "Lab", "ScSh"}) Open(code);
    SetRandomSeed(4242);
    ASSERT_EQ(ChooseResearchProject(r), 1);
    const Technology* const first = r->project;
    // The seed left behind shows how far the generator was drawn on, so a second choice using a
    // different number of draws would be noticed.
    const uint32_t after = RandomSeed;
    r->techStates[first->serial] = TechAvailable;
    r->project = nullptr;
    SetRandomSeed(4242);
    ASSERT_EQ(ChooseResearchProject(r), 1);
    EXPECT_EQ(r->project, first);
    EXPECT_EQ(RandomSeed, after);
}

}  // namespace
