/*
 * Recounts a component set and compares the result with the sums the set stores, so that a set
 * whose figures disagree is refused. ComponentSetValuesHold walks the array and then the extras;
 * ComponentHolds tests the ranges of each component in use and adds it to one shared Recount,
 * which can be compared with the set only after the whole walk. WeaponMagazinesHold is a separate
 * pass over the same components that looks at the rounds fired.
 */
#include "technology/components/component_checks.h"

#include <algorithm>
#include <cstring>

#include "combat/weapon_type.h"
#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"

namespace {

struct Recount {
    int32_t capacity = 0, generation = 0;
    int32_t generators = 0, computers = 0, armor = 0, cloaks = 0;
    int32_t shields[4] = {};
    int32_t research = 0, riches = 0, production = 0, terraforming = 0;
};

bool Is(const TechnologyItem* type, const char* category) { return std::strcmp(type->CategoryName(), category) == 0; }

// Ranges of one component; tallies what the counters should hold.
bool ComponentHolds(const Component& c, const SpaceObject* unit, Recount* r) {
    const TechnologyItem* const type = ComponentType(c);
    // A component without a type passes and adds nothing to the recount.
    if (!type) return true;
    if (c.damage < 0 || c.damage > type->Durability()) return false;
    // More charge than needed would hand energy back.
    if (c.charge < 0 || c.charge > type->ChargeNeeded()) return false;
    if (const auto* const drive = dynamic_cast<const DriveType*>(type)) {
        // The uses left are tested only on a drive that has a limited number: with 3 uses, 0 to 3
        // passes.
        if (drive->DriveJumpUses() != 0 && (c.geometry[1] < 0 || c.geometry[1] > drive->DriveJumpUses()))
            return false;
    } else if (const auto* const generator = dynamic_cast<const GeneratorType*>(type)) {
        ++r->generators;
        r->capacity += generator->GeneratorStorage();
        // Storage counts even while the generator is off, output only while it runs;
        // GeneratorType::SetInactive moves the output alone in the same way.
        if (!c.inactive) r->generation += generator->GeneratorOutput();
    } else if (Is(type, "Research") || Is(type, "Riches") || Is(type, "Production")) {
        // Facilities count only on a celestial body, terraforming only on a world.
        if (unit && unit->IsCelestialBody())
            ++(Is(type, "Research") ? r->research : Is(type, "Riches") ? r->riches : r->production);
    } else if (Is(type, "Terra")) {
        if (unit && (unit->kindFlags & KindWorld)) ++r->terraforming;
    } else if (Is(type, "Computer")) {
        ++r->computers;
    } else if (Is(type, "Armor")) {
        ++r->armor;
    } else if (Is(type, "Cloak")) {
        ++r->cloaks;
    } else if (Is(type, "Shield")) {
        const char* const code = type->Code();
        const bool ram = std::strcmp(code, "RaSh") == 0;
        const bool invincible = std::strcmp(code, "InSh") == 0;
        // The charges left are bounded at 2 for the one code and at 5 for the other; -1 leaves the
        // word untested for other shields.
        const int32_t most = ram ? 2 : invincible ? 5 : -1;
        if (most >= 0 && (c.geometry[0] < 0 || c.geometry[0] > most)) return false;
        if (invincible) {
            // This shield counts on several sides at once, whatever its mount side: all four on a
            // celestial body, the first two elsewhere.
            const int32_t sides = unit && unit->IsCelestialBody() ? 4 : 2;
            for (int32_t s = 0; s < sides; ++s) ++r->shields[s];
        } else if (type->Size() == 1 && c.mountSide >= 0 && c.mountSide < 4) {
            // Sides -1 and 4 have no counter, so the range test keeps them from indexing outside
            // the array.
            ++r->shields[c.mountSide];
        }
    }
    return true;
}

}  // namespace

bool ComponentSetValuesHold(ComponentSet& set) {
    Recount r;
    // The stored count may exceed the array, so the smaller of the two bounds the walk.
    const int32_t installed = std::min<int32_t>(set.installed, static_cast<int32_t>(set.components.size()));
    for (int32_t i = 0; i < installed; ++i)
        if (set.components[static_cast<size_t>(i)].inUse &&
            !ComponentHolds(set.components[static_cast<size_t>(i)], set.unit, &r))
            return false;
    for (const auto& extra : set.extras)
        if (extra && extra->inUse && !ComponentHolds(*extra, set.unit, &r)) return false;
    // 99 is let through without naming a component; any other value must lead to one in use.
    if (set.selectedWeapon != 99) {
        const Component* const selected = GetComponent(&set, set.selectedWeapon);
        // The selection names an installed component.
        if (!selected || !selected->inUse) return false;
    }
    if (set.energyStored < 0 || set.energyStored > set.energyCapacity) return false;
    if (r.capacity != set.energyCapacity || r.generation != set.energyGeneration) return false;
    if (r.generators != set.generators || r.computers != set.computers || r.armor != set.armor ||
        r.cloaks != set.cloaks)
        return false;
    for (int32_t s = 0; s < 4; ++s)
        if (r.shields[s] != set.shieldsPerSide[s]) return false;
    if (r.research != set.research || r.riches != set.riches || r.production != set.production ||
        r.terraforming != set.terraforming)
        return false;
    return true;
}

bool WeaponMagazinesHold(ComponentSet& set) {
    const auto holds = [](const Component& c) {
        if (!c.inUse || !ComponentWeaponType(c)) return true;
        // A magazine of 4 allows 0 to 4 rounds used; components that are no weapons have passed
        // already.
        return c.roundsUsed >= 0 && c.roundsUsed <= GetAmmoCapacity(c);
    };
    const int32_t installed = std::min<int32_t>(set.installed, static_cast<int32_t>(set.components.size()));
    for (int32_t i = 0; i < installed; ++i)
        if (!holds(set.components[static_cast<size_t>(i)])) return false;
    for (const auto& extra : set.extras)
        if (extra && !holds(*extra)) return false;
    return true;
}
