// The message log's saved image (block 16 of a saved game), read from whatever bytes the fuzzer
// makes; a loaded log is then walked and moved on, so a bad count or index would show.
#include <cstdio>

#include "command/destination.h"
#include "engine/binary_io.h"
#include "screens/message_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    FileReader reader(f);
    ClearEventLine();
    if (MessageLogLoad(reader)) {
        Destination where;
        for (int32_t i = 0; i < MessageLogCount(); ++i) {
            MessageLogGetText(i, nullptr);
            MessageLogGetPosition(i, &where);
        }
        MessageLogHasKind3();
        for (int32_t i = 0; i < 18; ++i) NextEventMessage(i & 1);
    }
    std::fclose(f);
    return 0;
}
