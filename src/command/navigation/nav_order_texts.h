// The texts that tell the human player about navigation orders: what an order button would do
// with the player's hook as its place, the order a unit has in hand, and the request it has not
// taken over yet. The unit popups and the navigation buttons show them.
#pragma once
#include <cstddef>
#include <cstdint>

class SpaceObject;
struct Navigator;

// Each builder empties the buffer, writes at most size - 1 characters and returns the buffer, or
// an empty static text where there is nothing to say (no buffer, no human player, no request).
const char* NavOrderMenuText(int32_t kind, char* buffer, size_t size, SpaceObject* unit);
// show (optional) gets 1 when the caller should mark the destination on the map.
const char* NavOrderStatusText(const Navigator* navigator, char* buffer, size_t size, int32_t* show);
const char* NavOrderRequestText(const Navigator* navigator, char* buffer, size_t size);
