// The game update: once per frame it decides whether game time may run (the text box, a
// front-end page, no game, a message or a prompt cycle waiting all hold it), runs the date-unit
// work (players, dying objects, the units' ticks and moves, the prompt cycle) and ends with the
// calendar step. Also the end of a game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/growable_arrays.h"

class SpaceObject;

// Set by the front-end pages while they are open.
extern uint8_t FrontEndOpen;
// Category of the event-line message that waits for the player; 0 when none.
extern uint8_t AttentionKind;
// Copy of the player's pause taken at the end of every update (saved with the game).
extern uint8_t SavedTimeStop;
// The units of the current date unit, in prompt order; `used` is the length.
extern PtrArray PromptQueue;
// Set by the saved-game reader: the first date unit after a load deletes and purges nothing.
extern uint16_t SkipCleanupOnce;
// 0 slow, 1 mid, 2 fast.
extern uint8_t GameSpeed;
extern uint8_t GameOverFlag;
extern std::vector<std::string> SavedGameNames;

void GameUpdate();
// A new or loaded game tries its first autosave on the usual schedule, whatever the last game's
// failed try.
void ForgetFailedAutosave();
// The autosave's file is written beside the game: its outcome (an error shown when it failed) is
// taken on a frame after the write ends, or at once with wait, as anything that reads or
// replaces the saves, or ends the game, must first.
void SettleAutosave(bool wait);
// Counts the coming hold as already applied, so that the text box a quick save shows does not
// silence the sounds.
void NoteHoldApplied();
void PeriodStart();
// The players' share of a date unit: at the yearly date their income and strength ranking, then
// every player still in the game in a rotating order, the graph history after a yearly date, and
// everyone's turmoil.
void PlayersDateUnit();
// At the very start of a date unit, sets the speed step from GameSpeed (1, 5 or 10).
void ApplyGameSpeed();
// Groups the queue by star index (ascending, stable), strongest first within a star.
void SortPromptQueue();
// The movement step between date units.
void InterimStep();
// Ends the game once; lost is 1 when the human civilization was destroyed.
void GameOver(int32_t lost);
uint8_t IsGameOver();
void ClearGameOverFlag();

int32_t PromptQueueLength();
SpaceObject* PromptQueueAt(int32_t index);
void ClearPromptQueue();
void AppendToPromptQueue(SpaceObject* object);
