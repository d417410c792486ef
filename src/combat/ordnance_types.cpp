/*
 * Builds the weapon catalogue's ordnance entries. Small builder functions fill a WeaponConstants
 * in layers: a general one sets the shared values, then a more specific one overrides some of
 * them, so the later assignment wins. Each type's constructor passes the finished constants to its
 * base class, and MakeOrdnanceTypes creates the types and hands them to KeepTechnologyItem.
 * Launcher types forward their calls to shared launcher routines together with the component being
 * served. Standoffs instead keep a count in the component set, and mines lay objects rather than
 * being installed.
 */
#include "combat/ordnance_types.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "combat/mines.h"
#include "combat/weapon_display.h"
#include "combat/weapon_firing.h"
#include "galaxy/stars.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace {

// Rockets, missiles, torpedoes and the defensive launchers share the launcher timing.
WeaponConstants Launcher(const char* name, const char* className, int32_t size, int32_t capacity, int32_t range,
                         int32_t arc, int32_t damage, int32_t spread, DamageRoll roll) {
    // Fields not assigned here, such as cost, minRange, hitChance and blastRadius, keep whatever
    // WeaponConstants starts with, so a caller that needs other values must set them on the
    // returned copy.
    WeaponConstants k;
    k.name = name;
    k.className = className;
    k.size = size;
    k.capacity = capacity;
    k.maxRange = range;
    k.fireArc = arc;
    k.damage = damage;
    k.damageSpread = spread;
    k.roll = roll;
    k.flags = 8;
    k.shotDuration = 22;
    k.impactStep = 10;
    k.jitterAim = 0;
    k.attackEffect = 6;
    k.interceptable = 1;
    return k;
}

WeaponConstants DefensiveLauncher(const char* name, const char* className, int32_t range, int32_t damage,
                                  int32_t spread, DamageRoll roll) {
    // The overrides must follow this call, because Launcher has already set interceptable to 1.
    // The fixed arguments are size 1, capacity 40 and a full 360 arc.
    WeaponConstants k = Launcher(name, className, 1, 40, range, 360, damage, spread, roll);
    k.hitChance = 100;
    k.interceptable = 0;
    k.interceptStrength = 40;
    return k;
}

// Standoffs, the interstellar standoff and the mines: no firing, damage as given.
WeaponConstants Inert(const char* name, const char* className, int32_t size, int32_t cost, int32_t capacity,
                      int32_t damage, int32_t blastRadius) {
    WeaponConstants k;
    k.name = name;
    k.className = className;
    k.size = size;
    k.cost = cost;
    // ComponentDurability is read once, while the type is being constructed, not each time a
    // component is built.
    k.durability = 2 * ComponentDurability();
    k.capacity = capacity;
    k.maxRange = 1;
    k.damage = damage;
    k.roll = DamageRoll::Fixed;
    k.flags = 8;
    k.shotDuration = 20;
    k.blastRadius = blastRadius;
    k.interceptable = 1;
    return k;
}

// With a minimum range of 40 and a maximum of 70, a missile has a firing band 30 wide.
WeaponConstants MissileConstants(const char* name, int32_t damage, int32_t spread) {
    WeaponConstants k = Launcher(name, "Missile", 2, 20, 70, 100, damage, spread, DamageRoll::Field);
    k.sided = true;
    k.minRange = 40;
    k.attackEffect = 9;
    k.hitChance = 90;
    return k;
}

// The table gives torpedoes no spread: every torpedo hits for its full damage.
WeaponConstants TorpConstants(const char* name, int32_t damage) {
    // Here the band runs from 100 to 150, inside a narrow arc of 25. The shotDuration and
    // impactStep set below replace Launcher's 22 and 10.
    WeaponConstants k = Launcher(name, "Torp", 2, 25, 150, 25, damage, 0, DamageRoll::FieldSpread);
    k.sided = true;
    k.minRange = 100;
    k.shotDuration = 31;
    k.impactStep = 15;
    k.attackEffect = 3;
    k.blastRadius = 80;
    k.hitChance = 80;
    return k;
}

// No minRange is set, unlike for missiles and torpedoes.
WeaponConstants RocketConstants() {
    WeaponConstants k = Launcher("Pack Rockets", "Rockets", 2, 20, 60, 140, 6, 3, DamageRoll::FieldSpread);
    k.sided = true;
    k.hitChance = 85;
    k.targetRules = 0x1014;
    k.targetKinds = 0x1FF5;
    k.soundCueSet = 6;
    k.rating = 1;
    return k;
}

WeaponConstants MineConstants(const char* name, int32_t damage) {
    // The arguments after the class name are size 0, cost 100, capacity 1, the damage and blast
    // radius 35. The next lines then undo Inert's doubled durability and cut its shotDuration from
    // 20 to 8.
    WeaponConstants k = Inert(name, "Mine", 0, 100, 1, damage, 35);
    k.durability = ComponentDurability();
    k.standalone = 1;
    k.shotDuration = 8;
    k.attackEffect = 6;
    k.targetRules = 0x14;
    k.targetKinds = 0x1FF5;
    k.soundCueSet = 33;
    return k;
}

// Ownership of the new type passes to KeepTechnologyItem. The constants hold name pointers rather
// than copies, so names passed through here must outlive the type, as string literals do.
template <class T, class... Args>
void Keep(Args... args) {
    KeepTechnologyItem(std::make_unique<T>(args...));
}

}  // namespace

LauncherType::LauncherType(const char* code, const WeaponConstants& constants, int32_t streams)
    : WeaponType(code, constants), streams_(streams) {}

void LauncherType::UpdateTargeting(Component& component, int32_t, int32_t) const {
    LauncherUpdateTargeting(component);
}

int32_t LauncherType::DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component) const {
    return LauncherDrawStatus(canvas, x, y, mode, component);
}

int32_t LauncherType::AbsorbDamage(Component& component, int32_t hits) const {
    return LauncherAbsorbDamage(component, hits);
}

void LauncherType::StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const {
    // Missiles and torpedoes pass 0 streams and get the trail; pack rockets pass 5 and the
    // defensive launchers 2, 3 and 4.
    if (streams_ == 0) MissileTrail(canvas, component, attack);
    else StartProjectileShot(canvas, component, attack, streams_, 1);
}

PackRocketsType::PackRocketsType() : LauncherType("PaRo", RocketConstants(), 5) {}

MissileType::MissileType(const char* name, const char* code, int32_t damage, int32_t spread)
    : LauncherType(code, MissileConstants(name, damage, spread), 0) {}

TorpType::TorpType(const char* name, const char* code, int32_t damage)
    : LauncherType(code, TorpConstants(name, damage), 0) {}

DefensiveMissilesType::DefensiveMissilesType()
    : LauncherType("DeMi", DefensiveLauncher("Defensive Missiles", "Missile", 40, 4, 4, DamageRoll::FieldSpread), 2) {}

DefensiveTorpedoesType::DefensiveTorpedoesType()
    : LauncherType("DeTo", DefensiveLauncher("Defensive Torpedoes", "Torp", 40, 3, 2, DamageRoll::FieldSpread), 3) {}

DefensiveStandoffsType::DefensiveStandoffsType()
    : LauncherType("DeSt", DefensiveLauncher("Defensive Standoffs", "Standoff", 44, 5, 0, DamageRoll::Fixed), 4) {}

// Blast radius comes before damage in this parameter list but after it in Inert's, so swapping the
// two integers would compile unnoticed.
StandoffType::StandoffType(const char* name, const char* code, int32_t blastRadius, int32_t damage, int32_t)
    : InertOrdnanceType(code, Inert(name, "Standoff", 2, 60, 15, damage, blastRadius)) {}

// A component without a set skips the count but still gets the ordinary install. The call names
// WeaponType directly because the InertOrdnanceType override does nothing.
void StandoffType::OnInstall(Component& component) const {
    if (component.set) ++component.set->standoffLaunchers;
    WeaponType::OnInstall(component);
}

void StandoffType::OnRemove(Component& component) const {
    // The test for a positive count keeps an unmatched removal from driving it below zero.
    if (component.set && component.set->standoffLaunchers > 0) --component.set->standoffLaunchers;
    WeaponType::OnRemove(component);
}

// The numbers are size 1, cost 200, capacity 1, damage 300 and blast radius 128.
BombType::BombType() : InertOrdnanceType("Bomb", Inert("Interstellar Standoff", "Bomb", 1, 200, 1, 300, 128)) {}

MineType::MineType(const char* name, const char* code, int32_t damage)
    : InertOrdnanceType(code, MineConstants(name, damage)) {}

const char* MineType::Name(int32_t) const {
    // The buffer is shared by every mine type, so the next call that builds a star name overwrites
    // the last one; copy the text to keep it. Names over 79 characters are cut.
    static char text[80];
    // A star index runs from 0 to one less than the star count.
    if (ItemContextArg < 0 || ItemContextArg >= GetStarTableCount()) return PlainName();
    std::snprintf(text, sizeof text, "%s %s", GetStarName(ItemContextArg), PlainName());
    return text;
}

SpaceObject* MineType::InstallOnUnit(SpaceObject* unit) const {
    LayMines(unit);
    return nullptr;
}

// The sequence of Keep calls is the order in which items are handed over, so moving one changes
// the catalogue order. Within each family the code and name arrays are read with the same index
// and must stay in step.
void MakeOrdnanceTypes() {
    Keep<PackRocketsType>();
    const char* const missileCodes[] = {"NuMi", "N+Mi", "FuMi", "F+Mi", "AmMi", "A+Mi", "SiMi", "S+Mi"};
    const char* const missileNames[] = {"Nuclear Missiles",     "Adv Nuclear Missiles",    "Fusion Missiles",
                                        "Adv Fusion Missiles",  "Anti-matter Missiles",    "Adv Anti-matter Missiles",
                                        "Singularity Missiles", "Adv Singularity Missiles"};
    Keep<DefensiveMissilesType>();
    // Damage runs from 14 to 63 and spread from 2 to 9; at i = 3 the Adv Fusion Missiles get 35
    // and 5.
    for (int32_t i = 0; i < 8; ++i) Keep<MissileType>(missileNames[i], missileCodes[i], 14 + 7 * i, 2 + i);
    const char* const torpCodes[] = {"NuTo", "N+To", "FuTo", "F+To", "AmTo", "A+To", "SiTo", "S+To"};
    const char* const torpNames[] = {"Nuclear Torpedoes",     "Adv Nuclear Torpedoes",    "Fusion Torpedoes",
                                     "Adv Fusion Torpedoes",  "Anti-matter Torpedoes",    "Adv Anti-matter Torpedoes",
                                     "Singularity Torpedoes", "Adv Singularity Torpedoes"};
    Keep<DefensiveTorpedoesType>();
    // Damage climbs by 5 a step, from 10 to 45.
    for (int32_t i = 0; i < 8; ++i) Keep<TorpType>(torpNames[i], torpCodes[i], 10 + 5 * i);
    Keep<DefensiveStandoffsType>();
    const char* const codes[] = {"NuSt", "N+St", "FuSt", "F+St", "AmSt", "A+St", "SiSt", "S+St"};
    const char* const names[] = {"Nuclear Standoffs",     "Adv Nuclear Standoffs",    "Fusion Standoffs",
                                 "Adv Fusion Standoffs",  "Anti-matter Standoffs",    "Adv Anti-matter Standoffs",
                                 "Singularity Standoffs", "Adv Singularity Standoffs"};
    const int32_t fifth[] = {84, 84, 91, 91, 98, 98, 112, 112};
    // Integer division gives each plain and Adv pair the same blast radius: i = 4 and i = 5 both
    // yield 34. Damage still rises at every step, here 60 and then 70.
    for (int32_t i = 0; i < 8; ++i) Keep<StandoffType>(names[i], codes[i], 30 + 2 * (i / 2), 20 + 10 * i, fifth[i]);
    Keep<BombType>();
    const char* const mineCodes[] = {"NuMn", "FuMn", "AmMn", "SiMn"};
    const char* const mineNames[] = {"Nuclear Mines", "Fusion Mines", "Anti-matter Mines", "Singularity Mines"};
    // The four damages are 30, 60, 90 and 120.
    for (int32_t i = 0; i < 4; ++i) Keep<MineType>(mineNames[i], mineCodes[i], 30 * (i + 1));
}
