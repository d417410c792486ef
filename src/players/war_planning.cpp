/*
 * Picks an enemy world for a computer-run player to attack or capture and sends ships against it.
 * The choice stores star index + 1 and the mission kind in the player, where 0 means no target,
 * and then hands over to the planner, which reads both fields. The planner ranks the ships, adds
 * up their places against what the world demands and gives out missions, or sets the target back
 * to 0 when no ship of the player's own goes. The joint functions at the end set the same two
 * fields for a war shared with an ally, so callers must read the target again after planning.
 */
#include "players/war_planning.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "command/commander.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/system_value.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/fleet_strength.h"
#include "players/hostility.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "shell/game_options.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

constexpr uint32_t ProtectionRequest = 1;
constexpr uint32_t WeaponsRequest = 4;

Player* Ally(const Player* p) { return p ? AllyOf(p->relations.get()) : nullptr; }

bool RequestRaisedOrHeld(const Commander* c, uint32_t bit) {
    return TestRequestBits(c, bit) || IsRequestHeld(c, bit);
}

// None unless the system's object is a live world, so the cast holds and callers test just one
// pointer.
World* SystemWorld(int32_t star) {
    SpaceObject* const world = GetSystemWorld(GetStarSystem(star));
    return world && (world->kindFlags & KindWorld) && IsLiveObject(world) ? static_cast<World*>(world) : nullptr;
}

int32_t Places(const SpaceObject* unit) { return unit && unit->componentSet ? unit->componentSet->places : 0; }

int32_t Fighters(SpaceObject* unit) { return unit ? CountArmament(unit->componentSet.get(), 1) : 0; }

// A capture needs a hull above class 0, so this is asked before Capture may be drawn; the planner
// checks the same again over its candidates.
bool ReadyShipAboveScout(const Player* p) {
    for (int32_t i = 0; i < PlayerStarshipCount(p); ++i) {
        SpaceObject* const unit = PlayerStarshipAt(p, i);
        Starship* const ship = AsStarship(unit);
        if (ship && IsLiveObject(ship) && ship->lifeState != LifeLimbo && ship->hullClass > 0 && !IsStranded(ship, ship))
            return true;
    }
    return false;
}

// The systems and the notes run in parallel by index. A star that nobody targets any more loses
// its notes, and the walk ends there, so one call clears at most one such star and the rest wait
// for later calls.
void TidyAttackNotes(Player* p) {
    for (size_t i = 0; i < p->attackNoteSystems.size(); ++i) {
        const int32_t star = p->attackNoteSystems[i];
        if (StarSystemTargetedCount(star) == 0) {
            if (StarSystem* const system = GetStarSystem(star)) system->attackerMask = 0;
            RemoveAttackNotes(star);
            return;
        }
        // The notes list may be shorter than the list of systems.
        if (i >= p->attackNotes.size()) continue;
        // The low 16 bits of an entry are a player id. The loop is left right after a removal, so
        // it does not go on walking a list that the removal may have changed.
        for (const uint32_t entry : p->attackNotes[i])
            if (!GetPlayer(static_cast<int32_t>(entry & 0xFFFF))) {
                RemoveAttackNoteEntry(p, static_cast<int32_t>(i), static_cast<int32_t>(entry & 0xFFFF), -1);
                break;
            }
    }
}

// The current target still stands: its world there, normal, of an enemy, wanted by nobody else.
bool TargetStillGood(const Player* p, int32_t t) {
    const World* const world = SystemWorld(t);
    if (!world || IsTargetedByOthers(p->id, t)) return false;
    const int32_t o = StarSystemOwner(GetStarSystem(t));
    return o != 0 && HasHostilityToward(p->relations.get(), o) && world->lifeState == LifeNormal;
}

// City c is covered by side c of the shields, and at most four cities are looked at. Gaps and
// cities not in the normal state are passed over, so a world with no normal city among them counts
// as shielded; without a component set the first normal city gives false.
bool EveryCityShielded(World* world) {
    const ComponentSet* const set = world->componentSet.get();
    const int32_t cities = std::min<int32_t>(WorldSizeRating(world), 4);
    for (int32_t c = 0; c < cities && c < PtrListCount(&world->cities); ++c) {
        const auto* const city = PtrListGetPtr<SpaceObject>(&world->cities, c);
        if (city && city->lifeState == LifeNormal && (!set || set->shieldsPerSide[c] <= 0)) return false;
    }
    return true;
}

}  // namespace

// A world changes hands only when boarded, and an attack bombs its people to nothing: at one
// target in five hardly a world was ever taken, so wars ended in ruins rather than conquests.
constexpr int32_t CaptureOneIn = 2;

// Notes are tidied for human players too, but the choice runs for them only under AutoPlay. A
// target that still stands ends the call; otherwise the player must want war, be strong enough for
// it and find a world, in that order.
void AiChooseWarTarget(Player* p) {
    if (!p || p->id == 0 || !p->relations) return;
    TidyAttackNotes(p);
    if (p->human && !AutoPlay) return;
    const int32_t tier = ComputerSkillTier(0);
    Relations* const rel = p->relations.get();
    if (p->warTargetSystem != 0) {
        const int32_t t = p->warTargetSystem - 1;
        if (TargetStillGood(p, t)) {
            const MissionTargetEntry* const entry =
                FindMissionTargetEntry(p->missionTargets.get(), p->warMissionKind, t);
            // A good target that no unit is assigned to any more is dropped, but the call still
            // ends here, so a new one is drawn at a later call. A target gone bad is replaced in
            // this same call.
            if (MissionTargetUnitCount(entry) == 0) p->warTargetSystem = 0;
            return;
        }
        p->warTargetSystem = 0;
    }
    const int32_t h = GetHostileCount(rel);
    if (h == 0) return;
    // A world-tap project takes the whole effort.
    if (p->research && p->research->project && std::strcmp(p->research->project->code, "WoTa") == 0) return;
    // Percent chance to spare a human opponent: 70 at tier 0 (50 + 20), 25 at tier 1 and 0 at tier
    // 2. A human under AutoPlay spares nobody this way.
    const int32_t m = p->human ? 0 : (2 - tier) * 25 + (tier == 0 ? 20 : 0);
    const int32_t ships = PlayerStarshipCount(p);
    // With five ships or more, low cash or a lucky roll takes 30 points off the chance of staying
    // at peace.
    const int32_t b = ships >= 5 && (p->cash <= 1199 || (tier != 0 && Random(11 - 2 * tier) == 0)) ? 30 : 0;
    const Player* const human = GetPlayer(1);
    // Set when this player clearly outnumbers the human in ships. It skips the peace roll and the
    // strength test below and draws the choice toward the human's worlds.
    bool f = false;
    if (!p->human && human && HasHostilityToward(rel, 1) && tier != 0 && ships > 4 &&
        ships > PlayerStarshipCount(human)) {
        const bool fewer = PlayerWorldCount(p) < PlayerWorldCount(human);
        const int32_t theirs = PlayerStarshipCount(human);
        // Tier 1 needs at least five ships more than the human, tier 2 at least three. Having
        // fewer worlds than the human settles the other half; without that a rare roll must allow
        // it.
        f = tier == 1 ? (fewer || Random(16) == 0) && ships - 4 > theirs : (fewer || Random(8) == 0) && ships - 2 > theirs;
    }
    static constexpr int32_t Peace[3] = {55, 45, 35};
    // Play style 0 stays at peace on a roll below 55, or below 25 when the 30 points come off.
    if (!f && RandomPercent() < Peace[std::clamp(p->playStyle, 0, 2)] - b) return;
    // The ally's strength counts on this side, while each enemy is added up alone.
    const int32_t mine = FleetStrengthWithAlly(p, 0);
    int32_t theirs = 0;
    for (int32_t i = 0; i < h; ++i)
        if (const Player* const o = GetPlayer(GetHostileAt(rel, i))) theirs += FleetStrength(o, 0);
    // Facing three enemies or more, their sum is discounted so that numbers alone do not rule out
    // war: 400 counts as 300 at tier 1 and as 200 at tier 2.
    if (tier != 0 && h > 2) theirs -= tier == 1 ? theirs >> 2 : theirs >> 1;
    if (!f) {
        // Less than half their strength rules war out. Above that the two rolls decide, so the
        // weaker side may still start one, only less often.
        if (mine < theirs >> 1) return;
        // Our roll, then theirs.
        const int32_t ours = Random(mine);
        if (ours < Random(theirs)) return;
    }
    // Stays true when no other player holds a different philosophy. Sparing the like-minded would
    // then spare everybody, so that rule is switched off below.
    bool allAlike = true;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const q = GetPlayer(id);
        if (q && id != p->id && q->relations && !SamePhilosophy(rel, id)) allAlike = false;
    }
    int32_t found = 0;
    const char* const pods = BestTechOfKind(p, "AsPo", &found);
    const bool canCapture = pods && found && ReadyShipAboveScout(p);
    int32_t best = 9999999;
    World* winner = nullptr;
    bool weakDefence = false, weakWeapons = false;
    for (int32_t i = 0; i < h; ++i) {
        const int32_t o = GetHostileAt(rel, i);
        Player* const op = GetPlayer(o);
        bool spared = false;
        // The roll is made anew for each opponent, so a human spared now can be chosen at the next
        // call.
        if (m != 0 && op && op->human && RandomPercent() < m) spared = true;
        if (!spared && m != 0 && op && op->human && ships > 4 && tier != 0 && PlayerWorldCount(op) > PlayerWorldCount(p) &&
            Random(20) == 0)
            spared = true;
        // The drive against the human overrides both ways of sparing him.
        if (spared && f) spared = false;
        if (!op || spared) continue;
        const bool same = !allAlike && op->relations && GetPhilosophy(op->relations.get()) == GetPhilosophy(rel);
        const int32_t trust = TrustPercent(rel, o);
        // The number of ready ships is known only through spies; without them it adds nothing to
        // the score.
        const int32_t ready = SpiesOn(rel, o) ? ReadyStarshipCount(op) : 0;
        // A like-minded opponent trusted at 35 percent or more is passed over unless a one in four
        // roll lets him in.
        if (same && trust >= 35 && Random(4) != 0) continue;
        for (int32_t w = 0; w < PlayerWorldCount(op); ++w) {
            SpaceObject* const unit = PlayerWorldAt(op, w);
            if (!unit || !(unit->kindFlags & KindWorld) || !IsLiveObject(unit)) continue;
            auto* const world = static_cast<World*>(unit);
            // Only worlds this player has seen can be chosen, and the commander is needed for the
            // request tests below.
            if (world->lifeState != LifeNormal || !WorldSeenBy(world, p->id) || !world->commander) continue;
            const Commander* const c = world->commander.get();
            const int32_t capacity = world->PopulationCapacity();
            // A world without room for people counts as empty.
            const int32_t percent = capacity > 0 ? world->PopulationCount() * 100 / capacity : 0;
            const bool shielded = EveryCityShielded(world);
            const bool armored = world->componentSet && world->componentSet->armor > 0;
            const int32_t fighters = Fighters(world);
            // The lowest score wins, so small, thinly peopled and poorly equipped worlds come
            // first. Size index 2, half full, 3 ready ships, 4 components and a roll of 100 give
            // 1000 + 100 + 1000 + 270 + 400 = 2770; full shields make it 3070.
            int32_t score = world->SizeIndex() * 500 + Random(500) + percent * 20 + ready * 90 +
                            GetComponentCount(world->componentSet.get()) * 100;
            if (shielded) score += 300;
            if (armored) score += 400;
            if (RequestRaisedOrHeld(c, ProtectionRequest)) score += 200;
            score += 50 * fighters;
            if (RequestRaisedOrHeld(c, WeaponsRequest)) score += 200;
            if (f && op->human) score -= 900;
            if (score < best) {
                best = score;
                winner = world;
                // Both flags describe the best world so far and must change together with it,
                // since the planner asks for fewer ships when either is set.
                weakDefence = RequestRaisedOrHeld(c, ProtectionRequest) || (!armored && !shielded);
                weakWeapons = fighters < 4 || RequestRaisedOrHeld(c, WeaponsRequest);
            }
        }
    }
    // Without a winner the target is still 0 and the planner returns at once.
    if (winner) {
        p->warTargetSystem = static_cast<int16_t>(winner->GetStarIndex() + 1);
        p->warMissionKind =
            static_cast<int16_t>(canCapture && Random(CaptureOneIn) == 0 ? MissionCapture : MissionAttack);
    }
    AiPlanAttack(p, 0, weakDefence || weakWeapons ? 1 : 0);
}

namespace {

// The running sum and the needed mark are filled in only after the ranking is complete.
struct Candidate {
    SpaceObject* ship;
    int32_t score;
    bool killer;
    bool ally;
    bool committed;
    int32_t sum = 0;
    bool needed = false;
};

// The working list keeps its room between plans.
std::vector<Candidate> gRanked;

// Here p is the priority of the planned mission, not a player. A ship is free only if its pending
// flag, or its mission flag when none is pending, is strictly lower; a committed ship skips that
// test but must pass all the others.
bool Considered(SpaceObject* unit, Mission* mission, const Destination& target, int32_t p, bool committed) {
    Starship* const ship = AsStarship(unit);
    if (!ship || !IsLiveObject(ship) || ship->lifeState == LifeLimbo || IsStranded(ship, ship)) return false;
    if (!mission || !mission->IsTargetValid(ship, &target) || !ship->commander || ship->departureStage != 0)
        return false;
    const Navigator* const n = ship->navigator.get();
    const bool drive = ship->componentSet && !GetCategoryList(ship->componentSet.get(), ListDrives).empty();
    // A ship already at cruise stage 2 or beyond with no drive aboard cannot be redirected.
    if (n && n->cruiseStage >= 2 && !drive) return false;
    const Commander* const c = ship->commander.get();
    return committed || (c->pendingFlag != 0 ? c->pendingFlag : c->missionFlag) < p;
}

// Higher is better here, unlike the score of worlds. The steps are far apart on purpose of order:
// 50000 lifts a committed ship above the usual sums, 5000 marks a killer or a pod carrier. A class
// 3 hull on Attack with 4 fighters, firepower 60 and travel time 80 gets 1500 + 200 + 60 - 10 =
// 1750.
int32_t Score(Starship* ship, int32_t kind, int32_t t, const Player* planner, bool committed, bool* killer) {
    const Commander* const c = ship->commander.get();
    int32_t score = ship->hullClass * (kind == MissionCapture ? 1000 : 500);
    *killer = false;
    // The artifact is looked up on the planning player, so it makes killers of an ally's ships as
    // well.
    if (kind == MissionAttack && (HasUnitFlags(ship, 128) || UnitFindArtifact(planner, "KiPl"))) {
        score += 5000;
        *killer = true;
    }
    if (RequestRaisedOrHeld(c, ProtectionRequest)) score -= 200;
    score += 50 * Fighters(ship);
    if (RequestRaisedOrHeld(c, WeaponsRequest)) score -= 300;
    score += ship->componentSet ? ship->componentSet->firepower[3] : 0;
    score -= StarshipTravelTime(ship, t) >> 3;
    if (kind == MissionCapture && ship->componentSet && ship->componentSet->assaultPods > 0) score += 5000;
    if (committed) score += 50000;
    return score;
}

}  // namespace

// Returns how many of the player's own ships were sent, not counting the ally's. With joint set,
// the ally's ships already on this target are counted in but get no new orders; weak lowers the
// strength asked for.
int32_t AiPlanAttack(Player* p, int32_t joint, int32_t weak) {
    if (!p || p->id == 0 || p->warTargetSystem == 0) return 0;
    const int32_t t = p->warTargetSystem - 1;
    const int32_t kind = p->warMissionKind;
    World* const world = SystemWorld(t);
    Mission* const mission = GetMission(kind);
    if (!world || !mission || (kind != MissionAttack && kind != MissionCapture)) {
        p->warTargetSystem = 0;
        return 0;
    }
    const int32_t o = world->owner;
    Player* const op = GetPlayer(o);
    const int32_t tier = ComputerSkillTier(0);
    Destination target;
    target.object = world;
    RefreshDestination(&target);
    // The demand starts at twice the world's places and is compared with the places of the ships.
    // The order of the changes matters: 12 places give 24, a weak world may take off 4 to leave
    // 20, and sparing a human then halves that to 10.
    int32_t need = Places(world) * 2;
    if (weak == 0) {
        if (tier == 0 && o == 1) need -= Random(3) + 1;
    } else {
        need -= Random(6) + 2;
    }
    const bool spared = op && op->human && tier == 0;
    Relations* const rel = p->relations.get();
    if (!spared && op && rel) {
        // Spies may reveal the owner's ships on patrol at this star, and their places are added to
        // the demand.
        if (RandomPercent() < 2 * SpyCoverage(rel, o))
            if (const MissionTargetEntry* const patrol = FindMissionTargetEntry(op->missionTargets.get(), MissionPatrol, t))
                for (int32_t i = 0; i < MissionTargetUnitCount(patrol); ++i) need += Places(MissionTargetUnit(patrol, i));
        if (SpiesOn(rel, o) && ReadyStarshipCount(op)) need += Random(3) * 10;
    }
    if (spared) need >>= 1;
    if (tier == 2 && !p->human) need += 1 + Random(5);

    const int32_t priority = mission->ScoreTarget(p->id, o, t);
    gRanked.clear();
    Player* const ally = Ally(p);
    // In a plan of its own the player borrows ships only from a computer-run ally that has no
    // target yet.
    const bool allyTakesPart = ally && (joint || (!ally->human && ally->warTargetSystem == 0));
    int32_t aboveScout = 0;
    auto consider = [&](SpaceObject* unit, bool fromAlly, bool committed) {
        if (!Considered(unit, mission, target, priority, committed)) return;
        Starship* const ship = AsStarship(unit);
        const Commander* const c = ship->commander.get();
        // A ship fighting at its own Raid, Attack or Capture target stays in the fight.
        if (!committed && c->mission > MissionPatrol &&
            ship->GetStarIndex() == static_cast<int32_t>(c->missionTargetKey) && ship->HasContacts(0))
            return;
        bool killer = false;
        const int32_t score = Score(ship, kind, t, p, committed, &killer);
        // Inserted before the first lower score, so the list stays sorted from best to worst and
        // equal scores keep the order in which they came.
        const auto at = std::find_if(gRanked.begin(), gRanked.end(), [score](const Candidate& k) { return k.score < score; });
        gRanked.insert(at, Candidate{ship, score, killer, fromAlly, committed});
        if (ship->hullClass > 0) ++aboveScout;
    };
    for (int32_t i = 0; i < PlayerStarshipCount(p); ++i) consider(PlayerStarshipAt(p, i), false, false);
    bool fromAllyEntry = false;
    if (allyTakesPart && !joint) {
        for (int32_t i = 0; i < PlayerStarshipCount(ally); ++i) consider(PlayerStarshipAt(ally, i), true, false);
    } else if (allyTakesPart) {
        const MissionTargetEntry* const entry = FindMissionTargetEntry(ally->missionTargets.get(), kind, t);
        const size_t before = gRanked.size();
        for (int32_t i = 0; i < MissionTargetUnitCount(entry); ++i) consider(MissionTargetUnit(entry, i), true, true);
        for (int32_t i = 0; i < PlayerStarshipCount(ally); ++i) {
            SpaceObject* const unit = PlayerStarshipAt(ally, i);
            bool listed = false;
            for (int32_t k = 0; k < MissionTargetUnitCount(entry); ++k) listed = listed || MissionTargetUnit(entry, k) == unit;
            // Also takes ally ships whose mission is still pending and not yet listed under the
            // target; the check against the list keeps a ship from being counted twice.
            if (!listed && unit && unit->commander && unit->commander->pendingMission == kind) consider(unit, true, true);
        }
        fromAllyEntry = gRanked.size() > before;
    }
    // Scouts alone cannot carry out a capture.
    if (kind == MissionCapture && aboveScout == 0) gRanked.clear();
    if (gRanked.empty()) {
        p->warTargetSystem = 0;
        return 0;
    }

    // The hooks point at the target while missions are given out and must be put back afterwards.
    // There is no return between here and the restore, and a new one would leave them changed.
    const Destination savedHook = p->hook;
    Destination allyHook;
    if (allyTakesPart) {
        allyHook = ally->hook;
        ally->hook = target;
    }
    p->hook = target;
    int32_t podSize = 0;
    {
        int32_t found = 0;
        const char* const code = BestTechOfKind(p, "AsPo", &found);
        const TechnologyItem* const item = code && found ? FindTechnologyItem(code) : nullptr;
        podSize = item ? item->Size() : 0;
    }
    int32_t sum = 0;
    bool everyNeeded = true;
    for (Candidate& k : gRanked) {
        const auto* const ship = AsStarship(k.ship);
        int32_t v = Places(k.ship);
        // A killer counts two and a half times in an attack: 7 places become 14 + 3 = 17.
        if (k.killer && kind == MissionAttack) v = 2 * v + v / 2;
        // In a capture the size of the best pod is taken off each larger hull's places.
        if (kind == MissionCapture && ship->hullClass > 0) v -= podSize;
        // A ship is needed if those ranked before it do not yet exceed the demand.
        k.needed = sum <= need;
        everyNeeded = everyNeeded && k.needed;
        sum += v;
        k.sum = sum;
    }
    int32_t given = 0;
    // Unless the ally has already committed ships, one ship must be left over. With a demand of 20
    // and ships of 8 places, three reach 24 but all are needed, so the plan is dropped; a fourth
    // finds 24 before it and the plan goes ahead.
    if (sum < need || (everyNeeded && !fromAllyEntry)) {
        p->warTargetSystem = 0;
    } else {
        int32_t ownGiven = 0, bigGiven = 0;
        const int32_t candidates = static_cast<int32_t>(gRanked.size());
        for (const Candidate& k : gRanked) {
            auto* const ship = AsStarship(k.ship);
            const int32_t flag = priority + (k.killer && kind == MissionAttack ? 1 : 0);
            // The ally takes over the target as soon as one of its ships is used, so both players
            // follow the same war.
            if (k.ally && (ally->warTargetSystem != p->warTargetSystem || ally->warMissionKind != kind)) {
                ally->warTargetSystem = p->warTargetSystem;
                ally->warMissionKind = static_cast<int16_t>(kind);
            }
            if (!(joint && k.ally)) ship->commander->SetMission(ship, kind, flag);
            if (!k.ally) ++ownGiven;
            if (ship->hullClass > 0) ++bigGiven;
            // Sending may stop once the demand is met with at least one own ship and, for a
            // capture, a hull above class 0. Tier 0 stops right there; higher tiers stop early
            // with few ships sent from a long list, and otherwise on a one in three roll, so they
            // often send more than needed.
            if (k.sum >= need && ownGiven != 0 && (kind == MissionAttack || bigGiven > 0) &&
                (tier == 0 || (ownGiven < 4 && candidates > 7) || Random(3) == 0))
                break;
        }
        given = ownGiven;
        // A plan carried by the ally's ships alone does not count as this player's war.
        if (ownGiven == 0) p->warTargetSystem = 0;
    }
    p->hook = savedHook;
    if (allyTakesPart) ally->hook = allyHook;
    return given;
}

// A starship already on a mission of this kind sets the target even over an earlier one. Any other
// unit leaves an existing target alone, and without one the first normal ship on such a mission
// supplies it; if there is none the target stays 0.
void ProposeJointTarget(Player* p, SpaceObject* unit, int32_t kind) {
    if (!p || !IsLiveObject(unit) || unit->owner != p->id || !unit->commander) return;
    if ((unit->kindFlags & KindStarship) && unit->commander->mission == kind) {
        p->warTargetSystem = static_cast<int16_t>(unit->commander->missionTargetKey + 1);
        p->warMissionKind = static_cast<int16_t>(kind);
        return;
    }
    if (p->warTargetSystem != 0) return;
    for (int32_t i = 0; i < PlayerStarshipCount(p); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(p, i);
        if (ship && ship->lifeState == LifeNormal && ship->commander && ship->commander->mission == kind) {
            p->warTargetSystem = static_cast<int16_t>(ship->commander->missionTargetKey + 1);
            p->warMissionKind = static_cast<int16_t>(kind);
            return;
        }
    }
}

// Star 12 is stored as 13. A player already on this very target reports the units assigned there,
// and one busy with another target answers 0 and keeps it.
int32_t CommitShipsToJointTarget(Player* p, int32_t star, int32_t kind) {
    if (!p || !Ally(p)) return 0;
    if (p->warTargetSystem == star + 1 && p->warMissionKind == kind)
        return MissionTargetUnitCount(FindMissionTargetEntry(p->missionTargets.get(), kind, star));
    if (p->warTargetSystem != 0) return 0;
    p->warTargetSystem = static_cast<int16_t>(star + 1);
    p->warMissionKind = static_cast<int16_t>(kind);
    const int32_t n = AiPlanAttack(p, 1, 0);
    // The planner clears the target when it fails, so its count stands only if the target is still
    // in place.
    return p->warTargetSystem == star + 1 && p->warMissionKind == kind ? n : 0;
}
