/*
 * Turns a heading into one of 16 sprite directions, which run against the angle.
 */
#include "command/navigation/sprite_direction.h"

#include "command/navigation/navigator.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"

int32_t AngleToSpriteDirection(int32_t units, int32_t starIndex) {
    const StarSystem* const system = GetStarSystem(starIndex);
    const bool frontSide = system && system->orientation;
    const int32_t a = WrapAngleUnits(frontSide ? units : units + FullTurnUnits / 2);
    // Adding 2048, half a frame, rounds to the nearest: on the front side 3000 gives frame 1, so
    // direction 3.
    return (4 - (((a + 2048) >> 12) & 15)) & 15;
}

int32_t GetSpriteDirection(const SpaceObject* unit) {
    if (!unit || !unit->navigator) return 0;
    return AngleToSpriteDirection(unit->navigator->heading, unit->GetStarIndex());
}
