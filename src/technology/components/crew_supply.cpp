/*
 * Fills a unit's assault pods from its own people and then spreads those who remain. A world's
 * population is worked on in place, but a starship's crew is a local copy, which must be stored
 * before a routine that works on the ship and read again after it. ResupplyCrew applies this at a
 * world and compares the world's people before and after. The steps share the SpareCrew record.
 */
#include "technology/components/crew_supply.h"

#include <cstring>

#include "combat/assault_pods.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

// The smallest population that fills crews; a world with 1 to 50 people can only give an empty
// ship one hand.
constexpr int32_t PeopleToFillCrews = 51;

void EmptySpareCrew() {
    if (SpareCrew) PersonnelClear(SpareCrew);
}

bool SamePeople(const Personnel& a, const Personnel& b) {
    for (int32_t k = 0; k < PersonnelKinds; ++k)
        if (a.count[k] != b.count[k]) return false;
    return a.capacity == b.capacity;
}

bool IsFighterBay(const TechnologyItem* type) {
    return std::strcmp(type->ClassName(), "Fighter") == 0 && std::strcmp(type->Code(), "DfFi") != 0;
}

// The people a unit fills its pods from: a world's population, a starship's crew (a copy written
// back by the caller).
Personnel* UnitPeople(SpaceObject* unit, Personnel* crewCopy) {
    // A celestial body that is no World yields null, and the filling then stops with 0.
    if (unit->IsCelestialBody()) {
        auto* const world = dynamic_cast<World*>(unit);
        return world ? &world->population : nullptr;
    }
    const Starship* const ship = AsStarship(unit);
    if (!ship) return nullptr;
    for (int32_t k = 0; k < CrewKinds; ++k) crewCopy->count[k] = ship->crew[k];
    crewCopy->capacity = ship->crewCapacity;
    return crewCopy;
}

// Writes back the counts but not the capacity, and leaves celestial bodies alone because their
// people were never copied.
void StoreCrew(SpaceObject* unit, const Personnel& crew) {
    if (Starship* const ship = AsStarship(unit); ship && !unit->IsCelestialBody())
        for (int32_t k = 0; k < CrewKinds; ++k) ship->crew[k] = crew.count[k];
}

}  // namespace

int32_t FillPodAndFighterCrews(ComponentSet* set, const char* className, int32_t clearSpare) {
    if (clearSpare) EmptySpareCrew();
    SpaceObject* const unit = set ? set->unit : nullptr;
    Personnel crew;
    Personnel* const people = unit ? UnitPeople(unit, &crew) : nullptr;
    if (!people) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component* const c = GetComponent(set, i);
        const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
        if (!type || (className && std::strcmp(type->ClassName(), className) != 0)) continue;
        if (std::strcmp(type->ClassName(), "Assault") == 0) {
            // The pod reads the unit's own people; a ship's are written back around it.
            StoreCrew(unit, *people);
            const int32_t aboard = LoadAssaultTroops(c, nullptr, AssaultPodTroops, 1);
            // Refreshes the copy after the loading; otherwise the next StoreCrew would put the old
            // crew counts back. For a world this only returns the population again.
            UnitPeople(unit, &crew);
            if (className) count += AssaultPodTroops - aboard;
        } else if (IsFighterBay(type)) {
            // A fighter keeps the crew it has.
            if (className) count += AssaultPodTroops;
        }
        // Done after each matching component rather than once at the end, so spare people are
        // dealt with before the next pod loads.
        if (SpareCrew && PersonnelCount(SpareCrew, PersonnelAllKinds) > 0) PersonnelTransferFrom(people, SpareCrew, 0);
    }
    if (auto* const world = unit->IsCelestialBody() ? dynamic_cast<World*>(unit) : nullptr) {
        InstantPopulation(world);
    } else if (Starship* const ship = AsStarship(unit)) {
        // The ship must hold the current counts before its crew is redistributed, and the copy is
        // read again so that the result below sees the new crew.
        StoreCrew(unit, *people);
        StarshipRedistributeCrew(ship);
        UnitPeople(unit, &crew);
    }
    // Without a class, a capacity of 100 with 80 people gives 20.
    const int32_t result =
        className ? count : PersonnelCapacity(people, -1) - PersonnelCount(people, PersonnelAllKinds);
    if (clearSpare) EmptySpareCrew();
    return result;
}

int32_t ResupplyCrew(SpaceObject* unit, SpaceObject* place) {
    if (!unit || !place || !(place->kindFlags & KindWorld)) return 0;
    Personnel* const people = &static_cast<World*>(place)->population;
    Starship* const ship = unit->kindLetter == 's' ? static_cast<Starship*>(unit) : nullptr;
    EmptySpareCrew();
    int32_t result = 0;
    if (PersonnelCount(people, PersonnelAllKinds) >= PeopleToFillCrews) {
        // A copy by value, because people points at the live population and would otherwise be
        // compared with itself.
        const Personnel before = *people;
        FillPodAndFighterCrews(unit->componentSet.get(), nullptr, 0);
        if (!SamePeople(before, *people)) result = 2;
    } else if (ship && PersonnelCount(people, PersonnelAllKinds) > 0 && StarshipCrewTotal(ship) == 0) {
        // The world's own count is not touched here, so the result stays 0.
        ship->crew[PersonnelUnskilled] = 1;
    }
    EmptySpareCrew();
    return result;
}
