// The movement part of a moving unit: its current navigation order. The prompt cycle runs its
// update for a unit without a commander; a unit with no order asks its human owner for one.
#pragma once
#include <cstdint>

class SpaceObject;

constexpr int32_t NavOrderNone = 0;
constexpr int32_t NavOrderManeuver = 5;
constexpr int32_t NavOrderDrift = 8;

struct Navigator {
    int32_t orderKind = NavOrderNone;
};

void NavigatorUpdate(SpaceObject* unit);
