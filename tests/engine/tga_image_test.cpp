/*
 * Feeds small TGA files, built in memory by the writer and then patched byte by byte, to the two
 * loaders: LoadTGA, which gives 8-bit RGB, and LoadTGAItems, which gives display pixels. Refusals
 * come in two kinds, and the tests keep them apart. Some files quietly give an empty result, while
 * others end in a fatal error whose text FatalMessage captures.
 */
#include "engine/tga_image.h"

#include <gtest/gtest.h>

#include "engine/pixel_format.h"
#include "support/byte_file.h"
#include "writers/tga_writer.h"

using testfiles::ByteFile;
using testfiles::FatalMessage;

namespace {

// 2 x 2: top row red, green; bottom row blue, white.
writers::Picture Square() {
    writers::Picture p(2, 2);
    p.Set(0, 0, 255, 0, 0);
    p.Set(1, 0, 0, 255, 0);
    p.Set(0, 1, 0, 0, 255);
    p.Set(1, 1, 255, 255, 255);
    return p;
}

std::vector<uint8_t> Load(const std::vector<uint8_t>& bytes, int32_t* w = nullptr, int32_t* h = nullptr) {
    const ByteFile file(bytes);
    return LoadTGA("test.tga", file.get(), w, h);
}

// Three bytes per pixel in red, green, blue order, with the top row first.
const std::vector<uint8_t> SquareRgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

}  // namespace

TEST(TgaImage, RowsComeOutTopFirstWhicheverWayTheyAreStored) {
    // Descriptor 0 stores the bottom row first: the reader flips it; 0x20 keeps the stored order.
    for (const bool topFirst : {false, true}) {
        const std::vector<uint8_t> bytes = writers::WriteTga(Square(), 24, topFirst);
        EXPECT_EQ(bytes[17], topFirst ? 0x20 : 0);
        int32_t w = 0, h = 0;
        EXPECT_EQ(Load(bytes, &w, &h), SquareRgb) << "topFirst " << topFirst;
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
    }
    // The bottom-up file's first stored row is the picture's bottom row.
    const std::vector<uint8_t> bottomUp = writers::WriteTga(Square(), 24, false);
    // Pixels start after the 18-byte header and TGA stores blue first, so 255, 0, 0 is the blue
    // pixel here, not the red one.
    EXPECT_EQ(std::vector<uint8_t>(bottomUp.begin() + 18, bottomUp.begin() + 21), (std::vector<uint8_t>{255, 0, 0}));
}

TEST(TgaImage, SixteenAndThirtyTwoBitPixelsBecomeEightBitRgb) {
    EXPECT_EQ(Load(writers::WriteTga(Square(), 32)), SquareRgb);  // alpha dropped

    // 16 bits: 5 bits per channel shifted left by 3; bit 15 ignored.
    writers::Picture two(2, 1);
    // Only the header of this file matters, since all four pixel bytes are overwritten below. Each
    // pixel is stored low byte first.
    std::vector<uint8_t> bytes = writers::WriteTga(two, 16);
    bytes[18] = 0xFF;
    bytes[19] = 0x7F;  // 0x7FFF
    bytes[20] = 0x00;
    bytes[21] = 0x80;  // 0x8000
    // A full channel is 31, and 31 x 8 = 248: the low three bits stay zero, so white does not
    // reach 255. The second pixel has only bit 15 set and comes out black.
    EXPECT_EQ(Load(bytes), (std::vector<uint8_t>{248, 248, 248, 0, 0, 0}));
}

TEST(TgaImage, LoadTgaItemsGivesDisplayPixels) {
    // Stored bottom row first, so the flip is checked on this path too.
    const ByteFile file(writers::WriteTga(Square(), 24, false));
    int32_t w = 0, h = 0;
    uint16_t* picture = LoadTGAItems("test.tga", file.get(), &w, &h);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(picture[0], ToDisplayPixel(Rgb565(255, 0, 0)));
    EXPECT_EQ(picture[1], ToDisplayPixel(Rgb565(0, 255, 0)));
    EXPECT_EQ(picture[2], ToDisplayPixel(Rgb565(0, 0, 255)));
    EXPECT_EQ(picture[3], 0xFFFF);
    // The pixels belong to the caller, who hands them back through FreeTgaPicture.
    FreeTgaPicture(picture);
}

TEST(TgaImage, OtherFormsAndShortFilesGiveNoneWithoutAMessage) {
    const std::vector<uint8_t> good = writers::WriteTga(Square());
    // Works on a fresh copy each time, so each patched case differs from the good file in a single
    // byte.
    const auto patched = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"run-length compressed (type 10)", patched(2, 10)},
        {"colour mapped", patched(1, 1)},
        {"image id", patched(0, 4)},
        {"non-zero origin", patched(8, 1)},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"no bytes", {}},
    };
    for (const auto& [what, file_bytes] : cases) {
        const std::vector<uint8_t>& bytes = file_bytes;
        // Starts non-empty: an empty vector afterwards shows that the load returned and assigned
        // its result.
        std::vector<uint8_t> rgb{1};
        int32_t w = -7;
        EXPECT_EQ(FatalMessage([&] { rgb = Load(bytes, &w); }), "") << what;
        EXPECT_TRUE(rgb.empty()) << what;
        // Load read from a file of its own, so the second loader gets a new one that starts at the
        // first byte.
        const ByteFile file(bytes);
        EXPECT_EQ(LoadTGAItems("t", file.get(), nullptr, nullptr), nullptr) << what;
    }
    // A huge claimed size with no pixels behind it is a short read, not an allocation.
    std::vector<uint8_t> huge = patched(12, 0xFF);
    // Bytes 12 to 15 hold width and height, low byte first, so this claims 65535 x 65535, about
    // 4.3 billion pixels.
    huge[13] = huge[14] = huge[15] = 0xFF;
    EXPECT_TRUE(Load(huge).empty());
}

TEST(TgaImage, UnsupportedPixelSizesAndEmptyPicturesEndTheGame) {
    const std::vector<uint8_t> good = writers::WriteTga(Square());
    // Each pair is a header offset and its new value: byte 16 is the bits per pixel, 12 and 14 are
    // the low bytes of width and height.
    for (const auto& [at, value] : std::vector<std::pair<size_t, uint8_t>>{{16, 8}, {16, 15}, {12, 0}, {14, 0}}) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        // Clearing the high byte as well makes the whole 16-bit size zero.
        if (at == 12 || at == 14) bytes[at + 1] = 0;
        EXPECT_EQ(FatalMessage([&] { Load(bytes); }), "Must be an uncompressed 16, 24 or 32-bit RGB color file")
            << "byte " << at << " = " << int(value);
    }
    EXPECT_EQ(FatalMessage([] { LoadTGA("/nonexistent/picture.tga", nullptr, nullptr, nullptr); }),
              "LoadTGA: Unable to open file");
}
