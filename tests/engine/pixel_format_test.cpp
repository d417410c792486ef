/*
 * Checks the path of a colour from 8-bit channels to the 16-bit pixel of the current display.
 * Rgb565 gives the fixed internal form, and SetPixelFormatFromMasks stores the display's layout in
 * the global PixelFormat. ToDisplayPixel, UnpackPixel and the UI colours then work by that layout.
 * UI colours and blend tables are derived data, so they must be rebuilt after the masks change.
 */
#include <gtest/gtest.h>

#include "engine/pixel_format.h"

TEST(PixelFormat, Rgb565PacksTopBitsAndDropsLowOnes) {
    struct Case {
        int r, g, b;
        uint16_t packed;
    };
    // Channels keep their top 5, 6 and 5 bits. For 80, 80, 80 that is 10, 20 and 10, and 10 << 11
    // | 20 << 5 | 10 is 0x528A.
    const Case cases[] = {
        {255, 255, 255, 0xFFFF}, {8, 4, 8, 0x0821},   {7, 3, 7, 0x0000},    {255, 0, 0, 0xF800},
        {0, 255, 0, 0x07E0},     {0, 0, 255, 0x001F}, {80, 80, 80, 0x528A},
    };
    for (const Case& c : cases) EXPECT_EQ(Rgb565(c.r, c.g, c.b), c.packed) << c.r << "," << c.g << "," << c.b;
}

TEST(PixelFormat, LayoutsAreRecognisedByTheirShifts) {
    EXPECT_EQ(SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F), 565u);
    EXPECT_EQ(PixelFormat.greenBits, 6);
    EXPECT_EQ(PixelFormat.redShift, 11);
    EXPECT_EQ(SetPixelFormatFromMasks(0x7C00, 0x03E0, 0x001F), 555u);
    EXPECT_EQ(PixelFormat.greenBits, 5);
    // With red and blue exchanged the layout has no number of its own and gives 0, yet it is still
    // stored and used for conversion, as the display tests show.
    EXPECT_EQ(SetPixelFormatFromMasks(0x001F, 0x07E0, 0xF800), 0u);
    // Starting from -1 proves that an empty mask writes both results instead of leaving them
    // alone.
    int32_t bits = -1, shift = -1;
    MaskToShift(0, &bits, &shift);
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(shift, 0);
    MaskToShift(0x80000000u, &bits, &shift);
    EXPECT_EQ(bits, 1);
    EXPECT_EQ(shift, 31);
}

TEST(PixelFormat, DisplayPixelsFollowTheLayout) {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(ToDisplayPixel(0x1234), 0x1234);

    SetPixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(ToDisplayPixel(0xFFFF), 0x7FFF);
    EXPECT_EQ(ToDisplayPixel(0x0020), 0x0000);  // lowest green bit has no place in 5 bits
    EXPECT_EQ(ToDisplayPixel(Rgb565(255, 0, 0)), 0x7C00);

    // Blue on top: each channel goes to the display's own shift.
    SetPixelFormatFromMasks(0x001F, 0x07E0, 0xF800);
    EXPECT_EQ(ToDisplayPixel(Rgb565(255, 0, 0)), 0x001F);
    EXPECT_EQ(ToDisplayPixel(Rgb565(0, 0, 255)), 0xF800);
    EXPECT_EQ(ToDisplayPixel(Rgb565(0, 255, 0)), 0x07E0);

    // 4-4-4 channels lose bits; a 6-bit blue gains one.
    SetPixelFormatFromMasks(0x0F00, 0x00F0, 0x000F);
    EXPECT_EQ(ToDisplayPixel(0xFFFF), 0x0FFF);
    ASSERT_EQ(SetPixelFormatFromMasks(0xF800, 0x07C0, 0x003F), 0u);
    // Blue 31 moves up one place to fill 6 bits, 31 << 1 = 0x3E; the new low bit stays 0, so full
    // blue does not quite reach the mask's 0x3F.
    EXPECT_EQ(ToDisplayPixel(Rgb565(0, 0, 255)), 0x003E);
    EXPECT_EQ(ToDisplayPixel(Rgb565(0, 255, 0)), 0x07C0);
}

TEST(PixelFormat, UnpackGivesChannelBitsAtTheTop) {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    uint32_t r = 0, g = 0, b = 0;
    UnpackPixel(0xFFFF, &r, &g, &b);
    // Full channels do not come back as 255, because the dropped low bits are zero: 31 << 3 is 248
    // and 63 << 2 is 252.
    EXPECT_EQ(r, 248u);
    EXPECT_EQ(g, 252u);
    EXPECT_EQ(b, 248u);
    UnpackPixel(Rgb565(128, 64, 8), &r, &g, &b);
    EXPECT_EQ(r, 128u);
    EXPECT_EQ(g, 64u);
    EXPECT_EQ(b, 8u);
    SetPixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    UnpackPixel(0x7FFF, &r, &g, &b);
    EXPECT_EQ(r, 248u);
    EXPECT_EQ(g, 248u);
    EXPECT_EQ(b, 248u);
}

TEST(PixelFormat, UiColoursAreBuiltForTheLayout) {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    BuildUiColours();
    EXPECT_EQ(UiColours[White], 0xFFFF);
    EXPECT_EQ(UiColours[DarkGrey], Rgb565(80, 80, 80));
    EXPECT_EQ(UiColours[Parchment], Rgb565(224, 216, 168));
    EXPECT_EQ(UiColours[Taupe], Rgb565(152, 128, 120));
    EXPECT_EQ(UiColours[Red], 0xF800);

    SetPixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    BuildUiColours();
    EXPECT_EQ(UiColours[White], 0x7FFF);
    EXPECT_EQ(UiColours[Lime], 0x03E0);
    EXPECT_EQ(UiColours[Charcoal], ToDisplayPixel(Rgb565(56, 56, 56)));
}

TEST(PixelFormat, BlendTablesClampAndPickByBitCount) {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    ASSERT_EQ(BlendTables.pending, 1);
    BuildBlendTables();
    EXPECT_EQ(BlendTables.pending, 0);
    EXPECT_EQ(BlendTables.sat5[40], 31);
    EXPECT_EQ(BlendTables.sat5[31], 31);
    EXPECT_EQ(BlendTables.sat5[30], 30);
    EXPECT_EQ(BlendTables.sat6[63], 63);
    EXPECT_EQ(BlendTables.sat6[100], 63);
    EXPECT_EQ(BlendTables.sat4[20], 15);
    EXPECT_EQ(BlendTables.sat4[15], 15);
    EXPECT_EQ(BlendTables.redMax, 31u);
    EXPECT_EQ(BlendTables.greenMax, 63u);
    EXPECT_EQ(BlendTables.greenTable, BlendTables.sat6);
    EXPECT_EQ(BlendTables.redTable, BlendTables.sat5);
    // These masks clear the bits that a shift of the whole pixel pushes into the neighbouring
    // channel. 0xFFFF >> 2 is 0x3FFF, and masking with 0x39E7 leaves 7, 15 and 7, a quarter of 31,
    // 63 and 31 rounded down.
    EXPECT_EQ(BlendTables.quarterMask, 0x39E7);
    EXPECT_EQ(BlendTables.halfMask, 0x7BEF);

    SetPixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(BlendTables.pending, 1);  // a new layout needs new tables
    BuildBlendTables();
    EXPECT_EQ(BlendTables.greenTable, BlendTables.sat5);
    EXPECT_EQ(BlendTables.quarterMask, 0x1CE7);
    EXPECT_EQ(BlendTables.halfMask, 0x3DEF);

    SetPixelFormatFromMasks(0x0F00, 0x00F0, 0x000F);
    BuildBlendTables();
    EXPECT_EQ(BlendTables.redTable, BlendTables.sat4);
    EXPECT_EQ(BlendTables.blueMax, 15u);
}
