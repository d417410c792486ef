/*
 * Picks a star system worth exploring and then runs the visit step by step. ChooseTarget scores
 * the stars, Begin copies the owner's hook into the commander's destination and resets the scan
 * words, and Execute does nothing while a navigation order stands, then tries battle, scan, next
 * planet, debris and an unmet world in that order, stopping as soon as one keeps the unit busy.
 * The scan's state is split between the commander's mission work (planet and passes) and the
 * ship's scanStart, so it lasts from call to call; Begin has to write the two work words before
 * Scan reads them.
 */
#include "command/missions/explore_mission.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>
#include <cstring>

#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/mission_registration.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/world_builds.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/new_game_setup.h"
#include "shell/sound_table.h"
#include "technology/artifacts.h"
#include "technology/research.h"

namespace {

constexpr int32_t SoundShuttle = 29;  // "sshuttl"
constexpr uint8_t ExploreProfile[RefitProfileBytes] = {0, 3, 10, 7, 3, 3, 2, 2, 1, 1, 1, 0};

int32_t* WorkWord(Commander* c, int32_t at) { return reinterpret_cast<int32_t*>(c->missionWork + at); }

// Offsets count bytes, so the two 32-bit scan words sit at 0 and 4. The value is copied out, which
// works for an offset of any alignment.
int32_t ReadWork(const Commander* c, int32_t at) {
    int32_t value = 0;
    std::memcpy(&value, c->missionWork + at, sizeof value);
    return value;
}

void WriteWork(Commander* c, int32_t at, int32_t value) { std::memcpy(c->missionWork + at, &value, sizeof value); }

// The horizontal difference counts xScale times: with xScale 2, a body 300 to the side at the same
// height is 600 away.
int32_t Distance(const SpaceObject* a, const SpaceObject* b, int32_t xScale) {
    int32_t ax = 0, ay = 0, bx = 0, by = 0, d = 0;
    a->GetPosition(&ax, &ay);
    b->GetPosition(&bx, &by);
    GetDirectionDistance(ax, ay, ax + (bx - ax) * xScale, by, &d);
    return d;
}

// A star without a system record counts as not revealed.
bool IsRevealed(int32_t star) {
    const StarSystem* const system = GetStarSystem(star);
    return system && system->revealed;
}

// Execute returns at once while an order stands, so the hold has to be one that runs out by
// itself; otherwise Scan would not get to see the elapsed time.
void HoldForScan(SpaceObject* unit) {
    Destination hold;
    hold.param = 2;
    SetNavOrder(unit->navigator.get(), NavOrderHoldPositionTimed, hold);
}

// Wisdom for the scan, and now and then an artifact.
void RewardScan(SpaceObject* unit, Player* p, StarSystem* system) {
    ResearchState* const research = p->research.get();
    int32_t points = StarSystemOwner(system) != unit->owner ? 2 : 1;
    const Player* const human = GetPlayer(1);
    // At skill tier 2 a computer player who trails player 1 in wisdom, and is in the same or an
    // earlier age, earns the double points in its own systems too.
    if (points == 1 && !p->human && ComputerSkillTier(0) == 2 && human && human->age >= p->age &&
        CurrentWisdomPercent(human->research.get()) > CurrentWisdomPercent(research))
        points = 2;
    AddWisdom(research, points);
    int32_t chance = unit->kindLetter == 's' ? StarshipResearchRating(static_cast<Starship*>(unit)) : 0;
    // A large collection lowers a human's chance, except at skill tier 0 or with a rating under
    // 10. A rating of 40 becomes 30 with 20 artifacts and 20 with 31.
    if (p->human && ComputerSkillTier(0) != 0 && chance >= 10) {
        if (UnitArtifactCount(p) > 30) chance -= chance >> 1;
        else if (UnitArtifactCount(p) > 15) chance -= chance >> 2;
    }
    // With fewer than four worlds, a find close to home is half as likely, so 30 becomes 15 at
    // distance 5. Without a return world the distance is 99 and nothing is taken off.
    if (PlayerWorldCount(p) < 4) {
        const SpaceObject* const home = ChooseReturnWorld(p, unit, 0, 0, 0);
        const int32_t d = home ? StarDistance(unit->GetStarIndex(), home->GetStarIndex()) : 99;
        if (d < 6) chance -= chance >> 1;
    }
    if (chance == 0 || RandomPercent() >= chance) return;
    const Artifact* const found = GetArtifact(GiveRandomArtifact(p->id));
    if (!found) return;
    // An artifact whose code begins with '!' takes effect at once and is not announced here; the
    // news line for the others is for human players.
    if (found->code[0] == '!') {
        UseArtifactByCode(p, unit, found->code);
    } else if (p->human) {
        char text[EventLineTextSize];
        std::snprintf(text, sizeof text, "%s: %s finds %s artifact!", CurrentDateText(), unit->GetName(), found->Name());
        QueueEventMessage(text, PlayerColour(p->id, -1), UiColours[Grey], 0, 1, unit);
    }
}

// Step 5 of the mission: the scan of the unscanned planet beneath the unit. True when it gave
// the unit something to do (or finished nothing yet).
bool Scan(SpaceObject* unit, Commander* c, Player* p, StarSystem* system, SpaceObject* planet) {
    Starship* const ship = unit->kindLetter == 's' ? static_cast<Starship*>(unit) : nullptr;
    if (!ship || !planet || (planet->kindLetter != 'p' && planet->kindLetter != 'w')) return false;
    PlanetRecord& record = static_cast<Planet*>(planet)->Record();
    // PlanetKnownTo serves two purposes: with -99 it asks, and with 1, at the end of the scan, it
    // records the knowledge.
    if (PlanetKnownTo(&record, unit->owner, -99, 1)) return false;
    // A planet other than the one in the work words starts with one pass to make, whatever was
    // left over from the last one.
    if (ReadWork(c, ExploreScanPlanetAt) != record.index) {
        WriteWork(c, ExploreScanPlanetAt, record.index);
        WriteWork(c, ExploreScanPassesAt, 1);
    }
    const uint32_t now = GameTime - 1;
    // A scanStart of 0 means that no scan is running. It gives 0 elapsed, the same as a scan begun
    // in this very step, and both lead to the start below.
    const uint32_t elapsed = ship->scanStart == 0 ? 0 : now - static_cast<uint32_t>(ship->scanStart);
    if (elapsed == 0) {
        ship->scanStart = static_cast<int32_t>(now);
        HoldForScan(unit);
        unit->UpdateDisplayState();
        if (unit->displayState == 3) PlayGameSound(SoundShuttle);
        return true;
    }
    if (elapsed <= ExploreScanSteps) {
        HoldForScan(unit);
        return true;
    }
    // The usual count of 1 drops to 0 and the scan completes. A count of 2 would drop to 1, send
    // the unit to the planet again and clear scanStart, so the whole hold is repeated.
    int32_t* const passes = WorkWord(c, ExploreScanPassesAt);
    if (*passes != 0 && --*passes != 0) {
        SetCourseToObject(unit, planet);
        ship->scanStart = 0;
        return true;
    }
    PlanetKnownTo(&record, unit->owner, 1, 1);
    if (p->research) RewardScan(unit, p, system);
    // False lets Execute go on to NextPlanet in the same call.
    return false;
}

// Step 6: on to the nearest unscanned body, creeping up on guarded ones.
void NextPlanet(SpaceObject* unit, StarSystem* system, const SpaceObject* beneath) {
    SpaceObject* best = nullptr;
    int32_t bestScore = -999;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!body || !body->IsCelestialBody() || !IsLiveObject(body) || std::strcmp(body->GetKindName(), "Sun") == 0)
            continue;
        if (body->kindLetter != 'p' && body->kindLetter != 'w') continue;
        if (PlanetKnownTo(&static_cast<Planet*>(body)->Record(), unit->owner, -99, 1)) continue;
        // Nearness scores in two bands: at 2000 the first gives (12 - 1) * 10 = 110 and the second
        // (12 - 7) * 5 = 25, together 135. From 12288 on the score is 0, which still beats the
        // starting -999. The bands reach 180 at most, so the 1000 for the body beneath the unit
        // decides the choice.
        const int32_t d = Distance(unit, body, 1);
        int32_t score = 0;
        if (d < 12288) score += (12 - (d >> 10)) * 10;
        if (d < 3072) score += (12 - (d >> 8)) * 5;
        if (body == beneath) score += 1000;
        if (score > bestScore) {
            bestScore = score;
            best = body;
        }
    }
    // With no unknown planet left the system's explored state is checked again. No order is given,
    // so Execute moves on to debris and worlds.
    if (!best) {
        StarSystemRecheckExplored(system, unit->owner);
        return;
    }
    const PlanetRecord& record = static_cast<Planet*>(best)->Record();
    if (record.sentryKind == 0 || record.sentriesCleared) {
        SetCourseToObject(unit, best);
        return;
    }
    // Near a guarded planet and without contacts the unit goes in by short steps of 16 across and
    // 32 down. The direction is taken from the planet to the unit and turned by 180 degrees to
    // point inward. As each step is an order of its own, contacts are looked at again before the
    // next.
    if (Distance(best, unit, 2) <= 800 && !unit->HasContacts(0)) {
        int32_t bx = 0, by = 0, ux = 0, uy = 0, d = 0;
        best->GetPosition(&bx, &by);
        unit->GetPosition(&ux, &uy);
        const int32_t theta = WrapDegrees(GetDirectionDistance(bx, by, bx + (ux - bx) * 2, uy, &d) + 180);
        Destination creep;
        creep.star = unit->GetStarIndex();
        creep.x = ux + 16 * CosDeg(theta) / 128;
        creep.y = uy + 32 * SinDeg(theta) / 128;
        SetNavOrder(unit->navigator.get(), NavOrderGoTo, creep);
    } else {
        ApproachObject(unit, best);
    }
}

}  // namespace

// Returns the weight of the mission, 0 for no target, and writes the place of the best star to
// out. A higher score wins, and of equal stars the first stays.
int32_t ExploreMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    if (outAreaWeight) *outAreaWeight = 0;
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !out || !FirstWorldKnownTo(p, p->id)) return 0;
    Commander* const c = unit->commander.get();
    const int32_t concern = AreaOfConcern(c, -999);
    const int32_t area = p->human && GetCombatMode(unit) == 2 ? concern : 0;
    int32_t best = -9999999, bestStar = -1;
    const int32_t here = unit->GetStarIndex();
    // The world list is walked once, not once per star.
    const std::vector<WorldStar>& worldStars = GatherWorldStars(p);
    // Each star's distance to the nearest world, worked out once a frame for all the player's
    // ships that decide in it (again when the player has gained or lost a world).
    std::vector<uint16_t>& nearest = p->nearestWorldByStar;
    const uint32_t stamp[3] = {GetCurrentDate(), FrameCount, static_cast<uint32_t>(worldStars.size())};
    if (!std::equal(std::begin(stamp), std::end(stamp), std::begin(p->nearestWorldStamp)) ||
        nearest.size() != static_cast<size_t>(GetStarTableCount())) {
        nearest.assign(static_cast<size_t>(GetStarTableCount()), 0);
        // The entries are 16 bits wide, so distances are capped at 65535; an uncapped 65536 would
        // wrap to 0 and look nearest of all.
        for (int32_t i = 0; i < GetStarTableCount(); ++i)
            nearest[static_cast<size_t>(i)] = static_cast<uint16_t>(std::min(NearestWorldDistance(worldStars, i), 65535));
        std::copy(std::begin(stamp), std::end(stamp), std::begin(p->nearestWorldStamp));
    }
    for (int32_t i = 0; i < GetStarTableCount(); ++i) {
        // A human's ship chooses among revealed stars, while a computer's may pick one that is
        // not.
        if (p->human && !IsRevealed(i)) continue;
        StarSystem* const system = GetStarSystem(i);
        if (!system) continue;
        // An unexplored star with debris at distance 12 gets 30 + 10 - 12 = 28, and 58 if a world
        // lies within both route and colony range.
        int32_t score = 0;
        const bool unexplored = !StarSystemExploredBy(system, p->id, -99);
        if (unexplored) score += 30;
        if (system->debrisCount != 0) score += 10;
        if (!unexplored && system->debrisCount == 0) continue;
        score -= StarDistance(here, i);
        // The nearest world adds 30 at most: a star that cannot beat the best even so is passed.
        if (score + 30 <= best) continue;
        // Another of the player's ships exploring it: looked up only for a star still in the running.
        if (MissionTargetOtherUnitCount(FindMissionTargetEntry(p->missionTargets.get(), MissionExplore, i), unit) > 0)
            continue;
        const int32_t w = nearest[static_cast<size_t>(i)];
        if (w < p->routeRange) score += 20;
        if (w < p->colonyRange) score += 10;
        if (score > best) {
            best = score;
            bestStar = i;
        }
    }
    const StarRecord* const star = GetStarRecord(bestStar);
    if (!star) return 0;
    out->x = star->x;
    out->y = star->y;
    out->star = bestStar;
    // Alerts and other players' claims are not looked at in the loop. If the best star fails here
    // the answer is 0, with no second choice.
    if (!IsTargetValid(unit, out)) return 0;
    const int32_t wisdom = p->research ? CurrentWisdomPercent(p->research.get()) : 0;
    int32_t weight = wisdom < 50 ? 60 : 50;
    // Many discoveries in the current age while wisdom is still short double the weight, from 60
    // to 120 or from 50 to 100. This does not happen in the last age.
    if (wisdom < 100 && p->age < LastAge() && p->research && p->research->ageDiscoveries > 15) weight *= 2;
    if (area == 1) {
        if (outAreaWeight) *outAreaWeight = weight;
        return weight;
    }
    // In the last age, with hostile players about, exploring counts a fifth: 60 becomes 12 and 50
    // becomes 10. A captain assigned to area 1 has already returned with the full weight.
    if (p->age == LastAge() && p->relations && GetHostileCount(p->relations.get()) > 0) {
        weight /= 5;
        if (weight < 1) weight = 1;
    }
    return weight;
}

int32_t ExploreMission::IsTargetValid(SpaceObject* unit, const Destination* target) {
    if (!unit || !target) return 0;
    const int32_t s = target->star;
    StarSystem* const system = GetStarSystem(s);
    if (unit->owner == 1 && !IsRevealed(s)) return 0;
    if (IsAlertFor(unit, s) || IsImmobile(unit)) return 0;
    if (IsTargetedByOthers(unit->owner, s)) return 0;
    if (!system) return 0;
    // The system is used up only when it is known, explored and free of debris; lacking one of the
    // three, it stays a target.
    if (StarSystemKnownTo(system, unit->owner) && StarSystemExploredBy(system, unit->owner, -99) &&
        system->debrisCount == 0)
        return 0;
    return 1;
}

void ExploreMission::Begin(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c) return;
    // The target comes from the owner's hook, which must be set before this call. It is tested
    // again because it may have changed since it was chosen.
    if (!IsTargetValid(unit, &p->hook)) {
        HandBack(unit);
        return;
    }
    c->destination = p->hook;
    c->destination.serial = 0;
    WriteWork(c, ExploreScanPlanetAt, -1);
    WriteWork(c, ExploreScanPassesAt, 0);
    // Without research and without planned install codes the mission starts with no refit profile
    // and no service plan.
    if (!p->research && PtrListCount(&c->targets[CommanderInstallCodes]) == 0) return;
    std::memcpy(c->refitProfile, ExploreProfile, sizeof ExploreProfile);
    const SpaceObject* const beneath = GetPlanetBeneath(unit);
    const int32_t overOwnWorld = beneath && (beneath->kindFlags & KindWorld) && beneath->owner == unit->owner;
    c->PlanService(unit, overOwnWorld, 1, nullptr, 0);
}

void ExploreMission::Execute(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c || HasNavOrder(unit)) return;
    if (IsAlertFor(unit, c->destination.star)) {
        HandBack(unit);
        return;
    }
    StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    SpaceObject* const planet = GetPlanetBeneath(unit);
    MissionCombatStep(unit, 1, 0);
    // Battle comes before scanning: once it has given an order, or an attacker is being
    // intercepted, the rest waits for a later call. A unit outside any system stops here too.
    if (HasNavOrder(unit) || InterceptAttacker(unit) || !system) return;
    if (!StarSystemExploredBy(system, unit->owner, -99) && Scan(unit, c, p, system, planet)) return;
    // The explored state is asked again, because a scan that has just completed may have changed
    // it.
    if (!StarSystemExploredBy(system, unit->owner, -99)) NextPlanet(unit, system, planet);
    if (HasNavOrder(unit)) return;
    if (system->debrisCount != 0) {
        GoToDebris(unit);
        if (HasNavOrder(unit)) return;
    }
    if (system->hasWorld && system->world) {
        const int32_t owner = system->world->owner;
        // Relation 0 marks a race not met yet. The unit flies to its world and stays on the
        // mission instead of being handed back.
        if (owner != unit->owner && p->relations && GetRelation(p->relations.get(), owner, 0) == 0) {
            SetCourseToObject(unit, system->world);
            return;
        }
    } else {
        p->routePending = 1;
    }
    HandBack(unit);
}
