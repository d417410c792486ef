/*
 * Works out what a weapon type's table values leave open: default slot values, damage rolls, a
 * rating, and the upkeep of a mounted copy. Defaults are derived through the virtual slots, so a
 * kind that overrides one slot also changes what depends on it. Installing and removing a
 * component keep the counts of its set and commander in step. Update then works in phases on the
 * shared set: phase 0 gathers ranges and settles charge-free weapons, phase 1 hands out energy,
 * and later phases add firepower for the weapons still active.
 */
#include "combat/weapon_type.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command/commander.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"

namespace {

// Indexes of the set's firepower sums.
constexpr int32_t FirepowerStationary = 0;
constexpr int32_t FirepowerMonsters = 1;
constexpr int32_t FirepowerMinRange = 2;
constexpr int32_t FirepowerOrdinary = 3;

// The sum is narrowed back to 16 bits, so a set's total has to stay below 32768.
void AddFirepower(ComponentSet* set, int32_t which, int32_t amount) {
    set->firepower[which] = static_cast<int16_t>(set->firepower[which] + amount);
}

// Ordinary firepower, or the minimum-range sum for the weapons counted there.
void AddRangeFirepower(const WeaponType& weapon, Component& c, bool needMinRange) {
    const int32_t amount = weapon.RollDamage(&c, 1);
    // A weapon with this rule never reaches the ordinary sum. In phase 0 it must also have a
    // minimum range, otherwise it counts in neither sum; phase 1 skips that test.
    const bool minRange = (weapon.targetRules & RuleMinRangeFirepower) && (!needMinRange || weapon.MinRange() != 0);
    if (weapon.targetRules & RuleMinRangeFirepower) {
        if (minRange) AddFirepower(c.set, FirepowerMinRange, amount);
        return;
    }
    AddFirepower(c.set, FirepowerOrdinary, amount);
}

// Magazines and shots doubled by the unit's special ability of that code.
int32_t DoubledBy(const Component& c, int32_t n, const char* code) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    // Without a set and a unit there is no ability to look up, so the single value stands.
    if (!c.set || !c.set->unit || !weapon) return n;
    return weapon->Size() != 0 && UnitHoldsAbility(c.set->unit, code) ? 2 * n : n;
}

int32_t ClampSide(int32_t side) { return side < 0 || side > 3 ? 0 : side; }

}  // namespace

WeaponType::WeaponType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette)
    : TechnologyItem(code),
      targetRules(constants.targetRules),
      targetKinds(constants.targetKinds),
      soundCueSet(constants.soundCueSet),
      palette_(std::move(palette)),
      k_(constants) {
    names_[0] = k_.name;
    names_[1] = k_.sided ? "Fwd " + names_[0] : names_[0];
    names_[2] = k_.sided ? "Aft " + names_[0] : names_[0];
    rating = k_.rating;
}

const char* WeaponType::Name(int32_t mountSide) const {
    // Side 0 takes names_[1] and side 1 takes names_[2]; other sides get the plain name.
    return (mountSide == 0 || mountSide == 1 ? names_[mountSide + 1] : names_[0]).c_str();
}

const char* WeaponType::StatusText(const Component& component) const {
    static char text[16];
    const int32_t capacity = GetAmmoCapacity(component);
    if (capacity == 0) return "";
    std::snprintf(text, sizeof text, "%d", capacity - component.roundsUsed);
    return text;
}

int32_t WeaponType::Mountable() const {
    if (k_.mountable != WeaponBase) return k_.mountable;
    return FireArc() != 360 ? 2 : 0;
}

int32_t WeaponType::Cost() const {
    if (k_.cost != WeaponBase) return k_.cost;
    return Capacity() != 0 ? 50 : 60;
}

int32_t WeaponType::JitterAim() const {
    if (k_.jitterAim != WeaponBase) return k_.jitterAim;
    return ImpactStep() != 1 ? 1 : 0;
}

int32_t WeaponType::AttackEffect(int32_t* showsHit) const {
    if (showsHit) *showsHit = k_.showsHit;
    return k_.attackEffect;
}

int32_t WeaponType::RollDamage(const Component* component, int32_t maximum) const {
    const int32_t spread = DamageSpread();
    switch (k_.roll) {
        // A charge of 24 with spread 6 gives 24 - Random(7), or 24 when the maximum is asked.
        case DamageRoll::Base: return ChargeNeeded() - (maximum || spread == 0 ? 0 : Random(spread + 1));
        case DamageRoll::Charged: return RollChargedDamage(*this, component, maximum);
        case DamageRoll::Field: return k_.damage - (maximum ? 0 : Random(spread + 1));
        case DamageRoll::FieldSpread: return k_.damage - (maximum || spread == 0 ? 0 : Random(spread));
        case DamageRoll::Fixed: return k_.damage;
        case DamageRoll::HullClass:
        case DamageRoll::Troops:
            // Both need what a unit carries (its hull, its pod's troops); no set, no damage.
            return 0;
    }
    return 0;
}

void WeaponType::OnInstall(Component& c) const {
    // A weapon with fixed damage needs its full charge, others need some charge, and one that
    // needs none is ready at once. Update lifts the inactive mark later.
    const bool ready = (ChargeNeeded() == 0 || c.charge != 0) && (FixedDamage() == 0 || c.charge >= ChargeNeeded());
    if (!ready) c.inactive = 1;
    if (Commander* const commander = ComponentCommander(c))
        commander->weaponCharge = static_cast<int16_t>(commander->weaponCharge + ChargeNeeded());
    if (c.mountSide == 2 || c.mountSide == 3) c.mountSide = 0;
    if (c.set) {
        // Only entries 0 and 1 are counted; a side outside them goes to entry 0. OnRemove must
        // choose the same entry or the counts drift.
        const int32_t side = ClampSide(c.mountSide) > 1 ? 0 : ClampSide(c.mountSide);
        ++c.set->weaponsPerSide[side];
        if (std::strcmp(ClassName(), "Assault") == 0 && c.set->assaultPods < 255) ++c.set->assaultPods;
    }
}

void WeaponType::OnRemove(Component& c) const {
    if (Commander* const commander = ComponentCommander(c))
        commander->weaponCharge = static_cast<int16_t>(commander->weaponCharge - ChargeNeeded());
    if (!c.set) return;
    const int32_t side = ClampSide(c.mountSide) > 1 ? 0 : ClampSide(c.mountSide);
    --c.set->weaponsPerSide[side];
    for (int8_t& count : c.set->weaponsPerSide) count = std::max<int8_t>(count, 0);
    if (std::strcmp(ClassName(), "Assault") == 0 && c.set->assaultPods > 0) --c.set->assaultPods;
}

void WeaponType::Update(Component& c, int32_t phase) const {
    ComponentSet* const set = c.set;
    if (!set || !set->unit || !IsStateNormal(set->unit)) return;
    if (phase == 0) {
        set->targetClasses |= targetKinds;
        // Ranges 20 and 60 give 40. A weapon without a minimum range gives 0, which pulls the
        // set's shortest value down to 0.
        const int32_t mid = MinRange() != 0 ? (MinRange() + MaxRange()) >> 1 : 0;
        if (mid < set->shortestMidRange) set->shortestMidRange = static_cast<int16_t>(mid);
        if (MaxRange() > set->longestRange) set->longestRange = static_cast<int16_t>(MaxRange());
        c.shotsThisFiring = 0;
        c.weaponState[0] = c.weaponState[1] = 0;
        // Weapons that need charge wait for phase 1, where the set's energy is shared out.
        if (ChargeNeeded() != 0) return;
        c.inactive = c.failed;
        if (ComponentFailureCheck(c, 0)) c.inactive = 1;
        if (!c.inactive) AddRangeFirepower(*this, c, true);
        return;
    }
    if (phase == 1) {
        if (c.destroyed) {
            c.inactive = 1;
            return;
        }
        // The set's energy goes to weapons in the order they are updated and is never drawn below
        // zero. Needing 20 with 5 stored and 9 available, a weapon takes 9, holds 14 and adds 6 to
        // weaponUnmet.
        const int32_t want = std::min(ChargeNeeded() - c.charge, set->energyAvailable);
        if (want > 0) {
            c.charge += want;
            set->energyAvailable -= want;
        }
        // With 14 of 20 stored, a fixed-damage weapon stays inactive while a charged one may fire.
        // A charge of 0 ends inactive, so this phase suits only weapons that need charge.
        if (c.charge == 0 || (FixedDamage() != 0 && c.charge < ChargeNeeded())) {
            c.inactive = 1;
        } else {
            if (ShotsPerFiring() != 0) c.shotsThisFiring = 0;
            c.inactive = c.failed;
            if (ComponentFailureCheck(c, 0)) c.inactive = 1;
        }
        if (Commander* const commander = ComponentCommander(c))
            commander->weaponUnmet = static_cast<int16_t>(commander->weaponUnmet + ChargeNeeded() - c.charge);
        if (!c.inactive) AddRangeFirepower(*this, c, false);
        return;
    }
    // Relies on the inactive mark left by phase 0 or 1, so those must run first.
    if (c.inactive) return;
    const int32_t amount = RollDamage(&c, 1);
    if (!(targetRules & RuleMobileOnly)) AddFirepower(set, FirepowerStationary, amount);
    if (!(targetRules & RuleNoSentries)) AddFirepower(set, FirepowerMonsters, amount);
}

int32_t WeaponType::AbsorbDamage(Component& c, int32_t hits) const { return WeaponAbsorbDamage(*this, c, hits); }

// Called from a constructor, the slots resolve to the class under construction, so overrides in a
// class derived further are not seen. Charge 20, spread 4, range 120, arc 25, interception 10,
// partial charge allowed and other values at their defaults: v is 37, then 40, value is 140, then
// 160, and the rating is 160 * 132 / 100 = 211.
void WeaponType::SetUpWeaponType() {
    // DfFi has the Fighter class but is rated like a gun, so its charge counts against it.
    const bool fighter = std::strcmp(ClassName(), "Fighter") == 0 && std::strcmp(code, "DfFi") != 0;
    const bool standoff = std::strcmp(ClassName(), "Standoff") == 0;
    const bool wave = std::strcmp(ClassName(), "Wave") == 0;
    const int32_t m = RollDamage(nullptr, 1);
    const int32_t s = DamageSpread();
    int32_t d = s != 0 ? s - 1 : 0;
    if (standoff && d == 0 && m > 5) d = m >> 1;
    int32_t v = m + (m - d);
    // The tenth is taken before any bonus, so a conversion beam, which gets it twice, goes from 73
    // to 87 at charge 40 and spread 8.
    int32_t t = v / 10;
    if (t < 1) t = 1;
    if (std::strcmp(code, "CoBe") == 0 || std::strcmp(code, "+oBe") == 0) v += t;
    if (FixedDamage() == 0 || fighter) v += t;
    if (targetRules & (RuleNoFighters | RuleNoOrdnance)) v -= t >> 1;
    const int32_t n = Capacity();
    if (n > 0 && n <= 8) v -= v >> 1;
    if (BlastRadius() != 0) v += (v >> 1) - (v >> 3);
    if (wave && m > 5) v -= v / 3;
    // A fixed hit chance shifts the range by its distance from 75: range 55 at 100 percent counts
    // as 80.
    int32_t r = HitChance() != 0 ? MaxRange() + HitChance() - 75 : MaxRange();
    if (HitChance() == 0 && fighter) r += r >> 1;
    const int32_t a = r + (FireArc() >> 1);
    int32_t p = (m * (Size() - 1)) >> 1;
    if (!fighter) p += ChargeNeeded();
    if (ChargeNeeded() == 0 && !fighter) p += m <= 5 ? v : v >> 2;
    if (m <= 5 && n > 0 && n < 20) p += v;
    // A magazine of 20 earns 20/50 of v, no magazine the full v.
    const int32_t k = n != 0 && !fighter ? n : 50;
    int32_t value = 3 * v - p + (k * v) / 50;
    if (InterceptStrength() != 0) value += v >> 1;
    if (Flags() & 0x2) value += v >> 1;
    if (Flags() & 0x400) value += v >> 1;
    if (Flags() & 0x1000) value += v;
    rating = value * (a * ShotsPerFiring()) / 100;
}

int32_t GetAmmoCapacity(const Component& component) {
    const WeaponType* const weapon = ComponentWeaponType(component);
    const int32_t n = weapon ? weapon->Capacity() : 0;
    if (n == 0) return 0;
    return DoubledBy(component, n, "#dmw");
}

int32_t GetShotsPerFiring(const Component& component) {
    const WeaponType* const weapon = ComponentWeaponType(component);
    if (!weapon) return 0;
    return DoubledBy(component, weapon->ShotsPerFiring(), "#dsw");
}

int32_t RollChargedDamage(const WeaponType& weapon, const Component* component, int32_t maximum) {
    const int32_t base = component ? component->charge : weapon.ChargeNeeded();
    if (base == 0) return 0;
    if (maximum) return base;
    const int32_t spread = weapon.DamageSpread();
    // A full charge of 20 with spread 4 gives 20 - Random(5), a partial 12 gives 12 - Random(2). A
    // result of 0 is raised to 1, so a charged shot never does nothing.
    const int32_t r = base == weapon.ChargeNeeded() || spread == 0 ? Random(spread + 1) : Random(2);
    return base - r == 0 ? 1 : base - r;
}

int32_t WeaponAbsorbDamage(const WeaponType& weapon, Component& c, int32_t hits) {
    const int32_t unit = weapon.DamageUnit();
    int32_t damage = hits == -1 ? 2 * unit : hits * unit;
    const int32_t room = weapon.Durability() - c.damage;
    int32_t passed = 0;
    if (room < damage) {
        // Only whole hits pass on. With unit 500, 1000 points of room and 3 hits, 1000 is absorbed
        // and 1 hit is returned.
        passed = unit != 0 ? (damage - room) / unit : 0;
        damage = room;
    }
    c.damage += damage;
    if (c.damage != 0 && ComponentFailureCheck(c, damage)) c.inactive = 1;
    // The failed mark outlasts this call: Update copies it into inactive.
    if (hits == -1 && RandomPercent() < 80) c.failed = 1;
    return passed;
}

const WeaponType* ComponentWeaponType(const Component& component) {
    const TechnologyItem* const type = ComponentType(component);
    if (!IsCategory(type, "Weapon")) return nullptr;
    return AsWeaponType(type);
}
