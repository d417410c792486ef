/*
 * Sends a unit with the wormhole tap through a wormhole whose far side its owner does not know
 * yet. The player's hook is the shared input: availability and the subject search both read it,
 * and the validity check works by swapping a target into it for a moment. ChooseTarget offers the
 * nearest unexplored end, Begin settles the subject, and Execute flies to it, orders the passage
 * and hands the unit back once it is over the partner end.
 */
#include "command/missions/wormhole_mission.h"

#include <cstring>

#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_texts.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_travel.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/wormholes.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/players.h"

namespace {

constexpr uint8_t WormholeProfile[RefitProfileBytes] = {0, 3, 10, 7, 3, 3, 2, 2, 1, 1, 1, 0};
// A mask for the contact kinds of a unit: one set bit among the four is enough to match.
constexpr uint32_t MonsterKinds = 32 + 64 + 128 + 256;

// The kind name is compared before the cast, so any other object, or none, gives null.
Wormhole* AsWormhole(SpaceObject* object) {
    return object && std::strcmp(object->GetKindName(), "Worm") == 0 ? static_cast<Wormhole*>(object) : nullptr;
}

// The end and its star system must both be known to the player while the destination is not; a
// null end is simply not unexplored.
bool Unexplored(const Wormhole* end, int32_t player) {
    return end && WormholeKnownTo(end, player) && StarSystemKnownTo(GetStarSystem(end->GetStarIndex()), player) &&
           !WormholeDestinationKnown(end, player);
}

Wormhole* FirstUnexploredAt(int32_t star, int32_t player) {
    for (int32_t i = 0; i < WormholeCount(); ++i) {
        Wormhole* const end = GetWormholeEnd(i);
        if (end && end->GetStarIndex() == star && Unexplored(end, player)) return end;
    }
    return nullptr;
}

// Steps 2 to 4 of the subject search, from what was found before.
Wormhole* FindSubject(SpaceObject* unit, const Player* p, Wormhole* subject) {
    if (!subject) {
        Wormhole* const hooked = AsWormhole(p->hook.object);
        // Looser than Unexplored: a hooked wormhole needs only an unknown destination, not a known
        // system.
        if (hooked && !WormholeDestinationKnown(hooked, p->id)) subject = hooked;
    }
    if (!subject) {
        Wormhole* here = nullptr;
        // Returns at once, so a wormhole found through the unit's own status is not replaced by
        // one at the hooked star.
        if (WormholeStatusForUnit(unit, &here) == 2) return here;
    }
    // Replaces even a subject that was passed in or hooked; that one is returned only if the
    // hooked star has no unexplored end.
    if (Wormhole* const at = FirstUnexploredAt(p->hook.star, p->id)) return at;
    return subject;
}

}  // namespace

int32_t WormholeMission::IsAvailable(SpaceObject* unit) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !HasUnitFlags(unit, WormholeTapFlag)) return 0;
    Wormhole* w = AsWormhole(p->hook.object);
    // The hooked star is searched only if the hook holds no wormhole. A hooked one that is already
    // explored leaves just the unit's own status to decide.
    if (!w) w = FirstUnexploredAt(p->hook.star, p->id);
    if (Unexplored(w, p->id)) return 1;
    return WormholeStatusForUnit(unit, nullptr) == 2 ? 1 : 0;
}

int32_t WormholeMission::IsTargetValid(SpaceObject* unit, const Destination* target) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || IsImmobile(unit) || !target) return 0;
    // A copy, not a reference, because the hook is about to be overwritten. IsAvailable then
    // judges the target as if the player had hooked it, and the old hook must be put back before
    // returning, so no exit may be added in between.
    const Destination saved = p->hook;
    SetHook(p, *target);
    const int32_t r = IsAvailable(unit);
    SetHook(p, saved);
    return r;
}

const char* WormholeMission::Describe(SpaceObject* unit, const Destination*, int32_t mode, int32_t* outStar) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    const Commander* const c = unit ? unit->commander.get() : nullptr;
    Wormhole* subject = nullptr;
    if (p && c) {
        // Under another mission the destination is ignored and the search starts with no subject.
        if (c->mission == MissionWormhole) subject = AsWormhole(c->destination.object);
        subject = FindSubject(unit, p, subject);
    }
    return DescribeSubject(id, subject, mode, outStar);
}

// Scores a flat 10 for the nearest suitable end and 0 if there is none; distance decides which end
// is chosen, not how much it is worth.
int32_t WormholeMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    if (outAreaWeight) *outAreaWeight = 0;
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !out || !HasUnitFlags(unit, WormholeTapFlag) || !FirstWorldKnownTo(p, p->id)) return 0;
    const int32_t area = CaptainArea(unit);
    const int32_t here = unit->GetStarIndex();
    Wormhole* best = nullptr;
    int32_t bestDist = 99999;
    for (int32_t i = 0; i < WormholeCount(); ++i) {
        Wormhole* const end = GetWormholeEnd(i);
        // A rejected end goes on before the partner skip below. If end 4 is rejected, end 5 is
        // still examined; if end 4 passes, the next one is 6, even when 4 was not the nearest.
        if (!Unexplored(end, p->id)) continue;
        const StarSystem* const system = GetStarSystem(end->GetStarIndex());
        // For a human player the system must also be revealed.
        if (p->human && !(system && system->revealed)) continue;
        const int32_t d = StarDistance(end->GetStarIndex(), here);
        if (d < bestDist) {
            best = end;
            bestDist = d;
        }
        // The partner of an even end that was looked at is passed over.
        if ((i & 1) == 0) ++i;
    }
    if (!best) return 0;
    out->object = best;
    RefreshDestination(out);
    if (!IsTargetValid(unit, out)) return 0;
    // The area weight, cleared at the top, is raised only for a captain whose area is 1.
    if (outAreaWeight && area == 1) *outAreaWeight = 10;
    return 10;
}

void WormholeMission::Begin(SpaceObject* unit) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c) return;
    // Starts with no subject, so the hook, the unit's own status and the hooked star decide.
    BeginOnSubject(unit, FindSubject(unit, p, nullptr), WormholeProfile);
}

// Alerts, service, a lost wormhole and combat are dealt with before any travel, and each of them
// ends the pass.
void WormholeMission::Execute(SpaceObject* unit) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c || HasNavOrder(unit)) return;
    if (IsAlertFor(unit, c->destination.star)) {
        HandBack(unit);
        return;
    }
    const int32_t contacts = unit->HasContacts(1);
    if (c->PlanService(unit, 1, 0, nullptr, 0)) return;
    // The stored object may have gone since Begin, so its existence is checked before its kind is
    // read.
    Wormhole* const w = IsExistingObject(c->destination.object) ? AsWormhole(c->destination.object) : nullptr;
    if (!w) {
        HandBack(unit);
        return;
    }
    Wormhole* const partner = WormholePartner(w);
    const bool atPartner = partner && unit->GetStarIndex() == partner->GetStarIndex();
    // Monsters in the wormhole's own system do not stop the approach.
    if (contacts != 0 && (atPartner || (unit->contactKinds & MonsterKinds) == 0)) {
        // At the partner's star any contact leads here. Elsewhere a single monster bit among the
        // contact kinds is enough to skip combat, even if other kinds are present too.
        MissionCombatTurn(unit);
        return;
    }
    if (InterceptAttacker(unit)) return;
    SpaceObject* const beneath = IsLiveObject(unit->objectBeneath) ? unit->objectBeneath : nullptr;
    // The passage needs the unit exactly over the near end and a partner to aim at; the order
    // targets the partner, not the wormhole beneath.
    if (beneath && beneath == w && partner) {
        Destination through;
        through.object = partner;
        RefreshDestination(&through);
        SetNavOrder(unit->navigator.get(), NavOrderPortalTo, through);
    } else if (beneath && beneath == partner) {
        // Being over the partner means the passage is done, which ends the mission.
        HandBack(unit);
    } else if (unit->navigator) {
        // Reached over neither end, so the unit keeps closing on the near one.
        ApproachDestination(unit->navigator.get(), c->destination);
    }
}
