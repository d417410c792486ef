/*
 * Works out what a ship in battle is facing and leaves the answer in one shared object,
 * gSituation, which holds until the next analysis overwrites it. AnalyseCombatSituation empties
 * it, notes the previous target, then walks the mobile and the stationary objects of the ship's
 * star system. Both walks sort objects into near and far lists and feed ScoreCombatTarget, which
 * writes the best target straight into the navigator. The fallback target, the withdrawal decision
 * and the weights come last because they read what the walks stored. SegmentMeetsRect and
 * CheckLineOfFire do not touch the shared state.
 */
#include "combat/combat_situation.h"

#include <algorithm>
#include <utility>

#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_guard.h"
#include "engine/clip_view.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/condition.h"
#include "technology/fighters.h"
#include "technology/weapon_set.h"

namespace {

CombatSituation gSituation;

constexpr int32_t FarLimit = 1000;
constexpr int32_t WorldNearLimit = 500;
constexpr int32_t RaidMission = 6;
constexpr int32_t LineOfFireBox = 35;  // half of the 70-unit box

// The highest recentHits and hitFlash seen so far in one pass over a list.
struct HitMarks {
    int32_t hits = 0, flash = 0;
};

// Near means closer than eight times the manoeuvre speed: a speed of 50 gives 400. Without a
// navigator it is 0, so no object counts as near.
int32_t CloseRange(const SpaceObject* ship) { return ship->navigator ? 8 * ship->navigator->manoeuvreSpeed : 0; }

bool InFront(int32_t bearing) { return bearing < 90 || bearing >= 271; }

// 2 for the most hits so far, 1 for the most flashes so far, and up to 12 for being close.
int32_t AttackScore(const SpaceObject* o, int32_t distance, int32_t close, HitMarks& marks) {
    // The marks rise as the list is walked, so the points depend on list order: hits of 3, 5, 4
    // earn 2, 2, 0. Closeness loses one point per 64 units past close range and runs out at 768.
    int32_t score = 0;
    if (o->recentHits > marks.hits) {
        marks.hits = o->recentHits;
        score += 2;
    }
    if (o->hitFlash > marks.flash) {
        marks.flash = o->hitFlash;
        score += 1;
    }
    return score + std::max(0, 12 - ((distance - close) >> 6));
}

void AddNear(SpaceObject* o, int32_t bearing, int32_t distance) {
    gSituation.nearObjects.push_back(o);
    gSituation.nearQuarters.push_back(static_cast<uint8_t>(BearingQuarter(bearing)));
    gSituation.farWeight = 0;
    // Smaller distances score higher, 9700 at 300 units, so awayDirection ends up as the sector of
    // the nearest object's bearing; on a tie the first one stays.
    if (10000 - distance > gSituation.bestNearScore) {
        gSituation.bestNearScore = 10000 - distance;
        gSituation.awayDirection = BearingDirection(bearing);
    }
}

void AddFar(SpaceObject* o, int32_t bearing) {
    gSituation.farObjects.push_back(o);
    gSituation.farQuarters.push_back(static_cast<uint8_t>(BearingQuarter(bearing)));
}

void OfferAttack(int32_t score, int32_t bearing) {
    if (score > gSituation.bestAttackScore) {
        gSituation.bestAttackScore = score;
        gSituation.attackDirection = BearingDirection(bearing);
    }
}

void OfferMine(SpaceObject* mine, int32_t score) {
    // A near mine is offered with 10000 minus its distance, a farther one with its attack score of
    // at most 15, so near mines win at ordinary ranges.
    if (score > gSituation.bestMineScore) {
        gSituation.bestMineScore = score;
        gSituation.bestMine = mine;
    }
}

// Rotates (dx, dy) into the ship's frame.
void ToShipFrame(const SpaceObject* ship, int32_t dx, int32_t dy, int32_t* rx, int32_t* ry) {
    const int32_t heading = ship->navigator ? AngleToDegrees(ship->navigator->heading) : 0;
    // Turning by the negative heading puts the ship's nose at bearing 0: a heading of 90 becomes a
    // turn of 270. Dividing by 128 removes the scale of the sine and cosine values.
    const int32_t h = WrapDegrees(-heading);
    *rx = (dx * CosDeg(h) - dy * SinDeg(h)) / 128;
    *ry = (dy * CosDeg(h) + dx * SinDeg(h)) / 128;
}

int32_t BearingOf(const SpaceObject* ship, const SpaceObject* o, int32_t* distance) {
    int32_t x = 0, y = 0;
    o->GetPosition(&x, &y);
    return ShipFrameBearing(ship, x, y, distance);
}

bool IsMine(const SpaceObject* o) { return (o->kindFlags & KindMine) != 0; }

// The withdrawal rules, tested in order; once one holds the rest and their draws are skipped.
bool ShouldWithdraw(SpaceObject* ship, bool worldNear, ComponentSet* worldSet, SpaceObject* target) {
    ComponentSet* const set = ship->componentSet.get();
    const Commander* const commander = ship->commander.get();
    if (!set || !commander) return false;
    const int32_t shields = set->shieldsPerSide[0] + set->shieldsPerSide[1];
    // Damaged means no protection at all, worn armor, worn shields, or shields short of more than
    // half their charge: with a charge of 100, 51 unmet counts and 50 does not.
    const bool damaged = (set->armor == 0 && shields == 0) ||
                         (set->armor != 0 && AverageComponentCondition(set, "Armor", -1) < 30) ||
                         (shields != 0 && (AverageComponentCondition(set, "Shield", -1) < 30 ||
                                           commander->shieldUnmet > commander->shieldCharge / 2));
    const int32_t stationary = set->firepower[FirepowerStationary];
    bool shortOfCharge = commander->weaponUnmet > commander->weaponCharge / 2;
    if (shortOfCharge && stationary > commander->weaponCharge / 2 && RandomPercent() < 90) shortOfCharge = false;
    const int32_t carriers = FighterCount(set, 0);
    const int32_t armament = CountArmament(set, 0);
    const bool standoffOnly = set->standoffLaunchers == armament + carriers;
    const bool worldStrong = (carriers != 0 || stationary != 0) && worldNear && worldSet && worldSet->weaponsPerSide[0] > 0;
    // Stays true without a target, so a missing target does not switch off the rules that ask for
    // range.
    bool inRange = true;
    if (target && UnitMayAttack(ship, target) && DistanceBetween(ship, target) > set->longestRange) inRange = false;
    const int32_t withMin = set->firepower[FirepowerMinRange];
    const int32_t without = set->firepower[FirepowerOrdinary];

    if (armament == 0 && carriers == 0) return true;
    if (carriers != 0 && armament == 0) return true;
    if (standoffOnly) return true;
    if (carriers != 0 && damaged) return true;
    if (worldStrong && inRange && stationary < 10) return true;
    // worldStrong is tested before worldSet is used because it implies that worldSet is not null.
    if (worldNear && worldStrong && inRange && RandomPercent() < 30 && stationary < worldSet->firepower[FirepowerStationary] / 2)
        return true;
    if (carriers != 0 && stationary < 10) return true;
    // With withMin 100 and without 40, this rule fires in about 85 percent of cases and the next
    // one gets a 40 percent chance at the rest, about 91 together. With without at 70, just the
    // next one applies.
    if (inRange && RandomPercent() < 85 && without < withMin / 2) return true;
    if (inRange && without < withMin && RandomPercent() < 40) return true;
    return shortOfCharge && RandomPercent() < 35;
}

}  // namespace

CombatSituation& GetCombatSituation() { return gSituation; }

int32_t BearingQuarter(int32_t angle) {
    const int32_t a = WrapDegrees(angle);
    // Angles from 315 up would come out as 4 below, so they join quarter 0 here. 134 gives 179 /
    // 90 = 1 and 135 gives 180 / 90 = 2.
    if (a < 45 || a >= 315) return 0;
    return (a + 45) / 90;
}

int32_t BearingDirection(int32_t angle) {
    const int32_t a = WrapDegrees(angle);
    // 338 would give 360 / 45 = 8, one past the last sector, so it wraps to 0 here; 337 gives 359
    // / 45 = 7.
    if (a < 23 || a >= 338) return 0;
    return (a + 22) / 45;
}

int32_t ShipFrameBearing(const SpaceObject* ship, int32_t x, int32_t y, int32_t* distance) {
    int32_t sx = 0, sy = 0;
    ship->GetPosition(&sx, &sy);
    int32_t rx = 0, ry = 0;
    ToShipFrame(ship, x - sx, y - sy, &rx, &ry);
    return GetDirectionDistance(0, 0, rx, ry, distance);
}

void ScoreCombatTarget(SpaceObject* ship, SpaceObject* o, int32_t bearing, int32_t distance) {
    if (!UnitMayAttack(ship, o)) return;
    // A ship under way on a cruise is left alone while there is anyone else to fight.
    if ((o->kindFlags & (KindStarship | KindPirateShip)) && o->navigator &&
        o->navigator->cruiseStage == CruiseStageUnderWay && ship->CountLiveContacts() > 1)
        return;
    int32_t base = (std::min(o->recentHits >> 4, 200) + std::min(o->hitFlash >> 4, 200)) / 2;
    // A bonus this large keeps the ship on its earlier target unless another is clearly better.
    if (o == gSituation.previousTarget) base += 800;
    if (InFront(bearing)) base += IsKind(o, "City") && (ship->unitFlags & PlanetKillerFlag) ? 800 : 500;
    const int32_t r = CloseRange(ship);
    int32_t score = 0;
    // Closeness adds up to about 200 points, over a base of 1000 outside close range and 1600
    // inside. With r = 400, a distance of 500 gives 500 / 6 + 1000 = 1083 and one of 100 gives 300
    // / 4 + 1600 = 1675. Beyond 1000 units an object still gets the 1000, so it stays eligible.
    if (distance >= r) {
        const int32_t d = std::max((1000 - r) / 100, 1);
        score = base + (1000 - std::min(distance, 1000)) / d + 1000;
    } else {
        const int32_t d = std::max(r / 100, 1);
        score = base + (r - distance) / d + 1600;
    }
    // The best score is shared by both walks and a tie keeps the earlier object, so on equal
    // scores a mobile one beats a stationary one.
    if (score > gSituation.bestTargetScore) {
        gSituation.bestTargetScore = score;
        gSituation.chosenTarget = o;
        if (ship->navigator) ship->navigator->target = o;
    }
}

void AnalyseMobileObjects(SpaceObject* ship) {
    StarSystem* const system = GetStarSystem(ship->GetStarIndex());
    if (!system) return;
    const int32_t close = CloseRange(ship);
    const bool raid = ship->commander && ship->commander->mission == RaidMission;
    int32_t sx = 0, sy = 0;
    ship->GetPosition(&sx, &sy);
    int64_t flockX = 0, flockY = 0;
    int32_t flockCount = 0;
    HitMarks marks;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || o == ship || o->lifeState <= LifeLimbo || !o->IsVessel() || !UnitMayAttack(o, ship)) continue;
        const bool mine = IsMine(o);
        if (!IsKind(o, "Ship") && !IsKind(o, "Sentry") && !mine && !(raid && IsKind(o, "Freighter"))) continue;
        int32_t distance = 0;
        int32_t bearing = BearingOf(ship, o, &distance);
        if (!UnitMayAttack(ship, o)) {
            if (!mine && o->owner == ship->owner && distance > 500 && distance < 1000) {
                // The ship itself joins the average with the first friend: a ship at x 0 and one
                // friend at 600 give a centre of 300, two friends at 600 and 900 give 500.
                if (flockCount == 0) {
                    flockX += sx;
                    flockY += sy;
                    ++flockCount;
                }
                int32_t ox = 0, oy = 0;
                o->GetPosition(&ox, &oy);
                flockX += ox;
                flockY += oy;
                ++flockCount;
            }
            continue;
        }
        const bool blocked = IsBlockedAgainst(o, ship) != 0;
        // The random bearing affects the quarters and directions stored below; the distance stays
        // true, and blocked objects are not scored as targets.
        if (blocked && RandomPercent() < 80) bearing = Random(360);
        if (distance < close) {
            if (mine) OfferMine(o, 10000 - distance);
            else AddNear(o, bearing, distance);
        } else if (distance < FarLimit) {
            const int32_t score = AttackScore(o, distance, close, marks);
            if (mine) {
                OfferMine(o, score);
            } else {
                AddFar(o, bearing);
                OfferAttack(score, bearing);
            }
        }
        // Objects beyond FarLimit may be in neither list but are still scored here. Mines are left
        // to the fallback in AnalyseCombatSituation.
        if (!mine && !blocked) ScoreCombatTarget(ship, o, bearing, distance);
    }
    if (flockCount > 0) {
        const int32_t cx = static_cast<int32_t>(flockX / flockCount);
        const int32_t cy = static_cast<int32_t>(flockY / flockCount);
        int32_t rx = 0, ry = 0, distance = 0;
        ToShipFrame(ship, cx - sx, cy - sy, &rx, &ry);
        gSituation.flockDirection = BearingDirection(GetDirectionDistance(0, 0, rx, ry, &distance));
        gSituation.flocking = 1;
    }
}

void AnalyseStationaryObjects(SpaceObject* ship) {
    StarSystem* const system = GetStarSystem(ship->GetStarIndex());
    if (!system) return;
    const int32_t close = CloseRange(ship);
    // The marks start afresh for this list, but bestAttackScore carries over: a city has to beat
    // the best mobile object to take attackDirection.
    HitMarks marks;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!o || o->lifeState != LifeNormal || !UnitMayAttack(ship, o)) continue;
        const bool city = !o->IsVessel() && (o->kindFlags & KindCity);
        if (!city && !(o->IsVessel() && IsKind(o, "Sentry"))) continue;
        int32_t distance = 0;
        const int32_t bearing = BearingOf(ship, o, &distance);
        if (distance < close) {
            AddNear(o, bearing, distance);
        } else if (distance < FarLimit) {
            AddFar(o, bearing);
            // Sentries fill the lists but do not pull attackDirection. A city can reach 20 points:
            // 2 if unprotected, 3 for a planet killer facing it and 15 from AttackScore.
            if (city) {
                int32_t score = CityIsProtected(static_cast<City*>(o), 0) ? 0 : 2;
                if (InFront(bearing) && (ship->unitFlags & PlanetKillerFlag)) score += 3;
                OfferAttack(score + AttackScore(o, distance, close, marks), bearing);
            }
        }
        ScoreCombatTarget(ship, o, bearing, distance);
    }
}

namespace {

// A fresh situation that keeps the lists' storage: every ship in battle is analysed every date
// unit, and the analysis must not allocate.
void ResetSituation() {
    // The other fields take their default member values, so a new scalar field is reset without
    // further work; a new list needs its own swap and clear to keep its storage.
    CombatSituation fresh;
    std::swap(fresh.nearObjects, gSituation.nearObjects);
    std::swap(fresh.nearQuarters, gSituation.nearQuarters);
    std::swap(fresh.farObjects, gSituation.farObjects);
    std::swap(fresh.farQuarters, gSituation.farQuarters);
    // The swap brought the old entries along; clear drops them but leaves the capacity.
    for (auto* list : {&fresh.nearObjects, &fresh.farObjects}) list->clear();
    for (auto* list : {&fresh.nearQuarters, &fresh.farQuarters}) list->clear();
    gSituation = std::move(fresh);
}

}  // namespace

void AnalyseCombatSituation(SpaceObject* ship) {
    ResetSituation();
    Navigator* const navigator = ship ? ship->navigator.get() : nullptr;
    if (!navigator) return;
    // Both pointers are read before they are wiped. previousTarget must be set before the walks,
    // as ScoreCombatTarget compares against it.
    SpaceObject* const previous = navigator->target ? navigator->target : navigator->clearedTarget;
    navigator->clearedTarget = nullptr;
    gSituation.previousTarget = IsLiveObject(previous) ? previous : nullptr;
    navigator->target = nullptr;

    AnalyseMobileObjects(ship);
    AnalyseStationaryObjects(ship);
    // Still null means that no object was scored. A mine also becomes chosenTarget; the previous
    // target, possibly null, does not.
    if (!navigator->target) {
        if (gSituation.bestMine) navigator->target = gSituation.chosenTarget = gSituation.bestMine;
        else navigator->target = gSituation.previousTarget;
    }

    bool worldNear = false;
    int32_t worldDirection = 0;
    ComponentSet* worldSet = nullptr;
    StarSystem* const system = GetStarSystem(ship->GetStarIndex());
    if (GetPlayer(ship->owner) && system && system->world) {
        World* const world = static_cast<World*>(system->world);
        City* city = nullptr;
        for (int32_t i = 0; i < PtrListCount(&world->cities) && !city; ++i) {
            City* const c = PtrListGetPtr<City>(&world->cities, i);
            if (c && c->lifeState == LifeNormal) city = c;
        }
        if (city && ship->owner != 0 && UnitMayAttack(ship, city)) {
            int32_t distance = 0;
            const int32_t bearing = BearingOf(ship, world, &distance);
            if (distance < WorldNearLimit) {
                worldNear = true;
                worldDirection = BearingDirection(bearing);
                worldSet = world->componentSet.get();
            }
        }
    }

    SpaceObject* const target = navigator->target && UnitMayAttack(ship, navigator->target) ? navigator->target : nullptr;
    bool withdraw = false;
    if (ship->commander && (worldNear || !gSituation.nearObjects.empty())) {
        withdraw = ShouldWithdraw(ship, worldNear, worldSet, target);
        const ComponentSet* const set = ship->componentSet.get();
        const bool podsAtCity = set && set->assaultPods && target && IsKind(target, "City") &&
                                !CityIsProtected(static_cast<City*>(target), 0);
        // A planet killer, or assault pods against an unprotected city, holds the ship at the
        // world even if the rules said to withdraw.
        if (worldNear && ((ship->unitFlags & PlanetKillerFlag) || podsAtCity)) withdraw = false;
        if (withdraw) {
            gSituation.retreatWeight = 20;
            // Near a world, its direction replaces that of the nearest object from AddNear.
            if (worldNear) gSituation.awayDirection = worldDirection;
        }
    }

    if (target && ship->CountLiveContacts() > 1) {
        int32_t distance = 0;
        gSituation.targetQuarter = BearingQuarter(BearingOf(ship, target, &distance));
        const bool city = IsKind(target, "City");
        // Withdrawing halves the pull of the target: 16 to 8 for a city, 6 to 3 for others.
        gSituation.attackTargetWeight = withdraw ? (city ? 8 : 3) : (city ? 16 : 6);
    }
}

int32_t SegmentMeetsRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& rect) {
    for (const int32_t v : {x0, y0, x1, y1})
        if (v >= 65535 || v < -65534) return 0;
    // One bit per side the point lies beyond: 1 left, 2 right, 4 past y1, 8 before y0; 0 is
    // inside, edges included.
    const auto outcode = [&rect](int32_t x, int32_t y) {
        int32_t code = 0;
        if (x < rect.x0) code |= 1;
        else if (x > rect.x1) code |= 2;
        if (y > rect.y1) code |= 4;
        else if (y < rect.y0) code |= 8;
        return code;
    };
    // Coordinates are bounded above, so the products below stay inside 64 bits.
    int64_t ax = x0, ay = y0, bx = x1, by = y1;
    int32_t codeA = outcode(x0, y0), codeB = outcode(x1, y1);
    // Each clip settles one edge of one end: eight clips are the most a segment can need.
    for (int32_t clip = 0; clip <= 8; ++clip) {
        if ((codeA | codeB) == 0) return 1;
        // A shared bit puts both ends beyond the same side, so nothing can cross. Past this test
        // the ends differ on the side being clipped, which keeps the divisors below from being
        // zero.
        if (codeA & codeB) return 0;
        const int32_t code = codeA ? codeA : codeB;
        int64_t x = 0, y = 0;
        if (code & 4) {
            x = ax + (bx - ax) * (rect.y1 - ay) / (by - ay);
            y = rect.y1;
        } else if (code & 8) {
            x = ax + (bx - ax) * (rect.y0 - ay) / (by - ay);
            y = rect.y0;
        } else if (code & 2) {
            y = ay + (by - ay) * (rect.x1 - ax) / (bx - ax);
            x = rect.x1;
        } else {
            // The segment from (0, 0) to (100, 0) against x 15..85, y -5..65 moves its first end
            // to (15, 0) here, then its second end to (85, 0) in the branch for 2, and the next
            // test returns 1.
            y = ay + (by - ay) * (rect.x0 - ax) / (bx - ax);
            x = rect.x0;
        }
        if (code == codeA) {
            ax = x;
            ay = y;
            codeA = outcode(static_cast<int32_t>(x), static_cast<int32_t>(y));
        } else {
            bx = x;
            by = y;
            codeB = outcode(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
    }
    return 0;
}

int32_t CheckLineOfFire(const std::vector<SpaceObject*>& contacts, std::vector<uint8_t>* codes, int32_t x, int32_t y,
                        const SpaceObject* target) {
    int32_t tx = 0, ty = 0;
    if (target) target->GetPosition(&tx, &ty);
    bool clear = true;
    for (SpaceObject* const c : contacts) {
        int32_t cx = 0, cy = 0;
        c->GetPosition(&cx, &cy);
        // The box is shifted so that (x, y) becomes the origin; the firing point is inside when 0
        // lies between both pairs of bounds.
        const Rect box{cx - x - LineOfFireBox, cy - y - LineOfFireBox, cx - x + LineOfFireBox, cy - y + LineOfFireBox};
        uint8_t code = 0;
        if (box.x0 <= 0 && 0 <= box.x1 && box.y0 <= 0 && 0 <= box.y1) code = 2;
        else if (SegmentMeetsRect(0, 0, tx - x, ty - y, box)) code = 1;
        // Codes are appended in contact order without clearing the vector, so the caller passes an
        // empty one if indices are to match. The loop runs to the end for the same reason.
        if (codes) codes->push_back(code);
        if (code != 0 && c != target) clear = false;
    }
    return clear ? 1 : 0;
}
