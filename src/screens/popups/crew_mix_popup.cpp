#include "screens/popups/crew_mix_popup.h"

#include <cstdio>
#include <memory>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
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

SkillMix CrewEdit;
uint32_t CrewLastFocus = 0;

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;

const char* const SliderHelp =
    "Sets the number of crew in this skill.                \nScientists: locates more secrets during planet "
    "surveys\nEngineers: speeds up repairs                          \nSecurity: good at stopping assault pods      "
    "         \nNavy: increases combat rating (ability to fire first) \nUnskilled: no upkeep costs                  "
    "          ";
const char* const LabelFormats[MixSkills] = {"Scientists:  %3d (%d%%)", "Engineers:  %3d (%d%%)",
                                             "Security:   %3d (%d%%)", "Navy:       %3d (%d%%)",
                                             "Unskilled:  %3d (%d%%)"};

std::unique_ptr<CrewMixPopup> gPopup;
MixButtonHandler gLock(&CrewEdit, MixButtonHandler::Lock, CrewMixPageId,
                       "Allows you to lock the current skill setting in place.\nOtherwise increasing one skill "
                       "setting may decrease this one.",
                       0, nullptr);
MixButtonHandler gPlus(&CrewEdit, MixButtonHandler::Plus, CrewMixPageId,
                       "Allows you to increment the skill setting by one crewmember.", 0, nullptr);
MixButtonHandler gMinus(&CrewEdit, MixButtonHandler::Minus, CrewMixPageId,
                        "Allows you to decrement the skill setting by one crewmember.", 0, nullptr);
MixButtonHandler gValue(&CrewEdit, MixButtonHandler::Value, CrewMixPageId,
                        "Allows you to enter the skill setting using the keyboard.\nType in a value and press Enter "
                        "(or Esc/right-click if you want to cancel the input).",
                        2, CrewInputDone);

bool MixUnchanged(const Starship* ship) {
    for (int32_t k = 0; k < MixSkills; ++k)
        if (CrewEdit.values[k] != ship->crewMix[k]) return false;
    return true;
}

class UseHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(
                "Will request the crew mix shown by the slider selections\nwhenever the starship docks over one of "
                "its worlds.");
            return 0;
        }
        if (!IsGameInProgress() || IsButtonUnavailable(button) || !ApplyCrewMix()) return 0;
        PlayGameSound(SoundClick);
        CloseModalPopup(0);
        return 0;
    }
};

UseHandler gUse;

void Redraw() {
    if (gPopup && IsPageShown(CrewMixPageId)) gPopup->Draw();
}

}  // namespace

CrewMixPopup::CrewMixPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 505, 279, 735, 540, 508, 282, 732, 537, 0xFFFFFFFFu),
      sliders{{&CrewEdit.values[0], RebalanceCrew, 0, SliderHelp},
              {&CrewEdit.values[1], RebalanceCrew, 1, SliderHelp},
              {&CrewEdit.values[2], RebalanceCrew, 2, SliderHelp},
              {&CrewEdit.values[3], RebalanceCrew, 3, SliderHelp},
              {&CrewEdit.values[4], RebalanceCrew, 4, SliderHelp}} {
    CrewMixPopup::Reset();
}

uint32_t CrewMixPopup::OnEvent(uint32_t type, Button* button) {
    const auto redraw = [](Page*, uint32_t, Button* button, uint32_t handled) {
        // A slider moved: its row's label and the others follow.
        if (handled && button->look == GetButtonLook(15)) Redraw();
        return handled;
    };
    return PopupEvent(
        this, type, button,
        {.help =
             "This popup allows you to adjust the crew mix you want on the starship.\nEach time the starship docks at "
             "one of your worlds, this crew mix will\nbe requested from the world below. The world will train the "
             "necessary\npersonnel if it does not have them on hand. Note that skilled crew have\na yearly upkeep "
             "cost that can add up quickly, so adjust carefully.\n\nThe crew mix can determine how effective the "
             "starship is in combat,\nhow fast it can repair damaged components, how quickly it can scan\nplanets and "
             "how well it can repel assault pod troops. These ratings\nare shown on the main view when you hold the "
             "cursor over the starship.\nThey appear as a percentage in the color of their skill:\nScientists "
             "(white), Engineers (brown), Security (green), Navy (cyan)\nand Unskilled (yellow). The percentages "
             "should be seen as something\nto compare against other units. The higher the values the better.",
         .afterButton = redraw});
}

void CrewMixPopup::Open() {
    SetFocusedButton(nullptr);
    if (HumanFocusWorld()) {
        ShowPage(TrainingPageId, -1);
        return;
    }
    if (!HumanFocusShip()) return;
    CrewEdit.reload = 1;
    Draw();
}

uint32_t CrewMixPopup::Update() {
    if (HumanFocusWorld()) {
        ShowPage(TrainingPageId, -1);
        return 0;
    }
    if (!HumanFocusShip() || GetFrameCount() < nextUpdateFrame) return 0;
    nextUpdateFrame = GetFrameCount() + FramesPerSecond;
    for (Button* b = buttons; b; b = b->next) RefreshButton(b, 0);
    return 1;
}

void CrewMixPopup::Reset() {
    nextUpdateFrame = 0;
    CrewLastFocus = 0;
}

uint32_t CrewMixPopup::Draw() {
    if (HumanFocusWorld()) {
        ShowPage(TrainingPageId, -1);
        return 0;
    }
    Starship* const ship = HumanFocusShip();
    if (!ship) return 0;
    FreeButtonList(buttons);
    buttons = nullptr;
    if (ship->serial != CrewLastFocus) {
        CrewLastFocus = ship->serial;
        CrewEdit.reload = 1;
    }
    if (CrewEdit.reload) {
        CrewEdit.reload = 0;
        CrewEdit.total = static_cast<int16_t>(ship->crewCapacity);
        for (int32_t k = 0; k < MixSkills; ++k) CrewEdit.values[k] = ship->crewMix[k];
    }
    DrawSplashBackground(FrameBuffer, &inner);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawOutline(inner, UiColours[Charcoal]);

    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;
    for (const char* line : {"Adjust sliders to set your crew", "mix. This will be requested from",
                             "the world below whenever docked."}) {
        const Rect rect = {x0 + 10, y, inner.x1 - 10, y + RowStep - 1};
        DrawString(&rect, UiColours[Silver], 2, 0, line, 1);
        y += 16;
    }
    const int32_t total = CrewEdit.total;
    const int32_t sliderWidth = total + 8;
    const int32_t sliderLeft = x0 + (w - sliderWidth) / 2;
    const int32_t sliderEnd = sliderLeft + sliderWidth;
    const int32_t indent = (sliderLeft - x0 - 55) / 2;
    Button** tail = &buttons;
    const auto add = [&](int32_t look, int32_t x, int32_t top, int32_t width) {
        return AppendButton(tail, GetButtonLook(look), x, top, width, RowHeight);
    };
    static char labels[MixSkills][40];
    for (int32_t k = 0; k < MixSkills; ++k) {
        const int32_t count = CrewEdit.values[k];
        std::snprintf(labels[k], sizeof labels[k], LabelFormats[k], count,
                      RoundedShare(count * 100, total, total / 2));
        const Rect rect = {x0, y, inner.x1, y + RowStep - 1};
        DrawString(&rect, SkillColour(k), 2, 0, labels[k], 1);
        y += RowStep;
        const uint32_t lockedFlags = CrewEdit.locks[k] ? ButtonDisabled : 0;
        Button* const lock = add(6, x0 + indent, y, 55);
        lock->handler = &gLock;
        lock->userValue = k;
        lock->labels[0].text = CrewEdit.locks[k] ? "Locked" : "Unlocked";
        Button* const slider = add(15, sliderLeft, y, sliderWidth);
        slider->handler = &sliders[k];
        slider->userValue = count;
        slider->colours[0] = SkillColour(k);
        slider->flags = lockedFlags;
        Button* const plus = add(6, sliderEnd - 2 + indent, y, 13);
        plus->handler = &gPlus;
        plus->userValue = k;
        plus->labels[0].text = "+";
        plus->flags = lockedFlags;
        Button* const minus = add(6, sliderEnd + 16 + indent, y, 13);
        minus->handler = &gMinus;
        minus->userValue = k;
        minus->labels[0].text = "-";
        minus->flags = lockedFlags;
        std::snprintf(CrewEdit.valueTexts[k], sizeof CrewEdit.valueTexts[k], "%d", count);
        Button* const typed = add(6, sliderEnd + 34 + indent, y, 24);
        typed->handler = &gValue;
        typed->userValue = k;
        typed->labels[0].text = CrewEdit.valueTexts[k];
        typed->flags = lockedFlags;
        y += RowStep;
    }
    Button* const use = add(7, x0, y, w);
    use->handler = &gUse;
    use->labels[0].text = "Use these settings when docking!";
    SetLabelColour(use, MixUnchanged(ship) ? UiColours[DarkGrey] : UiColours[Aqua]);
    y += RowStep;
    MakeCloseButton(add(6, x0, y, w));
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    nextUpdateFrame = 0;
    return 1;
}

CrewMixPopup* CrewMixPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<CrewMixPopup>(pageId);
    return gPopup.get();
}

void RebalanceCrew(int32_t skill) {
    if (HumanFocusShip()) RebalanceMix(CrewEdit, skill);
}

void CrewInputDone(const char* text) {
    if (!HumanFocusShip()) return;
    TypedMixValue(CrewEdit, text, CrewEdit.total);
    Redraw();
}

int32_t ApplyCrewMix() {
    Starship* const ship = HumanFocusShip();
    if (!ship) return 0;
    for (int32_t k = 0; k < MixSkills; ++k) {
        const int32_t count = CrewEdit.values[k];
        ship->crewMix[k] = static_cast<uint8_t>(count < 0 ? 0 : (count > 255 ? 255 : count));
    }
    const SpaceObject* const beneath = GetPlanetBeneath(ship);
    if (beneath && beneath->kindFlags == KindWorld && beneath->owner == ship->owner) StarshipRedistributeCrew(ship);
    return 1;
}
