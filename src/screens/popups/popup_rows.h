// What the popups and pages share beyond the popup frame: the page's own event step (key
// commands, then the button, then the background's help text and right-click rule), a title line,
// drawing the rebuilt button chain with its hover highlight, and the rows of the pick lists.
#pragma once
#include <cstdint>

#include "screens/popup_frame.h"
#include "ui/button_handler.h"
#include "ui/page.h"

// What one page adds to the shared event step.
struct PopupEventRule {
    bool screenView = false;        // the screen's clip view is made current first
    const char* help = nullptr;     // Shift+click on the background shows it
    bool rightClickCloses = false;  // a right click on the background closes the popup and the overlays
    // After a button took the event: the page's follow-up (a redraw, mostly); returns the answer.
    uint32_t (*afterButton)(Page* page, uint32_t type, Button* button, uint32_t handled) = nullptr;
    // The background's own answer, after the help and the right click.
    uint32_t (*background)(Page* page, uint32_t type) = nullptr;
};

// Key commands first; a hit button gets the event; the background answers by the rule.
uint32_t PopupEvent(Page* page, uint32_t type, Button* button, const PopupEventRule& rule);
// Follow-ups: the page draws again while shown, or while it is the modal popup.
uint32_t RedrawWhenShown(Page* page, uint32_t type, Button* button, uint32_t handled);
uint32_t RedrawWhenModal(Page* page, uint32_t type, Button* button, uint32_t handled);
// Text line `line` of the inner rectangle (0 the title), centred, silver, with shadow.
void DrawPopupTitle(const Page* page, int32_t line, const char* text);
// Every button of the page, refreshed first when asked, then the hovered one's highlight.
void DrawPopupButtons(Page* page, bool refresh);
// The page's old buttons go back to the pool; the chain starts empty.
Button** RestartButtons(Page* page);

// A pick list's title, centred between runs of dashes that fill the rectangle narrowed by inset
// pixels on each side; silver, with shadow.
void DrawDashedTitle(const Rect& rect, int32_t inset, const char* title);
// The "... Up ..." / "... Down ..." row of a pick list that scrolls.
struct PickListScroll {
    ScrollCallback onScroll;
    int32_t overlap;
    bool atTop;
    bool atEnd;
};
// rowCount rows across the inner width from y down: the last "Close" with its handler, the one
// before it the scroll row when there is one, the others plain rows put into lines by index.
void AppendPickList(Page* page, Button** tail, int32_t y, int32_t rowCount, const PickListScroll* scroll,
                    ButtonHandler* close, Button** lines);
// Every button refreshed and drawn, then the highlight when the hovered button is the page's own.
void DrawOwnButtons(Page* page);

// A pick list's row: its button's labels are set when the list is laid out; rows can be dragged.
class PickRowHandler : public ButtonHandler {
public:
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }
};

// A pick list popup: "Close" returns to the popup that opened it.
class PickListPopup : public Page {
public:
    PickListPopup(int32_t pageId, const Rect& outerRect, const Rect& innerRect, int32_t returnPageId);
    void Close() override;

    OpenPageHandler returnHandler;
    int32_t rowCount = 0;  // Close included
};
