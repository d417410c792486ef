/*
 * Chooses, checks and carries out raids on star systems that other players own. ChooseTarget
 * searches for a system at war or in peace and has IsTargetValid confirm the winner; Begin then
 * turns the player's hook into a planet route and marks kept in the commander's mission words.
 * Execute works from those words, so Begin must have run first. While the unit has no navigation
 * order, a step goes through combat, victim choice, the tests that end the raid, the chase and
 * finally the planet tour. HandBack is the common way out when the raid has nothing more to do.
 */
#include "command/missions/raid_mission.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_travel.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/object_refs.h"
#include "galaxy/freighter.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/focus_unit.h"
#include "players/hostility.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/fighters.h"
#include "technology/research.h"

namespace {

// Begin copies this whole table into the commander's refitProfile by its sizeof, so its length has
// to stay RefitProfileBytes.
constexpr uint8_t RaidProfile[RefitProfileBytes] = {0, 3, 16, 10, 3, 3, 5, 1, 5, 1, 1, 0};
constexpr uint32_t MonsterKinds = 0x1E0;

// A unit that is not a starship gets 9999, which at 30 points per time unit costs a candidate star
// 299970 points in the scores below.
int32_t TravelTime(SpaceObject* unit, int32_t star) {
    Starship* const ship = AsStarship(unit);
    return ship ? StarshipTravelTime(ship, star) : 9999;
}

// A missing player or missing relations yields 0, so callers can pass the result of GetPlayer
// unchecked.
int32_t Relation(const Player* p, int32_t other, int32_t hostileAsWar) {
    return p && p->relations ? GetRelation(p->relations.get(), other, hostileAsWar) : 0;
}

// A unit without any component set counts as having no drive.
bool NoDriveLeft(SpaceObject* unit) {
    return !unit->componentSet || GetCategoryList(unit->componentSet.get(), ListDrives).empty();
}

// The smallest distance from the star to one of the player's normal worlds, -1 without one.
int32_t NearestOwnWorld(const Player* p, int32_t star) {
    int32_t best = -1;
    for (int32_t i = 0; i < PlayerWorldCount(p); ++i) {
        const SpaceObject* const w = PlayerWorldAt(p, i);
        if (!w || !IsStateNormal(w)) continue;
        const int32_t d = StarDistance(star, w->GetStarIndex());
        if (best < 0 || d < best) best = d;
    }
    return best;
}

// Counts the units listed for a raid on this star in the player's mission target table; without a
// table the answer is 0. The player itself must not be null.
int32_t RaiderCount(Player* p, int32_t star) {
    return p->missionTargets
               ? MissionTargetUnitCount(FindMissionTargetEntry(p->missionTargets.get(), MissionRaid, star))
               : 0;
}

bool KnowsStar(int32_t star, int32_t player) { return StarSystemKnownTo(GetStarSystem(star), player) != 0; }

// Aims at the star's position with no object. The serial is left alone, so a caller that needs a
// value there has to write it; a star without a record gives position 0, 0.
void SetStar(Destination* out, int32_t star) {
    const StarRecord* const record = GetStarRecord(star);
    out->object = nullptr;
    out->x = record ? record->x : 0;
    out->y = record ? record->y : 0;
    out->star = static_cast<int16_t>(star);
}

// Without research the result is 0, which falls into the lowest band of both choosers.
int32_t Wisdom(const Player* p) { return p->research ? CurrentWisdomPercent(p->research.get()) : 0; }

// Draws one hostile player at random and searches only that player's worlds, so the caller must
// have checked that the hostile count is not 0. Returns the weight of the raid, or 0 for no
// target, in which case out may already have been written.
int32_t ChooseAtWar(SpaceObject* unit, Player* p, Destination* out) {
    Relations* const relations = p->relations.get();
    const int32_t count = GetHostileCount(relations);
    const int32_t opponentId = GetHostileAt(relations, Random(count));
    Player* const opponent = GetPlayer(opponentId);
    if (!opponent) return 0;
    // At skill tier 0 a human opponent is spared in about 60 of 100 draws, and no other opponent
    // is tried in that call.
    if (opponent->human && ComputerSkillTier(0) == 0 && RandomPercent() < 60) return 0;
    int32_t best = -1, bestScore = -99999, bestK = 0, total = 0;
    for (int32_t i = 0; i < PlayerWorldCount(opponent); ++i) {
        const SpaceObject* const object = PlayerWorldAt(opponent, i);
        if (!object || object->kindLetter != 'w' || !IsStateNormal(object)) continue;
        const World* const w = static_cast<const World*>(object);
        const StarSystem* const home = GetStarSystem(w->GetStarIndex());
        // warTargetSystem holds a star index plus one, with 0 for none: star 6 is stored as 7. A
        // world there that is already under attack is skipped along with all the systems it
        // controls.
        if (home && home->attackCount != 0 && p->warTargetSystem != 0 && p->warTargetSystem == w->GetStarIndex() + 1)
            continue;
        const int32_t n = WorldControlledSystemCount(w);
        // Systems rejected further down still count here, so the final weight grows with the size
        // of the opponent's holdings and not with the number of usable targets.
        total += n;
        for (int32_t k = 0; k < n; ++k) {
            const Star* const star = WorldStarSystemStar(w, k);
            if (!star) continue;
            const auto s = static_cast<int32_t>(star->starIndex);
            if (IsTargetedByOthers(unit->owner, s) || !KnowsStar(s, unit->owner)) continue;
            const int32_t raiders = RaiderCount(p, s);
            // Stars that already have raiders stay possible but become rare: one raider leaves a
            // chance of 1 in 6, two leave 1 in 10.
            if (raiders != 0 && Random(4 * raiders + 2) != 0) continue;
            // With value 8, a random 1 and travel time 10 this gives 14 * 100 - 300 = 1100. If the
            // star lies 6 from the victim's world and 4 from our nearest, the next step adds 200.
            // Systems far from their owner and close to us therefore win, and the random part
            // shifts a score by at most 200.
            int32_t score = (StarSystemValue(GetStarSystem(s), 1, 0) + 5 + Random(3)) * 100 - TravelTime(unit, s) * 30;
            if (const int32_t nearest = NearestOwnWorld(p, s); nearest >= 0)
                score += (StarDistance(s, w->GetStarIndex()) - nearest) * 100;
            if (score > bestScore) {
                best = s;
                bestScore = score;
                bestK = raiders;
            }
        }
    }
    if (best < 0) return 0;
    SetStar(out, best);
    int32_t n = GetMission(MissionRaid)->ScoreTarget(unit->owner, opponentId, best);
    // A bitwise test: one raider on a priority-5 target lowers it, two do not.
    if ((bestK & n) != 0) --n;
    // The serial carries the priority out to the caller.
    out->serial = static_cast<uint32_t>(n);
    // Only the winner is validated. If it fails, the search ends with 0 and does not fall back to
    // the second best star.
    if (!GetMission(MissionRaid)->IsTargetValid(unit, out)) return 0;
    // Priority 5 with 6 systems and financeFlags below 33 gives 256; wisdom 80 cuts that to 51,
    // and a research gap of 5 to 12. Wisdom below 70 replaces the sum with 20, and a gap above 6
    // sets 10 whatever came before.
    int32_t v = n * 50 + total + (p->financeFlags >= 33 ? 20 : 0);
    const int32_t wisdom = Wisdom(p);
    if (wisdom < 70) v = 20;
    else if (wisdom < 100) v /= 5;
    const int32_t gap = ResearchGap(unit);
    if (gap > 6) v = 10;
    else if (gap > 4) v >>= 2;
    return v;
}

// Raiding without a war is driven by need: from 2000 cash upward it does not happen, from 1000 to
// 1999 one call in five goes on, and below 1000 the search always runs. Unlike the war search it
// compares the systems of all players with a fitting relation.
int32_t ChooseAtPeace(SpaceObject* unit, Player* p, Destination* out) {
    if (p->cash >= 2000) return 0;
    if (p->cash >= 1000 && Random(5) != 0) return 0;
    Relations* const relations = p->relations.get();
    int32_t best = -1, bestScore = 0;
    bool found = false;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const other = GetPlayer(id);
        if (!other || id == p->id) continue;
        const int32_t status = GetRelation(relations, id, 0);
        if (status != 1 && status != 2) continue;
        // The base depends on the owner alone and is shared by all its systems. Trust 60 gives
        // 120, status 2 adds 500 and wealth 100, making 720.
        int32_t base = (100 - TrustPercent(relations, id)) * 3;
        if (status == 2) base += 500;
        if (other->wealthy) base += 100;
        // The other fleet must be at least two ships smaller: 3 against our 5 counts, 4 against 5
        // does not.
        if (PlayerStarshipCount(other) + 1 < PlayerStarshipCount(p)) base += 50;
        if (!SamePhilosophy(relations, id)) base += 200;
        for (int32_t i = 0; i < PlayerWorldCount(other); ++i) {
            const SpaceObject* const object = PlayerWorldAt(other, i);
            if (!object || object->kindLetter != 'w') continue;
            const World* const w = static_cast<const World*>(object);
            for (int32_t k = 0; k < WorldControlledSystemCount(w); ++k) {
                const Star* const star = WorldStarSystemStar(w, k);
                if (!star) continue;
                const auto s = static_cast<int32_t>(star->starIndex);
                // Stricter than in war: a single raider already assigned, or a recent raid, rules
                // the star out.
                if (IsTargetedByOthers(unit->owner, s) || !KnowsStar(s, unit->owner) || IsRecentRaidTarget(p, s) ||
                    RaiderCount(p, s) != 0)
                    continue;
                int32_t score = base + (StarSystemValue(GetStarSystem(s), 1, 0) + 5 + Random(3)) * 100 -
                                TravelTime(unit, s) * 30;
                // The distance advantage weighs 50 per unit here, half of what it does in war.
                if (const int32_t nearest = NearestOwnWorld(p, s); nearest >= 0)
                    score += (StarDistance(s, w->GetStarIndex()) - nearest) * 50;
                // The found flag lets the first candidate win even with a negative score, which
                // bestScore starting at 0 would otherwise refuse.
                if (!found || score > bestScore) {
                    found = true;
                    best = s;
                    bestScore = score;
                }
            }
        }
    }
    if (!found) return 0;
    const uint32_t serial = out->serial;
    SetStar(out, best);
    out->serial = serial;
    if (!GetMission(MissionRaid)->IsTargetValid(unit, out)) return 0;
    // financeFlags 32 gives 1 << 3 = 8, reduced to 2 when wisdom is below 100. From 0 to 15 the
    // value is 2, and low wisdom then turns it into 0, which means no raid.
    int32_t v = 1 << ((p->financeFlags >> 4) + 1);
    if (Wisdom(p) < 100) v >>= 2;
    return v;
}

void HoldAt(SpaceObject* unit, int32_t param) {
    Destination place;
    HoldHere(unit, place, param);
}

}  // namespace

// Gives 0 unless the victim owns the system, the raider knows it and the two are at war. Otherwise
// the result lies between 3 and 6, from a base of 4 or 5 with at most one step up and one step
// down.
int32_t RaidMission::ScoreTarget(int32_t raider, int32_t victim, int32_t star) {
    StarSystem* const system = GetStarSystem(star);
    const Player* const r = GetPlayer(raider);
    const Player* const v = GetPlayer(victim);
    if (!system || !r || !v || StarSystemOwner(system) != victim || !StarSystemKnownTo(system, raider) ||
        Relation(r, victim, 1) != RelationAtWar)
        return 0;
    int32_t p = StarSystemValue(system, 0, 0) >= 10 ? 5 : 4;
    const int32_t ours = r->relations ? GetRouteLossCount(r->relations.get(), victim) : 0;
    const int32_t theirs = v->relations ? GetRouteLossCount(v->relations.get(), raider) : 0;
    // Half of our route losses must exceed theirs by 2: 6 against 1 gives 3 - 1 and raises the
    // priority, while 5 against 1 gives 2 - 1 and does not.
    if ((ours >> 1) - theirs >= 2) ++p;
    if (ReadyStarshipCount(r) > ReadyStarshipCount(v)) --p;
    return p;
}

// One hostile player is enough to shut out the peacetime search, even when the war search finds
// nothing. A player who has met no race, or a unit whose captain area is not 0, gets no raid.
int32_t RaidMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    if (outAreaWeight) *outAreaWeight = 0;
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !out || !p->relations || GetRacesMet(p->relations.get()) == 0 || CaptainArea(unit) != 0) return 0;
    if (GetHostileCount(p->relations.get()) != 0) return ChooseAtWar(unit, p, out);
    return ChooseAtPeace(unit, p, out);
}

// Called on the chosen star by both searches and again by Begin, because the situation can change
// between choice and start.
int32_t RaidMission::IsTargetValid(SpaceObject* unit, const Destination* target) {
    if (!unit || !target) return 0;
    Commander* const c = unit->commander.get();
    if (IsImmobile(unit)) return 0;
    // This stands ahead of all tests on the star itself, so a ship that cannot turn elsewhere
    // keeps its raid even if the system no longer qualifies.
    const Navigator* const nav = unit->navigator.get();
    // Under way with no drive left: the raid goes on.
    if (c && c->mission == MissionRaid && nav && nav->cruiseStage > 1 && NoDriveLeft(unit)) return 1;
    const int32_t s = target->star;
    if (IsAlertFor(unit, s) || IsTargetedByOthers(unit->owner, s)) return 0;
    StarSystem* const system = GetStarSystem(s);
    Player* const p = GetPlayer(unit->owner);
    const int32_t victimId = StarSystemOwner(system);
    const Player* const victim = GetPlayer(victimId);
    if (!system || !p || !victim || !p->relations || victimId == 0 || victimId == p->id ||
        !StarSystemKnownTo(system, unit->owner))
        return 0;
    if (system->hasWorld) return 0;
    // A world-less system is worth a raid only while its owner means to settle there.
    const PlanetRecord* const colony = victim->colonyTarget > 0 ? GetPlanetRecord(victim->colonyTarget - 1) : nullptr;
    // colonyTarget is a planet record index plus one: 12 means record 11, and 0 means no plan.
    if (!colony || colony->starIndex != s) return 0;
    // Outside a war any owner but our ally may be raided; the support test below applies to
    // wartime only.
    if (GetRelation(p->relations.get(), victimId, 0) != RelationAtWar)
        return GetAllyId(p->relations.get()) == victimId ? 0 : 1;
    // Execute sets captureReady after meeting an enemy patrol of this star. Once the ship is
    // outside the system, going back is valid only with support there: a tally of our own, or
    // another raider in normal state bound for the same star.
    if (c && c->captureReady && unit->GetStarIndex() != s && c->mission == MissionRaid && c->destination.star == s) {
        if (GetSystemTallyB(system, unit->owner) != 0) return 1;
        const MissionTargetEntry* const entry =
            p->missionTargets ? FindMissionTargetEntry(p->missionTargets.get(), MissionRaid, s) : nullptr;
        for (int32_t i = 0; i < MissionTargetUnitCount(entry); ++i) {
            const SpaceObject* const other = MissionTargetUnit(entry, i);
            if (!other || other == unit || !IsStateNormal(other)) continue;
            Destination bound;
            other->GetDestination(&bound);
            if (bound.star == s) return 1;
        }
        return 0;
    }
    return 1;
}

// Takes its target from the player's hook, which must be filled in beforehand, and hands the unit
// back if that target has become invalid.
void RaidMission::Begin(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c) return;
    const Destination hook = p->hook;
    if (!IsTargetValid(unit, &hook)) {
        HandBack(unit);
        return;
    }
    c->destination = hook;
    // The raid is aimed at the star; Execute puts a victim in as the object once it has found one.
    c->destination.object = nullptr;
    c->destination.serial = 0;
    StarSystem* const system = GetStarSystem(hook.star);
    // A system holds at most four planets; a longer list is cut at the route's five places.
    int32_t count = 0;
    // A missing system leaves the count at 0, and Execute hands the unit back on an empty route.
    for (int32_t i = 0; system && i < PtrListCount(&system->stationary) && count < RaidRouteSlots; ++i) {
        const SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!body || !body->IsCelestialBody() || !IsStateLive(body) || std::strcmp(body->GetKindName(), "Sun") == 0)
            continue;
        if (body->kindLetter != 'p' && body->kindLetter != 'w') continue;
        // Route words are 4 bytes apart, so three planets take offsets 0, 4 and 8. The record
        // index is stored, not a pointer, and Execute looks the body up again at each step.
        WriteMissionWord(c, RaidRouteAt + 4 * count++, static_cast<const Planet*>(body)->Record().index);
    }
    // The value -1 stands for the sun. It gives a system with one planet a second stop, so the
    // ship leaves the planet between two collections.
    if (count == 1) WriteMissionWord(c, RaidRouteAt + 4 * count++, -1);
    WriteMissionWord(c, RaidPositionAt, 0);
    WriteMissionWord(c, RaidLengthAt, count);
    WriteMissionWord(c, RaidDwellAt, 0);
    const int32_t owner = StarSystemOwner(system);
    c->missionMarks[RaidOwnerMark] = static_cast<uint8_t>(owner);
    c->missionMarks[RaidStepMark] = 0;
    // Records the relation at the start; Execute ends the raid when it no longer matches. A raid
    // begun in peace is also noted on the player, which keeps ChooseAtPeace from picking the star
    // again while it counts as recent.
    c->missionMarks[RaidAtWarMark] = Relation(p, owner, 0) == RelationAtWar ? 1 : 0;
    if (!c->missionMarks[RaidAtWarMark]) AddRecentRaidTarget(p, hook.star);
    std::memcpy(c->refitProfile, RaidProfile, sizeof RaidProfile);
    c->PlanService(unit, 0, 1, nullptr, 0);
}

namespace {

// The player's freighter working the route of star s that still stands in s on its way out.
SpaceObject* LeavingFreighter(const Player* player, int32_t s) {
    for (int32_t i = 0; i < PtrListCount(&player->freighters); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&player->freighters, i);
        const Freighter* const f = AsFreighter(o);
        if (f && IsStateNormal(f) && f->navigator && f->routeStar == s && f->GetStarIndex() == s &&
            f->navigator->destination.star != s)
            return o;
    }
    return nullptr;
}

}  // namespace

// Not a pure query: a freighter getting away changes the marks, so a second call in the same step
// could count it twice. Returns null while the unit is outside the target system.
SpaceObject* ChooseRaidVictim(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c) return nullptr;
    const int32_t s = c->destination.star;
    StarSystem* const system = GetStarSystem(s);
    if (!system || unit->GetStarIndex() != s) return nullptr;
    const Player* const p = GetPlayer(unit->owner);
    const Player* const victim = GetPlayer(StarSystemOwner(system));
    if (!victim) return nullptr;
    if (Relation(p, victim->id, 0) == RelationAtWar) {
        SpaceObject* freighter = FindFreighterForStar(victim, s);
        // One already bound home is found by its route: it is the one slipping away.
        if (!freighter) freighter = LeavingFreighter(victim, s);
        if (IsLiveObject(freighter) && UnitMayAttack(unit, freighter)) {
            Destination bound;
            freighter->GetDestination(&bound);
            if (freighter->GetStarIndex() == s && bound.star != s && freighter->navigator) {
                int32_t sx = 0, sy = 0, d = 0;
                if (const Sun* const sun = GetSunObject(s)) sun->GetPosition(&sx, &sy);
                GetDirectionDistance(freighter->navigator->nextX, freighter->navigator->nextY, sx, sy, &d);
                // The next course point lies between 6692 and 7892 from the sun, exclusive, for a
                // freighter bound elsewhere. This counts as one escape; after two of them Execute
                // gives up the raid.
                if (d > 8192 - 1500 && d < 8192 - 300) {
                    ++c->missionMarks[RaidStepMark];
                    if (c->missionFlag != 0) --c->missionFlag;
                }
            }
            // A departing freighter is not returned. The search goes on to the armed ships below.
            if (freighter->GetStarIndex() == s && bound.star == s) return freighter;
        }
    }
    SpaceObject* best = nullptr;
    int32_t bestScore = -9999;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || o == unit || !IsLiveObject(o) || (o->kindFlags != KindStarship && o->kindFlags != KindPirateShip))
            continue;
        if (IsTargetedByOthers(o->owner, s)) continue;
        Destination bound;
        o->GetDestination(&bound);
        // Ships bound for another star are passed over, since they are on their way out.
        if (bound.star != s) continue;
        const int32_t stance = UnitStanceToward(p, o);
        const bool contact = o->HasContacts(0) != 0;
        // Stance 0 qualifies by itself, stances 2 and 3 only while the ship has contacts, and
        // other stances do not qualify.
        if (!(stance == 0 || ((stance == 2 || stance == 3) && contact))) continue;
        // A starship of stance 2 in contact, without hits and bound for a point 3200 away, scores
        // 2000 + 500 + 512 - 100 = 2912; a pirate of the same stance gets 1000. The distance is
        // taken to where the ship is heading, not to where it is.
        int32_t score = stance * 1000;
        if (o->kindFlags == KindStarship) {
            if (contact) score += 500;
            score += o->recentHits + o->hitFlash + 512 - DistanceTo(unit, bound.x, bound.y) / 32;
        } else {
            score -= 1000;
        }
        if (score > bestScore) {
            best = o;
            bestScore = score;
        }
    }
    return best;
}

// Does nothing while an earlier navigation order is still running. The stages follow in order of
// urgency, and one that issues an order ends the call so that a later stage cannot replace it.
void RaidMission::Execute(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c || HasNavOrder(unit)) return;
    const int32_t s = c->destination.star;
    if (IsAlertFor(unit, s)) {
        HandBack(unit);
        return;
    }
    StarSystem* const system = GetStarSystem(s);
    if (!system) {
        HandBack(unit);
        return;
    }
    const bool inTarget = unit->GetStarIndex() == s;
    const uint32_t bit = 1u << (unit->owner & 31);
    // The system keeps one bit per player, owner 3 using the value 8. It is refreshed at each step
    // that gets this far, so it drops again when our tally there falls to 0.
    if (GetSystemTallyB(system, unit->owner) != 0) system->attackerMask |= bit;
    else system->attackerMask &= ~bit;
    const int32_t contacts = unit->HasContacts(1);
    if (contacts != 0 && !c->captureReady && inTarget) {
        for (int32_t i = 0; i < PtrListCount(&unit->contacts); ++i) {
            const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
            if (!o || !IsStateNormal(o) || o->owner == 0 || o->owner == unit->owner || o->kindFlags != KindStarship ||
                Relation(p, o->owner, 1) != RelationAtWar || !o->commander)
                continue;
            // An enemy starship on patrol for this very star marks it as defended, which makes
            // IsTargetValid ask for support if the raider leaves.
            if (o->commander->mission == MissionPatrol && o->commander->destination.star == s) c->captureReady = 1;
        }
    }
    int32_t fight = 1;
    if (inTarget) {
        ComponentSet* const set = unit->componentSet.get();
        if (IsComputerRun(p) && contacts != 0 && (unit->contactKinds & KindStarship) && !HasUnitFlags(unit, 0x40))
            UseArtifactByCode(p, unit, "KiBe");
        // A ship with free space, no fighters, no unmet weapon need and less than 10 in the last
        // two firepower entries does not fight: 6 + 3 holds it back, 6 + 4 does not. It also loses
        // keepFit and captureReady.
        if (set && GetFreeSpace(set) >= 1 && FighterCount(set, 0) == 0 && c->weaponUnmet == 0 &&
            set->firepower[2] + set->firepower[3] < 10) {
            c->captureReady = 0;
            c->keepFit = 0;
            fight = 0;
        } else {
            c->keepFit = 1;
        }
    }
    MissionCombatStep(unit, contacts != 0 && fight, MonsterKinds);
    if (HasNavOrder(unit)) return;
    SpaceObject* const victim = ChooseRaidVictim(unit);
    // Overwritten at each step, so the object becomes null when no victim is left while the star
    // stays as Begin set it.
    c->destination.object = victim;
    c->destination.serial = 0;
    const int32_t sysOwner = StarSystemOwner(system);
    const int32_t targetOwner = static_cast<int8_t>(c->missionMarks[RaidOwnerMark]);
    // A new owner is accepted as the victim only if we are hostile to it. Otherwise the old mark
    // stays, and the mismatch ends the raid below.
    if (sysOwner != targetOwner && p->relations && HasHostilityToward(p->relations.get(), sysOwner))
        c->missionMarks[RaidOwnerMark] = static_cast<uint8_t>(sysOwner);
    if (!victim) {
        GoToDebris(unit);
        if (HasNavOrder(unit)) return;
    }
    const int32_t owner = static_cast<int8_t>(c->missionMarks[RaidOwnerMark]);
    const int32_t peace = p->relations && GetRelation(p->relations.get(), owner, 1) != RelationAtWar ? 1 : 0;
    // The mark is 1 for a raid begun at war, while peace is 1 when there is no war now. Equal
    // values therefore mean the relation has flipped: 1 and 1 is a war that ended, 0 and 0 one
    // that broke out.
    if (system->hasWorld || sysOwner != owner || c->missionMarks[RaidAtWarMark] == peace ||
        c->missionMarks[RaidStepMark] >= 2) {
        HandBack(unit);
        return;
    }
    if (victim) {
        Destination place;
        victim->GetDestination(&place);
        // The victim is coming for this unit, so waiting is enough to meet it.
        if (place.object == unit) {
            HoldHere(unit, place, 1);
            return;
        }
        // The course leads to the victim's destination, not its present position, shifted a little
        // at random. Within 256 of that point the unit holds instead of setting a new course.
        place.x += PushedJitter(250);
        place.y += PushedJitter(250);
        place.serial = 0;
        if (DistanceTo(unit, place.x, place.y) < 256) HoldHere(unit, place, 1);
        else if (unit->navigator) ApproachDestination(unit->navigator.get(), place);
        return;
    }
    // Length and position are both forced into range, so the offset computed from them stays
    // inside the route.
    const int32_t length = std::clamp(ReadMissionWord(c, RaidLengthAt), 0, RaidRouteSlots);
    if (length == 0) {
        HandBack(unit);
        return;
    }
    int32_t position = ReadMissionWord(c, RaidPositionAt);
    if (position < 0 || position >= length) position = 0;
    const int32_t point = ReadMissionWord(c, RaidRouteAt + 4 * position);
    const PlanetRecord* const record = point >= 0 ? GetPlanetRecord(point) : nullptr;
    SpaceObject* const body = point < 0 ? static_cast<SpaceObject*>(GetSunObject(s)) : record ? record->object : nullptr;
    int32_t dwell = ReadMissionWord(c, RaidDwellAt);
    // A dwell of 0 means the stop has not been started: it is set to 10 and the course is laid.
    // Away from the planet it is set back to 10 each time, so only steps spent above it count, and
    // an interrupted stay begins anew.
    if ((point >= 0 && GetPlanetBeneath(unit) != body) || dwell == 0) {
        WriteMissionWord(c, RaidDwellAt, 10);
        if (body) SetCourseToObject(unit, body);
        return;
    }
    // A planet takes ten steps, from 10 down to 0, before its value is collected. The sun has no
    // stay and is finished at the first step after the course has been flown.
    dwell = point < 0 ? 0 : dwell - 1;
    WriteMissionWord(c, RaidDwellAt, dwell);
    if (dwell == 0) {
        if (point >= 0 && body) {
            // The sum is capped because the hold is a 16-bit field: 65000 + 900 is stored as 65535
            // and does not wrap around.
            const int32_t value = CollectPlanetValue(body);
            if (Starship* const ship = AsStarship(unit))
                ship->resourcesAboard = static_cast<uint16_t>(std::min(ship->resourcesAboard + value, 65535));
            if (value != 0 && p->human && GetFocusUnit() == unit) PlayGameSound(SoundCash);
        }
        ++position;
        if (position >= length) {
            position = 0;
            WriteMissionWord(c, RaidPositionAt, position);
            // A raid begun in peace ends after one full round of the route. In war the tour starts
            // over until one of the tests above ends it.
            if (!c->missionMarks[RaidAtWarMark]) {
                HandBack(unit);
                return;
            }
        }
        WriteMissionWord(c, RaidPositionAt, position);
    }
    // Keeps the ship in place between dwell steps. After a finished stop the next call finds a
    // dwell of 0 and sets course for the new position.
    HoldAt(unit, 1);
}
