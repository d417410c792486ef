/*
 * Builds GIF files in memory with the writer, runs them through ReadGif or LoadGifImage, and
 * checks the decoded indices, the picture details and the handling of damaged or foreign input.
 * Parse exposes the block list and the return value, which is the number of pictures or -1, while
 * Load also exercises the copy into a caller's buffer. Load prefills that buffer with 0xEE and the
 * size with -1, so a test can tell what was left alone. Warnings are checked through DebugLogged,
 * which switches the global debug log on and off around one call and so must not be nested.
 */
#include "engine/gif_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/messages.h"
#include "engine/random.h"
#include "support/byte_file.h"
#include "writers/gif_writer.h"

using testfiles::ByteFile;

namespace {

// What fn leaves in the debug log, where the reader's warnings go (never to standard error).
template <typename Fn>
std::string DebugLogged(Fn&& fn) {
    const std::string path = ::testing::TempDir() + "gif_debug.log";
    // The path is the same for each call, so text left by an earlier one could satisfy a later
    // search.
    std::remove(path.c_str());
    DebugLogOn = 1;
    EXPECT_TRUE(DebugLogOpen(path.c_str()));
    testing::internal::CaptureStderr();
    fn();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The log is closed before it is read back, so the stream below sees the complete text.
    DebugLogClose();
    DebugLogOn = 0;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each entry three different channel values, so swapped channels or entries show up. Entry 1
// is (1, 254, 7), and the 254 is what the colour map check below looks for. The products wrap at
// 256.
std::vector<uint8_t> Palette(int entries) {
    std::vector<uint8_t> p;
    for (int i = 0; i < entries; ++i) {
        p.push_back(static_cast<uint8_t>(i));
        p.push_back(static_cast<uint8_t>(255 - i));
        p.push_back(static_cast<uint8_t>(i * 7));
    }
    return p;
}

// The modulo keeps every index below colours, so a palette of that many entries covers them all.
// The i / 5 term shifts the sequence every five pixels: with 4 colours it starts 0, 3, 2, 1, 0, 0.
std::vector<uint8_t> Pattern(int w, int h, int colours) {
    std::vector<uint8_t> v(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 5) % colours);
    return v;
}

// A size of -1 survives only if the loader never stored one, which separates "no picture" from
// "picture decoded but not copied".
struct Loaded {
    std::vector<uint8_t> pixels;
    int32_t width = -1, height = -1;
};

// Loads into a destination of `capacity` bytes prefilled with 0xEE.
Loaded Load(const std::vector<uint8_t>& bytes, size_t capacity = 800 * 600) {
    Loaded out;
    out.pixels.assign(capacity, 0xEE);
    const ByteFile file(bytes);
    LoadGifImage(out.pixels.data(), capacity, file.get(), &out.width, &out.height);
    return out;
}

// Returns ReadGif's own result, so a test can see a failure and still inspect the blocks gathered
// before it.
int32_t Parse(const std::vector<uint8_t>& bytes, std::vector<GifBlock>* blocks) {
    const ByteFile file(bytes);
    return ReadGif(file.get(), blocks);
}

// Looks for the 0xEE fill from an offset to the end. The small palettes used with it have indices
// far below 0xEE, so a copied pixel cannot pass for fill.
bool Untouched(const std::vector<uint8_t>& v, size_t from) {
    for (size_t i = from; i < v.size(); ++i)
        if (v[i] != 0xEE) return false;
    return true;
}

}  // namespace

TEST(GifImage, Gif89aPictureFillsTheDestinationWithItsIndices) {
    const std::vector<uint8_t> indices = Pattern(16, 16, 16);
    // The capacity of 1000 exceeds the 256 pixels, which leaves 744 bytes to prove that the copy
    // stops at the end of the picture.
    const Loaded got = Load(writers::WriteGif(16, 16, indices, Palette(16)), 1000);
    EXPECT_EQ(got.width, 16);
    EXPECT_EQ(got.height, 16);
    EXPECT_EQ(std::vector<uint8_t>(got.pixels.begin(), got.pixels.begin() + 256), indices);
    EXPECT_TRUE(Untouched(got.pixels, 256));
}

TEST(GifImage, LzwRoundTripsThroughTableResetsAndCodeWidths) {
    // Enough noise to fill the 4096-entry table several times, every code width, 256 colours; and
    // small pictures at every minimum code size.
    SetRandomSeed(1234);
    std::vector<uint8_t> noise(300 * 200);
    for (uint8_t& v : noise) v = static_cast<uint8_t>(Random(256));
    std::vector<GifBlock> blocks;
    ASSERT_EQ(Parse(writers::WriteGif(300, 200, noise, Palette(256)), &blocks), 1);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data, noise);
    for (int colours : {2, 4, 8, 32, 128}) {
        const std::vector<uint8_t> indices = Pattern(37, 11, colours);
        // The vector is reused, so it is emptied to make blocks[0] this round's picture.
        blocks.clear();
        ASSERT_EQ(Parse(writers::WriteGif(37, 11, indices, Palette(colours)), &blocks), 1) << colours;
        EXPECT_EQ(blocks[0].data, indices) << colours;
        EXPECT_EQ(blocks[0].info.colourCount, colours < 4 ? 2 : colours);
    }
}

TEST(GifImage, CodeForTheEntryAboutToBeDefinedDecodesAsPreviousStringPlusItsFirstValue) {
    // 0 0 0 encodes as clear, 0, 6, end: code 6 is the entry the decoder is about to make.
    const std::vector<uint8_t> stream = writers::LzwEncode({0, 0, 0}, 2);
    std::vector<int> codes;
    // With a minimum code size of 2, clear is 4, end is 5 and the first free code is 6, so three
    // bits are enough for this whole stream. Stopping at four codes keeps the padding bits of the
    // last byte out of the result.
    for (int bit = 0; bit + 3 <= static_cast<int>(stream.size()) * 8 && codes.size() < 4; bit += 3) {
        int code = 0;
        // GIF packs codes from the lowest bit up, and a code may straddle two bytes. Here 4, 0, 6,
        // 5 pack into 0x84 and a low nibble of 0xB, with code 6 taking its last bit from the
        // second byte.
        for (int j = 0; j < 3; ++j) code |= ((stream[(bit + j) / 8] >> ((bit + j) % 8)) & 1) << j;
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<int>{4, 0, 6, 5}));
    std::vector<GifBlock> blocks;
    writers::GifWriter gif("89a", 3, 1, Palette(4));
    gif.Image(0, 0, 3, 1, {0, 0, 0});
    ASSERT_EQ(Parse(gif.Finish(), &blocks), 1);
    EXPECT_EQ(blocks[0].data, (std::vector<uint8_t>{0, 0, 0}));
}

TEST(GifImage, OddVersionIsReadAfterAWarning) {
    std::vector<uint8_t> bytes = writers::WriteGif(4, 4, Pattern(4, 4, 4), Palette(4));
    // Turns "89a" into "90a" and leaves the "GIF" signature intact, so the version is the one
    // thing wrong.
    bytes[3] = '9';
    bytes[4] = '0';
    Loaded got;
    const std::string warnings = DebugLogged([&] { got = Load(bytes, 16); });
    EXPECT_NE(warnings.find("bad version number, not '87a' or '89a', trying anyway"), std::string::npos);
    EXPECT_EQ(std::vector<uint8_t>(got.pixels.begin(), got.pixels.end()), Pattern(4, 4, 4));
}

TEST(GifImage, PictureLargerThanTheScreenOrTheDestinationIsDecodedButNotCopied) {
    const std::vector<uint8_t> wide = writers::WriteGif(801, 10, Pattern(801, 10, 4), Palette(4));
    std::vector<GifBlock> blocks;
    EXPECT_EQ(Parse(wide, &blocks), 1);
    EXPECT_EQ(blocks[0].data.size(), 8010u);
    // The default capacity of 480000 bytes easily holds 8010 pixels, so it is the width of 801,
    // one more than the screen's 800, that prevents the copy.
    Loaded got = Load(wide);
    EXPECT_EQ(got.width, 801);
    EXPECT_EQ(got.height, 10);
    EXPECT_TRUE(Untouched(got.pixels, 0));

    // A destination smaller than the picture is left alone too.
    got = Load(writers::WriteGif(16, 16, Pattern(16, 16, 4), Palette(4)), 255);
    EXPECT_EQ(got.width, 16);
    EXPECT_TRUE(Untouched(got.pixels, 0));
}

TEST(GifImage, PlainTextExtensionEndsTheRead) {
    writers::GifWriter gif("89a", 4, 4, Palette(4));
    gif.Extension(0x01, {{12, 0, 0, 0, 0, 4, 0, 4, 8, 8, 1, 0}, {'h', 'i'}});
    gif.Image(0, 0, 4, 4, Pattern(4, 4, 4));
    std::vector<GifBlock> blocks;
    const std::vector<uint8_t> bytes = gif.Finish();
    // A valid picture follows the extension, yet the result is -1 and not 1, because reading stops
    // before reaching it.
    EXPECT_EQ(Parse(bytes, &blocks), -1);
    const Loaded got = Load(bytes, 16);
    EXPECT_TRUE(Untouched(got.pixels, 0));
    EXPECT_EQ(got.width, -1);  // no picture, no size
}

TEST(GifImage, ExtensionsInterlaceAndTransparencyAreTakenOrSkipped) {
    writers::GifWriter gif("89a", 4, 2, Palette(4));
    gif.Extension(0xFE, {{'h', 'e', 'l', 'l', 'o', '\r'}});
    gif.Extension(0xFF, {{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}, {1, 0, 0}});
    gif.GraphicControl(3, 10);
    const std::vector<uint8_t> first = {0, 1, 2, 3, 3, 2, 1, 0};
    gif.Image(1, 2, 4, 2, first, true);
    gif.Image(0, 0, 2, 1, {1, 1}, false, Palette(2));  // second picture, local map
    std::vector<GifBlock> blocks;
    ASSERT_EQ(Parse(gif.Finish(), &blocks), 2);
    std::vector<const GifBlock*> images;
    // The list can hold blocks other than pictures, so these are picked out by kind; ',' is the
    // GIF image separator.
    for (const GifBlock& b : blocks)
        if (b.kind == ',') images.push_back(&b);
    ASSERT_EQ(images.size(), 2u);
    const GifImageInfo& info = images[0]->info;
    EXPECT_EQ(images[0]->data, first);  // interlaced rows stay in stored order
    EXPECT_TRUE(info.interlaced);
    EXPECT_EQ(info.transparent, 3);
    EXPECT_EQ(info.left, 1);
    EXPECT_EQ(info.top, 2);
    // Index 0 occurs twice in the first picture, at its start and its end.
    EXPECT_EQ(info.uses[0], 2u);
    EXPECT_EQ(info.colourMap[1][1], 254);
    EXPECT_EQ(images[1]->info.transparent, -1);  // graphic control applies to the next picture only
    EXPECT_EQ(images[1]->info.colourCount, 2);
}

TEST(GifImage, DamagedDataKeepsTheRowsCompletedSoFar) {
    // Noise, so that the data take many sub-blocks; the file is cut in the middle of them.
    SetRandomSeed(99);
    std::vector<uint8_t> indices(64 * 64);
    for (uint8_t& v : indices) v = static_cast<uint8_t>(Random(16));
    std::vector<uint8_t> bytes = writers::WriteGif(64, 64, indices, Palette(16));
    bytes.resize(bytes.size() / 2);
    const Loaded got = Load(bytes, 64 * 64);
    EXPECT_EQ(got.width, 64);
    size_t rows = 0;
    // Counts whole rows that match from the top. The indices are below 16, so a row still holding
    // 0xEE cannot be counted by accident.
    while (rows < 64 &&
           std::equal(indices.begin() + rows * 64, indices.begin() + rows * 64 + 64, got.pixels.begin() + rows * 64))
        ++rows;
    EXPECT_GT(rows, 0u);
    EXPECT_LT(rows, 64u);
    // The fill begins exactly where the matching rows end, so a row that was cut halfway is not
    // copied in part.
    EXPECT_TRUE(Untouched(got.pixels, rows * 64));

    // An index the colour map does not have stops the picture there.
    writers::GifWriter gif("89a", 4, 1, Palette(2));
    // The map has entries 0 and 1, so the third index, 3, is out of range. The picture is a single
    // row and that row never completes, so its block is recorded with no data, although two good
    // indices came first.
    gif.Image(0, 0, 4, 1, {1, 0, 3, 1}, false, {}, 2);
    std::vector<GifBlock> blocks;
    const std::string warnings = DebugLogged([&] { EXPECT_EQ(Parse(gif.Finish(), &blocks), -1); });
    EXPECT_NE(warnings.find("reference to undefined colormap entry"), std::string::npos);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[0].data.empty());
}

TEST(GifImage, WhatIsNotAGifCopiesNothing) {
    // In order: an empty file, a bare signature, a foreign signature on a full 13-byte header, a
    // header cut inside the screen size, and a complete header followed by an unknown block type.
    const std::vector<std::vector<uint8_t>> files = {{},
                                                     {'G', 'I', 'F'},
                                                     {'P', 'N', 'G', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
                                                     {'G', 'I', 'F', '8', '9', 'a', 1, 0},
                                                     {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 'x'}};
    for (const auto& bytes : files) {
        std::vector<GifBlock> blocks;
        EXPECT_EQ(Parse(bytes, &blocks), -1);
        const Loaded got = Load(bytes, 16);
        EXPECT_TRUE(Untouched(got.pixels, 0));
        EXPECT_EQ(got.width, -1);
    }
    uint8_t d = 0xEE;
    // With a null file and null size pointers the call must return without writing to the
    // destination.
    LoadGifImage(&d, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(d, 0xEE);
}
