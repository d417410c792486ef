/*
 * Keeps a starship's crew: rates its output by kind of work and refills it from the world below.
 * The ratings copy the crew into a Personnel record and scale its output by the hull's capacity.
 * Refilling goes kind by kind: spare people board first, then the owner's world beneath converts
 * and gives up what is still missing, taking surplus crew of other kinds in exchange.
 */
#include "galaxy/starship_crew.h"

#include <algorithm>
#include <cstring>

#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/players.h"
#include "technology/artifacts.h"

namespace {

int32_t CrewTotal(const Starship* ship) { return StarshipCrewTotal(ship); }

int32_t ScienceAbility = -1;  // looked up until the catalogue has it, then kept

// Scaled by the hull's crew capacity, so a full crew of the matching kind makes 1600.
int32_t OutputRating(const Starship* ship, int32_t output) {
    const Personnel crew = StarshipCrewRecord(ship);
    // Multiplying first keeps the fraction that integer division would drop: an output of 400 on a
    // hull for 50 gives 80000 / 50 = 1600. The divisor is the hull table's figure, not the ship's
    // own crewCapacity.
    return PersonnelOutput(&crew, output) * 200 / HullCrewCapacity[ship->hullClass];
}

}  // namespace

int32_t StarshipCrewTotal(const Starship* ship) {
    int32_t total = 0;
    for (const int32_t n : ship->crew) total += n;
    return total;
}

Personnel StarshipCrewRecord(const Starship* ship) {
    Personnel crew;
    PersonnelInit(&crew, ship->crewCapacity);
    for (int32_t k = 0; k < CrewKinds; ++k) crew.count[k] = ship->crew[k];
    return crew;
}

// Needed after any change to a record from StarshipCrewRecord, which is only a copy.
void StarshipStoreCrew(Starship* ship, const Personnel& crew) {
    for (int32_t k = 0; k < CrewKinds; ++k) ship->crew[k] = crew.count[k];
}

int32_t StarshipResearchRating(const Starship* ship) {
    if (ScienceAbility < 0) ScienceAbility = FindSpecialAbility("#msc");
    const int32_t bonus = ScienceAbility >= 0 && UnitHasSpecialAbility(ship, ScienceAbility) ? 5 * OneOrEight(0) : 0;
    const Personnel crew = StarshipCrewRecord(ship);
    const int32_t r = (PersonnelOutput(&crew, 0) + bonus) * 100 / HullCrewCapacity[ship->hullClass];
    // Rounds to the nearest step of 40: 459 gives 11, while 460 leaves a remainder of 20 and gives
    // 12. The bonus can lift the result past 20, hence the cut.
    const int32_t rating = r / 40 + (r % 40 >= 20 ? 1 : 0);
    return rating > 20 ? 20 : rating;
}

// These three stay on the 1600 scale without rounding or an upper limit, so they do not compare
// directly with the research rating's 0 to 20.
int32_t StarshipNavalRating(const Starship* ship) { return OutputRating(ship, 3); }
int32_t StarshipEngineeringRating(const Starship* ship) { return OutputRating(ship, 1); }
int32_t StarshipSecurityRating(const Starship* ship) { return OutputRating(ship, 2); }

SpaceObject* GetPlanetBeneath(const SpaceObject* unit) {
    SpaceObject* found = unit ? unit->objectBeneath : nullptr;
    if (!found) return nullptr;
    if (!IsLiveObject(found)) return nullptr;
    // A city or dock stands for the world it belongs to.
    SpaceObject* next = found->objectBeneath;
    if (!next && std::strcmp(found->GetKindName(), "City") == 0) next = static_cast<City*>(found)->world;
    if (!next && std::strcmp(found->GetKindName(), "Port") == 0) next = static_cast<Spacedock*>(found)->world;
    if (next && IsLiveObject(next)) found = next;
    // Checked on the final object, so a city or dock whose world is missing or no longer live has
    // to pass as a celestial body itself.
    if (!IsLiveObject(found) || !found->IsCelestialBody() || std::strcmp(found->GetKindName(), "Sun") == 0)
        return nullptr;
    return found;
}

SpaceObject* OwnWorldBeneath(const SpaceObject* unit) {
    SpaceObject* const beneath = GetPlanetBeneath(unit);
    // The KindWorld test is what lets StarshipCrewKindUpdate cast the result to World.
    return beneath && (beneath->kindFlags & KindWorld) && beneath->owner == unit->owner ? beneath : nullptr;
}

void StarshipRedistributeCrew(Starship* ship) {
    if (!ship) return;
    // Order matters: filling a later kind may send people of an earlier one ashore.
    for (int32_t k = 0; k < CrewKinds; ++k) StarshipCrewKindUpdate(ship, k, ship->crewMix[k]);
}

void StarshipCrewKindUpdate(Starship* ship, int32_t kind, int32_t target) {
    if (!ship || kind < 0 || kind >= CrewKinds || !GetPlayer(ship->owner)) return;
    // People waiting in the spare record come aboard first.
    if (SpareCrew && PersonnelCount(SpareCrew, PersonnelAllKinds) > 0) {
        Personnel crew = StarshipCrewRecord(ship);
        PersonnelTransferFrom(&crew, SpareCrew, 0);
        StarshipStoreCrew(ship, crew);
    }
    // target is a total, not an addition: 12 wanted with 9 aboard asks for 3, and a surplus is
    // left as it is.
    const int32_t need = target - ship->crew[kind];
    if (need <= 0) return;
    SpaceObject* const beneath = OwnWorldBeneath(ship);
    if (!beneath) return;
    auto* const world = static_cast<World*>(beneath);
    // Converting comes first, because the transfer takes no more than the world already has of
    // that kind.
    WorldConvertPersonnel(world, kind, need);
    StarshipTakeCrewFromWorld(ship, world, kind, need);
}

void StarshipTakeCrewFromWorld(Starship* ship, World* world, int32_t kind, int32_t n) {
    if (!ship || !world || kind < 0 || kind >= CrewKinds || n <= 0 || world->PopulationCount() < 50) return;
    n = std::min(n, world->population.count[kind]);
    // With room for 40, 38 aboard and 5 coming, 3 must leave. They are taken from the highest kind
    // downwards, never from the kind being filled.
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
