/*
 * Queues tutorial tips and steps a text box through them. QueueTip moves a tip from new to queued,
 * or straight to read with tips off, and ShowTipsPopup marks it read as it appears. TipCursor is
 * the place in TipQueue that the popup shows, and TipsPopupEvent moves it in answer to keys and
 * clicks.
 */
#include "shell/tips.h"

#include <cstring>

#include "engine/input_events.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "shell/sound_table.h"

uint8_t TipStates[TipStateCount] = {};
std::vector<uint8_t> TipQueue;
int16_t TipCursor = 0;
int16_t TipsPopupMode = 0;
uint8_t TipsOption = 1;
int16_t TipNoticeCountdown = 100;
RLSprite* TipSprite = nullptr;

namespace {

// The popup offers this much room for a text.
constexpr size_t TipTextBytes = 3200;

// Gives -1 for an empty queue, which ShowTipsPopup rejects as a cursor.
int16_t NewestTip() { return static_cast<int16_t>(TipQueue.size()) - 1; }

void CloseTipsPopup() {
    HideTextBox();
    TipsPopupMode = 0;
    TipCursor = NewestTip();
}

void ShowTipAt(int32_t cursor) {
    TipCursor = static_cast<int16_t>(cursor);
    ShowTipsPopup();
}

}  // namespace

int32_t AreTipsOn() { return TipsOption; }

void QueueTip(int32_t tip, int32_t announce) {
    if (tip < 0 || tip >= TipStateCount || TipStates[tip] != TipNew) return;
    // The range test above keeps the number within a byte. With tips off the tip still joins the
    // queue, so it can be looked up once they are on.
    TipQueue.push_back(static_cast<uint8_t>(tip));
    TipCursor = static_cast<int16_t>(TipQueue.size() - 1);
    if (!TipsOption) {
        TipStates[tip] = TipRead;
        return;
    }
    TipStates[tip] = TipQueued;
    if (announce) {
        PlayGameSound(SoundTips);
        TipNoticeCountdown = 80;
    }
}

// Leaves the states and the cursor alone, just as ResetTipStates leaves the queue. A cursor now
// past the end is caught by ShowTipsPopup.
void ClearTipQueue() { TipQueue.clear(); }

void ResetTipStates() {
    std::memset(TipStates, 0, sizeof TipStates);
    TipCursor = 0;
    TipsPopupMode = 0;
}

void ShowTipsPopup() {
    if (!TipsOption) {
        TipCursor = NewestTip();
        return;
    }
    if (TipCursor < 0 || TipCursor >= static_cast<int32_t>(TipQueue.size())) return;
    const uint8_t tip = TipQueue[static_cast<size_t>(TipCursor)];
    TipStates[tip] = TipRead;
    char text[TipTextBytes];
    TipText(text, sizeof text, tip);
    // The texts are shown as messages, where a doubled percent sign stands for one.
    for (char *from = text, *to = text;; ++from) {
        // Skips the first of two percent signs, so "50%%" becomes "50%". Working in place is
        // possible because the write position never passes the read position.
        if (from[0] == '%' && from[1] == '%') ++from;
        if ((*to++ = *from) == '\0') break;
    }
    ShowTextBox(text, "Tip");
    SetTextBoxText("Tip", TipsFooter);
    TipsPopupMode = 1;
    TextBoxTimeout = 0;
}

void SetTipsOption(uint8_t on) {
    TipsOption = on;
    TipsPopupMode = 0;
    if (on)
        for (const uint8_t tip : TipQueue) TipStates[tip] = TipRead;
}

void TipsPopupEvent(uint32_t type, uint32_t key) {
    const bool keyUp = type == EventKeyUp;
    if (!(type == EventLeftClick || type == EventRightClick || (keyUp && key != KeyShift))) return;
    const int32_t newest = NewestTip();
    // Clicks are turned into key 0 so that they reach the Continue step with the other keys.
    switch (keyUp ? key : 0) {
        case KeyEscape:
            for (const uint8_t tip : TipQueue) TipStates[tip] = TipRead;
            CloseTipsPopup();
            return;
        case KeyF3:
            if (TipCursor > 0) ShowTipAt(TipCursor - 1);
            return;
        case KeyF4:
            if (TipCursor < newest) ShowTipAt(TipCursor + 1);
            return;
        case KeyTab:
            if (TipCursor != newest) ShowTipAt(newest);
            return;
        default: break;
    }
    // Continue goes backwards through unread tips. With three queued and the newest on show, two
    // clicks show the older ones and the third closes the box.
    const int32_t previous = TipCursor - 1;
    if (previous >= 0 && previous < static_cast<int32_t>(TipQueue.size()) &&
        TipStates[TipQueue[static_cast<size_t>(previous)]] != TipRead)
        ShowTipAt(previous);
    else CloseTipsPopup();
}
