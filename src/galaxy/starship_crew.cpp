#include "galaxy/starship_crew.h"

#include <algorithm>
#include <cstring>

#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/players.h"

namespace {

int32_t CrewTotal(const Starship* ship) {
    int32_t total = 0;
    for (const int32_t n : ship->crew) total += n;
    return total;
}

}  // namespace

SpaceObject* GetPlanetBeneath(const SpaceObject* unit) {
    SpaceObject* found = unit ? unit->objectBeneath : nullptr;
    if (!found) return nullptr;
    if (!IsLiveObject(found)) return nullptr;
    // A city or dock stands for the world it belongs to.
    SpaceObject* next = found->objectBeneath;
    if (!next && std::strcmp(found->GetKindName(), "City") == 0) next = static_cast<City*>(found)->world;
    if (!next && std::strcmp(found->GetKindName(), "Port") == 0) next = static_cast<Spacedock*>(found)->world;
    if (next && IsLiveObject(next)) found = next;
    if (!IsLiveObject(found) || !found->IsCelestialBody() || std::strcmp(found->GetKindName(), "Sun") == 0)
        return nullptr;
    return found;
}

void StarshipRedistributeCrew(Starship* ship) {
    if (!ship) return;
    for (int32_t k = 0; k < CrewKinds; ++k) StarshipCrewKindUpdate(ship, k, ship->crewMix[k]);
}

void StarshipCrewKindUpdate(Starship* ship, int32_t kind, int32_t target) {
    if (!ship || kind < 0 || kind >= CrewKinds || !GetPlayer(ship->owner)) return;
    const int32_t need = target - ship->crew[kind];
    if (need <= 0) return;
    SpaceObject* const beneath = GetPlanetBeneath(ship);
    if (!beneath || !(beneath->kindFlags & KindWorld) || beneath->owner != ship->owner) return;
    auto* const world = static_cast<World*>(beneath);
    WorldConvertPersonnel(world, kind, need);
    StarshipTakeCrewFromWorld(ship, world, kind, need);
}

void StarshipTakeCrewFromWorld(Starship* ship, World* world, int32_t kind, int32_t n) {
    if (!ship || !world || kind < 0 || kind >= CrewKinds || n <= 0 || world->PopulationCount() < 50) return;
    n = std::min(n, world->population.count[kind]);
    int32_t excess = std::max(CrewTotal(ship) + n - ship->crewCapacity, 0);
    Personnel leaving;
    PersonnelInit(&leaving, ship->crewCapacity);
    for (int32_t k = CrewKinds - 1; k >= 0 && excess > 0; --k) {
        if (k == kind) continue;
        const int32_t m = std::min(excess, ship->crew[k]);
        ship->crew[k] -= m;
        leaving.count[k] += m;
        excess -= m;
    }
    // Only as many come aboard as the crew has room for: nobody is lost on the way.
    n = std::max(std::min(n, ship->crewCapacity - CrewTotal(ship)), 0);
    PersonnelRemove(&world->population, kind, n);
    ship->crew[kind] += n;
    if (PersonnelCount(&leaving, PersonnelAllKinds) > 0) PersonnelTransferFrom(&world->population, &leaving, 0);
}
