/*
 * Draws the shared background and outline of popups and fills in their Close and scroll buttons.
 * The Make functions take a button the caller has already appended and point it at a static
 * handler, so one handler object serves many buttons, and what differs between them, direction and
 * callback, travels in the button's own fields until OnEvent reads it back. The splash picture is
 * cached at file level: GetSplashPicture fills the cache on its first success and
 * DrawSplashBackground copies rows from it.
 */
#include "screens/popup_frame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "engine/tga_image.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_manager.h"

namespace {

// Releases the pixels through FreeTgaPicture, where a plain unique_ptr would use delete.
struct PictureFree {
    void operator()(uint16_t* picture) const { FreeTgaPicture(picture); }
};
std::unique_ptr<uint16_t, PictureFree> gSplashPixels;
SplashPictureInfo gSplash;

}  // namespace

// gSplashPixels owns the memory and gSplash only describes it, so callers must not free the
// pixels. A failed lookup leaves gSplash empty, which is what makes the next call look again.
const SplashPictureInfo* GetSplashPicture() {
    if (gSplash.pixels) return &gSplash;
    // Looked up every frame while shown: a missing splash stops the game once, with its name.
    GaItemSize size;
    uint16_t* const picture = ArchiveHandle(ArchivePath).Need<uint16_t>("splash", &size);
    if (!picture) return nullptr;
    gSplashPixels.reset(picture);
    gSplash = {picture, size.width, size.height};
    return &gSplash;
}

// Both corners belong to the rectangle, so an edge with equal y0 and y1 is one pixel high. The
// edges share their corner pixels.
void DrawOutline(const Rect& r, uint16_t colour) {
    const Rect edges[4] = {
        {r.x0, r.y0, r.x1, r.y0}, {r.x0, r.y1, r.x1, r.y1}, {r.x0, r.y0, r.x0, r.y1}, {r.x1, r.y0, r.x1, r.y1}};
    for (const Rect& edge : edges) FillRect(FrameBuffer, &edge, colour);
}

void DrawSplashBackground(uint16_t* frameBuffer, const Rect* rect) {
    if (!frameBuffer || !rect) return;
    const SplashPictureInfo* const splash = GetSplashPicture();
    const int32_t width = rect->x1 - rect->x0 + 1;
    const int32_t rows = rect->y1 - rect->y0 + 1;
    if (width <= 0 || rows <= 0) return;
    if (!splash || splash->width < width || splash->height < rows) {
        FillRect(frameBuffer, rect, 0);
        return;
    }
    // The picture's corner always goes to the rectangle's corner; only what lies on the screen
    // is written.
    const int32_t x0 = std::max(rect->x0, 0);
    const int32_t x1 = std::min(rect->x1, ScreenWidth - 1);
    if (x1 < x0) return;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t y = rect->y0 + r;
        if (y < 0 || y >= ScreenHeight) continue;
        // Columns cut off at the left of the screen are skipped in the picture too: with rect->x0
        // at -3, x0 is 0 and the copy starts 3 pixels into the source row.
        const uint16_t* const source = splash->pixels + static_cast<size_t>(r) * splash->width + (x0 - rect->x0);
        std::memcpy(frameBuffer + static_cast<size_t>(y) * ScreenWidth + x0, source,
                    static_cast<size_t>(x1 - x0 + 1) * sizeof(uint16_t));
    }
}

uint32_t CloseButtonHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    // Tested before availability, so the help also appears for a button that cannot be used.
    if (IsShiftDown()) {
        ShowHelpText("Removes the popup from the screen. You can also\nright click outside a popup to remove it.");
        return 0;
    }
    if (IsGameInProgress() && !IsButtonUnavailable(button)) {
        PlaySample(SoundTable[SoundClick], 0);
        CloseModalPopup(0);
    }
    return 0;
}

uint32_t ScrollButtonHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    const int32_t direction = button->selected;
    if (IsShiftDown()) {
        ShowHelpText(direction == 0 ? "Allows you to scroll the list up" : "Allows you to scroll the list down");
        return 0;
    }
    if (IsButtonUnavailable(button)) return 0;
    // A button without a callback does no scrolling but still gives the tick sound.
    if (const auto onScroll = reinterpret_cast<ScrollCallback>(button->userValue)) onScroll(direction);
    PlaySample(SoundTable[SoundTick], 0);
    return 0;
}

void MakeCloseButton(Button* button) {
    static CloseButtonHandler handler;
    button->handler = &handler;
    button->labels[0].text = "Close";
    button->colours[0] = UiColours[Aqua];
}

// The unavailable state is recorded only through the grey colour; no separate flag is set here.
void MakeScrollButton(Button* button, ScrollCallback onScroll, int32_t direction, int32_t unavailable) {
    static ScrollButtonHandler handler;
    button->handler = &handler;
    button->selected = static_cast<uint8_t>(direction);
    button->userValue = reinterpret_cast<intptr_t>(onScroll);
    button->labels[0].text = direction == 0 ? "... Up ..." : "... Down ...";
    const uint16_t colour = UiColours[unavailable ? DarkGrey : Aqua];
    button->colours[0] = colour;
    button->colours[1] = colour;
}

// The down half takes the odd pixel and the overlap, so the row still ends at x + width: width 101
// and overlap 1 give an up half of 50 at x and a down half of 52 at x + 49.
void AppendScrollRow(Button**& tail, int32_t look, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t overlap, ScrollCallback onScroll, int32_t upUnavailable, int32_t downUnavailable) {
    const int32_t half = width / 2;
    MakeScrollButton(AppendButton(tail, GetButtonLook(look), x, y, half, height), onScroll, 0, upUnavailable);
    MakeScrollButton(AppendButton(tail, GetButtonLook(look), x + half - overlap, y, width - half + overlap, height),
                     onScroll, 1, downUnavailable);
}

Button* GetTooltipButton() { return ButtonLayer.tooltipButton; }
