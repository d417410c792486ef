/*
 * Builds and runs a popup that edits a skill mix for whichever kind of unit the derived class
 * reads. Draw first lets TakeUnit fetch the unit and, if a reload is due, its values, then
 * rebuilds all buttons from the mix. Clicks and slider moves change the shared mix and draw again,
 * so labels, sliders and typed values follow from one set of numbers. Nothing reaches the unit
 * until the apply button calls the look's apply function. While the focus belongs to the sister
 * popup, Open, Update and Draw hand over to that page.
 */
#include "screens/popups/skill_mix_popup.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;
constexpr int32_t SliderLookId = 15;

const char* const LockHelp =
    "Allows you to lock the current skill setting in place.\nOtherwise increasing one skill setting may decrease "
    "this one.";
const char* const ValueHelp =
    "Allows you to enter the skill setting using the keyboard.\nType in a value and press Enter (or Esc/right-click "
    "if you want to cancel the input).";

}  // namespace

uint32_t MixApplyHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText(help);
        return 0;
    }
    // apply runs last in this test, so it is not called for an unavailable button or without a
    // game. When it returns 0 the popup stays open with the edit intact.
    if (!IsGameInProgress() || IsButtonUnavailable(button) || !apply()) return 0;
    PlayGameSound(SoundClick);
    CloseModalPopup(0);
    return 0;
}

// The sliders and button handlers keep pointers into the mix, and look is kept by reference, so
// both must outlive the popup.
SkillMixPopup::SkillMixPopup(int32_t pageId, SkillMix& mix, const SkillMixLook& look)
    : Page(pageId, PageKindPopup, 505, 279, 735, 540, 508, 282, 732, 537, 0xFFFFFFFFu),
      sliders{{&mix.values[0], look.rebalance, 0, look.sliderHelp},
              {&mix.values[1], look.rebalance, 1, look.sliderHelp},
              {&mix.values[2], look.rebalance, 2, look.sliderHelp},
              {&mix.values[3], look.rebalance, 3, look.sliderHelp},
              {&mix.values[4], look.rebalance, 4, look.sliderHelp}},
      mix(mix),
      look(look),
      lock(&mix, MixButtonHandler::Lock, pageId, LockHelp, 0, nullptr),
      plus(&mix, MixButtonHandler::Plus, pageId, look.plusHelp, 0, nullptr),
      minus(&mix, MixButtonHandler::Minus, pageId, look.minusHelp, 0, nullptr),
      value(&mix, MixButtonHandler::Value, pageId, ValueHelp, look.valueDigits, look.inputDone),
      applyHandler(look.applyHelp, look.apply) {
    SkillMixPopup::Reset();
}

uint32_t SkillMixPopup::OnEvent(uint32_t type, Button* button) {
    // Redraw replaces the whole button list, so button must not be used after it; only handled is
    // returned.
    const auto redraw = [](Page* page, uint32_t, Button* button, uint32_t handled) {
        // A slider moved: its row's label and the others follow.
        if (handled && button->look == GetButtonLook(SliderLookId)) static_cast<SkillMixPopup*>(page)->Redraw();
        return handled;
    };
    return PopupEvent(this, type, button, {.help = look.help, .afterButton = redraw});
}

void SkillMixPopup::Open() {
    SetFocusedButton(nullptr);
    if (FocusIsSibling()) {
        ShowPage(look.siblingPageId, -1);
        return;
    }
    if (!FocusIsOwn()) return;
    // Opening drops an edit that was never applied and starts again from the unit's own mix.
    mix.reload = 1;
    Draw();
}

uint32_t SkillMixPopup::Update() {
    if (FocusIsSibling()) {
        ShowPage(look.siblingPageId, -1);
        return 0;
    }
    if (!FocusIsOwn() || GetFrameCount() < nextUpdateFrame) return 0;
    // At most one refresh a second. It touches the buttons only; the label text above each row
    // changes only with a full Draw.
    nextUpdateFrame = GetFrameCount() + FramesPerSecond;
    for (Button* b = buttons; b; b = b->next) RefreshButton(b, 0);
    return 1;
}

void SkillMixPopup::Reset() { nextUpdateFrame = 0; }

void SkillMixPopup::Redraw() {
    if (IsPageShown(id)) Draw();
}

uint32_t SkillMixPopup::Draw() {
    if (FocusIsSibling()) {
        ShowPage(look.siblingPageId, -1);
        return 0;
    }
    // This comes before the old buttons are freed, so a failed take leaves the page as it was. It
    // also has to come before the layout, which depends on mix.total.
    if (!TakeUnit()) return 0;
    FreeButtonList(buttons);
    buttons = nullptr;
    DrawSplashBackground(FrameBuffer, &inner);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawOutline(inner, UiColours[Charcoal]);

    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;
    for (const char* line : look.intro) {
        const Rect rect = {x0 + 10, y, inner.x1 - 10, y + RowStep - 1};
        DrawString(&rect, UiColours[Silver], 2, 0, line, 1);
        y += look.introStep;
    }
    // One pixel per unit of the total plus 8. For training, with a total of 100 and inner running
    // from 508 to 732, the slider is 108 wide and spans 566 to 674. A lockWidth of 0 then gives a
    // lock of 52 with an indent of 3, so right is 677 and "+", "-" and the value start at 677, 690
    // and 703.
    const int32_t sliderWidth = mix.total + 8;
    const int32_t sliderLeft = x0 + (w - sliderWidth) / 2;
    const int32_t sliderEnd = sliderLeft + sliderWidth;
    const MixRowLayout& row = look.row;
    const int32_t lockWidth = row.lockWidth ? row.lockWidth : sliderLeft - x0 - 6;
    const int32_t indent = (sliderLeft - x0 - lockWidth) / 2;
    const int32_t right = sliderEnd + indent;
    Button** tail = &buttons;
    const auto add = [&](int32_t buttonLook, int32_t x, int32_t top, int32_t width) {
        return AppendButton(tail, GetButtonLook(buttonLook), x, top, width, RowHeight);
    };
    for (int32_t k = 0; k < MixSkills; ++k) {
        const int32_t count = mix.values[k];
        char label[40];
        std::snprintf(label, sizeof label, look.labelFormats[k], count, Share(count));
        const Rect rect = {x0, y, inner.x1, y + RowStep - 1};
        DrawString(&rect, SkillColour(k), 2, 0, label, 1);
        y += RowStep;
        // These flags go to the slider, "+", "-" and typed value but not to the lock button, which
        // must stay clickable to unlock the row.
        const uint32_t lockedFlags = mix.locks[k] ? ButtonDisabled : 0;
        Button* const lockButton = add(6, x0 + indent, y, lockWidth);
        lockButton->handler = &lock;
        lockButton->userValue = k;
        lockButton->labels[0].text = mix.locks[k] ? "Locked" : "Unlocked";
        Button* const slider = add(SliderLookId, sliderLeft, y, sliderWidth);
        slider->handler = &sliders[k];
        // The slider's user value is the skill's amount, unlike the other buttons of the row,
        // whose user value is the skill number. Its skill is fixed by the handler sliders[k].
        slider->userValue = count;
        slider->colours[0] = SkillColour(k);
        slider->flags = lockedFlags;
        Button* const plusButton = add(6, right + row.plusX, y, row.stepWidth);
        plusButton->handler = &plus;
        plusButton->userValue = k;
        plusButton->labels[0].text = "+";
        plusButton->flags = lockedFlags;
        Button* const minusButton = add(6, right + row.minusX, y, row.stepWidth);
        minusButton->handler = &minus;
        minusButton->userValue = k;
        minusButton->labels[0].text = "-";
        minusButton->flags = lockedFlags;
        // The button keeps a pointer to its text, so the text lives in the mix; the local label
        // can be reused because DrawString is done with it at once.
        std::snprintf(mix.valueTexts[k], sizeof mix.valueTexts[k], look.valueFormat, count);
        Button* const typed = add(6, right + row.valueX, y, row.valueWidth);
        typed->handler = &value;
        typed->userValue = k;
        typed->labels[0].text = mix.valueTexts[k];
        typed->flags = lockedFlags;
        y += RowStep;
    }
    Button* const apply = add(7, x0, y, w);
    apply->handler = &applyHandler;
    apply->labels[0].text = look.applyLabel;
    // Dark grey tells the player the edit equals the unit's mix. Only the colour changes, no flag
    // is set.
    SetLabelColour(apply, Unchanged() ? UiColours[DarkGrey] : UiColours[Aqua]);
    y += RowStep;
    MakeCloseButton(add(6, x0, y, w));
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    nextUpdateFrame = 0;
    return 1;
}
