// The news channel of the main screen: the event line (the one message shown in the console) and
// the message log record (a queue of 16 waiting messages and a ring of the last 16 shown ones).
// Every subsystem reports through screens/news.h; the console, the log popup and saved games read
// the records here.
#pragma once
#include <cstdint>

#include "screens/news.h"

class FileReader;
class FileWriter;
class FieldReader;
class FieldWriter;
class SpaceObject;
struct Destination;

constexpr int32_t MessageSlots = 16;
constexpr uint32_t MessageSlotMask = 15;
constexpr int32_t MessageTextSize = 96;  // at most 95 characters queued or logged
// Bytes of the saved message-log record; the queue objects follow it as references.
constexpr uint32_t MessageLogImageBytes = 3528;

struct EventLineRecord {
    char buffer[EventLineTextSize] = {};
    // The buffer while a message is shown; null while the line is empty.
    const char* text = nullptr;
    uint32_t colour = 0;
    uint32_t colour2 = 0;  // 0: the text does not flash
    int8_t kind = 0;
    int8_t hasPosition = 0;
    int32_t x = 0;
    int32_t y = 0;
    SpaceObject* object = nullptr;
    // Set whenever a new message is put on the line; the centre-on-event button clears it.
    uint8_t changed = 0;
};

// The line's attention category is the game update's AttentionKind (shell/game_update.h).
extern EventLineRecord EventLine;

// Field order and widths are those of the saved image (offsets in MessageLogImageBytes).
struct MessageLogRecord {
    uint32_t queueHead = 15;  // slot before the first queued message
    uint32_t queueTail = 0;   // slot after the last queued message
    char queueTexts[MessageSlots][MessageTextSize] = {};
    uint16_t queueColours[MessageSlots] = {};
    uint16_t queueColours2[MessageSlots] = {};
    uint8_t queueCategories[MessageSlots] = {};
    uint8_t queueTips[MessageSlots] = {};
    uint8_t queueHasPosition[MessageSlots] = {};
    int32_t queueX[MessageSlots] = {};
    int32_t queueY[MessageSlots] = {};
    uint32_t logHead = 15;  // slot before the oldest entry
    uint32_t logTail = 0;   // next slot to write
    uint32_t logFree = 16;
    char logTexts[MessageSlots][MessageTextSize] = {};
    uint16_t logColours[MessageSlots] = {};
    uint8_t logHasPosition[MessageSlots] = {};
    int32_t logX[MessageSlots] = {};
    int32_t logY[MessageSlots] = {};
    int8_t queueKinds[MessageSlots] = {};
    uint32_t queueFree = 16;
    // Not part of the image: saved as object references.
    SpaceObject* queueObjects[MessageSlots] = {};
};

extern MessageLogRecord MessageLog;

// Event line (posting, queueing and its upkeep are in screens/news.h).
// The text to draw now (null when none) and its colour in the current flash phase.
const char* GetEventLineText(uint16_t* outColour);
// 1 when the shown message has a position; the destination then holds it.
int32_t GetEventLinePosition(Destination* out);
// The game update's attention hold (its prompt flag); ReadOnlyArgument only reads.
int32_t AttentionHold(int32_t value);

// Message log record.
void MessageLogInit();
void MessageLogPush(const char* text, uint32_t colour, uint32_t colour2, int32_t kind, int32_t tip, int32_t category,
                    int32_t hasPosition, int32_t x, int32_t y, SpaceObject* object);
void MessageLogPushObject(const char* text, uint32_t colour, uint32_t colour2, int32_t kind, int32_t tip,
                          int32_t category, SpaceObject* object);
int32_t MessageLogQueueEmpty();
int32_t MessageLogQueueCount();
int32_t MessageLogHasKind3();
const char* MessageLogPeekText();
uint16_t MessageLogPeekColour();
uint16_t MessageLogPeekColour2();
int32_t MessageLogPeekKind();
int32_t MessageLogPeekTip();
int32_t MessageLogPeekCategory();
int32_t MessageLogPeekPosition(Destination* out);
void MessageLogPop();
void MessageLogAppend(const char* text, uint32_t colour, int32_t hasPosition, int32_t x, int32_t y);
int32_t MessageLogCount();
// Entry i (0 = oldest); null and no colour for an index outside the log.
const char* MessageLogGetText(int32_t i, uint16_t* outColour);
int32_t MessageLogGetPosition(int32_t i, Destination* out);

// The record's 3,528-byte image field by field, then the 16 queue objects as references.
void MessageLogSave(FileWriter& file);
// False (and the log emptied) when the file is short or holds a count, index, kind or category
// the log cannot take.
bool MessageLogLoad(FileReader& file);
// The same inside a saved-game block.
void MessageLogSave(FieldWriter& io);
bool MessageLogLoad(FieldReader& io);
