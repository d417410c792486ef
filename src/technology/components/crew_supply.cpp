#include "technology/components/crew_supply.h"

#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"

namespace {

constexpr int32_t PeopleToFillCrews = 51;

void EmptySpareCrew() {
    if (SpareCrew) PersonnelClear(SpareCrew);
}

bool SamePeople(const Personnel& a, const Personnel& b) {
    for (int32_t k = 0; k < PersonnelKinds; ++k)
        if (a.count[k] != b.count[k]) return false;
    return a.capacity == b.capacity;
}

}  // namespace

int32_t ResupplyCrew(SpaceObject* unit, SpaceObject* place) {
    if (!unit || !place || !(place->kindFlags & KindWorld)) return 0;
    Personnel* const people = &static_cast<World*>(place)->population;
    Starship* const ship = unit->kindLetter == 's' ? static_cast<Starship*>(unit) : nullptr;
    EmptySpareCrew();
    int32_t result = 0;
    if (PersonnelCount(people, PersonnelAllKinds) >= PeopleToFillCrews) {
        const Personnel before = *people;
        if (ship) StarshipRedistributeCrew(ship);
        if (!SamePeople(before, *people)) result = 2;
    } else if (ship && PersonnelCount(people, PersonnelAllKinds) > 0 && StarshipCrewTotal(ship) == 0) {
        ship->crew[PersonnelUnskilled] = 1;
    }
    EmptySpareCrew();
    return result;
}
