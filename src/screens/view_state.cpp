/*
 * Moves the solar view by setting the current star system and its origin; centring on an object
 * passes its position through the same function.
 */
#include "screens/view_state.h"

#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "shell/galaxy_grid.h"
#include "ui/page.h"
#include "ui/page_ids.h"

void SelectStarSystemView(int32_t index, int32_t x, int32_t y, int32_t redraw) {
    // The point's own cell decides the system.
    const int32_t cell = GetGalaxyGridCell(x, y);
    // A negative cell names no system, so the caller's index stands.
    if (cell >= 0 && cell != index) index = cell;
    CurrentStarSystem = index;
    if (StarSystem* const system = GetStarSystem(index)) StarSystemSetOrigin(system, x, y);
    if (redraw)
        if (Page* const page = GetPage(MainViewPageId)) page->redraw = 1;
}

void CenterViewOnObject(const SpaceObject* object) {
    if (!object) return;
    int32_t x = 0, y = 0;
    object->GetPosition(&x, &y);
    SelectStarSystemView(object->GetStarIndex(), x, y, 1);
}
