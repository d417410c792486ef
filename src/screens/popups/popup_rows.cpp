/*
 * Routes a popup's events through one fixed sequence, and lays out and paints the rows that popups
 * share. PopupEvent decides who gets an event; a rule's afterButton hook, such as RedrawWhenShown,
 * runs once the button has answered. For drawing, RestartButtons empties the page's chain, rows
 * are appended at the tail it returns, and a painter then draws the chain with the highlight last.
 */
#include "screens/popups/popup_rows.h"

#include <cstdio>

#include "engine/clip_view.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "shell/key_commands.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page.h"
#include "ui/page_manager.h"

uint32_t PopupEvent(Page* page, uint32_t type, Button* button, const PopupEventRule& rule) {
    if (rule.screenView) MakeScreenViewCurrent();
    if (KeyCommand(type)) return 0;
    if (button) {
        const uint32_t handled = ButtonEvent(button, type);
        return rule.afterButton ? rule.afterButton(page, type, button, handled) : handled;
    }
    if (type == EventLeftClick && IsShiftDown()) {
        if (rule.help) ShowHelpText(rule.help);
    } else if (type == EventRightClick && rule.rightClickCloses) {
        CloseModalPopup(0);
        CloseOverlays(nullptr);
    }
    // This also runs after the right click above has closed the popup, so a background callback
    // must not assume that its page is still shown.
    return rule.background ? rule.background(page, type) : 0;
}

uint32_t RedrawWhenShown(Page* page, uint32_t, Button*, uint32_t handled) {
    // Asked only now because the button's handler has already run and may have closed the page.
    if (IsPageShown(page->id)) page->Draw();
    return handled;
}

uint32_t RedrawWhenModal(Page* page, uint32_t, Button*, uint32_t handled) {
    // The choices show at once; a page opened meanwhile draws itself.
    if (IsPageShown(page->id) && GetModalPopupId() == page->id) page->Draw();
    return handled;
}

void DrawPopupTitle(const Page* page, int32_t line, const char* text) {
    const Rect rect = {page->inner.x0, page->inner.y0 + 15 * line, page->inner.x1, page->inner.y0 + 15 * line + 14};
    DrawString(&rect, UiColours[Silver], 2, 0, text, 1);
}

void DrawPopupButtons(Page* page, bool refresh) {
    for (Button* button = page->buttons; button; button = button->next) {
        if (refresh) RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
}

Button** RestartButtons(Page* page) {
    FreeButtonList(page->buttons);
    page->buttons = nullptr;
    // The tail is the address of the list head, so the first append fills page->buttons itself.
    // Pointers to the old buttons are dead from here on.
    return &page->buttons;
}

void DrawDashedTitle(const Rect& rect, int32_t inset, const char* title) {
    const Rect narrowed = {rect.x0 + inset, rect.y0, rect.x1 - inset, rect.y1};
    char dashes[96], line[300];
    // Each run holds at most 95 characters, so the runs and two spaces take up to 192 of the 299
    // that fit in line; snprintf cuts a title that is too long for the rest.
    PadWithDashes(&narrowed, 2, title, dashes, sizeof dashes);
    std::snprintf(line, sizeof line, "%s %s %s", dashes, title, dashes);
    DrawString(&rect, UiColours[Silver], 2, 0, line, 1);
}

void AppendPickList(Page* page, Button** tail, int32_t y, int32_t rowCount, const PickListScroll* scroll,
                    ButtonHandler* close, Button** lines) {
    const int32_t x0 = page->inner.x0;
    const int32_t w = page->inner.x1 - x0 + 1;
    // With 8 rows and a scroll, lines gets entries 0 to 5, row 6 scrolls and row 7 closes. The
    // entries for those last two rows are not written.
    for (int32_t r = 0; r < rowCount; ++r, y += 15) {
        if (r == rowCount - 1) {
            Button* const button = AppendButton(tail, GetButtonLook(6), x0, y, w, 16);
            button->handler = close;
            button->labels[0].text = "Close";
            button->colours[0] = button->colours[1] = UiColours[Aqua];
        } else if (scroll && r == rowCount - 2) {
            AppendScrollRow(tail, 6, x0, y, w, 16, scroll->overlap, scroll->onScroll, scroll->atTop, scroll->atEnd);
        } else {
            lines[r] = AppendButton(tail, GetButtonLook(6), x0, y, w, 16);
        }
    }
}

void DrawOwnButtons(Page* page) {
    Button* const hovered = GetHoverButton();
    for (Button* b = page->buttons; b; b = b->next) {
        RefreshButton(b, 1);
        DrawButton(b, 0);
    }
    for (Button* b = page->buttons; b; b = b->next)
        if (b == hovered) DrawButtonHighlight(b);
}

PickListPopup::PickListPopup(int32_t pageId, const Rect& outerRect, const Rect& innerRect, int32_t returnPageId)
    : Page(pageId, PageKindPopup, outerRect.x0, outerRect.y0, outerRect.x1, outerRect.y1, innerRect.x0, innerRect.y0,
           innerRect.x1, innerRect.y1, 0xFFFFFFFFu),
      returnHandler(returnPageId, 1, "Returns to the calling popup.") {}

void PickListPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}
