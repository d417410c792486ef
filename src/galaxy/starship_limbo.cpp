#include "galaxy/starship_limbo.h"

#include "command/commander.h"
#include "galaxy/starship.h"
#include "technology/component_set.h"

void StarshipEnterLimbo(Starship* ship) {
    if (!ship) return;
    ship->lifeState = LifeLimbo;
    DisruptComponents(ship->componentSet.get());
    if (ship->owner != 0 && ship->commander && ship->commander->mission != MissionNone)
        ship->commander->SetMission(ship, MissionNone, 0);
}
