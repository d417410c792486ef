// New games of every star count and of 2, 5 and 8 civilizations in the booted game, each player
// with its worlds and a starship: the file saved, loaded and saved again is the same file, and the
// players, their research and relations, their worlds with cities and docks, their ships and the
// date come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/cities.h"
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

// A world as plain values: its record, system, people, counters, cities and dock, each part
// checked to name the world back.
std::string WorldSummary(const World* w) {
    std::string s = std::string(w->GetName()) + "@" + std::to_string(w->planetIndex) + "/" +
                    std::to_string(w->GetStarIndex()) + " o" + std::to_string(w->owner) + " s" +
                    std::to_string(w->lifeState) + " rec" + std::to_string(w->Record().object == w);
    for (int32_t n : w->population.count) s += "," + std::to_string(n);
    s += " cap" + std::to_string(w->population.capacity) + " v" + std::to_string(w->controlledValue) + " c" +
         std::to_string(w->colonyCountdown) + " r" + std::to_string(w->raidSite) + " g" +
         std::to_string(w->nextGrowthDate) + " m" + std::to_string(w->nextMonthDate) + " d" +
         std::to_string(w->discoveredMask);
    const StarSystem* const system = GetStarSystem(w->GetStarIndex());
    s += " in" + std::to_string(PtrListIndexOf(&system->stationary, reinterpret_cast<uintptr_t>(w)) != 0);
    for (int32_t i = 0; i < PtrListCount(&w->cities); ++i) {
        const City* const city = PtrListGetPtr<City>(&w->cities, i);
        s += " city" + std::to_string(city->index) + ":" + std::to_string(city->people) + "," +
             std::to_string(city->x) + "," + std::to_string(city->y) + (city->world == w ? "" : "!");
    }
    if (w->spacedock) s += std::string(" dock") + (w->spacedock->world == w ? "" : "!");
    for (int32_t i = 0; i < PtrListCount(&w->controlledStars); ++i)
        s += " star" + std::to_string(PtrListGetAt(&w->controlledStars, i));
    return s;
}

std::vector<std::string> AllWorlds() {
    std::vector<std::string> all;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        for (int32_t i = 0; GetPlayer(id) && i < PlayerWorldCount(GetPlayer(id)); ++i)
            all.push_back(WorldSummary(static_cast<const World*>(PlayerWorldAt(GetPlayer(id), i))));
    return all;
}

TEST_F(NewGameSave, EveryStarCountAndCivilizationCountRoundTrips) {
    for (int32_t stars = 0; stars < StarCountChoices; ++stars)
        for (int32_t civilizations : {2, 5, 8}) {
            StartGame(stars, civilizations, static_cast<uint32_t>(1000 + 37 * stars + civilizations));
            ASSERT_EQ(GetPlayerIdLimit(), civilizations + 1);
            for (int32_t p = 1; p <= civilizations; ++p) ASSERT_GE(PlayerStarshipCount(GetPlayer(p)), 1) << p;
            for (int32_t p = 1; p <= civilizations; ++p) ASSERT_GE(PlayerWorldCount(GetPlayer(p)), 1) << p;
            const std::vector<std::string> players = AllPlayers();
            const std::vector<std::string> worlds = AllWorlds();
            const std::string date = CurrentDateText();
            const std::vector<std::vector<uint8_t>> firstBlocks = SaveByBlock();

            ASSERT_TRUE(LoadBytes(SaveBytes())) << stars << " " << civilizations;
            const std::vector<std::vector<uint8_t>> again = SaveByBlock();
            for (size_t b = 0; b < again.size(); ++b)
                EXPECT_TRUE(again[b] == firstBlocks[b])
                    << "block " << b << " of " << stars << " " << civilizations << ": " << firstBlocks[b].size()
                    << " bytes, then " << again[b].size() << ", first apart at "
                    << (std::mismatch(again[b].begin(), again[b].end(), firstBlocks[b].begin(), firstBlocks[b].end())
                            .first -
                        again[b].begin());
            EXPECT_EQ(AllPlayers(), players) << stars << " " << civilizations;
            EXPECT_EQ(AllWorlds(), worlds) << stars << " " << civilizations;
            EXPECT_STREQ(CurrentDateText(), date.c_str());
            for (int32_t p = 1; p <= civilizations; ++p) {
                const SpaceObject* const ship = PlayerStarshipAt(GetPlayer(p), 0);
                ASSERT_NE(ship, nullptr) << p;
                EXPECT_STREQ(ship->GetKindName(), "Ship");
                EXPECT_EQ(ship->owner, p);
            }
        }
}

// A world body that breaks the game's rules is refused: each fault is made in the live game, saved,
// undone, and the file loaded.
TEST_F(NewGameSave, HostileWorldBodiesAreRefused) {
    StartGame(0, 2, 77);
    World* first = static_cast<World*>(PlayerWorldAt(GetPlayer(1), 0));
    World* second = static_cast<World*>(PlayerWorldAt(GetPlayer(2), 0));
    ASSERT_GE(PtrListCount(&first->cities), 1);
    ASSERT_GE(PtrListCount(&second->cities), 1);
    struct Case {
        const char* what;
        void (*fault)(World*, World*, bool undo);
    };
    static uintptr_t saved = 0;
    const Case cases[] = {
        {"firing city past the cities",
         [](World* w, World*, bool undo) { w->firingCity = static_cast<uint8_t>(undo ? 0 : 4); }},
        {"city level 4", [](World* w, World*, bool undo) { w->cityLevel = static_cast<uint16_t>(undo ? 0 : 4); }},
        {"negative controlled value",
         [](World* w, World*, bool undo) {
             static int16_t value = 0;
             if (!undo) value = w->controlledValue;
             w->controlledValue = static_cast<int16_t>(undo ? value : -1);
         }},
        {"a controlled star outside the table",
         [](World* w, World*, bool undo) {
             if (undo) PtrListClear(&w->controlledStars);
             else PtrListAppend(&w->controlledStars, 100000);
         }},
        {"more people than the limit",
         [](World* w, World*, bool undo) { w->population.count[0] += undo ? -1000 : 1000; }},
        {"a city of another world",
         [](World* w, World* other, bool undo) {
             if (undo) PtrListRemoveAt(&w->cities, PtrListCount(&w->cities) - 1);
             else PtrListAppend(&w->cities, PtrListGetAt(&other->cities, 0));
         }},
        {"a ship as a city",
         [](World* w, World*, bool undo) {
             if (undo) {
                 PtrListSetAtGrow(&w->cities, 0, saved);
             } else {
                 saved = PtrListGetAt(&w->cities, 0);
                 PtrListSetAtGrow(&w->cities, 0, reinterpret_cast<uintptr_t>(PlayerStarshipAt(GetPlayer(1), 0)));
             }
         }},
    };
    const std::vector<uint8_t> sound = SaveBytes();
    for (const Case& c : cases) {
        c.fault(first, second, false);
        const std::vector<uint8_t> bytes = SaveBytes();
        c.fault(first, second, true);
        ASSERT_EQ(SaveBytes(), sound) << c.what;
        EXPECT_FALSE(LoadBytes(bytes)) << c.what;
        // The refused file leaves what the next load needs: the sound one still loads.
        ASSERT_TRUE(LoadBytes(sound)) << c.what;
        first = static_cast<World*>(PlayerWorldAt(GetPlayer(1), 0));
        second = static_cast<World*>(PlayerWorldAt(GetPlayer(2), 0));
    }
}

// A world's planet waits dead on a deletion list while the galaxy still files it in its star
// system. A file that says such a planet was never placed must not leave it there when the reset
// deletes it: the star system would delete it a second time.
TEST_F(NewGameSave, UnplacedDeadPlanetLeavesItsSystemOnReset) {
    StartGame(0, 2, 91);
    const std::vector<std::vector<uint8_t>> blocks = SaveByBlock();
    std::vector<uint8_t> bytes = SaveBytes();
    const size_t objects = blocks[0].size() + blocks[1].size();
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + objects, sizeof count);
    int32_t cleared = 0;
    for (uint32_t i = 1; i < count; ++i) {
        uint8_t* const header = bytes.data() + objects + 4 * i;
        if (header[0] == 'p' && (header[1] & 1)) {
            header[1] = static_cast<uint8_t>(header[1] & ~2);
            ++cleared;
        }
    }
    ASSERT_GT(cleared, 0);
    // Loaded or refused, the next reset and a new game run over a sound galaxy.
    LoadBytes(bytes);
    ResetForNewGame();
    StartGame(0, 2, 91);
    EXPECT_TRUE(LoadBytes(SaveBytes()));
}

}  // namespace
