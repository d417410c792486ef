/*
 * Finds the cheapest way to a star through jump gates and wormholes and estimates the steps of one
 * leg of it. SearchRoute fills a shared candidate list, then tries each candidate as the first
 * stop, with RouteOnwardCost following wormhole exits recursively. Both work on the same
 * file-level state, so searches must not overlap, and RouteOnwardCost means something just while
 * SearchRoute runs. FindRoute turns the result into a step count and moves the caller's point to
 * the end of the leg, so that repeated calls walk the whole route.
 */
#include "command/navigation/navigator_route.h"

#include <vector>

#include "command/navigation/nav_angles.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_travel.h"
#include "engine/trig.h"
#include "galaxy/jump_points.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/galaxy_grid.h"

namespace {

// One search runs at a time: its candidates, the other end of each wormhole candidate (-1 for
// a gate), its destination star and the best cost found so far.
std::vector<SpaceObject*> gCandidates;
// Grows in step with gCandidates: entry i here belongs to candidate i there.
std::vector<int32_t> gPartner;
int32_t gRouteDestination = -1;
// Starts as the straight distance and shrinks as routes are found; RouteOnwardCost prunes against
// it.
int32_t gRouteBestCost = 0;

constexpr uint32_t WormholeTapFlag = 0x800;
// TravelTo makes the same near-or-far decision with its own constant of this value; if the two
// differ, the estimate no longer matches the orders given.
constexpr int32_t NearDistance = 512;
constexpr int32_t ShortcutCost = 2;

void AddGates(const Player* player) {
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        const auto* const world = static_cast<const World*>(PlayerWorldAt(player, i));
        if (!IsLiveObject(world) || !world->jumpGate) continue;
        gCandidates.push_back(world->jumpGate);
        gPartner.push_back(-1);
    }
}

// Both ends of a pair go in together, the even end first, so each knows the other's index.
void AddWormholePairs(int32_t player) {
    // Ends k and k + 1 form a pair; the bound leaves out a last end without a partner.
    for (int32_t k = 0; k + 1 < WormholeCount(); k += 2) {
        Wormhole* const even = GetWormholeEnd(k);
        Wormhole* const odd = GetWormholeEnd(k + 1);
        if (!even || !odd) continue;
        // Knowing where either end leads is enough to use the pair in both directions.
        if (!WormholeDestinationKnown(even, player) && !WormholeDestinationKnown(odd, player)) continue;
        // With 5 candidates already listed, the even end gets index 5 and partner 6, the odd end
        // index 6 and partner 5.
        const auto first = static_cast<int32_t>(gCandidates.size());
        gCandidates.push_back(even);
        gPartner.push_back(first + 1);
        gCandidates.push_back(odd);
        gPartner.push_back(first);
    }
}

void GatherCandidates(const SpaceObject* unit, const Player* player) {
    gCandidates.clear();
    gPartner.clear();
    AddGates(player);
    // The second test keeps a player's own gates from being listed twice.
    if (const Player* const ally = AllyOf(player->relations.get()); ally && ally != player)
        AddGates(ally);
    if (WormholesUsable(unit)) AddWormholePairs(unit->owner);
    // RouteOnwardCost skips marked candidates, so each search has to start with clear marks.
    for (SpaceObject* const candidate : gCandidates) candidate->routeMark = 0;
}

}  // namespace

bool WormholesUsable(const SpaceObject* unit) {
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    return player && HasUnitFlags(unit, WormholeTapFlag) && player->knowsWormholes;
}

bool RouteShortcutsUsable(const Navigator* navigator) {
    const SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    // A unit with a jump drive of its own does not route through shortcuts.
    return player && navigator->jumpDriveCount == 0 && (WormholesUsable(unit) || player->jumpGateCount > 0);
}

// Depth-first: the cost from this candidate's exit is the straight distance or, if less, the way
// through another candidate. With the exit 40 parsecs from the destination and a gate 15 from the
// exit, the gate gives 15 + 0, so 15 is returned.
int32_t RouteOnwardCost(int32_t candidate, int32_t soFar) {
    if (candidate < 0 || candidate >= static_cast<int32_t>(gCandidates.size())) return 0;
    const int32_t other = gPartner[static_cast<size_t>(candidate)];
    // A gate sends the unit straight to its destination.
    if (other < 0) return 0;
    SpaceObject* const end = gCandidates[static_cast<size_t>(candidate)];
    SpaceObject* const partner = gCandidates[static_cast<size_t>(other)];
    // Marking both ends keeps the recursion from entering this pair again further along the same
    // path, which also bounds its depth.
    end->routeMark = partner->routeMark = 1;
    const int32_t exitStar = partner->GetStarIndex();
    int32_t cost = StarDistance(exitStar, gRouteDestination);
    for (size_t j = 0; j < gCandidates.size(); ++j) {
        if (gCandidates[j]->routeMark) continue;
        const int32_t d = StarDistance(exitStar, gCandidates[j]->GetStarIndex());
        // Skips a candidate that is no nearer than the best way on, or whose path so far already
        // costs as much as the best complete route.
        if (d >= cost || soFar + d >= gRouteBestCost) continue;
        const int32_t sub = RouteOnwardCost(static_cast<int32_t>(j), soFar + d);
        if (d + sub < cost) cost = d + sub;
    }
    // Unmarked on the way out, so that other paths can still use the pair.
    end->routeMark = partner->routeMark = 0;
    return cost;
}

RouteChoice SearchRoute(Navigator* navigator, int32_t from, const Destination& destination) {
    RouteChoice choice;
    const SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    const Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    if (!player) return choice;
    GatherCandidates(unit, player);
    gRouteDestination = destination.star;
    // A shortcut has to beat going straight: with 100 parsecs to go, a gate 30 away costs 30 and
    // is taken, while one 100 away is not.
    gRouteBestCost = StarDistance(from, destination.star);
    int32_t best = -1;
    for (size_t i = 0; i < gCandidates.size(); ++i) {
        const int32_t star = gCandidates[i]->GetStarIndex();
        int32_t d = StarDistance(from, star);
        if (d > gRouteBestCost) continue;
        d += RouteOnwardCost(static_cast<int32_t>(i), d);
        // A candidate further on wins a tie against one in the start system.
        const bool tie = d == gRouteBestCost && best >= 0 &&
                         gCandidates[static_cast<size_t>(best)]->GetStarIndex() == from;
        if (d < gRouteBestCost || tie) {
            best = static_cast<int32_t>(i);
            gRouteBestCost = d;
        }
    }
    if (best < 0) return choice;
    choice.best = gCandidates[static_cast<size_t>(best)];
    const int32_t other = gPartner[static_cast<size_t>(best)];
    if (other >= 0) choice.exit = gCandidates[static_cast<size_t>(other)];
    return choice;
}

int32_t FindRoute(Navigator* navigator, int32_t* x, int32_t* y, const Destination& destination, int32_t legCost) {
    SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    if (!unit || !GetPlayer(unit->owner) || !x || !y) return 0;
    const int32_t speed = navigator->speed;
    const int32_t turn = navigator->turnLimit != 0 ? 90 / navigator->turnLimit : 0;
    const int32_t fromX = *x, fromY = *y;
    // A cruise leg to (tx, ty): the point moves there.
    const auto cruise = [&](int32_t tx, int32_t ty) {
        *x = tx;
        *y = ty;
        // At speed 6, a distance of 1200 gives 1200 / 60 = 20 steps; with a leg cost of 4 and a
        // turn limit of 30 (90 / 30 = 3) the leg takes 27.
        return PointDistance(fromX, fromY, tx, ty) / (speed * 10) + legCost + turn;
    };
    // Handled before any division by speed; moving the point to the destination still completes
    // the route.
    if (speed == 0) {
        *x = destination.x;
        *y = destination.y;
        return 0;
    }
    // Passing the point makes the choice depend on the distance from there and not from where the
    // unit stands now.
    if (ChooseDriveMode(navigator, destination, x, y) == 2) {
        *x = destination.x;
        *y = destination.y;
        return legCost + ShortcutCost;
    }
    if (!RouteShortcutsUsable(navigator)) return cruise(destination.x, destination.y);
    const int32_t start = GetGalaxyGridCell(fromX, fromY);
    const RouteChoice route = SearchRoute(navigator, start, destination);
    if (!route.best) return cruise(destination.x, destination.y);
    int32_t bx = 0, by = 0;
    route.best->GetPosition(&bx, &by);
    if (route.best->GetStarIndex() != start) return cruise(bx, by);
    // Already at the shortcut: a wormhole moves the point to its exit, a gate straight to the
    // destination.
    if (bx == fromX && by == fromY) {
        if (route.exit) route.exit->GetPosition(x, y);
        else {
            *x = destination.x;
            *y = destination.y;
        }
        return ShortcutCost;
    }
    const int32_t d = PointDistance(fromX, fromY, bx, by);
    if (d >= NearDistance) return cruise(bx, by);
    *x = bx;
    *y = by;
    // A short hop within the system carries no leg or turn cost: 300 units at speed 40 count as 7
    // steps.
    return d / speed;
}
