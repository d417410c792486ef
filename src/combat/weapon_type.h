// WeaponType: the item type of every weapon a unit can mount, with the constants that say how it
// aims, fires, hurts and is stopped, and its rating. One object per weapon code, made by the type
// catalogue; targeting, firing, attacks and the research candidate lists read these constants.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "technology/technology_item.h"

// How a shot's damage is rolled (the roll is left out when the maximum is asked).
enum class DamageRoll : uint8_t {
    Base,         // charge needed - Random(spread + 1)
    Charged,      // from the stored charge (beams without fixed damage)
    Field,        // damage - Random(spread + 1)
    FieldSpread,  // damage - Random(spread)
    Fixed,        // always damage
    HullClass,    // the ramming ship's hull class / 2 + 3; 0 without a set
    Troops,       // the troops aboard; 0 without a troops record
};

// A dash in the weapon tables: the base value of the slot.
constexpr int32_t WeaponBase = -1;

struct WeaponConstants {
    const char* name = "";
    const char* className = nullptr;  // none: "Weapon"
    bool sided = false;               // "Fwd " / "Aft " before the name on sides 0 and 1
    int32_t standalone = 0;
    int32_t size = 1;
    int32_t cost = WeaponBase;  // base: 50 with a magazine, else 60
    int32_t durability = 4000;
    int32_t sortKey = 100;
    int32_t repairable = 1;
    int32_t mountable = WeaponBase;  // base: 2 when the arc is not 360
    int32_t charge = 0;
    int32_t capacity = 0;
    int32_t shotsPerFiring = 1;
    int32_t fixedDamage = 1;
    int32_t maxRange = 0;
    int32_t minRange = 0;
    int32_t fireArc = 360;
    int32_t damageSpread = 0;
    int32_t damage = 0;
    DamageRoll roll = DamageRoll::Base;
    uint32_t flags = 0;
    int32_t shotDuration = 8;
    int32_t impactStep = WeaponBase;  // base: the shot duration
    int32_t jitterAim = WeaponBase;   // base: 1 unless the impact step is 1
    int32_t attackEffect = 7;
    int32_t blastRadius = 0;
    int32_t hitChance = 0;
    int32_t interceptable = 0;
    int32_t interceptStrength = 0;
    uint32_t targetRules = 0;
    uint32_t targetKinds = 8191;
    uint32_t soundCueSet = 0;
    bool computeRating = false;  // the direct-fire classes rate themselves
    int32_t rating = 0;
};

class WeaponType : public TechnologyItem {
public:
    WeaponType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette = {});

    int32_t IsStandalone() const override { return k_.standalone; }
    const char* CategoryName() const override { return "Weapon"; }
    const char* ClassName() const override { return k_.className ? k_.className : CategoryName(); }
    const char* Name(int32_t mountSide) const override;
    int32_t Size() const override { return k_.size; }
    int32_t Mountable() const override;
    int32_t Cost() const override;
    int32_t Durability() const override { return k_.durability; }
    int32_t ChargeNeeded() const override { return k_.charge; }
    int32_t IsRepairable() const override { return k_.repairable; }
    int32_t SortKey() const override { return k_.sortKey; }

    int32_t Capacity() const { return k_.capacity; }
    int32_t ShotsPerFiring() const { return k_.shotsPerFiring; }
    int32_t FixedDamage() const { return k_.fixedDamage; }
    int32_t MaxRange() const { return k_.maxRange; }
    int32_t MinRange() const { return k_.minRange; }
    int32_t FireArc() const { return k_.fireArc; }
    int32_t DamageSpread() const { return k_.damageSpread; }
    int32_t RollDamage(const Component* component, int32_t maximum) const;
    uint32_t Flags() const { return k_.flags; }
    int32_t ShotDuration() const { return k_.shotDuration; }
    int32_t ImpactStep() const { return k_.impactStep == WeaponBase ? ShotDuration() : k_.impactStep; }
    int32_t JitterAim() const;
    int32_t AttackEffect(int32_t* showsHit) const;
    int32_t BlastRadius() const { return k_.blastRadius; }
    int32_t HitChance() const { return k_.hitChance; }
    int32_t Interceptable() const { return k_.interceptable; }
    int32_t InterceptStrength() const { return k_.interceptStrength; }
    const std::vector<uint16_t>& Palette() const { return palette_; }
    // Draws the shot of the component's attack; the weapon kinds that show a shot draw their own.
    virtual void StartShotEffect(uint16_t* /*canvas*/, Component& /*component*/, AttackEvent* /*attack*/) const {}
    // Targeting and firing; the bases are in weapon_targeting.cpp and weapon_firing.cpp.
    virtual void ComputeFiringParameters(Component& component) const;
    virtual void UpdateTargeting(Component& component) const;
    virtual void GatherTargets(Component& component) const;
    virtual bool OpenFire(Component& component, SpaceObject* target) const;
    virtual bool Fire(Component& component, AttackEvent* attack) const;
    virtual void ShotUpdate(Component& component, AttackEvent* attack, int32_t final) const;
    virtual void EndShot(Component& component, AttackEvent* attack) const;
    virtual int32_t InterceptChance(Component& component, AttackEvent* incoming) const;
    // The reach on the map and the popup row (weapon_display.cpp).
    int32_t DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component) const override;
    void AddActionButton(const char* panel, PtrList* list, Component& component) const override;

    uint32_t targetRules;
    uint32_t targetKinds;
    uint32_t soundCueSet;

private:
    // The rating from the type's own operations.
    void SetUpWeaponType();

    WeaponConstants k_;
    std::string names_[3];  // plain, fore, aft
    std::vector<uint16_t> palette_;
};

// Makes the weapon types, serial indices 44..135 of the catalogue order.
void CreateWeaponTypes();
