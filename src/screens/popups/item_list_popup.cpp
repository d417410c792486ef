/*
 * Keeps a six-line page steady over a changing list of item entries and builds the common parts of
 * a popup that lists items. The paging functions work on plain bytes and a ChoicePage, so they
 * need no popup. A draw runs in a fixed order: StartDraw frees the old buttons and hands back a
 * tail, the row helpers append to it, and FinishDraw paints the whole chain. GaveWay comes before
 * the work of opening or updating, so the sister page can take over.
 */
#include "screens/popups/item_list_popup.h"

#include "engine/app.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/tech_help_popup.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;
constexpr int32_t LineLook = 16;
constexpr int32_t AlignLeft = 2;

}  // namespace

void SyncChoicesPage(const uint8_t* choices, int32_t count, ChoicePage& page) {
    page.hasMoreChoices = 0;
    if (page.anchorChoice) {
        // An anchor that has left the list keeps firstChoiceShown where it was, and the range
        // checks below bring it back inside.
        for (int32_t i = count - 1; i >= 0; --i)
            if (choices[i] == page.anchorChoice) {
                page.firstChoiceShown = i;
                break;
            }
    } else if (count > 0) {
        page.anchorChoice = page.firstChoiceShown < count ? choices[page.firstChoiceShown] : choices[0];
    }
    // A page that would run past the end is pulled back so that it stays full: with 10 entries a
    // start of 6 becomes 4, showing 4 to 9. The anchor moves to the new first line.
    if (page.firstChoiceShown < count && page.firstChoiceShown + 5 >= count) {
        page.firstChoiceShown = count - ChoiceRows > 0 ? count - ChoiceRows : 0;
        page.anchorChoice = count > 0 ? choices[page.firstChoiceShown] : 0;
    } else if (page.firstChoiceShown >= count) {
        page.firstChoiceShown = 0;
        page.anchorChoice = count > 0 ? choices[0] : 0;
    }
    page.hasMoreChoices = count > ChoiceRows ? 1 : 0;
}

void NextChoicesPage(const uint8_t* choices, int32_t count, ChoicePage& page) {
    page.firstChoiceShown += ChoiceRows;
    if (page.firstChoiceShown >= count) page.firstChoiceShown = 0;
    // The old anchor must go first, or SyncChoicesPage would find it and return to the page just
    // left. With 10 entries the starts run 0, 4, 0.
    page.anchorChoice = 0;
    SyncChoicesPage(choices, count, page);
}

ItemListPopup::ItemListPopup(int32_t pageId, const Rect& outerRect, const Rect& innerRect, int32_t siblingPageId,
                             int32_t headerInset, bool highlight)
    : Page(pageId, PageKindPopup, outerRect.x0, outerRect.y0, outerRect.x1, outerRect.y1, innerRect.x0, innerRect.y0,
           innerRect.x1, innerRect.y1, 0xFFFFFFFFu),
      siblingPageId(siblingPageId),
      headerInset(headerInset),
      highlight(highlight) {}

void ItemListPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}

uint32_t ItemListPopup::Update() {
    if (GaveWay()) return 0;
    // At most one refresh in FramesPerSecond frames; FinishDraw zeroes the mark, so the first
    // update after a draw is not held back.
    if (!FocusIsOwn() || GetFrameCount() < nextUpdateFrame) return 0;
    nextUpdateFrame = GetFrameCount() + FramesPerSecond;
    for (Button* b = buttons; b; b = b->next) RefreshButton(b, 0);
    return 1;
}

bool ItemListPopup::GaveWay() {
    if (!FocusIsSibling()) return false;
    ShowPage(siblingPageId, -1);
    return true;
}

bool ItemListPopup::OpenForFocus() {
    SetFocusedButton(nullptr);
    if (GaveWay() || !FocusIsOwn()) return false;
    PointTechHelpReturnAt(id);
    return true;
}

Button** ItemListPopup::StartDraw(int32_t top) {
    SetPageTop(this, top);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    return RestartButtons(this);
}

void ItemListPopup::DrawListBox(int32_t y, int32_t lines) const {
    if (lines <= 0) return;
    const Rect box = {inner.x0, y - 1, inner.x1, y + RowStep * lines};
    FillRect(FrameBuffer, &box, 0);
    DrawOutline(box, UiColours[Charcoal]);
}

void ItemListPopup::DrawHeader(int32_t y, const char* text) const {
    const Rect rect = {inner.x0 + headerInset, y, inner.x1, y + RowStep - 1};
    DrawString(&rect, UiColours[Grey], 0, AlignLeft, text, 0);
}

int32_t ItemListPopup::AddItemRows(Button**& tail, int32_t y, const ItemRows& rows) {
    for (int32_t i = 0; i < rows.count; ++i, y += RowStep) {
        const int32_t index = rows.first + i;
        const TechnologyItem* const item = rows.itemAt(index);
        // A missing item still uses up its row, since the loop header advances y.
        if (!item) continue;
        Button* const line = AppendButton(tail, GetButtonLook(LineLook), inner.x0, y, inner.x1 - inner.x0 + 1, RowHeight);
        line->handler = rows.handler;
        line->userValue = index + rows.valueBase;
        if (rows.selected >= 0) line->selected = rows.selected == index + rows.valueBase ? 1 : 0;
        rows.label(line, index, item, rows.texts[i]);
    }
    return y;
}

Button* ItemListPopup::AddActionAndClose(Button**& tail, int32_t y, int32_t width, ButtonHandler* handler,
                                         const char* label) {
    Button* const action = AppendButton(tail, GetButtonLook(7), inner.x0, y, width + 1, RowHeight);
    action->handler = handler;
    action->labels[0].text = label;
    // "Close" starts on the action button's last pixel column: with inner from 418 to 732 and
    // width 120, the action covers 418 to 538 and "Close" 538 to 732.
    MakeCloseButton(AppendButton(tail, GetButtonLook(6), inner.x0 + width, y, inner.x1 - (inner.x0 + width) + 1,
                                 RowHeight));
    return action;
}

void ItemListPopup::FinishDraw() {
    DrawOutline(inner, UiColours[Charcoal]);
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    if (highlight)
        if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
    nextUpdateFrame = 0;
}
