// The star system pick (42): the systems that can change hands with the conversation partner,
// the human's own to deal away or the partner's to deal for, one picked into the human's
// Relations. A pick or "Close" returns to the deal popup that opened it.
#pragma once
#include <cstdint>

#include "screens/popups/popup_rows.h"
#include "ui/button_handler.h"
#include "ui/page.h"

extern int32_t StarPickListScrolls;
extern int32_t StarPickListOffset;

class StarPickRowHandler : public PickRowHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;

    int32_t ownerId = 0;
    int32_t starIndex = 0;
    char name[32] = {};
    char value[16] = {};
    char mark[4] = {};
};

constexpr int32_t StarPickRows = 10;

class StarSystemPickPopup : public PickListPopup {
public:
    explicit StarSystemPickPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    void Reset() override;

    StarPickRowHandler rows[StarPickRows];
};

StarSystemPickPopup* StarSystemPickPopupInit(int32_t pageId);
void SizeStarPickPopup();
void ScrollStarPickList(int32_t down);
void LabelStarPickRow(StarPickRowHandler* handler, Button* button, int32_t ownerId, int32_t starIndex);
