// Repair requests that repairs have answered: after a unit's components were repaired in its date
// unit, its commander stops asking for the categories that are whole enough again. Starships and
// worlds call it from their tick.
#pragma once

class SpaceObject;

// The threshold is 30 percent, less 5 per step of the commander's play style (0..2); drives and
// generators always need 30. Only raised bits are looked at; nothing without a commander.
void ClearSatisfiedRepairRequests(SpaceObject* unit);
