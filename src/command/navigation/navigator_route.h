// Routes across the galaxy: the search over the jump gates of a unit's owner and ally and the
// wormholes whose destination the owner knows, and the leg-by-leg step estimate the path-cost
// estimate of starships sums. TravelTo follows the same search when it sets a unit on its way.
#pragma once
#include <cstdint>

#include "command/destination.h"

class SpaceObject;
struct Navigator;

// What one route search found: the gate or wormhole end to make for (none: go straight) and the
// partner end a wormhole leads to.
struct RouteChoice {
    SpaceObject* best = nullptr;
    SpaceObject* exit = nullptr;
};

// Searches from star `from` toward the destination's star for the unit's owner.
RouteChoice SearchRoute(Navigator* navigator, int32_t from, const Destination& destination);
// Parsecs still to go from gate or wormhole candidate `candidate` of the running search to its
// destination star, having come `soFar` parsecs.
int32_t RouteOnwardCost(int32_t candidate, int32_t soFar);
// Whether the unit may use wormholes (a Wormhole Tap and a known wormhole) or its owner has a gate.
bool RouteShortcutsUsable(const Navigator* navigator);
bool WormholesUsable(const SpaceObject* unit);
// The steps of the next leg from (x, y) toward the destination with that leg cost; the point
// moves to where the leg ends.
int32_t FindRoute(Navigator* navigator, int32_t* x, int32_t* y, const Destination& destination, int32_t legCost);
