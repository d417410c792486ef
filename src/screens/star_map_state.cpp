/*
 * Keeps two marks on the galaxy record, the view star in focusObject and the selection in
 * selectedObject, and shows both by whitening the object's name. Each setter greys the object it
 * leaves only if the other mark is not on it, so one star can carry both. Selecting a star can
 * also move the human's hook, and the remaining functions answer whether a picture or a tip is
 * there to show.
 */
#include "screens/star_map_state.h"

#include "command/destination.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/view_settings.h"
#include "shell/game.h"
#include "shell/new_game_setup.h"
#include "shell/tips.h"

namespace {

// A star keeps its name shown in white while it is marked, grey otherwise.
void Highlight(SpaceObject* object, bool on) {
    if (object) object->selectionColour = UiColours[on ? White : Grey];
}

}  // namespace

void SetViewStar(SpaceObject* star) {
    StarSystem* const galaxy = GalaxyRecord();
    if (!galaxy) return;
    if (!star) {
        const Player* const human = GetPlayer(HumanPlayerId);
        const SpaceObject* const world = human ? PlayerWorldAt(human, 0) : nullptr;
        if (!world) return;
        star = GetStarObject(world->GetStarIndex());
        if (!star) return;
    }
    if (galaxy->focusObject == star) return;
    if (galaxy->focusObject && galaxy->focusObject != galaxy->selectedObject) Highlight(galaxy->focusObject, false);
    galaxy->focusObject = star;
    Highlight(star, true);
}

SpaceObject* GetViewStar() {
    const StarSystem* const galaxy = GalaxyRecord();
    return galaxy ? galaxy->focusObject : nullptr;
}

void SetSystemSelection(SpaceObject* object) {
    StarSystem* const galaxy = GalaxyRecord();
    if (!galaxy || !object || galaxy->selectedObject == object) return;
    if (galaxy->selectedObject && galaxy->selectedObject != galaxy->focusObject) Highlight(galaxy->selectedObject, false);
    // Stored before SetHumanHook runs, so a selection of the same star coming back from the hook
    // setter returns at the top instead of going round again.
    galaxy->selectedObject = object;
    Highlight(object, true);
    if (!IsKind(object, "Star")) return;
    const int32_t star = static_cast<int32_t>(static_cast<Star*>(object)->starIndex);
    const StarRecord* const record = GetStarRecord(star);
    Player* const human = GetHumanPlayer();
    if (!record || !human || human->hook.star == star) return;
    // The hook lands on an ellipse around the star: 256 units across, 512 up or down.
    const int32_t a = Random(360);
    Destination place = InitDestination();
    place.star = star;
    // The multiplication comes first so that the integer division loses nothing: a cosine value of
    // 64 gives 64 * 256 / 128 = 128 units.
    place.x = record->x + CosDeg(a) * 256 / 128;
    place.y = record->y + SinDeg(a) * 512 / 128;
    SetHumanHook(place);
}

SpaceObject* GetSelectedMapObject() {
    const StarSystem* const galaxy = GalaxyRecord();
    return galaxy ? galaxy->selectedObject : nullptr;
}

uint16_t* GetStarMapPicture() {
    const size_t screen = static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight);
    // A picture smaller than the screen counts as none, so callers may index any screen pixel.
    return GalaxyPicture.size() >= screen ? GalaxyPicture.data() : nullptr;
}

int32_t IsTipPending() {
    if (TipQueue.empty()) return 0;
    const uint8_t last = TipQueue.back();
    // The queued number is checked against the count before it indexes TipStates.
    return last < TipStateCount && TipStates[last] != TipRead ? 1 : 0;
}
