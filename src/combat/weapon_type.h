// WeaponType: the item type of every weapon a unit can mount, with the operations that say how it
// aims, fires, hurts and is stopped, its rating, its magazine and the per-tick life of a mounted
// copy. One object per weapon code, made by the type catalogue; the weapon kinds (beams, bolts,
// waves, guns, rays, ...) derive from it and override the slots that differ. Targeting, firing,
// attacks and the research candidate lists call through these slots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "technology/technology_item.h"

class SpaceObject;
struct AttackEvent;

// How a shot's damage is rolled by a type without a kind of its own (the roll is left out when
// the maximum is asked).
enum class DamageRoll : uint8_t {
    Base,         // charge needed - Random(spread + 1)
    Charged,      // from the stored charge (RollChargedDamage)
    Field,        // damage - Random(spread + 1)
    FieldSpread,  // damage - Random(spread)
    Fixed,        // always damage
    HullClass,    // the ramming ship's hull class / 2 + 3; 0 without a set
    Troops,       // the troops aboard; 0 without a troops record
};

// A dash in the weapon tables: the base value of the slot.
constexpr int32_t WeaponBase = -1;

// TargetRules bits.
constexpr uint32_t RuleStationaryOnly = 0x1;
constexpr uint32_t RuleMobileOnly = 0x2;
constexpr uint32_t RuleNoFighters = 0x4;
constexpr uint32_t RuleNoSentries = 0x8;
constexpr uint32_t RuleNoOrdnance = 0x10;
constexpr uint32_t RuleOnlyStorm = 0x20;
constexpr uint32_t RuleOnlyLightningStorm = 0x40;
constexpr uint32_t RuleOnlySunflowers = 0x80;
constexpr uint32_t RuleOnlyShips = 0x100;
constexpr uint32_t RuleOnlyCities = 0x200;
constexpr uint32_t RulePointDefence = 0x400;
constexpr uint32_t RuleMinRangeFirepower = 0x4000;

// The values a type's slots answer; the kinds fill them in their constructors.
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
    int32_t showsHit = 1;
    int32_t blastRadius = 0;
    int32_t hitChance = 0;
    int32_t interceptable = 0;
    int32_t interceptStrength = 0;
    uint32_t targetRules = 0;
    uint32_t targetKinds = 8191;
    uint32_t soundCueSet = 0;
    int32_t rating = 0;  // kept unless the kind rates itself (SetUpWeaponType)
};

// --- Base bodies of the targeting and firing slots, and the shot helpers the kinds share ---
// Targeting (combat/weapon_targeting.cpp).
void WeaponComputeFiringParameters(Component& component);
void WeaponUpdateTargeting(Component& component);
void WeaponGatherTargets(Component& component);
bool WeaponOpenFire(Component& component, SpaceObject* target);
// Firing (combat/weapon_firing.cpp). WeaponFire is true when the hit has already landed.
bool WeaponFire(Component& component, AttackEvent* attack);
void WeaponShotUpdate(Component& component, AttackEvent* attack, int32_t final);
void WeaponEndShot(Component& component, AttackEvent* attack);
int32_t WeaponInterceptChance(Component& component, AttackEvent* incoming);
int32_t ComputeShotDamage(Component& component, AttackEvent* attack, int32_t* used);
void ConsumeShot(Component& component, int32_t used, int32_t refundDivisor);
int32_t AdjustHitChance(Component& component, SpaceObject* target, int32_t chance);
// Aim of the unit's last attack (SpaceObject.lastAttackId).
void AimOnHit(Component& component);
void AimOnMiss(Component& component);
void AimAtInterceptPoint(AttackEvent* attack);
// Whether the attack is the one the point-defence weapons are shooting at (CurrentAttackId).
bool IsInterceptedAttack(const AttackEvent* attack);

class WeaponType : public TechnologyItem {
public:
    WeaponType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette = {});

    // TechnologyItem slots.
    const WeaponType* AsWeapon() const override { return this; }
    int32_t IsStandalone() const override { return k_.standalone; }
    const char* CategoryName() const override { return "Weapon"; }
    const char* ClassName() const override { return k_.className ? k_.className : CategoryName(); }
    const char* Name(int32_t mountSide) const override;
    // With a magazine the shots left ("%d", one static buffer), else "".
    const char* StatusText(const Component& component) const override;
    int32_t Size() const override { return k_.size; }
    int32_t Mountable() const override;
    int32_t Cost() const override;
    int32_t Durability() const override { return k_.durability; }
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    // The two further values are the set's steering step; weapons ignore them.
    void UpdateTargeting(Component& component, int32_t, int32_t) const override { WeaponUpdateTargeting(component); }
    int32_t ChargeNeeded() const override { return k_.charge; }
    int32_t IsRepairable() const override { return k_.repairable; }
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    int32_t SortKey() const override { return k_.sortKey; }

    // WeaponType slots, in slot order.
    virtual int32_t Capacity() const { return k_.capacity; }
    virtual int32_t ShotsPerFiring() const { return k_.shotsPerFiring; }
    // Nonzero: a shot's damage is rolled from the type and a full charge is needed to fire.
    virtual int32_t FixedDamage() const { return k_.fixedDamage; }
    virtual int32_t MaxRange() const { return k_.maxRange; }
    virtual int32_t MinRange() const { return k_.minRange; }
    virtual int32_t FireArc() const { return k_.fireArc; }
    virtual void ComputeFiringParameters(Component& component) const { WeaponComputeFiringParameters(component); }
    virtual bool OpenFire(Component& component, SpaceObject* target) const { return WeaponOpenFire(component, target); }
    virtual bool Fire(Component& component, AttackEvent* attack) const { return WeaponFire(component, attack); }
    virtual void ShotUpdate(Component& component, AttackEvent* attack, int32_t final) const {
        WeaponShotUpdate(component, attack, final);
    }
    virtual void EndShot(Component& component, AttackEvent* attack) const { WeaponEndShot(component, attack); }
    // Draws the shot of the attack, every frame while it is shown; the kinds that show one draw it.
    virtual void StartShotEffect(uint16_t* /*canvas*/, Component& /*component*/, AttackEvent* /*attack*/) const {}
    virtual void GatherTargets(Component& component) const { WeaponGatherTargets(component); }
    virtual int32_t DamageSpread() const { return k_.damageSpread; }
    // component may be none; maximum nonzero leaves the random part out.
    virtual int32_t RollDamage(const Component* component, int32_t maximum) const;
    // The hit-flag word ORed into the attack's hit.
    virtual uint32_t Flags() const { return k_.flags; }
    // The attacker timer when the weapon fires, and its value when the hit lands.
    virtual int32_t ShotDuration() const { return k_.shotDuration; }
    virtual int32_t ImpactStep() const { return k_.impactStep == WeaponBase ? ShotDuration() : k_.impactStep; }
    virtual int32_t JitterAim() const;
    // The attack's effect kind; showsHit (may be none) receives whether the hit is shown.
    virtual int32_t AttackEffect(int32_t* showsHit) const;
    virtual int32_t BlastRadius() const { return k_.blastRadius; }
    // A fixed hit chance in percent; 0 = by distance.
    virtual int32_t HitChance() const { return k_.hitChance; }
    virtual int32_t Interceptable() const { return k_.interceptable; }
    // Nonzero: a point-defence weapon with this base interception chance.
    virtual int32_t InterceptStrength() const { return k_.interceptStrength; }
    virtual int32_t InterceptChance(Component& component, AttackEvent* incoming) const {
        return WeaponInterceptChance(component, incoming);
    }
    // A fighter bay's crew loader: moves up to most people from the unit's crew (a world's
    // people) into the bay's fighter, keeping reserve aboard; the number loaded. No fighter type
    // takes crew yet.
    virtual int32_t LoadFighterCrew(Component& /*component*/, SpaceObject* /*unit*/, int32_t /*most*/,
                                    int32_t /*reserve*/) const {
        return 0;
    }
    // The reach on the map and the popup row (weapon_display.cpp).
    int32_t DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component) const override;
    void AddActionButton(const char* panel, PtrList* list, Component& component) const override;

    const std::vector<uint16_t>& Palette() const { return palette_; }
    const WeaponConstants& Constants() const { return k_; }

    uint32_t targetRules;
    uint32_t targetKinds;
    uint32_t soundCueSet;

protected:
    // The rating from the type's own slots; the rating kinds call it last in their constructors.
    void SetUpWeaponType();
    // Working entries of the palette are written while a shot is drawn.
    mutable std::vector<uint16_t> palette_;

private:
    WeaponConstants k_;
    std::string names_[3];  // plain, fore, aft
};

// The magazine size and the shots per firing of a mounted weapon, doubled by the unit's "#dmw" and
// "#dsw" for weapons of nonzero size.
int32_t GetAmmoCapacity(const Component& component);
int32_t GetShotsPerFiring(const Component& component);
// The damage roll of the weapons whose damage is their stored charge.
int32_t RollChargedDamage(const WeaponType& weapon, const Component* component, int32_t maximum);
// The base AbsorbDamage: hits -1 is an overuse (twice the damage unit, failing four times in five).
int32_t WeaponAbsorbDamage(const WeaponType& weapon, Component& component, int32_t hits);
// The weapon type of a component; none for any other type.
const WeaponType* ComponentWeaponType(const Component& component);

// Makes the weapon types, serial indices 44..135 of the catalogue order.
void CreateWeaponTypes();
