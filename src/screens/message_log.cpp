/*
 * Moves messages from posting to the event line and on into the log. A message is shown at once by
 * PostEventMessage or waits in the queue until NextEventMessage takes it, and a text leaving the
 * line there is appended to the log. Queue and log are rings of 16 slots in one record, each with
 * a head before its first entry, a tail after its last and a free count. Objects are kept as plain
 * pointers, so MessageLogPurge and EventLineForgetDeadObject must drop those of deleted objects
 * before they are used. Saving and loading run through one field list.
 */
#include "screens/message_log.h"

#include <cstring>
#include <vector>

#include "command/destination.h"
#include "engine/app.h"
#include "engine/binary_io.h"
#include "engine/field_io.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/tips.h"

EventLineRecord EventLine;
MessageLogRecord MessageLog;

namespace {

// Wraps in both directions: 15 + 1 gives slot 0, and 0 - 1, which overflows to the largest
// unsigned value, gives slot 15.
uint32_t Slot(uint32_t index) { return index & MessageSlotMask; }

// Every copy into a slot is bounded by the slot: longer texts are cut.
void CopyCut(char* destination, size_t size, const char* text) {
    if (!text) text = "";
    const size_t n = strnlen(text, size - 1);
    std::memcpy(destination, text, n);
    destination[n] = '\0';
}

void ShowText(const char* text) {
    CopyCut(EventLine.buffer, sizeof EventLine.buffer, text);
    EventLine.text = EventLine.buffer;
}

// A point outside the galaxy grid still centres somewhere: on star 1.
int32_t StarIndexAt(int32_t x, int32_t y) {
    const int32_t cell = GetGalaxyGridCell(x, y);
    return cell < 0 ? 1 : cell;
}

void FillDestination(Destination* out, SpaceObject* object, int32_t x, int32_t y) {
    if (!out) return;
    out->object = object;
    out->x = x;
    out->y = y;
    out->star = StarIndexAt(x, y);
}

// Without an object only hasPosition is cleared; x, y and object keep their old values, so the
// caller that displaces a message nulls the object itself.
void TakeObjectPosition(SpaceObject* object) {
    EventLine.hasPosition = object ? 1 : 0;
    if (!object) return;
    object->GetPosition(&EventLine.x, &EventLine.y);
    EventLine.object = object;
}

uint32_t QueueFront() { return Slot(MessageLog.queueHead + 1); }

}  // namespace

// Shows the text at once. A message already on the line is pushed into the queue, not logged, and
// comes back through NextEventMessage; only a status line replacing another status line overwrites
// it.
void PostEventMessage(const char* text, uint32_t colour, uint32_t colour2, int32_t kind, int32_t tip, int32_t category,
                      SpaceObject* object) {
    if (kind == MessageStatus) {
        if (EventLine.text && EventLine.kind == MessageStatus) {
            // A status line replaces the one shown without logging it.
            ShowText(text);
            EventLine.colour = colour;
            EventLine.colour2 = colour2;
            EventLine.kind = static_cast<int8_t>(kind);
            AttentionKind = static_cast<uint8_t>(category);
            EventLine.changed = 1;
            TakeObjectPosition(object);
            if (tip) QueueTip(tip, 1);
            return;
        }
        // With a status message already waiting in the queue, a new one is not shown or stored:
        // only its category takes effect.
        if (MessageLogHasKind3()) {
            AttentionKind = static_cast<uint8_t>(category);
            return;
        }
    }
    if (EventLine.text) {
        // This must run before the fields below are overwritten, since the line and AttentionKind
        // still describe the old message. Its tip is passed as 0 because it was queued when the
        // message was first shown. Unless its kind is MessageQueued, the old message goes to the
        // front of the queue and is the next one out.
        MessageLogPush(EventLine.text, EventLine.colour, EventLine.colour2, EventLine.kind, 0, AttentionKind,
                       EventLine.hasPosition, EventLine.x, EventLine.y, EventLine.object);
    }
    ShowText(text);
    EventLine.colour = colour;
    EventLine.colour2 = colour2;
    EventLine.kind = static_cast<int8_t>(kind);
    AttentionKind = static_cast<uint8_t>(category);
    EventLine.changed = 1;
    // The displaced message took its object along; the new one has only its own.
    EventLine.object = nullptr;
    TakeObjectPosition(object);
    if (tip) QueueTip(tip, 1);
}

void QueueEventMessage(const char* text, uint32_t colour, uint32_t colour2, int32_t tip, int32_t category,
                       SpaceObject* object) {
    MessageLogPushObject(text, colour, colour2, MessageQueued, tip, category, object);
}

// Logs the shown message, then takes the first one waiting. With onlyKinded at 1 it stops at a
// message of kind MessageQueued, leaving that in the queue and the line empty.
void NextEventMessage(int32_t onlyKinded) {
    if (EventLine.text)
        MessageLogAppend(EventLine.text, EventLine.colour, EventLine.hasPosition, EventLine.x, EventLine.y);
    if (MessageLogQueueEmpty() || (onlyKinded == 1 && MessageLogPeekKind() == MessageQueued)) {
        EventLine.text = nullptr;
        EventLine.kind = 0;
        return;
    }
    // The peeks below read the front slot, so they must all come before MessageLogPop, which moves
    // the front on to the next message.
    ShowText(MessageLogPeekText());
    EventLine.colour = MessageLogPeekColour();
    EventLine.colour2 = MessageLogPeekColour2();
    EventLine.kind = static_cast<int8_t>(onlyKinded == 1 ? MessageLogPeekKind() : 0);
    Destination where;
    EventLine.hasPosition = static_cast<int8_t>(MessageLogPeekPosition(&where));
    EventLine.x = where.x;
    EventLine.y = where.y;
    EventLine.object = where.object;
    EventLine.changed = 1;
    AttentionKind = static_cast<uint8_t>(MessageLogPeekCategory());
    const int32_t tip = MessageLogPeekTip();
    MessageLogPop();
    if (onlyKinded == 0) AttentionHold(1);
    if (tip) QueueTip(tip, 1);
}

// Changes the wording of the shown message only if it belongs to the given category. The old
// wording goes to the log, while colours, position and object stay as they are.
void UpdateEventMessageText(int32_t category, const char* text) {
    if (!EventLine.text || AttentionKind != category || !text) return;
    // Compared as it would be shown, so a long text does not count as new at every call.
    char cut[EventLineTextSize];
    CopyCut(cut, sizeof cut, text);
    if (std::strcmp(EventLine.buffer, cut) == 0) return;
    MessageLogAppend(EventLine.text, EventLine.colour, EventLine.hasPosition, EventLine.x, EventLine.y);
    ShowText(cut);
}

const char* GetEventLineText(uint16_t* outColour) {
    if (outColour) {
        uint32_t colour = EventLine.colour;
        // A second colour of 0 means no flashing; otherwise it is used in the phase where Blink(0)
        // is false.
        if (EventLine.colour2 != 0 && !Blink(0)) colour = EventLine.colour2;
        *outColour = static_cast<uint16_t>(colour);
    }
    return EventLine.text;
}

int32_t GetEventLinePosition(Destination* out) {
    // The destination is filled even when the result is 0, so callers must go by the result and
    // not by the contents.
    FillDestination(out, EventLine.object, EventLine.x, EventLine.y);
    return EventLine.hasPosition ? 1 : 0;
}

int32_t AttentionHold(int32_t value) {
    if (value != ReadOnlyArgument) PromptWaiting = static_cast<uint8_t>(value);
    return PromptWaiting;
}

void ClearEventLine() {
    // A null text is what marks the line as empty; the buffer, colours and position are left
    // behind and mean nothing until the next message.
    EventLine.text = nullptr;
    EventLine.object = nullptr;
    EventLine.kind = 0;
}

void MessageLogInit() {
    MessageLogReset();
    std::memset(MessageLog.queueTexts, 0, sizeof MessageLog.queueTexts);
}

void MessageLogReset() {
    // With head 15 and tail 0, the first entry is written to slot 0 and read from Slot(15 + 1),
    // also 0. Equal distances between head and tail occur both when empty and when full, so the
    // free counts decide which it is. Old texts may stay, as a count of 0 hides them.
    MessageLog.queueHead = 15;
    MessageLog.queueTail = 0;
    MessageLog.queueFree = MessageSlots;
    MessageLog.logHead = 15;
    MessageLog.logTail = 0;
    MessageLog.logFree = MessageSlots;
    for (int32_t i = 0; i < MessageSlots; ++i) {
        MessageLog.queueObjects[i] = nullptr;
        MessageLog.queueHasPosition[i] = 0;
        MessageLog.queueCategories[i] = 0;
    }
}

void MessageLogPush(const char* text, uint32_t colour, uint32_t colour2, int32_t kind, int32_t tip, int32_t category,
                    int32_t hasPosition, int32_t x, int32_t y, SpaceObject* object) {
    MessageLogRecord& log = MessageLog;
    // A full queue drops the new message, whatever its kind, and the caller is not told.
    if (log.queueFree == 0) return;
    uint32_t slot;
    // MessageQueued joins at the back, other kinds at the front. In a fresh queue a front push
    // writes slot 15 and moves the head to 14, so QueueFront gives 15; a back push then writes
    // slot 0 and comes out second.
    if (kind != MessageQueued) {
        slot = Slot(log.queueHead);
        log.queueHead = Slot(log.queueHead - 1);
    } else {
        slot = Slot(log.queueTail);
        log.queueTail = Slot(log.queueTail + 1);
    }
    CopyCut(log.queueTexts[slot], MessageTextSize, text);
    log.queueColours[slot] = static_cast<uint16_t>(colour);
    log.queueColours2[slot] = static_cast<uint16_t>(colour2);
    log.queueKinds[slot] = static_cast<int8_t>(kind);
    log.queueTips[slot] = static_cast<uint8_t>(tip);
    log.queueCategories[slot] = static_cast<uint8_t>(category);
    log.queueHasPosition[slot] = static_cast<uint8_t>(hasPosition ? 1 : 0);
    log.queueX[slot] = x;
    log.queueY[slot] = y;
    log.queueObjects[slot] = object;
    --log.queueFree;
}

void MessageLogPushObject(const char* text, uint32_t colour, uint32_t colour2, int32_t kind, int32_t tip,
                          int32_t category, SpaceObject* object) {
    int32_t x = 0, y = 0;
    // The position is taken at the time of queueing, so the message keeps pointing there if the
    // object moves or is deleted.
    if (object) object->GetPosition(&x, &y);
    MessageLogPush(text, colour, colour2, kind, tip, category, object ? 1 : 0, x, y, object);
}

int32_t MessageLogQueueEmpty() { return MessageLog.queueFree >= MessageSlots ? 1 : 0; }

int32_t MessageLogQueueCount() { return MessageSlots - static_cast<int32_t>(MessageLog.queueFree); }

int32_t MessageLogHasKind3() {
    // Walks from the front over the used slots only, since a popped slot still holds its old kind.
    for (int32_t i = 0; i < MessageLogQueueCount(); ++i)
        if (MessageLog.queueKinds[Slot(MessageLog.queueHead + 1 + i)] == MessageStatus) return 1;
    return 0;
}

// This and the two colour peeks do not test for an empty queue and would then return a stale slot;
// check MessageLogQueueEmpty first. The other peeks return 0 when it is empty.
const char* MessageLogPeekText() { return MessageLog.queueTexts[QueueFront()]; }
uint16_t MessageLogPeekColour() { return MessageLog.queueColours[QueueFront()]; }
uint16_t MessageLogPeekColour2() { return MessageLog.queueColours2[QueueFront()]; }

int32_t MessageLogPeekKind() { return MessageLogQueueEmpty() ? 0 : MessageLog.queueKinds[QueueFront()]; }
int32_t MessageLogPeekTip() { return MessageLogQueueEmpty() ? 0 : MessageLog.queueTips[QueueFront()]; }
int32_t MessageLogPeekCategory() { return MessageLogQueueEmpty() ? 0 : MessageLog.queueCategories[QueueFront()]; }

int32_t MessageLogPeekPosition(Destination* out) {
    if (MessageLogQueueEmpty()) return 0;
    const uint32_t slot = QueueFront();
    if (!MessageLog.queueHasPosition[slot]) return 0;
    FillDestination(out, MessageLog.queueObjects[slot], MessageLog.queueX[slot], MessageLog.queueY[slot]);
    return 1;
}

void MessageLogPop() {
    if (MessageLogQueueEmpty()) return;
    // Only the head and the count change. The slot keeps its data, object pointer included, until
    // it is reused.
    MessageLog.queueHead = Slot(MessageLog.queueHead + 1);
    ++MessageLog.queueFree;
}

namespace {
// An object that has been deleted is no longer listed; it is never looked at through its pointer.
bool IsListedLiveObject(const SpaceObject* object) {
    return ObjectListIndex(object) > 0 && IsLiveObject(object);
}
}  // namespace

// Goes over the 16 slots, popped ones too, as stale pointers remain there and would otherwise be
// saved. The message itself stays, with its text and stored position.
void MessageLogPurge() {
    for (SpaceObject*& object : MessageLog.queueObjects)
        if (object && !IsListedLiveObject(object)) object = nullptr;
}

void EventLineForgetDeadObject() {
    if (EventLine.object && !IsListedLiveObject(EventLine.object)) EventLine.object = nullptr;
}

void MessageLogAppend(const char* text, uint32_t colour, int32_t hasPosition, int32_t x, int32_t y) {
    MessageLogRecord& log = MessageLog;
    // Unlike the queue, a full log gives up its oldest entry. After 16 appends the head is 15 and
    // the tail 0; the 17th moves the head to 0, overwrites slot 0 and leaves slot 1 as the oldest.
    if (log.logFree == 0) {
        log.logHead = Slot(log.logHead + 1);
        log.logFree = 1;
    }
    const uint32_t slot = Slot(log.logTail);
    CopyCut(log.logTexts[slot], MessageTextSize, text);
    log.logColours[slot] = static_cast<uint16_t>(colour);
    log.logHasPosition[slot] = static_cast<uint8_t>(hasPosition ? 1 : 0);
    log.logX[slot] = x;
    log.logY[slot] = y;
    log.logTail = Slot(log.logTail + 1);
    --log.logFree;
}

int32_t MessageLogCount() { return MessageSlots - static_cast<int32_t>(MessageLog.logFree); }

const char* MessageLogGetText(int32_t i, uint16_t* outColour) {
    if (i < 0 || i >= MessageLogCount()) return nullptr;
    const uint32_t slot = Slot(MessageLog.logHead + static_cast<uint32_t>(i) + 1);
    if (outColour) *outColour = MessageLog.logColours[slot];
    return MessageLog.logTexts[slot];
}

int32_t MessageLogGetPosition(int32_t i, Destination* out) {
    if (i < 0 || i >= MessageLogCount()) return 0;
    const uint32_t slot = Slot(MessageLog.logHead + static_cast<uint32_t>(i) + 1);
    if (!MessageLog.logHasPosition[slot]) return 0;
    // The log stores no object, so an entry leads only to the place and its star.
    FillDestination(out, nullptr, MessageLog.logX[slot], MessageLog.logY[slot]);
    return 1;
}

namespace {

template <class Io>
void Texts(Io& io, char (&texts)[MessageSlots][MessageTextSize]) {
    for (auto& text : texts) {
        io.Raw(text, MessageTextSize);
        // A text read from a file may lack its terminator, and later readers treat the slot as a C
        // string.
        if (Io::kReading) text[MessageTextSize - 1] = '\0';
    }
}

// The saved image, MessageLogImageBytes long; the queue's objects follow it as references.
template <class Io>
void Fields(Io& io, MessageLogRecord& log) {
    io.Field(log.queueHead);
    io.Field(log.queueTail);
    Texts(io, log.queueTexts);
    FieldArray(io, log.queueColours);
    FieldArray(io, log.queueColours2);
    FieldArray(io, log.queueCategories);
    FieldArray(io, log.queueTips);
    FieldArray(io, log.queueHasPosition);
    FieldArray(io, log.queueX);
    FieldArray(io, log.queueY);
    io.Field(log.logHead);
    io.Field(log.logTail);
    io.Field(log.logFree);
    Texts(io, log.logTexts);
    FieldArray(io, log.logColours);
    FieldArray(io, log.logHasPosition);
    FieldArray(io, log.logX);
    FieldArray(io, log.logY);
    FieldArray(io, log.queueKinds);
    io.Field(log.queueFree);
}

bool ImageIsConsistent(const MessageLogRecord& log) {
    // An index above 15 is refused here, as is a free count above 16, which would make the message
    // counts negative: 16 - 17 is -1.
    if (log.queueHead > MessageSlotMask || log.queueTail > MessageSlotMask || log.logHead > MessageSlotMask ||
        log.logTail > MessageSlotMask)
        return false;
    if (log.queueFree > MessageSlots || log.logFree > MessageSlots) return false;
    // The popups the attention cycle opens and the kinds' behaviour are tables over these.
    for (int32_t i = 0; i < MessageSlots; ++i) {
        if (log.queueKinds[i] < MessageQueued || log.queueKinds[i] > MessageStatus) return false;
        if (log.queueCategories[i] > 6) return false;
    }
    return true;
}

}  // namespace

void MessageLogSave(FieldWriter& io) {
    Fields(io, MessageLog);
    for (const SpaceObject* object : MessageLog.queueObjects) SaveObjectRef(io, object);
}

bool MessageLogLoad(FieldReader& io) {
    // Read into a copy: a damaged image must not leave half of it in the live log.
    MessageLogRecord log;
    Fields(io, log);
    for (SpaceObject*& object : log.queueObjects) object = LoadObjectRef(io);
    // Failure is tested once, after the reads. The live log is then emptied, not left as it was
    // before the load.
    if (io.Failed() || !ImageIsConsistent(log)) {
        MessageLogReset();
        return false;
    }
    MessageLog = log;
    return true;
}

void MessageLogSave(FileWriter& file) {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    MessageLogSave(io);
    file.Bytes(bytes.data(), bytes.size());
}

bool MessageLogLoad(FileReader& file) {
    // The block has a fixed size: 3528 bytes of fields plus 4 for each of the 16 object
    // references, 3592 together. It must match what the writer above produces.
    std::vector<uint8_t> bytes(MessageLogImageBytes + 4 * MessageSlots);
    if (!file.Bytes(bytes.data(), bytes.size())) {
        MessageLogReset();
        return false;
    }
    FieldReader io(bytes);
    return MessageLogLoad(io);
}
