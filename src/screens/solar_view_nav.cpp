/*
 * Moves the solar view between star systems. Centring on an object and recovering a lost view both
 * end in SelectStarSystemView, which corrects the star index by the galaxy grid before it sets the
 * view star and the origin. TrackFocusUnit moves nothing: it records the focus unit's place and
 * the state of the clock in FocusTrack.
 */
#include "screens/solar_view_nav.h"

#include "combat/hit_labels.h"
#include "command/navigation/navigator.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/star_map_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "shell/game.h"
#include "ui/page.h"
#include "ui/page_manager.h"

FocusTrackState FocusTrack;

void SelectStarSystemView(int32_t starIndex, int32_t x, int32_t y, int32_t redraw) {
    const int32_t cell = GetGalaxyGridCell(x, y);
    // The grid cell under the point wins over the index passed in: star 3 with a point in cell 7
    // selects system 7, unless cell 7 has no system.
    if (cell >= 0 && cell != starIndex && GetStarSystem(cell)) starIndex = cell;
    StarSystem* const system = GetStarSystem(starIndex);
    if (!system) return;
    if (starIndex != CurrentStarSystem) SetViewStar(GetStarObject(starIndex));
    CurrentStarSystem = starIndex;
    StarSystemSetOrigin(system, x, y);
    if (redraw) {
        if (Page* page = GetPage(4)) page->redraw = 1;
    }
}

void CenterViewOnObject(const SpaceObject* object) {
    if (!object) return;
    int32_t x, y;
    object->GetPosition(&x, &y);
    SelectStarSystemView(object->GetStarIndex(), x, y, 1);
}

void RecoverLostView() {
    const StarSystem* const system = GetStarSystem(CurrentStarSystem);
    if (system && GetGalaxyGridCell(system->viewOrigin[0], system->viewOrigin[1]) == CurrentStarSystem) return;
    SpaceObject* const unit = FirstLiveUnit();
    if (!unit) return;
    if (unit != GetFocusUnit()) SetFocusUnit(unit);
    CenterViewOnObject(unit);
}

int32_t IsObjectDisplayed(SpaceObject* object) {
    if (!object) return 0;
    object->UpdateDisplayState();
    return object->displayState == 3 ? 1 : 0;
}

void ScreenToSystem(int32_t* x, int32_t* y) {
    if (const StarSystem* system = GetStarSystem(CurrentStarSystem)) StarSystemFromScreen(system, x, y);
}

void TrackFocusUnit() {
    if (!GetPlayer(HumanPlayerId)) return;
    SpaceObject* const unit = GetFocusUnit();
    if (!IsLiveObject(unit) || !unit->navigator) return;
    unit->GetPosition(&FocusTrack.x, &FocusTrack.y);
    FocusTrack.paused = static_cast<int32_t>(GamePaused(ReadOnlyArgument));
    FocusTrack.timeStopped = IsTimeStopped();
    // A nonzero display state counts as displayed as it stands; a zero one is refreshed first and
    // must then come out as 3.
    FocusTrack.displayed = (unit->displayState != 0 || IsObjectDisplayed(unit)) ? 1 : 0;
}
