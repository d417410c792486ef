// The solar view's pictures of planets, worlds, starships, cities and spacedocks, loaded once
// from the game's data archive on first use and kept for the run. Missing items give none and
// the objects then draw nothing (and take no room on screen).
#pragma once
#include <cstdint>

struct RLMask;
struct RLSprite;

// The main view's sprite of a planet type (a type below 0 is taken as 0).
const RLSprite* WorldSpriteOfType(int32_t planetType);
// Frame `direction` (0..15) of the hull class's ray in a starship icon set.
// The city of a level 0..3, filled in the owner's colour, and its outline.
const RLMask* CityMask(int32_t level);
const RLMask* CityOutlineMask(int32_t level);
// The spacedock of a type 1..4.
const RLSprite* SpacedockSprite(int32_t type);
// The system overviews' planet disc ("planet", "splan" when small) or its outline ("planeto",
// "splano").
const RLMask* PlanetOverviewMask(int32_t small, int32_t outline);
// Frees them; the next use loads them again (from the archive of that time).
void FreeUnitSprites();
