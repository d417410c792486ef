// Route legs for the travel estimates: the direct cruise from a point to a destination.
#include "command/navigation/navigator.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "players/players.h"
#include "shell/galaxy_grid.h"

int32_t FindRoute(Navigator* navigator, int32_t* x, int32_t* y, const Destination& destination, int32_t legCost) {
    SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    if (!unit || !GetPlayer(unit->owner) || !x || !y) return 0;
    const int32_t speed = navigator->speed;
    const int32_t fromX = *x, fromY = *y;
    *x = destination.x;
    *y = destination.y;
    if (speed == 0) return 0;
    const int32_t star = unit->GetStarIndex();
    int32_t distance = 0;
    if (destination.star >= 0 && star >= 0 && destination.star != star)
        distance = StarDistance(star, destination.star) * GetGalaxyCellSize();
    else GetDirectionDistance(fromX, fromY, destination.x, destination.y, &distance);
    const int32_t turn = navigator->turnLimit != 0 ? 90 / navigator->turnLimit : 0;
    return distance / (speed * 10) + legCost + turn;
}
