// The display's pixel layout, colour packing (8-bit channels -> 5-6-5 -> display layout), the 23
// named interface colours every screen draws with, and the saturation tables behind additive and
// translucent drawing. Filled once by the display set-up; read by all drawing code.
#pragma once
#include <cstdint>

struct PixelFormatInfo {
    uint32_t formatCode;  // 565, 555 or 0
    int32_t redBits, redShift;
    int32_t greenBits, greenShift;
    int32_t blueBits, blueShift;
    uint32_t redMask, greenMask, blueMask;
};

extern PixelFormatInfo PixelFormat;

enum UiColour : int {
    White,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    Silver,
    Grey,
    DarkGrey,
    Parchment,
    Apricot,
    Umber,
    Rose,
    NearBlack,
    Charcoal,
    Taupe,
    UiColourCount
};

extern uint16_t UiColours[UiColourCount];

struct BlendTablesInfo {
    uint8_t pending;
    uint32_t redMax, greenMax, blueMax;
    const uint8_t* redTable;
    const uint8_t* greenTable;
    const uint8_t* blueTable;
    uint8_t sat4[32];
    uint8_t sat5[64];
    uint8_t sat6[128];
    uint16_t quarterMask;
    uint16_t halfMask;
};

extern BlendTablesInfo BlendTables;

// Sets PixelFormat from channel masks (the platform always offers 565; tests pass others).
uint32_t SetPixelFormatFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
void MaskToShift(uint32_t mask, int32_t* bitCount, int32_t* shift);

uint16_t Rgb565(int32_t red, int32_t green, int32_t blue);
uint16_t ToDisplayPixel(uint16_t pixel565);
void UnpackPixel(uint16_t pixel, uint32_t* red, uint32_t* green, uint32_t* blue);
void BuildUiColours();
void BuildBlendTables();
// The bits of each channel that survive a right shift by `by` without crossing into the next one
// (the half, quarter and eighth masks of translucent drawing).
uint16_t SurvivingMask(int32_t by);
