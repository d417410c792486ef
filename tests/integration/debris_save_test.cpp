// Debris in a started game's saved file: it comes back where it lay with what it holds, and a
// file whose debris the game cannot use is refused while the sound one still loads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/debris.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "support/galaxy_fixture.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "technology/artifacts.h"

namespace {

// Starts a small seeded game, drops one piece of debris at a player's home world and sends the
// whole game through the save writer and reader in memory. SaveBytes turns the live game into
// bytes, and LoadBytes rebuilds the game from them, so the test can compare a sound save with
// saves taken while one thing about the debris was spoiled. All of it works on global game state,
// which SetUp builds and TearDown clears again. Spoiled saves have to be written before the first
// load, since loading rebuilds the game the debris pointer belongs to.
class DebrisSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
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
    static SpaceObject* Home(int32_t player) { return PlayerWorldAt(GetPlayer(player), 0); }
    // Writing must succeed for spoiled debris too: the refusal is expected from the reader alone.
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
        // A nonzero result means the header was refused, and LoadingGame has not been raised yet.
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        // Bytes left over count as a failed load, even when the rebuild itself succeeds.
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }
    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
};

TEST_F(DebrisSave, DebrisComesBackAndADamagedOneIsRefused) {
    ASSERT_TRUE(Home(1) && Home(2));
    AddUnitArtifact(GetPlayer(2), 1);
    Debris* const debris = LeaveDebris(Home(2), 4321);
    ASSERT_NE(debris, nullptr);
    debris->SetSeenBy(1);
    int32_t x = 0, y = 0;
    Home(2)->GetPosition(&x, &y);
    const int32_t star = Home(2)->GetStarIndex();
    const std::vector<uint8_t> good = SaveBytes();

    struct Case {
        const char* what;
        void (*fault)(Debris*, bool undo);
    };
    // Static because the faults are plain function pointers, whose lambdas cannot capture. It
    // holds one old value, so each fault must be undone before the next is made: for the star, the
    // comma expression stores the old index in was, then yields 100000.
    static int32_t was = 0;
    const Case cases[] = {
        {"star off the table", [](Debris* d, bool undo) { d->star = undo ? was : (was = d->star, 100000); }},
        {"money 65535", [](Debris* d, bool undo) { d->money = undo ? was : (was = d->money, 65535); }},
        {"negative money", [](Debris* d, bool undo) { d->money = undo ? was : (was = d->money, -1); }},
        {"artifact past the registry",
         [](Debris* d, bool undo) { d->artifact = undo ? was : (was = d->artifact, GetArtifactCount() + 1); }},
        {"listed twice",
         [](Debris* d, bool undo) {
             if (undo) PtrListRemoveAt(&DebrisList, PtrListCount(&DebrisList) - 1);
             else PtrListAppendPtr(&DebrisList, d);
         }},
        {"a world in the list",
         [](Debris*, bool undo) {
             if (undo) PtrListRemoveAt(&DebrisList, PtrListCount(&DebrisList) - 1);
             else PtrListAppendPtr(&DebrisList, PlayerWorldAt(GetPlayer(1), 0));
         }},
        {"listed while retired",
         [](Debris* d, bool undo) { d->lifeState = static_cast<int8_t>(undo ? LifeNormal : LifeRemoved); }},
    };
    std::vector<std::vector<uint8_t>> spoiled;
    for (const Case& c : cases) {
        c.fault(debris, false);
        spoiled.push_back(SaveBytes());
        c.fault(debris, true);
    }
    for (size_t i = 0; i < spoiled.size(); ++i) EXPECT_FALSE(LoadBytes(spoiled[i])) << cases[i].what;

    ASSERT_TRUE(LoadBytes(good));
    ASSERT_EQ(DebrisCount(), 1);
    const Debris* const back = GetDebris(0);
    EXPECT_EQ(back->money, 4321);
    // The field holds the artifact's number plus one: artifact 1, given to player 2 above, reads
    // 2. That makes GetArtifactCount() + 1 the first value past the registry.
    EXPECT_EQ(back->artifact, 2);
    EXPECT_EQ(back->GetStarIndex(), star);
    EXPECT_EQ(back->x, x);
    EXPECT_EQ(back->y, y);
    EXPECT_EQ(back->lifeState, LifeNormal);
    EXPECT_TRUE(back->SeenBy(1) && back->SeenBy(2));
    // It lies in its star system again, where ships find it.
    EXPECT_GT(PtrListIndexOf(&GetStarSystem(star)->mobile, reinterpret_cast<uintptr_t>(back)), 0);
}

}  // namespace
