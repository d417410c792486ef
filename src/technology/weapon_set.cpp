/*
 * Runs the weapons of a component set as a group: it gathers their targets, lets them try to stop
 * an incoming shot, hands the steps of an attack to the weapon that fires it, and draws arcs and
 * rings. Weapon code goes through WeaponAt, which turns an index into a component and its
 * WeaponType, or gives nothing, so loops pass over entries that do not fit. An attack knows its
 * weapon by the index in its source field, so ForgetRemovedWeapon has to run when a component
 * leaves the set. RetargetWeapons rebuilds the shared target list and drops the selection with it.
 */
#include "technology/weapon_set.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/hit_result.h"
#include "combat/weapon_firing.h"
#include "combat/weapon_targeting.h"
#include "combat/weapon_type.h"
#include "command/close_threat.h"
#include "command/commander.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/fighters.h"
#include "technology/technology_item.h"

namespace {

// FireSelectedWeapon tests for the same 99 through its own constant, so the two must change
// together.
constexpr int32_t NoWeapon = 99;
// More tries than any weapon gets at one shot: a weapon that never runs dry stops here.
constexpr int32_t MostInterceptTries = 64;

// Writes out only when it also returns a weapon, so callers may use the component once the result
// is not null. A missing component, one not in use, or one of another category gives null.
const WeaponType* WeaponAt(ComponentSet* set, int32_t index, Component** out) {
    Component* const c = GetComponent(set, index);
    if (!c || !c->inUse) return nullptr;
    const TechnologyItem* const type = ComponentType(*c);
    if (!IsCategory(type, "Weapon")) return nullptr;
    const auto* const weapon = AsWeaponType(type);
    if (weapon && out) *out = c;
    return weapon;
}

bool SureHit(const WeaponType& weapon) { return (weapon.targetRules & 0x400) != 0; }

// A weapon without fixed damage counts as a charge weapon; WeaponMayIntercept then looks at the
// charge its component holds.
bool ChargeWeapon(const WeaponType& weapon) { return weapon.FixedDamage() == 0; }

// Returns a copy, so a walk that fires weapons or gathers targets keeps its order even if the
// set's own list is rebuilt meanwhile.
std::vector<int8_t> WeaponList(ComponentSet* set) { return GetCategoryList(set, ListWeapons); }

// The list itself, for the counts that change nothing while they walk it: they run for every
// ship every date unit in battle and must not copy it.
const std::vector<int8_t>& ReadWeaponList(ComponentSet* set) { return GetCategoryList(set, ListWeapons); }

}  // namespace

// The attacker check matters because source is an index into the attacker's set and would name an
// unrelated component in another one. The forwarders below rely on the category test in WeaponAt
// for their static_cast to WeaponType.
Component* AttackWeapon(ComponentSet* set, const AttackEvent* attack) {
    if (!set || !attack || attack->attacker != set->unit) return nullptr;
    Component* c = nullptr;
    return WeaponAt(set, attack->source, &c) ? c : nullptr;
}

bool ComponentFire(ComponentSet* set, AttackEvent* attack) {
    Component* const c = AttackWeapon(set, attack);
    return c && static_cast<const WeaponType*>(ComponentType(*c))->Fire(*c, attack);
}

void ComponentShotUpdate(ComponentSet* set, AttackEvent* attack, int32_t final) {
    if (Component* const c = AttackWeapon(set, attack))
        static_cast<const WeaponType*>(ComponentType(*c))->ShotUpdate(*c, attack, final);
}

void ComponentEndShot(ComponentSet* set, AttackEvent* attack) {
    if (Component* const c = AttackWeapon(set, attack))
        static_cast<const WeaponType*>(ComponentType(*c))->EndShot(*c, attack);
}

void ComponentStartShotEffect(ComponentSet* set, uint16_t* canvas, AttackEvent* attack) {
    Component* const c = AttackWeapon(set, attack);
    if (c && attack->attackerTimer >= 0)
        static_cast<const WeaponType*>(ComponentType(*c))->StartShotEffect(canvas, *c, attack);
}

// This really opens fire through OpenFire; it is not a mere query. The selection is dropped even
// when the weapon is missing or refuses the target.
bool ComponentCanFireAt(ComponentSet* set, int32_t index, SpaceObject* target) {
    Component* c = nullptr;
    const WeaponType* const weapon = WeaponAt(set, index, &c);
    const bool fired = weapon && weapon->OpenFire(*c, target);
    if (set) set->selectedWeapon = NoWeapon;
    return fired;
}

// The index is the one the component had before removal. Indices on either side of zero close up
// towards zero, so the attacks of this unit that name a component farther out are moved one step.
void ForgetRemovedWeapon(ComponentSet* set, int32_t index) {
    if (!set || !set->unit) return;
    for (int32_t i = 0; i < GetAttackCount(); ++i) {
        AttackEvent* const attack = PtrListGetPtr<AttackEvent>(&AttackList, i);
        if (!attack || attack->attacker != set->unit) continue;
        if (attack->source == index) {
            // Ends at its next step: no weapon, no hit, no report.
            attack->source = NoComponent;
            attack->attackerTimer = 0;
            attack->targetTimer = 0;
            attack->hit.result = HitMissed;
            attack->hit.damage = 0;
            attack->hit.initialDamage = 0;
            attack->report = 0;
        } else if (index >= 0 && attack->source > index) {
            // With index 3 removed, source 5 becomes 4 while source 2 stays.
            --attack->source;
        } else if (index < 0 && attack->source < index && attack->source != NoComponent) {
            // With index -2 removed, source -4 becomes -3 while -1 stays. NoComponent is left out
            // because it names no component and must not be shifted into an index.
            ++attack->source;
        }
    }
}

// Gathering and removal are separate passes: bays without their fighter are only noted during the
// walk, since removing one there would shift the indices still to be visited.
int32_t RetargetWeapons(ComponentSet* set) {
    if (!set) return 0;
    PtrListClear(&set->targets);
    set->selectedWeapon = NoWeapon;
    std::vector<int32_t> emptyBays;
    {
        // Both scope objects last until the closing brace, so they cover the gathering of targets
        // and have ended before any component is removed.
        const FiringExperienceScope experience(set);
        const MayAttackScope mayAttack(set->unit);
        for (const int8_t index : WeaponList(set)) {
            Component* c = nullptr;
            const WeaponType* const weapon = WeaponAt(set, index, &c);
            if (!weapon) continue;
            // A bay whose fighter was lost goes; one with its fighter aboard (none) stays.
            if (IsFighterType(weapon) && c->fighter && !IsLiveObject(c->fighter)) emptyBays.push_back(index);
            else weapon->GatherTargets(*c);
        }
    }
    // From the highest index down, so the indices still to remove stay where they were.
    std::sort(emptyBays.begin(), emptyBays.end(), [](int32_t a, int32_t b) {
        // Non-negative indices come first in falling order, then negative ones in rising order: 2,
        // -1, 5, -3 becomes 5, 2, -3, -1. Each removal then shifts only indices that have already
        // been dealt with.
        if ((a >= 0) != (b >= 0)) return a >= 0;
        return a >= 0 ? a > b : a < b;
    });
    for (const int32_t index : emptyBays) RemoveComponent(set, index, 0);
    // Runs last, when the target list and the components have settled.
    if (set->standoffLaunchers && set->unit && set->unit->commander) AssessCloseThreat(set->unit);
    return PtrListCount(&set->targets);
}

int32_t WeaponMayIntercept(ComponentSet* set, int32_t index) {
    Component* c = nullptr;
    const WeaponType* const weapon = WeaponAt(set, index, &c);
    if (!weapon) return 0;
    if (SureHit(*weapon)) return 1;
    // The limit is a whole number, rounded down: a need of 50 gives 10, so a charge of 10
    // qualifies and 11 does not. A need of 4 gives 0, so such a weapon must be empty.
    return ChargeWeapon(*weapon) && c->charge <= weapon->ChargeNeeded() * 20 / 100 ? 1 : 0;
}

// Asks what the set is equipped with, not what is ready: a charge weapon counts here at any
// charge, while WeaponMayIntercept also wants it nearly empty.
int32_t PointDefenseWeaponPresent(ComponentSet* set) {
    if (!set) return 0;
    for (const int8_t index : ReadWeaponList(set)) {
        const WeaponType* const weapon = WeaponAt(set, index, nullptr);
        if (weapon && (SureHit(*weapon) || ChargeWeapon(*weapon))) return 1;
    }
    return 0;
}

int32_t CountArmament(ComponentSet* set, int32_t withFighters) {
    if (!set) return 0;
    int32_t count = 0;
    for (const int8_t index : ReadWeaponList(set)) {
        Component* c = nullptr;
        const WeaponType* const weapon = WeaponAt(set, index, &c);
        // Fighter bays are left out because FighterCount adds the fighters below, when asked for.
        // Weapons of size 0 do not count as armament.
        if (weapon && !c->destroyed && weapon->Size() != 0 && !IsFighterType(weapon)) ++count;
    }
    if (withFighters) count += FighterCount(set, 0);
    return count;
}

// Works in two passes: the first counts the weapons fit to intercept, the second lets the weapons
// fire until the shot is stopped. The result is written into the attack's hit, which stays as it
// was if no try succeeds.
void InterceptIncomingShot(ComponentSet* set, AttackEvent* attack) {
    if (!set || !attack || (set->installed == 0 && set->extras.empty())) return;
    SpaceObject* const unit = set->unit;
    if (!unit || unit->lifeState <= LifeDisrupted) return;
    // Stamped before a weapon is tried, so the date also changes when none can intercept.
    if (unit->commander) unit->commander->lastInterceptDate = GetCurrentDate();
    ClearCurrentAttack();
    if (unit->IsCelestialBody() && IsKind(unit, "World")) {
        World* const world = static_cast<World*>(unit);
        // When a city other than the one CombatCityOf gives is attacked, the set is moved to that
        // city and firingCity names it. This has to precede the InterceptChance calls, so that the
        // world defends from the city under attack.
        SpaceObject* const attacked = GetAttackTarget(attack);
        if (IsKind(attacked, "City") && attacked != CombatCityOf(world)) {
            City* const city = static_cast<City*>(attacked);
            world->firingCity = static_cast<uint8_t>(city->index);
            set->x = city->x;
            set->y = city->y;
        }
    }
    const std::vector<int8_t> weapons = WeaponList(set);
    // The full count is needed before the first try, because a weapon early in the list may have
    // to hold back for an interceptor later in it.
    int32_t able = 0;
    for (const int8_t index : weapons) {
        Component* c = nullptr;
        const WeaponType* const weapon = WeaponAt(set, index, &c);
        if (weapon && WeaponMayIntercept(set, index) && weapon->InterceptChance(*c, attack) != 0) ++able;
    }
    bool open = true;
    const bool podOrBomb = attack->attacker && ((attack->hit.flags & HitBoarding) || IsKind(attack->attacker, "Bomb"));
    for (const int8_t index : weapons) {
        if (!open) break;
        Component* c = nullptr;
        const WeaponType* const weapon = WeaponAt(set, index, &c);
        if (!weapon) continue;
        // Asked once for each weapon and kept for all its tries. A weapon stops when the shot is
        // stopped, when its component turns inactive, or at the cap.
        int32_t chance = weapon->InterceptChance(*c, attack);
        // With an interceptor at hand the other weapons keep their charge for pods and bombs.
        if (chance != 0 && able > 0 && !WeaponMayIntercept(set, index) && !podOrBomb) chance = 0;
        for (int32_t tries = 0; chance != 0 && open && !c->inactive && tries < MostInterceptTries; ++tries) {
            CurrentAttackId = GetAttackId(attack);
            if (RandomPercent() < chance) {
                int32_t used = 0;
                const int32_t shot = ComputeShotDamage(*c, attack, &used);
                Component* pod = nullptr;
                const WeaponType* podType = nullptr;
                if (attack->attacker && (attack->hit.flags & HitBoarding) && attack->attacker->componentSet)
                    podType = WeaponAt(attack->attacker->componentSet.get(), attack->source, &pod);
                // Anything but a boarding pod with a valid weapon component is stopped whole by
                // one success, with its damage set to 0.
                if (!podType) {
                    attack->hit.result = HitBlocked;
                    HitResultDamage(&attack->hit, 0);
                    open = false;
                } else {
                    podType->AbsorbDamage(*pod, shot <= 1 || Random(5) == 0 ? 2 : 1);
                    // A pod is worn down instead: its hit is rolled again from its damaged state.
                    // With a durability of 5, damage 4 leaves it struck but still coming, and
                    // further tries follow; damage 5 blocks it.
                    HitResultDamage(&attack->hit, podType->RollDamage(pod, 0));
                    if (pod->damage < podType->Durability()) {
                        attack->hit.result = HitStruckByDefence;
                    } else {
                        attack->hit.result = HitBlocked;
                        open = false;
                    }
                }
            }
            // Reached after a miss as well as after a hit, so a failed try is also marked and
            // fired.
            MarkIntercepted(index);
            PointDefenceShot(*c, attack);
        }
    }
}

// The set's target may be swapped while drawing, so the old one is kept and put back at the end;
// an early return added in between would leave the wrong target in place.
void DrawWeaponArcs(ComponentSet* set, uint16_t* canvas, int32_t argument) {
    if (!set || (set->installed == 0 && set->extras.empty()) || !set->unit) return;
    SpaceObject* const owner = set->unit;
    int32_t x = set->x, y = set->y;
    if (const StarSystem* const system = GetStarSystem(owner->GetStarIndex())) StarSystemToScreen(system, &x, &y);
    SpaceObject* const prompted = GetPromptUnitState1();
    SpaceObject* const kept = set->target;
    if (prompted && prompted != owner && prompted->componentSet && (prompted->kindFlags & 0xE02)) {
        const SpaceObject* const aimed = prompted->componentSet->target;
        // A world also counts as aimed at when the target is one of its cities. The arcs are then
        // drawn against the prompted unit that is doing the aiming.
        const bool onOwner =
            aimed == owner || (owner->kindFlags == KindWorld && aimed && (aimed->kindFlags & KindCity) &&
                               GetHostWorld(static_cast<const City*>(aimed)) == owner);
        if (onOwner) set->target = prompted;
    }
    for (const int8_t index : WeaponList(set)) {
        Component* c = nullptr;
        const WeaponType* const weapon = WeaponAt(set, index, &c);
        if (!weapon) continue;
        // Has to follow the target swap and is redone for each weapon right before its status is
        // drawn.
        weapon->ComputeFiringParameters(*c);
        weapon->DrawStatus(canvas, x, y, argument, *c);
    }
    set->target = kept;
}

namespace {

bool IsArmorOrShield(const TechnologyItem* type) { return IsCategory(type, "Armor") || IsCategory(type, "Shield"); }

}  // namespace

// For a world, side is the index of a city and only that city's shields are drawn, along with the
// armor; for other units side is not used and both facings are drawn.
void DrawArmorShieldIndicators(ComponentSet* set, uint16_t* canvas, int32_t side) {
    if (!set || (set->installed == 0 && set->extras.empty()) || !set->unit) return;
    SpaceObject* const owner = set->unit;
    // Keeps the index within the four entries of shieldsPerSide; other values read entry 0.
    const int32_t sides = side >= 0 && side < 4 ? side : 0;
    if (owner->kindFlags == KindWorld) {
        World* const world = static_cast<World*>(owner);
        const City* const city = PtrListGetPtr<City>(&world->cities, side);
        if (side < 0 || side >= PtrListCount(&world->cities) || !city) return;
        int32_t x = city->x, y = city->y;
        if (const StarSystem* const system = GetStarSystem(owner->GetStarIndex())) StarSystemToScreen(system, &x, &y);
        // Rings count down to 0 from the outermost: 2 shields and 3 armor start at 4.
        int32_t ring = set->shieldsPerSide[sides] + set->armor - 1;
        const auto draw = [&](Component& c, bool extra) {
            const TechnologyItem* const type = ComponentType(c);
            const bool armor = IsCategory(type, "Armor");
            if (!armor && c.mountSide != side) return;
            ItemContextArg = ring--;
            // An extra that draws nothing gives its ring number back, so no gap appears. Installed
            // components use up theirs either way.
            if (!type->DrawStatus(canvas, x, y, side, c) && extra) ++ring;
        };
        for (auto& extra : set->extras)
            if (extra && extra->inUse && IsArmorOrShield(ComponentType(*extra))) draw(*extra, true);
        for (int32_t i = 0; i < set->installed; ++i) {
            Component& c = set->components[static_cast<size_t>(i)];
            // Stops at the first other component, so armor and shields must stand at the front of
            // the installed ones.
            if (!IsArmorOrShield(ComponentType(c))) break;
            draw(c, false);
        }
        return;
    }
    int32_t x = owner->screenX, y = owner->screenY;
    // Armor lowers both counters, a shield only that of its own side. With 2 fore shields, 1 aft
    // shield and 3 armor, fore starts at 4 and aft at 3; once the shields are drawn both stand at
    // 2, and the armor takes 2, 1 and 0.
    int32_t fore = set->shieldsPerSide[0] + set->armor - 1;
    int32_t aft = set->shieldsPerSide[1] + set->armor - 1;
    for (auto& extra : set->extras) {
        if (!extra || !extra->inUse || !IsArmorOrShield(ComponentType(*extra))) continue;
        // An extra surrounds both sides, so it takes the larger number and lowers both counters.
        ItemContextArg = std::max(fore, aft);
        --fore;
        --aft;
        if (!ComponentType(*extra)->DrawStatus(canvas, x, y, 0, *extra)) {
            ++fore;
            ++aft;
        }
    }
    for (int32_t i = 0; i < set->installed; ++i) {
        Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = ComponentType(c);
        if (!IsArmorOrShield(type)) break;
        if (IsCategory(type, "Armor")) {
            ItemContextArg = fore;
            --fore;
            --aft;
        } else {
            ItemContextArg = c.mountSide == 1 ? aft-- : fore--;
        }
        type->DrawStatus(canvas, x, y, 0, c);
    }
}

void RaiseToSensorValue(ComponentSet* set, int32_t* maximum) {
    if (!set || !maximum || !set->unit) return;
    const Player* const player = GetPlayer(set->unit->owner);
    if (!player || !player->relations) return;
    // A player is never its own ally in play, so this is the human player's units alone.
    const int32_t owner = set->unit->owner;
    if (owner != HumanPlayerId && owner != GetAllyId(player->relations.get())) return;
    // Only ever raises the value, so a caller can run it over many sets and keep the highest.
    if (set->sensorValue > *maximum) *maximum = set->sensorValue;
}
