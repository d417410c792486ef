// Beacons in a started game: ships of the human sent to one place gather at a rally point, each
// after the first at its own point of a line, column or V; a ship that changes its order leaves,
// the last one dissolves the beacon into the pool; only the owner sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "engine/program_entry.h"
#include "engine/trig.h"
#include "galaxy/beacons.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_registry.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "support/headless.h"
#include "technology/components/hulls.h"

namespace {

class Beacons : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 5151));
        human = GetPlayer(HumanPlayerId);
        ASSERT_TRUE(human && PlayerWorldCount(human) > 0);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        home->GetPosition(&hx, &hy);
    }
    void TearDown() override {
        testgame::EndStartedGame();
        ClearBeaconList();
        Shutdown();
    }
    // A ship of the human at (x, y) of its home system, run by nobody.
    Starship* Ship(int32_t x, int32_t y) {
        Starship* const ship = BuildStarshipOfHull(home, 0, 1);
        if (!ship) return nullptr;
        ship->commander.reset();
        ship->SetPosition(x, y);
        ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
        return ship;
    }
    // The ship takes a Go to that point (or object) at once.
    static void Send(Starship* ship, int32_t x, int32_t y, SpaceObject* object = nullptr) {
        Destination goal;
        goal.object = object;
        goal.x = x;
        goal.y = y;
        goal.star = ship->GetStarIndex();
        SetNavOrder(ship->navigator.get(), NavOrderGoTo, goal);
        NavigatorUpdate(ship->navigator.get());
    }
    static Beacon* BeaconOf(const Starship* ship) { return dynamic_cast<Beacon*>(ship->navigator->beacon); }
    static std::pair<int32_t, int32_t> Goal(const Starship* ship) {
        return {ship->navigator->destination.x, ship->navigator->destination.y};
    }
    Player* human = nullptr;
    World* home = nullptr;
    int32_t hx = 0, hy = 0;
};

TEST_F(Beacons, ASecondShipWithin39JoinsAndAt40FoundsItsOwn) {
    Starship* const a = Ship(hx - 2000, hy + 500);
    Starship* const b = Ship(hx - 2000, hy + 600);
    Starship* const c = Ship(hx - 2000, hy + 700);
    ASSERT_TRUE(a && b && c);
    Send(a, hx, hy + 500);
    Send(b, hx, hy + 539);
    Send(c, hx, hy + 540);
    ASSERT_TRUE(BeaconOf(a));
    EXPECT_EQ(BeaconOf(b), BeaconOf(a));
    EXPECT_NE(BeaconOf(c), BeaconOf(a));
    EXPECT_TRUE(BeaconOf(c));
    EXPECT_EQ(PtrListCount(&BeaconList), 2);
    // The founder leads at the rally point itself.
    EXPECT_EQ(Goal(a), std::make_pair(hx, hy + 500));
    EXPECT_STREQ(BeaconOf(a)->GetName(), (std::string(StarSystemName(GetStarSystem(home->GetStarIndex()))) + " Beacon").c_str());
    // Another player never sees it.
    EXPECT_EQ(BeaconOf(a)->IsVisibleTo(HumanPlayerId), 1);
    for (int32_t other = 0; other < GetPlayerIdLimit(); ++other)
        if (other != HumanPlayerId) EXPECT_EQ(BeaconOf(a)->IsVisibleTo(other), 0) << other;
}

// Ships travelling east (heading 0): slots 1 to 4 of each formation.
TEST_F(Beacons, FormationsPlaceShipsAcrossBehindOrInAV) {
    const auto at = [](int32_t d, int32_t angle) {
        return std::make_pair(d * CosDeg(angle) / 128, d * SinDeg(angle) / 128);
    };
    struct Case {
        int32_t formation;
        std::pair<int32_t, int32_t> slots[4];
    } const cases[] = {
        {FormationLine, {{0, 40}, {0, -40}, {0, 80}, {0, -80}}},
        {FormationColumn, {{-40, 0}, {-80, 0}, {-120, 0}, {-160, 0}}},
        {FormationV, {at(40, 135), at(40, 225), at(80, 135), at(80, 225)}},
        {-2, {{0, 40}, {0, -40}, {0, 80}, {0, -80}}},  // a remainder below 0 counts as the line
    };
    int32_t row = 0;
    for (const Case& c : cases) {
        PlayerFormation(human, c.formation);
        const int32_t y = hy + 800 * row++;
        std::vector<Starship*> ships;
        for (int32_t i = 0; i < 5; ++i) ships.push_back(Ship(hx - 3000, y + 30 * i));
        for (Starship* ship : ships) Send(ship, hx, y);
        Beacon* const beacon = BeaconOf(ships[0]);
        ASSERT_TRUE(beacon);
        ASSERT_EQ(beacon->heading, 0);
        EXPECT_EQ(beacon->formation, c.formation == -2 ? FormationLine : c.formation);
        EXPECT_EQ(beacon->slotCount, 5);
        for (int32_t i = 1; i < 5; ++i) {
            const auto [dx, dy] = c.slots[i - 1];
            EXPECT_EQ(Goal(ships[static_cast<size_t>(i)]), std::make_pair(hx + dx, y + dy))
                << GetFormationName(c.formation) << " slot " << i;
        }
    }
    EXPECT_STREQ(GetFormationName(7), "Line Formation");
    EXPECT_STREQ(GetFormationName(2), "V Formation");
}

// Through a gate every member takes the same way; a member sent again to the rally point gets
// its own point back.
TEST_F(Beacons, AGateKeepsTheExactPointAndAMemberKeepsItsSlot) {
    JumpGate* const gate = CreateJumpGateAtWorld(home);
    ASSERT_TRUE(gate);
    int32_t gx = 0, gy = 0;
    gate->GetPosition(&gx, &gy);
    Starship* const a = Ship(gx - 1500, gy);
    Starship* const b = Ship(gx - 1500, gy + 100);
    Starship* const c = Ship(gx - 1500, gy + 200);
    Send(a, gx, gy, gate);
    Send(b, gx, gy, gate);
    EXPECT_EQ(Goal(b), std::make_pair(gx, gy));
    EXPECT_EQ(BeaconOf(b), BeaconOf(a));

    Send(c, gx, gy);
    const auto slot = Goal(c);
    ASSERT_NE(slot, std::make_pair(gx, gy));
    Beacon* const beacon = BeaconOf(c);
    const uint8_t handedOut = beacon->slotCount;
    c->navigator->destination.x = gx;
    c->navigator->destination.y = gy;
    EXPECT_EQ(JoinBeacon(c), beacon);
    EXPECT_EQ(Goal(c), slot);
    EXPECT_EQ(beacon->slotCount, handedOut);
}

TEST_F(Beacons, MembersLeaveOnANewOrderAndTheLastDissolvesTheBeacon) {
    Starship* const a = Ship(hx - 2000, hy);
    Starship* const b = Ship(hx - 2000, hy + 100);
    Send(a, hx, hy);
    Send(b, hx, hy);
    Beacon* const beacon = BeaconOf(a);
    ASSERT_TRUE(beacon);
    ASSERT_EQ(PtrListCount(&beacon->members), 2);
    // Another point: b leaves at the next prune.
    Send(b, hx + 3000, hy + 3000);
    EXPECT_NE(BeaconOf(b), beacon);
    EXPECT_EQ(PtrListCount(&beacon->members), 1);
    UpdateBeacons();
    EXPECT_EQ(PtrListCount(&beacon->members), 1);
    // The leader arrives: the beacon dissolves into the pool.
    a->SetPosition(hx, hy);
    UpdateBeacons();
    EXPECT_EQ(a->navigator->beacon, nullptr);
    EXPECT_EQ(PtrListIndexOf(&BeaconList, reinterpret_cast<uintptr_t>(beacon)), 0);
    EXPECT_GT(PtrListIndexOf(&BeaconPool, reinterpret_cast<uintptr_t>(beacon)), 0);
    EXPECT_EQ(beacon->lifeState, LifeRemoved);
    // The next founding takes it from the pool while no deletion pass went by ...
    Send(a, hx + 500, hy);
    EXPECT_EQ(BeaconOf(a), beacon);
    EXPECT_EQ(beacon->lifeState, LifeNormal);
    // ... and frees it once one did: a saved game holds only the beacons retired since the last
    // pass, so a loaded game could never reuse it.
    a->SetPosition(hx + 500, hy);
    UpdateBeacons();
    ASSERT_EQ(beacon->lifeState, LifeRemoved);
    DeletePendingObjects(0);
    Send(a, hx + 1000, hy);
    EXPECT_TRUE(BeaconOf(a));
    EXPECT_FALSE(IsExistingObject(beacon));
    EXPECT_EQ(PtrListIndexOf(&BeaconPool, reinterpret_cast<uintptr_t>(beacon)), 0);
}

TEST_F(Beacons, TwelveMembersListEightNamesAndTheRest) {
    std::vector<Starship*> ships;
    for (int32_t i = 0; i < 12; ++i) ships.push_back(Ship(hx - 2000, hy + 40 * i));
    for (Starship* ship : ships) Send(ship, hx, hy);
    Beacon* const beacon = BeaconOf(ships[0]);
    ASSERT_TRUE(beacon);
    ASSERT_EQ(PtrListCount(&beacon->members), 12);
    ASSERT_EQ(beacon->GetInfoText(), 9);
    for (int32_t i = 0; i < 8; ++i) EXPECT_STREQ(InfoTextLines[i], ships[static_cast<size_t>(i)]->GetName());
    EXPECT_STREQ(InfoTextLines[8], "And 4 more");
    // Nine fit whole.
    for (int32_t i = 9; i < 12; ++i) Send(ships[static_cast<size_t>(i)], hx + 5000, hy);
    ASSERT_EQ(beacon->GetInfoText(), 9);
    EXPECT_STREQ(InfoTextLines[8], ships[8]->GetName());
}

}  // namespace
