// Through the real game: three human ships sent to one point gather at a beacon in their line
// places, the mark pulses on the main view, a save in flight loads with the formation kept and the
// beacon dissolves once they arrived. A computer fleet at war with the human strips a human world
// through the prompt cycle, and its owner's troops take the world with its cities and dock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "../support/player_clicks.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/display.h"
#include "engine/trig.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "galaxy/beacons.h"
#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/spacedocks.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/weapon_set.h"
#include "technology/components/hulls.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// The tests here share one booted game, and human and home are plain pointers into it. Loading a
// save replaces the objects behind such pointers, so a test that loads must fetch again whatever
// it still uses, as the first test does with human and its ships.
class FleetRallyGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(2, 6161));
        // A global that outlives the fixture, which is why TearDown puts it back to 0 for the next
        // test.
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        human = GetPlayer(HumanPlayerId);
        ASSERT_TRUE(human);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
    }
    // GoogleTest calls this even when an ASSERT in SetUp failed, so nothing here may rely on human
    // or home, which can still be null then.
    void TearDown() override {
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    // Finds ships again by name after a load. The result follows the order of names, not of the
    // player's list; a name without a ship adds nothing and a shared name adds each bearer, so the
    // caller checks the size.
    std::vector<Starship*> HumanShipsNamed(const std::vector<std::string>& names) {
        std::vector<Starship*> ships;
        for (const std::string& name : names)
            for (int32_t i = 0; i < PlayerStarshipCount(human); ++i)
                if (Starship* const s = AsStarship(PlayerStarshipAt(human, i)); s && name == s->GetName())
                    ships.push_back(s);
        return ships;
    }
    // The human's beacons in use (the computer players' fleets have theirs).
    std::vector<Beacon*> HumanBeacons() const {
        std::vector<Beacon*> beacons;
        for (int32_t i = 0; i < PtrListCount(&BeaconList); ++i)
            if (auto* const b = PtrListGetPtr<Beacon>(&BeaconList, i); b && b->owner == human->id) beacons.push_back(b);
        return beacons;
    }
    Player* human = nullptr;
    World* home = nullptr;
};

TEST_F(FleetRallyGame, ThreeShipsFlyInLineAcrossASaveAndTheBeaconDissolvesOnArrival) {
    int32_t hx = 0, hy = 0;
    home->GetPosition(&hx, &hy);
    // The goal lies 600 right of the home world and 300 further along y, and the ships start 1200
    // left of that goal: with i = 0, 1, 2 their y is py - 60, py and py + 60.
    const int32_t px = hx + 600, py = hy + 300;
    std::vector<Starship*> ships;
    std::vector<std::string> names;
    for (int32_t i = 0; i < 3; ++i) {
        Starship* const ship = BuildStarshipOfHull(home, 0, 1);
        ASSERT_TRUE(ship);
        // Without a commander there is no captain to choose a mission, so the order given below
        // stays the one the ship flies.
        ship->commander.reset();
        ship->SetPosition(px - 1200, py + 60 * (i - 1));
        // The navigator keeps its own next point. It is set to the new position so that it does
        // not still hold the place where the ship was built.
        ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
        ships.push_back(ship);
        names.push_back(ship->GetName());
    }
    // One order each, given at the same point: the date unit takes them over.
    for (Starship* ship : ships) {
        Destination goal;
        goal.x = px;
        goal.y = py;
        goal.star = home->GetStarIndex();
        SetNavOrder(ship->navigator.get(), NavOrderGoTo, goal);
    }
    // Ends early once the last ship has joined a beacon. If 400 steps pass without that, the
    // checks on the beacon and its three members fail instead.
    for (int32_t i = 0; i < 400 && !(ships[2]->navigator->beacon); ++i) playtest::StepAnswering(human);
    auto* const beacon = dynamic_cast<Beacon*>(ships[0]->navigator->beacon);
    ASSERT_TRUE(beacon);
    ASSERT_EQ(PtrListCount(&beacon->members), 3);
    // Copied out as a number because it is compared again after the load, when this beacon pointer
    // is no longer usable.
    const int32_t heading = beacon->heading;
    // A point d away from the goal, at turn degrees from the line's heading. The trig values are
    // scaled by 128, hence the division: with heading 0, slot(40, 90) is (px, py + 40) and
    // slot(40, 270) is (px, py - 40).
    const auto slot = [&](int32_t d, int32_t turn) {
        return std::make_pair(px + d * CosDeg(WrapDegrees(heading + turn)) / 128,
                              py + d * SinDeg(WrapDegrees(heading + turn)) / 128);
    };
    // The order of joining is the order of the date unit's pass: find each ship's slot.
    std::vector<std::pair<int32_t, int32_t>> expected = {{px, py}, slot(40, 90), slot(40, 270)};
    // Members are listed in joining order: the first flies to the goal itself, the next two to the
    // places 40 to either side of it.
    for (int32_t m = 0; m < 3; ++m) {
        const auto* const member = PtrListGetPtr<Starship>(&beacon->members, m);
        EXPECT_EQ(std::make_pair(member->navigator->destination.x, member->navigator->destination.y),
                  expected[static_cast<size_t>(m)])
            << m;
    }

    // The mark in the main view: the red ring runs inwards, one step every four frames.
    CenterViewOnObject(beacon);
    headless::StepFrames(1);
    // redRing indexes the frame buffer straight from the beacon's screen position, so the beacon
    // has to be drawn in view before it is called.
    ASSERT_EQ(beacon->displayState, 3);
    // Probes four pixels on a slanted line from the mark's centre, each 6 right and 3 up from the
    // last: k = 2 looks 12 right and 6 up. Returns the smallest k that is red, or -1 if none is.
    const auto redRing = [&] {
        for (int32_t k = 0; k <= 3; ++k)
            if (FrameBuffer[(beacon->screenY - 3 * k) * GetScreenWidth() + beacon->screenX + 6 * k] ==
                UiColours[Red])
                return k;
        return -1;
    };
    std::printf("picture: %s\n", headless::DumpFrame("beacon_mark").c_str());
    const int32_t first = redRing();
    ASSERT_GE(first, 0);
    headless::StepFrames(4);
    const int32_t second = redRing();
    // Inwards means k falls by one and wraps at the centre: 2 becomes 1, and 0 becomes 3.
    EXPECT_EQ(second, first == 0 ? 3 : first - 1);

    ASSERT_TRUE(SaveGame("Rally"));
    ASSERT_TRUE(StartLoadGame("Rally"));
    human = GetPlayer(HumanPlayerId);
    ships = HumanShipsNamed(names);
    ASSERT_EQ(ships.size(), 3u);
    ASSERT_EQ(HumanBeacons().size(), 1u);
    Beacon* const loaded = HumanBeacons()[0];
    EXPECT_EQ(loaded->formation, FormationLine);
    EXPECT_EQ(loaded->heading, heading);
    ASSERT_EQ(PtrListCount(&loaded->members), 3);
    for (Starship* ship : ships) {
        EXPECT_EQ(ship->navigator->beacon, loaded);
        // PtrListIndexOf counts from 1 and gives 0 for an absent entry, while PtrListGetAt counts
        // from 0. After the subtraction an absent ship is -1, which the next check catches. The
        // target lists run parallel to members, so one index serves all three.
        const int32_t at = PtrListIndexOf(&loaded->members, reinterpret_cast<uintptr_t>(ship)) - 1;
        ASSERT_GE(at, 0);
        EXPECT_EQ(ship->navigator->destination.x, static_cast<int32_t>(PtrListGetAt(&loaded->memberTargetX, at)));
        EXPECT_EQ(ship->navigator->destination.y, static_cast<int32_t>(PtrListGetAt(&loaded->memberTargetY, at)));
    }
    for (int32_t i = 0; i < 6000 && !HumanBeacons().empty(); ++i) playtest::StepAnswering(human);
    EXPECT_TRUE(HumanBeacons().empty());
    for (Starship* ship : ships) {
        int32_t x = 0, y = 0;
        ship->GetPosition(&x, &y);
        EXPECT_EQ(ship->navigator->beacon, nullptr);
        // The slots worked out before the save still hold because they are plain coordinates. A
        // ship has to stop exactly on one of them; which one is not checked here.
        EXPECT_TRUE(std::count(expected.begin(), expected.end(), std::make_pair(x, y))) << x << "," << y;
    }
}

TEST_F(FleetRallyGame, AComputerFleetStripsAHumanWorldAndItsOwnerTakesIt) {
    const std::vector<int32_t> computers = testgame::ComputerPlayers(1);
    ASSERT_EQ(computers.size(), 1u);
    const int32_t enemy = computers[0];
    // A second human world, so that taking it leaves the civilization in the game.
    World* world = nullptr;
    for (int32_t i = 0; i < GetPlanetRecordCount() && !world; ++i) {
        PlanetRecord* const record = GetPlanetRecord(i);
        // Takes the first planet in a system that has no world yet and is not the home system, so
        // the new world is the human's only one at that star. The presence checks at the end
        // depend on this.
        const StarSystem* const system = GetStarSystem(record->starIndex);
        if (record->object && record->object->kindLetter == 'p' && system && !system->hasWorld &&
            record->starIndex != home->GetStarIndex())
            world = WorldInit(static_cast<int8_t>(human->id), 0, i, 120, 0);
    }
    ASSERT_TRUE(world);
    world->colonyCountdown = 0;
    ASSERT_TRUE(SpacedockCreate(world, 1));
    // Facilities to take the bites a world without any would not survive.
    for (int32_t i = 0; i < 8; ++i) AddComponentByCode(world->componentSet.get(), i % 2 ? "Lab" : "FiGe", 0, 0, 0);
    ASSERT_GT(world->componentSet->installed, 0);
    const int32_t star = world->GetStarIndex();
    battle::DeclareWar(human->id, enemy);
    int32_t wx = 0, wy = 0;
    world->GetPosition(&wx, &wy);
    World* const enemyHome = battle::HomeWorld(enemy);
    ASSERT_TRUE(enemyHome);
    std::vector<Starship*> fleet;
    for (int32_t n = 0; n < 4; ++n) {
        Starship* const ship = battle::ArmShip(enemyHome, n);
        ASSERT_TRUE(ship);
        // The star is changed before the position is set, and the object beneath is updated last,
        // when both are final. The four ships stand 40 apart, from wx - 200 to wx - 80.
        ship->SpaceObjectChangeStar(star);
        ship->SetPosition(wx - 200 + 40 * n, wy - 150);
        ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
        ship->UpdateObjectBeneath();
        fleet.push_back(ship);
    }
    const int32_t people = world->PopulationCount();
    // Stops at three quarters of the starting population, so 100 people would end it at 75, or
    // when the world leaves its normal state. The steps may also run out first, so the check after
    // it asks only for some loss, and the one after that for a world still there to invade.
    for (int32_t i = 0; i < 20000 && world->PopulationCount() > people * 3 / 4 && world->lifeState == LifeNormal; ++i)
        playtest::StepAnswering(human);
    ASSERT_LT(world->PopulationCount(), people) << "the fleet never hit the world's cities";
    ASSERT_EQ(world->lifeState, LifeNormal);

    StarSystem* const system = GetStarSystem(star);
    const int32_t presence = GetSystemTallyA(system, human->id);
    Personnel troops;
    PersonnelInit(&troops, 100);
    PersonnelAdd(&troops, PersonnelUnskilled, 40);
    // The landing is called directly instead of waiting for the computer player to order it.
    // fleet[0] stands for the invading side, and its owner becomes the world's.
    ASSERT_EQ(InvadeWorld(world, fleet[0], &troops, 0, 0), 1);
    EXPECT_EQ(world->owner, enemy);
    EXPECT_EQ(world->spacedock->owner, enemy);
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        EXPECT_EQ(PtrListGetPtr<City>(&world->cities, i)->owner, enemy);
    EXPECT_EQ(GetSystemTallyA(system, human->id), presence - 1);
    // An index of 0 means not in the list: with its only world there gone, the human no longer
    // counts that star among its presences.
    EXPECT_EQ(PtrListIndexOf(&human->presenceStars, static_cast<uintptr_t>(star)), 0);
    EXPECT_TRUE(GetPlayer(human->id));
    EXPECT_EQ(PlayerWorldCount(human), 1);
}

}  // namespace

namespace {

// The computer home world's own weapons (its rockets among them) fire at a human ship in the
// viewed system: the shots are stepped from the world's firing city until they land.
TEST_F(FleetRallyGame, AWorldsOwnShotsLandOnAShipAtWar) {
    const std::vector<int32_t> computers = testgame::ComputerPlayers(1);
    ASSERT_EQ(computers.size(), 1u);
    World* const world = battle::HomeWorld(computers[0]);
    ASSERT_TRUE(world);
    ComponentSet* const set = world->componentSet.get();
    // Holds indices, not pointers, because each component is looked up again on every round and
    // may no longer be there.
    std::vector<int32_t> weapons;
    for (int32_t i = 0; i < set->installed; ++i)
        if (const Component* const c = GetComponent(set, i); c && c->inUse && ComponentWeaponType(*c))
            weapons.push_back(i);
    ASSERT_FALSE(weapons.empty()) << "a home world starts armed";
    battle::DeclareWar(human->id, computers[0]);
    Starship* const ship = BuildStarshipOfHull(home, 3, 1);
    ASSERT_TRUE(ship);
    ship->commander.reset();
    int32_t wx = 0, wy = 0;
    world->GetPosition(&wx, &wy);
    ship->SpaceObjectChangeStar(world->GetStarIndex());
    ship->SetPosition(wx + 120, wy + 60);
    ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
    CenterViewOnObject(ship);
    headless::StepFrames(1);
    const int32_t before = ship->GetCondition();
    int32_t fired = 0;
    for (int32_t round = 0; round < 20 && ship->GetCondition() == before; ++round) {
        for (const int32_t i : weapons) {
            Component* const c = GetComponent(set, i);
            const WeaponType* const weapon = c ? ComponentWeaponType(*c) : nullptr;
            if (!weapon) continue;
            // The weapon gets exactly the charge one shot needs and is made active, so no round is
            // spent waiting for it to recharge.
            c->charge = weapon->ChargeNeeded();
            c->inactive = 0;
            SpaceObjectBattleStep(world);
            // Set after the battle step, so that the ship is the target when the weapon is tried,
            // whatever the step chose.
            world->SetCombatTarget(ship);
            if (world->GetComponentSetState() == 0) continue;
            // Read just before the attempt, so a change caused by the battle step is not taken for
            // a shot. The weapon counts as fired if the call returns true or its charge has
            // changed since.
            const int32_t charge = c->charge;
            const bool stepped = ComponentCanFireAt(set, i, ship);
            const Component* const after = GetComponent(set, i);
            fired += stepped || (after && after->charge != charge) ? 1 : 0;
            // Runs until no attack is in flight and no damage is queued, so one weapon's shots are
            // settled before the next is tried. The guard keeps a shot that never ends from
            // hanging the test.
            for (int32_t guard = 0; guard < 4000 && (GetAttackCount() != 0 || CountQueuedDamage() != 0); ++guard)
                StepBattle(nullptr);
        }
    }
    EXPECT_GT(fired, 0);
    EXPECT_LT(ship->GetCondition(), before) << "no shot of the world landed";
    EXPECT_EQ(world->lastAttackId, 0u);
}

}  // namespace
