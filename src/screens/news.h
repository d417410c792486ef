// The news of the event line: what every subsystem calls to report to the player (post a message
// now, queue one behind the others), the message kinds, and the line's upkeep the game's update
// and attention cycle run. The line's and the log's records stay inside screens/message_log.
#pragma once
#include <cstdint>

class SpaceObject;

constexpr int32_t EventLineTextSize = 128;  // at most 127 characters shown

// Message kinds: how a message shown on the line behaves when another one displaces it.
enum MessageKind : int8_t {
    MessageQueued = 0,  // goes to the back of the queue; NextEventMessage(1) does not show it
    MessageNews = 1,    // goes back to the front of the queue
    MessageAttackReady = 2,
    MessageStatus = 3,  // replaced in place by the next status line
};

void PostEventMessage(const char* text, uint32_t colour, uint32_t colour2, int32_t kind, int32_t tip, int32_t category,
                      SpaceObject* object);
void QueueEventMessage(const char* text, uint32_t colour, uint32_t colour2, int32_t tip, int32_t category,
                       SpaceObject* object);
// Logs the shown message and shows the next queued one; with onlyKinded a kind-0 message at the
// front is left waiting and the line is cleared.
void NextEventMessage(int32_t onlyKinded);
// Replaces the shown text when the line shows a message of this category with another text.
void UpdateEventMessageText(int32_t category, const char* text);
// Empties the line (text and object none, kind 0).
void ClearEventLine();
// Forgets queued objects that are no longer live (or no longer exist); their messages keep the
// position. Safe after the date unit's deletions.
void MessageLogPurge();
// The same for the object of the shown message.
void EventLineForgetDeadObject();
// Empties the line, the queue and the log (a new game or a load).
void MessageLogReset();
