// The navigation entries: the orders the human player can give the focus unit (navigation orders,
// missions, the fleet and upgrade toggles, combat maneuvers with their facings, a fighter's
// orders). One fill builds a fixed table from the unit's state; each entry is the handler of the
// button that shows it. The navigation popup and the focus unit popup place them.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"

class SpaceObject;

enum NavEntryKind : uint8_t {
    NavEntryOrder = 0,
    NavEntryManeuver = 2,
    NavEntryReturn = 3,
    NavEntryTransfer = 4,
    NavEntryAttack = 5,
    NavEntryMission = 7,
    NavEntryStandBy = 8,
    NavEntryFaceMove = 13,
    NavEntryFaceTarget = 14,
    NavEntryFaceInput = 15,
    NavEntryFleetAction = 16,
    NavEntryUpgrades = 17,
};

constexpr int32_t NavEntryCapacity = 32;
constexpr int32_t NavEntryTextSize = 60;
// The maneuver list always offers this many; those past the loaded maneuvers stay disabled.
constexpr int32_t ManeuverEntryCount = 26;

class NavEntry : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button*) override { return 0; }
    void OnDrop(Button*, Button*) override {}
    uint32_t CanDrag(Button*) override { return 1; }

    char text[NavEntryTextSize] = {};
    char secondText[8] = {};
    char distanceText[8] = {};
    uint8_t order = 0;  // the navigation order kind, or a mission entry's mission id
    uint8_t kind = 0;
    uint8_t maneuver = 0;
    uint8_t disabled = 0;  // becomes the button's flags
};

extern NavEntry NavEntries[NavEntryCapacity];
extern int32_t NavEntryCount;
// The next mission chosen goes to the whole fleet.
extern uint8_t FleetAction;
// The maneuver under the pointer, whose path the main view previews; -1 none.
extern int32_t HoveredManeuver;

// Fills the table for the human player's focus unit; returns the entry count (0 without one).
int32_t NavigationPopupOpen();
// Makes the button show the entry and run it.
void NavigationPopupFill(NavEntry* entry, Button* button);
