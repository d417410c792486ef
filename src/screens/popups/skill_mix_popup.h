// The popup around a skill mix that the crew mix and training popups are: three lines of
// introduction, then per skill a label and a row of lock, slider, "+", "-" and typed value, then
// the apply button and "Close". Each popup gives its texts and layout and reads its own unit.
#pragma once
#include <cstdint>

#include "screens/popups/skill_mix.h"
#include "ui/button_handler.h"
#include "ui/page.h"

// Where a row's buttons sit: the lock lockWidth wide (0: the margin left of the slider less 3
// pixels a side), centred in that margin; "+", "-" and the typed value at their offsets from the
// slider's end, moved right as far as the lock stands in from the edge.
struct MixRowLayout {
    int32_t lockWidth;
    int32_t plusX;
    int32_t minusX;
    int32_t valueX;
    int32_t stepWidth;  // "+" and "-"
    int32_t valueWidth;
};

// What one slider popup shows and does.
struct SkillMixLook {
    int32_t siblingPageId;  // shown instead while the focus is the sister popup's kind of unit
    const char* help;
    const char* intro[3];
    int32_t introStep;
    const char* sliderHelp;
    const char* labelFormats[MixSkills];  // the value, then its share
    const char* valueFormat;
    MixRowLayout row;
    const char* plusHelp;
    const char* minusHelp;
    int32_t valueDigits;
    void (*rebalance)(int32_t skill);
    void (*inputDone)(const char* text);
    const char* applyLabel;
    const char* applyHelp;
    int32_t (*apply)();  // 1 when the unit took the mix: the popup closes
};

class MixApplyHandler : public ButtonHandler {
public:
    MixApplyHandler(const char* help, int32_t (*apply)()) : help(help), apply(apply) {}
    uint32_t OnEvent(Button* button, uint32_t type) override;

    const char* help;
    int32_t (*apply)();
};

class SkillMixPopup : public Page {
public:
    SkillMixPopup(int32_t pageId, SkillMix& mix, const SkillMixLook& look);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    void Reset() override;
    // Draws again while shown.
    void Redraw();

    SliderHandler sliders[MixSkills];

protected:
    virtual bool FocusIsSibling() const = 0;
    virtual bool FocusIsOwn() const = 0;
    // Takes the focused unit for this draw and, when a reload is due, its mix into the edit;
    // false when there is none to draw for.
    virtual bool TakeUnit() = 0;
    // The figure shown beside a skill's value.
    virtual int32_t Share(int32_t value) const = 0;
    // The edit still is the unit's own mix.
    virtual bool Unchanged() const = 0;

    SkillMix& mix;

private:
    const SkillMixLook& look;
    MixButtonHandler lock;
    MixButtonHandler plus;
    MixButtonHandler minus;
    MixButtonHandler value;
    MixApplyHandler applyHandler;
};
