// Button handlers: the behaviour behind a button, one stateless singleton per kind of button,
// and the three common ones every front-end page and popup uses: a value that cycles through
// names, a button that opens or closes a page, and a slider. Shift+click shows their help text.
#pragma once
#include <cstdint>

struct Button;

// The sounds the common handlers play; the game hands in the routine that plays them from its
// sound table (none plays until it does).
enum ButtonSound : int32_t { ButtonSoundClick, ButtonSoundTick };
extern void (*PlayButtonSound)(ButtonSound sound);

class ButtonHandler {
public:
    virtual ~ButtonHandler() = default;
    // 1 makes ButtonEvent redraw the button.
    virtual uint32_t OnEvent(Button* button, uint32_t type) = 0;
    // Brings labels and colours up to date; nonzero when something changed.
    virtual uint32_t Refresh(Button* button);
    virtual void OnDrop(Button* dragged, Button* target);
    virtual uint32_t CanDrag(Button* button);
};

// Cycles an index through a table of names: left click +1, left double +2, right click -1,
// right double -2. The button's first label shows the current name.
class ChoiceButtonHandler : public ButtonHandler {
public:
    ChoiceButtonHandler(int32_t count, const char* const* names, int32_t initialIndex, void (*callback)(),
                        const char* helpText);
    uint32_t OnEvent(Button* button, uint32_t type) override;

    int32_t count;
    const char* const* names;
    void (*callback)();
    const char* helpText;
    int32_t current;
};

// Opens its page on a click, or closes it when it is a popup already shown. A nonzero mode
// keeps the popup argument already recorded.
class OpenPageHandler : public ButtonHandler {
public:
    OpenPageHandler(int32_t pageId, int32_t mode, const char* helpText, void (*callback)(int32_t) = nullptr,
                    int32_t callbackArgument = 0);
    uint32_t OnEvent(Button* button, uint32_t type) override;

    int32_t pageId;
    int32_t mode;
    const char* helpText;
    void (*callback)(int32_t);
    int32_t callbackArgument;
};

// Sets a position from the pointer on clicks and drags, into the button's user value and the
// value the handler was given.
class SliderHandler : public ButtonHandler {
public:
    SliderHandler(int32_t* value, void (*callback)(int32_t), int32_t callbackArgument, const char* helpText);
    uint32_t OnEvent(Button* button, uint32_t type) override;

    int32_t* value = nullptr;
    int32_t callbackArgument = 0;
    const char* helpText = nullptr;
    void (*callback)(int32_t) = nullptr;
};

// The main screen's way of (re)arming a slider handler; the constructor goes through it too.
void SliderHandlerInit(SliderHandler* handler, int32_t* value, void (*callback)(int32_t), int32_t callbackArgument,
                       const char* helpText);
// The slider position under pointer x: 0 .. (x1 - 3) - (x0 + 3) - 1.
int32_t SliderValueAt(const Button* button, int32_t x);
