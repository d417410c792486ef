// Beacons in a saved file: a fleet under way comes back with its rally point, formation and
// members, and a file whose beacons or whose world's firing city the game cannot use is refused
// while the sound one still loads.
#include <gtest/gtest.h>

#include <vector>

#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/beacons.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "support/galaxy_fixture.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "technology/components/hulls.h"

namespace {

// Builds a small seeded galaxy under the headless engine and passes whole saved games through
// memory, with SaveBytes writing the live game and LoadBytes rebuilding it. The test sends three
// ships to one point so that they share a beacon, takes a sound save, then spoils the live objects
// one way at a time, saving and undoing each fault. Loading starts only when every save is made,
// because the faults work on live pointers that a rebuild may leave stale. After the last load the
// beacon is looked up afresh in BeaconList.
class BeaconSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        // The global points at a sprite this fixture owns, so the earlier pointer is kept and
        // TearDown puts it back before the sprite is freed with the fixture.
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        NebulaSprite = nebula.get();
        ResetForNewGame();
        DeleteAllPlayers();
        SetChoiceIndex(GetStarCountChoice(), 0);
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        GalaxySeed = 93;
        GalaxyShape = static_cast<int8_t>(GalaxySeed % GalaxyShapes);
        GenerateGalaxy(nullptr);
        PlayerCount = 3;
        Genesis();
    }
    void TearDown() override {
        ResetForNewGame();
        DeleteAllPlayers();
        testgalaxy::Teardown();
        NebulaSprite = savedNebula;
        Shutdown();
    }
    static std::vector<uint8_t> SaveBytes() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        EXPECT_FALSE(io.Failed());
        return bytes;
    }
    static bool LoadBytes(const std::vector<uint8_t>& bytes) {
        FieldReader io(bytes);
        SaveHeader header;
        // A nonzero result means the header was refused; LoadingGame has not been set yet, so
        // there is nothing to put back.
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        // Bytes left over count as a failure too, so a rebuild that stops short of the end does
        // not pass as a load.
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }
    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
};

TEST_F(BeaconSave, AFleetUnderWayComesBackAndABrokenBeaconIsRefused) {
    World* const home = static_cast<World*>(PlayerWorldAt(GetPlayer(1), 0));
    ASSERT_TRUE(home);
    int32_t hx = 0, hy = 0;
    home->GetPosition(&hx, &hy);
    PlayerFormation(GetPlayer(1), FormationV);
    std::vector<Starship*> ships;
    for (int32_t i = 0; i < 3; ++i) {
        Starship* const ship = BuildStarshipOfHull(home, 0, 1);
        ASSERT_TRUE(ship);
        ship->commander.reset();
        // The ships start 50 apart in y and 2700 west of their common goal, which leaves them
        // under way when the game is saved.
        ship->SetPosition(hx - 2000, hy + 50 * i);
        Destination goal;
        goal.x = hx + 700;
        goal.y = hy;
        goal.star = home->GetStarIndex();
        SetNavOrder(ship->navigator.get(), NavOrderGoTo, goal);
        // Acts on the order at once, so the beacon can be checked below without running a frame.
        NavigatorUpdate(ship->navigator.get());
        ships.push_back(ship);
    }
    Beacon* const beacon = dynamic_cast<Beacon*>(ships[0]->navigator->beacon);
    ASSERT_TRUE(beacon);
    ASSERT_EQ(PtrListCount(&beacon->members), 3);
    const int32_t heading = beacon->heading;
    // The third ship's destination is its own place in the formation, so it is read back from the
    // navigator, not computed from the goal.
    const int32_t slotY = ships[2]->navigator->destination.y;
    const std::vector<uint8_t> good = SaveBytes();

    struct Case {
        const char* what;
        void (*fault)(Beacon*, bool undo);
    };
    // The lambdas must capture nothing to convert to plain function pointers, so the old value
    // lives in statics. One of each is enough because every fault is undone before the next
    // begins.
    static int32_t was = 0;
    static uintptr_t wasEntry = 0;
    const Case cases[] = {
        {"star off the table", [](Beacon* b, bool undo) { b->star = undo ? was : (was = b->star, 100000); }},
        {"formation 3", [](Beacon* b, bool undo) { b->formation = static_cast<uint8_t>(undo ? was : (was = b->formation, 3)); }},
        {"heading 360", [](Beacon* b, bool undo) { b->heading = static_cast<int16_t>(undo ? was : (was = b->heading, 360)); }},
        {"lists of unequal length",
         [](Beacon* b, bool undo) {
             // The fault leaves four x targets for three members; the undo drops the last one,
             // index 3.
             if (undo) PtrListRemoveAt(&b->memberTargetX, PtrListCount(&b->memberTargetX) - 1);
             else PtrListAppend(&b->memberTargetX, 5);
         }},
        {"a member without a navigator",
         [](Beacon* b, bool undo) {
             if (undo) PtrListSetAtGrow(&b->members, 1, wasEntry);
             else {
                 wasEntry = PtrListGetAt(&b->members, 1);
                 PtrListSetAtGrow(&b->members, 1, reinterpret_cast<uintptr_t>(PlayerWorldAt(GetPlayer(1), 0)));
             }
         }},
        {"a member twice",
         [](Beacon* b, bool undo) {
             if (undo) PtrListSetAtGrow(&b->members, 2, wasEntry);
             else {
                 wasEntry = PtrListGetAt(&b->members, 2);
                 // The count stays at three, so only the repeated entry sets this save apart from
                 // the sound one.
                 PtrListSetAtGrow(&b->members, 2, PtrListGetAt(&b->members, 1));
             }
         }},
        {"listed twice",
         [](Beacon* b, bool undo) {
             if (undo) PtrListRemoveAt(&BeaconList, PtrListCount(&BeaconList) - 1);
             else PtrListAppendPtr(&BeaconList, b);
         }},
        {"a world in the list",
         [](Beacon*, bool undo) {
             if (undo) PtrListRemoveAt(&BeaconList, PtrListCount(&BeaconList) - 1);
             else PtrListAppendPtr(&BeaconList, PlayerWorldAt(GetPlayer(1), 0));
         }},
        {"listed while retired",
         [](Beacon* b, bool undo) { b->lifeState = static_cast<int8_t>(undo ? LifeNormal : LifeRemoved); }},
        {"a world firing from no city of its own",
         [](Beacon*, bool undo) {
             auto* const w = static_cast<World*>(PlayerWorldAt(GetPlayer(1), 0));
             // City indices run from 0 to the count less one, so the count itself is the first bad
             // value: with two cities, 2.
             w->firingCity = static_cast<uint8_t>(undo ? was : (was = w->firingCity, PtrListCount(&w->cities)));
         }},
    };
    std::vector<std::vector<uint8_t>> spoiled;
    for (const Case& c : cases) {
        c.fault(beacon, false);
        spoiled.push_back(SaveBytes());
        c.fault(beacon, true);
    }
    for (size_t i = 0; i < spoiled.size(); ++i) EXPECT_FALSE(LoadBytes(spoiled[i])) << cases[i].what;

    ASSERT_TRUE(LoadBytes(good));
    ASSERT_EQ(PtrListCount(&BeaconList), 1);
    const auto* const back = PtrListGetPtr<Beacon>(&BeaconList, 0);
    EXPECT_EQ(back->formation, FormationV);
    EXPECT_EQ(back->heading, heading);
    EXPECT_EQ(back->slotCount, 3);
    ASSERT_EQ(PtrListCount(&back->members), 3);
    // The list holds pointer-sized unsigned entries; the cast back to 32 bits restores the sign of
    // a negative coordinate.
    EXPECT_EQ(static_cast<int32_t>(PtrListGetAt(&back->memberTargetY, 2)), slotY);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(PtrListGetPtr<SpaceObject>(&back->members, i)->navigator->beacon, back);
    // It stands in its star system again.
    EXPECT_GT(PtrListIndexOf(&GetStarSystem(back->star)->mobile, reinterpret_cast<uintptr_t>(back)), 0);
}

}  // namespace
