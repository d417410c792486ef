// The starship icon sets and the marks loaded with them: three families whose ray h pictures hull
// class h in its 16 directions, the refit badge with its outline and the scanning shuttle's rays.
// LoadShipIcons (name_lists.h) loads them once with the name lists; the ship drawing uses them.
#pragma once
#include <cstdint>

struct RLMask;
struct RLSprite;
struct RlsRay;

constexpr int32_t ShipIconSets = 3;
constexpr int32_t ShuttleRays = 4;

// The New Game choice, the settings file and the saved-game header keep icon sets below this.
inline int32_t ShipIconSetCount() { return ShipIconSets; }

// The frame of a direction in the set's ray of that hull class; none while not loaded or out of
// range.
const RLSprite* ShipIconSprite(int32_t iconSet, int32_t hullClass, int32_t direction);
// Loads the icons when still pending, then the sprite of set (icon value mod 3).
const RLSprite* DrawShipIcon(int32_t iconValue, int32_t direction, int32_t hullClass);
// "hammer" and "hammero": frame 0..2 of the refit badge and of its outline.
const RLMask* RefitBadge(int32_t frame, int32_t outline);
// One ray per quarter of the scanning flight.
const RlsRay* ShuttleRay(int32_t quarter);
