// Tutorial tips: which tips each game has queued, read or skipped, the queue in the order they
// came, the tip shown, the player's tips setting and the "tip" icon. Reset with every new game
// and load, kept in saved games.
#pragma once
#include <cstddef>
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

constexpr const char* TipsFooter = "Exit(Esc) Prev(F3) Next(F4) Recall(Tab) Continue(click)";
// The tip's text, an empty one for a number without text; cut to the buffer.
void TipText(char* buffer, size_t size, int32_t tip);
// The number of tips with a text.
int32_t TipTextCount();
// Shows the tip at the cursor in the text box (nothing with tips off).
void ShowTipsPopup();
// The tips setting: switching it on marks every queued tip read.
void SetTipsOption(uint8_t on);
// An event the text box takes while it shows a tip: Esc, F3, F4, Tab, or Continue.
void TipsPopupEvent(uint32_t type, uint32_t key);
