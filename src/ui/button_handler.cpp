/*
 * Turns mouse events on a button into a cycled choice, a page opened or closed, or a slider
 * position. Each OnEvent here answers Shift+left click with help before it checks whether the
 * button is available, so an unavailable button can still explain itself. The choice and slider
 * handlers store the new value before they call back, because the callback is not passed it and
 * has to read it from where it was stored.
 */
#include "ui/button_handler.h"

#include "engine/input_events.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page.h"
#include "ui/page_manager.h"

void (*PlayButtonSound)(ButtonSound sound) = nullptr;

namespace {
void PlaySound(ButtonSound sound) {
    if (PlayButtonSound) PlayButtonSound(sound);
}
}  // namespace

uint32_t ButtonHandler::Refresh(Button*) { return 0; }
void ButtonHandler::OnDrop(Button*, Button*) {}
uint32_t ButtonHandler::CanDrag(Button*) { return 1; }

ChoiceButtonHandler::ChoiceButtonHandler(int32_t nameCount, const char* const* nameTable, int32_t initialIndex,
                                         void (*changed)(), const char* help)
    : count(nameCount), names(nameTable), callback(changed), helpText(help), current(initialIndex) {}

uint32_t ChoiceButtonHandler::OnEvent(Button* button, uint32_t type) {
    if (type == EventLeftClick && IsShiftDown()) {
        if (helpText) ShowHelpText(helpText);
        return 0;
    }
    int32_t step = 0;
    switch (type) {
        case EventLeftClick: step = 1; break;
        case EventLeftDouble: step = 2; break;
        case EventRightClick: step = -1; break;
        case EventRightDouble: step = -2; break;
        default: return 0;
    }
    if (IsButtonUnavailable(button) || count <= 0) return 0;
    PlaySound(ButtonSoundClick);
    current += step;
    // A negative index is lifted before the remainder, because % keeps the sign of a negative left
    // operand. With 4 names, index 0 and step -1 give -1, then 3; index 3 and step 2 give 5, then
    // 1. This relies on the index starting in range.
    if (step < 0 && current < 0) current += count;
    current %= count;
    if (button && names) button->labels[0].text = names[current];
    if (callback) callback();
    return 1;
}

OpenPageHandler::OpenPageHandler(int32_t page, int32_t openMode, const char* help, void (*action)(int32_t),
                                 int32_t actionArgument)
    : pageId(page), mode(openMode), helpText(help), callback(action), callbackArgument(actionArgument) {}

uint32_t OpenPageHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        if (helpText) ShowHelpText(helpText);
        return 0;
    }
    if (!button || IsButtonUnavailable(button)) return 0;
    PlaySound(ButtonSoundTick);
    // Runs before the page lookup, so it happens even when no page has this id or the popup is
    // about to close.
    if (callback) callback(callbackArgument);
    const Page* const page = GetPage(pageId);
    if (!page) return 0;
    if (page->kind == PageKindPopup && IsPageShown(pageId)) CloseModalPopup(0);
    else ShowPage(pageId, mode ? -1 : 0);
    return 0;
}

SliderHandler::SliderHandler(int32_t* target, void (*changed)(int32_t), int32_t changedArgument, const char* help) {
    SliderHandlerInit(this, target, changed, changedArgument, help);
}

void SliderHandlerInit(SliderHandler* handler, int32_t* value, void (*callback)(int32_t), int32_t callbackArgument,
                       const char* helpText) {
    handler->value = value;
    handler->callback = callback;
    handler->callbackArgument = callbackArgument;
    handler->helpText = helpText;
}

int32_t SliderValueAt(const Button* button, int32_t x) {
    const int32_t left = button->rect.x0 + 3;
    const int32_t last = (button->rect.x1 - 3) - left - 1;
    int32_t position = x - left;
    // The lower clamp comes last so that a button too narrow for a bar yields 0, not a negative
    // position. With x0 = 10 and x1 = 113 the range is 0 to 96, and x = 50 gives 37.
    if (position > last) position = last;
    if (position < 0) position = 0;
    return position;
}

uint32_t SliderHandler::OnEvent(Button* button, uint32_t type) {
    if (type == EventLeftClick && IsShiftDown()) {
        if (helpText) ShowHelpText(helpText);
        return 0;
    }
    if (type != EventLeftDrag && type != EventLeftClick) return 0;
    if (!button || IsButtonUnavailable(button)) return 0;
    const int32_t position = SliderValueAt(button, MouseX);
    button->userValue = position;
    if (value) *value = position;
    if (callback) callback(callbackArgument);
    return 1;
}
