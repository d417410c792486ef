/*
 * Labels the buttons that act on the focused unit and answers their clicks. A Label function
 * installs the handler and sets text and colour from the current state, and the handler changes
 * the game when clicked. Apart from the standby switches, which keep the component set of their
 * last Label call, handlers that change a unit look up the focus again at the click, because it
 * may have moved since the label was made. Scrapping and self-destruct take two clicks, with the
 * armed state held in the handler in between. Fleet numbers and names arrive later, through
 * callbacks given to the text input.
 */
#include "screens/focus_buttons.h"

#include <cstdio>
#include <cstdlib>

#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/standby_switches.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

// Line number in the build queue counted from 1, with 0 for no selection. The handlers subtract 1
// to get the index into the request list.
int32_t SelectedRequest = 0;
// Keeps the last choosing value given to LabelQueueWatch, because the click handler has to relabel
// the button and gets no such argument.
uint8_t QueueWatchChoosing = 0;
uint32_t ShowManeuverList = 0;

namespace {

constexpr int32_t FirstPlayerId = 1;  // the combat handling of the player at the keyboard
constexpr int32_t Orange = Apricot;   // (224, 136, 80)
constexpr uint16_t DefaultLabel = 0;
constexpr uint32_t SelfDestructRigged = 0x20000;
// Put into the captain's serviceHold when the player empties the request list, by clearing
// everything or by clearing the last item.
constexpr int32_t RequestsHeld = 12;
constexpr int32_t MissionHome = 1;
constexpr int32_t RenameLength = 10;
constexpr int32_t FleetDigits = 2;
// Fleets are stored from 0, so a typed 99 becomes 98, which also fits the ship's int8_t field.
constexpr int32_t LastFleet = 98;

// Button labels hold only a pointer to their text, so formatted texts live in static buffers.
// Buttons of the same kind share one buffer.
char gItemThresholdText[64];
char gWeaponThresholdText[64];
char gArmorThresholdText[64];
char gFleetText[16];

uint16_t Colour(int32_t index) { return UiColours[index]; }
void Play(int32_t sound) { PlaySample(SoundTable[sound], 0); }


// The exact kind test is what makes the cast valid; any other focused unit gives null.
Starship* FocusStarship() {
    SpaceObject* const unit = GetFocusUnit();
    return unit && unit->kindFlags == KindStarship ? static_cast<Starship*>(unit) : nullptr;
}

// Shift+click shows the help and ends the click.
bool HelpTaken(uint32_t type, const char* help) {
    if (type != EventLeftClick || !IsShiftDown()) return false;
    ShowHelpText(help);
    return true;
}

// The help is tried before availability, so Shift+click explains a button even while it is
// unavailable.
bool PlainClick(Button* button, uint32_t type, const char* help) {
    if (type != EventLeftClick || HelpTaken(type, help)) return false;
    return !IsButtonUnavailable(button);
}

// Sets the first two colours and leaves the third alone.
void SetColours(Button* button, uint16_t colour) {
    button->colours[0] = colour;
    button->colours[1] = colour;
}

// The docking-request kinds work on a human-flagged player's starship with a captain.
Commander* DockingCaptain(Starship** shipOut) {
    // Writes shipOut only on success, so callers test the returned captain before using the ship.
    // Callers that need only the captain pass null.
    Starship* const ship = IsHumanFlagged() ? FocusStarship() : nullptr;
    if (!ship || !ship->commander) return nullptr;
    if (shipOut) *shipOut = ship;
    return ship->commander.get();
}

// The captain's targets[0] list holds the docking requests; without a captain the count is 0,
// which fails the range tests of the handlers.
int32_t RequestCount(const Commander* commander) { return commander ? PtrListCount(&commander->targets[0]) : 0; }

// The dock of the captain's service world, when it holds the ship.
Spacedock* ServingDock(Commander* commander, Starship* ship) {
    // The kind is checked before the cast, since a service world may be null or another kind of
    // object. A null result makes the queue handlers give up without a change.
    SpaceObject* const world = commander ? commander->serviceWorld : nullptr;
    Spacedock* const dock = world && world->kindFlags == KindWorld ? static_cast<World*>(world)->spacedock : nullptr;
    return SpacedockHasShip(dock, ship) ? dock : nullptr;
}

// The colour follows Blink at the moment of labelling, so the button blinks only if it is labelled
// again and again. Clearing the flags removes any disabled state, so the confirming click can be
// made.
void BlinkConfirmation(Button* button, const char* text) {
    button->labels[0].text = text;
    button->flags = 0;
    SetColours(button, Blink(0) ? DefaultLabel : Colour(Red));
}

// Clears the dock's items if a dock is serving the ship, then the captain's plan in either case.
// Over an own world it also gives the ship a full stop order.
class CancelAutoBuildHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type,
                        "Allows you to cancel the current auto-build. The starship will no\nlonger make docking "
                        "requests for components until it leaves the\nworld and returns or you select the 'Use this "
                        "configuration!'\nfrom the starship's docking requests Build popup."))
            return 0;
        Starship* ship = nullptr;
        Commander* const captain = DockingCaptain(&ship);
        if (!captain) return 0;
        Play(SoundClick);
        // ServingDock finds the dock through the captain's serviceWorld, so this comes before the
        // service plan is cleared.
        if (RequestCount(captain) > 0)
            if (Spacedock* const dock = ServingDock(captain, ship)) SpacedockCancelItems(dock, ship, 0);
        captain->ClearServicePlan(ship);
        captain->serviceHold = RequestsHeld;
        const SpaceObject* const world = OwnWorldBeneath(ship);
        if (world && world->kindFlags == KindWorld && ship->navigator) {
            // Full stop where it is, over its world; as an order, so the next update does not
            // take the pending one back.
            SetNavOrder(ship->navigator.get(), NavOrderFullStop, captain->pendingTarget);
        }
        return 1;
    }
};

class CancelRequestHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type, "Allows you to cancel the selected item from being auto-built.")) return 0;
        Starship* ship = nullptr;
        Commander* const captain = DockingCaptain(&ship);
        // No selection gives index -1, which would pass the upper range test, so SelectedRequest
        // is checked against 0 as well.
        const int32_t index = SelectedRequest - 1;
        if (!captain || SelectedRequest == 0 || index >= RequestCount(captain)) return 0;
        Spacedock* const dock = ServingDock(captain, ship);
        if (!dock) return 0;
        Play(SoundClick);
        SpacedockCancelItems(dock, ship, index);
        // The list is counted again after the cancel, so the hold starts only when no request is
        // left. The selection is not moved; if it now lies past the end, the range test above
        // turns down the next click.
        if (RequestCount(captain) == 0) captain->serviceHold = RequestsHeld;
        return 1;
    }
};

class RequestUpHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type, "Allows you to move the selected item up the build queue.")) return 0;
        Starship* ship = nullptr;
        Commander* const captain = DockingCaptain(&ship);
        const int32_t index = SelectedRequest - 1;
        // The first line cannot move up, so the selection must be at least 2. The count may have
        // dropped since the pick, hence the upper test.
        if (!captain || SelectedRequest <= 1 || index >= RequestCount(captain)) return 0;
        Spacedock* const dock = ServingDock(captain, ship);
        if (!dock) return 0;
        Play(SoundClick);
        SpacedockMoveItem(dock, ship, index, 0);
        --SelectedRequest;
        return 1;
    }
};

class RequestDownHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type, "Allows you to move the selected item down the build queue.")) return 0;
        Starship* ship = nullptr;
        Commander* const captain = DockingCaptain(&ship);
        const int32_t index = SelectedRequest - 1;
        if (!captain || SelectedRequest == 0 || index >= RequestCount(captain) - 1) return 0;
        Spacedock* const dock = ServingDock(captain, ship);
        if (!dock) return 0;
        Play(SoundClick);
        SpacedockMoveItem(dock, ship, index, 1);
        ++SelectedRequest;
        return 1;
    }
};

class RequestPickHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type, "Allows you to pick an item in the build queue for manipulation.")) return 0;
        if (!DockingCaptain(nullptr)) return 0;
        // The value is the line number from 1 that LabelRequestPick put on the button, not an
        // index.
        SelectedRequest = static_cast<int32_t>(button->userValue);
        Play(SoundClick);
        return 1;
    }
};

// Used by both the label and the click handler, so the button's colour and its effect follow the
// same conditions. A ship already on its way home or with a stranded owner is refused, and unitOut
// is written only on success.
bool MayBreakBattle(SpaceObject** unitOut) {
    SpaceObject* const unit = GetFocusUnit();
    if (!IsLiveObject(unit) || !unit->commander || unit->kindFlags != KindStarship) return false;
    if (unit->commander->mission == MissionHome || IsOwnerStranded(unit)) return false;
    *unitOut = unit;
    return true;
}

class BreakBattleHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type,
                        "Allows your starship to break off the current\nbattle and return to the closest world."))
            return 0;
        SpaceObject* unit = nullptr;
        if (!MayBreakBattle(&unit)) return 0;
        // In mode 2 the captain chooses missions, so the mode drops to 1 before the player's order
        // is given; the captain still handles combat.
        if (IsHumanFlagged() && GetCombatMode(unit) == 2) SetCombatMode(unit, 1);
        unit->commander->SetMission(unit, MissionHome, 0);
        Play(SoundClick);
        return 0;
    }
};

// Null unless the focus is a live world; the kind test makes the cast valid.
World* FocusWorld() {
    SpaceObject* const unit = GetFocusUnit();
    return IsLiveObject(unit) && unit->kindFlags == KindWorld ? static_cast<World*>(unit) : nullptr;
}

class QueueWatchHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type,
                        "Allows you to be informed when the production queue empties.\nThis is useful when you want "
                        "the world to build something\nand there are starships in orbit, awaiting their turn to\nhave "
                        "the world auto-build them components."))
            return 0;
        World* const world = FocusWorld();
        if (!world) return 0;
        Play(SoundClick);
        // A click only sets the flag, so clicking again changes nothing. The relabel then shows
        // the text in dark grey while the pointer is on the button.
        world->productionQueue.flags |= QueueTellWhenEmpty;
        LabelQueueWatch(button, QueueWatchChoosing);
        return 0;
    }
};

class ManeuverListToggleHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type,
                        "Allows you to toggle between the Combat Maneuvers\nand non-combat maneuvers navigation "
                        "popups."))
            return 0;
        // Only the flag changes here; the button's text follows at the next
        // LabelManeuverListToggle.
        ShowManeuverList = ShowManeuverList ? 0 : 1;
        Play(SoundClick);
        return 0;
    }
};

class AttackNoticeHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!PlainClick(button, type,
                        "Allows attacks against unit to go unnoticed by you.\nSelect to disable the view "
                        "auto-centering associated\nwith when one of your units comes under attack. Comes\nin handy "
                        "when freighters are attacked and you have no\nstarships nearby to help. The attacks will "
                        "still be\nlogged for later viewing in the Attack Log."))
            return 0;
        SpaceObject* const unit = GetFocusUnit();
        if (!IsLiveObject(unit)) return 0;
        // With a commander handling combat for a human-flagged player the stance cycles 0, 1, 2,
        // 0. Otherwise it switches between 0 and 1, and a leftover 2 goes back to 0.
        if (IsHumanFlagged() && GetCombatMode(unit) != 0) unit->stance = static_cast<int8_t>((unit->stance + 1) % 3);
        else unit->stance = unit->stance ? 0 : 1;
        Play(SoundClick);
        LabelAttackNotice(button);
        return 0;
    }
};

// The three thresholds differ only in their setting and texts.
struct ThresholdKind {
    // Called with -99 it returns the current setting; with 0 to 3 it stores that step.
    int32_t (*setting)(int32_t value);
    void (*label)(Button* button);
    const char* help;
};

// Left click steps the threshold up and right click steps it down, both wrapping around. One class
// serves the three thresholds, with the setting, label and help taken from its ThresholdKind.
class ThresholdHandler : public ButtonHandler {
public:
    explicit ThresholdHandler(const ThresholdKind& k) : kind(k) {}
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (HelpTaken(type, kind.help)) return 0;
        int32_t step = 0;
        if (type == EventLeftClick && !IsButtonUnavailable(button)) step = 1;
        else if (type == EventRightClick) step = -1;
        if (step == 0 || !IsLiveObject(GetFocusUnit())) return 0;
        // Adding 4 keeps the sum from going negative before the modulo: a right click at 0 gives
        // (0 - 1 + 4) % 4 = 3, and a left click at 3 gives 8 % 4 = 0.
        kind.setting((kind.setting(-99) + step + 4) % 4);
        kind.label(button);
        Play(SoundClick);
        return 0;
    }
    ThresholdKind kind;
};

// Help, setting and label function are tied together here, so a click changes and relabels the
// same threshold. The other two thresholds follow this pattern.
const ThresholdKind ItemThreshold = {
    ReplaceItemThreshold, LabelItemThreshold,
    "Allows you to select the threshold used to replace damaged items when docking.\nNote that armor is excluded "
    "from this threshold value as it has its own.\n\nFor example, if you select 100%, then any damaged items will "
    "be replaced with\nnew ones on docking. The threshold is fleet specific, not starship specific."};
const ThresholdKind WeaponThreshold = {
    ReplaceWeaponThreshold, LabelWeaponThreshold,
    "Allows you to select the threshold used to replace depleted weapons when docking.\n\nFor example, if you "
    "select 50%, then any weapons which have less than 50% of\ntheir shots remaining will be replaced by new ones "
    "on docking.\nThe threshold is fleet specific, not starship specific."};
const ThresholdKind ArmorThreshold = {
    ReplaceArmorThreshold, LabelArmorThreshold,
    "Allows you to select the threshold used to replace damaged armor when docking.\n\nFor example, if you select "
    "100%, then any damaged armor will be replaced with\nnew ones on docking. The threshold is fleet specific, not "
    "starship specific."};

// Indexed by the captain's area of concern, so the order of the names is the meaning of the stored
// numbers.
const char* const AreaNames[] = {"Area of concern: None", "Area of concern: Exploration", "Area of concern: Pirates",
                                 "Area of concern: Resource systems", "Area of concern: World defense"};
// Has to match the number of names above, since both the wrap-around and the range check in
// LabelAreaOfConcern rely on it.
constexpr int32_t AreaCount = 5;

class AreaOfConcernHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (HelpTaken(type,
                      "Allows you to assign the starship captain an area of concern. The captain\nwill try to carry "
                      "out your request, only choosing missions that relate to\na specific area. The areas of "
                      "concern can be:\n\nNone: missions will vary; but will never initiate a capture/attack mission "
                      "   \nExplore: only explore and explore wormhole mission will be chosen             \nPirates: "
                      "will patrol resource systems, favoring pirate-infested ones          \nResource systems: will "
                      "patrol resource systems, concentrating on most valuable\nWorld defense: only world patrol "
                      "missions will be chosen                      "))
            return 0;
        // Any event other than a left or right click gives step 0 and is ignored.
        const int32_t step = type == EventLeftClick ? 1 : type == EventRightClick ? -1 : 0;
        if (step == 0 || IsButtonUnavailable(button)) return 0;
        Starship* const ship = FocusStarship();
        if (!ship || !ship->commander) return 0;
        Play(SoundClick);
        Commander* const captain = ship->commander.get();
        // The inner call with -999 reads the area and the outer one stores the next. A right click
        // on "None" gives (0 - 1 + 5) % 5 = 4, World defense.
        AreaOfConcern(captain, (AreaOfConcern(captain, -999) + step + AreaCount) % AreaCount);
        LabelAreaOfConcern(button, ship);
        return 1;
    }
};

class FleetNumberHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            HelpTaken(type,
                      "Allows you to assign a fleet number to your starship. All starships with a\ncommon fleet number "
                      "can be automatically assigned the same mission just by\nassigning a mission to one member. "
                      "Handy when attacking or capturing worlds.\nYou will be presented with a blue input box. Type in "
                      "a number from 1 to 99\nand press Enter (or Esc/right-click if you want to cancel the input)."))
            return 0;
        Play(SoundClick);
        // Only opens the input box at the button's corner. SetFocusShipFleet gets the text later
        // and applies it to the starship that has the focus then.
        BeginTextInput(button->rect.x0, button->rect.y0, FleetDigits, SetFocusShipFleet, nullptr, 1);
        return 0;
    }
};

// One static instance per handler class, shared by the buttons it is attached to. That works
// because the classes used with it keep no state of their own; a handler with constructor
// arguments or an armed flag needs its own object.
template <class Kind>
Kind* Singleton() {
    static Kind kind;
    return &kind;
}

template <class Kind>
void Attach(Button* button) {
    button->handler = Singleton<Kind>();
}

// Grey shows that the button has no use now, but the flags are left alone; the handlers test the
// captain, the dock and the range again themselves.
void LabelRequestButton(Button* button, const char* text, bool enabled) {
    button->labels[0].text = text;
    SetColours(button, DockingCaptain(nullptr) && enabled ? DefaultLabel : Colour(DarkGrey));
}

// The launch-bay switches of a unit whose commander handles its combat are the commander's.
bool CommanderHandlesCombat(const ComponentSet* set) {
    // A missing set or unit counts as not handled, so the switch keeps its normal colours.
    const SpaceObject* const unit = set ? set->unit : nullptr;
    return unit && unit->commander && GetCombatMode(unit) != 0;
}

}  // namespace

// The flag a switch reads and sets, its labels when on and off, its Shift+click help, and whether
// a commander handling the unit's combat greys it.
struct StandbySwitch {
    // Given ReadSwitch it returns the state, given 0 or 1 it sets it; labelling and clicking go
    // through this one function.
    int32_t (*flag)(ComponentSet* set, int32_t value);
    const char* onText;
    const char* offText;
    const char* help;
    bool commanderGreys;
};

namespace {

// In the order of StandbyKind.
const StandbySwitch StandbySwitches[] = {
    {FightersStandby, "Fighters on Standby", "Fighters ready to Launch",
     "Suppresses the launching of all fighters (won't pause game during combat)", true},
    {StandoffsStandby, "Standoffs on Standby", "Standoffs ready to launch",
     "Suppresses the launching of all standoffs (won't pause game during combat)", true},
    {InterstellarsStandby, "Interstellars on Standby", "Interstellars ready to launch",
     "Suppresses the launching of all interstellars (won't pause game during combat)", false},
    {AssaultPodsStandby, "Assault Pods on Standby", "Assault Pods ready to launch",
     "Suppresses the launching of all assault pods (won't pause game during combat)", true},
    {PointDefenseRestriction, "Restrict Point-defense weapons", "Don't restrict Point-defense weapons",
     "Suppresses the needless use of point-defense weapons against big targets.\nReserve for actual "
     "point-defense or use against small targets like fighters.\nWill also restrict partially "
     "charged weapons (beams) when less than 20% charged.\nOnly applicable when manually firing, so as "
     "to cut down interruptions.",
     true},
};

}  // namespace

void LabelCancelAutoBuild(Button* button) {
    Attach<CancelAutoBuildHandler>(button);
    LabelRequestButton(button, "Clear All", true);
}

void LabelCancelRequest(Button* button) {
    Attach<CancelRequestHandler>(button);
    // Any selection is enough for the colour here; whether it still lies within the list is tested
    // at the click.
    LabelRequestButton(button, "Clear", SelectedRequest != 0);
}

void LabelRequestUp(Button* button) {
    Attach<RequestUpHandler>(button);
    const int32_t count = RequestCount(DockingCaptain(nullptr));
    LabelRequestButton(button, "Move up", SelectedRequest > 1 && count > 1);
}

void LabelRequestDown(Button* button) {
    Attach<RequestDownHandler>(button);
    const int32_t count = RequestCount(DockingCaptain(nullptr));
    LabelRequestButton(button, "Move down", SelectedRequest >= 1 && SelectedRequest < count && count > 1);
}

// The line counts from 1, to match SelectedRequest, where 0 means none.
void LabelRequestPick(Button* button, int32_t line) {
    Attach<RequestPickHandler>(button);
    button->userValue = line;
    button->selected = SelectedRequest == line ? 1 : 0;
}

void LabelBreakBattle(Button* button) {
    Attach<BreakBattleHandler>(button);
    button->labels[0].text = "Break Battle";
    button->markIndex = -1;
    SpaceObject* unit = nullptr;
    // The unit is not used here; only the answer decides between the normal colour and dark grey.
    SetColours(button, MayBreakBattle(&unit) ? DefaultLabel : Colour(DarkGrey));
}

// The caption depends on the pointer. Over a button whose world has queued entries it offers the
// notice; otherwise it names the unit being served, or else gives the queue's title. It has to be
// called repeatedly to follow the mouse.
void LabelQueueWatch(Button* button, uint8_t choosing) {
    QueueWatchChoosing = choosing;
    Attach<QueueWatchHandler>(button);
    button->labels[0].text = "";
    SetColours(button, DefaultLabel);
    // Starts out empty and disabled, which is how the button stays when the focus is not a live
    // world.
    button->flags = ButtonDisabled;
    World* const world = FocusWorld();
    if (!world) return;
    const bool entries = WorldQueueLength(world) > 0;
    // With an empty queue there is nothing to be told about, so the button cannot be clicked,
    // though a caption is still shown.
    button->flags = entries ? 0 : ButtonDisabled;
    const Rect& r = button->rect;
    const bool inside = MouseX >= r.x0 && MouseX <= r.x1 && MouseY >= r.y0 && MouseY <= r.y1;
    if (inside && entries) {
        button->labels[0].text = "Inform me when production is done";
        const bool watched = world->productionQueue.flags & QueueTellWhenEmpty;
        // Aqua invites a click; dark grey shows that the notice is already set.
        SetColours(button, watched ? Colour(DarkGrey) : Colour(Aqua));
        return;
    }
    if (world->servedUnit && IsLiveObject(world->servedUnit)) {
        // Static because the label keeps the pointer after this function returns.
        static char servedText[64];
        std::snprintf(servedText, sizeof servedText, "Building for %s", world->servedUnit->GetName());
        button->labels[0].text = servedText;
        return;
    }
    button->labels[0].text = choosing ? "--- Add to Production Queue ---" : "---- Production Queue ----";
}

void LabelManeuverListToggle(Button* button) {
    Attach<ManeuverListToggleHandler>(button);
    button->labels[0].text = ShowManeuverList ? "Missions" : "List Combat Maneuvers";
    SetColours(button, Colour(Aqua));
}

void LabelAttackNotice(Button* button) {
    Attach<AttackNoticeHandler>(button);
    const SpaceObject* const unit = GetFocusUnit();
    // Without a focused unit the button falls back to state 1, "Show attacks".
    const int32_t state = unit ? unit->stance : 1;
    if (state == 0) {
        button->labels[0].text = "Hide attacks against for duration of battle";
        SetColours(button, Colour(Yellow));
    } else if (state == 2) {
        button->labels[0].text = "Hide attacks for duration of battle";
        SetColours(button, Colour(Orange));
    } else {
        button->labels[0].text = "Show attacks";
        SetColours(button, DefaultLabel);
    }
}

void LabelItemThreshold(Button* button) {
    // Built once with its own ThresholdKind; Singleton cannot be used, as it needs a class without
    // constructor arguments.
    static ThresholdHandler handler(ItemThreshold);
    button->handler = &handler;
    std::snprintf(gItemThresholdText, sizeof gItemThresholdText, "Replace item when integrity is < %d%%",
                  IntegrityThresholdPercent(ReplaceItemThreshold(-99)));
    button->labels[0].text = gItemThresholdText;
}

void LabelWeaponThreshold(Button* button) {
    static ThresholdHandler handler(WeaponThreshold);
    button->handler = &handler;
    // Refilled at each labelling, so the text follows a change made by the click handler, which
    // calls this function right after storing.
    std::snprintf(gWeaponThresholdText, sizeof gWeaponThresholdText, "Replace weapon when shots left is < %d%%",
                  ShotsLeftThresholdPercent());
    button->labels[0].text = gWeaponThresholdText;
}

void LabelArmorThreshold(Button* button) {
    static ThresholdHandler handler(ArmorThreshold);
    button->handler = &handler;
    std::snprintf(gArmorThresholdText, sizeof gArmorThresholdText, "Replace armor when integrity is < %d%%",
                  IntegrityThresholdPercent(ReplaceArmorThreshold(-99)));
    button->labels[0].text = gArmorThresholdText;
}

void LabelAreaOfConcern(Button* button, SpaceObject* unit) {
    Attach<AreaOfConcernHandler>(button);
    int32_t area = unit ? AreaOfConcern(unit->commander.get(), -999) : 0;
    // A value outside the table would index past AreaNames, so it is shown as "None". The
    // captain's stored value is not touched.
    if (area < 0 || area >= AreaCount) area = 0;
    button->labels[0].text = AreaNames[area];
    SetColours(button, DefaultLabel);
}

void LabelFleetNumber(Button* button) {
    Attach<FleetNumberHandler>(button);
    Starship* const ship = FocusStarship();
    if (!ship) {
        button->labels[0].text = "";
        // Without a starship the button is blank and for display only; the flags are cleared
        // further down when a starship has the focus again.
        button->flags = ButtonDisplayOnly;
        return;
    }
    std::snprintf(gFleetText, sizeof gFleetText, "%s fleet", OrdinalText(ship));
    button->labels[0].text = gFleetText;
    SetColours(button, DefaultLabel);
    button->flags = 0;
}

// Runs when the input is finished, so the focus is looked up again; if it is no longer a starship
// the name is dropped.
void RenameFocusShip(const char* text) {
    if (Starship* const ship = FocusStarship()) StarshipSetName(ship, text);
}

void SetFocusShipFleet(const char* text) {
    Starship* const ship = FocusStarship();
    // A cancelled input comes back empty: the fleet stays as it was.
    if (!ship || !text || !*text) return;
    // The typed number counts from 1: "7" is stored as 6. "0" and text without a leading number
    // give -1, which is raised to 0, the first fleet.
    long value = std::strtol(text, nullptr, 10) - 1;
    if (value < 0) value = 0;
    if (value > LastFleet) value = LastFleet;
    ship->fleetNumber = static_cast<int8_t>(value);
}

uint32_t RenameHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick ||
        HelpTaken(type,
                  "Allows you to rename your starship. You will be\npresented with a blue input box. Type in a name "
                  "and\npress Enter (or Esc/right-click if you want to cancel the input)."))
        return 0;
    Play(SoundClick);
    // RenameFocusShip receives the text later; nothing about the ship changes at the click.
    BeginTextInput(button->rect.x0, button->rect.y0, RenameLength, RenameFocusShip, nullptr, 0);
    return 0;
}

// Mode 0 leaves combat to the player, 1 hands it to the commander, and 2, shown only for
// starships, hands over missions too. Without a unit the button keeps its former text.
void CombatHandlingHandler::Label(Button* button, SpaceObject* unit) {
    button->handler = this;
    if (!unit) return;
    const int32_t mode = GetCombatMode(unit);
    if (unit->kindFlags == KindStarship)
        button->labels[0].text = mode == 2   ? "Starship captain is handling missions"
                                 : mode == 1 ? "Starship captain is handling combat"
                                             : "I'm handling combat";
    else if (unit->kindFlags == KindWorld)
        button->labels[0].text = mode ? "World's Governor is handling combat" : "I'm handling combat";
    else button->labels[0].text = mode ? "Squad Leader is handling combat" : "I'm handling combat";
    // Yellow marks a unit whose handling differs from the general ControlLevel. Both are reduced
    // to zero or not zero first, so mode 2 with ControlLevel 1 counts as equal and stays in the
    // plain colour.
    if (unit->owner == FirstPlayerId) SetColours(button, (mode != 0) != (ControlLevel != 0) ? Colour(Yellow) : 0);
    else button->colours[0] = Colour(DarkGrey);
}

uint32_t CombatHandlingHandler::OnEvent(Button* button, uint32_t type) {
    SpaceObject* const unit = GetFocusUnit();
    // The text is chosen before the unit is checked, so Shift+click shows help even without a
    // focused unit; the squad leader text covers that case.
    const char* const help =
        unit && unit->kindFlags == KindStarship
            ? "Allows you or the captain to handle starship combat.\nYou can even let the captain choose missions "
              "which is\nuseful when you have a lot of starships. They won't\npick attack or capture world missions, "
              "though."
        : unit && unit->kindFlags == KindWorld
            ? "Allows you or the world's governor to handle combat.\nIf you're handling combat, the game will pause "
              "to\nallow you to fire at any targets which may come with\nthe world's weapon fire areas."
            : "Allows you or the squad leader to handle fighter combat missions.";
    if (type != EventLeftClick || HelpTaken(type, help) || !unit) return 0;
    if (unit->owner != FirstPlayerId) button->colours[0] = Colour(DarkGrey);
    if (IsButtonUnavailable(button)) return 0;
    Play(SoundClick);
    const int32_t mode = GetCombatMode(unit);
    // A starship goes through 0, 1, 2 and back to 0, while other kinds switch between 0 and 1
    // because they have no mission mode.
    if (unit->kindFlags == KindStarship) SetCombatMode(unit, mode >= 2 ? 0 : mode + 1);
    else SetCombatMode(unit, mode ? 0 : 1);
    Label(button, unit);
    return 1;
}

void CloakControlHandler::Label(Button* button, SpaceObject* unit) {
    button->handler = this;
    // Cloak control is stored in the commander, so a unit without one gets an empty label.
    if (!unit || !unit->commander) {
        button->labels[0].text = "";
        return;
    }
    button->labels[0].text = unit->commander->userCloakControl ? "I'm controlling Cloak Activations"
                                                               : "Captain's controlling Cloak Activations";
}

uint32_t CloakControlHandler::OnEvent(Button* button, uint32_t type) {
    if (!PlainClick(button, type, "Allows you or the starship captain to manage cloak activations.")) return 0;
    SpaceObject* const unit = GetFocusUnit();
    if (!unit || !unit->commander) return 0;
    Play(SoundClick);
    // Flips the commander's setting; the relabel that follows shows the new holder of the control.
    unit->commander->userCloakControl = unit->commander->userCloakControl ? 0 : 1;
    Label(button, unit);
    return 1;
}

// While armed it shows the blinking confirmation without looking at the unit. Otherwise red means
// the unit is over an own world and can be scrapped there.
void ShipScrapHandler::Label(Button* button) {
    button->handler = this;
    if (armed) {
        BlinkConfirmation(button, "Scrap Confirmation (Right-click to cancel)");
        return;
    }
    button->labels[0].text = "Scrap";
    SpaceObject* const unit = GetFocusUnit();
    SetColours(button, unit && OwnWorldBeneath(unit) ? Colour(Red) : Colour(DarkGrey));
}

uint32_t ShipScrapHandler::OnEvent(Button* button, uint32_t type) {
    // Checked first, because PlainClick turns down everything but a left click and the cancel
    // would never get through.
    if (type == EventRightClick) {
        armed = 0;
        return 0;
    }
    if (!PlainClick(button, type,
                    "Scraps starship when over your world to recoup costs.\nEither remove the popup or right click to "
                    "clear the confirmation."))
        return 0;
    SpaceObject* const unit = GetFocusUnit();
    // Both clicks look for the world again, so a ship that has left it since the first click is
    // not scrapped. The kind test also makes the cast below valid.
    SpaceObject* const world = IsKind(unit, "Ship") ? OwnWorldBeneath(unit) : nullptr;
    if (!world) return 0;
    if (!armed) {
        // The first click only arms the button and sounds the attack sound as a warning; the
        // second one scraps the ship.
        Play(SoundAttack);
        armed = 1;
        Label(button);
        return 1;
    }
    Play(SoundClick);
    // Disarmed before the ship is disbanded, so the next ship to get the focus does not start with
    // a pending confirmation.
    armed = 0;
    StarshipDisbandAtWorld(static_cast<Starship*>(unit), world);
    return 0;
}

// Works like the scrap button, with armed for the confirmation. The ship's own selfDestructArmed
// is separate: it is set by the second click and turns the label grey.
void SelfDestructHandler::Label(Button* button) {
    button->handler = this;
    if (armed) {
        BlinkConfirmation(button, "Self-destruct Confirmation (Right-click to cancel)");
        return;
    }
    button->labels[0].text = "Self-destruct";
    SpaceObject* const unit = GetFocusUnit();
    // The kind comes first, as the later tests cast the unit and call into it; they are not
    // reached when it fails.
    const bool ready = IsKind(unit, "Ship") && HasUnitFlags(unit, SelfDestructRigged) &&
                       static_cast<Starship*>(unit)->selfDestructArmed == 0 && unit->IsCombatReady();
    SetColours(button, ready ? Colour(Red) : Colour(DarkGrey));
}

uint32_t SelfDestructHandler::OnEvent(Button* button, uint32_t type) {
    if (type == EventRightClick) {
        armed = 0;
        return 0;
    }
    if (!PlainClick(button, type,
                    "Will destroy starship and crew. May be better to Scrap it instead.\nEither remove the popup or "
                    "right click to clear the confirmation."))
        return 0;
    SpaceObject* const unit = GetFocusUnit();
    if (!IsKind(unit, "Ship")) return 0;
    Starship* const ship = static_cast<Starship*>(unit);
    // A ship whose self-destruct is already set cannot be armed a second time.
    if (ship->selfDestructArmed) return 0;
    if (!armed) {
        Play(SoundAttack);
        armed = 1;
        Label(button);
        return 1;
    }
    Play(SoundClick);
    armed = 0;
    // The click only sets the ship's flag; the ship is not destroyed in this handler.
    ship->selfDestructArmed = 1;
    return 0;
}

// The kind is used as an index into StandbySwitches, so a new kind needs its row at the same
// position.
StandbySwitchHandler::StandbySwitchHandler(StandbyKind kind) : row_(&StandbySwitches[static_cast<int32_t>(kind)]) {}

// Remembers the component set for the next click, so it must be called again when the focus
// changes, or the click would switch the former unit's set.
void StandbySwitchHandler::Label(Button* button, ComponentSet* componentSet) {
    set = componentSet;
    button->handler = this;
    // On means the launch or fire is held back, which is why this state gets the orange colour.
    const bool on = row_->flag(componentSet, ReadSwitch) != 0;
    button->labels[line].text = on ? row_->onText : row_->offText;
    button->flags = 0;
    SetAllColours(button, on ? Colour(Orange) : DefaultLabel);
    // Comes last so that the grey covers the colour of the state; the text still tells whether the
    // switch is on.
    if (row_->commanderGreys && CommanderHandlesCombat(componentSet)) SetAllColours(button, Colour(DarkGrey));
}

uint32_t StandbySwitchHandler::OnEvent(Button* button, uint32_t type) {
    // The help is shown even before a component set was given; without one, a plain click does
    // nothing.
    if (!PlainClick(button, type, row_->help) || !set) return 0;
    Play(SoundClick);
    // The inner call reads the switch and the outer one stores the opposite, so any nonzero state
    // turns to 0.
    row_->flag(set, row_->flag(set, ReadSwitch) ? 0 : 1);
    Label(button, set);
    return 1;
}
