#include "shell/tips.h"

#include <cstring>

#include "shell/sound_table.h"

uint8_t TipStates[TipStateCount] = {};
std::vector<uint8_t> TipQueue;
int16_t TipCursor = 0;
int16_t TipsPopupMode = 0;
uint8_t TipsOption = 1;
int16_t TipNoticeCountdown = 100;
RLSprite* TipSprite = nullptr;

int32_t AreTipsOn() { return TipsOption; }

void QueueTip(int32_t tip, int32_t announce) {
    if (tip < 0 || tip >= TipStateCount || TipStates[tip] != TipNew) return;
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

void ClearTipQueue() { TipQueue.clear(); }

void ResetTipStates() {
    std::memset(TipStates, 0, sizeof TipStates);
    TipCursor = 0;
    TipsPopupMode = 0;
}
