/*
 * Registers eight fighter bays as weapon items that share one set of constants and differ in name,
 * code, charge and range. MakeFighterBays walks a table and hands one FighterWeaponType per row to
 * KeepTechnologyItem, giving up ownership.
 */
#include "combat/fighter_bays.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "combat/weapon_firing.h"
#include "galaxy/fighter.h"
#include "galaxy/personnel.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

WeaponConstants BayConstants(const char* name, int32_t chargeStep, int32_t rangeStep) {
    WeaponConstants k;
    k.name = name;
    k.className = "Fighter";
    k.size = 2;
    k.mountable = 1;
    k.cost = 100;
    k.durability = 8000;
    // Charge and range grow with the steps: the first row (2, 0) gives 40 and 60, the last (9, 14)
    // gives 180 and 74.
    k.charge = chargeStep * 20;
    k.repairable = 0;
    k.sortKey = 102;
    k.capacity = 10;
    k.maxRange = rangeStep + 60;
    k.fireArc = 70;
    k.roll = DamageRoll::Fixed;
    k.flags = 8;
    k.shotDuration = 21;
    k.impactStep = 9;
    k.jitterAim = 1;
    k.attackEffect = 6;
    k.interceptable = 1;
    return k;
}

}  // namespace

FighterWeaponType::FighterWeaponType(const char* name, const char* code, int32_t chargeStep, int32_t rangeStep)
    : WeaponType(code, BayConstants(name, chargeStep, rangeStep)) {
    // Copied into the object, cut to the buffer size if longer.
    std::snprintf(name_, sizeof name_, "%s", name);
}

const char* FighterWeaponType::StatusText(const Component& c) const {
    // One buffer serves all components, so the text holds until the next call; without a fighter
    // it reads 0.
    static char text[16];
    const Fighter* const fighter = AsFighter(c.fighter);
    std::snprintf(text, sizeof text, "%d", fighter ? PersonnelCount(&fighter->crew, PersonnelAllKinds) : 0);
    return text;
}

void FighterWeaponType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    // Draws when the component sits in the fighter's own set, not while the set belongs to another
    // unit.
    if (c.set && c.fighter && c.set->unit == c.fighter) StartProjectileShot(canvas, c, attack, 5, 0);
}

void MakeFighterBays() {
    struct Row {
        const char* code;
        const char* name;
        int32_t chargeStep, rangeStep;
    };
    static const Row rows[] = {
        {"NuFi", "Nuclear Fighters", 2, 0},       {"N+Fi", "Adv Nuclear Fighters", 3, 2},
        {"FuFi", "Fusion Fighters", 4, 4},        {"F+Fi", "Adv Fusion Fighters", 5, 6},
        {"AmFi", "Anti-matter Fighters", 6, 8},   {"A+Fi", "Adv Anti-matter Fighters", 7, 10},
        {"SiFi", "Singularity Fighters", 8, 12},  {"S+Fi", "Adv Singularity Fighters", 9, 14},
    };
    for (const Row& row : rows)
        KeepTechnologyItem(std::make_unique<FighterWeaponType>(row.name, row.code, row.chargeStep, row.rangeStep));
}
