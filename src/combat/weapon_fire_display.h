// The point-defence fire of a unit drawn over the shot it tries to stop: each intercepting
// weapon draws its own shot in the pass that suits its kind (waves under the units, the others
// over them).
#pragma once
#include <cstdint>

struct AttackEvent;
struct ComponentSet;

// The component at index (negative: an extra) is a weapon with an interception strength.
bool IsInterceptingWeapon(ComponentSet* set, int32_t index);
// For the set's component at index: mode -1 draws every such weapon, 0 only waves, any other only the weapons that are
// not waves.
void ShowWeaponFire(ComponentSet* set, uint16_t* canvas, AttackEvent* shot, int32_t index, int32_t mode);
