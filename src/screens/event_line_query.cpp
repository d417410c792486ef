/*
 * Reads the shared EventLine, where a null text means no message.
 */
#include "screens/event_line_query.h"

#include "screens/message_log.h"

bool EventLineHasMessage() { return EventLine.text != nullptr; }

int32_t EventLineMessageKind() { return EventLine.text ? EventLine.kind : -1; }
