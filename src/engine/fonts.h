// Font slots and text drawing: ten numbered slots of Vfonts (each with an optional outline font)
// and DrawString, the one call that places every text of the game in a rectangle with its
// alignment, shadow, cursor mark and colour codes. Used by pages, buttons, the text box and HUDs.
#pragma once
#include <cstddef>
#include <cstdint>

struct Rect;
struct Vfont;

constexpr int32_t FontSlotCount = 10;
// Texts drawn with colour codes are measured through a work buffer of this size.
constexpr size_t CodedTextBufferSize = 260;

// The slots hold fonts owned by the font loader; they live for the whole run.
extern Vfont* FontSlots[FontSlotCount];
extern Vfont* OutlineFontSlots[FontSlotCount];
extern int32_t CurrentFontSlot;

// Both store the font of a slot 0 to 9 and select the slot; other slots are ignored.
void SetFontSlot(int32_t slot, Vfont* font);
void SetFontSlotOutline(int32_t slot, Vfont* font);
// Makes the slot's font current; an empty slot (or one outside 0 to 9) keeps the current font.
void SelectFont(int32_t slot);
// Makes the current slot's outline font current: 1 when it has one, else 0.
int32_t SelectOutlineFont();

// Width in pixels of the text in the slot's font (colour codes count as characters); height,
// when given, receives the glyph height. The previously current slot stays current.
int32_t StringWidth(int32_t slot, const char* text, int32_t* height = nullptr);

// Places the text in the rectangle: vertically centred; align 0 centre, 1 right, else left.
// shadow draws a black outline (or a one-pixel drop shadow) first. cursorColour 0: no cursor;
// 0xFFFFFFFF: underline the character at cursorIndex; else draw that character again in the
// colour. codes: the text holds colour codes. Returns the measured width. DrawString draws into
// the frame buffer, DrawStringEx into any screen-sized buffer.
int32_t DrawString(const Rect* rect, uint16_t colour, int32_t slot, int32_t align, const char* text, int32_t shadow = 0,
                   int32_t reserved = 0, uint32_t cursorColour = 0, int32_t cursorIndex = 0, int32_t codes = 0);
int32_t DrawStringEx(uint16_t* buffer, const Rect* rect, uint16_t colour, int32_t slot, int32_t align, const char* text,
                     int32_t shadow = 0, int32_t reserved = 0, uint32_t cursorColour = 0, int32_t cursorIndex = 0,
                     int32_t codes = 0);

// Fills out (size bytes) with the run of dashes that fits on each side of the text centred in
// the rectangle with a blank on each side, for titles like "---- Text ----". Returns out.
char* PadWithDashes(const Rect* rect, int32_t slot, const char* text, char* out, size_t size);
