/*
 * Runs the console strip along the bottom of the screen: its buttons, its line of text and its
 * redraw. The constructor loads the pictures and sets up the clip, Open rebuilds the button list
 * and shows the main view, and Draw restores the background, writes the text and then refreshes
 * and draws each button. The handlers keep no state of their own; they work on shared game state
 * (the pause, AttentionKind, EventLine, the focus unit, the view switches) and set the button's
 * look again in Refresh. Events arrive at OnEvent and go on through PopupEvent.
 */
#include "screens/console_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "command/destination.h"
#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/bridge_sprites.h"
#include "screens/console_buttons.h"
#include "screens/message_log.h"
#include "screens/popups/popup_rows.h"
#include "screens/star_map_page.h"
#include "screens/status_area.h"
#include "screens/view_state.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/shared_buttons.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

// Spans the whole screen and not just the strip. The constructor sets it up, the destructor
// releases it, and it is made current before the page handles events or draws.
ClipView ConsoleClip;

namespace {

constexpr int32_t ConsoleTop = 544;
constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignRight = 1;
constexpr int32_t AlignLeft = 2;

std::unique_ptr<ConsolePage> gConsole;

bool InGame() {
    return IsGameInProgress() &&
           (IsPageShown(MainViewPageId) || IsPageShown(StarMapPageId) || IsPageShown(DiplomacyPageId));
}

// Visible and enabled in a running game; hidden and dark grey otherwise.
void ShowInGame(Button* button, bool inGame) {
    button->colours[0] = inGame ? 0 : UiColours[DarkGrey];
    button->flags = inGame ? 0 : ButtonHidden;
}

class PauseButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Select to pause/un-pause the game.\nThe shortcut to toggle the button is the Enter key.");
            return 0;
        }
        if (!InGame() || IsButtonUnavailable(button)) return 0;
        PlaySample(SoundTable[SoundClick], 0);
        // Called with ReadOnlyArgument, GamePaused reports the state, so the inner call reads and
        // the outer one writes the opposite. Refresh then brings userValue up to date without
        // waiting for the next draw.
        GamePaused(GamePaused(ReadOnlyArgument) ? 0 : 1);
        Refresh(button);
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        ShowInGame(button, InGame());
        button->userValue = GamePaused(ReadOnlyArgument) ? 1 : 0;
        return 1;
    }
};

class AcknowledgeButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(
                "Normally, the game runs uninterrupted until it either\nneeds your input or wants you to acknowledge "
                "an event.\nThen the game pauses and this button flashes. Select it to go on:\nthe popup that needs "
                "your answer appears, or the next event is shown.\nPressing the SPACE BAR has the same effect as "
                "selecting this button.\n\nAll messages are logged under the Message Log popup.");
            return 0;
        }
        if (!InGame() || IsButtonUnavailable(button)) return 0;
        PlaySample(SoundTable[SoundClick], 0);
        AdvanceToNextPrompt(0);
        return 0;
    }
    uint32_t Refresh(Button* button) override {
        ShowInGame(button, InGame());
        button->selected = AttentionKind != 0 ? static_cast<uint8_t>(Blink(0)) : 0;
        return 1;
    }
};

class CenterEventButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(
                "Allows you to center on the event message flashing above.\nSome events don't have anything to "
                "center on so this button\nis grayed out. Use the message log to recenter on old events.\nYou can "
                "toggle back and forth between the event unit and the\nold focus unit by clicking on this button.");
            return 0;
        }
        Destination where;
        if (!InGame() || IsButtonUnavailable(button) || !GetEventLinePosition(&where)) return 0;
        PlaySample(SoundTable[SoundClick], 0);
        SpaceObject* const object = where.object;
        // Fallback for events without a unit the human can focus on. Auto-centring is switched off
        // so that the view stays at the place and is not drawn back to the focus unit.
        const auto centreOnPlace = [&where] {
            SelectStarSystemView(where.star, where.x, where.y, 1);
            AutoCenterOnFocus = 0;
        };
        // Order matters: the object must be known to exist and be live before its owner is read,
        // and owner 0 is ruled out before the player lookup. Whichever test fails, the view still
        // goes to the recorded place.
        if (!object || !IsLiveObject(object) || object->owner == 0 || !GetPlayer(object->owner) ||
            !IsSelectableOwnUnit(object)) {
            centreOnPlace();
        } else {
            // Clicks on an unchanged line toggle between the event unit and the old focus unit.
            SpaceObject* const target =
                !EventLine.changed && object == GetFocusUnit() ? GetPreviousFocusUnit() : object;
            // Clearing the mark is what arms the toggle. With unit A in focus and a new event at
            // B, the first click goes to B, the second finds B already in focus and returns to A,
            // and the third goes to B again.
            EventLine.changed = 0;
            // The previous focus unit may have been lost since, so the target is tested again even
            // though the event unit was found live above.
            if (!IsLiveObject(target)) {
                centreOnPlace();
            } else {
                if (target != GetFocusUnit()) SetFocusUnit(target);
                CenterViewOnObject(target);
            }
        }
        if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        Destination where;
        // The position is filled in only when the last test is reached; the blink test below reads
        // where.object behind enabled for that reason.
        const bool enabled = InGame() && EventLine.text && GetEventLinePosition(&where);
        ShowInGame(button, enabled);
        button->selected = 0;
        if (enabled && AttentionKind != 0 && where.object != GetFocusUnit())
            button->selected = static_cast<uint8_t>(Blink(0));
        return 1;
    }
};

class FocusCenterButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(IsPageShown(StarMapPageId)
                             ? "Causes the solar system overlay to show the solar system that\nthe focus unit is in "
                               "when active. Otherwise, will show the\nsolar system that you've clicked on (square "
                               "box around star)."
                             : "Causes the solar view to recenter on the Focus unit. If the unit is\nmoving fast "
                               "then the view will stay center on the unit (auto-centering).\nThis button behaves "
                               "differently when viewing the star map.");
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        // One button with two jobs: on the star map it flips OverlayFollowsFocus, elsewhere it
        // turns auto-centring on. It does not turn auto-centring off again; a second click just
        // recentres.
        if (IsPageShown(StarMapPageId)) {
            OverlayFollowsFocus = OverlayFollowsFocus ? 0 : 1;
            PlaySample(SoundTable[SoundClick], 0);
        } else {
            AutoCenterOnFocus = 1;
            PlaySample(SoundTable[SoundClick], 0);
            if (SpaceObject* const focus = GetFocusUnit(); IsLiveObject(focus)) CenterViewOnObject(focus);
        }
        Refresh(button);
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        const bool onPage = IsPageShown(MainViewPageId) || IsPageShown(StarMapPageId) || IsPageShown(DiplomacyPageId);
        const bool enabled = InGame() && onPage && IsLiveObject(GetFocusUnit());
        button->colours[0] = enabled ? 0 : UiColours[DarkGrey];
        button->flags = enabled ? 0 : ButtonDisplayOnly;
        if (IsPageShown(StarMapPageId)) button->selected = OverlayFollowsFocus;
        else button->selected = IsPageShown(MainViewPageId) && IsGameInProgress() ? AutoCenterOnFocus : 0;
        return 1;
    }
};

// The index is the one MakeConsoleButton takes. Indices 14 and 16 have no place in the table
// below, so the row shows no button for them.
struct ConsoleButtonPlace {
    int32_t x, y, width, height, index;
};
// Index -1: the focus centre button, which sits among the page buttons.
constexpr ConsoleButtonPlace PageButtons[18] = {
    {0, 547, 45, 35, 1},    {49, 547, 32, 35, 2},   {79, 547, 43, 35, 3},   {125, 547, 35, 35, 5},
    {163, 547, 43, 35, 4},  {209, 547, 35, 35, 11}, {243, 547, 42, 35, 7},  {291, 547, 28, 35, 8},
    {325, 547, 40, 35, 6},  {439, 547, 33, 35, -1}, {481, 547, 32, 35, 18}, {518, 547, 36, 35, 17},
    {561, 547, 33, 35, 9},  {605, 547, 27, 35, 10}, {642, 547, 32, 35, 12}, {678, 547, 43, 35, 13},
    {725, 547, 30, 35, 15}, {760, 547, 37, 35, 0},
};

// The bridge picture into the second buffer's console rows: the background every Draw restores.
void CopyBridgeToBackground() {
    if (!TheScreenCanvas || !TheScreenCanvas->secondBuffer || !BridgeSprites.bridge) return;
    // Cuts the picture to the screen, so a larger one cannot write past the buffer. With a screen
    // 600 high there is room for 600 - 544 = 56 rows, and a 70-row picture loses its last 14. Rows
    // are copied singly because the two strides, ScreenWidth and bridgeWidth, may differ.
    const int32_t rows = std::min(BridgeSprites.bridgeHeight, ScreenHeight - ConsoleTop);
    const int32_t width = std::min(BridgeSprites.bridgeWidth, ScreenWidth);
    for (int32_t r = 0; r < rows; ++r)
        std::memcpy(TheScreenCanvas->secondBuffer + static_cast<size_t>(ConsoleTop + r) * ScreenWidth,
                    BridgeSprites.bridge + static_cast<size_t>(r) * BridgeSprites.bridgeWidth,
                    static_cast<size_t>(width) * sizeof(uint16_t));
}

}  // namespace

ConsolePage::ConsolePage(int32_t pageId)
    : Page(pageId, PageKindBase, 0, ConsoleTop, ScreenWidth - 1, ScreenHeight - 1, -1, 0, 0, 0, 0xFFFFFFFFu) {
    LoadConsoleSprites();
    ClipViewInit(&ConsoleClip, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
    static PauseButtonHandler pause;
    pauseHandler = &pause;
}

ConsolePage::~ConsolePage() { ClipViewRelease(&ConsoleClip); }

uint32_t ConsolePage::OnEvent(uint32_t type, Button* button) {
    CurrentClipView = &ConsoleClip;
    return PopupEvent(this, type, button, {});
}

void ConsolePage::Open() {
    CurrentClipView = &ConsoleClip;
    CopyBridgeToBackground();
    // Open may run again on the same page object, so the old list goes first; otherwise its
    // buttons would be lost when the head is cleared.
    FreeButtonList(buttons);
    buttons = nullptr;
    Button** tail = &buttons;
    auto add = [&tail](ButtonLook* look, int32_t x, int32_t y, int32_t w, int32_t h) {
        return AppendButton(tail, look, x, y, w, h);
    };
    for (const ConsoleButtonPlace& place : PageButtons) {
        Button* const button = add(GetButtonLook(19), place.x, place.y, place.width, place.height);
        if (place.index < 0) MakeFocusCenterButton(button, 16);
        else MakeConsoleButton(button, place.index);
    }
    Button* const pause = add(GetButtonLook(20), 377, 545, 22, 14);
    pause->handler = pauseHandler;
    pause->labels[0].ray = ConsoleSprites.pause;
    SetupGameSpeedButton(add(GetButtonLook(20), 400, 545, 22, 14), ConsoleSprites.speed, 0, 0);
    MakeAcknowledgeButton(add(GetButtonLook(20), 377, 560, 22, 14));
    MakeCenterEventButton(add(GetButtonLook(20), 400, 560, 22, 14));
    // Makes sure the Draw that follows is not skipped as a repeat of a frame already drawn.
    lastDrawnFrame = 0;
    Draw();
    ShowPage(MainViewPageId, -1);
}

void ConsolePage::Close() { Page::Close(); }

uint32_t ConsolePage::Draw() {
    const uint32_t frame = GetFrameCount();
    // At most one draw per frame: after drawing frame 120, a second call in frame 120 returns 0
    // and frame 121 draws again. Frame 0 is let through each time.
    if (frame != 0 && frame <= lastDrawnFrame) return 0;
    lastDrawnFrame = frame;
    CurrentClipView = &ConsoleClip;
    // Wipes the previous text and button pictures with the saved bridge picture; without it each
    // new text would be painted over the last.
    if (TheScreenCanvas && TheScreenCanvas->secondBuffer) CopyRect(FrameBuffer, TheScreenCanvas->secondBuffer, &outer);
    if (InGame()) {
        const Rect line = {inner.x0, inner.y1 - 15, inner.x1, inner.y1};
        const uint16_t own = PlayerColour(HumanPlayerId, -1);
        const SpaceObject* const focus = GetFocusUnit();
        if (IsLiveObject(focus)) {
            const Rect right = {line.x0, line.y0, line.x1 - 5, line.y1};
            DrawString(&right, own, 2, AlignRight, focus->GetName(), 1);
        }
        uint16_t colour = 0;
        if (const char* const text = GetEventLineText(&colour)) DrawString(&line, colour, 2, AlignCentre, text, 1);
        else DrawString(&line, own, 2, AlignCentre, CurrentDateText(), 1);
        if (const Player* const human = GetPlayer(HumanPlayerId)) {
            // A loss is printed with its sign before the dollar mark: cash 500, income 80 and
            // expense 120 give net -40 and the text $500 (-$40).
            const int32_t net = human->income - human->expense;
            char cash[40];
            if (net >= 0) std::snprintf(cash, sizeof cash, "$%d ($%d)", human->cash, net);
            else std::snprintf(cash, sizeof cash, "$%d (-$%d)", human->cash, -net);
            const Rect left = {line.x0 + 5, line.y0, line.x1, line.y1};
            DrawString(&left, own, 2, AlignLeft, cash, 1);
        }
    }
    for (Button* button = buttons; button; button = button->next) {
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    return 1;
}

uint32_t ConsolePage::Update() { return UpdateDueThisFrame() ? Draw() : 0; }

uint32_t ConsolePage::OnHoverChange() { return HoverIntoClip(ConsoleClip); }

// With both counters at 0, neither the frame test in Draw nor a pending update time holds back the
// next redraw.
void ConsolePage::Reset() {
    lastDrawnFrame = 0;
    nextUpdateFrame = 0;
}

// The page is built on the first call and kept; a later call returns the same one and ignores its
// id.
ConsolePage* ConsolePageInit(int32_t id) {
    if (!gConsole) gConsole = std::make_unique<ConsolePage>(id);
    return gConsole.get();
}

void MakeAcknowledgeButton(Button* button) {
    static AcknowledgeButtonHandler handler;
    button->handler = &handler;
    button->userValue = 0;
    button->labels[0].ray = ConsoleSprites.acknowledge;
}

void MakeCenterEventButton(Button* button) {
    static CenterEventButtonHandler handler;
    button->handler = &handler;
    button->userValue = 0;
    button->labels[0].ray = ConsoleSprites.centreEvent;
    // Sets colour and flags at once, so a button placed while there is no event position starts
    // hidden.
    handler.Refresh(button);
}

// Uses the same pictures as the page buttons, so it looks like one of the row although it has its
// own handler.
void MakeFocusCenterButton(Button* button, int32_t value) {
    static FocusCenterButtonHandler handler;
    button->handler = &handler;
    button->userValue = value;
    button->labels[0].ray = ConsoleSprites.buttonNormal;
    button->labels[1].ray = ConsoleSprites.buttonActive;
}
