// The navigation popup: where the player gives the focus starship its missions and navigation
// orders. In the mission mode a popup above the console with the pending mission, the order in
// words, the important-destinations pick, the entries and Close; while the ship fights, a narrow
// column of combat maneuvers at the right edge of the main view. The keyboard and the prompt
// cycle open it; it lives for the run.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class SpaceObject;

class NavigationPopup : public Page {
public:
    explicit NavigationPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;

    OpenPageHandler destinationPick;

private:
    void DrawManeuverColumn();
    void DrawMissionMode(SpaceObject* unit);
};

NavigationPopup* NavigationPopupInit(int32_t pageId);

// The focus unit of the last draw: a new one sets the mode by the maneuver test again.
extern SpaceObject* LastNavigationUnit;
// Whether the unit fights with the maneuver list: a starship in contact and in battle, with a
// mission or stranded.
bool NavigationManeuverTest(SpaceObject* unit);
