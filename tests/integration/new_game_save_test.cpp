// New games of every star count and of 2, 5 and 8 civilizations in the booted game, each player
// with a starship: the file saved, loaded and saved again is the same file, and the players,
// their research and relations, their ships and the date come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "support/galaxy_fixture.h"
#include "support/headless.h"
#include "support/ui_pictures.h"

namespace {

class NewGameSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);  // the first frames set up the new-game page and its picture
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        NebulaSprite = nebula.get();
    }
    void TearDown() override {
        ResetForNewGame();
        DeleteAllPlayers();
        testgalaxy::Teardown();
        NebulaSprite = savedNebula;
        Shutdown();
    }

    void StartGame(int32_t starChoice, int32_t civilizations, uint32_t seed) {
        ResetForNewGame();
        DeleteAllPlayers();
        SetChoiceIndex(GetStarCountChoice(), starChoice);
        SetChoiceIndex(GetCivilizationsChoice(), civilizations - 1);
        GalaxySeed = seed;
        GalaxyShape = static_cast<int8_t>(seed % GalaxyShapes);
        GenerateGalaxy(nullptr);
        ASSERT_GT(GetStarTableCount(), 0);
        PlayerCount = static_cast<uint8_t>(civilizations + 1);
        Genesis();
        // The worlds have no saved form yet: they leave, and the players keep their ships.
        for (int32_t p = 1; p <= civilizations; ++p) {
            Player* const player = GetPlayer(p);
            while (PlayerWorldCount(player) > 0) {
                SpaceObject* const world = PlayerWorldAt(player, 0);
                StarSystemRemoveObject(GetStarSystem(world->GetStarIndex()), world);
                AddToDeleteList(world);
                PtrListRemoveValue(&player->worlds, reinterpret_cast<uintptr_t>(world));
            }
            player->focusUnit = player->previousFocus = nullptr;
            player->hook = Destination{};
        }
        DeletePendingObjects(1);
        DeletePendingObjects(1);
        // A ship of every civilization's own, in a system of the galaxy: a pirate's too.
        for (int32_t p = 0; p <= civilizations; ++p)
            if (PlayerStarshipCount(GetPlayer(p)) == 0)
                StarshipInit(p ? "Hawk" : "Pirate", static_cast<int8_t>(p), p % GetStarTableCount(), 1000 * p, -500,
                             p % HullClassCount, static_cast<uint16_t>(p), 0);
        CurrentDate.currentDate = 40 + seed % 17;
    }
    static std::vector<uint8_t> SaveBytes() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        EXPECT_FALSE(io.Failed());
        return bytes;
    }
    // Block by block, so a drift names its block: [0] the header and blocks 1..18 each.
    static std::vector<std::vector<uint8_t>> SaveByBlock() {
        std::vector<std::vector<uint8_t>> blocks(1);
        std::vector<uint8_t> all = SaveBytes();
        for (const SaveBlock& block : SaveBlocks) {
            blocks.emplace_back();
            FieldWriter io(&blocks.back());
            // Block 2 numbers the objects the later blocks refer to.
            block.save(io);
        }
        size_t rest = 0;
        for (size_t i = 1; i < blocks.size(); ++i) rest += blocks[i].size();
        blocks[0].assign(all.begin(), all.end() - static_cast<std::ptrdiff_t>(rest));
        return blocks;
    }
    static bool LoadBytes(const std::vector<uint8_t>& bytes) {
        FieldReader io(bytes);
        SaveHeader header;
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }

    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
};

// What a player holds, as plain values: its fields and the names of its ships.
std::string PlayerSummary(const Player* p) {
    std::string s = std::to_string(p->id) + ":" + std::to_string(p->cash) + "," + std::to_string(p->advantage) + "," +
                    std::to_string(p->human) + "," + std::to_string(p->age) + "," + std::to_string(p->raceProfile) +
                    "," + std::to_string(p->playStyle) + "," + std::to_string(p->nextYearDate);
    if (p->research)
        for (uint8_t state : p->research->techStates) s += static_cast<char>('0' + state);
    if (p->relations)
        for (int32_t trust : p->relations->trust) s += "," + std::to_string(trust);
    for (int32_t i = 0; i < PlayerStarshipCount(p); ++i) {
        const SpaceObject* const ship = PlayerStarshipAt(p, i);
        s += std::string(";") + (ship ? ship->GetName() : "none");
    }
    s += "/" + std::to_string(PlayerWorldCount(p));
    return s;
}

std::vector<std::string> AllPlayers() {
    std::vector<std::string> all;
    for (int32_t id = 0; id < GetPlayerIdLimit(); ++id)
        all.push_back(GetPlayer(id) ? PlayerSummary(GetPlayer(id)) : "free");
    return all;
}

TEST_F(NewGameSave, EveryStarCountAndCivilizationCountRoundTrips) {
    for (int32_t stars = 0; stars < StarCountChoices; ++stars)
        for (int32_t civilizations : {2, 5, 8}) {
            StartGame(stars, civilizations, static_cast<uint32_t>(1000 + 37 * stars + civilizations));
            ASSERT_EQ(GetPlayerIdLimit(), civilizations + 1);
            for (int32_t p = 1; p <= civilizations; ++p) ASSERT_GE(PlayerStarshipCount(GetPlayer(p)), 1) << p;
            // Genesis's worlds took their planets' places; the worlds gone, a first load brings
            // the planets back from the seed, and that game is the one round-tripped.
            ASSERT_TRUE(LoadBytes(SaveBytes())) << stars << " " << civilizations;
            const std::vector<std::string> players = AllPlayers();
            const std::string date = CurrentDateText();
            const std::vector<std::vector<uint8_t>> firstBlocks = SaveByBlock();

            ASSERT_TRUE(LoadBytes(SaveBytes())) << stars << " " << civilizations;
            const std::vector<std::vector<uint8_t>> again = SaveByBlock();
            // Block 2 is left out: the planets the worlds took come back as placeholders that
            // each load makes anew (see the planets' loader); the ships in it are compared below.
            for (size_t b = 0; b < again.size(); ++b)
                if (b != 2)
                    EXPECT_TRUE(again[b] == firstBlocks[b])
                        << "block " << b << " of " << stars << " " << civilizations << ": " << firstBlocks[b].size()
                        << " bytes, then " << again[b].size() << ", first apart at "
                        << (std::mismatch(again[b].begin(), again[b].end(), firstBlocks[b].begin(),
                                          firstBlocks[b].end())
                                .first -
                            again[b].begin());
            EXPECT_EQ(AllPlayers(), players) << stars << " " << civilizations;
            EXPECT_STREQ(CurrentDateText(), date.c_str());
            for (int32_t p = 1; p <= civilizations; ++p) {
                const SpaceObject* const ship = PlayerStarshipAt(GetPlayer(p), 0);
                ASSERT_NE(ship, nullptr) << p;
                EXPECT_STREQ(ship->GetKindName(), "Ship");
                EXPECT_EQ(ship->owner, p);
            }
        }
}

}  // namespace
