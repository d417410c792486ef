/*
 * Draws the log popup and handles its rows. AttackLogShown chooses between messages and attacks,
 * and each Draw fits the popup's height to the number of entries and makes its buttons anew. The
 * toggle flips that choice and requests a redraw, while a message row looks up its entry's place
 * and moves the solar view there. The handlers are shared objects without state; a row's entry
 * number travels in its button.
 */
#include "screens/log_popup.h"

#include <memory>

#include "combat/combat_log.h"
#include "command/destination.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "screens/message_log.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/view_state.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

uint32_t AttackLogShown = 0;

namespace {

// Rows are 15 apart while their buttons are 16 high, so neighbouring buttons share one line of
// pixels.
constexpr int32_t RowStep = 15;

std::unique_ptr<LogPopup> gPopup;

// One handler serves all message rows, made on first use.
LogEntryHandler& EntryHandler() {
    static LogEntryHandler handler;
    return handler;
}

LogToggleHandler& ToggleHandler() {
    static LogToggleHandler handler;
    return handler;
}

const char* const MessageHelp = "This popup displays the last 16 messages you've received.";
const char* const AttackHelp =
    "This popup logs the last 16 attacks involving your units or units\nthat were within view. An abbreviated form "
    "is shown over the target\nat the time of the attack.\n\nA log entry consists of the attacker and\ntarget names, "
    "each in their own color, and the results of the attack.\n\nAttack results can be: 'Missed' (attacker missed the "
    "target),\n'Blocked' (target's point-defense weapons blocked the attack before\nit could hit) or a hit.\n\nA hit "
    "may display the following fields:\n\nFwd/Aft: the side the target was hit on (only applicable to "
    "starships)\n\nDamage distribution: A(B) where A is the damage stopped by the\ntarget's defenses (armor and "
    "shields) and B is the damage that\ngot through (to do damage to the overall integrity of the "
    "target).\n\nOverall Integrity after the attack: 0% means the target was destroyed.\n\nRemaining "
    "crew/population: not applicable for some targets";

// The toggle on the left half, Close on the right, on the row at y.
void AddBottomRow(Page* page, Button**& tail, int32_t y) {
    // With the inner rectangle from 3 to 557 the width is 555: the toggle covers 3 to 279 and
    // Close 279 to 557. They share a column, and the odd pixel goes to Close.
    const int32_t width = page->inner.x1 - page->inner.x0 + 1;
    MakeLogToggleButton(AppendButton(tail, GetButtonLook(6), page->inner.x0, y, width / 2, 16));
    MakeCloseButton(
        AppendButton(tail, GetButtonLook(6), page->inner.x0 + width / 2 - 1, y, width - width / 2 + 1, 16));
}

void DrawFrame(Page* page) {
    DrawSkinBorder(FrameBuffer, &page->outer);
    DrawSplashBackground(FrameBuffer, &page->inner);
    DrawRectOutline(FrameBuffer, &page->inner, UiColours[Charcoal], 0);
}

}  // namespace

void MakeLogEntryButton(Button* button, int32_t entry) {
    button->handler = &EntryHandler();
    uint16_t colour = 0;
    button->labels[0].text = MessageLogGetText(entry, &colour);
    button->colours[0] = colour;
    // The click handler reads the entry number back from here.
    button->userValue = entry;
    Destination place;
    button->flags = MessageLogGetPosition(entry, &place) ? 0 : ButtonDisabled;
}

void MakeLogToggleButton(Button* button) {
    button->handler = &ToggleHandler();
    // Sets the label at once, so the button is right before anything else refreshes it.
    ToggleHandler().Refresh(button);
}

// Returns 1 only when the view was moved. The help comes before the test for a disabled row, so a
// row without a place can still explain itself.
uint32_t LogEntryHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Allows you to center on the event message,\nproviding there's a position involved.");
        return 0;
    }
    Destination place;
    // The place is asked for again at the click, as the button keeps only the entry number.
    if ((button->flags & ButtonDisabled) || !MessageLogGetPosition(static_cast<int32_t>(button->userValue), &place))
        return 0;
    PlaySample(SoundTable[SoundClick], 0);
    // The popup can be open over another page, so the main view is brought up before its view is
    // moved.
    if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
    // Cleared as in a drag of the solar view, so that the view stays on the chosen place instead
    // of following the focus unit.
    AutoCenterOnFocus = 0;
    SelectStarSystemView(place.star, place.x, place.y, 1);
    return 1;
}

uint32_t LogToggleHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Allows you to choose between displaying a general\nmessage log or an attack message log.\n");
        return 0;
    }
    if (IsButtonUnavailable(button)) return 0;
    AttackLogShown = AttackLogShown ? 0 : 1;
    PlaySample(SoundTable[SoundClick], 0);
    // Draw makes the button list anew, and this button is in it, so the handler only asks for a
    // redraw instead of drawing from within the event.
    if (gPopup) gPopup->redraw = 1;
    return 0;
}

// The label names the log a click would switch to, not the one on show.
uint32_t LogToggleHandler::Refresh(Button* button) {
    button->labels[0].text = AttackLogShown ? "Display Message Log" : "Display Attack Log";
    button->colours[0] = button->colours[1] = 0;
    return 1;
}

// The top given here is only a start; Draw moves it to fit the entries, while the bottom stays.
LogPopup::LogPopup(int32_t pageId) : Page(pageId, PageKindPopup, 0, 335, 560, 540, 3, 338, 557, 537, 0xFFFFFFFFu) {}

uint32_t LogPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true, .help = AttackLogShown ? AttackHelp : MessageHelp});
}

void LogPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}

uint32_t LogPopup::Draw() {
    MakeScreenViewCurrent();
    if (!AttackLogShown) {
        const int32_t n = MessageLogCount();
        // Room for the title, n messages and the bottom row: 16 messages put the top at 539 - 18 x
        // 15 = 269, none at 509. The top is set first because all the rows below are measured from
        // the inner rectangle.
        SetPageTop(this, 539 - (n + 2) * RowStep);
        DrawFrame(this);
        DrawPopupTitle(this, 0,
                       "-------------------------------------- Message Log --------------------------------------");
        Button** tail = RestartButtons(this);
        const int32_t width = inner.x1 - inner.x0 + 1;
        // Row 0 is the title, so messages start at row 1. Counting down from n - 1 puts the newest
        // on top: with 16 entries the first row shows entry 15 and the last entry 0.
        for (int32_t i = 0; i < n; ++i)
            MakeLogEntryButton(AppendButton(tail, GetButtonLook(6), inner.x0, inner.y0 + RowStep * (i + 1), width, 16),
                               n - 1 - i);
        AddBottomRow(this, tail, inner.y0 + RowStep * (n + 1));
        DrawPopupButtons(this, false);
        return 1;
    }
    const int32_t n = CombatLogLineCount(&CombatLog);
    // One row more than the message log, for the column headings; 16 attacks put the top at 254.
    SetPageTop(this, 539 - (n + 3) * RowStep);
    DrawFrame(this);
    DrawPopupTitle(this, 0, "-------------------------------------- Attack Log --------------------------------------");
    const Rect header = {inner.x0, inner.y0 + RowStep, inner.x1, inner.y0 + RowStep + 14};
    DrawString(&header, UiColours[Silver], 2, -1,
               " --------- Attacker ---------    ---------- Target ----------    ---------- Result -------", 1);
    // Attacks are plain text below the title and headings, hence the offset of 2; only the bottom
    // row has buttons here.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t y = inner.y0 + RowStep * (i + 2);
        const Rect rect = {inner.x0 + 6, y, inner.x1 - 4, y + 14};
        DrawCombatLogLine(&CombatLog, n - 1 - i, &rect, 192, 186, 2);
    }
    Button** tail = RestartButtons(this);
    AddBottomRow(this, tail, inner.y0 + RowStep * (n + 2));
    DrawPopupButtons(this, true);
    return 1;
}

// The page id counts only on the first call; later calls return the same popup.
LogPopup* LogPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<LogPopup>(pageId);
    return gPopup.get();
}
