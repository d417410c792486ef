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

TEST(FieldIo, ShortOrOutOfRangeDataFails) {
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
    EXPECT_FALSE(w.Failed());
    FieldReader r(written);
    Fields(r, in);
    EXPECT_TRUE(r.Failed());
    EXPECT_FALSE(r.Has(1));
}

}  // namespace
