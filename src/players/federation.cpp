#include "players/federation.h"

#include <vector>

#include "galaxy/personnel.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship_combat.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/players.h"

namespace {

constexpr int32_t FateConquered = 2;
constexpr int32_t FateFederated = 3;

// The list's entries now, so that handing each over may change the list underneath.
std::vector<SpaceObject*> Snapshot(const PtrList& list) {
    std::vector<SpaceObject*> units;
    for (int32_t i = 0; i < PtrListCount(&list); ++i) units.push_back(PtrListGetPtr<SpaceObject>(&list, i));
    return units;
}

void TakeColonyShip(Player* winner, Player* loser, SpaceObject* ship) {
    PlayerRemoveColonyShip(loser, ship);
    PlayerAddColonyShip(winner, ship);
    StarSystem* const system = GetStarSystem(ship->GetStarIndex());
    if (!system) return;
    StarSystemDecPresence(system, loser->id);
    StarSystemIncPresence(system, winner->id);
    // A star another civilization holds is not the colony ship's to give.
    Star* const star = GetStarObject(ship->GetStarIndex());
    if (star && (star->ownerWord == 0 || star->ownerWord == loser->id)) StarSetOwner(star, winner->id, 0);
}

}  // namespace

void FormFederationOrConquer(Player* winner, int32_t loserId, int32_t federation) {
    Player* const loser = GetPlayer(loserId);
    if (!winner || !loser || loserId == 0 || loser == winner) return;
    loser->fate = federation == 1 ? FateFederated : FateConquered;
    for (SpaceObject* const ship : Snapshot(loser->colonyShips))
        if (ship) TakeColonyShip(winner, loser, ship);
    for (SpaceObject* const unit : Snapshot(loser->worlds)) {
        auto* const world = dynamic_cast<World*>(unit);
        if (!world || world->owner != loserId) continue;
        Personnel troops = world->population;
        InvadeWorldFor(world, winner->id, &troops, 1, 1);
    }
    for (SpaceObject* const ship : Snapshot(loser->starships))
        if (ship && ship->owner == loserId) CaptureUnit(ship, winner->id, 1);
    winner->cash += loser->cash;
    loser->cash = 0;
    CheckPlayerAlive(loserId);
}

void DiscoverKnowledge(Player*, SpaceObject*) {}
