/*
 * Runs an assault on an enemy world by a group of ships, and holds the routines, steered by
 * AssaultMarks, that serve both Attack and Capture. Begin stores the target and clears the
 * commander's mission words. Then Execute, run while the unit has no order, sees to service, has
 * PlanAssaultLaunch agree on a launch date with the group, and either fights or moves through
 * AssaultFight and AssaultRunOrWait. The group is the owner's and the ally's target entries for
 * the star; the assaultDate in those entries is what ties its members' timing together.
 */
#include "command/missions/attack_mission.h"

#include <algorithm>
#include <cstring>

#include "combat/combat_situation.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/mission_texts.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "command/navigation/navigator_travel.h"
#include "engine/trig.h"
#include "galaxy/object_refs.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/hostility.h"
#include "players/mission_registration.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/fighters.h"
#include "technology/weapon_set.h"
#include "technology/research.h"
#include "technology/technology_item.h"

namespace {

constexpr uint8_t AttackProfile[RefitProfileBytes] = {0, 3, 16, 10, 3, 3, 5, 1, 5, 1, 1, 0};
// Contacts of these kinds alone do not count as fighting in Execute, so the assault goes on past
// them.
constexpr uint32_t MonsterKinds = 0x1E0;

uint32_t Today() { return CurrentDate.currentDate; }

int32_t AllyOf(const Player* p) { return p && p->relations ? GetAllyId(p->relations.get()) : 0; }

// A unit without a component set counts as having no drive.
bool NoDriveLeft(SpaceObject* unit) {
    return !unit->componentSet || GetCategoryList(unit->componentSet.get(), ListDrives).empty();
}

bool BoundFor(const SpaceObject* o, int32_t star) {
    Destination bound;
    o->GetDestination(&bound);
    return bound.star == star;
}

// A member refitting at its service world: a refit at a young colony's dock can take years.
bool HeldAtDock(const SpaceObject* o) {
    const Commander* const c = o ? o->commander.get() : nullptr;
    return c && c->serviceWorld && c->atServiceWorld;
}

// Units that are not starships get 9999, which puts a target far down in ChooseAssaultTarget yet
// below its starting cost of 9999999.
int32_t TravelTime(SpaceObject* unit, int32_t star) {
    Starship* const ship = AsStarship(unit);
    return ship ? StarshipTravelTime(ship, star) : 9999;
}

}  // namespace

// Numbers the owner's units first and the ally's after them: with 3 of its own, index 3 is the
// ally's unit 0. Callers test the result for null.
SpaceObject* AssaultGroup::Member(int32_t i) const {
    const int32_t first = MissionTargetUnitCount(own);
    return i < first ? MissionTargetUnit(own, i) : MissionTargetUnit(ally, i - first);
}

// The group holds pointers into the two players' tables and a size counted now, so it has to be
// gathered afresh after units join or leave. Either entry may be null.
AssaultGroup GatherAssaultGroup(const Player* owner, int32_t kind, int32_t star) {
    AssaultGroup group;
    if (!owner) return group;
    if (owner->missionTargets) group.own = FindMissionTargetEntry(owner->missionTargets.get(), kind, star);
    const Player* const ally = GetPlayer(AllyOf(owner));
    if (ally && ally->missionTargets) group.ally = FindMissionTargetEntry(ally->missionTargets.get(), kind, star);
    group.size = MissionTargetUnitCount(group.own) + MissionTargetUnitCount(group.ally);
    return group;
}

// Gives a flat 6, or 0 unless the victim still owns the star's world, the attacker knows the
// system and has seen the world, and the two are at war.
int32_t ScoreAssaultTarget(int32_t attacker, int32_t victim, int32_t star) {
    const Player* const a = GetPlayer(attacker);
    StarSystem* const system = GetStarSystem(star);
    const World* const world = StarSystemWorld(GetStarSystem(star));
    if (!a || !GetPlayer(victim) || !world || StarSystemOwner(system) != victim ||
        !StarSystemKnownTo(system, attacker) || !WorldSeenBy(world, attacker) || !AtWarWith(a, victim))
        return 0;
    return 6;
}

// Says whether the unit may take or keep the target. It is more than a test: when it finds that
// the assault has failed, it also ends the mission of other members on their way.
int32_t IsAssaultTargetValid(SpaceObject* unit, const Destination* target, const AssaultMarks& marks,
                             bool needsPodsKnown) {
    if (!unit || !target || IsImmobile(unit)) return 0;
    Commander* const c = unit->commander.get();
    const Navigator* const nav = unit->navigator.get();
    // A unit past cruise stage 1 with no drive left keeps its target before the later tests are
    // made, since it could not set out for another one.
    if (c && c->mission == marks.kind && nav && nav->cruiseStage > 1 && NoDriveLeft(unit)) return 1;
    const int32_t s = target->star;
    if (IsAlertFor(unit, s)) return 0;
    const Player* const p = GetPlayer(unit->owner);
    if (needsPodsKnown) {
        // Asked for by the needsPodsKnown flag, which Attack leaves off: the owner's research must
        // give this item a known value of at least 1.
        const TechnologyItem* const pod = FindTechnologyItem("AsPo");
        if (!p || !p->research || !pod || TechnologyItemKnownValue(p->research.get(), pod->serial) < 1) return 0;
    }
    StarSystem* const system = GetStarSystem(s);
    const World* const world = StarSystemWorld(GetStarSystem(s));
    const int32_t owner = StarSystemOwner(system);
    if (!p || !world || !StarSystemKnownTo(system, unit->owner) || !WorldSeenBy(world, unit->owner) || owner == 0 ||
        owner == unit->owner || !GetPlayer(owner) || !p->relations || !AtWarWith(p, owner))
        return 0;
    // Most units are done here. The rest of the method concerns a unit that has already engaged
    // (captureReady) and still has this mission, but now stands outside the target system.
    if (!(c && c->captureReady && unit->GetStarIndex() != s && c->mission == marks.kind && c->destination.star == s))
        return 1;
    const AssaultGroup group = GatherAssaultGroup(p, marks.kind, s);
    if (group.size == 0) return 0;
    if (needsPodsKnown && !group.own) return 0;
    // One other member in normal state, bound for the target and already there, is enough to keep
    // the assault alive.
    for (int32_t i = 0; i < group.size; ++i) {
        const SpaceObject* const m = group.Member(i);
        if (m && m != unit && IsStateNormal(m) && BoundFor(m, s) && m->GetStarIndex() == s) return 1;
    }
    // The attack has failed: the others on their way are called off.
    for (int32_t i = group.size - 1; i >= 0; --i) {
        SpaceObject* const m = group.Member(i);
        if (m && m != unit && IsStateNormal(m) && BoundFor(m, s) && m->commander)
            m->commander->SetMission(m, MissionNone, 0);
    }
    return 0;
}

// The caller must have put the target in the owner's hook. It is copied first, so the rest works
// on one fixed target even if the hook changes.
void StartAssault(SpaceObject* unit, const AssaultMarks& marks, const uint8_t* profile, Mission* self) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c) return;
    const Destination hook = p->hook;
    if (!self->IsTargetValid(unit, &hook)) {
        HandBack(unit);
        return;
    }
    const int32_t s = hook.star;
    c->destination = hook;
    // The target is kept as a star and a position; the object is dropped, and later steps look the
    // world up again through the star.
    c->destination.serial = 0;
    c->destination.object = nullptr;
    if (const World* const world = StarSystemWorld(GetStarSystem(s))) world->GetPosition(&c->destination.x, &c->destination.y);
    // Remembered so that Execute can tell when the world has changed hands.
    c->missionMarks[AssaultOwnerMark] = static_cast<uint8_t>(StarSystemOwner(GetStarSystem(s)));
    // Zero in these words means not estimated and not agreed yet, which is what PlanAssaultLaunch
    // waits for. The start date of tomorrow makes Execute hold a unit without contacts for the
    // first day.
    WriteMissionWord(c, AssaultPathCostAt, 0);
    WriteMissionWord(c, AssaultLaunchDateAt, 0);
    WriteMissionWord(c, AssaultStartDateAt, static_cast<int32_t>(Today() + 1));
    WriteMissionWord(c, AssaultBattleAt, 0);
    c->missionMarks[marks.joined] = 0;
    c->missionMarks[marks.step] = 0;
    if (p->human && p->warTargetSystem == 0) {
        // Stored as star + 1 because 0 stands for no target: star 0 is kept as 1.
        p->warTargetSystem = static_cast<int16_t>(s + 1);
        p->warMissionKind = static_cast<int16_t>(marks.kind);
    }
    const AssaultGroup group = GatherAssaultGroup(p, marks.kind, s);
    // A newcomer to a group that has already engaged takes over the engaged state from the first
    // such member. The joined mark lets PlanAssaultLaunch check at its first step whether that
    // group has scattered.
    if (group.size > 1 && !c->captureReady) {
        for (int32_t i = 0; i < group.size; ++i) {
            const SpaceObject* const m = group.Member(i);
            if (m && m != unit && IsStateLive(m) && m->commander && m->commander->captureReady) {
                c->captureReady = 1;
                c->missionMarks[marks.step] = 1;
                c->missionMarks[marks.joined] = 1;
                break;
            }
        }
    }
    std::memcpy(c->refitProfile, profile, RefitProfileBytes);
    c->PlanService(unit, 0, 1, nullptr, 0);
}

// Looks for an assault to reinforce, not a fresh one: a world counts only when the owner already
// has an entry for it. The caller must have checked the player and his relations. The result is 60
// for a strong group, 20 for a weak one and 0 for no target.
int32_t ChooseAssaultTarget(SpaceObject* unit, Destination* out, const AssaultMarks& marks, Mission* self) {
    Player* const p = GetPlayer(unit->owner);
    Relations* const relations = p->relations.get();
    World* best = nullptr;
    int32_t bestCost = 9999999;
    bool strong = false;
    for (int32_t h = 0; h < GetHostileCount(relations); ++h) {
        const Player* const opponent = GetPlayer(GetHostileAt(relations, h));
        if (!opponent) continue;
        for (int32_t i = 0; i < PlayerWorldCount(opponent); ++i) {
            SpaceObject* const object = PlayerWorldAt(opponent, i);
            if (!object || object->kindLetter != 'w') continue;
            World* const w = static_cast<World*>(object);
            const int32_t s = w->GetStarIndex();
            if (IsTargetedByOthers(unit->owner, s) || !IsStateNormal(w) || !WorldSeenBy(w, unit->owner)) continue;
            const AssaultGroup group = GatherAssaultGroup(p, marks.kind, s);
            if (!group.own) continue;
            // Capture counts the owner's entry alone.
            const int32_t k = marks.kind == MissionCapture ? MissionTargetUnitCount(group.own) : group.size;
            // An attack is joined from the third ship on; smaller ones are passed over.
            if (marks.kind == MissionAttack && k <= 2) continue;
            // The lowest cost wins, so a large, near world with few ships on it comes first. With
            // 3 ships, size index 4 and a travel time of 50 it is 300 - 100 + 50 = 250; with 5
            // ships it would be 450. On a tie the world found first stays.
            const int32_t cost = k * 100 - w->Record().sizeIndex * 25 + TravelTime(unit, s);
            if (cost >= bestCost) continue;
            best = w;
            bestCost = cost;
            // Worked out anew for each better world, so strong describes the best one so far. A
            // tally of 2 asks for 3 ships, unless the special equipment or hull tested below makes
            // up for numbers.
            const int32_t presence = GetSystemTallyB(GetStarSystem(s), opponent->id) + 1;
            if (marks.kind == MissionAttack)
                strong = k >= presence || HasUnitFlags(unit, PlanetKillerFlag) || UnitFindArtifact(p, "KiPl");
            else
                strong = k >= presence || (AsStarship(unit) && StarshipHullClass(AsStarship(unit)) != 0);
        }
    }
    if (!best) return 0;
    out->object = best;
    RefreshDestination(out);
    // The serial field carries the score here, not an object's serial; StartAssault clears it when
    // the mission begins.
    out->serial = static_cast<uint32_t>(ScoreAssaultTarget(unit->owner, best->owner, best->GetStarIndex()));
    if (!self->IsTargetValid(unit, out)) return 0;
    return strong ? 60 : 20;
}

// Brings the unit from no plan to an agreed launch date, over several steps if need be. True means
// it gave a navigation order and the caller must end the step; false lets the caller go on to
// fight, travel or wait.
bool PlanAssaultLaunch(SpaceObject* unit, const AssaultMarks& marks, bool fighting, bool onPathCost) {
    Commander* const c = unit->commander.get();
    Player* const p = GetPlayer(unit->owner);
    const int32_t s = c->destination.star;
    AssaultGroup group = GatherAssaultGroup(p, marks.kind, s);
    const bool inTarget = unit->GetStarIndex() == s;
    // The group starts over once most of its engaged members are drawn off elsewhere.
    if ((c->missionMarks[marks.joined] || ReadMissionWord(c, AssaultPathCostAt) != 0) && c->missionMarks[marks.step] &&
        !inTarget && group.size > 2) {
        // m counts engaged members that are not both bound for the target and there. In a group of
        // 6, m = 4 leaves 2 and is at least 3, so the plan starts over; m = 3 leaves 3 and it goes
        // on. In a group of 3, one drawn off is enough.
        int32_t m = 0;
        for (int32_t i = 0; i < group.size; ++i) {
            const SpaceObject* const o = group.Member(i);
            if (!o || o->lifeState < LifeDisrupted || !o->commander) continue;
            if (o->commander->missionMarks[marks.step] && !(BoundFor(o, s) && o->GetStarIndex() == s)) ++m;
        }
        if (group.size - m <= 2 && m >= group.size / 2) {
            // Shared dates and the members' own words go together: a leftover in either would tie
            // the new plan to the old launch. Clearing the step marks keeps this reset from firing
            // again at the next step.
            if (group.own) group.own->assaultDate = 0;
            if (group.ally) group.ally->assaultDate = 0;
            for (int32_t i = 0; i < group.size; ++i) {
                SpaceObject* const o = group.Member(i);
                if (!o || !o->commander) continue;
                WriteMissionWord(o->commander.get(), AssaultPathCostAt, 0);
                WriteMissionWord(o->commander.get(), AssaultLaunchDateAt, 0);
                o->commander->missionMarks[marks.step] = 0;
            }
        }
    }
    // The mark serves for one pass of the check above.
    c->missionMarks[marks.joined] = 0;
    // A path cost of 0 marks a unit not ready yet. The two early returns below leave it at 0, so
    // the next idle step comes back here until the unit is clear to set out.
    if (!fighting && ReadMissionWord(c, AssaultPathCostAt) == 0) {
        const StarSystem* const here = GetStarSystem(unit->GetStarIndex());
        const int32_t hereOwner = StarSystemOwner(here);
        if (hereOwner != unit->owner) {
            // In a system the owner does not hold, a unit standing over a planet first moves off
            // it, along the line from the planet through the unit.
            if (SpaceObject* const planet = GetPlanetBeneath(unit)) {
                int32_t px = 0, py = 0, ux = 0, uy = 0, d = 0;
                planet->GetPosition(&px, &py);
                unit->GetPosition(&ux, &uy);
                const int32_t a = GetDirectionDistance(px, py, ux, uy, &d);
                Destination away;
                away.x = px + CosDeg(a) * 200 / 128;
                away.y = py + SinDeg(a) * 400 / 128;
                away.star = static_cast<int16_t>(unit->GetStarIndex());
                SetNavOrder(unit->navigator.get(), NavOrderThrustTo, away);
                return true;
            }
            // With others to wait for, the unit does not linger in the system of a player whose
            // relation is below 3 but heads for a return world; without one it plans from where it
            // is.
            if (hereOwner != 0 && p->relations && GetRelation(p->relations.get(), hereOwner, 0) < 3 && group.size > 1) {
                if (World* const home = ChooseReturnWorld(p, unit, 0, 0, 0)) {
                    SetCourseToObject(unit, home);
                    return true;
                }
            }
        }
        if (group.own) {
            // The cost is estimated to the stored point, so that point must lie in the target
            // star's grid cell; if it has strayed into another, it is put back on the world.
            const int16_t cell = GetGalaxyGridCell(c->destination.x, c->destination.y);
            if (cell != -1 && cell != group.own->key)
                if (const World* const world = StarSystemWorld(GetStarSystem(group.own->key)))
                    world->GetPosition(&c->destination.x, &c->destination.y);
        }
        Starship* const ship = AsStarship(unit);
        // Kept at 1 or more, since 0 would read as not estimated and hold up the whole group.
        WriteMissionWord(c, AssaultPathCostAt, ship ? std::max(EstimatePathCost(ship, c->destination), 1) : 1);
        c->keepFit = 1;
        if (onPathCost) c->refitProfile[0] = 0;
    }
    const int32_t cost = ReadMissionWord(c, AssaultPathCostAt);
    // Entered with a cost but no launch date, so a date once fixed stays until the reset above
    // clears it.
    if (!fighting && cost != 0 && ReadMissionWord(c, AssaultLaunchDateAt) == 0) {
        bool fixed = false;
        int32_t maxCost = cost;
        if (!group.own && !group.ally) {
            WriteMissionWord(c, AssaultLaunchDateAt, static_cast<int32_t>(Today()));
        } else if (group.size < 2) {
            // A lone unit leaves today, but fixed still puts a date in its entry for those who
            // join later.
            WriteMissionWord(c, AssaultLaunchDateAt, static_cast<int32_t>(Today()));
            fixed = true;
        } else {
            fixed = true;
            // The date is fixed once each member has a cost. The first one without stops the
            // search and the unit tries again at a later step, except that a member held at a dock
            // is passed over.
            for (int32_t i = 0; i < group.size && fixed; ++i) {
                SpaceObject* const o = group.Member(i);
                const int32_t own = o && IsLiveObject(o) && o->commander ? ReadMissionWord(o->commander.get(), AssaultPathCostAt) : 0;
                // One still refitting follows once done, setting out at once on the others' date.
                if (own == 0 && o != unit && HeldAtDock(o)) continue;
                if (own == 0) fixed = false;
                maxCost = std::max(maxCost, own);
            }
        }
        if (fixed) {
            // A date already set wins, the owner's before the ally's; today is used when neither
            // has one. It is then copied to whichever entry lacks it.
            uint32_t date = group.own && group.own->assaultDate ? group.own->assaultDate
                            : group.ally && group.ally->assaultDate ? group.ally->assaultDate
                                                                    : Today();
            if (group.own && group.own->assaultDate == 0) group.own->assaultDate = date;
            if (group.ally && group.ally->assaultDate == 0) group.ally->assaultDate = date;
            if (group.own) date = group.own->assaultDate;
            // Staggers the launches so that the group arrives together. With costs 30 and 50 and
            // the date 1000, the slower unit leaves at 1000 and the faster at 50 - 30 + 1000 =
            // 1020, both due at 1050.
            if (ReadMissionWord(c, AssaultLaunchDateAt) == 0)
                WriteMissionWord(c, AssaultLaunchDateAt, static_cast<int32_t>(maxCost - cost + date));
        }
    }
    return false;
}

void AssaultFight(SpaceObject* unit, int32_t kind, bool inTarget) {
    Commander* const c = unit->commander.get();
    Player* const p = GetPlayer(unit->owner);
    const int32_t s = c->destination.star;
    // Comes first because the artifact test and the attack report below look at the order it
    // gives.
    NavigatorCombatStep(unit->navigator.get());
    const StarSystem* const here = GetStarSystem(unit->GetStarIndex());
    const World* const homeWorld = here && here->hasWorld && here->world ? static_cast<World*>(here->world) : nullptr;
    if (IsComputerRun(p) && HasNavOrder(unit) && (unit->contactKinds & KindStarship) && homeWorld &&
        homeWorld->owner == unit->owner && !HasUnitFlags(unit, KillerBeamFlag))
        UseArtifactByCode(p, unit, "KiBe");
    c->CheckSupplies(unit);
    if (inTarget) {
        const Navigator* const nav = unit->navigator.get();
        // The victim is told of an attack when the combat step led to a manoeuvre in his system,
        // not for mere presence there.
        if (nav && nav->orderKind == NavOrderCombatManeuver)
            if (Player* const victim = GetPlayer(StarSystemOwner(GetStarSystem(s))))
                DetectAttack(victim, unit->owner, kind, s, 0, 0, 0);
        WriteMissionWord(c, AssaultBattleAt, 1);
    }
}

// Moves the unit in on the target once it is there or its launch date has come; until then it
// waits, or goes after a hostile object in a friendly system.
void AssaultRunOrWait(SpaceObject* unit, bool inTarget, bool contacts) {
    Commander* const c = unit->commander.get();
    Player* const p = GetPlayer(unit->owner);
    const int32_t s = c->destination.star;
    const uint32_t launch = static_cast<uint32_t>(ReadMissionWord(c, AssaultLaunchDateAt));
    // The test for 0 is needed: without it a unit with no agreed date would count as due, as any
    // day is at or after 0.
    if (inTarget || (launch != 0 && Today() >= launch)) {
        int32_t ax = 0, ay = 0;
        if (const World* const world = StarSystemWorld(GetStarSystem(s))) {
            world->GetPosition(&ax, &ay);
        } else if (const Sun* const sun = GetSunObject(s)) {
            sun->GetPosition(&ax, &ay);
        }
        int32_t ux = 0, uy = 0, d = 0;
        unit->GetPosition(&ux, &uy);
        // Turning the bearing to the target by 180 degrees gives the direction from the target
        // back to the unit, so the goal lies on the unit's near side and it need not fly past the
        // world.
        const int32_t a = WrapDegrees(GetDirectionDistance(ux, uy, ax, ay, &d) + 180);
        // Closes in by stages: from 800 away the goal is 450 from the target; standing there,
        // below 500 and without contacts, the next one is 250.
        const int32_t r = inTarget && !contacts && d < 500 ? 250 : 450;
        Destination place;
        place.star = static_cast<int16_t>(s);
        // Multiplied before dividing, as integer division first would lose the fraction.
        place.x = ax + CosDeg(a) * r / 128;
        place.y = ay + SinDeg(a) * r / 128;
        if (unit->navigator) ApproachDestination(unit->navigator.get(), place);
        return;
    }
    SpaceObject* candidate = nullptr;
    const int32_t hereOwner = StarSystemOwner(GetStarSystem(unit->GetStarIndex()));
    // Targets are sought while waiting just in the owner's or the ally's system, and one whose
    // owner is not met with hostility is dropped.
    if (hereOwner == unit->owner || (hereOwner != 0 && hereOwner == AllyOf(p))) {
        candidate = ChooseEngageTarget(unit);
        if (candidate && (candidate->owner == 0 || candidate->owner == unit->owner || !p->relations ||
                          !HasHostilityToward(p->relations.get(), candidate->owner)))
            candidate = nullptr;
    }
    Destination place;
    if (!candidate) {
        HoldHere(unit, place, 2);
        return;
    }
    candidate->GetDestination(&place);
    place.x += PushedJitter(100);
    place.y += PushedJitter(100);
    // A candidate heading for this very unit, or a point closer than 512, is not worth a move: the
    // unit holds for 1 and looks again, against 2 when there is no candidate.
    if (place.object == unit || DistanceTo(unit, place.x, place.y) < 512) HoldHere(unit, place, 1);
    else if (unit->navigator) ApproachDestination(unit->navigator.get(), place);
}

// Names the world itself while it is live and falls back on the star system's wording otherwise.
// The subject is chosen by the same rule as in DescribeMission, so both texts speak of the same
// target.
const char* DescribeAssault(int32_t kind, SpaceObject* unit, const Destination* target, int32_t mode,
                            int32_t* outStar) {
    const Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c) return DescribeMission(kind, unit, target, mode, outStar);
    const Destination* subject = &c->destination;
    if (mode != 0 && target) subject = target;
    else if (mode == 2 || mode == 3) subject = &c->pendingTarget;
    const World* const world = StarSystemWorld(GetStarSystem(subject->star));
    if (world && IsLiveObject(world)) return DescribeSubject(kind, world, mode, outStar);
    return DescribeMission(kind, unit, subject, mode == 0 ? 0 : mode, outStar);
}

int32_t AttackMission::ScoreTarget(int32_t attacker, int32_t victim, int32_t star) {
    return ScoreAssaultTarget(attacker, victim, star);
}

int32_t AttackMission::IsTargetValid(SpaceObject* unit, const Destination* target) {
    return IsAssaultTargetValid(unit, target, AttackMarks, false);
}

void AttackMission::Begin(SpaceObject* unit) { StartAssault(unit, AttackMarks, AttackProfile, this); }

const char* AttackMission::Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) {
    return DescribeAssault(id, unit, target, mode, outStar);
}

int32_t AttackMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    if (outAreaWeight) *outAreaWeight = 0;
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    // ChooseAssaultTarget uses the player and his relations without testing them, so these checks
    // must stay ahead of it.
    if (!p || !out || !IsComputerRun(p) || !p->relations || GetHostileCount(p->relations.get()) == 0) return 0;
    return ChooseAssaultTarget(unit, out, AttackMarks, this);
}

// One step of the attack; the order of the checks matters, as many of them end the step by giving
// an order or handing the unit back.
void AttackMission::Execute(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c || HasNavOrder(unit)) return;
    const int32_t s = c->destination.star;
    if (IsAlertFor(unit, s)) {
        HandBack(unit);
        return;
    }
    const int32_t contacts = unit->HasContacts(1);
    // Fighting needs a contact outside the monster kinds: contactKinds 0x20 alone masks to 0, so
    // there are contacts but no fight.
    const bool fighting = contacts != 0 && (unit->contactKinds & ~MonsterKinds) != 0;
    const bool inTarget = unit->GetStarIndex() == s;
    // The first contact in the target system with a ship, city or world of a player at war marks
    // the unit as engaged. From then on leaving the system makes IsAssaultTargetValid check
    // whether the assault still stands.
    if (fighting && !c->captureReady && inTarget) {
        for (int32_t i = 0; i < PtrListCount(&unit->contacts); ++i) {
            const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
            if (o && IsStateNormal(o) && o->owner > 0 && (o->kindFlags & (KindStarship | KindCity | KindWorld)) &&
                AtWarWith(p, o->owner)) {
                c->captureReady = 1;
                c->missionMarks[AttackMarks.step] = 1;
                break;
            }
        }
    }
    World* const world = StarSystemWorld(GetStarSystem(s));
    bool keepFit = true;
    ComponentSet* const set = unit->componentSet.get();
    // An engaged ship outgunned by an armed world, with firepower below 10, room to spare and no
    // fighters, gives up keepFit, so PlanService gets 0 there in spite of the contacts.
    if (world && c->captureReady && fighting && inTarget && c->weaponUnmet == 0 && set && world->componentSet &&
        world->componentSet->firepower[0] > set->firepower[0] && GetFreeSpace(set) > 1 && set->firepower[0] < 10 &&
        CountArmament(world->componentSet.get(), 1) != 0 && FighterCount(set, 0) == 0) {
        c->keepFit = 0;
        keepFit = false;
    }
    if (c->PlanService(unit, keepFit && contacts, 0, nullptr, 0)) return;
    // Contacts cut the first day's wait short.
    if (contacts == 0 && Today() < static_cast<uint32_t>(ReadMissionWord(c, AssaultStartDateAt))) {
        HoldHere(unit, Destination(), 1);
        return;
    }
    // Also called while fighting: the estimates are skipped then, but the check for a scattered
    // group still runs.
    if (PlanAssaultLaunch(unit, AttackMarks, fighting, false)) return;
    if (fighting && inTarget && IsComputerRun(p)) {
        if ((unit->contactKinds & KindCity) && !HasUnitFlags(unit, PlanetKillerFlag)) UseArtifactByCode(p, unit, "KiPl");
        if ((unit->contactKinds & KindStarship) && !HasUnitFlags(unit, KillerBeamFlag)) UseArtifactByCode(p, unit, "KiBe");
    } else if (fighting && inTarget && p->human && AreTipsOn() && HasUnitFlags(unit, PlanetKillerFlag)) {
        // The tip is for a human whose planet killer is at the victim's last world.
        const Player* const victim = GetPlayer(StarSystemOwner(GetStarSystem(s)));
        if (victim && PlayerWorldCount(victim) == 1) QueueTip(18, 1);
    }
    if (fighting) {
        AssaultFight(unit, MissionAttack, inTarget);
        return;
    }
    const bool away = unit->navigator && !inTarget;
    if (!c->fightersOut && set && GetLaunchSpace(set) != 0 && ((unit->navigator && unit->navigator->inBattle && contacts == 0) || away))
        c->fightersOut = 1;
    const int32_t sysOwner = StarSystemOwner(GetStarSystem(s));
    // When the world passes to another player the owner is hostile toward, the attack goes on
    // against him; any other new owner leaves the mark as it was and ends the mission below.
    if (sysOwner != static_cast<int8_t>(c->missionMarks[AssaultOwnerMark]) && p->relations &&
        HasHostilityToward(p->relations.get(), sysOwner))
        c->missionMarks[AssaultOwnerMark] = static_cast<uint8_t>(sysOwner);
    // The mark is an unsigned byte, so it goes back through int8_t to compare with the owner: a
    // stored 255 reads as -1 again.
    const int32_t owner = static_cast<int8_t>(c->missionMarks[AssaultOwnerMark]);
    const bool peace = p->relations && !AtWarWith(p, owner);
    // The end of the mission: no world, an owner that no longer matches, or no war. Without
    // contacts the unit first goes to debris, and as this branch is met again at later steps, it
    // is handed back once GoToDebris gives no order.
    if (!world || sysOwner != owner || peace) {
        c->missionFlag = 0;
        if (contacts == 0) {
            GoToDebris(unit);
            if (HasNavOrder(unit)) return;
        }
        HandBack(unit);
        return;
    }
    AssaultRunOrWait(unit, inTarget, contacts != 0);
}
