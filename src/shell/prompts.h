// The prompt cycle of a date unit: after the units have ticked, game time is held while the cycle
// walks the prompt queue for battles, then hails, then orders, stopping at every unit the human
// player has to deal with. Holds the cycle's state and flags; the game update runs its steps.
#pragma once
#include <cstdint>

class SpaceObject;

enum PromptStage : uint8_t {
    PromptIdle = 0,  // time runs
    PromptBattles = 1,
    PromptHailsStage = 2,
    PromptOrders = 3,
    PromptDateUnit = 4,  // the date unit's work is running
};

struct PromptStateRecord {
    uint8_t state = PromptIdle;
    uint8_t battleWaiting = 0;
    uint8_t conversationWaiting = 0;
    uint8_t ordersWaiting = 0;
    uint8_t manualFire = 0;
    uint8_t hold = 0;
    int32_t index = 0;
    SpaceObject* object = nullptr;
};

extern PromptStateRecord PromptState;
// Set while the cycle of a date unit runs; holds game time.
extern uint8_t PromptWaiting;
extern uint8_t PromptSoundPending;
extern uint8_t ConfigurationPrompted;
extern uint8_t ResearchPromptPending;
// The player has paused research: no research prompt is posted.
extern uint8_t ResearchSuspended;
// The focus unit to go back to after a communications prompt.
extern SpaceObject* FocusReturnUnit;

// Every field 0 and no prompt object (the per-game reset).
void ClearPromptState();

void SetPromptDoneState1(uint8_t value);
void SetPromptDoneState2(uint8_t value);
// Only while the current queue entry exists.
void SetPromptDoneState3(uint8_t value);
void SetPromptHold(uint8_t value);
// The combat-prompt byte: the cycle waits for the player's fire choice of a player-handled unit.
void SetCombatPromptFlag(uint8_t value);
uint8_t GetPromptHold();
uint8_t IsPromptStage1Done();
// The queue entry at the index (argument -1), none past the queue or for any other argument.
SpaceObject* GetPromptEntry(int32_t which);
// The prompt object while the state is not idle.
SpaceObject* GetPromptObject();

// The current entry while the cycle stops at it in stage 1 with manual fire, in stage 3 with
// orders waiting, or in any of stages 1 to 3; none otherwise.
SpaceObject* GetPromptUnitState1();
SpaceObject* GetPromptUnitState3();
SpaceObject* GetPromptUnitAnyState();
// In stage 3 with orders waiting: whether the system point lies on the rotate handle of the
// prompted vessel.
int32_t PromptTargetAt(int32_t x, int32_t y);
// 1 while an attack runs or damage is queued, except while combat holds the cycle without
// manual fire.
int32_t CombatInProgress();

// The unit's commander goes into battle: its navigator fights from the next battle step on.
void MarkInBattle(SpaceObject* unit);
// The revealed stars: star systems less the unrevealed ones and the galaxy view's record.
int32_t GetExploredSystemCount();
// The page the console's focus button opens: the popup of the prompt waiting on the focus unit
// (configuration, navigation, weapons, communications), else the focus unit popup.
int32_t GetFocusPopupPageId();

// The steps of the cycle, run by the game update.
void PickResearchPrompt();
void PromptReadyToAttack();
void PromptHails();
void PromptWaitingUnits();
// Leaves the current entry when its stage's flag is set.
void AdvancePrompt();
