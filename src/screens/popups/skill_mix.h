// The five-skill mix that the training and crew mix popups edit: the values being edited with
// their locks and the sum they keep, the one rebalancing rule that restores the sum after a
// change, and the lock, "+", "-" and typed-value buttons both popups share.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"

constexpr int32_t MixSkills = 5;  // Scientists, Engineers, Security, Navy, Unskilled

struct SkillMix {
    int32_t values[MixSkills] = {};
    uint8_t locks[MixSkills] = {};
    int16_t total = 0;
    uint16_t reload = 1;  // the next draw reloads the values from the unit
    int32_t inputSkill = 0;
    char valueTexts[MixSkills][8] = {};
};

// Restores the sum after skill s changed: a shortfall goes to the first unlocked other skill
// (Unskilled first, or Scientists first when Unskilled changed), else back to s unless locked;
// an excess comes off the unlocked others from Unskilled down, the rest off s. Any change ends
// the reload.
void RebalanceMix(SkillMix& mix, int32_t s);
// A typed value: empty changes nothing, else its number clamped to 0..limit, then the rebalance.
void TypedMixValue(SkillMix& mix, const char* text, int32_t limit);
// Skill colours, Scientists to Unskilled.
uint16_t SkillColour(int32_t skill);
// product / whole, plus 1 when the remainder is above `above`; 0 for a whole of 0.
int32_t RoundedShare(int32_t product, int32_t whole, int32_t above);

// The buttons of one skill row; the skill rides in the user value. They act only on an
// available button and, for lock, while a game is in progress; each redraws its page.
class MixButtonHandler : public ButtonHandler {
public:
    enum Kind { Lock, Plus, Minus, Value };
    MixButtonHandler(SkillMix* mix, Kind kind, int32_t pageId, const char* help, int32_t inputDigits,
                     void (*inputDone)(const char*))
        : mix(mix), kind(kind), pageId(pageId), help(help), inputDigits(inputDigits), inputDone(inputDone) {}
    uint32_t OnEvent(Button* button, uint32_t type) override;

    SkillMix* mix;
    Kind kind;
    int32_t pageId;
    const char* help;
    int32_t inputDigits;
    void (*inputDone)(const char*);
};
