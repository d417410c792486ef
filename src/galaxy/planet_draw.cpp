#include "galaxy/planet_draw.h"

#include "engine/clip_view.h"
#include "engine/rl_sprite.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/unit_sprites.h"

void PlanetDraw(const SpaceObject* object, uint16_t* canvas, int32_t mode, int32_t planetType) {
    if (mode != 1 || object->displayState != 3) return;
    if (const RLSprite* sprite = WorldSpriteOfType(planetType))
        DrawSprite(canvas, object->screenX, object->screenY, sprite, 0);
}

int32_t PlanetSpriteBox(int32_t planetType, int32_t x, int32_t y, Rect* box) {
    const RLSprite* const sprite = WorldSpriteOfType(planetType);
    return sprite ? SpriteBoxVisible(x, y, sprite, box) : 0;
}

void Planet::Draw(uint16_t* canvas, int32_t pass) { PlanetDraw(this, canvas, pass, Record().planetType); }

int32_t Planet::HitTest(int32_t x, int32_t y, Rect* box) { return PlanetSpriteBox(Record().planetType, x, y, box); }
