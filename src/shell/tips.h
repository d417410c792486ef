// Tutorial tips: which tips each game has queued, read or skipped, the queue in the order they
// came, the tip shown, the player's tips setting and the "tip" icon. Reset with every new game
// and load, kept in saved games.
#pragma once
#include <cstdint>
#include <vector>

struct RLSprite;

constexpr int32_t TipStateCount = 115;

enum TipState : uint8_t { TipNew = 0, TipQueued = 1, TipRead = 2 };

extern uint8_t TipStates[TipStateCount];
extern std::vector<uint8_t> TipQueue;
extern int16_t TipCursor;
// 1 while the text box shows a tip.
extern int16_t TipsPopupMode;
extern uint8_t TipsOption;
// Frames left of the new-tip notice; the game's frame counts it down.
extern int16_t TipNoticeCountdown;
extern RLSprite* TipSprite;

int32_t AreTipsOn();
// Queues a tip once per game: with tips on it waits to be read (announced now with the tips
// sound and the notice when asked); with tips off it is skipped at once.
void QueueTip(int32_t tip, int32_t announce);
void ClearTipQueue();
// Every tip new again, cursor and popup mode 0 (the per-game reset).
void ResetTipStates();
