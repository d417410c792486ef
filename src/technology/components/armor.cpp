// Armor: every type has the same pool of damage points and lasts as many hits as its rating. A hit
// is converted into points, and the hits that find no room pass on. Power Armor takes shots by the
// same rule: letting them all through would make the better armor worthless.
#include <algorithm>

#include "combat/hit_result.h"
#include "command/navigation/navigator.h"
#include "engine/circles.h"
#include "galaxy/space_object.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"
#include "technology/item_types.h"

namespace {

constexpr int8_t ArmorHitEffect = 1;

struct Absorbed {
    int32_t points;
    int32_t passed;
};

Absorbed Absorb(const TechnologyItem& type, const Component& c, int32_t hits) {
    const int32_t unit = std::max(type.DamageUnit(), 1);
    const int32_t room = std::max(type.Durability() - c.damage, 0);
    const int32_t points = hits * unit;
    if (room < points) return {room, (points - room) / unit};
    return {points, 0};
}

}  // namespace

void ArmorType::OnInstall(Component& c) const {
    if (!c.set) return;
    c.inactive = 0;
    ++c.set->armor;
}

void ArmorType::OnRemove(Component& c) const {
    if (c.set) --c.set->armor;
}

void ArmorType::AbsorbShot(Component& c, AttackEvent* attack) const {
    // Without an attack there is no hit to take.
    if (!attack) return;
    HitResult& hit = attack->hit;
    const int32_t hits = HitResultDamage(&hit, -1);
    if ((hit.flags & HitPassesArmor) || hits <= 0) return;
    if (Durability() - c.damage > 0) {
        SpaceObject* const unit = ComponentUnit(c);
        SpaceObject* const marked = unit && IsKind(unit, "World") ? GetAttackTarget(attack) : unit;
        if (marked) marked->hitEffects = static_cast<int8_t>(marked->hitEffects | ArmorHitEffect);
    }
    const Absorbed a = Absorb(*this, c, hits);
    c.damage += a.points;
    HitResultDamage(&hit, a.passed);
}

int32_t ArmorType::AbsorbDamage(Component& c, int32_t hits) const {
    if (hits <= 0) return 0;
    const Absorbed a = Absorb(*this, c, hits);
    c.damage += a.points;
    return a.passed;
}

void ArmorType::OnAttack(Component& c, HitResult& hit) const {
    const int32_t hits = HitResultDamage(&hit, -1);
    if ((hit.flags & HitPassesArmor) || hits <= 0) return;
    HitResultDamage(&hit, Absorb(*this, c, hits).passed);
}

int32_t ArmorType::DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t, Component& c) const {
    if (!IsComponentUnitInFocus(c)) return 0;
    const SpaceObject* const unit = ComponentUnit(c);
    const int32_t heading = unit && unit->navigator ? unit->navigator->heading / 182 : 0;
    DrawCircleDots(canvas, x, y, ItemContextArg * 5 + 18, PercentColour(ComponentCondition(c)), heading);
    return 1;
}
