#include <string>

#include "seeds/seed_registry.h"
#include "writers/byte_buffer.h"

namespace {

void Zeros(writers::ByteBuffer& b, size_t n) {
    for (size_t i = 0; i < n; ++i) b.U8(0);
}

// A combat log with `lines` lines of short texts.
void Log(writers::ByteBuffer& b, int lines) {
    b.I32(-1);
    b.U32(static_cast<uint32_t>(lines % 16));
    for (int column = 0; column < 3; ++column)
        for (int slot = 0; slot < 16; ++slot) b.FixedText(slot < lines ? "Line " + std::to_string(slot) : "", 32);
    for (int slot = 0; slot < 32; ++slot) b.U16(slot < lines || (slot >= 16 && slot - 16 < lines) ? 0xF800 : 0);
    b.U32(static_cast<uint32_t>(16 - lines));
}

// Block 10: the log, the globals, one label on unit 1, the cursor, then the lists.
std::vector<uint8_t> Block(int lines, bool battle) {
    writers::ByteBuffer b;
    Log(b, lines);
    b.U32(0);  // current attack
    b.I32(battle ? 3 : 0);
    b.U32(0);  // battle flag
    for (int i = 0; i < 10; ++i) b.U8(i == 0 && battle ? 1 : 0);
    Zeros(b, 10);
    for (int i = 0; i < 10; ++i) b.U8(i == 0 && battle ? 57 : 0);
    for (int i = 0; i < 10; ++i) b.U8(i == 0 && battle ? 2 : 0);
    for (int i = 0; i < 20; ++i) b.I32(i == 0 || i == 10 ? 120 : 0);
    for (int i = 0; i < 10; ++i) b.FixedText(i == 0 && battle ? "(12) 100%" : "", 32);
    b.U8(battle ? 1 : 0);
    b.I32(battle ? 1 : 0);  // step cursor
    for (int i = 0; i < 10; ++i) b.U32(i == 0 && battle ? 1 : 0);
    if (!battle) {
        Zeros(b, 12);
        return b.Data();
    }
    b.U32(2);
    // A shot of unit 1 at unit 2, its hit landing.
    b.U32(1);
    b.U32(0);
    b.U16(30);
    b.U16(1);
    b.U32(0x11);
    b.U16(0);
    b.U16(4);
    b.U32(18);
    b.U32(14);
    b.U16(6);
    b.U16(4);
    b.U16(2);
    b.U16(2);
    b.I32(-3);
    b.I32(2);
    b.U32(0);
    b.U32(2);
    b.U32(0);
    b.U32(1);
    b.U8(0);
    b.U8(7);
    b.U8(1);
    b.U8(1);
    // A blast on unit 3.
    b.U32(0);
    b.U32(3);
    b.U32(0);
    b.U16(12);
    b.U16(3);
    b.U16(12);
    b.U16(1);
    b.U32(0x09);
    b.U16(0);
    b.U16(4);
    b.U32(12);
    b.U32(0);
    b.U16(9);
    b.U16(0);
    b.U16(1);
    b.U16(1);
    b.I32(0);
    b.I32(0);
    b.U32(0);
    b.U32(0);
    b.U32(1);
    b.U32(1);
    b.U8(0);
    b.U8(1);
    b.U8(1);
    b.U8(1);
    // Unit 4's munitions waiting.
    b.U32(1);
    b.U32(4);
    b.U32(0);
    b.U16(40);
    b.U16(0);
    b.U32(0);  // no intercepts
    return b.Data();
}

SeedList ShotsSeeds() { return {Block(0, false), Block(3, true), Block(16, true)}; }

}  // namespace

QUORVANE_SEEDS(shots, ShotsSeeds);
