// The buttons that command the human player's focus unit from its popups: the docking-request
// lines of a starship, the production queue header, break battle and the maneuver list switch,
// the replacement thresholds, attack notice, combat handling, area of concern, cloak control, the
// launch-bay standby switches, rename and fleet number, and the two confirmed ends of a starship.
// The focus unit, configuration, production, navigation and weapons popups place them.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"

class SpaceObject;
struct ComponentSet;

// The selected line of the focus starship's docking requests, 1-based; 0 none.
extern int32_t SelectedRequest;
// The production popup is in its choosing view.
extern uint8_t QueueWatchChoosing;
// The navigation popup lists combat maneuvers.
extern uint32_t ShowManeuverList;

// Label functions of the kinds that need no state of their own; each attaches its handler.
void LabelCancelAutoBuild(Button* button);
void LabelCancelRequest(Button* button);
void LabelRequestUp(Button* button);
void LabelRequestDown(Button* button);
// line is 1-based; the line's text is the placing popup's.
void LabelRequestPick(Button* button, int32_t line);
void LabelBreakBattle(Button* button);
void LabelQueueWatch(Button* button, uint8_t choosing);
void LabelManeuverListToggle(Button* button);
void LabelAttackNotice(Button* button);
void LabelItemThreshold(Button* button);
void LabelWeaponThreshold(Button* button);
void LabelArmorThreshold(Button* button);
void LabelAreaOfConcern(Button* button, SpaceObject* unit);
void LabelFleetNumber(Button* button);

// Text input callbacks of "Rename" and the fleet number.
void RenameFocusShip(const char* text);
void SetFocusShipFleet(const char* text);

// Kinds a popup makes once and keeps.
class RenameHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class CombatHandlingHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    void Label(Button* button, SpaceObject* unit);
};

class CloakControlHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    void Label(Button* button, SpaceObject* unit);
};

// Two steps: the first click arms, the second scraps at the owner's world; a right click or a
// reopened popup disarms.
class ShipScrapHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    void Label(Button* button);
    uint32_t armed = 0;
};

class SelfDestructHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    void Label(Button* button);
    uint32_t armed = 0;
};

inline void DisarmConfirmation(ShipScrapHandler* handler) { handler->armed = 0; }
inline void DisarmConfirmation(SelfDestructHandler* handler) { handler->armed = 0; }

// The standby switches and the point-defence restriction: one row each of the table in the .cpp.
enum class StandbyKind : uint8_t { Fighters, Standoffs, Interstellars, AssaultPods, PointDefense };
struct StandbySwitch;

// A switch acts on the set its label function was last given, writing label line `line`.
class StandbySwitchHandler : public ButtonHandler {
public:
    explicit StandbySwitchHandler(StandbyKind kind);
    uint32_t OnEvent(Button* button, uint32_t type) override;
    void Label(Button* button, ComponentSet* componentSet);
    ComponentSet* set = nullptr;
    int32_t line = 0;

private:
    const StandbySwitch* row_;
};
