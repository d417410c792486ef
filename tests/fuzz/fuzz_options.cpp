// The settings file from whatever bytes the fuzzer makes: every setting it reaches must come out
// inside its range, and nothing may read past the data.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "galaxy/race_names.h"
#include "galaxy/ship_icons.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/game_options.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/settings_file.h"
#include "shell/sound_table.h"

// Runs one input through ReadOptions, then folds range checks on the global settings into one
// flag. Nothing here resets those globals between inputs, so a setting the input doesn't reach is
// checked with the value it already had.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    ReadOptions(f);
    std::fclose(f);

    bool ok = FaceChoice >= 0 && FaceChoice < FaceChoices && ShipIconChoice >= 0 && ShipIconChoice < ShipIconSetCount();
    ok = ok && ShipNameCategory >= 0 && ShipNameCategory < ShipNameCategoryLabels;
    // The index is checked against the list's current size, not a constant: with three allowed
    // styles, 0 to 2 pass and 3 fails.
    ok = ok && !AllowedSpeakerStyles.empty() && SpeakingStyleChoice >= 0 &&
         SpeakingStyleChoice < static_cast<int32_t>(AllowedSpeakerStyles.size());
    ok = ok && ComputerSkillTier(1) >= 0 && ComputerSkillTier(1) <= 4;
    ok = ok && WeaponsHeadstart >= 0 && WeaponsHeadstart < WeaponFamilies && TechnologyHeadstart >= 0 &&
         TechnologyHeadstart < TechnologyCategories && ChosenAdvantage >= 0 && ChosenAdvantage < Advantages;
    ok = ok && GalaxyShape >= 0 && GalaxyShape < GalaxyShapes;
    ok = ok && ChoiceIndex(GetStarCountChoice()) < StarCountChoices && ChoiceIndex(GetAgesChoice()) < AgesChoices &&
         ChoiceIndex(GetCivilizationsChoice()) < CivilizationChoices;
    ok = ok && OverallVolume <= 100 && AmbientVolume <= 100 && MusicVolume <= 100 && FxVolume <= 100;
    // Only the low two bits of ManualControlLevel count, and one must be set: 5 passes (5 & 3 is
    // 1), 4 fails (4 & 3 is 0).
    ok = ok && (ResearchPace == 1 || ResearchPace == 2) && (ManualControlLevel & 3) != 0;
    // Each name needs a zero byte within its own field; memchr stops at the field size, so an
    // unterminated name fails without being overrun.
    for (int32_t i = 0; i < RaceNameFieldCount; ++i) ok = ok && std::memchr(RaceNameTable[i], 0, RaceNameFieldSize);
    // Aborting makes the fuzzer record this input as a crash.
    if (!ok) std::abort();
    return 0;
}
