// The galaxy a saved game's seed regenerates, for the saved-game fuzz target and its seeds alike:
// the screen's picture and a small solid nebula (quick to draw, so every input can regenerate
// its galaxy), the choice handlers the header sets, and the guard kinds and artifacts that
// block 1 names.
#pragma once
#include <cstdint>

#include "../support/ui_pictures.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/trig.h"
#include "shell/new_game_setup.h"
#include "technology/artifacts.h"
#include "technology/native_tasks.h"

namespace fuzzgalaxy {

inline void SetUp() {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    SetScreenWidth(800);
    SetScreenHeight(600);
    BuildTrigTables();
    GalaxyPicture.assign(800u * 600u, 0);
    ClipViewInitScreen(&GalaxyView, 0, 0, 799, 544, GalaxyPicture.data());
    static uitest::Owned<RLSprite> nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
    NebulaSprite = nebula.get();
    UpdateNewGameLabels();
    CreateNativeTaskKinds();
    CreateArtifactKinds();
}

}  // namespace fuzzgalaxy
