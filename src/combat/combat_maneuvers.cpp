#include "combat/combat_maneuvers.h"

#include "engine/clip_view.h"
#include "engine/pixel_format.h"
#include "engine/rl_sprite.h"

const RlsRay* ManeuverArrows = nullptr;
const RlsRay* ManeuverFaintArrows = nullptr;
const RlsRay* ManeuverStartMark = nullptr;

namespace {
constexpr int32_t StepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t StepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

void DrawFrame(uint16_t* buffer, const RlsRay* ray, int32_t frame, int32_t x, int32_t y) {
    if (ray) DrawSprite(buffer, x, y, RlsRayFrame(ray, frame), 0);
}
}  // namespace

void DrawCombatManeuverIcon(const CombatManeuver* maneuver, uint16_t* buffer, const Rect* rect, uint16_t colour) {
    if (!maneuver) return;
    int32_t px[5] = {}, py[5] = {};
    for (int32_t leg = 0; leg < 4; ++leg) {
        const int32_t d = maneuver->directions[leg] & 7;
        // Diagonal steps are a pixel shorter on each axis, so every leg looks about as long.
        const int32_t length = (d & 1) ? 4 : 5;
        px[leg + 1] = px[leg] + StepX[d] * length;
        py[leg + 1] = py[leg] + StepY[d] * length;
    }
    int32_t minX = 0, minY = 0, maxX = -9999, maxY = -9999;
    for (int32_t k = 1; k <= 4; ++k) {
        if (px[k] < minX) minX = px[k];
        if (py[k] < minY) minY = py[k];
        if (px[k] > maxX) maxX = px[k];
        if (py[k] > maxY) maxY = py[k];
    }
    const int32_t width = rect->x1 - rect->x0 + 1;
    const int32_t height = rect->y1 - rect->y0 + 1;
    int32_t originX = minX == 0 ? rect->x0 + (width - (maxX - minX + 1)) / 2
                                : rect->x0 + (width - (maxX - minX + 5 + 1)) / 2 - minX;
    if (originX & 1) ++originX;
    int32_t originY = minY == 0 ? rect->y0 + (height - (maxY - minY + 1)) / 2
                                : rect->y1 - (height - (maxY - minY + 5 + 1)) / 2 - 1;
    if (!(originY & 1)) ++originY;

    if (colour == UiColours[DarkGrey])
        DrawFrame(buffer, ManeuverFaintArrows, 0, originX, originY);
    else
        DrawFrame(buffer, ManeuverStartMark, 0, originX, originY);
    const RlsRay* const arrows = colour == UiColours[White] ? ManeuverArrows : ManeuverFaintArrows;
    for (int32_t k = 1; k <= 4; ++k)
        DrawFrame(buffer, arrows, maneuver->facings[k - 1] & 7, originX + px[k], originY + py[k]);
}
