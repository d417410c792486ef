// The focus unit popup: the column of buttons that command the human player's focus unit (a
// starship, world, fighter, freighter or colony ship): name and fleet, replacement thresholds,
// cloak control, combat handling, area of concern, play style, attack notice, the actions its
// components offer, self-destruct and scrap. The console and the keyboard open it; it lives for
// the run.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "screens/focus_buttons.h"
#include "ui/page.h"

class FocusUnitPopup : public Page {
public:
    explicit FocusUnitPopup(int32_t pageId);
    ~FocusUnitPopup() override;
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    CloakControlHandler cloakControl;
    RenameHandler rename;
    CombatHandlingHandler combatHandling;
    StandbySwitchHandler interstellarStandby{StandbyKind::Interstellars};
    ShipScrapHandler shipScrap;
    SelfDestructHandler selfDestruct;
    OpenPageHandler abilitiesButton;
    // The component action rows of the current draw.
    PtrList actionHandlers{};
};

FocusUnitPopup* FocusUnitPopupInit(int32_t pageId);

// The play style row: its choice is the focus unit commander's play style.
extern ChoiceButtonHandler* PlayStyleChoice;
void ApplyPlayStyle();

// Read by the special abilities popup: whose focus unit it lists and the page that opened it.
extern int32_t AbilitiesPlayerId;
extern int32_t AbilitiesSourcePage;
void RememberAbilitiesPlayer(int32_t sourcePage);
