// The weapons popup: the focused unit's weapon rows (each weapon type's own action buttons) for
// picking and firing the active weapon in an attack phase, the current target with "Change...",
// and the standby and point-defence switches that apply. The W key, the console and the "ready
// to attack" prompt open it.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "screens/focus_buttons.h"
#include "ui/button_handler.h"
#include "ui/page.h"

class WeaponsPopup : public Page {
public:
    explicit WeaponsPopup(int32_t pageId);
    ~WeaponsPopup() override;
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    OpenPageHandler targetChange;
    StandbySwitchHandler fighterStandby{StandbyKind::Fighters};
    StandbySwitchHandler standoffStandby{StandbyKind::Standoffs};
    StandbySwitchHandler interstellarStandby{StandbyKind::Interstellars};
    StandbySwitchHandler assaultPodStandby{StandbyKind::AssaultPods};
    StandbySwitchHandler pointDefense{StandbyKind::PointDefense};
    PtrList weaponActions{};
    int32_t rowCount = 0;
};

WeaponsPopup* WeaponsPopupInit(int32_t pageId);
