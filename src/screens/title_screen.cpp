/*
 * Paints the title screen into a 16-bit frame buffer, back to front: splash picture, title sprite,
 * hover tip, text lines, bridge chairs and finally the main view page's buttons. Later steps paint
 * over earlier ones, so their order decides what stays visible. The title sprite is loaded on
 * first use and kept; the rest is drawn anew on each call.
 */
#include "screens/title_screen.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/pixel_format.h"
#include "engine/rl_sprite.h"
#include "screens/bridge_sprites.h"
#include "screens/main_view_page.h"
#include "screens/popup_frame.h"
#include "ui/button.h"

namespace {

constexpr int32_t TitleRows = 544;
constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignRight = 1;

// Lets the unique_ptr release the sprite through FreeRLSprite instead of delete.
struct SpriteFree {
    void operator()(RLSprite* sprite) const { FreeRLSprite(sprite); }
};
std::unique_ptr<RLSprite, SpriteFree> gTitle;

void LoadTitle() {
    if (gTitle) return;
    // Drawn every frame while no game exists: a missing title stops the game once, with its name,
    // instead of reopening the archive each frame.
    gTitle.reset(ArchiveHandle(ArchivePath).Need<RLSprite>("title"));
}

void DrawSplash(uint16_t* buffer) {
    const SplashPictureInfo* const splash = GetSplashPicture();
    if (!splash) {
        // Without a picture the whole screen is blackened, not just the title rows.
        std::fill(buffer, buffer + static_cast<size_t>(ScreenWidth) * ScreenHeight, uint16_t{0});
        return;
    }
    // A picture smaller than the view leaves black where it does not reach.
    const int32_t rows = std::min({TitleRows, splash->height, ScreenHeight});
    const int32_t width = std::min(splash->width, ScreenWidth);
    // A 400 by 300 picture on an 800 by 600 screen fills the left half of rows 0 to 299; the rest
    // of those rows and rows 300 to 543 turn black, and rows from 544 on are not touched.
    for (int32_t y = 0; y < TitleRows && y < ScreenHeight; ++y) {
        uint16_t* const row = buffer + static_cast<size_t>(y) * ScreenWidth;
        int32_t copied = 0;
        if (y < rows) {
            // Source rows are splash->width apart and target rows ScreenWidth apart, so the copy
            // must go row by row.
            std::memcpy(row, splash->pixels + static_cast<size_t>(y) * splash->width,
                        static_cast<size_t>(width) * sizeof(uint16_t));
            copied = width;
        }
        std::fill(row + copied, row + ScreenWidth, uint16_t{0});
    }
}

}  // namespace

void DrawTitleScreen(uint16_t* buffer) {
    if (!buffer) return;
    LoadTitle();
    DrawSplash(buffer);
    if (gTitle) DrawSprite(buffer, 79, 116, gTitle.get(), 0);
    DrawHoverTip();

    const Page* const page = MainViewPagePtr;
    // Without a main view page the texts are laid out over the full width of the title rows.
    const Rect inner = page ? page->inner : Rect{0, 0, ScreenWidth - 1, TitleRows - 1};
    const uint16_t white = UiColours[White];
    const Rect version = {inner.x0 + 4, inner.y0 + 15, inner.x1 - 4, inner.y0 + 30};
    DrawStringEx(buffer, &version, white, 2, AlignRight, VersionText.c_str(), 0);
    const Rect cursorHint = {inner.x0 + 4, inner.y1 - 32, inner.x1 - 4, inner.y1 - 16};
    DrawStringEx(buffer, &cursorHint, white, 2, AlignCentre,
                 "Press F9 if you can't see the cursor. Make it your default from the Game Options screen.", 1);
    const Rect helpHint = {inner.x0 + 4, inner.y1 - 48, inner.x1 - 4, inner.y1 - 32};
    DrawStringEx(buffer, &helpHint, white, 2, AlignCentre,
                 "Get help on almost anything by clicking on it with the Shift key held down", 1);
    DrawBridgeChairs(buffer);
    if (!page) return;
    for (Button* button = page->buttons; button; button = button->next) {
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
}

// Draws the tooltip along the bottom 15 rows of the screen, if a countdown is running and the
// button has a text.
void DrawHoverTip() {
    const Button* const button = GetTooltipButton();
    if (ButtonLayer.tooltipCountdown == 0 || !button || !button->tooltip || button->flags == ButtonHidden) return;
    const Rect line = {0, ScreenHeight - 15, ScreenWidth - 1, ScreenHeight - 1};
    DrawString(&line, UiColours[White], 2, AlignCentre, button->tooltip, 1);
    // Takes only the first step down from the full count; lower values are left unchanged here.
    if (ButtonLayer.tooltipCountdown == TooltipFrames) --ButtonLayer.tooltipCountdown;
}
