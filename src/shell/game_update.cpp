/*
 * Drives the game frame by frame: GameUpdate decides whether the clock may run, starts a date unit
 * when one is due, works through the prompt stages and moves the units once no stage is open. A
 * date unit gathers the stars where living players are present, fills PromptQueue with the units
 * there, then ticks, sorts and updates them. The movement steps that follow walk the same queue
 * until the next date unit rebuilds it. Autosaves start from the same frame function while play is
 * held up, and their outcome is collected on a later frame.
 */
#include "shell/game_update.h"

#include <algorithm>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/hit_labels.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/beacons.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/player_save.h"
#include "players/player_survival.h"
#include "players/player_update.h"
#include "players/players.h"
#include "screens/event_line_query.h"
#include "screens/game_over_page.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "players/hail_state.h"
#include "shell/sound_table.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

uint8_t FrontEndOpen = 0;
uint8_t AttentionKind = 0;
uint8_t SavedTimeStop = 0;
PtrArray PromptQueue = MakePtrArray(16);
uint16_t SkipCleanupOnce = 0;
uint8_t GameSpeed = 2;
uint8_t GameOverFlag = 0;
std::vector<std::string> SavedGameNames;

namespace {

bool gHeldLastFrame = false;
constexpr uint32_t AutosaveInterval = 300;
constexpr const char* AutosaveName = "Autosave";
// A failed autosave waits as long as a good one before it tries again, so it reports once.
bool gAutosaveFailed = false;
uint32_t gAutosaveFailedDate = 0;
// Set from a successful start until SettleAutosave takes the outcome; meanwhile no second autosave
// can start.
bool gAutosaveWriting = false;
// Star indices of the systems in play this date unit, in the order gathered.
std::vector<int32_t> gStarsInPlay;
// Scratch of the sort, kept between date units.
std::vector<int32_t> gStarTotals;
std::vector<SpaceObject*> gSorted;
std::vector<int32_t> gStarOf, gSortedStar, gRatings;

// A star is kept once however many players are present there. A duplicate would queue its units
// twice, and they would tick twice in one date unit.
void AddStarInPlay(int32_t star) {
    if (std::find(gStarsInPlay.begin(), gStarsInPlay.end(), star) == gStarsInPlay.end()) gStarsInPlay.push_back(star);
}

// A random offset and a direction that alternates with the date's parity keep any one id from
// regularly going first. With a limit of 4 and r of 1, an odd date visits 1, 2, 3, 0 and an even
// one 0, 3, 2, 1. Stars are collected after a player's own update, so they reflect what that
// update changed.
void UpdatePlayers() {
    const int32_t limit = GetPlayerIdLimit();
    const int32_t r = Random(limit);
    const bool ascending = (CurrentDate.currentDate & 1) != 0;
    for (int32_t step = 0; step < limit; ++step) {
        const int32_t i = ascending ? step : limit - 1 - step;
        const int32_t id = (i + r) % limit;
        Player* const player = GetPlayer(id);
        if (!player || !CheckPlayerAlive(id)) continue;
        player->PeriodicUpdate();
        for (int32_t k = 0; k < PtrListCount(&player->presenceStars); ++k)
            AddStarInPlay(static_cast<int32_t>(PtrListGetAt(&player->presenceStars, k)));
    }
}

// Both waits must be over: 300 since the last save and, after a failure, 300 since that failure.
// With a last save at 1000 the first try comes at 1300; if it fails then, the next is at 1600. The
// sums are 64-bit so that a date near the 32-bit limit does not wrap and look overdue.
bool AutosaveDue() {
    if (gAutosaveWriting) return false;
    const uint64_t now = GetCurrentDate();
    if (now < uint64_t{LastSaveDate} + AutosaveInterval) return false;
    return !gAutosaveFailed || now >= uint64_t{gAutosaveFailedDate} + AutosaveInterval;
}

// Saves only while a message stands on the event line and no attack or queued damage is pending. A
// start that is refused counts as a failure at once; one that succeeds is judged later by
// SettleAutosave.
void Autosave() {
    if (!EventLineHasMessage() || GetAttackCount() != 0 || CountQueuedDamage() != 0 || !AutosaveDue()) return;
    gAutosaveWriting = StartBackgroundSave(AutosaveName);
    gAutosaveFailed = !gAutosaveWriting;
    if (gAutosaveFailed) gAutosaveFailedDate = GetCurrentDate();
    if (std::find(SavedGameNames.begin(), SavedGameNames.end(), AutosaveName) == SavedGameNames.end())
        SavedGameNames.emplace_back(AutosaveName);
}

}  // namespace

void SettleAutosave(bool wait) {
    if (!gAutosaveWriting) return;
    uint32_t date = 0;
    const BackgroundSave outcome = TakeBackgroundSave(wait, &date);
    // Reached when the write is still running: the flag stays set, so the next frame asks again.
    if (outcome == BackgroundSave::Writing) return;
    gAutosaveWriting = false;
    // A failed autosave waits as long as a good one before it tries again.
    gAutosaveFailed = outcome == BackgroundSave::Failed;
    if (gAutosaveFailed) gAutosaveFailedDate = date;
}

void ForgetFailedAutosave() {
    // Settling comes first because it can itself set the failed flag, which the next line must
    // clear.
    SettleAutosave(true);
    gAutosaveFailed = false;
}

void PlayersDateUnit() {
    // Remembered before the yearly date moves on by 60, because the graph history is recorded only
    // after the players have been updated. The test is for equality, so a yearly date of 120 is
    // acted on at exactly 120 and then becomes 180.
    const bool yearly = CurrentDate.currentDate == CurrentDate.yearlyUpdateDate;
    if (yearly) {
        CurrentDate.yearlyUpdateDate += 60;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (Player* const player = GetPlayer(id)) YearlyWorldIncome(player);
        RankPlayersByStrength();
    }
    UpdatePlayers();
    if (yearly) RecordGraphHistory();
    FinalConflictMode = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (Player* const player = GetPlayer(id)) UpdateTurmoil(player);
}

namespace {

// Sorts a system's objects by life state: those being destroyed go to the delete list, which
// PeriodStart works off at the next date unit, and those that need a tick join the prompt queue. A
// spacedock is queued without asking NeedsTick, even when its world is not queued.
void QueueObjectsOf(const PtrList& objects) {
    for (int32_t k = 0; k < PtrListCount(&objects); ++k) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&objects, k);
        if (!object) continue;
        if (object->lifeState == LifeBeingDestroyed) AddToDeleteList(object);
        else if (object->lifeState >= LifeHidden && object->NeedsTick()) AppendToPromptQueue(object);
        // A world's spacedock stays out of the system's lists but works on its date with it.
        if (object->kindLetter == 'w' && object->lifeState >= LifeHidden)
            if (Spacedock* const dock = static_cast<World*>(object)->spacedock; dock && dock->lifeState >= LifeHidden)
                AppendToPromptQueue(dock);
    }
}

}  // namespace

int32_t PromptQueueLength() { return PromptQueue.used; }

SpaceObject* PromptQueueAt(int32_t index) {
    if (index < 0 || index >= PromptQueue.used) return nullptr;
    return static_cast<SpaceObject*>(PtrArrayGetAt(&PromptQueue, index));
}

// Only the length is reset. The objects are not freed, since the queue merely refers to them, and
// the old slots can no longer be reached through PromptQueueAt.
void ClearPromptQueue() { PromptQueue.used = 0; }

void AppendToPromptQueue(SpaceObject* object) {
    PtrArraySetAtGrow(&PromptQueue, PromptQueue.used, object);
    ++PromptQueue.used;
}

void NoteHoldApplied() { gHeldLastFrame = true; }

// The prompt stages call this again, so a speed chosen while GameTime still stands at the start of
// the period takes effect in this date unit; a later choice waits for the next one. A GameSpeed
// beyond 2 gives step 1.
void ApplyGameSpeed() {
    if (CurrentDate.periodStartTime != GameTime) return;
    static constexpr uint32_t Steps[3] = {1, 5, 10};
    SpeedStep = GameSpeed < 3 ? Steps[GameSpeed] : 1;
}

void GameUpdate() {
    SettleAutosave(false);
    const bool hold = IsTextBoxShown() || FrontEndOpen;
    ClockPaused = hold || !IsGameInProgress();
    // Sounds are stopped only on the frame where a hold begins. NoteHoldApplied sets the flag
    // beforehand to skip this.
    if (hold && !gHeldLastFrame) StopGameSounds();
    gHeldLastFrame = hold;

    if (!ClockPaused) {
        const bool messageWaits = EventLineHasMessage() && EventLineMessageKind() == 0;
        if (!messageWaits && !GameOverFlag) {
            // The stage is read afresh before each test, so one frame can pass several stages.
            const uint32_t fps = FramesPerSecond ? FramesPerSecond : 1;
            // A date unit starts when GameTime is a multiple of the frame rate, such as 30, 60 or
            // 90 at 30 frames per second. The comparison with periodStartTime prevents a second
            // start while the clock still stands on the same multiple; time 0 is exempt, as a new
            // period may start there.
            if (PromptState.state == PromptIdle && GameTime % fps == 0 &&
                (GameTime == 0 || GameTime != CurrentDate.periodStartTime))
                PeriodStart();
            if (PromptState.state == PromptBattles) {
                ApplyGameSpeed();
                if (PromptState.battleWaiting) StepBattle(GetPromptEntry(-1));
                else PromptReadyToAttack();
            }
            if (PromptState.state == PromptHailsStage) {
                ApplyGameSpeed();
                if (!PromptState.conversationWaiting) PromptHails();
                else if (SpaceObject* const entry = GetPromptEntry(-1); entry && entry->hailState)
                    ProcessHails(entry->hailState.get(), entry);
            }
            if (PromptState.state == PromptOrders) {
                ApplyGameSpeed();
                if (!PromptState.ordersWaiting) PromptWaitingUnits();
            }
            if (PromptState.state == PromptIdle) InterimStep();
        } else {
            Autosave();
        }
    }
    // Tested after the stages, so a flag raised during them stops the clock in this same frame.
    // The next update works ClockPaused out afresh.
    if (AttentionKind || PromptWaiting) ClockPaused = 1;
    StepHitLabels();
    TheApp->CountFrame();
    SavedTimeStop = static_cast<uint8_t>(TimeStopped);
}

void PeriodStart() {
    if (TimeStopped || PromptWaiting) return;
    FocusReturnUnit = nullptr;
    PromptState.state = PromptDateUnit;
    // Must precede ApplyGameSpeed, which does nothing unless this equals GameTime.
    CurrentDate.periodStartTime = GameTime;
    ApplyGameSpeed();
    if (!SkipCleanupOnce) {
        DeletePendingObjects(0);
        FlushRemoveList();
        ClearHitLabels();
        MessageLogPurge();
        EventLineForgetDeadObject();
    }
    SkipCleanupOnce = 0;
    gStarsInPlay.clear();
    PlayersDateUnit();

    // PlayersDateUnit has to run before this, since it fills gStarsInPlay. Units in systems where
    // no living player is present are not queued, so they neither tick nor move in this date unit.
    ClearPromptQueue();
    for (const int32_t star : gStarsInPlay) {
        const StarSystem* const system = GetStarSystem(star);
        if (!system) continue;
        QueueObjectsOf(system->stationary);
        QueueObjectsOf(system->mobile);
    }
    // The length is read on every pass, so a unit appended during a Tick is still reached. Ticking
    // comes before the sort so that stars and ratings are taken as the ticks left them, and the
    // updates then run in prompt order.
    for (int32_t i = 0; i < PromptQueueLength(); ++i) PromptQueueAt(i)->Tick();
    SortPromptQueue();
    for (int32_t i = 0; i < PromptQueueLength(); ++i) PromptQueueAt(i)->PeriodicUpdate();
    UpdateBeacons();
    PickResearchPrompt();
}

void SortPromptQueue() {
    const int32_t n = PromptQueueLength();
    if (n < 2) return;
    // Each unit's star and rating are asked once: a rating is worked out from the whole crew or
    // population, and the sort below would ask it once per comparison.
    gStarOf.resize(static_cast<size_t>(n));
    // The table covers at least the known stars and grows for any higher index, so the counts
    // below stay in bounds. A negative star index is grouped with star 0.
    int32_t stars = std::max(TargetStarCount, 1);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t star = PromptQueueAt(i)->GetStarIndex();
        stars = std::max(stars, star + 1);
        gStarOf[static_cast<size_t>(i)] = std::max(star, 0);
    }
    gStarTotals.assign(static_cast<size_t>(stars), 0);
    for (int32_t i = 0; i < n; ++i) ++gStarTotals[static_cast<size_t>(gStarOf[static_cast<size_t>(i)])];
    // Running totals turn the counts into the end of each star's run. For stars 2, 0, 2 the counts
    // 1, 0, 2 become 1, 1, 3; filling from the last unit back puts the star 0 unit at 0 and the
    // two others at 1 and 2 in their old order.
    for (size_t s = 1; s < gStarTotals.size(); ++s) gStarTotals[s] += gStarTotals[s - 1];
    gSorted.assign(static_cast<size_t>(n), nullptr);
    gSortedStar.assign(static_cast<size_t>(n), 0);
    for (int32_t i = n - 1; i >= 0; --i) {
        const int32_t star = gStarOf[static_cast<size_t>(i)];
        const size_t at = static_cast<size_t>(--gStarTotals[static_cast<size_t>(star)]);
        gSorted[at] = PromptQueueAt(i);
        gSortedStar[at] = star;
    }
    gRatings.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) gRatings[i] = gSorted[i]->GetNavalRating();
    // Within each star's run, strongest first; the first of equal ratings wins.
    for (int32_t start = 0; start < n;) {
        int32_t end = start + 1;
        while (end < n && gSortedStar[static_cast<size_t>(end)] == gSortedStar[static_cast<size_t>(start)]) ++end;
        for (int32_t i = start; i < end; ++i) {
            int32_t best = i;
            for (int32_t j = i + 1; j < end; ++j)
                if (gRatings[static_cast<size_t>(j)] > gRatings[static_cast<size_t>(best)]) best = j;
            // Ratings are swapped along with the units to keep both arrays matched. The displaced
            // unit takes the winner's old place, so equals can change order: 5, 5, 9 ends as 9,
            // the second 5, the first 5.
            std::swap(gSorted[static_cast<size_t>(i)], gSorted[static_cast<size_t>(best)]);
            std::swap(gRatings[static_cast<size_t>(i)], gRatings[static_cast<size_t>(best)]);
        }
        start = end;
    }
    for (int32_t i = 0; i < n; ++i) PtrArraySetAtGrow(&PromptQueue, i, gSorted[static_cast<size_t>(i)]);
}

void InterimStep() {
    if (TimeStopped || PromptWaiting) return;
    PromptState.object = nullptr;
    const uint32_t start = CurrentDate.periodStartTime;
    // Measured from the start of the date unit, not from the last frame: with a start of 90 and a
    // GameTime of 95 it is 5.
    const uint32_t elapsed = GameTime - start;
    for (int32_t id = 0; id < GetPlayerIdLimit(); ++id)
        if (Player* const player = GetPlayer(id)) player->InterimStep(elapsed, start);
    for (int32_t i = 0; i < PromptQueueLength(); ++i) {
        SpaceObject* const o = PromptQueueAt(i);
        const bool vessel = o->kindLetter == 's' || o->kindLetter == 'f';
        // Units of kind 's' or 'f' go on moving while hidden; other kinds do not.
        if (o->lifeState >= LifeLimbo || (o->lifeState == LifeHidden && vessel)) o->MoveStep(elapsed, start);
    }
    // Every unit has moved before any tracks: a pursuer sees where its target is now.
    for (int32_t i = 0; i < PromptQueueLength(); ++i) {
        SpaceObject* const o = PromptQueueAt(i);
        if (o->navigator && o->lifeState >= LifeLimbo) NavigatorTrackTarget(o->navigator.get());
    }
}

void GameOver(int32_t lost) {
    // While the flag is set further calls change nothing, so the first outcome stands. GameUpdate
    // also tests it and runs no stage or movement.
    if (GameOverFlag) return;
    CloseModalPopup(1);
    GameOverFlag = 1;
    if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
    DrawGameOverSummary(lost ? 1 : 0);
    GameStarting = 1;
}

uint8_t IsGameOver() { return GameOverFlag; }

void ClearGameOverFlag() { GameOverFlag = 0; }
