/*
 * Reads a unit's sensor value from its component set and raises a running maximum with it,
 * counting only units of the human player or the human's ally.
 */
#include "technology/sensor_rating.h"

#include "galaxy/space_object.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/game.h"
#include "technology/component_set.h"

int32_t UnitSensorRating(const SpaceObject* unit) {
    return unit && unit->componentSet ? unit->componentSet->sensorValue : 0;
}

void RaiseToSensorValue(const SpaceObject* unit, int32_t* rating) {
    if (!unit || !unit->componentSet) return;
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human) return;
    const int32_t ally = human->relations ? GetAllyId(human->relations.get()) : 0;
    // Without the test for 0, a unit with owner 0 would pass as an ally.
    if (unit->owner != HumanPlayerId && (ally == 0 || unit->owner != ally)) return;
    if (unit->componentSet->sensorValue > *rating) *rating = unit->componentSet->sensorValue;
}
