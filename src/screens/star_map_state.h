// What the solar view needs of the Star Map: its view star (the galaxy record's mark that follows
// the solar view from system to system), the galaxy picture it shows, and whether a tip waits.
#pragma once
#include <cstdint>

class SpaceObject;

// Marks the view star on the galaxy record; none clears the mark.
void SetViewStar(SpaceObject* star);
SpaceObject* GetViewStar();
// The galaxy picture, a screen-sized 16-bit buffer; none before new-game setup made it.
uint16_t* GetStarMapPicture();
// 1 when tips wait in the queue and the last queued one has not been read.
int32_t IsTipPending();
