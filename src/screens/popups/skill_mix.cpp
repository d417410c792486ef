/*
 * Keeps five skill values adding up to a fixed total while one of them is stepped or typed. The
 * caller writes the changed value first, then RebalanceMix measures how far the sum is off and
 * settles the difference on the other skills. One button handler serves a whole kind of button,
 * taking the skill from the button's user value and redrawing the page from the changed mix.
 */
#include "screens/popups/skill_mix.h"

#include <cstdlib>

#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

void RebalanceMix(SkillMix& mix, int32_t s) {
    if (s < 0 || s >= MixSkills) return;
    int32_t sum = 0;
    for (const int32_t v : mix.values) sum += v;
    const int32_t d = sum - mix.total;
    if (d == 0) return;
    // d is negative here, so subtracting it raises the taker.
    if (d < 0) {
        static const int32_t FromUnskilled[] = {4, 3, 2, 1, 0};
        static const int32_t FromScientists[] = {0, 1, 2, 3};
        const int32_t* const order = s < 4 ? FromUnskilled : FromScientists;
        const int32_t count = s < 4 ? 5 : 4;
        int32_t taker = -1;
        for (int32_t i = 0; i < count && taker < 0; ++i)
            if (order[i] != s && !mix.locks[order[i]]) taker = order[i];
        if (taker < 0 && !mix.locks[s]) taker = s;
        if (taker >= 0) mix.values[taker] -= d;
    } else {
        int32_t n = d;
        for (int32_t k = MixSkills - 1; k >= 0 && n > 0; --k) {
            if (k == s || mix.locks[k]) continue;
            const int32_t given = mix.values[k] >= n ? n : mix.values[k];
            mix.values[k] -= given;
            n -= given;
        }
        // What the others could not give is taken back from s. With every other skill locked, "+"
        // from 20 to 21 leaves n at 1, and s returns to 20.
        mix.values[s] -= n;
    }
    mix.reload = 0;
}

void TypedMixValue(SkillMix& mix, const char* text, int32_t limit) {
    if (!text || !text[0] || mix.inputSkill < 0 || mix.inputSkill >= MixSkills) return;
    // Text without a leading number reads as 0, so it sets the skill to 0 instead of being
    // ignored.
    long value = std::strtol(text, nullptr, 10);
    if (value < 0) value = 0;
    if (value > limit) value = limit;
    mix.values[mix.inputSkill] = static_cast<int32_t>(value);
    RebalanceMix(mix, mix.inputSkill);
}

uint16_t SkillColour(int32_t skill) {
    switch (skill) {
        case 0: return UiColours[White];
        case 1: return UiColours[Taupe];
        case 2: return UiColours[Lime];
        case 3: return UiColours[Aqua];
        default: return UiColours[Yellow];
    }
}

int32_t RoundedShare(int32_t product, int32_t whole, int32_t above) {
    if (whole <= 0) return 0;
    // With whole 100 and above 49 halves round up: 150 gives 2, 149 gives 1.
    return product / whole + (product % whole > above ? 1 : 0);
}

uint32_t MixButtonHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText(help);
        return 0;
    }
    if (IsButtonUnavailable(button)) return 0;
    const int32_t skill = static_cast<int32_t>(button->userValue);
    if (skill < 0 || skill >= MixSkills) return 0;
    switch (kind) {
        case Lock:
            if (!IsGameInProgress()) return 0;
            mix->locks[skill] = mix->locks[skill] ? 0 : 1;
            break;
        case Plus:
            if (mix->values[skill] >= mix->total) return 0;
            ++mix->values[skill];
            RebalanceMix(*mix, skill);
            break;
        case Minus:
            if (mix->values[skill] <= 0) return 0;
            --mix->values[skill];
            RebalanceMix(*mix, skill);
            break;
        case Value:
            PlayGameSound(SoundClick);
            // The typed number arrives later through inputDone, which finds its row only by
            // inputSkill.
            mix->inputSkill = skill;
            BeginTextInput(button->rect.x0, button->rect.y0, inputDigits, inputDone, "", 1);
            return 0;
    }
    PlayGameSound(SoundClick);
    if (Page* const page = GetPage(pageId); page && IsPageShown(pageId)) page->Draw();
    return 0;
}
