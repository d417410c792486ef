// The three small popups that pick one unit from a list: the focus unit's weapon target (page 21,
// opened by the weapons popup), the unit it hails (page 31, opened by the communications page)
// and the ally's worlds and ships (page 30). Picking a target or a hail partner hooks it and
// centres the solar view on it; an allied unit is centred on or hooked. They live for the run.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class SpaceObject;

constexpr int32_t HailRowLimit = 25;
constexpr int32_t HailRowTextSize = 64;
// Rows beyond this would lift the allied popup's top edge off the screen.
constexpr int32_t AlliedRowLimit = 31;

// A list row: its unit as the last draw saw it, by pointer and registry serial, so that a click
// after the unit went touches nothing.
struct UnitRowRef {
    SpaceObject* object = nullptr;
    uint32_t serial = 0;
    void Set(SpaceObject* unit);
    // The unit while it still exists and is live; else none.
    SpaceObject* Live() const;
};

class TargetSelectPopup : public Page {
public:
    explicit TargetSelectPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    OpenPageHandler backHandler;
    int32_t rowCount = 0;
    UnitRowRef rows[9];
};

class HailSelectPopup : public Page {
public:
    explicit HailSelectPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    OpenPageHandler backHandler;
    int32_t rowCount = 0;
    UnitRowRef rows[HailRowLimit];
    char rowTexts[HailRowLimit][HailRowTextSize] = {};
};

class AlliedUnitsPopup : public Page {
public:
    explicit AlliedUnitsPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    int32_t rowCount = 0;
};

// The first target shown and whether the list scrolls.
extern int32_t TargetFirstShown;
extern int32_t TargetHasScroll;

TargetSelectPopup* TargetSelectPopupInit(int32_t pageId);
HailSelectPopup* HailSelectPopupInit(int32_t pageId);
AlliedUnitsPopup* AlliedUnitsPopupInit(int32_t pageId);
// The target rows for a list of n: sets the first shown and the scroll flag, returns the rows
// (targets, the scroll row, the back row).
int32_t TargetPopupRows(int32_t n);
// The hail row's text: "%s (%s)" with the unit's name and its owner's race, a pirate's name alone.
void HailRowText(const SpaceObject* unit, char* text, int32_t size);
