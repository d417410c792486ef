// Navigation orders: every order that moves a unit arrives as a kind and a place handed to
// SetNavOrder, which only records the request; the navigator takes it over at its next update.
// Missions, captains, popups and the ship's own departure use it.
#pragma once
#include <cstdint>

#include "command/destination.h"

struct Navigator;

constexpr int32_t NavOrderGoTo = 1;
constexpr int32_t NavOrderHoldPosition = 2;
constexpr int32_t NavOrderThrustTo = 7;
constexpr int32_t NavOrderCruiseTo = 12;
constexpr int32_t NavOrderJumpTo = 13;

// A place whose object is pending deletion is refused; a travel order to a vessel goes to its
// point; a cruise shorter than 512 becomes a Go to. The request carries the order serial + 1.
void SetNavOrder(Navigator* navigator, int32_t kind, const Destination& place);
