// The special abilities popup: the lasting effects artifacts gave the human's focus unit (opened
// from the focus unit popup, whose page Close goes back to) or the human player itself (opened
// from the Diplomacy screen), a row's click showing what the ability does. More than 20 page by
// 19 with "... More ...". It lives for the run.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class SpaceObject;

extern int32_t AbilitiesFirstShown;
extern int32_t AbilitiesHasMore;

class AbilityRowHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class AbilitiesMoreHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    Page* popup = nullptr;
};

class AbilitiesCloseHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class SpecialAbilitiesPopup : public Page {
public:
    explicit SpecialAbilitiesPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    void Reset() override;

    AbilitiesMoreHandler moreHandler;
    AbilityRowHandler rowHandler;
    int32_t rowCount = 0;  // ability rows, "... More ..." and Close
};

SpecialAbilitiesPopup* SpecialAbilitiesPopupInit(int32_t pageId);
