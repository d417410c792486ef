/*
 * Shared steps that unit missions are built from: giving the navigator a place to go, fighting or
 * travelling on, picking something to engage and handing the unit back to its player for a new
 * decision. Movement ends in the navigator, either as an approach to a Destination built here or
 * as a timed hold. Mission state sits in the unit's commander, whose destination MissionCombatStep
 * follows once BeginOnSubject has set it. A mission that can't go on calls HandBack, which may
 * start another mission before it returns, so callers should expect the commander's state to have
 * changed.
 */
#include "command/mission_routines.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "combat/combat_situation.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "command/navigation/navigator_travel.h"
#include "command/ship_captain.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/object_refs.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/system_value.h"
#include "players/attack_detection.h"
#include "players/player_artifacts.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/unit_decision.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/fighters.h"
#include "technology/components/power.h"

namespace {

// An attacker's place nearer than this makes InterceptAttacker hold where it is told instead of
// setting a course.
constexpr int32_t GoToRange = 512;

Navigator* NavOf(SpaceObject* unit) { return unit ? unit->navigator.get() : nullptr; }

// Without a navigator the order is silently dropped, so callers need not test for one.
void Approach(SpaceObject* unit, const Destination& place) {
    if (Navigator* const navigator = NavOf(unit)) ApproachDestination(navigator, place);
}

// The target must not be null. The star is the target's own, while x and y may lie some way off
// it.
Destination PlaceOn(SpaceObject* target, int32_t x, int32_t y) {
    Destination place;
    place.object = target;
    place.x = x;
    place.y = y;
    place.star = target->GetStarIndex();
    return place;
}

// An offset of 50..150 either way.
int32_t Jitter() {
    // A draw of 40 gives j = 60 and a result of 110; a draw of 150 gives -50 and a result of -100.
    // Pushing both signs outward keeps the offset from landing near zero.
    const int32_t j = 100 - Random(200);
    return j >= 0 ? j + 50 : j - 50;
}

}  // namespace

bool HasNavOrder(const SpaceObject* unit) {
    const Navigator* const navigator = unit ? unit->navigator.get() : nullptr;
    if (!navigator) return false;
    // A request the navigator has not taken yet counts: it becomes the order at its next update.
    const bool requested =
        navigator->requestedKind != NavOrderFullStop && navigator->requested.serial != navigator->destination.serial;
    return navigator->orderKind != NavOrderFullStop || requested;
}

// Goes up on each call of HandBack, even one without a unit or one the guard turns away, so it
// counts requests and not decisions made.
uint32_t HandBackCount = 0;

namespace {
// The units whose hand-back decision is running, innermost last.
std::vector<SpaceObject*> gHandingBack;
}  // namespace

void HandBack(SpaceObject* unit) {
    ++HandBackCount;
    if (!unit) return;
    // A decision can choose again the target its mission has just turned down at its start: the
    // unit then waits for its next turn rather than deciding over and over within this one.
    if (std::find(gHandingBack.begin(), gHandingBack.end(), unit) != gHandingBack.end()) return;
    // The unit stays listed only while its decision runs. Decisions for other units may nest
    // inside it; each takes off its own entry before returning, so the last entry is again this
    // unit at the pop.
    gHandingBack.push_back(unit);
    PlayerDecideUnit(GetPlayer(unit->owner), unit, 0);
    gHandingBack.pop_back();
}

bool IsAlertFor(const SpaceObject* unit, int32_t star) {
    const Commander* const c = unit ? unit->commander.get() : nullptr;
    return c && c->alertFlag && c->alertStar == star;
}

bool IsImmobile(SpaceObject* unit) {
    if (!unit) return true;
    if (IsRequestHeld(unit->commander.get(), RequestDrives)) return true;
    return unit->componentSet && CanMove(unit->componentSet.get());
}

// The navigator's combat step comes first, so the order test below sees any order that step has
// given. Supplies are checked last, after a possible use of the artifact.
void MissionCombatTurn(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c) return;
    NavigatorCombatStep(NavOf(unit));
    Player* const owner = GetPlayer(unit->owner);
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    const SpaceObject* const world = system ? GetSystemWorld(system) : nullptr;
    // A computer defending its own system against starships uses a Killer Beam it carries.
    if (owner && !owner->human && HasAutomation(owner, 1) && HasNavOrder(unit) && (unit->contactKinds & KindStarship) &&
        world && world->owner == unit->owner && !HasUnitFlags(unit, KillerBeamFlag))
        UseArtifactByCode(owner, unit, "KiBe");
    c->CheckSupplies(unit);
}

// The unit must have a commander when there is a subject, and profile must hold at least as many
// bytes as refitProfile. Without a subject nothing is stored and the unit goes back to its player.
void BeginOnSubject(SpaceObject* unit, SpaceObject* subject, const uint8_t* profile) {
    Commander* const c = unit->commander.get();
    if (!subject) {
        HandBack(unit);
        return;
    }
    c->destination.object = subject;
    RefreshDestination(&c->destination);
    // Cleared after the refresh, so 0 stands whatever the refresh left there.
    c->destination.serial = 0;
    std::memcpy(c->refitProfile, profile, sizeof c->refitProfile);
    c->PlanService(unit, 0, 1, nullptr, 0);
}

// One step of a mission, in order of priority: a standing navigation order, service, a fight, then
// travel to the commander's star. Each stage that takes the turn returns, so a fighting unit gets
// no travel order here.
void MissionCombatStep(SpaceObject* unit, int32_t forMission, uint32_t ignoredContactKinds) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c || HasNavOrder(unit)) return;
    // Asked once, ahead of service planning; the same answer decides both the fight and the recall
    // of fighters.
    const int32_t contacts = unit->HasContacts(1);
    if (c->PlanService(unit, forMission, 0, nullptr, 0)) return;
    // A ship leaving the galaxy fights whatever it meets.
    if (const Starship* const ship = AsStarship(unit); ship && ship->departureStage) ignoredContactKinds = 0;
    // Contacts made up only of ignored kinds don't start a fight. With contact bits 101, ignoring
    // 001 leaves 100 and the unit fights; ignoring 101 leaves 0 and it travels on.
    if (contacts != 0 && (unit->contactKinds & ~ignoredContactKinds) != 0) {
        MissionCombatTurn(unit);
        Navigator* const navigator = NavOf(unit);
        const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
        // A raid is reported to the system's owner only once the raider is manoeuvring in combat
        // at its destination star; a fight on the way there isn't reported as a raid.
        if (c->mission == MissionRaid && navigator && navigator->orderKind == NavOrderCombatManeuver &&
            unit->GetStarIndex() == c->destination.star)
            if (Player* const victim = GetPlayer(StarSystemOwner(system)))
                DetectAttack(victim, unit->owner, MissionRaid, unit->GetStarIndex(), 0, 0, 0);
        return;
    }
    const int32_t star = c->destination.star;
    const bool away = unit->navigator && unit->GetStarIndex() != star;
    // Fighters launched here gather again before the ship leaves or once the fight is over.
    if (!c->fightersOut && GetLaunchSpace(unit->componentSet.get()) != 0 &&
        ((unit->hadContacts && contacts == 0) || away))
        c->fightersOut = 1;
    if (unit->GetStarIndex() == star) return;
    const StarRecord* const record = GetStarRecord(star);
    if (!record) return;
    // A random bearing spreads arrivals over an ellipse round the star, 256 to either side in x
    // and 512 in y. Multiplying before dividing by 128 matters: in whole numbers, dividing first
    // would lose nearly all of the sine and cosine.
    const int32_t a = Random(360);
    Destination place;
    place.star = star;
    place.x = record->x + 256 * CosDeg(a) / 128;
    place.y = record->y + 512 * SinDeg(a) / 128;
    Approach(unit, place);
}

// Takes the first debris in the system's list, not the nearest, and gives no order if there is
// none.
void GoToDebris(SpaceObject* unit) {
    const StarSystem* const system = unit ? GetStarSystem(unit->GetStarIndex()) : nullptr;
    if (!system) return;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!object || !IsStateNormal(object) || std::strcmp(object->GetKindName(), "Debris") != 0) continue;
        Destination place;
        place.object = object;
        RefreshDestination(&place);
        // Added after the refresh, which has to supply the coordinates since only the object was
        // set. The course then ends beside the debris.
        place.x += 64;
        place.y += 64;
        Approach(unit, place);
        return;
    }
}

void SetCourseToObject(SpaceObject* unit, SpaceObject* target) {
    if (!unit || !target) return;
    int32_t size = 1;
    // The cast is unchecked and relies on the kind letter; other objects are treated as size 1.
    if (target->kindLetter == 'p' || target->kindLetter == 'w') size = static_cast<Planet*>(target)->Record().planetType;
    // Keeps the aim point within the sprite, 20 short of its edge. A sprite size of 120 gives r =
    // 40, so x shifts by up to 20 and y by up to 40 either way.
    const int32_t r = (PlanetSpriteSize(size) >> 1) - 20;
    int32_t x = 0, y = 0;
    target->GetPosition(&x, &y);
    x += Random(r + 1) - (r >> 1);
    y += Random(2 * r + 1) - r;
    Approach(unit, PlaceOn(target, x, y));
}

void ApproachObject(SpaceObject* unit, SpaceObject* target) {
    if (!unit || !target) return;
    int32_t ux = 0, uy = 0, tx = 0, ty = 0, distance = 0;
    unit->GetPosition(&ux, &uy);
    target->GetPosition(&tx, &ty);
    // The bearing from unit to target, turned round, points from the target back to the unit. For
    // a unit at (0, 0) and a target at (1000, 0) the course ends at (700, 0). A unit already
    // closer than 300 is sent outward.
    const int32_t back = WrapDegrees(GetDirectionDistance(ux, uy, tx, ty, &distance) + 180);
    Approach(unit, PlaceOn(target, tx + 300 * CosDeg(back) / 128, ty + 300 * SinDeg(back) / 128));
}

// Scores the objects in the unit's system and returns the highest, or none. The result can be the
// player's own freighter, which is exempt from the attack test, so callers must not take it for an
// enemy.
SpaceObject* ChooseEngageTarget(SpaceObject* unit) {
    Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    const int32_t star = unit ? unit->GetStarIndex() : -1;
    const StarSystem* const system = player ? GetStarSystem(star) : nullptr;
    if (!system) return nullptr;
    int32_t ux = 0, uy = 0;
    unit->GetPosition(&ux, &uy);
    const auto distanceTo = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t d = 0;
        GetDirectionDistance(x0, y0, x1, y1, &d);
        return d;
    };
    // Falls from 211 at distance 0 to 52 at 5119, then drops to 0 at 5120 and slowly goes
    // negative: 10240 gives -5. Distant objects can therefore still be chosen.
    const auto nearness = [](int32_t d) { return d < 5120 ? 211 - (d >> 5) : (5148 - d) >> 10; };
    // An own freighter bound for a system without a world of its own is worth guarding.
    SpaceObject* freighter = system->hasWorld ? nullptr : FindFreighterForStar(player, star);
    int32_t fx = 0, fy = 0, guard = 0;
    if (freighter) {
        Destination bound;
        freighter->GetDestination(&bound);
        // A freighter elsewhere or bound elsewhere is forgotten, which also turns off the guard
        // rules in the loop.
        if (freighter->GetStarIndex() != star || bound.star != star) {
            freighter = nullptr;
        } else {
            freighter->GetPosition(&fx, &fy);
            guard = 2 * distanceTo(ux, uy, fx, fy);
        }
    }
    SpaceObject* best = nullptr;
    // Scores must be strictly higher than this, so the -999 and -9999 set below rule a candidate
    // out. On a tie the earlier object in the list stays.
    int32_t bestScore = -999;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!object || object == unit || !IsLiveObject(object)) continue;
        if (object != freighter && !UnitMayAttack(unit, object)) continue;
        Destination place;
        object->GetDestination(&place);
        // A pirate on its way out through a wormhole is left alone.
        const bool leaving = object->kindFlags == KindPirateShip && object->commander &&
                             object->commander->mission == MissionWormhole;
        if (leaving || place.star != star) continue;
        // Measured to the place GetDestination reports, not to the object's GetPosition.
        const int32_t distance = distanceTo(ux, uy, place.x, place.y);
        int32_t score = nearness(distance) + object->recentHits + object->hitFlash;
        if (freighter && object != freighter) {
            // With the freighter 1000 away guard is 2000, so an enemy 2500 away without contacts
            // is ruled out. One 1500 away and 800 from the freighter scores 165 + 186 = 351 before
            // hits, ahead of the freighter's own 180.
            if (guard < distance && !object->HasContacts(0))
                score = -9999;
            else
                score += nearness(distanceTo(place.x, place.y, fx, fy));
        }
        // A pirate far out from the system's centre is not worth the chase.
        if (dynamic_cast<const PirateCaptain*>(object->commander.get()) &&
            distanceTo(system->extent[0], system->extent[1], place.x, place.y) > ArrivalDistance + 1000)
            score = -999;
        if (score > bestScore) {
            best = object;
            bestScore = score;
        }
    }
    return best;
}

// Answers the first hostile ship found aiming at the unit's owner or its ally. Returns 1 once that
// ship has been dealt with, 0 if there was none.
int32_t InterceptAttacker(SpaceObject* unit) {
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    const StarSystem* const system = player ? GetStarSystem(unit->GetStarIndex()) : nullptr;
    if (!system) return 0;
    const int32_t star = unit->GetStarIndex();
    const int32_t ally = player->relations ? GetAllyId(player->relations.get()) : 0;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!object || !UnitMayAttack(unit, object)) continue;
        if ((object->kindFlags != KindStarship && object->kindFlags != KindPirateShip) || !object->HasContacts(0))
            continue;
        const SpaceObject* const aim = object->componentSet ? object->componentSet->target : nullptr;
        // Owner 0 is refused first; otherwise a player without relations, whose ally is 0 here,
        // would defend unowned targets.
        if (!aim || aim->owner == 0 || (aim->owner != unit->owner && aim->owner != ally)) continue;
        Destination place;
        object->GetDestination(&place);
        if (place.star != star) continue;
        place.x += Jitter();
        place.y += Jitter();
        int32_t ux = 0, uy = 0, distance = 0;
        unit->GetPosition(&ux, &uy);
        GetDirectionDistance(ux, uy, place.x, place.y, &distance);
        // The distance includes the jitter just added. An attacker heading for this very unit is
        // awaited at any distance.
        if (place.object == unit || distance < GoToRange) {
            place.param = 1;
            SetNavOrder(NavOf(unit), NavOrderHoldPositionTimed, place);
            SetPromptDoneState3(0);
        } else {
            Approach(unit, place);
        }
        return 1;
    }
    return 0;
}

// The offset isn't checked: the four bytes read from there must lie inside missionWork. Copying
// bytes makes any alignment acceptable.
int32_t ReadMissionWord(const Commander* c, int32_t at) {
    int32_t value = 0;
    std::memcpy(&value, c->missionWork + at, sizeof value);
    return value;
}

// Counterpart of ReadMissionWord, with the same demand on the offset. Words whose offsets are less
// than four bytes apart overwrite each other.
void WriteMissionWord(Commander* c, int32_t at, int32_t value) {
    std::memcpy(c->missionWork + at, &value, sizeof value);
}

int32_t ResearchGap(const SpaceObject* unit) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !unit->commander) return 0;
    const uint32_t count = p->research ? p->research->itemsVersion : 0;
    const uint32_t stamp = unit->commander->researchStamp;
    // The larger minus the smaller, as unsigned subtraction would wrap: 7 against a stamp of 10
    // gives 3. Without research the count is 0 and the gap equals the stamp.
    return static_cast<int32_t>(count > stamp ? count - stamp : stamp - count);
}

// Gives 0 for computer players and for combat modes other than 2, so only a human player's unit in
// that mode has an area.
int32_t CaptainArea(SpaceObject* unit) {
    const Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !p->human || GetCombatMode(unit) != 2) return 0;
    return AreaOfConcern(unit->commander.get(), -999);
}

// Works on a copy, leaving the caller's place as it was. The parameter is cut to 16 bits, so 70000
// would arrive as 4464.
void HoldHere(SpaceObject* unit, const Destination& place, int32_t param) {
    Destination hold = place;
    hold.param = static_cast<int16_t>(param);
    SetNavOrder(NavOf(unit), NavOrderHoldPositionTimed, hold);
    SetPromptDoneState3(0);
}

// The same scattered arrival as the last leg of MissionCombatStep, but for a given star and
// without testing whether the unit is already there. An unknown star gives no order.
void ApproachStar(SpaceObject* unit, int32_t star) {
    const StarRecord* const record = GetStarRecord(star);
    if (!record) return;
    const int32_t a = Random(360);
    Destination place;
    place.star = star;
    place.x = record->x + 256 * CosDeg(a) / 128;
    place.y = record->y + 512 * SinDeg(a) / 128;
    Approach(unit, place);
}

int32_t DistanceTo(const SpaceObject* unit, int32_t x, int32_t y) {
    int32_t ux = 0, uy = 0, d = 0;
    unit->GetPosition(&ux, &uy);
    GetDirectionDistance(ux, uy, x, y, &d);
    return d;
}

// Jitter with a chosen spread; 100 gives the same formula. With a spread of 30, a draw of 45 gives
// -15 and a result of -65, so the offset is at least 50 either way.
int32_t PushedJitter(int32_t spread) {
    const int32_t v = spread - Random(2 * spread);
    return v >= 0 ? v + 50 : v - 50;
}

// Does nothing for players not run by the computer, so missions can call it without asking who
// owns the unit.
void UseOwnerArtifact(SpaceObject* unit, const char* code) {
    Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (owner && IsComputerRun(owner)) UseArtifactByCode(owner, unit, code);
}
