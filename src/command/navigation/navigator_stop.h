// Stopping a unit's navigator at once: the order in hand ends and the unit holds where it is.
// Tows that let a ship go and units that lose their way call it.
#pragma once

class SpaceObject;
struct Navigator;

// Ends the order in hand: no jump, next point = the unit's position, desired heading = heading,
// both order kinds Full Stop, no cruise; a pending request stays pending. Nothing for a unit
// being destroyed. unit is the navigator's owner (kept for the callers that name it).
void NavigatorStop(Navigator* navigator, const SpaceObject* unit);
// NavigatorStop, then the heading turns 68 degrees at once and the desired heading follows it.
void NavigatorStopAndTurn(Navigator* navigator, const SpaceObject* unit);
