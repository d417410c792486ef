/*
 * Loads the border and background pieces from the archive once and draws them around and behind a
 * rectangle. The drawing functions fetch the current ray through ChosenSkin and do nothing while
 * it is null, so callers need not check whether loading worked. Rectangles have inclusive corners,
 * hence the + 1 in widths and heights, and pieces are placed by anchor points one grid step apart.
 */
#include "ui/skin.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/rl_sprite.h"

InterfaceSkinState InterfaceSkin;

namespace {

const RlsRay* ChosenSkin() {
    if (InterfaceSkin.count <= 0) return nullptr;
    return InterfaceSkin.skins[InterfaceSkin.chosen];
}

void DrawPiece(uint16_t* buffer, const RlsRay* skin, int32_t piece, int32_t x, int32_t y) {
    DrawSprite(buffer, x, y, RlsRayFrame(skin, piece), 0);
}

// The bottom-right filler is drawn past the clip view, as the popups expect; it still never
// leaves the screen.
void DrawPieceUnclipped(uint16_t* buffer, const RlsRay* skin, int32_t piece, int32_t x, int32_t y) {
    const RLSprite* const sprite = RlsRayFrame(skin, piece);
    if (!sprite) return;
    // The sprite's box is relative to its anchor, so adding x and y gives the screen area it
    // covers, inclusive on both ends.
    const Rect box = {x + sprite->box.x0, y + sprite->box.y0, x + sprite->box.x1, y + sprite->box.y1};
    const bool onScreen = box.x0 >= 0 && box.y0 >= 0 && box.x1 < ScreenWidth && box.y1 < ScreenHeight;
    // DrawSpriteRuns gets a bare pixel pointer, so the whole box must lie on the screen and the
    // sprite's stride must match the buffer's. Otherwise the piece is drawn like the others.
    if (onScreen && sprite->stride == ClipStride)
        DrawSpriteRuns(buffer + static_cast<std::ptrdiff_t>(y) * ClipStride + x, sprite);
    else DrawSprite(buffer, x, y, sprite, 0);
}

}  // namespace

void InterfaceSkinInit() { LoadInterfaceSkin(); }

void LoadInterfaceSkin() {
    const ArchiveHandle archive(ArchivePath);
    if (!archive.IsOpen()) return;
    const std::vector<GaEntry>& directory = archive.Directory();
    for (int32_t i = 0; i < archive.Count(); ++i) {
        const GaEntry& entry = directory[i];
        // The length bound covers a name that fills its field without a terminator; a longer name
        // such as "skin2" does not match.
        if (std::strncmp(entry.name, "skin", sizeof entry.name) != 0) continue;
        // Any other item type would be read as a ray.
        if (std::strncmp(entry.type, "sh", sizeof entry.type) != 0) FatalError("LoadInterfaceSkin: skin is not a ray");
        // Zeroed so that the handler below finds null, not garbage, in slots that were never
        // filled.
        void* items[SkinSlots] = {};
        int loaded = 0;
        try {
            loaded = LoadArchiveEntry(i, items, SkinSlots, directory.data(), archive.Count(), ScreenWidth,
                                      archive.File(), nullptr);
        } catch (...) {
            // A fatal error thrown past us (a test's handler) must not strand the rays already read.
            for (void* item : items) FreeRlsRay(static_cast<RlsRay*>(item));
            throw;
        }
        if (loaded) {
            InterfaceSkin.skins[0] = static_cast<RlsRay*>(items[0]);
            InterfaceSkin.skins[1] = static_cast<RlsRay*>(items[1]);
            InterfaceSkin.count = 1;
        }
        // The first entry with this name decides, even when nothing could be loaded from it.
        break;
    }
}

void TileSkinBackground(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const RlsRay* const skin = ChosenSkin();
    const int32_t width = x1 - x0 + 1;
    // A width of 300 gives 20 columns. The height is not tested but rounded down: 100 rows of
    // pixels get 6 rows of tiles, and the last 10 stay as they were. The 7 added below is the
    // middle of a 15-pixel cell.
    if (!skin || width % SkinGrid != 0) return;
    const int32_t columns = width / SkinGrid;
    const int32_t rows = (y1 - y0 + 1) / SkinGrid;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i)
            DrawPiece(buffer, skin, SkinBackground, x0 + 7 + SkinGrid * i, y0 + 7 + SkinGrid * j);
}

void TileSkinBackgroundRect(uint16_t* buffer, const Rect* rect) {
    TileSkinBackground(buffer, rect->x0, rect->y0, rect->x1, rect->y1);
}

void DrawSkinBorder(uint16_t* buffer, const Rect* rect) {
    const RlsRay* const skin = ChosenSkin();
    const int32_t width = rect->x1 - rect->x0 + 1;
    // Only with this remainder do the corners meet the grid. For x0 = 100 and x1 = 405 the width
    // is 306 and n is 20; left is 95, the top pieces stand at 110 to 395, and the corner at 95 +
    // 15 * 21 = 410 equals right.
    if (!skin || width % SkinGrid != 6) return;
    const int32_t n = width / SkinGrid;
    const int32_t m = (rect->y1 - rect->y0 + 1) / SkinGrid;
    const int32_t left = rect->x0 - 5;
    const int32_t right = rect->x1 + 5;
    const int32_t top = rect->y0 - 5;
    const int32_t bottom = rect->y1 + 5;

    DrawPiece(buffer, skin, SkinTopLeft, left, top);
    DrawPiece(buffer, skin, SkinBottomLeft, left, bottom);
    for (int32_t k = 1; k <= n; ++k) {
        DrawPiece(buffer, skin, SkinTop, left + SkinGrid * k, top);
        DrawPiece(buffer, skin, SkinBottom, left + SkinGrid * k, bottom);
    }
    DrawPiece(buffer, skin, SkinTopRight, left + SkinGrid * (n + 1), top);
    DrawPiece(buffer, skin, SkinBottomRight, left + SkinGrid * (n + 1), bottom);
    for (int32_t k = 0; k < m; ++k) {
        // The first side piece is one grid step below the top corner, since y0 + 10 is top + 15.
        DrawPiece(buffer, skin, SkinLeft, left, rect->y0 + 10 + SkinGrid * k);
        DrawPiece(buffer, skin, SkinRight, right, rect->y0 + 10 + SkinGrid * k);
    }
    // Heights of 15n + 7 leave a row between the side pieces and the bottom corners.
    if ((rect->y1 - rect->y0 - 5) % SkinGrid == 1) {
        DrawPiece(buffer, skin, SkinFillerLeft, left, rect->y1 - 3);
        DrawPieceUnclipped(buffer, skin, SkinFillerRight, right, rect->y1 - 3);
    }
}

void SetInterfaceSkin(int32_t index) {
    // While no skin is loaded the count is 0 and every index is refused, so a saved choice can be
    // applied only after loading.
    if (index >= 0 && index < InterfaceSkin.count) InterfaceSkin.chosen = index;
}

int32_t GetInterfaceSkin() { return InterfaceSkin.chosen; }
