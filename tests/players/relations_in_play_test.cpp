// Relations in play: the transitions between relation levels with their allies and news, the
// monthly drift and the federation tip, the computers' proposals and the scores behind them, and
// the reader's refusal of impossible relations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../support/queued_news.h"
#include "../technology/technology_fixture.h"
#include "engine/field_io.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/starship.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/dealer.h"
#include "players/player_save.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/proposal_scores.h"
#include "players/proposals.h"
#include "players/relation_transitions.h"
#include "players/relations.h"
#include "players/relations_save.h"
#include "players/relations_treaties.h"
#include "players/relations_yearly.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/tips.h"
#include "technology/research_state.h"
#include "writers/dialog_writer.h"
#include "support/test_paths.h"

namespace {

// Four stars with a planet record each; the human (1) and three computers (2..4); the game's own
// dialogue, which names the statements the proposals put forward.
class RelationsInPlay : public technologytest::BuiltCatalogue {
protected:
    // The order matters: planet records take their positions from the stars, so the galaxy is
    // built first, and the Dealer is made before the civilizations. A test therefore starts with
    // the human as 1, computers as 2 to 4, no worlds, and an empty news queue.
    void SetUp() override {
        BuiltCatalogue::SetUp();
        // Static, so the dialogue source is compiled once for all tests; it is parsed again each
        // time because TearDown clears the parsed data.
        static const std::vector<uint8_t> dialog = writers::CompileDialogSource(TestSourceTree() + "data/tables/dialog.txt");
        RegisterDialogLoader();
        std::string error;
        ASSERT_TRUE(ParseDialogData(dialog.data(), dialog.size(), &error)) << error;
        CurrentDate = CurrentDateRecord{};
        testgalaxy::BuildGalaxy(4);
        CreatePlanetRecords(4);
        for (int32_t i = 0; i < 4; ++i) {
            PlanetRecord* const record = GetPlanetRecord(i);
            record->starIndex = i;
            record->x = GetStarRecord(i)->x + 500;
            record->y = GetStarRecord(i)->y;
            record->sizeIndex = 3;
            record->planetType = 1;
            record->yearlyValue = 5;
            SetPlanetRecordName(record, "Terra");
        }
        PlayerCount = 5;
        DealerInit(0);
        for (int32_t id = 1; id <= 4; ++id) p[id] = PlayerInit(id, id, 0, id == 1, 0);
        for (int32_t id = 1; id <= 4; ++id) {
            // Replaces whatever PlayerInit chose. Trust draws and drift depend on whether two
            // philosophies match, so tests start from equal ones and change them on purpose.
            R(id)->philosophy = 0;
            p[id]->playStyle = 1;
        }
        SetComputerSkill(2);
        // Drops any news queued during the setup, so a test reads just what it caused.
        testnews::TakeQueuedTexts();
    }
    // Units go through the delete list while their owners and stars still exist; players, stars
    // and planet records follow. The other lines reset globals that the next test would inherit.
    void TearDown() override {
        for (SpaceObject* unit : units) AddToDeleteList(unit);
        DeletePendingObjects(1);
        DeletePendingObjects(1);
        DeleteAllPlayers();
        SetComputerSkill(0);
        testgalaxy::Teardown();
        FreeStarSprites();
        DestroyPlanetRecords();
        CurrentDate = CurrentDateRecord{};
        FinalConflictMode = 0;
        HumanPlayerId = 1;
        testnews::TakeQueuedTexts();
        ClearDialogData();
    }
    // Borrowed from the player and valid only while that player lives. Deleting a player does not
    // clear its entry in p, so R must not be called for that id afterwards.
    Relations* R(int32_t id) { return p[id]->relations.get(); }
    // Puts a world of the owner on planet record 0 to 3. The pointer is also kept in units, which
    // is how TearDown finds it.
    World* Settle(int8_t owner, int32_t record) {
        World* const w = WorldInit(owner, 0, record, 100, 0);
        units.push_back(w);
        return w;
    }
    // Both sides meet at the status, with trust set.
    void Pair(int32_t a, int32_t b, int32_t status, int32_t percent = 50) {
        // Each side keeps its own view of the other, so both records are written; setting one
        // alone would leave a lopsided relation.
        SetRelation(R(a), b, status);
        SetRelation(R(b), a, status);
        // Trust is stored as 1200 per percent: the default of 50 becomes 60000, and 70 becomes
        // 84000.
        R(a)->trust[b] = R(b)->trust[a] = percent * 1200;
        // Other statuses leave allyId as it was, so pairing former allies as rivals does not by
        // itself clear the alliance.
        if (status == RelationAlly) {
            R(a)->allyId = static_cast<int16_t>(b);
            R(b)->allyId = static_cast<int16_t>(a);
        }
        if (status == RelationAtWar) {
            // Appends without looking for an existing entry. Pairing two sides at war again needs
            // EndWar or a cleared set first, or the opponent is listed twice.
            R(a)->hostileSet.push_back(static_cast<int8_t>(b));
            R(b)->hostileSet.push_back(static_cast<int8_t>(a));
        }
    }
    Player* p[5] = {};
    std::vector<SpaceObject*> units;
};

TEST_F(RelationsInPlay, WarOnAnAllyEndsTheAllianceAndAlliesAlliedToEachOtherEndTheRecursion) {
    Pair(2, 3, RelationAlly);
    StartWar(R(2), 3, 2, 3);
    for (int32_t id : {2, 3}) {
        EXPECT_EQ(GetAllyId(R(id)), 0);
        EXPECT_EQ(GetRelation(R(id), id == 2 ? 3 : 2, 0), RelationAtWar);
    }
    EXPECT_TRUE(HasHostilityToward(R(2), 3) && HasHostilityToward(R(3), 2));
    // 2 and 3 allied, 4 allied with 1: a war of 2 on 4 draws in 3 and 1, and ends.
    Pair(2, 3, RelationAlly);
    Pair(1, 4, RelationAlly);
    // All four crossings begin as Rival, so any war found below comes from the single StartWar: 2
    // on 4 directly, then 3 on 4, 2 on 1 and 3 on 1 through the alliances.
    for (int32_t a : {2, 3})
        for (int32_t b : {1, 4}) Pair(a, b, RelationRival);
    StartWar(R(2), 4, 2, 4);
    for (int32_t a : {2, 3})
        for (int32_t b : {1, 4}) {
            EXPECT_EQ(GetRelation(R(a), b, 0), RelationAtWar) << a << " " << b;
            EXPECT_TRUE(HasHostilityToward(R(b), a)) << a << " " << b;
        }
    // Sharing the war must not cost the attacker its own alliance.
    EXPECT_EQ(GetAllyId(R(2)), 3);
    // The human hears of the war its ally drew it into.
    EXPECT_NE(testnews::TakeQueuedTexts().find("War starts with"), std::string::npos);
}

TEST_F(RelationsInPlay, PeaceLeavesBothRivalsWithTrustDrawnAfresh) {
    // Gives one opponent of each kind: 3 now differs from 2 in philosophy, while 4 still shares
    // it.
    R(3)->philosophy = 1;
    for (int32_t b : {3, 4}) {
        for (int32_t seed = 1; seed <= 20; ++seed) {
            SetRandomSeed(static_cast<uint32_t>(seed));
            // Trust starts at 1 percent, far below both ranges, so a value left untouched by
            // EndWar would fail. EndWar takes the pair out of the hostile sets, which lets Pair
            // add them again for the next seed.
            Pair(2, b, RelationAtWar, 1);
            EndWar(R(2), b, 2, b, 0);
            EXPECT_EQ(GetRelation(R(2), b, 0), RelationRival);
            EXPECT_EQ(GetRelation(R(b), 2, 0), RelationRival);
            EXPECT_FALSE(HasHostilityToward(R(2), b) || HasHostilityToward(R(b), 2));
            // A shared philosophy draws 50 to 60 percent, a different one 30 to 40.
            const int32_t low = b == 4 ? 50 : 30;
            for (int32_t t : {TrustPercent(R(2), b), TrustPercent(R(b), 2)}) {
                EXPECT_GE(t, low);
                EXPECT_LE(t, low + 10);
            }
        }
    }
}

TEST_F(RelationsInPlay, AnAllianceSharesWarsAndKeepsTheOldOnesInTheSet) {
    Pair(2, 4, RelationAtWar);
    Pair(3, 4, RelationNeutral);
    Pair(2, 3, RelationRival, 60);
    // Called for one side only, yet both records must name each other as ally and 3 must enter the
    // war on 4.
    Alliance(R(2), 3);
    EXPECT_EQ(GetAllyId(R(2)), 3);
    EXPECT_EQ(GetAllyId(R(3)), 2);
    EXPECT_EQ(GetRelation(R(3), 4, 0), RelationAtWar);
    EXPECT_TRUE(HasHostilityToward(R(3), 4));
    EXPECT_TRUE(HasHostilityToward(R(4), 3));
    // The war 2 was already fighting stays in its set.
    EXPECT_TRUE(HasHostilityToward(R(2), 4));
    // Exactly one: sharing wars must not list 4 a second time for the side that was already
    // fighting it.
    EXPECT_EQ(GetHostileCount(R(2)), 1);
}

TEST_F(RelationsInPlay, AnAllianceOfAWorldlessSideEndsQuietlyButAPactAlwaysCostsTrust) {
    // Only 2 gets a world, which leaves 3 as the side without one.
    Settle(2, 0);
    Pair(2, 3, RelationAlly, 70);
    // With a spy on 2 the human would hear of the alliance ending if there were any news, so the
    // empty queue below shows that the end was quiet and not merely unheard.
    R(1)->spies[2] = 1;
    Pair(1, 2, RelationRival);
    Pair(1, 3, RelationRival);
    testnews::TakeQueuedTexts();
    // Relations step down one level at a time: the alliance falls to Neutral here, and only from
    // there can the pact be ended, which leads to Rival.
    EndAlliance(R(2), 3, 0);
    EXPECT_EQ(GetRelation(R(2), 3, 0), RelationNeutral);
    EXPECT_EQ(R(2)->trust[3], 70 * 1200);
    EXPECT_EQ(R(3)->trust[2], 70 * 1200);
    EXPECT_TRUE(testnews::TakeQueuedTexts().empty());
    // Ending an alliance starts cool-down 6; ending the pact below starts cool-down 3.
    EXPECT_GT(GetCooldown(R(2), 3, 6), 0);
    EndNonAggressionPact(R(2), 3, 0);
    EXPECT_EQ(GetRelation(R(3), 2, 0), RelationRival);
    EXPECT_LT(R(2)->trust[3], 70 * 1200);
    EXPECT_LT(R(3)->trust[2], 70 * 1200);
    EXPECT_GT(GetCooldown(R(3), 2, 3), 0);
    // The human spies on 2: it hears of the broken pact.
    const std::string news = testnews::TakeQueuedTexts();
    // Each piece of news ends in a line break, so one break means that the human was told once and
    // not once per side.
    EXPECT_EQ(std::count(news.begin(), news.end(), '\n'), 1) << news;
    EXPECT_NE(news.find("end Non-Aggression Pact with"), std::string::npos);
}

TEST_F(RelationsInPlay, TheHumanHearsOfAComputersPactOnlyWhenItOrItsAllySpies) {
    struct Case {
        int32_t humanSpies, allySpies;
        bool told;
    } const cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const Case& c : cases) {
        // The pact signed in the previous case left 2 and 3 at Neutral, so each case sets the
        // relations again before it signs.
        Pair(1, 2, RelationRival);
        Pair(1, 3, RelationRival);
        Pair(1, 4, RelationAlly);
        Pair(2, 3, RelationRival);
        // The human's spy sits on 3 and the ally's on 2, so the cases also show that a spy on
        // either signatory is enough.
        R(1)->spies[3] = static_cast<uint8_t>(c.humanSpies);
        R(4)->spies[2] = static_cast<uint8_t>(c.allySpies);
        testnews::TakeQueuedTexts();
        NonAggressionPact(R(2), 3, 0);
        EXPECT_EQ(GetRelation(R(3), 2, 0), RelationNeutral);
        const bool told = testnews::TakeQueuedTexts().find("sign Non-Aggression Pact with") != std::string::npos;
        EXPECT_EQ(told, c.told) << c.humanSpies << " " << c.allySpies;
    }
}

TEST_F(RelationsInPlay, SubversionDrawsEveryKnownOpponentsTrustAfreshOnBothSides) {
    Settle(2, 0);
    R(3)->philosophy = 1;  // shares the philosophy 2 turns to
    // One percent lies outside both expected ranges, so trust that was not drawn afresh cannot
    // pass.
    Pair(2, 3, RelationRival, 1);
    Pair(2, 4, RelationNeutral, 1);
    p[2]->turmoil = 1000;
    // Whether the philosophy turns depends on the draw, so seeds are tried until it does. The
    // turmoil is raised again before each try, since the yearly block may have changed it, and the
    // date is moved to the player's own next year so that the block is due.
    for (uint32_t seed = 1; seed < 200 && R(2)->philosophy == 0; ++seed) {
        SetRandomSeed(seed);
        p[2]->turmoil = 1000;
        CurrentDate.currentDate = p[2]->nextYearDate;
        PlayerYearlyBlock(p[2], 0);
    }
    // Without the turn the ranges below would be tested against the wrong philosophy, so the test
    // stops here.
    ASSERT_EQ(R(2)->philosophy, 1);
    // After the turn 2 matches 3, giving 50 to 60 percent, and no longer matches 4, giving 30 to
    // 40.
    for (const auto& [b, low] : {std::pair{3, 50}, std::pair{4, 30}})
        for (int32_t t : {TrustPercent(R(2), b), TrustPercent(R(b), 2)}) {
            EXPECT_GE(t, low) << b;
            EXPECT_LE(t, low + 10) << b;
        }
}

TEST_F(RelationsInPlay, CoolDownsRunMonthlyAndTheAnnoyanceCountStays) {
    Pair(2, 3, RelationRival);
    R(2)->cooldowns[3][4] = 60;
    R(2)->cooldowns[3][10] = 1;
    for (int32_t month = 1; month <= 60; ++month) {
        // A month is 5 units of the date and a year 60, so this loop runs five years.
        CurrentDate.currentDate = static_cast<uint32_t>(month * 5);
        RelationsMonthlyUpdate(R(2));
        // The count drops by one a month: 60 has become 1 after 59 updates and reaches 0 at the
        // next.
        if (month == 59) EXPECT_EQ(GetCooldown(R(2), 3, 4), 1);
    }
    EXPECT_EQ(GetCooldown(R(2), 3, 4), 0);
    EXPECT_EQ(GetCooldown(R(2), 3, 10), 1);
}

TEST_F(RelationsInPlay, TrustDriftsInTheOpponentsMonth) {
    // 3's month is March: date 10.
    CurrentDate.currentDate = 10;
    R(4)->philosophy = 1;  // not all alike
    // Same philosophy, Neutral, unranked: s = 2, 1200 x (100 - 50) / 100.
    Pair(2, 3, RelationNeutral);
    RelationsMonthlyUpdate(R(2));
    EXPECT_EQ(R(2)->trust[3], 60000 + 600);
    // Different philosophy, At War, wise: s = -3 - 3 = -6, 3600 x 50 / 100 lost.
    R(3)->philosophy = 1;
    R(4)->philosophy = 0;
    // Brings trust back to 60000 after the first drift, so the loss below is counted from a known
    // start.
    Pair(2, 3, RelationRival);
    R(2)->hostileSet.clear();
    Pair(2, 3, RelationAtWar);
    ResearchState* const research = p[2]->research.get();
    research->wisdomBase = 100;
    research->wisdom = 4;
    // The loss worked out above holds for a wisdom of 100, so this is made sure of before the
    // drift is checked.
    ASSERT_EQ(PlayerWisdom(p[2]), 100);
    RelationsMonthlyUpdate(R(2));
    EXPECT_EQ(R(2)->trust[3], 60000 - 1800);
    // Out of its month nothing drifts.
    CurrentDate.currentDate = 15;
    RelationsMonthlyUpdate(R(2));
    EXPECT_EQ(R(2)->trust[3], 60000 - 1800);
}

TEST_F(RelationsInPlay, InAThreePlayerGameTrustAt85TurnsDownIn90Of256Draws) {
    // Leaves the Dealer aside with three civilizations. R(4) must not be used from here on.
    DeletePlayer(4);
    for (int32_t r : {0, 1}) Settle(2, r);
    for (int32_t s : {0, 1}) units.push_back(StarshipInit("Kestrel", 2, s, 100, 100, 0, 0, 0));
    R(1)->philosophy = 1;
    p[2]->playStyle = 1;
    int32_t down = 0;
    for (uint32_t seed = 0; seed < 256; ++seed) {
        SetRandomSeed(seed * 256);
        CurrentDate.currentDate = 10;
        // The update moves the trust, so each seed starts again from 85 percent, which is 102000.
        Pair(2, 3, RelationNeutral, 85);
        R(2)->recommendedWantedSystem[3] = 0;
        const int32_t before = R(2)->trust[3];
        RelationsMonthlyUpdate(R(2));
        down += R(2)->trust[3] < before;
    }
    // The drift is otherwise up; the 30 percent turn is RandomPercent < 30 of a biased roll.
    EXPECT_GT(down, 40);
    EXPECT_LT(down, 140);
}

TEST_F(RelationsInPlay, AHumansEspionageOnlyRecruitsOneSpyAWorldAndNeverOnItsAlly) {
    Settle(3, 0);
    Settle(3, 1);
    // Player 4 has a world to spy on as well, so finding no spy there comes from the alliance and
    // not from a lack of targets.
    Settle(4, 2);
    Pair(1, 3, RelationRival);
    Pair(1, 4, RelationAlly);
    p[1]->spyLevel = 8;
    p[1]->cash = 100000;
    p[1]->balance = 100;
    p[1]->automationBits |= 8;
    R(1)->racesMet = 2;
    // Six years give more chances than there are worlds to fill: 3 owns two, so recruiting has to
    // stop at two spies.
    for (int32_t year = 0; year < 6; ++year) AiEspionageYearly(R(1));
    EXPECT_EQ(SpiesOn(R(1), 3), 2);
    EXPECT_EQ(SpiesOn(R(1), 4), 0);
    // Each spy costs 25, so the cash ends at 99950; years without a recruit cost nothing.
    EXPECT_EQ(p[1]->cash, 100000 - 2 * 25);
}

// In its monthly update the human with tips on hears once that it and its ally could federate.
TEST_F(RelationsInPlay, TheMonthTellsTheHumanItsAllianceCouldFederate) {
    Settle(1, 0);
    Settle(2, 1);
    const uint8_t tipsWere = TipsOption;
    // Each case after the first changes a single condition, so the missing tip can be put down to
    // that one.
    struct Case {
        const char* what;
        int32_t trust, tips, updated;
        uint8_t tip;
    } const cases[] = {
        {"ready", 100, 1, 1, TipQueued},
        {"trust short of full", 99, 1, 1, TipNew},
        {"tips off", 100, 0, 1, TipNew},
        {"only the computer updated", 100, 1, 2, TipNew},
    };
    for (const Case& c : cases) {
        Pair(1, 2, RelationAlly, c.trust);
        // Each side needs the other's bit, so both directions are set.
        SetFederationBit(R(1), 2);
        SetFederationBit(R(2), 1);
        SetTipsOption(static_cast<uint8_t>(c.tips));
        // Tip states outlast a case; without the reset the tip queued by the first one would still
        // show in the others.
        ResetTipStates();
        CurrentDate.nextMonthDate = 5;
        for (int32_t id : {1, 2}) {
            p[id]->updateMark = 0;
            // The yearly and planning dates lie a full year ahead, which keeps that work out of
            // the update and leaves the monthly part.
            p[id]->nextYearDate = p[id]->planningDate = 60;
        }
        PlayerPeriodicUpdate(p[c.updated]);
        EXPECT_EQ(TipStates[20], c.tip) << c.what;
    }
    // The option and the tip queue are global, so later tests get them back as they were.
    TipsOption = tipsWere;
    ResetTipStates();
    ClearTipQueue();
}

TEST_F(RelationsInPlay, ProposalsFollowTheWeights) {
    Settle(2, 0);
    Settle(3, 1);
    Pair(2, 3, RelationAlly, 100);
    // Nothing weighs: no statement.
    R(2)->cooldowns[3][6] = 10;
    R(2)->cooldowns[3][1] = R(2)->cooldowns[3][2] = 10;
    AiDiplomacyTurn(R(2), 3);
    EXPECT_EQ(PendingStatementFor(R(2), 3), 0);
    // Two trusting allies, same philosophy, each with the other's Federation law: the Union.
    SetFederationBit(R(2), 3);
    SetFederationBit(R(3), 2);
    R(2)->trust[3] = R(3)->trust[2] = TrustFull;
    // Checks the precondition apart from the proposal, so a failure shows whether the Union was
    // impossible or just not chosen.
    ASSERT_EQ(CanFormFederation(R(2), 3), 1);
    // A pending statement of 0 means none. If the Union had no statement in the dialogue, the
    // comparison below would pass with nothing proposed.
    ASSERT_NE(ProposalStatement(ProposeUnion), 0);
    AiDiplomacyTurn(R(2), 3);
    EXPECT_EQ(PendingStatementFor(R(2), 3), ProposalStatement(ProposeUnion));
    // A human makes no proposals.
    AiDiplomacyTurn(R(1), 3);
    EXPECT_EQ(PendingStatementFor(R(1), 3), 0);
}

TEST_F(RelationsInPlay, BlockedCallsStillLetAWarDeclarationThrough) {
    // The human blocked the calls of computer 2: the declarations still reach it, offers do not.
    Pair(1, 2, RelationRival);
    R(1)->callsBlocked[2] = 1;
    struct Case {
        // What gets through is war, peace and the end of a pact; gifts, alliances and trades are
        // held back.
        int32_t kind, mayHail;
    } const cases[] = {{ProposeStartWar, 1}, {ProposeEndWar, 1},   {ProposeEndNonAggressionPact, 1},
                       {ProposeCashGift, 0}, {ProposeAlliance, 0}, {ProposeTradeOfferTech, 0}};
    for (const Case& c : cases) {
        ASSERT_NE(ProposalStatement(c.kind), 0) << c.kind;
        // Replaces the statement left by the previous case, so MayHail judges one kind at a time.
        SetPendingStatement(R(2), 1, ProposalStatement(c.kind));
        EXPECT_EQ(MayHail(R(2), 1), c.mayHail) << c.kind;
    }
    // Cool-downs hold back their own proposals; 3's broken-off talks stop every call.
    Pair(2, 3, RelationRival);
    SetPendingStatement(R(2), 3, ProposalStatement(ProposeCashGift));
    // Cool-down 1 stops the cash gift but not the declaration of war that is tried next.
    R(2)->cooldowns[3][1] = 5;
    EXPECT_EQ(MayHail(R(2), 3), 0);
    SetPendingStatement(R(2), 3, ProposalStatement(ProposeStartWar));
    EXPECT_EQ(MayHail(R(2), 3), 1);
    // This one is set on the called side's record toward the caller, so MayHail has to look at
    // both records.
    R(3)->cooldowns[2][9] = 5;
    EXPECT_EQ(MayHail(R(2), 3), 0);
}

TEST_F(RelationsInPlay, ATechnologyDemandWithoutSelectionIsUnavailable) {
    Pair(2, 3, RelationRival);
    R(2)->demandKind[3] = 1;
    // Starts at 1 so that the 0 below can only have been written by DemandText.
    int32_t available = 1;
    EXPECT_STREQ(DemandText(R(2), 3, &available), "the knowledge of ...");
    EXPECT_EQ(available, 0);
}

TEST_F(RelationsInPlay, WarScoresByWisdomAndFinalConflict) {
    SetComputerSkill(0);
    Settle(2, 0);
    Pair(2, 3, RelationRival, 0);
    WorldDiscoveredBy(static_cast<World*>(PlayerWorldAt(p[2], 0)), 3);
    // No wisdom, outside Final Conflict: never war.
    for (uint32_t seed = 0; seed < 32; ++seed) {
        SetRandomSeed(seed);
        // Over 32 seeds the score must stay 0, so no lucky draw may start a war.
        EXPECT_EQ(StartWarScore(R(2), 3, 100, 0, 0, 0), 0);
    }
    // Final Conflict and no trust: hatred and the full score (the wisdom raised by 50).
    FinalConflictMode = 1;
    int32_t fired = 0;
    for (uint32_t seed = 0; seed < 32; ++seed) {
        SetRandomSeed(seed * 977);
        // Cleared for each seed, so the cause read below belongs to this score and not to an
        // earlier one.
        R(2)->warCause[3] = 0;
        const int32_t score = StartWarScore(R(2), 3, 100, 0, 0, 0);
        // Even now a draw may decide against war. Those seeds are passed over, and the count after
        // the loop makes sure that at least one fired.
        if (!score) continue;
        ++fired;
        // The player has no wisdom of its own, so 0 + 50 leaves 50.
        EXPECT_EQ(score, 50);
        EXPECT_EQ(R(2)->warCause[3], 1);
    }
    EXPECT_GT(fired, 0);
}

TEST_F(RelationsInPlay, WearinessAndTheNeedOfAnAlly) {
    Settle(2, 0);
    Pair(2, 3, RelationAtWar);
    // Year 30, date 1800, so a war can lie 25 years back without a negative date.
    CurrentDate.currentDate = 60 * 30;
    // Nine years of war, begun at date 1260, do not tire a computer yet; the 25 years set next
    // begin at date 300.
    R(2)->warDate[3] = static_cast<int32_t>(CurrentDate.currentDate - 9 * 60);
    EXPECT_EQ(WarWeariness(R(2), 3, 0), 0);
    R(2)->warDate[3] = static_cast<int32_t>(CurrentDate.currentDate - 25 * 60);
    // A young colony open to attack, far from any battle, adds nothing to the war's length; lost
    // routes do.
    World* const colony = Settle(2, 1);
    colony->population = Personnel{};
    // The colony was emptied just before so that it lies open to attack; the bound below means
    // little unless it really counts as vulnerable.
    ASSERT_TRUE(WorldIsVulnerable(colony));
    EXPECT_LE(WarWeariness(R(2), 3, 0), 1);
    R(2)->routeLosses[3] = 4;
    EXPECT_GT(WarWeariness(R(2), 3, 0), 0);
    // Against a human at tier 1 a computer is weary only when RandomPercent lands at 70 or above.
    Pair(2, 1, RelationAtWar);
    // Same length of war and same lost routes as against 3, so only the human opponent makes the
    // difference. The skill of 2 from SetUp is what gives tier 1.
    R(2)->warDate[1] = R(2)->warDate[3];
    R(2)->routeLosses[1] = 4;
    int32_t weary = 0;
    for (uint32_t seed = 0; seed < 256; ++seed) {
        SetRandomSeed(seed * 256);
        weary += WarWeariness(R(2), 1, 0) > 0;
    }
    // A roll of 70 or above out of 100 would come up about 77 times in 256 if it were even; the
    // wide bounds allow for an uneven one.
    EXPECT_GT(weary, 30);
    EXPECT_LT(weary, 110);
    // Nobody met shares its philosophy, two races met, no ally: 50.
    for (int32_t id : {1, 3, 4}) R(id)->philosophy = 1;
    Pair(2, 4, RelationRival);
    R(2)->racesMet = 3;
    // An allyId of 0 means no ally.
    R(2)->allyId = 0;
    EXPECT_EQ(AllianceNeed(R(2)), 50);
}

TEST_F(RelationsInPlay, DemandingASurrenderAtTheLastWorld) {
    // The only world that 3 owns, and therefore its last.
    World* const last = Settle(3, 1);
    Pair(2, 3, RelationAtWar);
    // Without a battle there nothing is asked.
    EXPECT_EQ(DemandSurrenderScore(R(2), 3), 0);
    // A world that holds nobody divides by nothing.
    last->population = Personnel{};
    // Any score will do; the point is that the call returns at all with an empty population.
    EXPECT_GE(DemandSurrenderScore(R(2), 3), 0);
}

TEST_F(RelationsInPlay, TheReaderRefusesImpossibleRelations) {
    Pair(2, 3, RelationAlly);
    std::vector<uint8_t> good;
    {
        // The scope ends the writer before its bytes are read back.
        FieldWriter io(&good);
        RelationsSave(io, *R(2));
    }
    {
        Relations copy = RelationsInit(2);
        FieldReader io(good.data(), good.size());
        // The unspoilt record has to load first, otherwise the refusals below would prove nothing.
        EXPECT_TRUE(RelationsLoad(io, copy));
        EXPECT_EQ(copy.allyId, 3);
    }
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers; each one spoils a
        // single field.
        void (*spoil)(Relations&);
    } const cases[] = {
        {"demand kind 4", [](Relations& r) { r.demandKind[3] = 4; }},
        {"request kind 9", [](Relations& r) { r.requestKind[2] = 9; }},
        {"help past the stars", [](Relations& r) { r.helpDefendStar = 200; }},
        {"ally past the slots", [](Relations& r) { r.allyId = 5; }},
        {"former ally past the slots", [](Relations& r) { r.formerAllyId = 9; }},
        {"union candidate negative", [](Relations& r) { r.unionCandidateId = -1; }},
        {"trust past full", [](Relations& r) { r.trust[3] = TrustFull + 1; }},
        {"trust below none", [](Relations& r) { r.trust[3] = -1; }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy of the good record, so a refusal can only come from
        // the one spoilt field.
        Relations spoilt = *R(2);
        c.spoil(spoilt);
        std::vector<uint8_t> bytes;
        {
            FieldWriter io(&bytes);
            // The writer stores the bad value as it is; the refusal is left to the reader.
            RelationsSave(io, spoilt);
        }
        Relations copy = RelationsInit(2);
        FieldReader io(bytes.data(), bytes.size());
        EXPECT_FALSE(RelationsLoad(io, copy)) << c.what;
    }
}

}  // namespace
