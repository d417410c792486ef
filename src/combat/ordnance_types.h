// The ordnance weapon types: pack rockets, missiles, torpedoes and the three defensive launchers,
// which fire through the shared launcher routines, and the standoffs, the interstellar standoff and
// the mines, which never fire through the weapon cycle (a mine type lays Mine objects when built).
// The type catalogue makes one of each in its fixed order (weapon_types.cpp).
#pragma once
#include <cstdint>

#include "combat/weapon_type.h"

// The launcher classes share targeting, the reach drawing, exploding magazines and the trail.
class LauncherType : public WeaponType {
public:
    // streams 0: a single missile trail; otherwise StartProjectileShot with that many streams.
    LauncherType(const char* code, const WeaponConstants& constants, int32_t streams);
    void UpdateTargeting(Component& component, int32_t, int32_t) const override;
    int32_t DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;

private:
    int32_t streams_;
};

class PackRocketsType : public LauncherType {
public:
    PackRocketsType();
};

class MissileType : public LauncherType {
public:
    MissileType(const char* name, const char* code, int32_t damage, int32_t spread);
};

class TorpType : public LauncherType {
public:
    TorpType(const char* name, const char* code, int32_t damage);
};

class DefensiveMissilesType : public LauncherType {
public:
    DefensiveMissilesType();
};

class DefensiveTorpedoesType : public LauncherType {
public:
    DefensiveTorpedoesType();
};

class DefensiveStandoffsType : public LauncherType {
public:
    DefensiveStandoffsType();
};

// Standoffs, the interstellar standoff and mines: every firing slot answers 0 or does nothing.
class InertOrdnanceType : public WeaponType {
public:
    using WeaponType::WeaponType;
    void OnInstall(Component&) const override {}
    void OnRemove(Component&) const override {}
    void Update(Component&, int32_t) const override {}
    void UpdateTargeting(Component&, int32_t, int32_t) const override {}
    int32_t DrawStatus(uint16_t*, int32_t, int32_t, int32_t, Component&) const override { return 0; }
    int32_t AbsorbDamage(Component&, int32_t) const override { return 0; }
    void AddActionButton(const char*, PtrList*, Component&) const override {}
    void ComputeFiringParameters(Component&) const override {}
    bool OpenFire(Component&, SpaceObject*) const override { return false; }
    bool Fire(Component&, AttackEvent*) const override { return false; }
    void ShotUpdate(Component&, AttackEvent*, int32_t) const override {}
    void EndShot(Component&, AttackEvent*) const override {}
    void GatherTargets(Component&) const override {}
};

class StandoffType : public InertOrdnanceType {
public:
    StandoffType(const char* name, const char* code, int32_t blastRadius, int32_t damage, int32_t fifthValue);
    // The unit's standoff-launcher count goes with the launcher.
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    int32_t DrawStatus(uint16_t*, int32_t, int32_t, int32_t, Component&) const override { return 1; }
};

class BombType : public InertOrdnanceType {
public:
    BombType();
};

class MineType : public InertOrdnanceType {
public:
    MineType(const char* name, const char* code, int32_t damage);
    // "<star> <name>" while the build-target star is a star, else the name (one static buffer).
    const char* Name(int32_t mountSide) const override;
    // Lays or upgrades the mines of the build-target system (LayMines); nothing is installed.
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    int32_t AbsorbDamage(Component&, int32_t hits) const override { return hits; }
    // The plain type name, whatever the build target.
    const char* PlainName() const { return Constants().name; }
};

// The ordnance in catalogue order: pack rockets, the missiles, torpedoes, standoffs, the
// interstellar standoff and the mines.
void MakeOrdnanceTypes();
