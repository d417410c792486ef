/*
 * Turns key events into game commands through a chain of handlers, each of which may end the
 * event. KeyCommand tries the release keys that work everywhere, then the text input line, then
 * Ctrl keys on the star map, and last the shortcuts, of which only a few run without a game. Most
 * shortcuts act on the focus unit or toggle a page. The key is read from LastKeyCode and not
 * passed in, so that global must be set before the call.
 */
#include "shell/key_commands.h"

#include <cstring>

#include "combat/attack_lists.h"
#include "command/commander.h"
#include "command/missions.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/messages.h"
#include "engine/virtual_keys.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_experience.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/players.h"
#include "screens/event_line_query.h"
#include "screens/view_settings.h"
#include "screens/view_state.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/frame_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/weapon_fire.h"
#include "technology/item_types.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

uint8_t DebugDisplay = 0;

namespace {

constexpr uint32_t StarshipFlag = 1024;
constexpr uint32_t WorldFlag = 2048;
constexpr uint8_t GameSpeeds = 3;
constexpr const char* QuickSaveName = "Quick";
// The navigation prompt's event-line category, and the focus-unit popup's level it returns to.
constexpr uint8_t NavigationPromptKind = 4;
constexpr int32_t FocusPopupLevel = 3;

// The second press closes through CloseModalPopup, which is not given the id. The M key, which
// swaps two main pages, calls ShowPage instead.
void TogglePage(int32_t id) {
    if (!IsPageShown(static_cast<uint32_t>(id))) ShowPage(id, -1);
    else CloseModalPopup(0);
}

bool FocusHasFlag(uint32_t flag) {
    const SpaceObject* const unit = GetFocusUnit();
    return unit && (unit->kindFlags & flag) != 0;
}

// Left and Right step the maneuver of the ship waiting for orders through its maneuver buttons.
bool StepManeuver(int32_t step) {
    SpaceObject* const unit = GetPromptUnitState3();
    // False means the arrow key was not used here, so KeyCommand goes on and the text input line
    // can still have it.
    if (!unit || !(unit->kindFlags & StarshipFlag) || !unit->navigator) return false;
    Navigator* const n = unit->navigator.get();
    if (n->orderKind != NavOrderCombatManeuver) return false;
    const int32_t buttons = GetManeuverButtonCount(unit);
    // The current choice is kept in destination.x and wraps at both ends: with 5 buttons, -1 from
    // 0 gives 4 and +1 from 4 gives 0.
    int32_t choice = n->destination.x + step;
    if (choice < 0) choice = buttons - 1;
    else if (choice >= buttons) choice = 0;
    SetNavOrder(n, NavOrderCombatManeuver, ManeuverOrder(n, choice));
    return true;
}

// Keys that act on release before anything else, also while the text input line runs.
bool ImmediateKey(uint32_t key) {
    switch (key) {
        case KeyTab: ShowTipsPopup(); return true;
        case KeyF1: OpenDocument("help.htm", nullptr, InstallFolder.c_str(), 1); return true;
        case KeyLeft: return StepManeuver(-1);
        case KeyRight: return StepManeuver(1);
        case KeyF2:
            if (!IsGameInProgress()) return false;
            // Away from the star map F2 turns automatic centring on and centres at once when the
            // focus is live; on the map it only flips the map's own setting.
            if (!IsPageShown(StarMapPageId)) {
                AutoCenterOnFocus = 1;
                if (SpaceObject* const focus = GetFocusUnit(); focus && IsLiveObject(focus))
                    CenterViewOnObject(focus);
            } else {
                StarMapAutoCenter = StarMapAutoCenter ? 0 : 1;
            }
            return true;
        case KeyF5:
            if (!IsGameInProgress()) return false;
            NoteHoldApplied();
            SaveGame(QuickSaveName);
            return true;
        case KeyF9: ToggleSoftwarePointer(); return true;
        default: return false;
    }
}

// With a popup open, Escape only closes it and the other overlays; it takes a further press, with
// no popup left, to reach the game menu.
void EscapeKey() {
    if (GetModalPopupId() == 0) {
        ShowPage(GameMenuPageId, -1);
        return;
    }
    CloseModalPopup(0);
    CloseOverlaysExcept(OverlayPageId);
}

// The shortcuts that need no game.
bool FrontKey(uint32_t key) {
    switch (key) {
        case KeyEscape: EscapeKey(); return true;
        case LetterKey('L'): ShowPage(LoadGamePageId, -1); return true;
        default: return false;
    }
}

// Up and Down move the focus to the previous or next unit of the human player's cycle.
void CycleFocus(int32_t step) {
    const Player* const human = GetHumanPlayer();
    SpaceObject* const focus = GetFocusUnit();
    if (!human || !focus) return;
    const int32_t count = PtrListCount(&human->unitCycle);
    // The list index is treated as one-based, so a focus that is not in the cycle gives -1 here
    // and nothing moves.
    const int32_t at = PtrListIndexOf(&human->unitCycle, reinterpret_cast<uintptr_t>(focus)) - 1;
    if (at < 0 || count == 0) return;
    // Adding count keeps the sum from going negative: with 4 units, Up from position 0 gives (0 -
    // 1 + 4) % 4 = 3.
    SpaceObject* const next = PtrListGetPtr<SpaceObject>(&human->unitCycle, (at + step + count) % count);
    SetFocusUnit(next);
    // The focus is read back instead of using next, so the view centres on whatever unit holds the
    // focus after the call.
    CenterViewOnObject(GetFocusUnit());
}

// B: the focus ship goes home; when that answered its navigation prompt, the cycle moves on.
void SendFocusHome() {
    SpaceObject* const ship = GetFocusUnit();
    if (!ship || !(ship->kindFlags & StarshipFlag) || !ship->commander) return;
    Commander* const commander = ship->commander.get();
    // A ship already on its way home, or stranded, keeps its state and leaves the prompt open.
    if (commander->mission == MissionHome || IsStranded(ship, ship)) return;
    if (ship->owner == HumanPlayerId && GetCombatMode(ship) == 2) SetCombatMode(ship, 1);
    commander->SetMission(ship, MissionHome, 0);
    // All three tests are needed: the navigation prompt may be gone from the event line or may
    // concern another ship, and closing it then would skip a question this key did not answer.
    if (AttentionKind == NavigationPromptKind && EventLineHasMessage() && GetPromptObject() == ship) {
        CloseModalPopup(0);
        // The popup level and the page's return are put in place before the next prompt is brought
        // up.
        SetPopupLevel(FocusPopupLevel);
        SetPageReturn(FocusUnitPageId, FocusPopupLevel, 0);
        AdvanceToNextPrompt(1);
    }
}

// H: the focus ship or world asks for a hail when there is someone to hail.
void RequestFocusHail() {
    SpaceObject* const unit = GetFocusUnit();
    if (!unit || !unit->commander) return;
    // Ships are matched by kind name and not by StarshipFlag, so a unit with that flag but another
    // kind name cannot hail.
    if (std::strcmp(unit->GetKindName(), "Ship") != 0 && !(unit->kindFlags & WorldFlag)) return;
    Commander* const commander = unit->commander.get();
    // The argument -99 reads the flag and 1 sets it. The candidates are listed only while no hail
    // is pending.
    if (UnitHailFlag(commander, -99) == 0 && ListHailCandidates(commander, unit) > 0) UnitHailFlag(commander, 1);
}

// Reached only with a game in progress and after FrontKey has declined the key, so Escape and L
// never arrive here.
void GameKey(uint32_t key) {
    switch (key) {
        case KeyReturn:
            PlayGameSound(SoundClick);
            // Here too -99 only asks for the state; the outer call then sets the opposite.
            GamePaused(GamePaused(-99) ? 0 : 1);
            break;
        case KeySpace:
            if (CombatInProgress()) break;
            PlayGameSound(SoundClick);
            AdvanceToNextPrompt(0);
            break;
        case KeyUp: CycleFocus(-1); break;
        case KeyDown: CycleFocus(1); break;
        case LetterKey('A'): TogglePage(ArtifactsPageId); break;
        case LetterKey('B'): SendFocusHome(); break;
        case LetterKey('C'):
            // The same key opens the page that fits the focus: configuration for a starship,
            // production for a world, and nothing for other units or no focus.
            if (FocusHasFlag(StarshipFlag)) TogglePage(ConfigurationPageId);
            else if (FocusHasFlag(WorldFlag)) TogglePage(ProductionPageId);
            break;
        case LetterKey('D'): TogglePage(DiplomacyPageId); break;
        case LetterKey('E'): TogglePage(EnergyPageId); break;
        case LetterKey('F'): TogglePage(FinancesPageId); break;
        case LetterKey('G'): TogglePage(MessageLogPageId); break;
        case LetterKey('H'): RequestFocusHail(); break;
        case LetterKey('J'): AutoCenterOnFocus = AutoCenterOnFocus ? 0 : 1; break;
        case LetterKey('M'): ShowPage(IsPageShown(StarMapPageId) ? MainViewPageId : StarMapPageId, -1); break;
        case LetterKey('N'): TogglePage(NavigationPageId); break;
        case LetterKey('O'): StarSystemFlipOrientation(GetStarSystem(CurrentStarSystem)); break;
        case LetterKey('P'): TogglePage(BestPlanetsPageId); break;
        case LetterKey('Q'): FlyoverInfoShown = FlyoverInfoShown ? 0 : 1; break;
        case LetterKey('R'): TogglePage(ResearchProjectsPageId); break;
        // The speed runs 0, 1, 2 and back to 0.
        case LetterKey('S'): GameSpeed = static_cast<uint8_t>(GameSpeed + 1 >= GameSpeeds ? 0 : GameSpeed + 1); break;
        case LetterKey('T'): TogglePage(FocusHasFlag(WorldFlag) ? TrainingPageId : CrewMixPageId); break;
        case LetterKey('U'): TogglePage(UnitListPageId); break;
        case LetterKey('V'): ShowPage(SaveGamePageId, -1); break;
        case LetterKey('W'): TogglePage(WeaponsPageId); break;
        case LetterKey('X'):
            if (PromptState.state == PromptBattles) FireFocusWeapon(0);
            break;
        default: break;
    }
}

}  // namespace

uint32_t FireFocusWeapon(int32_t checkOnly) {
    const Player* const player = GetPlayer(1);
    SpaceObject* const focus = player ? GetFocusUnit() : nullptr;
    if (!focus) return 0;
    // The view moves to the focus before it is known whether anything can fire, so the call can
    // shift the view and still return 0.
    if (focus->GetStarIndex() != CurrentStarSystem || focus->displayState == 0) CenterViewOnObject(focus);
    ComponentSet* const set = focus->componentSet.get();
    // A selectedWeapon of 99 counts as no weapon selected.
    if (player->human && focus == GetPromptUnitState1() && set && set->selectedWeapon != 99) {
        PlayGameSound(SoundClick);
        // A key has no row of its own to hand the weapon.
        return FireSelectedWeapon(set, nullptr, EventLeftClick);
    }
    // The flag is raised only when an attack or queued damage exists for the held battle, and the
    // result stays 0 either way.
    if (!checkOnly && PromptState.hold && !PromptState.manualFire && EventLineHasMessage() &&
        EventLineMessageKind() > 1 && !BattleFlag && (GetAttackCount() > 0 || CountQueuedDamage() > 0))
        BattleFlag = 1;
    return 0;
}

uint32_t KeyCommand(uint32_t type) {
    const uint32_t key = LastKeyCode;
    // This comes before the text input test, so Tab or F5 work while the player is typing; a
    // handler that returns false lets the line receive the key.
    if (type == EventKeyUp && ImmediateKey(key)) return 1;
    if (IsTextInputActive()) {
        TextInputKey(type);
        return 1;
    }
    if (type != EventKeyDown && type != EventKeyUp) return 0;
    if (IsGameInProgress() && IsPageShown(StarMapPageId) && IsControlDown()) {
        // StarMapKey holds the code only between press and release, and codes up to Key0 store 0.
        // The return keeps Ctrl combinations from also running the plain shortcut.
        StarMapKey = type == EventKeyDown && key >= Key0 + 1 ? key : 0;
        return 1;
    }
    // Clearing it here covers Ctrl being let go before the other key, which would otherwise leave
    // the map key set.
    StarMapKey = 0;
    if (type == EventKeyDown) return 0;
    if (!FrontKey(key) && IsGameInProgress()) GameKey(key);
    // A release is consumed even when no shortcut is bound to it.
    return 1;
}
