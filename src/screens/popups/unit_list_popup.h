// The unit list popup: the human player's units that can take the focus (its unit cycle: worlds,
// starships, fighters), a row each with the unit's name, a starship's fleet number and the status
// column the player picks at the top. A row's click focuses the unit and centres the solar view
// on it. The console and the U key open it; it lives for the run.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class SpaceObject;

extern uint8_t UnitListScrolling;
extern int16_t UnitListTop;
// 0 Mission, 1 System, 2 Range, 3 Ratings.
extern int16_t UnitListColumn;

class UnitListColumnHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class UnitListRowHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class UnitListPopup : public Page {
public:
    explicit UnitListPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    void Reset() override;

    UnitListRowHandler rowHandler;
    int32_t rowCount = 0;
};

UnitListPopup* UnitListPopupInit(int32_t pageId);
// Rows to draw (14 units and the scroll row once the list is longer than 15); with scroll the
// top first moves 14 up or down.
int32_t UnitListRows(int32_t scroll, int32_t down);
void ScrollUnitList(int32_t down);
// The status text of a unit for a column: a starship's mission, system, range or ratings, a
// world's queue head or ratings.
const char* UnitStatusText(SpaceObject* unit, int32_t column);
