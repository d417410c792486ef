// The human player's focus unit: the starship, world, fighter or freighter the main screen's
// popups and console buttons command, and the unit that had the focus before it. The main view's
// clicks and the event line's centre button change it; the console and popups read it.
#pragma once

class SpaceObject;

// The focus unit while it is a live object; none otherwise.
SpaceObject* GetFocusUnit();
// The previous focus unit while it is still live.
SpaceObject* GetPreviousFocusUnit();
// The old focus unit becomes the previous one.
void SetFocusUnit(SpaceObject* unit);
// Forgets both (a new game or a load).
void ClearFocusUnits();
