// How far and where a mounted weapon reaches from where its unit stands, whether it can hit the
// unit's current target and with what chance, which contacts it could reach at all, the start
// of an attack, and the check that keeps blast weapons off targets with friends close by. The
// results live in the weapon's component; commanders, firing and the weapon displays read them.
#pragma once
#include <cstdint>

class SpaceObject;
class WeaponType;
struct ComponentSet;
struct Component;

// The slot bases (firing parameters, targeting, gathering, opening fire) are declared with WeaponType.

// Whether the object lies within range and arc of the component as last computed.
int32_t TargetInReach(const Component& component, const SpaceObject* object);
// -5, 0 or 5 percent of range for the weapon's environment class against what the target
// stands on.
int32_t EnvironmentRangeModifier(const WeaponType& weapon, const SpaceObject* target);
// 1 when an ability of the unit adds 10 to the weapon's hit chance.
int32_t WeaponHitBonus(const Component& component);
// 0 when a blast weapon would catch a friendly mobile unit near a mobile target.
int32_t IsBlastSafe(const Component& component);
// The set's target with the distance and bearing to it from the firing position.
void AimSetAt(ComponentSet* set, SpaceObject* target);
// The experience term of the unit's firing ranges (percent).
int32_t FiringExperienceTerm(const SpaceObject* unit);

// While one lives, the set's weapons take the unit's experience term worked out once: a pass over
// all weapons (each frame's targeting, a retargeting) would otherwise work it out per weapon and
// contact, though nothing in the pass changes it.
class FiringExperienceScope {
public:
    explicit FiringExperienceScope(ComponentSet* set);
    ~FiringExperienceScope();
    FiringExperienceScope(const FiringExperienceScope&) = delete;
    FiringExperienceScope& operator=(const FiringExperienceScope&) = delete;

private:
    ComponentSet* set_;
    int32_t kept_;
};
