/*
 * Runs one templated field list through both a writer and a reader, so a single description fixes
 * the byte layout and the values read back. The writer is built either to append to a vector or
 * with an expected size, and both forms must yield identical bytes. A failure sticks: a failed
 * writer adds nothing more, and a failed reader stays failed.
 */
#include "engine/field_io.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    uint8_t a = 0;
    int16_t b = 0;
    uint32_t c = 0;
    int32_t wide = 0;  // kept as int, stored as one byte
    char text[4] = {};
};

template <class Io>
void Fields(Io& io, Sample& s) {
    io.Field(s.a);
    io.Field(s.b);
    io.Field(s.c);
    // The int is narrowed to one byte, so -5 is stored as 0xFB and has to be sign-extended when
    // read.
    io.template As<int8_t>(s.wide);
    io.Raw(s.text, sizeof s.text);
    io.Check(s.a < 200);
}

TEST(FieldIo, OneListWritesAndReadsTheSameBytes) {
    Sample out{7, -2, 0x01020304u, -5, {'a', 'b', 'c', 0}};
    std::vector<uint8_t> bytes;
    FieldWriter w(&bytes);
    Fields(w, out);
    ASSERT_FALSE(w.Failed());
    // Values go low byte first with no padding: -2 becomes FE FF, and a record takes 1 + 2 + 4 + 1
    // + 4 = 12 bytes.
    const std::vector<uint8_t> expected = {7, 0xFE, 0xFF, 4, 3, 2, 1, 0xFB, 'a', 'b', 'c', 0};
    EXPECT_EQ(bytes, expected);

    Sample in;
    FieldReader r(bytes);
    Fields(r, in);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(in.a, 7);
    EXPECT_EQ(in.b, -2);
    EXPECT_EQ(in.c, 0x01020304u);
    EXPECT_EQ(in.wide, -5);
    EXPECT_STREQ(in.text, "abc");
    EXPECT_EQ(r.Remaining(), 0u);
}

// The cursor writer, with room made ahead, writes what the appending one writes: from a buffer
// already holding bytes, growing past the room it started with, and nothing after a failure.
TEST(FieldIo, TheCursorWriterWritesTheSameBytesAsTheAppendingOne) {
    struct Case {
        const char* name;
        size_t expected;
        int samples;
        size_t rawBytes;
    };
    // Byte totals against the expected size: 20 x 12 + 100 = 340 fits in 4096, 200 x 12 + 3 = 2403
    // outgrows 1, and 12 + 5000 outgrows 64 in one call.
    const Case cases[] = {
        {"room for all", 4096, 20, 100},
        {"room for a little", 1, 200, 3},
        {"one raw block past the room", 64, 1, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> raw(c.rawBytes);
        for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 13);
        const auto write = [&](FieldWriter& w) {
            for (int i = 0; i < c.samples; ++i) {
                Sample s{static_cast<uint8_t>(i), static_cast<int16_t>(-i), 0x01020304u * static_cast<uint32_t>(i),
                         i - 50, {'x', 'y', static_cast<char>(i), 0}};
                Fields(w, s);
            }
            w.Raw(raw.data(), raw.size());
        };
        std::vector<uint8_t> appended = {9, 8, 7};
        FieldWriter plain(&appended);
        write(plain);
        std::vector<uint8_t> cursor = {9, 8, 7};
        {
            FieldWriter w(&cursor, c.expected);
            write(w);
            // Written counts this writer's bytes only, hence the 3 bytes already in the vector are
            // taken off.
            EXPECT_EQ(w.Written(), appended.size() - 3);
            w.Finish();
            EXPECT_EQ(cursor, appended);
            // Written on after Finish, trimmed again at the writer's end.
            uint32_t more = 0xA1B2C3D4u;
            w.Field(more);
        }
        appended.insert(appended.end(), {0xD4, 0xC3, 0xB2, 0xA1});
        EXPECT_EQ(cursor, appended);

        std::vector<uint8_t> failed;
        FieldWriter w(&failed, c.expected);
        uint8_t first = 1;
        w.Field(first);
        w.Fail();
        write(w);
        w.Finish();
        EXPECT_EQ(failed, std::vector<uint8_t>{1});
    }
}

TEST(FieldIo, ShortOrOutOfRangeDataFails) {
    // One byte is left after a, too few for the 16-bit b, so c keeps its default.
    std::vector<uint8_t> bytes = {7, 1};
    Sample in;
    FieldReader shortRead(bytes);
    Fields(shortRead, in);
    EXPECT_TRUE(shortRead.Failed());
    EXPECT_EQ(in.c, 0u);

    Sample bad{250, 0, 0, 0, {}};
    std::vector<uint8_t> written;
    FieldWriter w(&written);
    Fields(w, bad);
    // Writing 250 does not trip the a < 200 check; only reading it back does.
    EXPECT_FALSE(w.Failed());
    FieldReader r(written);
    Fields(r, in);
    EXPECT_TRUE(r.Failed());
    EXPECT_FALSE(r.Has(1));
}

}  // namespace
