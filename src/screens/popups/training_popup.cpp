#include "screens/popups/training_popup.h"

#include <cstdio>
#include <memory>

#include "command/world_governor.h"
#include "engine/app.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

SkillMix TrainingMix;

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;
constexpr int32_t Percent = 100;

const char* const SliderHelp =
    "Changes the number of people trained in a particular skill.\nScientists: speeds up research                  "
    "        \nEngineers: speeds up production and repairs             \nSecurity: good at troop combat and "
    "stopping spy missions\nNavy: good at ship-to-ship or ship-to-world combat      \nUnskilled: no upkeep costs     "
    "                         \nThe world governor will be responsible for meeting your \ntraining requirements.    "
    "                              ";
const char* const LockHelp =
    "Allows you to lock the current skill setting in place.\nOtherwise increasing one skill setting may decrease "
    "this one.";
const char* const LabelFormats[MixSkills] = {"Scientists: %3d%% (%d)", "Engineers:  %3d%% (%d)",
                                             "Security:   %3d%% (%d)", "Navy:       %3d%% (%d)",
                                             "Unskilled:  %3d%% (%d)"};

std::unique_ptr<TrainingPopup> gPopup;
MixButtonHandler gLock(&TrainingMix, MixButtonHandler::Lock, TrainingPageId, LockHelp, 0, nullptr);
MixButtonHandler gPlus(&TrainingMix, MixButtonHandler::Plus, TrainingPageId,
                       "Allows you to increment the skill setting by one percent.", 0, nullptr);
MixButtonHandler gMinus(&TrainingMix, MixButtonHandler::Minus, TrainingPageId,
                        "Allows you to decrement the skill setting by one percent.", 0, nullptr);
MixButtonHandler gValue(&TrainingMix, MixButtonHandler::Value, TrainingPageId,
                        "Allows you to enter the skill setting using the keyboard.\nType in a value and press Enter "
                        "(or Esc/right-click if you want to cancel the input).",
                        3, TrainingInputDone);

WorldGovernor* GovernorOf(World* world) {
    return world ? static_cast<WorldGovernor*>(world->commander.get()) : nullptr;
}

bool MixUnchanged(const WorldGovernor* governor) {
    for (int32_t k = 0; k < MixSkills; ++k)
        if (TrainingMix.values[k] != governor->trainingPercent[k]) return false;
    return true;
}

class TrainNowHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Trains the world's population to the slider selections.");
            return 0;
        }
        if (!IsGameInProgress() || IsButtonUnavailable(button) || !ApplyTraining()) return 0;
        PlayGameSound(SoundClick);
        CloseModalPopup(0);
        return 0;
    }
};

TrainNowHandler gTrainNow;

void Redraw() {
    if (gPopup && IsPageShown(TrainingPageId)) gPopup->Draw();
}

}  // namespace

TrainingPopup::TrainingPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 505, 279, 735, 540, 508, 282, 732, 537, 0xFFFFFFFFu),
      sliders{{&TrainingMix.values[0], RebalanceTraining, 0, SliderHelp},
              {&TrainingMix.values[1], RebalanceTraining, 1, SliderHelp},
              {&TrainingMix.values[2], RebalanceTraining, 2, SliderHelp},
              {&TrainingMix.values[3], RebalanceTraining, 3, SliderHelp},
              {&TrainingMix.values[4], RebalanceTraining, 4, SliderHelp}} {
    TrainingPopup::Reset();
}

uint32_t TrainingPopup::OnEvent(uint32_t type, Button* button) {
    const auto redraw = [](Page*, uint32_t, Button* button, uint32_t handled) {
        // A slider moved: its row's label and the others follow.
        if (handled && button->look == GetButtonLook(15)) Redraw();
        return handled;
    };
    return PopupEvent(
        this, type, button,
        {.help =
             "This popup allows you to train your world's people.\n\nYou may train your people to be:\nScientists: "
             "speeds up research                          \nEngineers: speeds up production and repairs             "
             "\nSecurity: good at troop combat and stopping spy missions\nNavy: good at ship-to-ship or ship-to-world "
             "combat      \n\nAll people, no matter what skill, aid in the overall\nability of the world doing the "
             "above things. The\nworld is rated on each of the four skill sets with\na percentage, shown in the color "
             "of the skill set.\nYou can view these values by moving your cursor over\nthe world and viewing the "
             "information that appears.\n\nSkilled people are a lot more valuable, overall, than\nunskilled people. "
             "New births create unskilled people.",
         .afterButton = redraw});
}

void TrainingPopup::Open() {
    SetFocusedButton(nullptr);
    if (HumanFocusShip()) {
        ShowPage(CrewMixPageId, -1);
        return;
    }
    if (!HumanFocusWorld()) return;
    TrainingMix.reload = 1;
    Draw();
}

uint32_t TrainingPopup::Update() {
    if (HumanFocusShip()) {
        ShowPage(CrewMixPageId, -1);
        return 0;
    }
    if (!HumanFocusWorld() || GetFrameCount() < nextUpdateFrame) return 0;
    nextUpdateFrame = GetFrameCount() + FramesPerSecond;
    for (Button* b = buttons; b; b = b->next) RefreshButton(b, 0);
    return 1;
}

void TrainingPopup::Reset() { nextUpdateFrame = 0; }

uint32_t TrainingPopup::Draw() {
    if (HumanFocusShip()) {
        ShowPage(CrewMixPageId, -1);
        return 0;
    }
    World* const world = HumanFocusWorld();
    WorldGovernor* const governor = GovernorOf(world);
    if (!world || !governor) return 0;
    FreeButtonList(buttons);
    buttons = nullptr;
    if (TrainingMix.reload) {
        TrainingMix.reload = 0;
        bool anySet = false;
        for (const int32_t p : governor->trainingPercent) anySet = anySet || p != 0;
        if (!anySet) WorldApplyTrainingMix(world);
        TrainingMix.total = Percent;
        for (int32_t k = 0; k < MixSkills; ++k) TrainingMix.values[k] = governor->trainingPercent[k];
    }
    DrawSplashBackground(FrameBuffer, &inner);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawOutline(inner, UiColours[Charcoal]);

    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;
    for (const char* line : {"Adjust your world's population mix.", "The world governor will handle the",
                             "actual training at $5 per person."}) {
        const Rect rect = {x0 + 10, y, inner.x1 - 10, y + RowStep - 1};
        DrawString(&rect, UiColours[Silver], 2, 0, line, 1);
        y += RowStep;
    }
    int32_t people = world->PopulationCount();
    if (people < 1) people = 1;
    const int32_t sliderWidth = TrainingMix.total + 8;
    const int32_t sliderLeft = x0 + (w - sliderWidth) / 2;
    const int32_t sliderEnd = sliderLeft + sliderWidth;
    Button** tail = &buttons;
    const auto add = [&](int32_t look, int32_t x, int32_t top, int32_t width) {
        return AppendButton(tail, GetButtonLook(look), x, top, width, RowHeight);
    };
    static char labels[MixSkills][40];
    for (int32_t k = 0; k < MixSkills; ++k) {
        const int32_t value = TrainingMix.values[k];
        std::snprintf(labels[k], sizeof labels[k], LabelFormats[k], value, RoundedShare(people * value, 100, 49));
        const Rect rect = {x0, y, inner.x1, y + RowStep - 1};
        DrawString(&rect, SkillColour(k), 2, 0, labels[k], 1);
        y += RowStep;
        const uint32_t lockedFlags = TrainingMix.locks[k] ? ButtonDisabled : 0;
        Button* const lock = add(6, x0 + 3, y, sliderLeft - x0 - 6);
        lock->handler = &gLock;
        lock->userValue = k;
        lock->labels[0].text = TrainingMix.locks[k] ? "Locked" : "Unlocked";
        Button* const slider = add(15, sliderLeft, y, sliderWidth);
        slider->handler = &sliders[k];
        slider->userValue = value;
        slider->colours[0] = SkillColour(k);
        slider->flags = lockedFlags;
        Button* const plus = add(6, sliderEnd + 3, y, 10);
        plus->handler = &gPlus;
        plus->userValue = k;
        plus->labels[0].text = "+";
        plus->flags = lockedFlags;
        Button* const minus = add(6, sliderEnd + 16, y, 10);
        minus->handler = &gMinus;
        minus->userValue = k;
        minus->labels[0].text = "-";
        minus->flags = lockedFlags;
        std::snprintf(TrainingMix.valueTexts[k], sizeof TrainingMix.valueTexts[k], "%d%%", value);
        Button* const typed = add(6, sliderEnd + 29, y, 27);
        typed->handler = &gValue;
        typed->userValue = k;
        typed->labels[0].text = TrainingMix.valueTexts[k];
        typed->flags = lockedFlags;
        y += RowStep;
    }
    Button* const train = add(7, x0, y, w);
    train->handler = &gTrainNow;
    train->labels[0].text = "Train Now!";
    SetLabelColour(train, MixUnchanged(governor) ? UiColours[DarkGrey] : UiColours[Aqua]);
    y += RowStep;
    MakeCloseButton(add(6, x0, y, w));
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    nextUpdateFrame = 0;
    return 1;
}

TrainingPopup* TrainingPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<TrainingPopup>(pageId);
    return gPopup.get();
}

void RebalanceTraining(int32_t skill) {
    if (HumanFocusWorld()) RebalanceMix(TrainingMix, skill);
}

void TrainingInputDone(const char* text) {
    if (!HumanFocusWorld()) return;
    TypedMixValue(TrainingMix, text, Percent);
    Redraw();
}

int32_t ApplyTraining() {
    World* const world = HumanFocusWorld();
    WorldGovernor* const governor = GovernorOf(world);
    if (!governor) return 0;
    for (int32_t k = 0; k < MixSkills; ++k)
        governor->trainingPercent[k] = static_cast<uint8_t>(TrainingMix.values[k]);
    WorldApplyTrainingMix(world);
    TrainingMix.reload = 1;
    return 1;
}
