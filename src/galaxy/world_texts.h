// What a world tells the screens about itself: its status-area lines and its one-line ratings.
#pragma once
#include <cstdint>

class World;

// An output as a rating: 1600 is 100%.
inline int32_t WorldRating(int32_t output) { return output * 100 / 1600; }
// The system's yearly value less 1 per skilled person and 2 per research and production facility.
int32_t WorldNetIncome(World* world);
// Statistics on, or the viewer owns the world or is its owner's ally.
bool WorldFullView(const World* world);
// The lines in InfoTextLines; none without a governor, the planet's own for a world the viewer
// has not discovered.
int32_t WorldInfoText(World* world);
// Mode 3: the four ratings; any other: the production queue's title.
const char* WorldRatingsText(World* world, int32_t mode);
