// Fighter bays: the weapon whose fighting its launched fighters do. The bay is counted, priced,
// sized and drawn as a weapon and gives the charge and range the fighters read, but it aims,
// fires and takes damage not at all. The type catalogue makes the eight bay types.
#pragma once
#include <cstdint>

#include "combat/weapon_type.h"

class FighterWeaponType : public WeaponType {
public:
    // ChargeNeeded = chargeStep x 20, MaxRange = rangeStep + 60.
    FighterWeaponType(const char* name, const char* code, int32_t chargeStep, int32_t rangeStep);

    const char* Name(int32_t) const override { return name_; }
    // The crew of the bay's fighter; "0" while it is aboard.
    const char* StatusText(const Component& component) const override;
    void OnInstall(Component&) const override {}
    void Update(Component&, int32_t) const override {}
    void UpdateTargeting(Component&, int32_t, int32_t) const override {}
    int32_t IsRepairable() const override { return 0; }
    // Every hit stops here and leaves the bay whole.
    int32_t AbsorbDamage(Component&, int32_t) const override { return 0; }
    int32_t DrawStatus(uint16_t*, int32_t, int32_t, int32_t, Component&) const override { return 1; }
    void AddActionButton(const char*, PtrList*, Component&) const override {}
    void ComputeFiringParameters(Component&) const override {}
    // Fighters attack on their own: the bay never starts an attack.
    bool OpenFire(Component&, SpaceObject*) const override { return false; }
    bool Fire(Component&, AttackEvent*) const override { return false; }
    void ShotUpdate(Component&, AttackEvent*, int32_t) const override {}
    void EndShot(Component&, AttackEvent*) const override {}
    // A fighter's own attack through its bay: five parallel strokes.
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;
    void GatherTargets(Component&) const override {}
    int32_t RollDamage(const Component*, int32_t) const override { return 0; }

private:
    char name_[32] = {};
};

// The eight bay types in catalogue order.
void MakeFighterBays();
