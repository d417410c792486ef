/*
 * Supplies click behaviour for buttons that appear on several pages. Each setup function points
 * its button at a handler created once as a local static, so buttons set up by the same function
 * share one object; the handlers therefore keep no data, and what varies lives in the Button or in
 * globals. The handlers react to left clicks alone, and holding Shift shows a help text instead of
 * acting.
 */
#include "shell/shared_buttons.h"

#include "engine/input_events.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/rl_sprite.h"
#include "engine/sound.h"
#include "engine/text_box.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/settings_file.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// GameSpeed runs from 0 to SpeedCount - 1.
constexpr uint8_t SpeedCount = 3;

class GameSpeedHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(
                "Speeds up or slows down the game.\nFast speed is the default, and is 10 times\nfaster than slow "
                "speed. Mid speed\nis 5 times faster than slow speed\nConsider slow speed during battles.\nYou can "
                "use the S key to change the speed.");
            return 0;
        }
        // Tested after the Shift branch, so the help text is available even when no game is in
        // progress.
        if (!IsGameInProgress() || !MainPageShown() || IsButtonUnavailable(button)) return 0;
        PlaySample(SoundTable[SoundClick], 0);
        // Steps 0, 1, 2 and back to 0. The sum is computed as int, so even 255 gives 256 and wraps
        // to 0 instead of overflowing.
        GameSpeed = static_cast<uint8_t>(GameSpeed + 1 >= SpeedCount ? 0 : GameSpeed + 1);
        Refresh(button);
        return 1;
    }
    // Brings the button in line with GameSpeed and the game state, and returns 1 if its value or
    // colour changed. The comparison has to come before the assignments. Flags are cleared during
    // a game but left alone outside one, and they do not count as a change.
    uint32_t Refresh(Button* button) override {
        const intptr_t value = GameSpeed;
        const bool inGame = IsGameInProgress();
        const uint32_t colour = inGame ? 0 : UiColours[DarkGrey];
        const bool changed = button->userValue != value || button->colours[0] != colour;
        button->userValue = value;
        button->colours[0] = colour;
        if (inGame) button->flags = 0;
        return changed ? 1 : 0;
    }
};

class MinimizeHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Minimizes the game to give you access to the desktop.");
            return 0;
        }
        MinimizeWindow();
        return 1;
    }
};

class LoadDefaultsHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        // Played before the Shift test, so asking for help clicks too, unlike in DoneHandler.
        PlayGameSound(SoundClick);
        if (IsShiftDown()) {
            ShowHelpText(
                "Reverts the current settings on the New Game and\nGame Options screens back to your saved defaults.");
            return 0;
        }
        InfoMessage("Loading settings ...");
        SetTextBoxText(nullptr, nullptr);
        // Set before LoadOptions, which replaces both text and timeout with its own message if the
        // file is damaged.
        TextBoxTimeout = 5;
        LoadOptions();
        // Reopened so that every button shows the loaded values.
        if (IsPageShown(NewGamePageId)) ShowPage(NewGamePageId, -1);
        else if (IsPageShown(GameOptionsPageId)) ShowPage(GameOptionsPageId, -1);
        return 1;
    }
};

class DoneHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Removes the page.");
            return 0;
        }
        PlayGameSound(SoundClick);
        // Any last page other than the star map, the diplomacy screen included, leads back to the
        // main view.
        ShowPage(LastMapPage == StarMapPageId ? StarMapPageId : MainViewPageId, -1);
        return 0;
    }
};

}  // namespace

void SetupGameSpeedButton(Button* button, const RlsRay* picture, int32_t, int32_t) {
    static GameSpeedHandler handler;
    button->handler = &handler;
    button->labels[0].ray = picture;
    // Refreshing at once gives the button its value and colour without waiting for an event, and
    // makes repeated calls harmless.
    handler.Refresh(button);
}

void AttachMinimizeHandler(Button* button) {
    static MinimizeHandler handler;
    button->handler = &handler;
}

bool MainPageShown() {
    return IsPageShown(MainViewPageId) || IsPageShown(StarMapPageId) || IsPageShown(DiplomacyPageId);
}

void AttachLoadDefaultsHandler(Button* button) {
    static LoadDefaultsHandler handler;
    button->handler = &handler;
}

void DoneButtonSetup(Button* button) {
    static DoneHandler handler;
    button->handler = &handler;
    button->labels[0].text = "Done";
    button->colours[0] = UiColours[Aqua];
}
