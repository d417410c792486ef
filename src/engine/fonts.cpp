#include "engine/fonts.h"

#include <cstring>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/vfont.h"

Vfont* FontSlots[FontSlotCount] = {};
Vfont* OutlineFontSlots[FontSlotCount] = {};
int32_t CurrentFontSlot = 0;

namespace {

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < FontSlotCount; }

int32_t Saturated(int64_t value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(value);
}

int32_t MeasuredWidth(const char* text) {
    return Saturated(static_cast<int64_t>(GlyphWidth) * static_cast<int64_t>(text ? std::strlen(text) : 0));
}

size_t ScreenPixels() {
    return ScreenWidth > 0 && ScreenHeight > 0 ? static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight)
                                               : 0;
}

// The cursor's underline; it stays inside the target buffer like the glyphs do.
void Underline(uint16_t* buffer, int32_t x0, int32_t x1, int32_t y, uint16_t colour) {
    if (!buffer || y < 0 || y >= ScreenHeight) return;
    if (x0 < 0) x0 = 0;
    if (x1 > ScreenWidth - 1) x1 = ScreenWidth - 1;
    uint16_t* const row = buffer + static_cast<ptrdiff_t>(y) * ScreenWidth;
    for (int32_t x = x0; x <= x1; ++x) row[x] = colour;
}

}  // namespace

void SetFontSlot(int32_t slot, Vfont* font) {
    if (!ValidSlot(slot)) return;
    FontSlots[slot] = font;
    SelectFont(slot);
}

void SetFontSlotOutline(int32_t slot, Vfont* font) {
    if (!ValidSlot(slot)) return;
    OutlineFontSlots[slot] = font;
    SelectFont(slot);
}

void SelectFont(int32_t slot) {
    if (!ValidSlot(slot)) return;
    Vfont* const font = FontSlots[slot];
    if (!font || (font == CurrentVfont && slot == CurrentFontSlot)) return;
    CurrentFontSlot = slot;
    MakeFontCurrent(font);
}

int32_t SelectOutlineFont() {
    if (!ValidSlot(CurrentFontSlot) || !OutlineFontSlots[CurrentFontSlot]) return 0;
    MakeFontCurrent(OutlineFontSlots[CurrentFontSlot]);
    return 1;
}

int32_t StringWidth(int32_t slot, const char* text, int32_t* height) {
    const int32_t previous = CurrentFontSlot;
    SelectFont(slot);
    const int32_t width = MeasuredWidth(text);
    if (height) *height = GlyphHeight;
    SelectFont(previous);
    return width;
}

int32_t DrawString(const Rect* rect, uint16_t colour, int32_t slot, int32_t align, const char* text, int32_t shadow,
                   int32_t reserved, uint32_t cursorColour, int32_t cursorIndex, int32_t codes) {
    return DrawStringEx(FrameBuffer, rect, colour, slot, align, text, shadow, reserved, cursorColour, cursorIndex,
                        codes);
}

int32_t DrawStringEx(uint16_t* buffer, const Rect* rect, uint16_t colour, int32_t slot, int32_t align, const char* text,
                     int32_t shadow, int32_t /*reserved*/, uint32_t cursorColour, int32_t cursorIndex, int32_t codes) {
    if (!rect || !text) return 0;
    SelectFont(slot);
    SetTextBuffer(buffer, ScreenPixels());

    const int32_t y = Saturated(((static_cast<int64_t>(rect->y1) - rect->y0 + GlyphHeight + 1) >> 1) + rect->y0 - 1);
    char stripped[CodedTextBufferSize];
    const char* const measured = codes ? StripColourCodes(text, stripped, sizeof stripped) : text;
    const int32_t width = MeasuredWidth(measured);
    int32_t x;
    if (align == 0) x = CentreTextX(rect, measured);
    else if (align == 1) x = Saturated(static_cast<int64_t>(rect->x1) - width);
    else x = rect->x0;

    if (shadow) {
        TextColour = 0;
        if (SelectOutlineFont()) {
            PlaceTextPen(x, y, ScreenWidth);
            DrawGlyphRuns(measured);
            SelectFont(slot);
        } else {
            PlaceTextPen(x + 1, y + 1, ScreenWidth);
            DrawGlyphRuns(measured);
        }
    }

    TextColour = colour;
    PlaceTextPen(x, y, ScreenWidth);
    if (codes) DrawGlyphRunsColoured(text, 0);
    else DrawGlyphRuns(text);

    if (cursorColour != 0) {
        const int32_t xc = Saturated(static_cast<int64_t>(x) + static_cast<int64_t>(cursorIndex) * GlyphWidth);
        if (cursorColour == 0xFFFFFFFFu) {
            Underline(buffer, xc - 1, xc + GlyphWidth - 2, y + 2, colour);
        } else {
            TextColour = static_cast<uint16_t>(cursorColour);
            // An index past the text marks nothing rather than reading beyond it.
            const size_t length = std::strlen(text);
            if (cursorIndex >= 0 && static_cast<size_t>(cursorIndex) < length) {
                const char one[2] = {text[cursorIndex], '\0'};
                PlaceTextPen(xc, y, ScreenWidth);
                DrawGlyphRuns(one);
            }
        }
    }
    return width;
}

char* PadWithDashes(const Rect* rect, int32_t slot, const char* text, char* out, size_t size) {
    if (!out || size == 0) return out;
    std::memset(out, '-', size - 1);
    out[size - 1] = '\0';
    const int32_t previous = CurrentFontSlot;
    SelectFont(slot);
    const int64_t length = text ? static_cast<int64_t>(std::strlen(text)) : 0;
    int64_t n = 0;
    if (GlyphWidth != 0) {
        const int64_t spare =
            (static_cast<int64_t>(rect->x1) - rect->x0 + 1) - static_cast<int64_t>(GlyphWidth) * (length + 2);
        n = (spare >> 1) / GlyphWidth;
    }
    if (n < 0) n = 0;
    if (n > static_cast<int64_t>(size - 1)) n = static_cast<int64_t>(size - 1);
    out[n] = '\0';
    SelectFont(previous);
    return out;
}
