/*
 * Draws a planet from its type number and its object's screen point, either as a sprite or as a
 * small overview disc. Planet::Draw and Planet::HitTest fetch the type from the planet's record
 * and pass it to the free functions, which take it as a parameter and so also work for other
 * objects.
 */
#include "galaxy/planet_draw.h"

#include <cstdlib>

#include "engine/clip_view.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/unit_sprites.h"

namespace {

// The table is converted to display pixels once, on the first call. A type outside 0 to 6, so any
// negative one, takes entry 0.
uint16_t TypeColour(int32_t planetType) {
    static uint16_t colours[7];
    static bool built = false;
    if (!built) {
        built = true;
        const uint8_t rgb[7][3] = {{94, 60, 43},   {83, 101, 204},  {227, 145, 97}, {180, 175, 170},
                                   {193, 169, 103}, {97, 226, 142}, {252, 207, 170}};
        for (int32_t i = 0; i < 7; ++i) colours[i] = ToDisplayPixel(Rgb565(rgb[i][0], rgb[i][1], rgb[i][2]));
    }
    return colours[planetType >= 0 && planetType < 7 ? planetType : 0];
}

}  // namespace

void DrawPlanetDot(uint16_t* canvas, int32_t x, int32_t y, uint16_t colour, int32_t small) {
    if (const RLMask* disc = PlanetOverviewMask(small, 0)) DrawRLMask(canvas, x, y, disc, colour);
    // The outline goes on second so that the disc does not cover it.
    if (const RLMask* outline = PlanetOverviewMask(small, 1)) DrawRLMask(canvas, x, y, outline, 0);
}

void PlanetDraw(const SpaceObject* object, uint16_t* canvas, int32_t mode, int32_t planetType) {
    const int32_t x = object->screenX, y = object->screenY;
    if (mode == 1) {
        if (object->displayState != 3) return;
        if (const RLSprite* sprite = WorldSpriteOfType(planetType)) DrawSprite(canvas, x, y, sprite, 0);
    } else if (mode == 3 || mode == 4) {
        const int32_t small = mode == 4 ? 1 : 0;
        DrawPlanetDot(canvas, x, y, TypeColour(planetType), small);
        // The absolute value lets type -5 carry the slash as type 5 does.
        if (std::abs(planetType) <= 4) return;
        // The slash of the rich types, clipped to the view.
        int32_t x0 = small ? x - 3 : x - 4, y0 = small ? y + 3 : y + 5;
        // The slash rises from lower left to upper right: at x = 100, y = 50 the large one runs
        // from (96, 55) to (105, 46).
        int32_t x1 = small ? x + 3 : x + 5, y1 = small ? y - 3 : y - 4;
        // ClipLine shortens the end points in place; the drawing call does no clipping itself, so
        // it may run only when ClipLine reports something left.
        if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, UiColours[White]);
    }
}

int32_t PlanetSpriteBox(int32_t planetType, int32_t x, int32_t y, Rect* box) {
    const RLSprite* const sprite = WorldSpriteOfType(planetType);
    // Without a sprite the result is 0 and the box is left as it was.
    return sprite ? SpriteBoxVisible(x, y, sprite, box) : 0;
}

void Planet::Draw(uint16_t* canvas, int32_t pass) { PlanetDraw(this, canvas, pass, Record().planetType); }

int32_t Planet::HitTest(int32_t x, int32_t y, Rect* box) { return PlanetSpriteBox(Record().planetType, x, y, box); }
