// The energy popup: the focused unit's components that need a charge, in the order its
// generators charge them, with their charge and offline state. A drag reorders the list, a click
// moves an entry to the top and a right click taps its energy for the entries above. The E key
// and the console open it.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class SpaceObject;
struct Component;

// Entry rows beyond the first 21 charge users are not listed.
constexpr int32_t EnergyEntryRows = 21;

class ChargeEntryHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    void OnDrop(Button* dragged, Button* target) override;
    uint32_t CanDrag(Button*) override { return 1; }
    // Fills one entry row for the component.
    void LabelChargeEntry(Button* button, Component* entry, SpaceObject* unit);

    Component* component = nullptr;
    char name[36] = {};
    char chargeText[8] = {};
};

class EnergyPopup : public Page {
public:
    explicit EnergyPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;

    ChargeEntryHandler entries[EnergyEntryRows];
};

EnergyPopup* EnergyPopupInit(int32_t pageId);
// Rows of the popup for the focused unit: its listed charge users and Close.
int32_t EnergyRowCount();
