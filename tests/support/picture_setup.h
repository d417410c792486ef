// Only what the galaxy picture needs, without a whole boot: the screen's size and pixels, the
// angle tables and the game's own set-up of the picture and "nebs" from the built archive.
#pragma once
#include <string>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/pixel_format.h"
#include "engine/trig.h"
#include "shell/new_game_setup.h"
#include "support/test_paths.h"

namespace picturesetup {

inline void SetUpGalaxyPicture() {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    SetScreenWidth(800);
    SetScreenHeight(600);
    BuildTrigTables();
    ArchivePath = TestInstallTree() + "demo.ga";
    NewGameSetupInit();
}

}  // namespace picturesetup
