// Debris through the real objects: what a destroyed unit leaves, who sees it and who takes it,
// the pool it returns to, and its place in the saved game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../support/players_fixture.h"
#include "../support/queued_news.h"
#include "command/commander.h"
#include "engine/random.h"
#include "galaxy/debris.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/mission_destinations.h"
#include "players/player_artifacts.h"
#include "screens/message_log.h"
#include "screens/news.h"
#include "shell/game.h"
#include "technology/artifacts.h"

namespace {

using testgalaxy::TestUnit;

// Debris is left by a unit of player 2 in star system 0, then updated by hand while units of
// player 1 are placed near or beneath it. News gathers what the player was told in between.
class DebrisTest : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        testgalaxy::BuildGalaxy(2);
        HumanPlayerId = 1;
        MessageLogReset();
        ClearEventLine();
        // The tests use artifact serials 0, 1 and 2.
        ASSERT_GT(GetArtifactCount(), 2);
    }
    void TearDown() override {
        MessageLogReset();
        ClearEventLine();
        Civilizations::TearDown();
        // Pooled debris outlives a game; the tests free theirs.
        FlushRemoveList();
        // Retired debris enters the pool at once but still waits on the pending lists, so those
        // are settled before the loops free it. Both loops end only because deleting debris also
        // takes it off its list.
        DeletePendingObjects(0);
        while (DebrisCount() > 0) delete GetDebris(0);
        while (PtrListCount(&DebrisPool) > 0) delete PtrListGetPtr<Debris>(&DebrisPool, 0);
        testgalaxy::Teardown();
    }
    TestUnit* Unit(int8_t owner, int32_t x, int32_t y, const char* kind = "Ship") {
        auto* const unit = Keep(new TestUnit('s', owner, 0, x, y, kind));
        StarSystemAddObject(GetStarSystem(0), unit);
        return unit;
    }
    Starship* Ship(int8_t owner, int32_t x, int32_t y) { return Keep(StarshipInit("Ajax", owner, 0, x, y, 3, 0, 0)); }
    // Debris a unit of player 2 left at (5000, 5000), with the money given and maybe an artifact.
    Debris* Left(int32_t money, int32_t artifactSerial = -1) {
        // Serial 0 is a real artifact, so -1 stands for none. Player 2 must own the artifact
        // before LeaveDebris runs, because the debris takes it from the dead unit's owner.
        if (artifactSerial >= 0) AddUnitArtifact(computer, artifactSerial);
        TestUnit* const dead = Unit(2, 5000, 5000);
        Debris* const debris = LeaveDebris(dead, money);
        // The dead unit leaves the system, so that only the debris remains at the spot.
        StarSystemRemoveObject(GetStarSystem(0), dead);
        dead->lifeState = LifeRemoved;
        return debris;
    }
    // Joins the queued texts, the event line and the message log, then empties them, so each call
    // returns only what came since the last one. A count of 1 in the result therefore also means
    // the line was not told in two places.
    static std::string News() {
        std::string all = testnews::TakeQueuedTexts();
        // The event line may hold no text, and appending a null pointer to a string is undefined.
        if (EventLine.text) all += EventLine.text;
        for (int32_t i = 0; i < MessageLogCount(); ++i) all += std::string(MessageLogGetText(i, nullptr)) + "\n";
        MessageLogReset();
        ClearEventLine();
        return all;
    }
    static int32_t Count(const std::string& all, const char* part) {
        int32_t n = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(DebrisTest, LeavingTakesOneOfTheOwnersArtifactsAndTellsWhoSeesIt) {
    const uint32_t stamp = DestinationChangeStamp;
    Debris* const debris = Left(250, 1);
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->lifeState, LifeNormal);
    EXPECT_EQ(debris->money, 250);
    // The debris stores the artifact's serial plus one, so serial 1 becomes 2 and 0 is free to
    // mean no artifact.
    EXPECT_EQ(debris->artifact, 2);
    EXPECT_EQ(UnitArtifactCount(computer), 0);
    EXPECT_EQ(debris->x, 5000);
    EXPECT_EQ(DebrisCount(), 1);
    EXPECT_EQ(GetDebris(0), debris);
    EXPECT_EQ(GetDebris(1), nullptr);
    EXPECT_GT(DestinationChangeStamp, stamp);
    EXPECT_TRUE(debris->SeenBy(0) && debris->SeenBy(2));
    // Player 1 has nothing in that system: it does not see the debris yet.
    EXPECT_FALSE(debris->SeenBy(1));
    EXPECT_EQ(debris->GetInfoText(), 1);
    EXPECT_STREQ(InfoTextLines[0], "Contains $250 and an artifact");

    // With a ship of player 1 in the system it does; the owner without artifacts leaves none.
    Unit(1, 90000, 90000);
    Debris* const second = Left(0);
    EXPECT_TRUE(second->SeenBy(1));
    EXPECT_EQ(second->artifact, 0);
    EXPECT_NE(second, debris);
}

TEST_F(DebrisTest, AShipSeesItFromAfarAndTakesItOnlyWithin127) {
    struct Case {
        int32_t distance;
        bool seen, news, taken;
    };
    // Sight begins below 1000, so 999 is seen. From 129 outward the sighting is announced; at 128
    // the debris is seen without that line and not yet taken; at 127 it is taken, and only the
    // find is reported.
    const Case cases[] = {
        {1000, false, false, false}, {999, true, true, false},  {500, true, true, false},
        {129, true, true, false},    {128, true, false, false}, {127, true, false, true},
    };
    for (const Case& c : cases) {
        Debris* const debris = Left(40);
        Starship* const ship = Ship(1, 5000 + c.distance, 5000);
        // Throws away anything reported while the case was set up.
        News();
        // Several passes show that a discovery is announced once, not on every update.
        for (int32_t pass = 0; pass < 3; ++pass) debris->PeriodicUpdate();
        const std::string news = News();
        EXPECT_EQ(debris->SeenBy(1), c.seen) << c.distance;
        EXPECT_EQ(Count(news, "discovers some debris"), c.news ? 1 : 0) << c.distance << news;
        EXPECT_EQ(debris->lifeState == LifeRemoved, c.taken) << c.distance;
        EXPECT_EQ(ship->resourcesAboard, c.taken ? 40 : 0) << c.distance;
        if (c.taken) EXPECT_EQ(Count(news, "finds $40 in debris"), 1) << news;
        if (!c.taken) RecycleDebris(debris);
        // A ship left in the system would let player 1 see the next case's debris as soon as it is
        // left, spoiling its distance check.
        StarSystemRemoveObject(GetStarSystem(0), ship);
        ship->lifeState = LifeRemoved;
    }
}

TEST_F(DebrisTest, MoneyAboardStopsShortOfTheNoDebrisMark) {
    Debris* const debris = Left(500, 0);
    Starship* const ship = Ship(1, 5000, 5050);
    ship->resourcesAboard = 0xFFF0;
    const int32_t cash = human->cash;
    debris->PeriodicUpdate();
    // 0xFFF0 is 65520, so only 14 of the 500 fit below the limit of 65534. The value 0xFFFF is
    // kept free because it marks a ship that leaves no debris.
    EXPECT_EQ(ship->resourcesAboard, 0xFFFE);
    // The artifact is riches: paid at once to the finder's owner, never held.
    EXPECT_EQ(std::string(GetArtifact(0)->code), "$500");
    EXPECT_EQ(UnitArtifactCount(human), 0);
    // The 500 comes from the artifact alone; the money that did not fit aboard is not credited to
    // the player.
    EXPECT_EQ(human->cash, cash + 500);
    EXPECT_EQ(Count(News(), "finds $500 and an artifact in debris"), 1);
    EXPECT_EQ(DebrisCount(), 0);
}

TEST_F(DebrisTest, AWorldBeneathTakesTheArtifactButNoMoney) {
    TestUnit* const world = Unit(1, 5000, 5000, "World");
    // An unowned world takes nothing.
    TestUnit* const planet = Unit(0, 5000, 5000, "World");
    Debris* const withArtifact = Left(300, 2);
    // The object beneath is set by hand, so the test does not depend on how it is found. First
    // comes the unowned world, which must leave the debris in play for the second try.
    withArtifact->objectBeneath = planet;
    withArtifact->PeriodicUpdate();
    EXPECT_EQ(withArtifact->lifeState, LifeNormal);
    withArtifact->objectBeneath = world;
    withArtifact->PeriodicUpdate();
    EXPECT_EQ(withArtifact->lifeState, LifeRemoved);
    ASSERT_EQ(UnitArtifactCount(human), 1);
    EXPECT_EQ(UnitArtifactAt(human, 0), GetArtifact(2));
    EXPECT_EQ(Count(News(), "finds an artifact in debris"), 1);

    // Money alone: the world gets nothing, and no line claims an artifact.
    Debris* const moneyOnly = Left(300);
    moneyOnly->objectBeneath = world;
    moneyOnly->PeriodicUpdate();
    // The debris goes even though the world gained nothing from it, and the money is lost with it.
    EXPECT_EQ(moneyOnly->lifeState, LifeRemoved);
    EXPECT_EQ(UnitArtifactCount(human), 1);
    EXPECT_EQ(Count(News(), "debris"), 0);
}

TEST_F(DebrisTest, RetiredDebrisWaitsForThePendingListBeforeReuse) {
    Debris* const first = Left(10);
    RecycleDebris(first);
    RecycleDebris(first);  // a second retirement changes nothing
    // Retiring moves debris from the live list to the pool at once. The second call must not add
    // it again, or one object could later be handed out twice.
    EXPECT_EQ(PtrListCount(&DebrisPool), 1);
    EXPECT_EQ(DebrisCount(), 0);
    Debris* const meanwhile = Left(20);
    // The first debris is in the pool but still pending, so a new object is made. Only after the
    // two calls below may it be reused.
    EXPECT_NE(meanwhile, first);
    FlushRemoveList();
    DeletePendingObjects(0);
    Debris* const reused = Left(30);
    EXPECT_EQ(reused, first);
    EXPECT_EQ(reused->money, 30);
    EXPECT_EQ(reused->lifeState, LifeNormal);
    EXPECT_EQ(PtrListCount(&DebrisPool), 0);
    // The two are the debris made in the meantime and the reused one.
    EXPECT_EQ(DebrisCount(), 2);
}

TEST_F(DebrisTest, ADestroyedShipLeavesItsMoneyAboard) {
    struct Case {
        int32_t aboard;
        int32_t debris;
    };
    // 0xFFFF: disbanded or self-destroyed, nothing left.
    const Case cases[] = {{300, 1}, {0xFFFF, 0}};
    for (const Case& c : cases) {
        Starship* const ship = Ship(2, 7000, 7000);
        ASSERT_NE(ship->commander, nullptr);
        ship->resourcesAboard = static_cast<uint16_t>(c.aboard);
        // The ship is already out of play when its commander is told; OnUnitDestroyed then moves
        // it on to LifeBeingDestroyed.
        ship->lifeState = LifeHidden;
        const int32_t before = DebrisCount();
        ship->commander->OnUnitDestroyed(ship);
        EXPECT_EQ(ship->lifeState, LifeBeingDestroyed);
        ASSERT_EQ(DebrisCount() - before, c.debris) << c.aboard;
        // New debris joins the end of the list, so the old count is its index. Counting the
        // difference keeps the second case independent of the debris left by the first.
        if (c.debris) EXPECT_EQ(GetDebris(before)->money, c.aboard);
        StarSystemRemoveObject(GetStarSystem(0), ship);
    }
}

}  // namespace
