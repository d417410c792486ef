#include "engine/fonts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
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

// A text drawn over and over (the flyover block, the console's lines) is kept as the pixels its
// shadow and text passes leave, shadow under text already settled: one store per run of
// neighbours instead of one per glyph pixel. Glyph pixels hide what is under them, so the kept
// pixels are the same wherever and over whatever the text lands.
struct TextStamp {
    intptr_t lo = 0, hi = 0;  // the pixel indices touched, from the text pass's pen
    intptr_t advance = 0;     // the text pass's pen move
    std::vector<intptr_t> runs;
    std::vector<uint16_t> lengths;
    std::vector<uint16_t> colours;  // the runs' pixels one after another
};

// A text seen this often is kept: one that changes every frame or two (a date, a sum of money)
// is not worth the work. The sightings are counted by the key's hash in a small table, so such
// texts cost no entry of their own.
constexpr int32_t StampAfterSightings = 3;
constexpr size_t SightingSlots = 1024;
constexpr size_t MaxStamps = 512;
constexpr size_t MaxStampRun = 4096;

struct Sighting {
    size_t hash = 0;
    int32_t count = 0;
};

struct StampCache {
    std::unordered_map<std::string, TextStamp> stamps;
    Sighting sightings[SightingSlots];
    std::string key;
    uint32_t fontChanges = 0;
    uint16_t colours[UiColourCount] = {};
};
StampCache gStamps;

// The two passes as DrawStringEx makes them, from a text pen at `pen` of the text buffer.
struct TextPasses {
    Vfont* font = nullptr;
    Vfont* shadowFont = nullptr;  // null: no shadow
    intptr_t shadowShift = 0;     // the shadow pen from the text pen
    uint16_t colour = 0;
    const char* text = nullptr;
    const char* measured = nullptr;  // the text without colour codes, which the shadow draws
    int32_t codes = 0;

    void Draw(intptr_t pen) const {
        if (shadowFont) {
            TextColour = 0;
            MakeFontCurrent(shadowFont);
            SetTextPenIndex(pen + shadowShift);
            DrawGlyphRuns(measured);
            MakeFontCurrent(font);
        }
        TextColour = colour;
        SetTextPenIndex(pen);
        if (codes) DrawGlyphRunsColoured(text, 0);
        else DrawGlyphRuns(text);
    }
};

// Draws both passes into two scratch strips, one cleared to 0 and one to all ones: a pixel
// either of them changed is stored by the text, and both hold its colour.
void BuildStamp(TextStamp& stamp, const TextPasses& passes) {
    intptr_t lo = 0, hi = 0;
    if (passes.shadowFont) {
        MakeFontCurrent(passes.shadowFont);
        intptr_t slo = 0, shi = 0;
        GlyphRunsExtent(passes.measured, 0, &slo, &shi);
        lo = std::min(lo, slo + passes.shadowShift);
        hi = std::max(hi, shi + passes.shadowShift);
        MakeFontCurrent(passes.font);
    }
    stamp.advance = GlyphRunsExtent(passes.text, passes.codes, &lo, &hi);
    stamp.lo = lo;
    stamp.hi = hi;
    const size_t size = static_cast<size_t>(hi - lo + 1);
    std::vector<uint16_t> zeros(size, 0), ones(size, 0xFFFF);
    for (std::vector<uint16_t>* strip : {&zeros, &ones}) {
        SetTextBuffer(strip->data(), size);
        passes.Draw(-lo);
    }
    for (size_t i = 0; i < size;) {
        if (zeros[i] == 0 && ones[i] == 0xFFFF) {
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < size && i - first < MaxStampRun && (zeros[i] != 0 || ones[i] != 0xFFFF))
            stamp.colours.push_back(ones[i++]);
        stamp.runs.push_back(static_cast<intptr_t>(first) + lo);
        stamp.lengths.push_back(static_cast<uint16_t>(i - first));
    }
}

// A run of 2 to 2n - 1 pixels as two overlapping stores of n, its first n and its last n.
template <size_t n>
void StorePair(uint16_t* to, const uint16_t* from, size_t length) {
    std::memcpy(to, from, n * 2);
    std::memcpy(to + length - n, from + length - n, n * 2);
}

void DrawStamp(uint16_t* buffer, intptr_t pen, const TextStamp& stamp) {
    uint16_t* const base = buffer + pen;
    const uint16_t* from = stamp.colours.data();
    for (size_t i = 0; i < stamp.runs.size(); ++i) {
        uint16_t* const to = base + stamp.runs[i];
        const size_t length = stamp.lengths[i];
        if (length == 1) *to = *from;
        else if (length < 4) StorePair<2>(to, from, length);
        else if (length < 8) StorePair<4>(to, from, length);
        else if (length < 16) StorePair<8>(to, from, length);
        else std::memcpy(to, from, length * 2);
        from += length;
    }
}

// The kept drawing of the passes, or null while the text is not yet kept.
const TextStamp* FindStamp(const TextPasses& passes) {
    StampCache& cache = gStamps;
    if (cache.fontChanges != VfontChanges || std::memcmp(cache.colours, UiColours, sizeof cache.colours) != 0 ||
        cache.stamps.size() >= MaxStamps) {
        cache.stamps.clear();
        std::fill(std::begin(cache.sightings), std::end(cache.sightings), Sighting{});
        cache.fontChanges = VfontChanges;
        std::memcpy(cache.colours, UiColours, sizeof cache.colours);
    }
    std::string& key = cache.key;
    key.clear();
    const auto add = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(passes.font);
    add(passes.shadowFont);
    add(passes.shadowShift);
    add(passes.colour);
    add(passes.codes);
    key.append(passes.text);
    if (const auto kept = cache.stamps.find(key); kept != cache.stamps.end()) return &kept->second;
    const size_t hash = std::hash<std::string>{}(key);
    Sighting& seen = cache.sightings[hash % SightingSlots];
    if (seen.hash != hash) seen = {hash, 0};
    if (++seen.count < StampAfterSightings) return nullptr;
    seen = {};
    TextStamp& stamp = cache.stamps[key];
    BuildStamp(stamp, passes);
    return &stamp;
}

// The passes as drawn when the slot has no font to key a kept drawing on.
void DrawPasses(int32_t x, int32_t y, uint16_t colour, int32_t slot, const char* text, const char* measured,
                int32_t shadow, int32_t codes) {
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

    if (buffer && ValidSlot(slot) && FontSlots[slot] && CurrentVfont == FontSlots[slot]) {
        TextPasses passes;
        passes.font = FontSlots[slot];
        if (shadow) {
            passes.shadowFont = OutlineFontSlots[slot] ? OutlineFontSlots[slot] : passes.font;
            passes.shadowShift = OutlineFontSlots[slot] ? 0 : static_cast<intptr_t>(ScreenWidth) + 1;
        }
        passes.colour = colour;
        passes.text = text;
        passes.measured = measured;
        passes.codes = codes;
        const intptr_t pen = static_cast<intptr_t>(y) * ScreenWidth + x;
        const intptr_t limit = static_cast<intptr_t>(ScreenPixels());
        if (const TextStamp* stamp = FindStamp(passes)) {
            SetTextBuffer(buffer, ScreenPixels());
            if (pen + stamp->lo >= 0 && pen + stamp->hi < limit) {
                DrawStamp(buffer, pen, *stamp);
                TextColour = colour;
                SetTextPenIndex(pen + stamp->advance);
            } else {
                passes.Draw(pen);
            }
        } else {
            passes.Draw(pen);
        }
    } else {
        DrawPasses(x, y, colour, slot, text, measured, shadow, codes);
    }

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
