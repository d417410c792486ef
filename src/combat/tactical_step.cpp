/*
 * Picks one contact for a ship to fight and gives its navigator the next order. ChooseTarget
 * scores the contacts; CombatTacticalStep then weighs range, facing, line of fire and carried
 * craft, and ends in a hold, turn, thrust or travel order. Movement is planned round the anchor,
 * the object beneath the target. The scratch vectors are shared between calls, so one step must
 * not run inside another or on a second thread.
 */
#include "combat/tactical_step.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "combat/combat_situation.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_guard.h"
#include "command/navigation/navigator_travel.h"
#include "command/navigation/nav_angles.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/standby_switches.h"
#include "technology/weapon_set.h"

namespace {

constexpr int32_t ThrustLength = 100;

// Scratch of one tactical step, kept between steps so that a battle's steps allocate nothing:
// the contacts a target choice looked at and their line-of-fire codes.
std::vector<SpaceObject*> ConsideredScratch;
std::vector<uint8_t> LineOfFireScratch;

struct Point {
    int32_t x = 0, y = 0;
};

Point PositionOf(const SpaceObject* o) {
    Point p;
    o->GetPosition(&p.x, &p.y);
    return p;
}

Point Along(Point from, int32_t length, int32_t angle) {
    Point p;
    PointAlong(from.x, from.y, angle, length, &p.x, &p.y);
    return p;
}

// A point on the orbit round the anchor: the x axis counts double, so the orbit is 200 by 400.
Point OnOrbit(Point anchor, int32_t angle) {
    // The sine and cosine are scaled by 128, so the division comes last to keep the precision. At
    // angle 0 the point lies 200 along x, at 90 it lies 400 along y.
    return {anchor.x + 200 * CosDeg(WrapDegrees(angle)) / 128, anchor.y + 400 * SinDeg(WrapDegrees(angle)) / 128};
}

// The angle round the anchor, x counted double.
int32_t OrbitAngle(Point anchor, Point p) { return Atan2Deg(0, 0, 2 * (p.x - anchor.x), p.y - anchor.y); }

void Order(Navigator* navigator, const SpaceObject* ship, int32_t kind, Point p) {
    Destination place;
    place.x = p.x;
    place.y = p.y;
    place.star = ship->GetStarIndex();
    SetNavOrder(navigator, kind, place);
    SetPromptDoneState3(0);
}

void Hold(Navigator* navigator) {
    SetNavOrder(navigator, NavOrderHoldPositionTimed, navigator->destination);
    SetPromptDoneState3(0);
}

// Holding when already facing (within 3 degrees), else turning to face the point.
void FaceOrHold(Navigator* navigator, const SpaceObject* ship, int32_t off, Point face) {
    if (off < 3) Hold(navigator);
    else Order(navigator, ship, NavOrderRotateToNewHeading, face);
}

struct Choice {
    SpaceObject* target = nullptr;
    SpaceObject* anchor = nullptr;
    int32_t distance = 0, direction = 0;
    // Set when any contact seen lies in the wanted range, not only the chosen one.
    bool close = false;
    std::vector<SpaceObject*>& considered = ConsideredScratch;
};

Choice ChooseTarget(SpaceObject* ship, int32_t low, int32_t top) {
    Choice choice;
    choice.considered.clear();
    const int32_t count = ship->CountLiveContacts();
    const bool ownAnchor = IsLiveObject(ship->objectBeneath);
    const Point s = PositionOf(ship);
    // The target of the last step, kept aside when the captain cleared it.
    const Navigator* const nav = ship->navigator.get();
    const SpaceObject* const previous = nav->target ? nav->target : nav->clearedTarget;
    int32_t best = INT_MIN;
    for (int32_t i = 0; i < count && i < PtrListCount(&ship->contacts); ++i) {
        SpaceObject* const c = PtrListGetPtr<SpaceObject>(&ship->contacts, i);
        if (!c || !UnitMayAttack(ship, c) || !IsLiveObject(c->objectBeneath)) continue;
        // A ship with no live object beneath it keeps to one anchor: the first contact accepted
        // sets it, and contacts round other anchors are passed over. The order of the contact list
        // therefore matters.
        if (choice.anchor && c->objectBeneath != choice.anchor && !ownAnchor) continue;
        const Point p = PositionOf(c);
        int32_t distance = 0;
        const int32_t direction = GetDirectionDistance(s.x, s.y, p.x, p.y, &distance);
        int32_t score = 0;
        if (distance >= low && distance < top) {
            score = 100;
            choice.close = true;
        }
        // Nearness gives up to 32 points and nothing from 1024 on. A contact in range at distance
        // 320 with condition 40 scores 100 + 22 + 30 = 152.
        score += std::max(0, 32 - distance / 32);
        // Sharing the ship's anchor outweighs the other bonuses together. The 600 for the previous
        // target comes next and keeps the ship from switching at each step.
        if (ship->objectBeneath && c->objectBeneath == ship->objectBeneath) score += 1000;
        if (c == previous) score += 600;
        if (IsKind(c, "City") && !CityIsProtected(static_cast<City*>(c), 0)) score += 100;
        score += (100 - c->GetCondition()) / 2;
        // An equal score gets 0 to 3 more, so a later contact replaces the earlier one unless the
        // draw is 0.
        if (count > 1 && score == best) score += Random(4);
        if (score > best) {
            best = score;
            choice.target = c;
            choice.anchor = c->objectBeneath;
            choice.distance = distance;
            choice.direction = direction;
        }
        choice.considered.push_back(c);
    }
    return choice;
}

}  // namespace

void CombatTacticalStep(SpaceObject* ship) {
    Navigator* const navigator = ship ? ship->navigator.get() : nullptr;
    ComponentSet* const set = ship ? ship->componentSet.get() : nullptr;
    if (!navigator || !set) return;
    navigator->rearAim = 0;
    if (!GetPlayer(ship->owner)) return;
    const int32_t R = set->shortestMidRange;
    // The wanted band runs from R - 10 up to but not including U: a range of 40 gives 30 to 64.
    const int32_t U = R == 0 ? 50 : R + 25;

    Choice choice = ChooseTarget(ship, R - 10, U);
    // Cleared only after ChooseTarget has read it, so a target the captain dropped gets its bonus
    // for one more step at most.
    navigator->clearedTarget = nullptr;
    if (!choice.target || !choice.anchor) return;
    SpaceObject* const target = choice.target;
    navigator->target = target;
    const bool sentry = IsKind(target, "Sentry");
    const bool weak = set->firepower[sentry ? FirepowerMonsters : FirepowerStationary] < 5;
    const bool bare = set->armor == 0 && set->shieldsPerSide[0] == 0;
    const bool standoffOnly = set->standoffLaunchers != 0 && set->standoffLaunchers == CountArmament(set, 0);
    const bool close = choice.close || (choice.anchor == ship->objectBeneath && IsLiveObject(ship->objectBeneath));
    const Point A = PositionOf(choice.anchor);
    const Point s = PositionOf(ship);
    const Point t = PositionOf(target);
    const bool fightersOut = set->fighterMask != 0 && !FightersStandby(set, -99);
    const bool standoffsOut = set->standoffLaunchers != 0 && !StandoffsStandby(set, -99);
    const int32_t D = choice.distance;
    const int32_t heading = AngleToDegrees(navigator->heading);

    // The ship stays out of the fight itself when its fighters may fly and it is weak, bare or
    // facing a sentry, or when standoffs may launch and are its whole armament.
    const bool engage = (!fightersOut || !(weak || bare || sentry)) && (!standoffsOut || !standoffOnly);
    if (engage) {
        const int32_t H = R == 0 ? 20 : R + 20;
        const int32_t a = OrbitAngle(A, s);
        const int32_t diff = AngleDifference(OrbitAngle(A, t), a);
        std::vector<uint8_t>& codes = LineOfFireScratch;
        codes.clear();
        // Within 8 degrees round the anchor the line counts as clear without a check. The codes
        // then stay empty and no blocker is found.
        const bool clear = std::abs(diff) < 8 || CheckLineOfFire(choice.considered, &codes, s.x, s.y, target);
        // Code i belongs to considered[i], so that list must stay as ChooseTarget left it.
        SpaceObject* blocker = nullptr;
        for (size_t i = 0; i < codes.size() && !blocker; ++i)
            if (codes[i] == 2) blocker = choice.considered[i];
        int32_t fore = set->weaponsPerSide[0];
        // The ram and the planet killer are counted among the forward weapons but should not
        // decide the facing. A ship with a ram and one aft weapon comes to 0 forward and fights
        // stern first.
        if (ship->unitFlags & RamFittedFlag) --fore;
        if (ship->unitFlags & PlanetKillerFlag) --fore;
        const bool aftOnly = fore <= 0 && set->weaponsPerSide[1] > 0;
        // A ship that fights stern first measures how far off it is from astern and turns its
        // stern to the target.
        const int32_t facing = aftOnly ? WrapDegrees(heading + 180) : heading;
        const int32_t off = std::abs(AngleDifference(facing, choice.direction));
        // For a stern fighter this is the target mirrored through the ship: ship at 100 and target
        // at 130 give 70, and facing 70 points the stern at the target.
        const Point face = aftOnly ? Point{2 * s.x - t.x, 2 * s.y - t.y} : t;

        // With R = 40 the ship closes in from 65 on, turns or holds from 41 to 64, and thrusts
        // backward at 40 or less. With R = 0 this first branch takes every distance.
        if (R == 0 || (D > R && D >= U)) {
            // Reached only with R = 0, as any other range puts D at 26 or more here. A badly
            // aligned ship makes room to turn by thrusting away, ahead if it fights stern first
            // and backward if not.
            if (D < 17) {
                if (aftOnly && off > 30) Order(navigator, ship, NavOrderThrustTo, Along(s, ThrustLength, heading));
                else if (off <= 30) FaceOrHold(navigator, ship, off, face);
                else Order(navigator, ship, NavOrderThrustTo, Along(s, ThrustLength, heading + 180));
            } else if (clear) {
                const int32_t away = Atan2Deg(t.x, t.y, s.x, s.y);
                // The thrust away also needs R = 0, since otherwise D is at least R + 25 and H
                // only R + 20. The usual case is the travel order to a point at firing range on
                // the ship's side of the target.
                if (D < H && off > 30) Order(navigator, ship, NavOrderThrustTo, Along(s, ThrustLength, away));
                else Order(navigator, ship, NavOrderGoTo, Along(t, R == 0 ? 16 : R, away));
            } else if (!close) {
                // Goes round the anchor toward the target by at most 30 degrees: from a = 100 a
                // diff of 90 leads to 130, and one of -20 to 80. A step of exactly 15 is varied to
                // between 14 and 16.
                int32_t step = std::min(std::abs(diff), 30);
                if (step == 15) step = 14 + Random(3);
                Order(navigator, ship, NavOrderGoTo, OnOrbit(A, diff < 0 ? a - step : a + step));
            } else {
                // With a blocker, draws of 0 to 5 out of 0 to 9 move the ship out on the side away
                // from it; otherwise it moves straight out from the anchor.
                const Point from = blocker && Random(10) <= 5 ? PositionOf(blocker) : A;
                Order(navigator, ship, NavOrderThrustTo, OnOrbit(A, Atan2Deg(from.x, from.y, s.x, s.y)));
            }
        } else if (D > R) {
            FaceOrHold(navigator, ship, off, face);
        } else {
            Order(navigator, ship, NavOrderThrustTo, Along(s, ThrustLength, heading + 180));
        }
        return;
    }
    if (D < 500) {
        // Not engaging but near the target: the ship holds, or if it is close, thrusts out to the
        // orbit on the side where it already is.
        if (!close) Hold(navigator);
        else Order(navigator, ship, NavOrderThrustTo, OnOrbit(A, Atan2Deg(A.x, A.y, s.x, s.y)));
        return;
    }
    int32_t e = 0;
    // With x doubled a point on the orbit measures 400 in each direction, so e can be held against
    // a single radius.
    const int32_t b = GetDirectionDistance(0, 0, 2 * (s.x - A.x), s.y - A.y, &e);
    if (e <= 400 && ship->HasContacts(0) == 0) {
        // The angle b points from the anchor to the ship, so b + 180 makes this a short step
        // inward, 16 along x or 32 along y at most.
        Order(navigator, ship, NavOrderGoTo,
              {s.x + 16 * CosDeg(WrapDegrees(b + 180)) / 128, s.y + 32 * SinDeg(WrapDegrees(b + 180)) / 128});
        return;
    }
    Destination place;
    const Point p = OnOrbit(A, b);
    place.x = p.x;
    place.y = p.y;
    place.star = ship->GetStarIndex();
    // Otherwise the ship makes for the orbit point on its own side of the anchor.
    ApproachDestination(navigator, place);
    SetPromptDoneState3(0);
}
