/*
 * Narrows a set's components down to the weapons that can intercept and starts their shot effect
 * in the pass that suits them. Both public functions go through the same lookup, so they agree on
 * what counts.
 */
#include "combat/weapon_fire_display.h"

#include <cstring>

#include "combat/hit_result.h"
#include "combat/weapon_type.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

const WeaponType* InterceptorType(ComponentSet* set, int32_t index, Component** component) {
    Component* const c = set ? GetComponent(set, index) : nullptr;
    const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
    // A null set or an item of another category ends here, with *component left as it was.
    if (!type || std::strcmp(type->CategoryName(), "Weapon") != 0) return nullptr;
    const auto* const weapon = AsWeaponType(type);
    if (!weapon || weapon->InterceptStrength() == 0) return nullptr;
    if (component) *component = c;
    return weapon;
}

}  // namespace

bool IsInterceptingWeapon(ComponentSet* set, int32_t index) { return InterceptorType(set, index, nullptr) != nullptr; }

void ShowWeaponFire(ComponentSet* set, uint16_t* canvas, AttackEvent* shot, int32_t index, int32_t mode) {
    Component* component = nullptr;
    const WeaponType* const weapon = InterceptorType(set, index, &component);
    if (!weapon) return;
    const bool wave = std::strcmp(weapon->ClassName(), "Wave") == 0;
    // A wave draws in modes 0 and -1, the others in every mode but 0.
    if (mode == -1 || (mode == 0 && wave) || (mode != 0 && mode != -1 && !wave))
        weapon->StartShotEffect(canvas, *component, shot);
}
