// What a unit's component set does with its weapons together: their targets, their try at an
// incoming shot, the armament count, the point-defence restriction switch, the forwarders that
// hand an attack to the firing weapon, and the drawings of weapon arcs and armor and shield rings.
#pragma once
#include <cstdint>

class SpaceObject;
struct AttackEvent;
struct ComponentSet;

// Rebuilds the targets list from every weapon, dropping fighter components without a fighter;
// returns the number of targets.
int32_t RetargetWeapons(ComponentSet* set);
// The unit's weapons try, in list order, to stop an attack aimed at it.
void InterceptIncomingShot(ComponentSet* set, AttackEvent* attack);
// 1 for a weapon that hits regardless of distance, or a charge weapon holding at most 20% charge.
int32_t WeaponMayIntercept(ComponentSet* set, int32_t index);
int32_t PointDefenseWeaponPresent(ComponentSet* set);
// Weapons that count as armament; with fighters, the fighters out too.
int32_t CountArmament(ComponentSet* set, int32_t withFighters);
void DrawWeaponArcs(ComponentSet* set, uint16_t* canvas, int32_t argument);
// Each armor and shield ring of the focus unit, outermost first; the ring index goes to each
// drawing in ItemContextArg.
void DrawArmorShieldIndicators(ComponentSet* set, uint16_t* canvas, int32_t side);
// The human player's units raise maximum to their sensor value.
void RaiseToSensorValue(ComponentSet* set, int32_t* maximum);

// The attack's firing component of the set, while the attack's source still names an installed
// weapon of it; none otherwise.
struct Component* AttackWeapon(ComponentSet* set, const AttackEvent* attack);
// The attack's weapon fires; true when its hit already landed.
bool ComponentFire(ComponentSet* set, AttackEvent* attack);
void ComponentShotUpdate(ComponentSet* set, AttackEvent* attack, int32_t final);
void ComponentEndShot(ComponentSet* set, AttackEvent* attack);
// Draws the shot while the attack is the set owner's and its timer has not run out.
void ComponentStartShotEffect(ComponentSet* set, uint16_t* canvas, AttackEvent* attack);
// The weapon at index opens fire on the target; the selection is cleared afterwards.
bool ComponentCanFireAt(ComponentSet* set, int32_t index, SpaceObject* target);
// An attack whose weapon is removed from the set ends without a hit; the sources of the other
// attacks of the unit follow the components that moved down.
void ForgetRemovedWeapon(ComponentSet* set, int32_t index);
