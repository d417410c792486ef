// The ram: a weapon that turns a moving ship into the blow. It strikes a target ahead within 20,
// lunges at it on screen, hurts it by the rammer's hull class and the side struck, hurts the
// rammer too, and throws both apart unless their shields hold them. The type catalogue makes it.
#pragma once
#include <cstdint>

#include "combat/weapon_type.h"

class RamType : public WeaponType {
public:
    RamType();
    const char* StatusText(const Component&) const override { return ""; }
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    void UpdateTargeting(Component& component, int32_t, int32_t) const override;
    int32_t DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component) const override;
    // The ram itself takes no damage: all of it passes on.
    int32_t AbsorbDamage(Component&, int32_t hits) const override { return hits; }
    bool Fire(Component& component, AttackEvent* attack) const override;
    void ShotUpdate(Component& component, AttackEvent* attack, int32_t final) const override;
    void EndShot(Component& component, AttackEvent* attack) const override;
    void GatherTargets(Component& component) const override;
    // The rammer's hull class / 2 + 3, whatever the maximum flag; 0 without a set.
    int32_t RollDamage(const Component* component, int32_t maximum) const override;
};
