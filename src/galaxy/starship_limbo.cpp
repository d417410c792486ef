/*
 * Sets the limbo state before power and components are worked on; only an owned ship with a
 * mission under way has its commander drop it.
 */
#include "galaxy/starship_limbo.h"

#include "command/commander.h"
#include "galaxy/starship.h"
#include "technology/component_set.h"
#include "technology/components/power.h"

void StarshipEnterLimbo(Starship* ship) {
    if (!ship) return;
    ship->lifeState = LifeLimbo;
    RecomputePower(ship->componentSet.get(), 0);
    DisruptComponents(ship->componentSet.get());
    if (ship->owner != 0 && ship->commander && ship->commander->mission != MissionNone)
        ship->commander->SetMission(ship, MissionNone, 0);
}
