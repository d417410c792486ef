/*
 * Passes the block's values through one field list that serves both directions: with a FieldWriter
 * the templates store the live globals, with a FieldReader they fill them and test their ranges.
 * Objects are stored as positions in SpaceObjectList, so that list must be loaded before this
 * block is read. Some checks depend on a queue read earlier in the block, which fixes part of the
 * order.
 */
#include "shell/game_globals_block.h"

#include "engine/app.h"
#include "engine/field_io.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "screens/view_settings.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/new_game_settings.h"
#include "shell/prompts.h"
#include "shell/random_events.h"
#include "shell/tips.h"

uint32_t ResearchPopupTechCode = 0;
uint8_t GlobalsReservedA[2] = {};
uint8_t GlobalsReservedB[8] = {};
uint32_t GlobalsReservedWord = 1;

namespace {

constexpr int32_t AttentionKinds = 7;

bool IsSpeedStep(uint32_t step) { return step == 1 || step == 5 || step == 10; }

template <class Io>
void ClockFields(Io& io) {
    EngineClockFields(io);
    // Tested only on reading, once the clock fields are in: the step must be one of the three
    // values ApplyGameSpeed sets.
    if constexpr (Io::kReading) io.Check(IsSpeedStep(SpeedStep));
}

// An object of the loaded list in any life state (the queue holds hidden objects, and dying
// ones are saved), or none; any other number refuses the file.
void ObjectField(FieldWriter& io, SpaceObject*& object) { SaveObjectRef(io, object); }
// The pointer is cleared before the test, so a refused index leaves null and not the object that
// was there before.
void ObjectField(FieldReader& io, SpaceObject*& object) {
    uint32_t index = 0;
    io.Field(index);
    object = nullptr;
    if (!io.Check(index < static_cast<uint32_t>(PtrListCount(&SpaceObjectList)))) return;
    object = PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(index));
}

template <class Io>
void PromptQueueFields(Io& io) {
    uint32_t count = static_cast<uint32_t>(PromptQueueLength());
    io.Field(count);
    // Each entry takes four bytes. The product is 64-bit so that a huge count cannot wrap to a
    // small size and pass.
    if constexpr (Io::kReading) {
        // Each object at most once, so never more entries than objects.
        if (!io.Check(count <= static_cast<uint32_t>(PtrListCount(&SpaceObjectList)) && io.Has(4ull * count))) return;
        ClearPromptQueue();
    }
    for (uint32_t i = 0; i < count && !io.Failed(); ++i) {
        // When reading, the queue has just been emptied, so this yields null; ObjectField then
        // fills it in and the append makes it entry i.
        SpaceObject* object = PromptQueueAt(static_cast<int32_t>(i));
        ObjectField(io, object);
        if constexpr (Io::kReading) AppendToPromptQueue(object);
    }
}

template <class Io>
void TipQueueFields(Io& io) {
    uint32_t count = static_cast<uint32_t>(TipQueue.size());
    io.Field(count);
    if constexpr (Io::kReading) {
        // A tip is queued at most once.
        if (!io.Check(count <= static_cast<uint32_t>(TipStateCount) && io.Has(count))) return;
        // Sized here so that the shared loop below has one slot to fill for each stored tip.
        TipQueue.assign(count, 0);
    }
    for (uint8_t& tip : TipQueue) {
        io.Field(tip);
        io.Check(tip < TipStateCount);
    }
}

template <class Io>
void TipStateFields(Io& io) {
    for (uint8_t& state : TipStates) {
        io.Field(state);
        io.Check(state <= TipRead);
    }
}

// The order of these calls is the layout of the block: moving, adding or dropping one shifts all
// later values in existing saves.
template <class Io>
void GameGlobalsFields(Io& io) {
    ClockFields(io);
    io.Field(ResearchPopupTechCode);
    io.Field(ClutterShown);
    io.Check(ClutterShown <= 1);
    io.Field(ResearchPromptPending);
    // Its range depends on the length of the tip queue, so the check waits until TipQueueFields
    // has run.
    io.Field(TipCursor);
    io.Field(TipsPopupMode);
    io.Field(AttentionKind);
    io.Check(AttentionKind < AttentionKinds);
    io.Field(ExcludeJumpTechs);
    io.Field(ResearchSuspended);
    io.Raw(GlobalsReservedA, sizeof GlobalsReservedA);
    io.Raw(GlobalsReservedB, sizeof GlobalsReservedB);
    ObjectField(io, PromptState.object);
    PromptQueueFields(io);
    TipQueueFields(io);
    // The cursor is an index into the queue, the newest tip at most; 0 while the queue is empty.
    io.Check(TipCursor >= 0 && (TipCursor < static_cast<int32_t>(TipQueue.size()) || TipCursor == 0));
    TipStateFields(io);
    io.Field(CurrentDate.periodStartTime);
    io.Field(CurrentDate.nextDateUnitTime);
    io.Field(CurrentDate.nextMonthDate);
    io.Field(CurrentDate.nextYearDate);
    io.Field(CurrentDate.yearCount);
    io.Field(CurrentDate.currentDate);
    io.Field(RandomEventMask);
    io.Field(GlobalsReservedWord);
    io.Field(PromptState.index);
    // One past the last entry is accepted: a queue of 3 allows 0 to 3.
    io.Check(PromptState.index >= 0 && PromptState.index <= PromptQueueLength());
    io.Field(PromptState.manualFire);
    io.Field(PromptState.hold);
    io.Field(PromptState.battleWaiting);
    io.Field(PromptState.ordersWaiting);
    io.Field(PromptState.conversationWaiting);
    io.Field(SavedTimeStop);
    io.Field(GameOverFlag);
    io.Field(PromptState.state);
    io.Check(PromptState.state <= PromptDateUnit);
    io.Field(CurrentDate.yearlyUpdateDate);
    io.Field(ConfigurationPrompted);
    io.Field(PromptWaiting);
}

}  // namespace

void SaveGameGlobals(FieldWriter& io) { GameGlobalsFields(io); }

bool LoadGameGlobals(FieldReader& io) {
    GameGlobalsFields(io);
    return !io.Failed();
}
