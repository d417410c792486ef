#include "combat/assault_pods.h"

#include <algorithm>
#include <memory>

#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t KindSecurity = 2;

// Moves up to *available people of one kind, never leaving the source below reserve.
void MoveCrew(Personnel* source, Personnel* troops, int32_t* available, int32_t kind, int32_t reserve) {
    const int32_t spare = PersonnelCount(source, PersonnelAllKinds) - reserve;
    const int32_t room = troops->capacity - PersonnelCount(troops, PersonnelAllKinds);
    const int32_t n = std::min({*available, source->count[kind], spare, room});
    if (n <= 0) return;
    source->count[kind] -= n;
    troops->count[kind] += n;
    *available -= n;
}

void SetDamage(Component* c, const Personnel& troops) {
    const TechnologyItem* const type = ComponentType(*c);
    c->damage = (AssaultPodTroops - PersonnelCount(&troops, PersonnelAllKinds)) * (type ? type->DamageUnit() : 0);
}

}  // namespace

int32_t LoadAssaultTroops(Component* c, Personnel* source, int32_t n, int32_t reserve) {
    if (!c) return 0;
    if (!c->troops) {
        c->troops = std::make_shared<Personnel>();
        c->troops->capacity = AssaultPodTroops;
    }
    Personnel& troops = *c->troops;
    const int32_t room = troops.capacity - PersonnelCount(&troops, PersonnelAllKinds);
    if (room <= 0) {
        PersonnelClear(&troops);
        PersonnelAdd(&troops, KindSecurity, AssaultPodTroops);
        SetDamage(c, troops);
        return PersonnelCount(&troops, PersonnelAllKinds);
    }
    SpaceObject* const unit = c->set ? c->set->unit : nullptr;
    Starship* ship = nullptr;
    Personnel crew;
    if (!source) {
        if (!unit) return 0;
        if (unit->IsCelestialBody()) {
            auto* const world = dynamic_cast<World*>(unit);
            if (!world) return 0;
            WorldConvertPersonnel(world, KindSecurity, AssaultPodTroops);
            source = &world->population;
        } else {
            ship = AsStarship(unit);
            if (!ship) return 0;
            StarshipCrewKindUpdate(ship, KindSecurity, AssaultPodTroops);
            for (int32_t k = 0; k < CrewKinds; ++k) crew.count[k] = ship->crew[k];
            crew.capacity = ship->crewCapacity;
            source = &crew;
        }
    }
    int32_t available = std::max(0, PersonnelCount(source, PersonnelAllKinds) - reserve);
    available = std::min(available, std::min(n, room));
    for (const int32_t kind : {KindSecurity, int32_t{PersonnelUnskilled}, 3, 0, 1})
        if (available > 0) MoveCrew(source, &troops, &available, kind, reserve);
    if (ship)
        for (int32_t k = 0; k < CrewKinds; ++k) ship->crew[k] = crew.count[k];
    SetDamage(c, troops);
    return PersonnelCount(&troops, PersonnelAllKinds);
}

int32_t IsRescuable(SpaceObject* unit) {
    Starship* const ship = AsStarship(unit);
    ComponentSet* const set = ship ? ship->componentSet.get() : nullptr;
    if (!set || StarshipCrewTotal(ship) != 0) return 0;
    const std::vector<int8_t>& drives = GetCategoryList(set, ListDrives);
    if (drives.empty()) return 0;
    if (set->generators != 0) return 1;
    for (const int8_t entry : drives) {
        const Component* const drive = GetComponent(set, entry);
        const TechnologyItem* const type = drive ? ComponentType(*drive) : nullptr;
        if (!type) continue;
        const int32_t needed = type->ChargeNeeded();
        if (needed == 0 || drive->charge == needed) return 1;
    }
    return 0;
}
