// What the production popup and its sister for starships, the ship configuration popup, share:
// a page of six choice lines anchored on one entry, lists of item lines in a black box under a
// grey header, the action button beside "Close", and a frame that gives way to the sister popup
// while the focus is the other kind of unit.
#pragma once
#include <cstdint>

#include "ui/page.h"

class ButtonHandler;
class TechnologyItem;
struct Button;

constexpr int32_t ChoiceRows = 6;

// A page of six choice lines over a list of item entries (serial + 1 each), anchored on one entry
// so that the page stays on it while the list changes.
struct ChoicePage {
    int32_t hasMoreChoices = 0;
    int32_t firstChoiceShown = 0;
    int32_t anchorChoice = 0;  // entry value (serial + 1) that anchors the choice page; 0 none
};
void SyncChoicesPage(const uint8_t* choices, int32_t count, ChoicePage& page);
// Six entries on, back to the first page past the end.
void NextChoicesPage(const uint8_t* choices, int32_t count, ChoicePage& page);

constexpr int32_t ItemLineSize = 96;

// One list of item lines: row i shows the item at index first + i, or stays empty without one.
struct ItemRows {
    int32_t first;
    int32_t count;
    const TechnologyItem* (*itemAt)(int32_t index);
    ButtonHandler* handler;
    int32_t valueBase;  // a line's user value is its index plus this
    int32_t selected;   // the user value of the selected line; -1: the lines carry no selection
    // The line's text, written into text (ItemLineSize long), and its colour.
    void (*label)(Button* line, int32_t index, const TechnologyItem* item, char* text);
    char (*texts)[ItemLineSize];  // one a row, alive until the next draw
};

class ItemListPopup : public Page, public ChoicePage {
public:
    ItemListPopup(int32_t pageId, const Rect& outerRect, const Rect& innerRect, int32_t siblingPageId,
                  int32_t headerInset, bool highlight);
    void Close() override;
    uint32_t Update() override;

protected:
    virtual bool FocusIsSibling() const = 0;
    virtual bool FocusIsOwn() const = 0;
    // The sister popup is shown instead while the focus is its kind of unit: true then.
    bool GaveWay();
    // The opening of Open: false when there is nothing to open for; the technology help comes back here.
    bool OpenForFocus();
    // The frame with its top at top and the old buttons freed: the new chain's tail.
    Button** StartDraw(int32_t top);
    void DrawListBox(int32_t y, int32_t lines) const;
    void DrawHeader(int32_t y, const char* text) const;
    // The lines from y down: y past them.
    int32_t AddItemRows(Button**& tail, int32_t y, const ItemRows& rows);
    // The action button width + 1 wide at the row's left, "Close" over the rest.
    Button* AddActionAndClose(Button**& tail, int32_t y, int32_t width, ButtonHandler* handler, const char* label);
    // The outline and every button, then the hover highlight where the popup shows one.
    void FinishDraw();

private:
    int32_t siblingPageId;
    int32_t headerInset;
    bool highlight;
};
