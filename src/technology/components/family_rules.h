// Rules the component families share: the unit and commander of a component, and the damage a
// component takes from hits.
#pragma once
#include <cstdint>

class Commander;
class SpaceObject;
class TechnologyItem;
struct Component;

SpaceObject* ComponentUnit(const Component& component);
Commander* ComponentCommander(const Component& component);
// hits x DamageUnit taken up to the durability; the hits beyond it are returned. A failure roll on
// the amount taken switches the component off: through SetInactive, or directly when asked.
int32_t TakeComponentDamage(const TechnologyItem& type, Component& component, int32_t hits, bool directly);
// The energy step of an energy user: tops its charge up from the set's energy available and
// returns what it still lacks.
int32_t ChargeFromPool(const TechnologyItem& type, Component& component);
// Adds what an energy user still lacks to its commander's per-tick counter.
void BookUnmetCharge(Component& component, int32_t missing, int16_t Commander::*total);
