// A ship changing hands to the owner of capturer with the given crew. The boarding fight, the
// self-destruct charges and what the new owner learns come with the boarding code; this is the
// hand-over itself: the crew, the owner's lists and presence, the errand given up and the new
// owner's abilities.
#include "command/commander.h"
#include "galaxy/starship.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/tech_abilities.h"

int32_t CaptureUnit(Starship* ship, SpaceObject* capturer, const int32_t troops[CrewKinds], int32_t quiet);

int32_t CaptureUnit(Starship* ship, SpaceObject* capturer, const int32_t troops[CrewKinds], int32_t) {
    if (!ship || !capturer || !ship->commander) return 0;
    const int32_t newOwner = capturer->owner, oldOwner = ship->owner;
    for (int32_t k = 0; k < CrewKinds; ++k) ship->crew[k] = troops ? troops[k] : 0;
    if (newOwner == 0) return 0;
    ship->lifeState = LifeNormal;
    Player* const from = GetPlayer(oldOwner);
    Player* const to = GetPlayer(newOwner);
    if (from && to && newOwner != oldOwner) {
        if (ship->commander->mission != MissionNone) ship->commander->SetMission(ship, MissionNone, 0);
        PlayerRemoveStarship(from, ship);
        PlayerAddStarship(to, ship);
        ApplyTechAbilities(to, ship);
    }
    return 1;
}
