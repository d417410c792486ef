// Shields: a shield covers one side (a ship's front or rear, a world's city) and takes the damage
// of a hit out of its charge. A screen holds against its own weapon classes and counts the others
// double; deflectors adapt, the absorption shield recovers part of what it takes, the Ram Shield
// stops rams only and the Invincible Shield any five attacks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/circles.h"
#include "engine/pixel_format.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"
#include "technology/item_types.h"

// Selects how the two-way and four-way sides are named: 0 gives Fwd and Aft, any other value Alpha
// to Delta.
int32_t ShieldSidesMode = 0;

namespace {

constexpr uint32_t RamShieldFlag = 0x100;
constexpr uint32_t InvincibleShieldFlag = 0x200;
// Index of the geometry word in which the Ram and Invincible Shields keep the hits they have left;
// they count these down instead of spending charge.
constexpr int32_t ChargesWord = 0;
constexpr int32_t RamCharges = 2;
constexpr int32_t InvincibleCharges = 5;
constexpr int8_t ShieldHitEffect = 2;

char gStatus[16];

int32_t SideCount(const SpaceObject* unit) { return unit && unit->IsCelestialBody() ? 4 : 2; }

// A hit without class bits counts as class 16. The result is therefore never 0, which matters
// because a link of 0 means that an adaptive shield has not yet settled on a class.
int32_t HitClass(uint32_t flags) {
    const uint32_t c = flags & HitClassBits;
    return c ? static_cast<int32_t>(c) : 16;
}

// 182 heading units make one degree, so a heading of 16380 gives 90. A unit without a navigator
// faces 0.
int32_t HeadingDegrees(const SpaceObject* unit) { return unit && unit->navigator ? unit->navigator->heading / 182 : 0; }

// The shield's mark goes on the city that carries its side on a world, else on the unit.
void MarkShieldHit(SpaceObject* unit, int32_t side) {
    if (!unit) return;
    SpaceObject* marked = unit;
    if (auto* const world = IsKind(unit, "World") ? dynamic_cast<World*>(unit) : nullptr) {
        const int32_t cities = PtrListCount(&world->cities);
        if (cities <= 0) return;
        // The side wraps round the number of cities: with 2 cities, side 3 marks the city at
        // position 1. A negative side counts as 0.
        marked = reinterpret_cast<SpaceObject*>(PtrListGetAt(&world->cities, std::max(side, 0) % cities));
        if (!marked) return;
    }
    marked->hitEffects = static_cast<int8_t>(marked->hitEffects | ShieldHitEffect);
}

// Only marks the component, which stays in its set until it is removed. Setting inactive as well
// makes AbsorbShot ignore it from the next hit on.
void Destroy(Component& c) {
    c.destroyed = 1;
    c.inactive = 1;
}

}  // namespace

ShieldType::ShieldType(const char* code, const char* name, int32_t itemRating, int32_t charge, int32_t resistanceMask,
                       int32_t size)
    : ConstantItemType(code, name, itemRating, ShieldConstants(charge, size)),
      resistanceMask_(resistanceMask),
      rule_(Rule::Screen) {
    const struct {
        const char* code;
        Rule rule;
    } rules[] = {{"SpDe", Rule::Adaptive},
                 {"MpDe", Rule::Full},
                 {"AbSh", Rule::Absorbing},
                 {"RaSh", Rule::Ram},
                 {"InSh", Rule::Invincible}};
    // A code that is not in the table keeps the Screen rule from the initializer list, the one
    // rule that uses resistanceMask_.
    for (const auto& r : rules)
        if (std::strcmp(code, r.code) == 0) rule_ = r.rule;
    const char* const words[6] = {"Fwd", "Aft", "Alpha", "Beta", "Gamma", "Delta"};
    // Entries 0 and 1 serve the two-sided naming and 2 to 5 the four-sided one, which is why Name
    // adds 2 to the side in the second case.
    for (int32_t i = 0; i < 6; ++i) sideNames_[i] = std::string(words[i]) + " " + name_;
}

// Bit 0 turns the side by 180 degrees and bit 1 by -90, so sides 0, 1, 2 and 3 give 0, 180, -90
// and 90. The result can be negative; callers wrap it after adding the heading.
int32_t MountSideAngle(int32_t side) { return ((side & 1) ? 180 : 0) + ((side & 2) ? -90 : 0); }

const char* ShieldType::Name(int32_t side) const {
    if (Size() != 1) return name_.c_str();
    if (ShieldSidesMode == 0 && (side == 0 || side == 1)) return sideNames_[side].c_str();
    if (ShieldSidesMode != 0 && side >= 0 && side <= 3) return sideNames_[2 + side].c_str();
    return name_.c_str();
}

const char* ShieldType::StatusText(const Component& c) const {
    if (rule_ != Rule::Ram && rule_ != Rule::Invincible) return ConstantItemType::StatusText(c);
    if (c.inactive) return "";
    // The text lives in one shared buffer, so the next Ram or Invincible status overwrites it.
    std::snprintf(gStatus, sizeof gStatus, "%d", c.geometry[ChargesWord]);
    return gStatus;
}

void ShieldType::SetInactive(Component& c, int32_t flag) const {
    // These two ignore outside switching, so DisruptComponents leaves them on. In AbsorbShot they
    // go inactive once their hits are used up.
    if (rule_ == Rule::Ram || rule_ == Rule::Invincible) return;
    ConstantItemType::SetInactive(c, flag);
}

void ShieldType::OnInstall(Component& c) const {
    ComponentSet* const set = c.set;
    if (!set) return;
    SpaceObject* const unit = set->unit;
    if (rule_ == Rule::Ram) {
        c.inactive = 0;
        c.geometry[ChargesWord] = RamCharges;
        if (unit) unit->unitFlags |= RamShieldFlag;
        return;
    }
    if (rule_ == Rule::Invincible) {
        c.inactive = 0;
        c.geometry[ChargesWord] = InvincibleCharges;
        // This shield covers all sides at once and so counts on each of them, 4 on a celestial
        // body and 2 elsewhere, whatever its mountSide.
        for (int32_t side = 0; side < SideCount(unit); ++side) ++set->shieldsPerSide[side];
        if (unit) unit->unitFlags |= InvincibleShieldFlag;
        return;
    }
    // A shield that needs charge but arrives with none starts switched off; Update switches it on
    // once it holds some.
    c.inactive = ChargeNeeded() == 0 || c.charge > 0 ? 0 : 1;
    // The commander's total grows by the full demand, not by the charge still missing. OnRemove
    // subtracts the same amount, so ChargeNeeded has to give the same value at both times.
    if (Commander* const commander = ComponentCommander(c))
        commander->shieldCharge = static_cast<int16_t>(commander->shieldCharge + ChargeNeeded());
    if (Size() == 1 && c.mountSide >= 0 && c.mountSide < 4) ++set->shieldsPerSide[c.mountSide];
}

void ShieldType::OnRemove(Component& c) const {
    ComponentSet* const set = c.set;
    if (!set) return;
    SpaceObject* const unit = set->unit;
    if (rule_ == Rule::Ram) {
        if (unit) unit->unitFlags &= ~RamShieldFlag;
        return;
    }
    if (rule_ == Rule::Invincible) {
        // The loop covers the whole array, including sides that OnInstall did not count for a
        // two-sided unit, so the test keeps those from falling below zero.
        for (int8_t& count : set->shieldsPerSide)
            if (count > 0) --count;
        if (unit) unit->unitFlags &= ~InvincibleShieldFlag;
        return;
    }
    if (Commander* const commander = ComponentCommander(c))
        commander->shieldCharge = static_cast<int16_t>(commander->shieldCharge - ChargeNeeded());
    if (Size() == 1 && c.mountSide >= 0 && c.mountSide < 4) --set->shieldsPerSide[c.mountSide];
}

void ShieldType::Update(Component& c, int32_t phase) const {
    const SpaceObject* const unit = ComponentUnit(c);
    if (!c.set || !unit || !IsStateNormal(unit)) return;
    if (phase == 0) {
        // Phase 0 forgets the class an adaptive shield had settled on; the next hit it takes
        // chooses a new one.
        c.link = 0;
        return;
    }
    if (phase != 1) return;
    // Charging comes before the tests below, which decide by the charge held afterwards. What the
    // pool could not supply is booked at the end.
    const int32_t missing = ChargeFromPool(*this, c);
    if (c.charge == 0) {
        ConstantItemType::SetInactive(c, 1);
    } else {
        // The flag first follows the failed state, so a shield that has recovered comes back on; a
        // new failure in the check below switches it off again.
        ConstantItemType::SetInactive(c, c.failed);
        if (ComponentFailureCheck(c, 0)) ConstantItemType::SetInactive(c, 1);
    }
    BookUnmetCharge(c, missing, &Commander::shieldUnmet);
}

int32_t ShieldType::AbsorbDamage(Component& c, int32_t hits) const {
    if (hits == 0) return 0;
    // A shield of size 0 takes no component damage and hands the hits back unchanged.
    if (Size() == 0) return hits;
    return TakeComponentDamage(*this, c, hits, true);
}

// Takes a real shot: it lowers the hit's damage and also spends charge or remaining hits, sets
// marks and may destroy the shield. OnAttack changes only the hit.
void ShieldType::AbsorbShot(Component& c, AttackEvent* attack) const {
    SpaceObject* const unit = ComponentUnit(c);
    if (rule_ == Rule::Ram) {
        // A ram, or a blow without an attack record (a ram is dealt that way).
        if (c.inactive || (attack && !(attack->hit.flags & HitRam))) return;
        if (attack) HitResultDamage(&attack->hit, 0);
        if (unit) unit->hitEffects = static_cast<int8_t>(unit->hitEffects | ShieldHitEffect);
        // The whole ram is stopped whatever its damage, and each one costs a single count: from 2,
        // the first leaves 1 and the second destroys the shield.
        if (--c.geometry[ChargesWord] <= 0) Destroy(c);
        return;
    }
    // Without an attack there is no hit to take.
    if (!attack) return;
    HitResult& hit = attack->hit;
    if (rule_ == Rule::Invincible) {
        if (c.inactive) return;
        // A hit that passes shields goes through this one too, unless it also carries the flag
        // that lets the Invincible Shield stop it.
        if ((hit.flags & HitPassesShields) && !(hit.flags & HitStoppedByInvincible)) return;
        HitResultDamage(&hit, 0);
        // On a world the mark goes on the object the attack was aimed at, not on the world itself.
        SpaceObject* const marked = unit && IsKind(unit, "World") ? GetAttackTarget(attack) : unit;
        if (marked) marked->hitEffects = static_cast<int8_t>(marked->hitEffects | ShieldHitEffect);
        if (--c.geometry[ChargesWord] > 0) return;
        Destroy(c);
        Commander* const commander = unit ? unit->commander.get() : nullptr;
        if (commander && c.set) {
            // The shield still counts on its sides until its removal, yet it is gone.
            --c.set->shieldsPerSide[0];
            RaiseServiceRequests(commander, unit, ComponentType(c) ? ComponentType(c)->serial : -1);
            // The count is restored because OnRemove will subtract this shield later. With two
            // shields counted on side 0, leaving it at 1 would bring it to 0 on removal although
            // one shield remains.
            ++c.set->shieldsPerSide[0];
        }
        return;
    }
    if ((hit.flags & HitPassesShields) || hit.damage == 0 || c.inactive) return;
    const int32_t cls = HitClass(hit.flags);
    bool weak = false;
    if (rule_ == Rule::Screen) {
        weak = (cls & resistanceMask_) == 0;
    } else if (rule_ == Rule::Adaptive) {
        // The first hit since the last phase 0 sets the class the shield adapts to. That hit is
        // never weak, while later hits of another class are.
        if (c.link == 0) c.link = cls;
        weak = cls != c.link;
    }
    // Doubling applies only against the charge, and what gets through is halved again below. A
    // weak hit of 30 on a charge of 40 counts as 60: 40 is absorbed, 20 is left over and 10 passes
    // on.
    int32_t damage = static_cast<int32_t>(hit.damage) * (weak ? 2 : 1);
    // Must come before the charge is spent, or a hit that empties the shield would leave no mark.
    // A shield already empty shows none.
    if (c.charge > 0) MarkShieldHit(unit, c.mountSide);
    int32_t absorbed = 0;
    if (c.charge < damage) {
        absorbed = c.charge;
        damage -= c.charge;
        if (weak) damage /= 2;
        c.charge = 0;
    } else {
        absorbed = damage;
        c.charge -= damage;
        damage = 0;
    }
    // About a tenth of the absorbed damage returns as charge, rounded up from a remainder of 7: 26
    // gives 2, 27 gives 3. Even a shield just emptied gets this back, and the sum never exceeds
    // ChargeNeeded.
    if (rule_ == Rule::Absorbing) c.charge = std::min(c.charge + (absorbed + 3) / 10, ChargeNeeded());
    HitResultDamage(&hit, damage);
    if (Commander* const commander = ComponentCommander(c)) commander->shieldHitMark = 1;
}

void ShieldType::OnAttack(Component& c, HitResult& hit) const {
    if (rule_ == Rule::Ram) {
        if (hit.flags & HitRam) HitResultDamage(&hit, 0);
        return;
    }
    if (rule_ == Rule::Invincible) {
        HitResultDamage(&hit, 0);
        return;
    }
    if ((hit.flags & HitPassesShields) || hit.damage == 0 || c.inactive) return;
    const int32_t cls = HitClass(hit.flags);
    bool weak = false;
    if (rule_ == Rule::Screen) weak = (cls & resistanceMask_) == 0;
    else if (rule_ == Rule::Adaptive) weak = cls != c.link;
    const int32_t damage = static_cast<int32_t>(hit.damage) * (weak ? 2 : 1);
    // Same arithmetic as in AbsorbShot, in one step and with the charge left alone: a weak 30 on a
    // charge of 40 passes (60 - 40) / 2 = 10.
    const int32_t passed = damage > c.charge ? (damage - c.charge) / (weak ? 2 : 1) : 0;
    HitResultDamage(&hit, passed);
}

int32_t ShieldType::DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t, Component& c) const {
    if (!IsComponentUnitInFocus(c)) return 0;
    const SpaceObject* const unit = ComponentUnit(c);
    const StarSystem* const system = unit ? GetStarSystem(unit->GetStarIndex()) : nullptr;
    const int32_t radius = ItemContextArg * 5 + 18;
    if (rule_ == Rule::Invincible) {
        // The colour follows the hits left out of 5, so 3 left gives 60 percent.
        const uint16_t colour =
            c.inactive ? UiColours[14] : PercentColour(c.geometry[ChargesWord] * 100 / InvincibleCharges);
        // Two half circles set 180 degrees apart close the ring, since this shield covers all
        // sides.
        const int32_t a = ScreenSideOffset(system, HeadingDegrees(unit));
        DrawArcDots(canvas, x, y, radius, a, 180, colour);
        DrawArcDots(canvas, x, y, radius, WrapDegrees(a + 180), 180, colour);
        return 1;
    }
    if (Size() != 1) return 0;
    const int32_t percent = ChargeNeeded() > 0 ? c.charge * 100 / ChargeNeeded() : 0;
    // Whole-number division makes a charge below one percent count as 0, so 1 of 200 is drawn in
    // the same colour as an inactive shield.
    const uint16_t colour = c.inactive || percent == 0 ? UiColours[15] : PercentColour(percent);
    if (unit && (unit->kindFlags & KindWorld)) {
        DrawArcDots(canvas, x, y, radius, 0, 360, colour);
        return 1;
    }
    // Heading plus side can leave the range of one turn, so it is wrapped: heading 350 and side 1
    // give 530, which becomes 170.
    const int32_t angle = WrapDegrees(HeadingDegrees(unit) + MountSideAngle(c.mountSide));
    DrawArcDots(canvas, x, y, radius, ScreenSideOffset(system, angle), 180, colour);
    return 1;
}
