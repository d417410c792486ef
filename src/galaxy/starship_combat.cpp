/*
 * Works out what an attack does to a starship and what follows from it. StarshipTakeHit drives a
 * blow: armour and shields lower the working damage held in the attack's HitResult, then the rest
 * goes to boarding or is spread at random over components and crew. Worn-out components leave the
 * ComponentSet and raise requests on the commander, and a ship with nothing installed becomes
 * LifeHidden. The weapons' target lives in the same set and is refreshed on the move step. Capture
 * rewrites crew, owner and system counts on the same Starship object.
 */
#include "galaxy/starship_combat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/boarding.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/fire_target.h"
#include "command/navigation/navigator.h"
#include "command/ship_captain.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_experience.h"
#include "players/attack_detection.h"
#include "players/damage_accounting.h"
#include "players/hostility.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/tech_abilities.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/components/power.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

constexpr int32_t GeneratorTip = 2;
// The raid, attack and capture missions are the ones aimed at a system.
constexpr int32_t MissionRaid = 6;
constexpr int32_t AttackEndTip = 100;
// Draws in a row that use no damage before the loop gives up: a type that takes no damage
// (nothing lowers it) would otherwise keep the loop going for ever.
constexpr int32_t IdleDrawLimit = 64;

bool IsProtection(const TechnologyItem* type) { return IsCategory(type, "Armor") || IsCategory(type, "Shield"); }

int32_t CrewTotal(const Starship* ship) {
    int32_t total = 0;
    for (const int32_t n : ship->crew) total += n;
    return total;
}

// Hands out a copy: the personnel routines may change the record freely, and the ship sees nothing
// of it until SetCrew writes it back.
Personnel CrewOf(const Starship* ship) {
    Personnel p;
    for (int32_t k = 0; k < CrewKinds; ++k) p.count[k] = ship->crew[k];
    p.capacity = ship->crewCapacity;
    return p;
}

// Only the counts per kind go back; a capacity changed in the record does not reach the ship.
void SetCrew(Starship* ship, const Personnel& p) {
    for (int32_t k = 0; k < CrewKinds; ++k) ship->crew[k] = p.count[k];
}

// SpreadDamage gives up once this is false and the crew is gone, because its draws pass over
// components that are not in use.
bool AnyComponentInUse(ComponentSet* set) {
    for (int32_t i = 0; i < set->installed; ++i)
        if (const Component* const c = GetComponent(set, i); c && c->inUse) return true;
    return false;
}

// Both players' damage statistics for what the aggressor did.
void BookDamage(Player* player, int32_t owner, Player* aggressorPlayer, int32_t aggressorOwner, int32_t amount,
                int32_t severity) {
    // The two entries mirror each other, each player's record being keyed by the other side's
    // owner number. The callers pass severity 0 for the damage as it arrived, 1 for what
    // components took and 2 for crew lost, so one blow can be booked at several levels.
    AddDamageTakenFrom(player, aggressorOwner, amount, severity);
    AddDamageDealtTo(aggressorPlayer, owner, amount, severity);
}

// After a component took damage: removed at its durability (true), else maybe a repair request.
bool WearOut(Starship* ship, int32_t index) {
    ComponentSet* const set = ship->componentSet.get();
    Component* const c = GetComponent(set, index);
    const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
    if (!type) return false;
    Commander* const captain = ship->commander.get();
    if (c->damage >= type->Durability()) {
        // Read before the removal, since the slot no longer holds this component afterwards.
        const int32_t serial = type->serial;
        RemoveComponent(set, index, 0);
        RaiseServiceRequests(captain, ship, serial);
        return true;
    }
    if (ComponentCondition(*c) < 30) RaiseRepairRequest(captain, ship, type->serial);
    return false;
}

// The crew request once the crew is down to a quarter of the capacity.
void CrewCheck(Starship* ship, int32_t crewBefore) {
    // A crew that has not shrunk gets 500, which can never pass the test below, so only a real
    // loss raises the request. With a capacity of 40, a drop to 10 gives 25 and asks for crew,
    // while 11 gives 27 and does not. The floor of 1 keeps a capacity of zero from dividing by
    // zero.
    const int32_t now = CrewTotal(ship);
    const int32_t percent = now >= crewBefore ? 500 : now * 100 / std::max(1, ship->crewCapacity);
    if (percent <= 25) SetRequestBits(ship->commander.get(), RequestCrew);
}

// The attack notice: a hit from a unit on a raid, attack or capture mission against this system.
void NoticeAttack(Starship* ship, Player* player, SpaceObject* aggressor) {
    const StarSystem* const system = GetStarSystem(ship->starIndex);
    if (!player->relations || GetRelation(player->relations.get(), aggressor->owner, 0) == 0) return;
    if (!system || system->attackCount == 0) return;
    // Launched ordnance would name its launcher here; none keeps that link yet.
    if (!(aggressor->kindFlags & KindStarship) || !IsLiveObject(aggressor)) return;
    // The mission test relies on the order of the mission numbers: MissionRaid and anything above
    // it counts. The destination must also be the star where the ship was hit, so a captain bound
    // elsewhere who shoots in passing raises no notice.
    const Commander* const captain = aggressor->commander.get();
    if (!captain || captain->mission < MissionRaid || captain->destination.star != ship->starIndex) return;
    DetectAttack(player, aggressor->owner, captain->mission, ship->starIndex, 0, 0, 0);
}

// The random draws of a hit on components and crew; returns whether the generator tip is due.
bool SpreadDamage(Starship* ship, int32_t d, Player* player, SpaceObject* aggressor, Player* aggressorPlayer,
                  int32_t crewBefore) {
    ComponentSet* const set = ship->componentSet.get();
    Commander* const captain = ship->commander.get();
    const int32_t aggressorOwner = aggressor ? aggressor->owner : 0;
    bool generatorTip = false;
    // Three draw values per component: with 4 installed there are 12, so r from 0 to 11 picks
    // component r / 3 and r = 12 falls through to the crew. The more components a ship has, the
    // rarer a hit on its crew.
    int32_t slots = 3 * set->installed;
    int32_t idle = 0;
    while (d > 0 && idle < IdleDrawLimit) {
        // Nothing left to take the damage: no crew and no component in use.
        if (CrewTotal(ship) == 0 && !AnyComponentInUse(set)) break;
        // The damage is dealt in small portions, each with its own draw, so a heavy blow is
        // scattered rather than landing on one component.
        const int32_t amount = 1 + Random(std::min(d, 5));
        const int32_t r = Random(slots + 1);
        int32_t left = amount;
        if (r < slots) {
            const int32_t index = r / 3;
            Component* const c = GetComponent(set, index);
            const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
            if (!type || !c->inUse) {
                // The continue skips the counting at the foot of the loop, so an empty draw has to
                // be counted here or the idle limit would miss it.
                ++idle;
                continue;
            }
            if (captain) captain->shieldHitMark = 0;
            // What comes back is the part the component could not take, so amount - left is the
            // damage done. The remainder stays in d and is drawn again for another place.
            left = type->AbsorbDamage(*c, amount);
            if (aggressor) BookDamage(player, ship->owner, aggressorPlayer, aggressorOwner, amount - left, 1);
            const bool generator = IsCategory(type, "Generator");
            if (c->damage >= type->Durability()) {
                const int32_t serial = type->serial;
                RemoveComponent(set, index, 0);
                if (generator && AreTipsOn() && player->human) generatorTip = true;
                RaiseServiceRequests(captain, ship, serial);
                // The removal shortened the list; with the old count a later draw could point past
                // its end.
                slots = 3 * set->installed;
            } else if (ComponentCondition(*c) < 30) {
                RaiseRepairRequest(captain, ship, type->serial);
            }
        } else {
            Personnel crew = CrewOf(ship);
            left = PersonnelRemoveRandom(&crew, amount);
            SetCrew(ship, crew);
            if (aggressor) BookDamage(player, ship->owner, aggressorPlayer, aggressorOwner, amount - left, 2);
            CrewCheck(ship, crewBefore);
        }
        // Any damage used starts the idle count afresh. If a portion of 4 comes back with 1 left,
        // d falls by 3 and idle returns to 0; if all 4 come back, d stays and idle rises.
        idle = left == amount ? idle + 1 : 0;
        d -= amount - left;
    }
    return generatorTip;
}

}  // namespace

// The steps depend on their order: the raw damage, crew and request mask are noted first, then
// protection, boarding or random damage changes them, and the later checks compare against the
// noted values. A hit that did not land still updates the flash and recentHits but does nothing
// more.
int32_t StarshipTakeHit(Starship* ship, AttackEvent* attack) {
    if (!ship || !attack) return 0;
    ship->lastAttackId = GetAttackId(attack);
    if (attack->attacker == ship) {
        StarshipAddCombatExperience(ship, 2);
        return ship->componentSet && ComponentFire(ship->componentSet.get(), attack) ? 1 : 0;
    }
    HitResult* const hit = &attack->hit;
    ship->hitEffects = 0;
    ship->hitFlash = 8;
    ship->recentHits = static_cast<int16_t>(ship->recentHits + 1);
    if (hit->result != HitLanded) return 0;
    Player* const player = GetPlayer(ship->owner);
    if (!player) return 0;
    // From here on a null aggressor means that nobody is to be blamed: the damage still lands, but
    // it is neither booked nor noticed. This covers fire from the owner's own side and either
    // party being without an owner.
    SpaceObject* aggressor = GetPromptObject();
    if (aggressor && (ship->owner == 0 || aggressor->owner == 0 || aggressor->owner == ship->owner))
        aggressor = nullptr;
    Player* const aggressorPlayer = aggressor ? GetPlayer(aggressor->owner) : nullptr;
    int32_t d = HitResultDamage(hit, -1);
    if (aggressor) {
        BookDamage(player, ship->owner, aggressorPlayer, aggressor->owner, d, 0);
        if (aggressorPlayer) NoticeAttack(ship, player, aggressor);
    }
    StarshipAddCombatExperience(ship, 2);
    Commander* const captain = ship->commander.get();
    // Kept so that the end of the hit can tell whether the request mask has changed since.
    const uint32_t held = captain ? captain->requestMask : 0;
    const int32_t crewBefore = CrewTotal(ship);
    d = HitResultDamage(hit, -1);
    const int32_t rawDamage = d;
    const bool boarding = (hit->flags & HitBoarding) != 0;
    // A boarding party of the ship's own side (or of nobody) comes through the hull unopposed.
    const bool friendlyBoarding = boarding && (!attack->attacker || attack->attacker->owner == ship->owner);
    if (!friendlyBoarding) {
        ship->recentHits = static_cast<int16_t>(ship->recentHits + d);
        AbsorbShotByArmorAndShields(ship, attack);
        // d has not been read again yet, so this still counts the damage before protection. A
        // landed hit of 10 thus adds 1, 10 and 20, or 31 in all, to recentHits.
        ship->recentHits = static_cast<int16_t>(ship->recentHits + 2 * d);
        d = HitResultDamage(hit, -1);
    }
    ComponentSet* const set = ship->componentSet.get();
    bool generatorTip = false;
    // Nothing behind the protection is touched when it stopped the whole blow.
    if (d != 0 && set && set->installed > 0) {
        if (boarding) {
            ResolveBoarding(*attack);
            // ResolveBoarding changes the crew on the ship itself, so the loss is found by
            // comparing with the total taken before the blow.
            const int32_t lost = crewBefore - CrewTotal(ship);
            if (aggressor && lost != 0) BookDamage(player, ship->owner, aggressorPlayer, aggressor->owner, lost, 2);
            CrewCheck(ship, crewBefore);
        } else {
            generatorTip = SpreadDamage(ship, d, player, aggressor, aggressorPlayer, crewBefore);
        }
    }
    // Asked again because the damage above may just have removed the last component. A ship
    // without a component set counts as defeated too.
    if (!set || set->installed == 0) {
        ship->lifeState = LifeHidden;
    } else {
        if (hit->flags & HitPowerSurge) RecomputePower(set, 1);
        if (CrewTotal(ship) == 0) {
            if (IsRequestHeld(captain, RequestCrew)) AddUpgradeRequest(captain, RequestCrew);
        } else {
            // The artifact is weighed against the blow before protection, and the bar rises with
            // the player's age: at age 3 a raw damage of 31 qualifies and 30 does not.
            // UseArtifactByCode stands last in the condition so that it is tried only when every
            // other test has passed; the protection request is then dropped as met.
            const bool automatic = HasAutomation(player, 1) != 0;
            // A hard blow against an armour-hungry ship spends an invulnerability artifact first.
            if (automatic && captain && (ship->kindFlags & KindStarship) && rawDamage > 10 * player->age &&
                !HasUnitFlags(ship, 0x200) && TestRequestBits(captain, RequestProtection) &&
                UseArtifactByCode(player, ship, "Invi")) {
                ClearRequestBits(captain, RequestProtection);
                ClearUpgradeRequest(captain, RequestProtection);
            }
            // Artifacts are applied only if the mask differs from the one noted at the start, so a
            // hit that changed no request costs no search.
            if (automatic && captain && captain->requestMask != held && set->installed > 0) ApplyUnitArtifacts(ship);
            if (generatorTip && IsRequestHeld(captain, RequestGenerators)) QueueTip(GeneratorTip, 1);
        }
        if (captain) captain->CheckStranded(ship);
    }
    // Comes after everything that can set LifeHidden, since defeat chooses a different effect and
    // a different frame count for the target's timer.
    if (ship->lifeState == LifeHidden) {
        SetAttackEffect(attack, 10);
        attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(2));
    } else if (CanStartExplosion(attack)) {
        attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(0));
    }
    return 0;
}

// Extras are served before the installed components, and both loops stop as soon as the working
// damage reaches zero, so later protection is spared. Extras do not go through WearOut and stay in
// place however damaged; only installed components are removed here.
void AbsorbShotByArmorAndShields(Starship* ship, AttackEvent* attack) {
    ComponentSet* const set = ship && attack ? ship->componentSet.get() : nullptr;
    if (!set || !ship->commander) return;
    HitResult* const hit = &attack->hit;
    // Starts again from initialDamage, so a lowering already made to the working damage, as by
    // StarshipAbsorbWithShields, is not counted twice.
    HitResultDamage(hit, hit->initialDamage);
    for (size_t e = 0; e < set->extras.size() && HitResultDamage(hit, -1) != 0; ++e) {
        Component* const c = set->extras[e].get();
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        if (type && !c->inactive && IsProtection(type)) type->AbsorbShot(*c, attack);
    }
    for (int32_t i = 0; i < set->installed && HitResultDamage(hit, -1) != 0;) {
        Component* const c = GetComponent(set, i);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        if (!type || c->inactive) {
            ++i;
            continue;
        }
        // The walk relies on armour and shields standing at the front of the set: the first active
        // component of another category ends it, and protection placed behind that would not be
        // asked.
        if (!IsProtection(type)) break;
        // A shield guards its own side only; armour takes every hit.
        if (IsCategory(type, "Shield") && c->mountSide != hit->side) {
            ++i;
            continue;
        }
        type->AbsorbShot(*c, attack);
        // After a removal the next component has moved into slot i, so stepping on would skip it.
        if (!WearOut(ship, i)) ++i;
    }
}

// Unlike AbsorbShotByArmorAndShields this goes through OnAttack and removes no component, so the
// index can simply advance. Boarding hits are left alone and give 0.
int32_t StarshipAbsorbWithShields(Starship* ship, HitResult* hit) {
    ComponentSet* const set = ship && hit ? ship->componentSet.get() : nullptr;
    if (!set || (hit->flags & HitBoarding)) return 0;
    if (HitResultDamage(hit, -1) != 0) {
        for (size_t e = 0; e < set->extras.size() && HitResultDamage(hit, -1) != 0; ++e) {
            Component* const c = set->extras[e].get();
            const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
            if (type && !c->inactive && IsProtection(type)) type->OnAttack(*c, *hit);
        }
        for (int32_t i = 0; i < set->installed && HitResultDamage(hit, -1) != 0; ++i) {
            Component* const c = GetComponent(set, i);
            const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
            if (!type || c->inactive) continue;
            if (!IsProtection(type)) break;
            if (IsCategory(type, "Shield") && c->mountSide != hit->side) continue;
            type->OnAttack(*c, *hit);
        }
    }
    // The hit is measured against what the ship has left. If 50 gets through and 30 remains, the
    // hit is cut to 30 and 20 is returned; at 30 or less nothing is cut and the result is 0.
    const int32_t rest = RemainingHitPoints(set, 1);
    const int32_t damage = HitResultDamage(hit, -1);
    if (damage <= rest) return 0;
    HitResultDamage(hit, rest);
    // The starting value is cut as well, because AbsorbShotByArmorAndShields begins from it and
    // would otherwise bring the excess back.
    hit->initialDamage = static_cast<int16_t>(rest);
    return damage - rest;
}

// The ship may be either side of the attack. As attacker it closes its own weapon's shot; as
// target it passes the end on to its commander, which is called whatever the ship's lifeState.
void StarshipAttackEnded(Starship* ship, AttackEvent* attack) {
    if (!ship) return;
    if (attack && attack->attacker == ship && ship->componentSet) ComponentEndShot(ship->componentSet.get(), attack);
    if (attack && attack->attacker != ship && GetAttackTarget(attack) == ship) {
        if (ship->commander) ship->commander->OnUnitDestroyed(ship);
        const Player* const player = GetPlayer(ship->owner);
        if (player && player->human) QueueTip(AttackEndTip, 1);
    }
    // Undoes the mark set by StarshipTakeHit, even when no attack was passed in.
    ship->lastAttackId = 0;
}

void StarshipCombatTurn(Starship* ship) {
    if (!ship) return;
    if (!ship->selfDestructArmed) {
        if (ship->commander) CommanderCombatTurn(ship);
        return;
    }
    // The charges wait until every blow in progress has landed.
    if (GetAttackCount() != 0 || CountQueuedDamage() != 0) return;
    // Disarmed only once the wait is over: while blows are pending the flag stays set and the next
    // turn tries again, and clearing it now keeps the charges from going off twice.
    ship->selfDestructArmed = 0;
    // 0xFFFF marks a hold with nothing to pay out, not an amount, so it must be kept out of the
    // cash.
    if (ship->owner != 0 && ship->resourcesAboard != 0 && ship->resourcesAboard != 0xFFFF)
        if (Player* const player = GetPlayer(ship->owner)) player->cash += ship->resourcesAboard;
    ship->resourcesAboard = 0xFFFF;  // nothing left to salvage from the debris
    SetPromptHold(1);
    ReportDamage(ship, 1000, CauseSelfDestruct, nullptr);
    char text[EventLineTextSize];
    std::snprintf(text, sizeof text, "%s: %s self destructs", CurrentDateText(), ship->GetName());
    PostEventMessage(text, PlayerColour(ship->owner, -1), UiColours[Grey], MessageStatus, 0, 1, ship);
}

// A ship whose owner has no player returns early and keeps its old target. Otherwise the set's
// position is refreshed first, whether or not a target is accepted.
void StarshipTargetObject(Starship* ship, SpaceObject* target) {
    const Player* const player = ship ? GetPlayer(ship->owner) : nullptr;
    ComponentSet* const set = player ? ship->componentSet.get() : nullptr;
    if (!set) return;
    // The hook may still name a unit destroyed since it was set.
    if (!target && IsLiveObject(player->hook.object)) target = player->hook.object;
    set->x = ship->x;
    set->y = ship->y;
    if (target && !IsBlockedAgainst(target, ship) && (UnitMayAttack(ship, target) || target->lifeState == LifeLimbo)) {
        int32_t tx = 0, ty = 0, distance = 0;
        target->GetPosition(&tx, &ty);
        set->target = target;
        set->bearing = static_cast<int16_t>(GetDirectionDistance(ship->x, ship->y, tx, ty, &distance));
        set->targetDistance = distance;
    } else {
        // Bearing and distance keep their last values, so they mean something only while target is
        // set.
        set->target = nullptr;
    }
}

// Both sides must be at least LifeDisrupted, and units of one owner are never hostile; only then
// is the player's own judgement asked.
int32_t StarshipIsHostileTo(const Starship* ship, const SpaceObject* other) {
    if (!ship || ship->lifeState < LifeDisrupted || !other || other->lifeState < LifeDisrupted) return 0;
    if (other->owner == ship->owner) return 0;
    const Player* const player = GetPlayer(ship->owner);
    return player ? IsHostileUnit(player, other) : 0;
}

// Armour protects every side, so side matters only for shields, and skipShields leaves armour as
// the sole protection.
int32_t StarshipIsProtected(Starship* ship, int32_t side, int32_t skipShields) {
    ComponentSet* const set = ship ? ship->componentSet.get() : nullptr;
    if (!set) return 0;
    if (set->armor > 0) return 1;
    if (skipShields) return 0;
    return HasShieldOnSide(set, side);
}

// The crew is emptied before the outcome is known, so a return of 0 can leave the ship without
// crew. When the capturer has the same owner, the crew is replaced and 1 is returned, but the
// hand-over block is skipped.
int32_t CaptureUnit(SpaceObject* unit, SpaceObject* capturer, Personnel* troops, int32_t quiet) {
    Starship* const ship = AsStarship(unit);
    if (!ship || !capturer || !ship->commander) return 0;
    const int32_t newOwner = capturer->owner;
    const int32_t oldOwner = ship->owner;
    Personnel crew = CrewOf(ship);
    if (newOwner != oldOwner && (ship->unitFlags & UnitSelfDestructRigged) && !quiet) {
        PersonnelClear(&crew);
        SetCrew(ship, crew);
        const int32_t chance = (capturer->unitFlags & UnitSkilledDefusers) ? 50 : 10;
        if (dynamic_cast<PirateCaptain*>(ship->commander.get())) return 0;
        // The chance is the share of rolls that defuse: at 10 a roll of 9 succeeds and a roll of
        // 10 sets off the charges. The blow of 1000 is reported without an aggressor.
        if (RandomPercent() >= chance) {
            ReportDamage(ship, 1000, CauseMunitions, nullptr);
            return 0;
        }
        char text[EventLineTextSize];
        std::snprintf(text, sizeof text, "%s: Assault troops defuse self-destruct mechanism", CurrentDateText());
        PostEventMessage(text, PlayerColour(newOwner, -1), UiColours[Grey], MessageNews, 0, 1, ship);
    }
    PersonnelClear(&crew);
    SetCrew(ship, crew);
    // A capturer without an owner kills the crew but cannot take the ship.
    if (newOwner == 0) return 0;
    if (troops) {
        PersonnelTransferFrom(&crew, troops, 0);
        SetCrew(ship, crew);
    }
    // Contacts and targets were gathered under the previous crew; none of them may steer the ship
    // or its weapons after the change.
    PtrListClear(&ship->contacts);
    ship->contactKinds = 0;
    ComponentSet* const set = ship->componentSet.get();
    if (set) {
        PtrListClear(&set->targets);
        set->target = nullptr;
    }
    ship->lifeState = LifeNormal;
    Player* const newPlayer = GetPlayer(newOwner);
    const Player* const oldPlayer = GetPlayer(oldOwner);
    if (newPlayer && oldPlayer && newOwner != oldOwner) {
        if (oldPlayer->human) SetCombatMode(ship, 2);
        // The commander is told while ship->owner still names the old owner; the fields change
        // only after this call.
        CommanderMissionEvent(ship->commander.get(), ship, newOwner, oldOwner);
        ship->owner = static_cast<int8_t>(newOwner);
        // The set carries its own copy of the owner, which has to follow the ship's.
        if (set) set->owner = newOwner;
        // Ships and presence are counted per owner, so each decrease for the old owner needs its
        // matching increase for the new one or the system's totals drift.
        if (StarSystem* const system = GetStarSystem(ship->starIndex)) {
            StarSystemDecShips(system, oldOwner);
            StarSystemDecPresence(system, oldOwner);
            StarSystemIncShips(system, newOwner);
            StarSystemIncPresence(system, newOwner);
            if (!StarSystemKnownTo(system, newOwner)) StarSystemDiscover(system, newOwner);
        }
        // What the new owner could learn from the ship is not worked out yet.
        ship->commander->ClearServicePlan(ship);
        ApplyTechAbilities(newPlayer, ship);
    }
    return 1;
}

int32_t CaptureUnit(SpaceObject* unit, int32_t newOwner, int32_t quiet) {
    Starship* const ship = AsStarship(unit);
    const Player* const player = GetPlayer(newOwner);
    if (!ship || !player) return 0;
    SpaceObject* capturer = nullptr;
    // Only a live world will do as capturer, and the first one found ends the search. Without one
    // the function returns before touching the ship.
    for (int32_t i = 0; i < PlayerWorldCount(player) && !capturer; ++i)
        if (SpaceObject* const world = PlayerWorldAt(player, i); IsLiveObject(world)) capturer = world;
    if (!capturer) return 0;
    // Copied before the other overload empties the ship, so the same people come back aboard as
    // the troops.
    Personnel troops = CrewOf(ship);
    return CaptureUnit(ship, capturer, &troops, quiet);
}

int32_t Starship::OnAttacked(AttackEvent* attack) { return StarshipTakeHit(this, attack); }
void Starship::ClearAttacker(AttackEvent* attack) { StarshipAttackEnded(this, attack); }
// Also the ordinary combat turn: with no charges armed, StarshipCombatTurn hands over to the
// captain instead.
void Starship::SelfDestruct() { StarshipCombatTurn(this); }
int32_t Starship::GetComponentSetState() { return selfDestructArmed ? 1 : SpaceObject::GetComponentSetState(); }
int32_t Starship::AbsorbWithShields(HitResult* hit) { return StarshipAbsorbWithShields(this, hit); }
int32_t Starship::IsHostileTo(const SpaceObject* other) const { return StarshipIsHostileTo(this, other); }
void Starship::SetCombatTarget(SpaceObject* target) { StarshipTargetObject(this, target); }

void Starship::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    // Steering comes before aiming, so a computer's ship aims at the target its navigator holds
    // after this step. A null aim makes StarshipTargetObject fall back to the player's hooked
    // object. Ships below LifeLimbo skip both and only take the base step.
    if (lifeState >= LifeLimbo) {
        if (navigator)
            NavigatorSteer(navigator.get(), static_cast<int32_t>(elapsed), static_cast<int32_t>(periodStart));
        const Player* const player = GetPlayer(owner);
        if (!player) return;
        // A computer's captain aims where its navigator steers; a human's ship at the player's pick.
        SpaceObject* const aim = player->human || !navigator ? nullptr : navigator->target;
        if (!player->human && componentSet) componentSet->target = aim;
        StarshipTargetObject(this, aim);
    }
    SpaceObject::MoveStep(elapsed, periodStart);
}

// For another's fire the base MoveStep is named outright with zero time, which passes by this
// class's own MoveStep and so neither steers nor picks a new target.
void Starship::HandleComponentEvent(AttackEvent* attack, int32_t final) {
    if (!attack) return;
    // The ship's own shot is its weapon's to move on.
    if (attack->attacker == this) {
        if (componentSet) ComponentShotUpdate(componentSet.get(), attack, final);
        return;
    }
    // A defeated or drifting ship under another's fire still keeps its weapons' bearings.
    if (lifeState == LifeHidden || lifeState == LifeLimbo) SpaceObject::MoveStep(0, 0);
}
