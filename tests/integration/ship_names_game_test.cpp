// The player's own ship name file in the installation folder becomes the player's name list of
// the game it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/engine_config.h"
#include "engine/program_entry.h"
#include "galaxy/name_lists.h"
#include "support/headless.h"

namespace {

TEST(ShipNamesGame, ThePlayersNameFileIsReadForTheGame) {
    ASSERT_TRUE(headless::BootGame());
    ASSERT_TRUE(headless::UseTempInstallFolder());
    std::vector<std::string> names;
    {
        std::ofstream file(InstallFolder + "namelist.txt");
        file << "// our fleet\n";
        for (int i = 0; i < 12; ++i) {
            names.push_back("Wayfarer" + std::to_string(i));
            file << names.back() << "\n";
        }
    }
    ASSERT_TRUE(testgame::StartBootedGame(2, 4141));
    EXPECT_EQ(ShipNameLists[PlayerNameList], names);
    testgame::EndStartedGame();
    headless::RemoveTempInstallFolder();
    Shutdown();
}

}  // namespace
