// The texts waiting in the message log's queue, one a line, taken off the queue: what a step
// announced.
#pragma once
#include <string>

#include "screens/message_log.h"

namespace testnews {

inline std::string TakeQueuedTexts() {
    std::string all;
    while (!MessageLogQueueEmpty()) {
        all += MessageLogPeekText();
        all += "\n";
        MessageLogPop();
    }
    return all;
}

}  // namespace testnews
