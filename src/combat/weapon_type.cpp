#include "combat/weapon_type.h"

#include <cstring>

#include "engine/random.h"
#include "technology/components/component.h"

WeaponType::WeaponType(const char* code, const WeaponConstants& constants, std::vector<uint16_t> palette)
    : TechnologyItem(code),
      targetRules(constants.targetRules),
      targetKinds(constants.targetKinds),
      soundCueSet(constants.soundCueSet),
      k_(constants),
      palette_(std::move(palette)) {
    names_[0] = k_.name;
    names_[1] = k_.sided ? "Fwd " + names_[0] : names_[0];
    names_[2] = k_.sided ? "Aft " + names_[0] : names_[0];
    rating = k_.rating;
    if (k_.computeRating) SetUpWeaponType();
}

const char* WeaponType::Name(int32_t mountSide) const {
    return (mountSide == 0 || mountSide == 1 ? names_[mountSide + 1] : names_[0]).c_str();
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
    if (showsHit) *showsHit = 1;
    return k_.attackEffect;
}

int32_t WeaponType::RollDamage(const Component* component, int32_t maximum) const {
    const int32_t spread = DamageSpread();
    switch (k_.roll) {
        case DamageRoll::Base: return ChargeNeeded() - (maximum || spread == 0 ? 0 : Random(spread + 1));
        case DamageRoll::Charged: {
            const int32_t base = component ? component->charge : ChargeNeeded();
            if (base == 0) return 0;
            if (maximum) return base;
            const int32_t r = base == ChargeNeeded() || spread == 0 ? Random(spread + 1) : Random(2);
            return base - r == 0 ? 1 : base - r;
        }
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

void WeaponType::SetUpWeaponType() {
    const bool fighter = std::strcmp(ClassName(), "Fighter") == 0 && std::strcmp(code, "DfFi") != 0;
    const bool standoff = std::strcmp(ClassName(), "Standoff") == 0;
    const bool wave = std::strcmp(ClassName(), "Wave") == 0;
    const int32_t m = RollDamage(nullptr, 1);
    const int32_t s = DamageSpread();
    int32_t d = s != 0 ? s - 1 : 0;
    if (standoff && d == 0 && m > 5) d = m >> 1;
    int32_t v = m + (m - d);
    int32_t t = v / 10;
    if (t < 1) t = 1;
    if (std::strcmp(code, "CoBe") == 0 || std::strcmp(code, "+oBe") == 0) v += t;
    if (FixedDamage() == 0 || fighter) v += t;
    if (targetRules & 0x14) v -= t >> 1;
    const int32_t n = Capacity();
    if (n > 0 && n <= 8) v -= v >> 1;
    if (BlastRadius() != 0) v += (v >> 1) - (v >> 3);
    if (wave && m > 5) v -= v / 3;
    int32_t r = HitChance() != 0 ? MaxRange() + HitChance() - 75 : MaxRange();
    if (HitChance() == 0 && fighter) r += r >> 1;
    const int32_t a = r + (FireArc() >> 1);
    int32_t p = (m * (Size() - 1)) >> 1;
    if (!fighter) p += ChargeNeeded();
    if (ChargeNeeded() == 0 && !fighter) p += m <= 5 ? v : v >> 2;
    if (m <= 5 && n > 0 && n < 20) p += v;
    const int32_t k = n != 0 && !fighter ? n : 50;
    int32_t value = 3 * v - p + (k * v) / 50;
    if (InterceptStrength() != 0) value += v >> 1;
    if (Flags() & 0x2) value += v >> 1;
    if (Flags() & 0x400) value += v >> 1;
    if (Flags() & 0x1000) value += v;
    rating = value * (a * ShotsPerFiring()) / 100;
}
