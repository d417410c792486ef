// The Star Map's marks on the galaxy record as the rest of the game sees them: the view star
// (cross hairs, following the solar view), the selected star (the box, where the human's hook
// lies), the galaxy picture the map shows and whether a tip waits. A narrow entry header: the hook
// setter and the space objects select stars through it, the solar view marks its star.
#pragma once
#include <cstdint>

class SpaceObject;

// Marks the view star on the galaxy record; none takes the star of the human's first world.
void SetViewStar(SpaceObject* star);
SpaceObject* GetViewStar();
// Marks the selected object; a Star also takes the human's hook to a point beside it, unless the
// hook already lies in its system. Nothing for none or the object already selected.
void SetSystemSelection(SpaceObject* object);
SpaceObject* GetSelectedMapObject();
// The galaxy picture, a screen-sized 16-bit buffer; none before new-game setup made it.
uint16_t* GetStarMapPicture();
// 1 when tips wait in the queue and the last queued one has not been read.
int32_t IsTipPending();
