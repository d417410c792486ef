// The direct-fire weapon kinds, whose shot goes straight from the unit to its target within one
// attack: beams, bolts, waves, guns and the defensive fighter flak, death rays. Each overrides the
// few slots where it differs from WeaponType (a beam's partial-charge damage, the conversion
// beams' and the waves' firing, the repulsor throw) and draws its own shot. The type catalogue
// makes one of each (weapon_types.cpp) and rates it last.
#pragma once
#include <cstdint>
#include <vector>

#include "combat/weapon_type.h"

// A shot's drawing routine: from (x0, y0) to (x1, y1) with the kind's palette of count entries.
using ShotDrawer = void (*)(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const int32_t* palette,
                            int32_t count);

class BeamType : public WeaponType {
public:
    // The last palette entry is a working entry: the drawing sets it to the shot's hit flag.
    BeamType(const char* code, const WeaponConstants& constants, bool doubled, ShotDrawer drawer,
             std::vector<uint16_t> palette);
    bool Fire(Component& component, AttackEvent* attack) const override;
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;

private:
    bool doubled_;
    ShotDrawer drawer_;
};

class BoltType : public WeaponType {
public:
    // Palette: the bolt sprite, then the step and the steps of the drawing.
    BoltType(const char* code, const WeaponConstants& constants, bool doubled, ShotDrawer drawer,
             std::vector<uint16_t> palette);
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;

private:
    bool doubled_;
    ShotDrawer drawer_;
};

class WaveType : public WeaponType {
public:
    // Palette: the sprite of the ring.
    WaveType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette);
    bool Fire(Component& component, AttackEvent* attack) const override;
    void EndShot(Component& component, AttackEvent* attack) const override;
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;
};

class RaysType : public WeaponType {
public:
    // Palette: core and edge colours and the bolt sprite at the hit.
    RaysType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette);
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;

    int32_t fifthValue = 40;  // a catalogue value no operation reads
};

// How a gun's shot is drawn.
enum class GunShot : uint8_t { RedTracer, ThreeTracers, RedThreeTracers, Particle, Phasor, Slug };

class GunType : public WeaponType {
public:
    GunType(const char* code, const WeaponConstants& constants, GunShot shot, bool doubled);
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;

private:
    GunShot shot_;
    bool doubled_;
};

// The part of a Repulsor Wave's hit that throws the target away from the shooter; the strength is
// the shooter's navigator value after its speed, 30 without one.
void RepulsorThrow(Component& component, AttackEvent* attack);
