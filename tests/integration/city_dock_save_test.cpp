// A started game whose cities and dock hold what the game cannot use: the file is refused and
// the sound one still loads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/field_io.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_route.h"
#include "engine/program_entry.h"
#include "galaxy/cities.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/spacedocks.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "support/galaxy_fixture.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "technology/technology_item.h"
#include "technology/unit_installs.h"

namespace {

// Breaks a running game's cities and docks one field at a time and checks that a save written from
// it is refused, while the sound save still loads. The fixture generates a small galaxy from a
// fixed seed and keeps saves as byte vectors in memory. In the table test a fault is put in, the
// game is written, the fault is undone, and the broken bytes are loaded before the sound ones. The
// second test writes a game with a jump gate, puts the gate away, loads and checks routing. A load
// replaces the players and worlds, so pointers to them must be fetched again afterwards.
class CityDockSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        // The global points at a sprite the fixture owns, so TearDown must put the old pointer
        // back before the fixture and its sprite are destroyed.
        NebulaSprite = nebula.get();
        ResetForNewGame();
        DeleteAllPlayers();
        SetChoiceIndex(GetStarCountChoice(), 0);
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        GalaxySeed = 91;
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
    // Looked up afresh on each call, so a case that follows a load works on the world of the game
    // now loaded.
    static World* Home(int32_t player) { return static_cast<World*>(PlayerWorldAt(GetPlayer(player), 0)); }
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
        // A nonzero result from the header reader means the header was refused, and nothing is
        // rebuilt then.
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        // Bytes left over after the rebuild count as a failed load too. The flag is lowered on
        // both outcomes, so a refused file does not leave the game in its loading state.
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }
    // Puts bad in place, or back what was there.
    static void Swap(int32_t* field, int32_t bad, bool undo) {
        // One slot serves all the callers, so a fault must be undone before the next one is put
        // in. On undo the bad value is still worked out by the caller but goes unused.
        static int32_t was = 0;
        if (!undo) was = *field;
        *field = undo ? was : bad;
    }
    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
};

TEST_F(CityDockSave, CitiesAndDocksTheGameCannotUseAreRefused) {
    ASSERT_TRUE(Home(1) && Home(2));
    // The dock faults write through the first home world's dock, so there has to be one before the
    // table runs.
    if (!Home(1)->spacedock) SpacedockCreate(Home(1), 2);
    if (!Home(2)->spacedock) SpacedockCreate(Home(2), 1);
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas that capture nothing, which is why what a
        // fault must remember lies in static variables.
        void (*fault)(World*, World*, bool undo);
    };
    static uintptr_t saved = 0;
    const Case cases[] = {
        {"two cities",
         [](World* w, World*, bool undo) {
             static std::vector<uintptr_t> taken;
             if (undo) {
                 for (const uintptr_t city : taken) PtrListAppend(&w->cities, city);
                 taken.clear();
             }
             // Cities come off the end and go in at the front of the list kept. From A B C D, D is
             // taken and then C, giving C D, and the undo appends them in that order, so the save
             // matches byte for byte again.
             while (!undo && PtrListCount(&w->cities) > 2) {
                 taken.insert(taken.begin(), PtrListGetAt(&w->cities, PtrListCount(&w->cities) - 1));
                 PtrListRemoveAt(&w->cities, PtrListCount(&w->cities) - 1);
             }
         }},
        {"city index 4",
         [](World* w, World*, bool undo) { Swap(&PtrListGetPtr<City>(&w->cities, 0)->index, 4, undo); }},
        {"cities out of place",
         [](World* w, World*, bool undo) { Swap(&PtrListGetPtr<City>(&w->cities, 0)->index, 1, undo); }},
        {"dock type 0", [](World* w, World*, bool undo) { Swap(&w->spacedock->dockType, 0, undo); }},
        {"dock type 5", [](World* w, World*, bool undo) { Swap(&w->spacedock->dockType, 5, undo); }},
        {"dock damage past its durability",
         [](World* w, World*, bool undo) {
             // One point past what this dock type can take, the smallest damage out of range.
             Swap(&w->spacedock->dockDamage, SpacedockPortType(w->spacedock->dockType)->Durability() + 1, undo);
         }},
        {"negative dock damage", [](World* w, World*, bool undo) { Swap(&w->spacedock->dockDamage, -1, undo); }},
        {"a world docked",
         [](World* w, World* other, bool undo) { w->spacedock->dockedShip = undo ? nullptr : other; }},
    };
    const std::vector<uint8_t> sound = SaveBytes();
    for (const Case& c : cases) {
        c.fault(Home(1), Home(2), false);
        const std::vector<uint8_t> bytes = SaveBytes();
        c.fault(Home(1), Home(2), true);
        // Proves the undo was complete before anything is loaded, so the two saves differ by the
        // fault alone.
        ASSERT_EQ(SaveBytes(), sound) << c.what;
        EXPECT_FALSE(LoadBytes(bytes)) << c.what;
        // Besides proving that a refusal does no lasting harm, this load gives the next case a
        // whole game to break.
        ASSERT_TRUE(LoadBytes(sound)) << c.what;
    }
}

}  // namespace

namespace {

// A gate built before the save is the human's after the load: its ships still route through it.
TEST_F(CityDockSave, ALoadedGameKeepsThePlayersGateForRouting) {
    Player* const human = GetPlayer(1);
    ASSERT_EQ(human->jumpGateCount, 0);
    ASSERT_NE(InstallOnUnit(FindTechnologyItem("JuGa"), Home(1)), nullptr);
    ASSERT_EQ(human->jumpGateCount, 1);
    const std::vector<uint8_t> bytes = SaveBytes();
    // A reset takes the systems down before their worlds, and a world's gate then stays listed in
    // a system already gone: each game's gate is put away before its reset.
    AddToDeleteList(Home(1)->jumpGate);
    DeletePendingObjects(1);
    // With the count back at 0, the gate counted after the load can only have come from the saved
    // bytes.
    ASSERT_EQ(human->jumpGateCount, 0);
    ASSERT_TRUE(LoadBytes(bytes));
    const Player* const loaded = GetPlayer(1);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(Home(1)->jumpGate, nullptr);
    EXPECT_EQ(loaded->jumpGateCount, 1);
    SpaceObject* const ship = PlayerStarshipAt(loaded, 0);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->navigator, nullptr);
    // The ship has no jump drive of its own, so the shortcuts it may use are owed to the player's
    // gate.
    ASSERT_EQ(ship->navigator->jumpDriveCount, 0);
    EXPECT_TRUE(RouteShortcutsUsable(ship->navigator.get()));
    AddToDeleteList(Home(1)->jumpGate);
    DeletePendingObjects(1);
}

}  // namespace
