/*
 * Shows a window of lines from the shared Finance report, with a button for paging when the report
 * is longer than the window. The popup keeps no copy: ClampFinanceWindow settles which lines are
 * shown, and Draw then derives the page height, the text rows and the button positions from that
 * count. A click on the paging button moves the window and flags the page for redraw, so the next
 * Draw picks up the new lines.
 */
#include "screens/popups/finances_popup.h"

#include <cstdio>
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "players/finance_report.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/skin.h"

namespace {

constexpr int32_t RowStep = 15;

std::unique_ptr<FinancesPopup> gPopup;

const char* const HelpText =
    "This popup helps you assess your regular income and expenditures. It lists\nall star systems, which are being "
    "controlled by pirates. It lists all the\nunits, which had loses due to lack of upkeep.\n\nA yearly Cash Flow is "
    "computed by taking into account your regular income\nproducers: freighter routes and Mining Facilities. From "
    "this all your\nupkeep costs are subtracted. The table below breaks it down.\n\nUpkeep consist of skilled "
    "personnel (both on starships and worlds) and\nsome world improvements like Laboratories and Nano Factories.\n\nA "
    "negative flow means you're taking in less money than your spending on\nyour upkeep. This is an unsustainable "
    "situation, which can be rectified in\na positive way by building more freighter routes and Mining Facilities. "
    "You\ncan also research faster drives and freighters capable of longer ranges.\nIn a negative way you may retire "
    "spies or untrain skilled personnel.";

}  // namespace

// Does not draw anything itself; it moves the window and sets the page's redraw flag. The null
// check covers a handler that was not yet tied to a page, which the popup's constructor does.
uint32_t FinancesMoreHandler::OnEvent(Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    PlaySample(SoundTable[SoundTick], 0);
    ClampFinanceWindow(1);
    if (popup) popup->redraw = 1;
    return 1;
}

FinancesPopup::FinancesPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 1, 428, 576, 540, 4, 431, 573, 537, 0xFFFFFFFFu) {
    moreHandler.popup = this;
}

uint32_t FinancesPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true, .help = HelpText});
}

// Empties the shared report itself, not just this popup's view of it.
void FinancesPopup::Reset() { ClearFinanceReport(); }

uint32_t FinancesPopup::Draw() {
    MakeScreenViewCurrent();
    if (!GetHumanPlayer()) return 0;
    // The window may have been left past a shorter report.
    ClampFinanceWindow(0);
    // Paging adds a row for the More button next to the one for Close, so this must agree with the
    // buttons appended below.
    const bool paged = Finance.lineCount > FinanceWindowLines;
    const int32_t extra = paged ? 2 : 1;
    // One row for the title, one for each shown line and one or two for buttons. Ten shown lines
    // of a longer report take 15 * (10 + 1 + 2) = 195 pixels, which puts the top at 344. It has to
    // come before any drawing, because everything below is placed from the page's rectangles.
    SetPageTop(this, 539 - RowStep * (Finance.shownCount + 1 + extra));
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawRectOutline(FrameBuffer, &inner, UiColours[Charcoal], 0);
    char year[8] = {};
    // Keeps just the first four characters of the date text, the year.
    std::snprintf(year, sizeof year, "%.4s", CurrentDateText());
    char title[128];
    std::snprintf(title, sizeof title,
                  "----------------------------------- Finances for %s -----------------------------------", year);
    const Rect titleRect = {inner.x0, inner.y0, inner.x1, inner.y0 + RowStep};
    DrawString(&titleRect, UiColours[Silver], 2, 0, title, 1);
    // Row 0 holds the title, so line i goes to row i + 1.
    for (int32_t i = 0; i < Finance.shownCount; ++i) {
        const FinanceLine& line = Finance.lines[Finance.firstShown + i];
        const int32_t y = inner.y0 + RowStep * (i + 1);
        const Rect rect = {inner.x0 + 4, y, inner.x1, y + 14};
        DrawString(&rect, line.colour, 2, line.alignment == 0 ? 0 : -1, line.text, 1);
    }
    Button** tail = RestartButtons(this);
    const int32_t width = inner.x1 - inner.x0 + 1;
    // The first row below the text. More takes it when present and pushes Close one row down.
    int32_t y = inner.y0 + RowStep * (Finance.shownCount + 1);
    if (paged) {
        Button* const more = AppendButton(tail, GetButtonLook(6), inner.x0, y, width, 16);
        more->handler = &moreHandler;
        more->labels[0].text = "... More ...";
        SetLabelColour(more, UiColours[Aqua]);
        y += RowStep;
    }
    MakeCloseButton(AppendButton(tail, GetButtonLook(6), inner.x0, y, width, 16));
    DrawPopupButtons(this, false);
    nextUpdateFrame = 0;
    return 1;
}

FinancesPopup* FinancesPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<FinancesPopup>(pageId);
    return gPopup.get();
}
