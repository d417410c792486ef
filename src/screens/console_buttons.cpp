/*
 * Turns one index per console button into a page, an availability state and a help text, with a
 * single handler serving the whole row. MakeConsoleButton stores the index in the button's
 * userValue; events and refreshes read it back, check its range and ask ConsoleButtonState and
 * ConsoleButtonPage afresh. The answers come from shared game state: the focus unit, the prompt
 * cycle, AttentionKind and the human player. The weapons index has an extra path that fires the
 * selected weapon straight from the console once FireReady holds.
 */
#include "screens/console_buttons.h"

#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/bridge_sprites.h"
#include "screens/main_view_page.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/shared_buttons.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research_state.h"
#include "technology/weapon_fire.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

constexpr uint32_t StarshipKind = 1024;
constexpr uint32_t WorldKind = 2048;

uint32_t FocusKind() {
    const SpaceObject* const focus = GetFocusUnit();
    return focus ? focus->kindFlags : 0;
}

bool FocusIsShip() { return FocusKind() == StarshipKind; }
bool FocusIsShipOrWorld() { return FocusKind() == StarshipKind || FocusKind() == WorldKind; }

// Pages the indices open; 9 and 10 depend on the focus unit's kind.
constexpr int32_t IndexPages[ConsoleButtonIndexCount] = {
    MainViewPageId,
    DiplomacyPageId,
    CommunicationsPageId,
    ResearchProjectsPageId,
    FinancesPageId,
    ComparisonGraphsPageId,
    BestPlanetsPageId,
    MessageLogPageId,
    AdvisorsPageId,
    ProductionPageId,
    TrainingPageId,
    ArtifactsPageId,
    EnergyPageId,
    WeaponsPageId,
    WeaponsPageId,
    NavigationPageId,
    0,
    FocusUnitPageId,
    UnitListPageId,
};

// Entries 0, 9 and 10 are null because their text depends on the shown page or the focus unit;
// ConsoleButtonHelp answers those indices before it reads this table.
const char* const IndexHelp[ConsoleButtonIndexCount] = {
    nullptr,
    "Handles diplomacy with other players. Flashes to alert\nyou that you or your ally has moderate unrest.\nYou "
    "may use the shortcut key 'D' to call up the page.",
    "Allows communication with other player's units.\nUse the 'H' key to hail the hooked unit.",
    "Lists available projects for research and the approximate amount of month\nto complete. It will flash when "
    "there is no current research project.\nYou may use the shortcut key 'R' to call up the popup.",
    "Gives details on last year's cash flow, expenses and trouble spots.\nYou may use the shortcut key 'F' to call "
    "up the popup.",
    "Graphs a number of parameters for comparison with your opponents.",
    "Allows you to generate a list of the 20 best planets to colonized\nusing some criteria you specify. Also "
    "offers the ability to colonize\none by selecting your most suitable starship for the mission.\nUse the "
    "shortcut key 'P' to call up the popup",
    "Displays the last 16 messages. Can toggle between general and attack messages.\nYou may use the shortcut key "
    "'G' to call up the popup.",
    "Allows you to get advice from various advisors about the current state of affairs.",
    nullptr,
    nullptr,
    "Allows available artifacts to be used.\nUse the shortcut key 'A' to call up the popup.",
    "Allows you to tap the energy of an item for use by others.\nUseful when trying to reinforce shields or "
    "overload weapons.\nUse the shortcut key 'E' to call up this popup.",
    "Allows weapons to be fired or launched at targeted\nunit when you're manually handling combat.\nUse the "
    "shortcut key 'W' to call up the popup.",
    "Allows weapons to be fired or launched at targeted\nunit when you're manually handling combat.\nUse the "
    "shortcut key 'W' to call up the popup.",
    "Allows you to choose starship misssions.\nUse the shortcut key 'N' to call up the popup.",
    "",
    "Calls up a popup that allows you to change some of the settings of the\nunit you're focused on (aggression "
    "level, combat responsibilities)",
    "Calls up a popup which lists all your units you\ncan focus on (except for freighters). The shortcut\nto call "
    "up the Unit list popup is U.",
};

// Index 14 opens the same page and flashes on the same test, but the fire picture and the fire
// click belong to 13 alone.
constexpr int32_t WeaponsIndex = 13;
constexpr int32_t NoWeapon = 99;
constexpr int32_t ConfigurationTab = 3;
// Compared with a strict greater-than: turmoil of 300 stays quiet and 301 raises the alert.
constexpr int32_t UnrestForAlert = 300;

// The human player, whether or not its human mark is set.

// The prompt cycle stops at the focus unit in its orders stage.
bool FocusIsPromptedForOrders() {
    const SpaceObject* const focus = GetFocusUnit();
    return focus && PromptState.state == PromptOrders && GetPromptUnitAnyState() == focus;
}

// The human's own turmoil is tested first; the ally's counts when it is another player. With 120
// for the human and 340 for the ally the result is still true.
bool UnrestAlert() {
    const Player* const human = GetHumanPlayer();
    if (!human) return false;
    if (human->turmoil > UnrestForAlert) return true;
    const Player* const ally = human->relations ? AllyOf(human->relations.get()) : nullptr;
    return ally && ally != human && ally->turmoil > UnrestForAlert;
}

bool ResearchWaitsForAProject() {
    const Player* const human = GetHumanPlayer();
    const ResearchState* const research = human ? human->research.get() : nullptr;
    return research && research->availableCount != 0 && !research->project;
}

// The focus unit's selected weapon has locked on while the battle waits for the human to fire.
bool FireReady() {
    // Without a human player the focus is taken as null, so one test covers both cases. A true
    // result guarantees a focus unit with a component set and a selected weapon, and OnEvent
    // relies on that when it uses unit and set without checking again.
    const Player* const human = GetHumanPlayer();
    SpaceObject* const focus = human ? GetFocusUnit() : nullptr;
    if (!focus || GetPromptUnitState1() != focus || !focus->componentSet) return false;
    ComponentSet* const set = focus->componentSet.get();
    if (set->selectedWeapon == NoWeapon) return false;
    const Component* const weapon = GetComponent(set, set->selectedWeapon);
    return weapon && weapon->hitChance != 0;
}

// FireReady does not look at this mark. With the mark unset the weapons button can still flash,
// but it gets neither the fire picture nor the direct fire path.
bool HumanMarked() {
    const Player* const human = GetHumanPlayer();
    return human && human->human;
}

bool ValidIndex(intptr_t index) { return index >= 0 && index < ConsoleButtonIndexCount; }

class ConsoleButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        const intptr_t index = button->userValue;
        if (!ValidIndex(index)) return 0;
        const bool shift = IsShiftDown() != 0;
        // Help answers the click, while opening a page answers the press. The shift test further
        // down keeps the press of a shift-click from opening the page as well.
        if (type == EventLeftClick && shift) ShowHelpText(ConsoleButtonHelp(static_cast<int32_t>(index)));
        const int32_t state = ConsoleButtonState(static_cast<int32_t>(index));
        // Moves, left drags and left clicks are handled in this block. A left press passes through
        // to the ordinary page toggle at the end, even while fire is ready.
        if (index == WeaponsIndex && !shift && state != 0 && FireReady() && HumanMarked()) {
            // Pointing at the button is enough to bring up the weapons popup; the shown-page test
            // stops each further move from closing and reopening it. A corner at x 678, y 547
            // packs into 678 + 547 * 65536 = 35848870.
            if (type == EventMove || type == EventLeftDrag) {
                if (IsPageShown(WeaponsPageId)) return 0;
                CloseModalPopup(0);
                // The button's top-left corner, x in the low half, places the popup.
                ShowPage(WeaponsPageId, button->rect.x0 | (button->rect.y0 << 16));
                return 1;
            }
            if (type == EventLeftClick) {
                SpaceObject* const focus = GetFocusUnit();
                // Moves the view to the firing unit first when another star system is selected or
                // the unit's displayState is 0, so that the view is on the unit when the weapon
                // fires.
                if (focus->GetStarIndex() != CurrentStarSystem || focus->displayState == 0) {
                    int32_t x = 0, y = 0;
                    focus->GetPosition(&x, &y);
                    SelectStarSystemView(focus->GetStarIndex(), x, y, 1);
                }
                CloseModalPopup(0);
                return FireSelectedWeapon(focus->componentSet.get(), button, EventLeftClick);
            }
        }
        if (type != EventLeftPress || shift || state == 0) return 0;
        PlaySample(SoundTable[SoundTick], 0);
        if (index == 0) {
            ShowPage(IsPageShown(StarMapPageId) ? MainViewPageId : StarMapPageId, -1);
            return 1;
        }
        // While diplomacy is shown its index yields LastMapPage, so a second press goes back to
        // the map by way of ShowPage. For a popup index whose page stays the same, the second
        // press reaches CloseModalPopup below.
        const int32_t page = ConsoleButtonPage(static_cast<int32_t>(index));
        if (!IsPageShown(page)) {
            ShowPage(page, -1);
            button->selected = 1;
            return 1;
        }
        CloseModalPopup(0);
        button->selected = 0;
        return 0;
    }

    uint32_t Refresh(Button* button) override {
        const intptr_t index = button->userValue;
        if (!ValidIndex(index)) return 1;
        button->selected = index != 0 && IsPageShown(ConsoleButtonPage(static_cast<int32_t>(index))) ? 1 : 0;
        const int32_t state = ConsoleButtonState(static_cast<int32_t>(index));
        // The weapons button shows its fire picture, the next frame, while fire is ready.
        if (index == WeaponsIndex && state != 0) button->markIndex = FireReady() && HumanMarked() ? 1 : 0;
        // Runs after the page test so that a flashing button blinks even while its page is open.
        if (state == 2) button->selected = static_cast<uint8_t>(Blink(0));
        if (state == 0) {
            button->colours[0] = button->colours[1] = UiColours[DarkGrey];
            button->flags = ButtonDisplayOnly;
        } else {
            button->colours[0] = button->colours[1] = 0;
            button->flags = 0;
        }
        return 1;
    }
};

}  // namespace

// The static handler has no fields, so the index in userValue is all that tells the buttons apart.
// The pictures are taken from ConsoleSprites here, which must be loaded before the call.
void MakeConsoleButton(Button* button, int32_t index) {
    static ConsoleButtonHandler handler;
    button->handler = &handler;
    button->userValue = index;
    button->labels[0].ray = ConsoleSprites.buttonNormal;
    button->labels[1].ray = ConsoleSprites.buttonActive;
    button->tooltip = "";
}

int32_t ConsoleButtonPage(int32_t index) {
    if (index < 0 || index >= ConsoleButtonIndexCount) return 0;
    if (index == 0) return IsPageShown(MainViewPageId) ? StarMapPageId : MainViewPageId;
    if (index == 1) return IsPageShown(DiplomacyPageId) ? LastMapPage : DiplomacyPageId;
    // Anything but a starship, including no focus unit at all, gets the second page here. Whether
    // the button may open it is decided by ConsoleButtonState, which gives 0 for a focus that is
    // neither ship nor world.
    if (index == 9) return FocusIsShip() ? 35 : 14;
    if (index == 10) return FocusIsShip() ? 34 : 11;
    if (index == 17) return GetFocusPopupPageId();
    return IndexPages[index];
}

int32_t ConsoleButtonState(int32_t index) {
    if (index < 0 || index >= ConsoleButtonIndexCount) return 0;
    if (!IsGameInProgress() || !MainPageShown()) return 0;
    switch (index) {
        case 1: return UnrestAlert() ? 2 : 1;
        case 2: return PromptState.conversationWaiting ? 2 : 1;
        case 3: return ResearchWaitsForAProject() || MenuHighlight == ResearchMenuEntry ? 2 : 1;
        case 9:
            if (!FocusIsShipOrWorld()) return 0;
            // Worlds get 1 at most; the flash needs a live starship that the prompt cycle has
            // stopped at for orders. The conditional operator binds last, so the whole chain of
            // tests picks between 2 and 1.
            return FocusIsShip() && IsLiveObject(GetFocusUnit()) && AttentionKind == ConfigurationTab &&
                           FocusIsPromptedForOrders()
                       ? 2
                       : 1;
        case 10:
        case 11:
        case 12: return FocusIsShipOrWorld() ? 1 : 0;
        case 13:
        case 14:
            if (!FocusIsShipOrWorld()) return 0;
            return FireReady() ? 2 : 1;
        case 15:
            if (!FocusIsShip()) return 0;
            // Counterpart of index 9: the same prompt flashes here when AttentionKind is not
            // ConfigurationTab, so the two buttons do not flash together for one prompt.
            return AttentionKind != ConfigurationTab && FocusIsPromptedForOrders() ? 2 : 1;
        case 17: return GetFocusUnit() ? 1 : 0;
        default: return 1;
    }
}

const char* ConsoleButtonHelp(int32_t index) {
    if (index < 0 || index >= ConsoleButtonIndexCount) return "";
    if (index == 0) {
        if (IsPageShown(StarMapPageId)) return "Calls up the Solar View.\nThe shortcut for this button is M.";
        if (IsGameInProgress() && IsPageShown(MainViewPageId))
            return "Star Map: Shows the galaxy as you know it. Stars will appear\nas you explore the galaxy in your "
                   "starships. Computers components\nmounted on your starships and worlds will allow you to "
                   "locate\nnearby stars, eventually uncovering all the stars in the galaxy.\nThe shortcut for this "
                   "button is M.";
        return "Toggles between calling up the Solar View or Star Map.\nThe shortcut for this button is M.";
    }
    if (index == 9)
        return FocusIsShip() ? "Allows you to select the components you want build for the starship.\nThe "
                               "configuration will be checked each time the starship docks.\nUse the shortcut key "
                               "'C' to call up the popup."
                             : "Manages the order in which items get built.\nAlso allows you to scrap items.\nThe "
                               "shortcut to call up the popup is the 'C' key.";
    if (index == 10) {
        if (FocusIsShip())
            return "Allows you to select the crew mix you want trained for the starship.\nIt will be checked each "
                   "time the starship docks.\nUse the shortcut key 'T' to call up the popup.";
        if (FocusKind() == WorldKind)
            return "Retrains the world's people.\nUse the shortcut key 'T' to call up the popup.";
        return "Retrains a world's people or allows you to\nselect the crew mix of a starship.\nUse the shortcut key "
               "'T' to call up the popup.";
    }
    // Indices 0, 9 and 10 have returned by now, so the null entries of the table cannot reach
    // ShowHelpText.
    return IndexHelp[index];
}
