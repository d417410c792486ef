#include "screens/star_map_state.h"

#include "engine/engine_config.h"
#include "galaxy/star_systems.h"
#include "shell/new_game_setup.h"
#include "shell/tips.h"

void SetViewStar(SpaceObject* star) {
    if (StarSystem* galaxy = GalaxyRecord()) galaxy->focusObject = star;
}

SpaceObject* GetViewStar() {
    const StarSystem* const galaxy = GalaxyRecord();
    return galaxy ? galaxy->focusObject : nullptr;
}

uint16_t* GetStarMapPicture() {
    const size_t screen = static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight);
    return GalaxyPicture.size() >= screen ? GalaxyPicture.data() : nullptr;
}

int32_t IsTipPending() {
    if (TipQueue.empty()) return 0;
    const uint8_t last = TipQueue.back();
    return last < TipStateCount && TipStates[last] != TipRead ? 1 : 0;
}
