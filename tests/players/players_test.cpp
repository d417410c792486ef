// Players made as a new game makes them: the Dealer first, then the civilizations with their
// research states opened up to the starting age; DeleteAllPlayers empties the table.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "../technology/technology_fixture.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "players/dealer.h"
#include "players/players.h"
#include "shell/game.h"
#include "shell/new_game_setup.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

// Players are made and deleted through one global table, on a technology catalogue that the base
// fixture builds for each test. DealerInit fills slot 0 and PlayerInit the later ones, reading
// global settings such as the ages choice and the advantages, so a test sets those before it makes
// a player. Tests that change the advantages or the fatal error handler put them back, because the
// next test shares them. ThrowFatal turns a fatal error into an exception that a test can catch,
// and the last test watches what a Player leaves behind when it is destroyed.
[[noreturn]] void ThrowFatal(const char* message) { throw std::runtime_error(message); }

class Players : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        // The Dealer counts too: the tests here use ids 0 to 3.
        PlayerCount = 4;
        UpdateNewGameLabels();
    }
    void TearDown() override { DeleteAllPlayers(); }
};

TEST(ComputerSkill, TiersAndClamping) {
    // Indexed by skill: 0 and 1 fall in tier 0, 2 in tier 1, 3 and 4 in tier 2. With an argument
    // of 1 the function returns the skill itself.
    const int32_t tiers[] = {0, 0, 1, 2, 2};
    for (int32_t skill = 0; skill < 5; ++skill) {
        SetComputerSkill(skill);
        EXPECT_EQ(ComputerSkillTier(0), tiers[skill]) << skill;
        EXPECT_EQ(ComputerSkillTier(1), skill);
    }
    SetComputerSkill(7);
    EXPECT_EQ(ComputerSkill, 4);
    SetComputerSkill(-3);
    EXPECT_EQ(ComputerSkill, 0);
}

TEST_F(Players, TheDealerMustComeFirst) {
    SetFatalErrorHandler(ThrowFatal);
    try {
        PlayerInit(1, 1, 0, 1, 0);
        FAIL() << "a civilization was made before the Dealer";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Dealer should be 1st player");
    }
    // The handler is global, so ThrowFatal must not stay installed for later tests.
    SetFatalErrorHandler(nullptr);
}

TEST_F(Players, TheDealerHasNoResearchNorRelationsAndCivilizationsDo) {
    Dealer* const dealer = DealerInit(2);
    Player* const human = PlayerInit(1, 1, 3, 1, 0);
    EXPECT_EQ(GetPlayer(0), dealer);
    EXPECT_EQ(dealer->research, nullptr);
    EXPECT_EQ(dealer->relations, nullptr);
    EXPECT_EQ(dealer->speakerStyle, 2);
    ASSERT_NE(human->research, nullptr);
    ASSERT_NE(human->relations, nullptr);
    EXPECT_EQ(human->relations->ownerId, 1);
    EXPECT_EQ(human->balance, 10);
    EXPECT_EQ(human->routeRange, 4);
    EXPECT_EQ(human->colonyRange, 6);
    EXPECT_EQ(human->planningDate, 99999u);
    EXPECT_EQ(human->researchHandicap, 0);
    // Slots 0 and 1 are filled, so the limit is 2; an empty table gives 0.
    EXPECT_EQ(GetPlayerIdLimit(), 2);
}

TEST_F(Players, AStartingAgeOfTwoOpensAgesZeroToTwo) {
    SetChoiceIndex(GetAgesChoice(), 2);  // Anti-matter to Singularity
    DealerInit(0);
    Player* const p = PlayerInit(1, 1, 0, 1, 0);
    EXPECT_EQ(p->age, 2);
    // First technologies of each age without prerequisites are open; a later age's are not.
    EXPECT_EQ(TechnologyStateOf(p->research.get(), "FiGe"), TechAvailable);
    bool ageTwoOpen = false;
    // The loop stops one short of the count, so the last entry is not examined.
    for (int32_t i = 0; i + 1 < GetTechnologyCount(); ++i) {
        const Technology* const t = TechnologyByIndex(i);
        const int32_t state = p->research->techStates[static_cast<size_t>(i)];
        if (t->age == 3) EXPECT_EQ(state, TechUnknown) << t->code;
        // One open technology is enough, since others of age 2 may still wait for their
        // prerequisites.
        if (t->age == 2 && state == TechAvailable) ageTwoOpen = true;
    }
    EXPECT_TRUE(ageTwoOpen);
}

TEST_F(Players, AdvantagesFollowTheSetup) {
    ChosenAdvantage = 4;
    OpponentAdvantage = 0;
    DealerInit(0);
    EXPECT_EQ(PlayerInit(1, 1, 0, 1, 0)->advantage, 4);
    // A 0 in the fourth argument makes a computer player, which ignores ChosenAdvantage; with
    // OpponentAdvantage off it gets none.
    EXPECT_EQ(PlayerInit(2, 2, 0, 0, 0)->advantage, 0);
    // With the option on a computer draws 0..5, 0 included.
    OpponentAdvantage = 1;
    bool sawNone = false;
    for (int32_t seed = 0; seed < 200 && !sawNone; ++seed) {
        SetRandomSeed(static_cast<uint32_t>(seed));
        Player* const p = PlayerInit(3, 3, 0, 0, 0);
        EXPECT_LE(p->advantage, 5);
        sawNone = p->advantage == 0;
        // The table is rebuilt so that id 3 can be made again, Dealer first. This ends the life of
        // p, which is why sawNone is read before it.
        DeleteAllPlayers();
        DealerInit(0);
    }
    EXPECT_TRUE(sawNone);
    ChosenAdvantage = 0;
    OpponentAdvantage = 0;
}

TEST_F(Players, DeleteAllPlayersEmptiesTheTableAndRestoresTheHumanId) {
    DealerInit(0);
    PlayerInit(1, 1, 0, 1, 0);
    PlayerInit(3, 3, 0, 0, 0);
    // Moved away from 1 so that the check below can see DeleteAllPlayers put it back.
    HumanPlayerId = 3;
    DeleteAllPlayers();
    EXPECT_EQ(HumanPlayerId, 1);
    EXPECT_EQ(GetPlayerIdLimit(), 0);
    for (int32_t id = 0; id < 4; ++id) EXPECT_EQ(GetPlayer(id), nullptr);
    // A new game starts again with the Dealer.
    DealerInit(0);
    EXPECT_EQ(GetPlayerIdLimit(), 1);
}

TEST_F(Players, TheHumansRecordLeavesItsGovernmentAndDiscoveredShareWhenItGoes) {
    // The share is of all technologies but one; a table of fewer than two gives 0%.
    struct Case {
        int32_t technologies;
        uint32_t discovered;
        int16_t share;
    };
    // With 11 technologies and 3 discovered the share is 3 x 100 / 10 = 30; with 2 and 1 it is 1 x
    // 100 / 1 = 100.
    for (const Case& c : {Case{11, 3, 30}, Case{2, 1, 100}, Case{1, 1, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.technologies);
        ClearTechnologies();
        for (int32_t i = 0; i < c.technologies; ++i) {
            // Counting from 10 keeps each code at four characters, Te10 up to Te20.
            const std::string code = "Te" + std::to_string(10 + i);
            TechnologyInit("Generator", "Topic", code.c_str(), 0, 0, 0, 1, "", "", "", "", nullptr);
        }
        // No case expects -1, so even a share of 0 proves that the human's destruction wrote the
        // value.
        DestroyedHumanTechShare = -1;
        {
            // Goes after the human: a computer player's record leaves the summary alone.
            Player computer(2);
            computer.research = std::make_unique<ResearchState>(2);
            computer.research->discoveredCount = 1;
            computer.polityForm = 1;
            // Declared last and so destroyed first; the computer's record then goes while the
            // summary is already written.
            Player human(1);
            human.human = 1;
            human.polityForm = 2;
            human.research = std::make_unique<ResearchState>(1);
            human.research->discoveredCount = c.discovered;
            EXPECT_EQ(DiscoveredTechnologyShare(&human), c.share);
        }
        // A 1 here would mean that the computer's record had overwritten the human's.
        EXPECT_EQ(DestroyedHumanGovernment, 2);
        EXPECT_EQ(DestroyedHumanTechShare, c.share);
    }
}

}  // namespace
