// Navigation orders: every order that moves a unit reaches its navigator as a request of an
// order kind and a place; the navigator's update takes the request over as the order in hand.
#pragma once
#include <cstdint>

#include "command/destination.h"

struct Navigator;

constexpr int32_t NavOrderGoTo = 1;
constexpr int32_t NavOrderThrustTo = 7;
constexpr int32_t NavOrderCruiseTo = 12;
constexpr int32_t NavOrderJumpTo = 13;

// Makes the order the navigator's request, numbered one past the order in hand. Nothing for a
// place whose object is about to be deleted; a move toward a vessel goes to its point, and a
// cruise shorter than 512 is a Go to.
void SetNavOrder(Navigator* navigator, int32_t kind, const Destination& place);
