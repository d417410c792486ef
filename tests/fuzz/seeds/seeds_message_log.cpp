/*
 * Takes its inputs from the game's own message log: it fills the global log and saves it before
 * and after, through a temporary file.
 */
#include <cstdio>

#include "engine/binary_io.h"
#include "screens/message_log.h"
#include "seeds/seed_registry.h"

namespace {

std::vector<uint8_t> SavedLog() {
    FILE* const file = std::tmpfile();
    if (!file) return {};
    FileWriter writer(file);
    MessageLogSave(writer);
    // The write position is the saved size, so it has to be read before the rewind.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(read);
    return bytes;
}

SeedList MessageLogSeeds() {
    MessageLogInit();
    ClearEventLine();
    // Saved before the first post, because the later messages change the same log.
    const std::vector<uint8_t> empty = SavedLog();
    PostEventMessage("2201.03: A colony was founded!", 0xFFFF, 0x8410, 1, 0, 1, nullptr);
    for (int i = 0; i < 5; ++i) QueueEventMessage("2201.04: News from the frontier", 0x07E0, 0x8410, 3, 1, nullptr);
    // Three steps for five queued messages, so the queue is not stepped once per message.
    for (int i = 0; i < 3; ++i) NextEventMessage(0);
    PostEventMessage("2201.05: 2 units await orders", 0xF800, 0x8410, 3, 0, 4, nullptr);
    PostEventMessage("2201.05: Incoming transmission", 0xF800, 0x8410, 1, 0, 6, nullptr);
    return {empty, SavedLog()};
}

}  // namespace

QUORVANE_SEEDS(message_log, MessageLogSeeds);
