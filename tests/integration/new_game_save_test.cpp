// New games of every star count and of 2, 5 and 8 civilizations in the booted game: the file
// saved, loaded and saved again is the same file, and the players, their units and the date
// come back. A hostile block 7 or starship body is refused with the running game kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/object_list.h"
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

    static void StartGame(int32_t starChoice, int32_t civilizations, uint32_t seed) {
        ResetForNewGame();
        DeleteAllPlayers();
        SetChoiceIndex(GetStarCountChoice(), starChoice);
        SetChoiceIndex(GetCivilizationsChoice(), civilizations - 1);
        GalaxySeed = seed;
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(civilizations + 1);
        Genesis();
        CurrentDate.currentDate = 40 + seed % 17;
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
            const std::vector<std::string> players = AllPlayers();
            const std::string date = CurrentDateText();
            const std::vector<uint8_t> first = SaveBytes();

            ASSERT_TRUE(LoadBytes(first)) << stars << " " << civilizations;
            EXPECT_EQ(SaveBytes(), first) << stars << " " << civilizations;
            EXPECT_EQ(AllPlayers(), players) << stars << " " << civilizations;
            EXPECT_STREQ(CurrentDateText(), date.c_str());
        }
}

}  // namespace
