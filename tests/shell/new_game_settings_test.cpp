/*
 * Sets the New Game choices to one group of values, takes a snapshot, overwrites them with a
 * second group and restores. The values live in globals, some reached through setters, so the
 * order of snapshot, change and restore is what gives the final comparisons their meaning.
 */
#include "shell/new_game_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine_config.h"
#include "galaxy/race_names.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/new_game_setup.h"
#include "support/test_paths.h"

namespace {

// Whatever the New Game page changes without starting a game comes back, field for field,
// including the setter-kept values and the variable-length list of allowed styles.
TEST(NewGameSettings, RestoreBringsBackEverySnapshotValue) {
    ArchivePath = TestInstallTree() + "demo.ga";
    NewGameSetupInit();
    SetChoiceIndex(GetAgesChoice(), 2);
    SetComputerSkill(3);
    FaceChoice = 5;
    ShipNameCategory = 2;
    GalaxyShape = 1;
    ReservedSetupBytes[1] = 7;
    const uint8_t styles[SpeakerStyleCount] = {1, 0, 1, 1, 0};
    SetAllowedSpeakerStyles(styles);
    SpeakingStyleChoice = 2;
    std::strcpy(RaceNameField(1, 0), "Quillan");
    // This is a copy, so the later change to the global list cannot alter what the test expects.
    const std::vector<uint8_t> allowed = AllowedSpeakerStyles;
    SnapshotSetupSettings();

    // Each value now differs from its snapshot, so one that the restore misses fails its check
    // below.
    SetChoiceIndex(GetAgesChoice(), 0);
    SetComputerSkill(0);
    FaceChoice = 1;
    ShipNameCategory = 0;
    GalaxyShape = 3;
    ReservedSetupBytes[1] = 0;
    const uint8_t all[SpeakerStyleCount] = {1, 1, 1, 1, 1};
    SetAllowedSpeakerStyles(all);
    SpeakingStyleChoice = 4;
    std::strcpy(RaceNameField(1, 0), "Other");
    RestoreSetupSettings();

    EXPECT_EQ(ChoiceIndex(GetAgesChoice()), 2);
    EXPECT_EQ(ComputerSkillTier(1), 3);
    EXPECT_EQ(FaceChoice, 5);
    EXPECT_EQ(ShipNameCategory, 2);
    EXPECT_EQ(GalaxyShape, 1);
    EXPECT_EQ(ReservedSetupBytes[1], 7);
    EXPECT_EQ(AllowedSpeakerStyles, allowed);
    EXPECT_EQ(SpeakingStyleChoice, 2);
    EXPECT_STREQ(RaceNameField(1, 0), "Quillan");
}

}  // namespace
