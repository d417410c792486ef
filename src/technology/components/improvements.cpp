/*
 * Keeps a component set's facility counters and a unit's ability flags in step with what is
 * installed, and runs the effects of those improvements on worlds. Installing and removing test
 * the same kind of place, so each counter goes down only where it would have gone up. Facilities
 * then add to the world's accumulators in phase 0 of the component update. Terraforming has no
 * update of its own here: WorldTerraformingStep finds a facility and RemoveWorldImprovement spends
 * it to lower the planet type.
 */
#include "technology/components/improvements.h"

#include <cstring>

#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"

uint8_t PlanetsChanged = 0;

namespace {

// Returns the address of the counter, so that installing and removing a facility are sure to
// change the same one.
uint8_t* FacilityCount(ComponentSet& set, FacilityKind kind) {
    switch (kind) {
        case FacilityKind::Research: return &set.research;
        case FacilityKind::Riches: return &set.riches;
        case FacilityKind::Production: return &set.production;
    }
    return &set.research;
}

bool OnCelestialBody(const Component& c) {
    const SpaceObject* const unit = ComponentUnit(c);
    return unit && unit->IsCelestialBody();
}

bool OnWorld(const Component& c) {
    const SpaceObject* const unit = ComponentUnit(c);
    return unit && (unit->kindFlags & KindWorld);
}

}  // namespace

FacilityType::FacilityType(const char* code, const char* name, const ItemConstants& constants,
                           FacilityKind facilityKind)
    : ConstantItemType(code, name, 0, constants), kind(facilityKind) {}

void FacilityType::OnInstall(Component& c) const {
    if (c.set && OnCelestialBody(c)) {
        ++*FacilityCount(*c.set, kind);
        c.inactive = 0;
    } else {
        c.inactive = 1;
    }
}

void FacilityType::OnRemove(Component& c) const {
    if (c.set && OnCelestialBody(c)) --*FacilityCount(*c.set, kind);
    c.inactive = 1;
}

void FacilityType::Update(Component& c, int32_t phase) const {
    if (phase != 0 || kind == FacilityKind::Research) return;
    SpaceObject* const unit = ComponentUnit(c);
    if (!unit || !IsStateNormal(unit)) return;
    if (!unit->IsCelestialBody()) {
        c.inactive = 1;
        return;
    }
    // The state is rebuilt at each phase 0 step: it starts from the failed mark, which
    // UpdateComponents has just cleared, and the failure check may then switch the facility off
    // for this step.
    c.inactive = c.failed;
    if (ComponentFailureCheck(c, 0)) c.inactive = 1;
    // Facilities count on any celestial body, but only worlds have the accumulators, so the cast
    // below needs this test.
    if (c.inactive || !(unit->kindFlags & KindWorld)) return;
    auto* const world = static_cast<World*>(unit);
    if (kind == FacilityKind::Production) world->productionBonusAccumulator += 2;
    else world->richesAccumulator += 1;
}

int32_t FacilityType::AbsorbDamage(Component& c, int32_t hits) const {
    return TakeComponentDamage(*this, c, hits, false);
}

void FacilityType::SetInactive(Component& c, int32_t flag) const {
    // The research figure counts research facilities whatever their state.
    if (kind != FacilityKind::Research) TechnologyItem::SetInactive(c, flag);
}

TerraformingType::TerraformingType(const char* code, const char* name, const ItemConstants& constants)
    : ConstantItemType(code, name, 0, constants) {}

void TerraformingType::OnInstall(Component& c) const {
    if (c.set && OnWorld(c)) {
        ++c.set->terraforming;
        c.inactive = 0;
    } else {
        c.inactive = 1;
    }
}

void TerraformingType::OnRemove(Component& c) const {
    if (c.set && OnWorld(c)) --c.set->terraforming;
}

void RemoveWorldImprovement(Component* component) {
    if (!component || !component->set || !OnWorld(*component)) return;
    ComponentSet* const set = component->set;
    auto* const world = static_cast<World*>(set->unit);
    // The type is lowered without a lower limit here; WorldTerraformingStep calls only for types
    // above 1. The component goes even when the planet has no record.
    if (PlanetRecord* const record = GetPlanetRecord(world->planetIndex)) --record->planetType;
    PlanetsChanged = 1;
    RemoveComponent(set, component->index, 0);
}

void WorldTerraformingStep(World* world) {
    ComponentSet* const set = world ? world->componentSet.get() : nullptr;
    if (!set || set->terraforming == 0 || world->PlanetType() <= 1) return;
    const TechnologyItem* const terra = FindTechnologyItem("Terr");
    if (!terra) return;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component& c = set->components[static_cast<size_t>(i)];
        if (c.inUse && c.typeIndex == terra->serial) {
            // One facility is spent per call, and the loop ends at once because the removal may
            // change the array being walked. Two facilities therefore need two calls.
            RemoveWorldImprovement(&c);
            return;
        }
    }
}

void AbilityType::OnInstall(Component& c) const {
    c.inactive = 0;
    if (SpaceObject* const unit = ComponentUnit(c)) unit->unitFlags |= abilityBit;
}

void AbilityType::OnRemove(Component& c) const {
    if (SpaceObject* const unit = ComponentUnit(c)) unit->unitFlags &= ~abilityBit;
}
