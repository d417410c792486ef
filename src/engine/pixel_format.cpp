/*
 * Converts colours between 8-bit channels, 5-6-5 pixels and the display's own 16-bit layout.
 * SetPixelFormatFromMasks records the layout in PixelFormat, which the conversions, masks and
 * tables all read. After a layout change BuildUiColours and BuildBlendTables have to run again,
 * since their stored results belong to the old layout; BlendTables.pending marks only the tables
 * as stale.
 */
#include "engine/pixel_format.h"

#include <algorithm>

PixelFormatInfo PixelFormat = {565, 5, 11, 6, 5, 5, 0, 0xF800, 0x07E0, 0x001F};
uint16_t UiColours[UiColourCount] = {};
BlendTablesInfo BlendTables = {1, 0, 0, 0, nullptr, nullptr, nullptr, {}, {}, {}, 0, 0};

namespace {

struct Rgb {
    int32_t r, g, b;
};

constexpr Rgb UiColourValues[UiColourCount] = {
    {255, 255, 255}, {128, 0, 0},     {0, 128, 0},     {128, 128, 0}, {0, 0, 128},     {128, 0, 128},
    {0, 128, 128},   {255, 0, 0},     {0, 255, 0},     {255, 255, 0}, {0, 0, 255},     {255, 0, 255},
    {0, 255, 255},   {192, 192, 192}, {128, 128, 128}, {80, 80, 80},  {224, 216, 168}, {224, 136, 80},
    {152, 96, 64},   {208, 176, 160}, {32, 32, 32},    {56, 56, 56},  {152, 128, 120},
};

// Brings a channel value of `from` bits to `to` bits by shifting.
uint32_t Rescale(uint32_t value, int32_t from, int32_t to) {
    if (to > from) return value << (to - from);
    if (to < from) return value >> (from - to);
    return value;
}

// Puts the channel's top bit at bit 7 and leaves the missing low bits zero. In 5-6-5 red moves
// right by 11 - 3 = 8 and blue left by 3, so full red gives 248, not 255.
uint32_t UnpackChannel(uint16_t pixel, uint32_t mask, int32_t shift, int32_t bits) {
    const uint32_t v = pixel & mask;
    const int32_t move = shift - (8 - bits);
    return move >= 0 ? v >> move : v << -move;
}

}  // namespace

// The bits of each channel that survive a right shift by `by` without crossing into the next one.
uint16_t SurvivingMask(int32_t by) {
    const PixelFormatInfo& f = PixelFormat;
    // Shifting down by the extra `by` drops the channel's lowest bits, and shifting back without
    // it leaves zeros at the top, where a neighbour's bits would land. In 5-6-5 a shift of 1 gives
    // 0x7800 | 0x03E0 | 0x000F = 0x7BEF.
    const uint32_t m = ((f.redMask >> (f.redShift + by)) << f.redShift) |
                       ((f.greenMask >> (f.greenShift + by)) << f.greenShift) |
                       ((f.blueMask >> (f.blueShift + by)) << f.blueShift);
    return static_cast<uint16_t>(m);
}

// An empty mask yields 0 bits at shift 0. Only the lowest unbroken run of ones counts: 0x07E0
// gives shift 5 and 6 bits.
void MaskToShift(uint32_t mask, int32_t* bitCount, int32_t* shift) {
    int32_t s = 0;
    int32_t n = 0;
    if (mask != 0) {
        while (((mask >> s) & 1u) == 0) ++s;
        while (s + n < 32 && ((mask >> (s + n)) & 1u) != 0) ++n;
    }
    *bitCount = n;
    *shift = s;
}

uint32_t SetPixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    PixelFormatInfo f{};
    f.redMask = redMask;
    f.greenMask = greenMask;
    f.blueMask = blueMask;
    MaskToShift(redMask, &f.redBits, &f.redShift);
    MaskToShift(greenMask, &f.greenBits, &f.greenShift);
    MaskToShift(blueMask, &f.blueBits, &f.blueShift);
    if (f.redShift == 11 && f.greenShift == 5 && f.blueShift == 0) f.formatCode = 565;
    else if (f.redShift == 10 && f.greenShift == 5 && f.blueShift == 0) f.formatCode = 555;
    else f.formatCode = 0;
    PixelFormat = f;
    // A layout change invalidates any tables built for the old one.
    BlendTables.pending = 1;
    return f.formatCode;
}

uint16_t Rgb565(int32_t red, int32_t green, int32_t blue) {
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

uint16_t ToDisplayPixel(uint16_t pixel565) {
    const PixelFormatInfo& f = PixelFormat;
    if (f.formatCode == 565) return pixel565;
    // Moving red and green down one bit puts green's lowest bit at bit 4, which 0x7FE0 clears
    // before blue is merged in.
    if (f.formatCode == 555) return static_cast<uint16_t>((pixel565 & 0x1F) | ((pixel565 >> 1) & 0x7FE0));
    const uint32_t r = Rescale(pixel565 >> 11, 5, f.redBits);
    const uint32_t g = Rescale((pixel565 >> 5) & 63u, 6, f.greenBits);
    const uint32_t b = Rescale(pixel565 & 31u, 5, f.blueBits);
    return static_cast<uint16_t>((r << f.redShift) | (g << f.greenShift) | (b << f.blueShift));
}

void UnpackPixel(uint16_t pixel, uint32_t* red, uint32_t* green, uint32_t* blue) {
    const PixelFormatInfo& f = PixelFormat;
    *red = UnpackChannel(pixel, f.redMask, f.redShift, f.redBits);
    *green = UnpackChannel(pixel, f.greenMask, f.greenShift, f.greenBits);
    *blue = UnpackChannel(pixel, f.blueMask, f.blueShift, f.blueBits);
}

void BuildUiColours() {
    for (int i = 0; i < UiColourCount; ++i)
        UiColours[i] = ToDisplayPixel(Rgb565(UiColourValues[i].r, UiColourValues[i].g, UiColourValues[i].b));
}

void BuildBlendTables() {
    BlendTablesInfo& t = BlendTables;
    const PixelFormatInfo& f = PixelFormat;
    t.pending = 0;
    t.redMax = f.redMask >> f.redShift;
    t.greenMax = f.greenMask >> f.greenShift;
    t.blueMax = f.blueMask >> f.blueShift;
    // The pointers aim into the global BlendTables, so a copy of the struct would still refer to
    // the global's arrays. Widths other than 4 and 6 use sat5.
    auto pick = [](int32_t bits) -> const uint8_t* {
        if (bits == 6) return BlendTables.sat6;
        if (bits == 4) return BlendTables.sat4;
        return BlendTables.sat5;
    };
    t.redTable = pick(f.redBits);
    t.greenTable = pick(f.greenBits);
    t.blueTable = pick(f.blueBits);
    t.quarterMask = SurvivingMask(2);
    t.halfMask = SurvivingMask(1);
    // Each table has twice as many entries as its channel has values, so the sum of two values can
    // index it directly: 20 + 25 = 45 reads 31 from sat5.
    for (int i = 0; i < 32; ++i) t.sat4[i] = static_cast<uint8_t>(std::min(i, 15));
    for (int i = 0; i < 64; ++i) t.sat5[i] = static_cast<uint8_t>(std::min(i, 31));
    for (int i = 0; i < 128; ++i) t.sat6[i] = static_cast<uint8_t>(std::min(i, 63));
}
