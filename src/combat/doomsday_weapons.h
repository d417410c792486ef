// The two doomsday weapons that only artifacts install: the Killer Beam, one shot of 1000 at a
// ship, and the Planet Killer, one shot of 2000 at a city through its world. Both take no room,
// need no energy, are never repaired, always hit and are spent by their shot.
#pragma once
#include <cstdint>

#include "combat/weapon_type.h"

class KillerBeamType : public WeaponType {
public:
    KillerBeamType();
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;
};

class PlanetKillerType : public WeaponType {
public:
    PlanetKillerType();
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    // A city is attacked through its world, that city firing.
    bool OpenFire(Component& component, SpaceObject* target) const override;
    // No hit roll: the blow lands at once, on side 0.
    bool Fire(Component& component, AttackEvent* attack) const override;
    void ShotUpdate(Component& component, AttackEvent* attack, int32_t final) const override;
    void EndShot(Component& component, AttackEvent* attack) const override;
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;
};
