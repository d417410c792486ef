/*
 * Runs one captain's rescue in one of two ways, chosen by whether the unit carries the tractor
 * beam flag: towing a stranded ship home, or bringing assault pods to a crewless one. Scoring and
 * validity checks share the same candidate test, which admits ships of the rescuer's owner alone.
 * Begin fixes the subject as the commander's destination, and Execute then acts as a state machine
 * that keeps no step counter. Each pass works out its stage afresh from the beam, the pods aboard
 * and the planet beneath, issues an order or hands the unit back, and does nothing while a
 * navigation order is still running.
 */
#include "command/missions/rescue_mission.h"

#include <cstring>

#include "combat/assault_pods.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/mission_texts.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_travel.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/mission_registration.h"
#include "players/player_survival.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/crew_supply.h"
#include "technology/components/tractor.h"
#include "technology/fighters.h"
#include "technology/item_types.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

constexpr uint8_t RescueProfile[RefitProfileBytes] = {1, 3, 6, 1, 1, 1, 1, 1, 0, 0, 1, 1};

bool Towing(const SpaceObject* unit) { return HasUnitFlags(unit, TractorBeamFlag) != 0; }

// A unit without a component set counts as not engaged, so callers may ask this before checking
// the set themselves.
bool BeamEngaged(const SpaceObject* unit) { return unit->componentSet && unit->componentSet->tractorEngaged; }

// The liveness test has to come first, because the kind name is read through the pointer.
bool IsShip(const SpaceObject* o) { return IsLiveObject(o) && std::strcmp(o->GetKindName(), "Ship") == 0; }

// Judged from the towed ship's own order, so it holds whichever unit is doing the towing.
bool Towed(const SpaceObject* o) { return o->navigator && o->navigator->orderKind == NavOrderTractored; }

// Either of the two item codes is enough; a player without a research state knows neither.
bool KnowsPods(const Player* p) {
    return p->research &&
           (KnowsTechnologyItemCode(p->research.get(), "AsPo") || KnowsTechnologyItemCode(p->research.get(), "TAPo"));
}

// A ship the rescuer could take on: stranded for a tow (and not towed already, when asked),
// crewless but rescuable otherwise.
bool Candidate(SpaceObject* unit, SpaceObject* o, bool notTowed) {
    if (!IsShip(o) || o == unit || o->owner != unit->owner) return false;
    // Without a beam the notTowed argument has no effect; only the tow branch looks at it.
    if (!Towing(unit)) return IsRescuable(o) != 0;
    return IsStranded(unit, o) && o->componentSet && (!notTowed || !Towed(o));
}

// Takes the first match in the owner's starship list, not the nearest; weighing by distance is
// left to ChooseTarget.
SpaceObject* FirstCandidate(SpaceObject* unit, const Player* p, bool notTowed) {
    for (int32_t i = 0; i < PlayerStarshipCount(p); ++i)
        if (SpaceObject* const o = PlayerStarshipAt(p, i); Candidate(unit, o, notTowed)) return o;
    return nullptr;
}

// A ship already in the beam outranks the player's hook, and the hook outranks the list, so a tow
// under way keeps its subject.
SpaceObject* FindSubject(SpaceObject* unit, const Player* p, bool notTowed) {
    if (Towing(unit) && BeamEngaged(unit))
        if (SpaceObject* const held = GetTractoredObject(unit->componentSet.get())) return held;
    if (Candidate(unit, p->hook.object, notTowed)) return p->hook.object;
    return FirstCandidate(unit, p, notTowed);
}

// The offset is added after the refresh, on both axes: with 40, a target at 100, 200 gives an
// approach point of 140, 240, beside the ship instead of on top of it.
void ApproachNear(SpaceObject* unit, SpaceObject* t, int32_t offset) {
    Destination place;
    place.object = t;
    RefreshDestination(&place);
    place.x += offset;
    place.y += offset;
    if (unit->navigator) ApproachDestination(unit->navigator.get(), place);
}

// Drops the beam before handing the unit back, so the mission does not end with a ship still in
// tow.
void Release(SpaceObject* unit) {
    if (unit->componentSet) DisengageTractorBeam(unit->componentSet.get());
    HandBack(unit);
}

// Toward the owner's best world for the tow; the tow is let go without one.
void HeadForReturnWorld(SpaceObject* unit, Player* p) {
    World* const w = ChooseReturnWorld(p, unit, 0, 0, 0);
    if (!w) {
        Release(unit);
        return;
    }
    SetCourseToObject(unit, w);
}

// Goes through the tow by state: no usable subject releases, no beam engages or approaches, a held
// ship is taken to a world, and arrival releases it.
void RescueWithTractor(SpaceObject* unit, Player* p, Commander* c) {
    SpaceObject* t = IsExistingObject(c->destination.object) ? c->destination.object : nullptr;
    // Someone else already has it in tow.
    if (t && !IsStranded(unit, t) && Towed(t)) t = nullptr;
    if (!t) {
        Release(unit);
        return;
    }
    ComponentSet* const set = unit->componentSet.get();
    if (!BeamEngaged(unit)) {
        // On a successful engagement the course home is set in the same pass; a refused one, or a
        // missing component set, brings the rescuer closer for another try.
        if (set && EngageTractorBeam(set, t)) HeadForReturnWorld(unit, p);
        else ApproachNear(unit, t, 40);
        return;
    }
    c->missionFlag = 100;
    // Only a planet of kind 'w' with a component set and the same owner counts as a delivery
    // point; above anything else the unit is sent on to a return world.
    SpaceObject* const beneath = GetPlanetBeneath(unit);
    SpaceObject* const w = beneath && beneath->componentSet && beneath->kindLetter == 'w' && beneath->owner == unit->owner
                               ? beneath
                               : nullptr;
    if (!w) {
        HeadForReturnWorld(unit, p);
        return;
    }
    // The held ship must be over the same world as the rescuer before the beam is dropped. If the
    // rescuer gets there first, the course below is set again until both are over it.
    SpaceObject* const held = GetTractoredObject(set);
    if (held && GetPlanetBeneath(held) == w) {
        Release(unit);
        return;
    }
    SetCourseToObject(unit, w);
}

// With pods aboard the unit goes to the derelict; without them it picks a world to get them from,
// has them planned there if no world can supply them, and otherwise flies there and loads.
void RescueWithPods(SpaceObject* unit, Player* p, Commander* c, Mission* self) {
    SpaceObject* const t = IsExistingObject(c->destination.object) ? c->destination.object : nullptr;
    if (!t || !self->IsTargetValid(unit, &c->destination)) {
        HandBack(unit);
        return;
    }
    ComponentSet* const set = unit->componentSet.get();
    if (set && set->assaultPods != 0) {
        int32_t tx = 0, ty = 0;
        t->GetPosition(&tx, &ty);
        // Distance is measured only within the same star system. At exactly 40 the unit is near
        // enough, at 41 it still approaches.
        const bool far = t->GetStarIndex() != unit->GetStarIndex() || DistanceTo(unit, tx, ty) > 40;
        if (far) {
            ApproachNear(unit, t, 30);
        } else {
            // Releasing the pods is paired with a short hold, which keeps Execute from giving
            // other orders until it runs out.
            set->assaultPodsOnStandby = 0;
            Destination hold;
            hold.param = 1;
            SetNavOrder(unit->navigator.get(), NavOrderHoldPositionTimed, hold);
        }
        return;
    }
    const int32_t here = unit->GetStarIndex();
    SpaceObject* const beneath = GetPlanetBeneath(unit);
    World* best = nullptr;
    int32_t bestScore = -999999;
    bool supplied = false;
    // Pods in stock outweigh pods in the queue, and both outweigh nearness and output. A world 30
    // away with pods scores 500 - 30 + 100000 = 100470, one 5 away with them queued 50495, and one
    // 10 away with an output of 200 and neither 690.
    for (int32_t i = 0; i < PlayerWorldCount(p); ++i) {
        SpaceObject* const o = PlayerWorldAt(p, i);
        // The kind letter is checked before the cast to World, which would be invalid for another
        // kind of object.
        if (!o || o->kindLetter != 'w' || !IsStateNormal(o)) continue;
        World* const w = static_cast<World*>(o);
        if (!w->spacedock) continue;
        int32_t score = 500 - StarDistance(w->GetStarIndex(), here);
        if (w->componentSet && w->componentSet->assaultPods != 0) {
            score += 100000;
            supplied = true;
        } else if (QueueHasItemOfClass(w, "Assault")) {
            score += 50000;
            supplied = true;
        } else {
            score += WorldProductionOutput(w, 0);
        }
        // A small bonus for the world already beneath, enough to settle near ties in favour of
        // staying.
        if (o == beneath) score += 10;
        // The strict comparison leaves a tie with the world that comes earlier in the list.
        if (score > bestScore) {
            bestScore = score;
            best = w;
        }
    }
    if (!best) {
        HandBack(unit);
        return;
    }
    // May be null, so both uses below test it.
    const char* const pod = BestAssaultPodCode(p);
    Destination hold;
    if (!supplied) {
        // Order pods at the best world and wait for them.
        c->refitProfile[0] = 1;
        c->refitProfile[10] = 1;
        // The lists and the operations are emptied together and then gain one entry each, which
        // keeps them in step: entry 0 of each describes the same planned item.
        for (int32_t list = CommanderInstallCodes; list <= CommanderReplacedCodes; ++list) PtrListClear(&c->targets[list]);
        ByteArrayClear(&c->planOperations);
        c->serviceWorld = best;
        if (const TechnologyItem* const type = pod ? FindTechnologyItem(pod) : nullptr) {
            // The list is given the address of the code, not its text, so the technology item's
            // string has to outlive the entry.
            PtrListAppend(&c->targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(type->Code()));
            PtrListAppend(&c->targets[CommanderReplacedCodes], 0);
            ByteArrayAppend(&c->planOperations, PlanBuild);
        }
        hold.param = 5;
        SetNavOrder(unit->navigator.get(), NavOrderHoldPositionTimed, hold);
        return;
    }
    // Loading needs the unit directly over the chosen world. The choice is made anew on each pass,
    // so the course can change if another world comes to score higher.
    if (beneath != best) {
        SetCourseToObject(unit, best);
        return;
    }
    ComponentSet* const worldSet = best->componentSet.get();
    if (worldSet && worldSet->assaultPods != 0) {
        if (Component* const given = FindReplaceableByClass(worldSet, "Assault", 0, 0)) {
            const TechnologyItem* const type = ComponentType(*given);
            const char* const code = type ? type->Code() : nullptr;
            // The refit is asked for only when the item does not fit: with 20 free and a size of
            // 30 it runs, with 30 free it is skipped. It must precede the transfer, and the crews
            // are filled after it.
            if (code && set && GetFreeSpace(set) < type->Size()) RefitUnitComponent(set, code, best, 0, 0);
            if (code) TransferComponentByCode(worldSet, unit, code);
            if (set) FillPodAndFighterCrews(set, nullptr, 1);
            hold.param = 1;
        }
    } else if (QueueHeadRemaining(best) != 0 && pod && worldSet) {
        // The world has no pods in stock but its queue head is unfinished, so the pod is fitted to
        // the world's own set; once it is there, a later pass takes the loading branch above.
        RefitUnitComponent(worldSet, pod, nullptr, 1, 0);
        hold.param = 1;
    }
    SetNavOrder(unit->navigator.get(), NavOrderHoldPositionTimed, hold);
}

}  // namespace

int32_t RescueMission::IsAvailable(SpaceObject* unit) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p) return 0;
    // Ships already in tow still count here, while IsTargetValid leaves them out for a rescuer
    // with a beam.
    if (!Towing(unit)) return KnowsPods(p) && (Candidate(unit, p->hook.object, false) || FirstCandidate(unit, p, false));
    return BeamEngaged(unit) || Candidate(unit, p->hook.object, false) || FirstCandidate(unit, p, false);
}

// The given target is tried first, then the player's hook, then the owner's whole list. An
// immobile unit or an alert for the target's star rules the mission out before that.
int32_t RescueMission::IsTargetValid(SpaceObject* unit, const Destination* target) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !target || IsImmobile(unit) || IsAlertFor(unit, target->star)) return 0;
    if (!Towing(unit)) {
        if (!KnowsPods(p)) return 0;
        return Candidate(unit, target->object, false) || Candidate(unit, p->hook.object, false) ||
               FirstCandidate(unit, p, false);
    }
    // Whatever the beam holds is the rescue while it holds.
    if (BeamEngaged(unit)) return 1;
    return Candidate(unit, target->object, true) || Candidate(unit, p->hook.object, true) ||
           FirstCandidate(unit, p, true);
}

const char* RescueMission::Describe(SpaceObject* unit, const Destination*, int32_t mode, int32_t* outStar) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    const Commander* const c = unit ? unit->commander.get() : nullptr;
    SpaceObject* subject = nullptr;
    if (p && c) {
        // The destination is trusted as subject only while the commander is on this mission, since
        // under another one it belongs to that mission.
        if (c->mission == MissionRescue && IsExistingObject(c->destination.object)) subject = c->destination.object;
        else if (BeamEngaged(unit)) subject = GetTractoredObject(unit->componentSet.get());
        if (!subject) subject = FindSubject(unit, p, false);
    }
    return DescribeSubject(id, subject, mode, outStar);
}

// Picks the nearest ship needing help and returns a score, 0 for none. The base is 20, the
// personality trait adds 5000 and a ship in the same system another 5000, so the result is at most
// 10020.
int32_t RescueMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    if (outAreaWeight) *outAreaWeight = 0;
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !out || !FirstWorldKnownTo(p, p->id) || CaptainArea(unit) != 0) return 0;
    const int32_t here = unit->GetStarIndex();
    SpaceObject* best = nullptr;
    int32_t bestDist = 999999;
    int32_t bonus = PersonalityTrait(p->relations.get(), 4) ? 5000 : 0;
    const bool towing = Towing(unit);
    // A rescuer with a ship in its beam is busy and takes no new target.
    if (towing && BeamEngaged(unit)) return 0;
    if (!towing && !KnowsPods(p)) return 0;
    for (int32_t i = 0; i < PlayerStarshipCount(p); ++i) {
        SpaceObject* const s = PlayerStarshipAt(p, i);
        if (!IsShip(s) || s == unit) continue;
        if (towing ? !IsStranded(unit, s) : !IsRescuable(s)) continue;
        const MissionTargetEntry* const entry =
            p->missionTargets
                ? FindMissionTargetEntry(p->missionTargets.get(), MissionRescue, static_cast<int32_t>(s->serial))
                : nullptr;
        // A ship whose Rescue entry already names a unit is passed over, so rescuers do not double
        // up.
        if (MissionTargetUnit(entry, 0)) continue;
        int32_t d = 4 * StarDistance(s->GetStarIndex(), here);
        int32_t extra = 0;
        if (d == 0) {
            // Below any real distance, so a ship in this system wins. A second one also gets -100,
            // which is not less than -100, so the bonus is added only once.
            d = -100;
            extra = 5000;
        }
        if (d < bestDist && (!towing || !IsTargetedByOthers(unit->owner, s->GetStarIndex()))) {
            bestDist = d;
            bonus += extra;
            best = s;
        }
    }
    if (!best) return 0;
    out->object = best;
    // Must precede the validity check, which reads the star of the destination.
    RefreshDestination(out);
    return IsTargetValid(unit, out) ? bonus + 20 : 0;
}

void RescueMission::Begin(SpaceObject* unit) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c) return;
    BeginOnSubject(unit, FindSubject(unit, p, false), RescueProfile);
}

void RescueMission::Execute(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    // An order in progress is left to finish; the holds and courses set by the two rescue routines
    // rely on this to last longer than one pass.
    if (!c || HasNavOrder(unit)) return;
    if (IsAlertFor(unit, c->destination.star)) {
        HandBack(unit);
        return;
    }
    const int32_t contacts = unit->HasContacts(1);
    // Service is not considered while the beam is engaged, so a tow is not interrupted for it. A
    // nonzero result means the pass is used up.
    if (!BeamEngaged(unit) && c->PlanService(unit, 1, 0, nullptr, 0)) return;
    if (contacts != 0) {
        MissionCombatTurn(unit);
        return;
    }
    const bool away = unit->GetStarIndex() != c->destination.star;
    // Fighters are marked as out only if the unit has launch space and either has had contacts or
    // is outside the destination's system.
    if (!c->fightersOut && unit->componentSet && GetLaunchSpace(unit->componentSet.get()) != 0 &&
        (unit->hadContacts || away))
        c->fightersOut = 1;
    if (Towing(unit)) RescueWithTractor(unit, p, c);
    else RescueWithPods(unit, p, c, this);
}
