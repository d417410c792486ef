// Vfont files from whatever bytes the fuzzer makes: loaded from memory, then drawn (plain, coded,
// shadowed, with a cursor) into a small clip view, and shown in the text box.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "engine/vfont.h"
#include "fuzz_abandon.h"

namespace {

// Both the pixel buffer and the clip view take their size from this pair, so the view's last row
// and column are 23 and 47.
constexpr int32_t Width = 48;
constexpr int32_t Height = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    // The setup runs once per process and its state serves later inputs too; Install has to come
    // before the first load, since the catch below expects Abandoned.
    if (!ready) {
        fuzzabandon::Install();
        SetScreenHeight(Height);
        SetScreenWidth(Width);
        BuildUiColours();
        ready = true;
    }
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    Vfont* font = nullptr;
    // An abandoned load leaves font null, and catching it here lets the stream still be closed
    // before the early return.
    try {
        font = LoadVfont("fuzz.vft", Width, f);
    } catch (const fuzzabandon::Abandoned&) {}
    std::fclose(f);
    if (!font) return 0;

    std::vector<uint16_t> pixels(static_cast<size_t>(Width) * Height, 0);
    ClipView view;
    ClipViewInitScreen(&view, 0, 0, Width - 1, Height - 1, pixels.data());
    // One font fills three slots and an outline slot, so the same pointer sits in four places that
    // must be emptied again at the end.
    SetFontSlot(0, font);
    SetFontSlotOutline(0, font);
    SetFontSlot(2, font);
    SetFontSlot(3, font);

    char text[160];
    // The codes run from 1 to 159, and 0 is left for the terminator, which would otherwise end the
    // text early.
    for (int i = 0; i < 159; ++i) text[i] = static_cast<char>(i + 1);  // every code, high ones too
    text[159] = '\0';
    // The first rectangle is the whole view, the second begins off the top left corner, and the
    // third starts at 40, 20 inside it but runs past the right and bottom edges.
    const Rect rects[] = {{0, 0, Width - 1, Height - 1}, {-30, -30, 5, 5}, {40, 20, 90, 60}};
    for (const Rect& rect : rects) {
        for (int align = 0; align < 3; ++align) {
            DrawStringEx(pixels.data(), &rect, 0xFFFF, 0, align, text, 1, 0, 0xFFFFFFFFu, 3, 0);
            DrawStringEx(pixels.data(), &rect, 0x07E0, 0, align, "\t009Ab\bC\t-1", 0, 0, 0xF800, 200, 1);
        }
    }
    char dashes[32];
    PadWithDashes(&rects[0], 0, "Title", dashes, sizeof dashes);

    // The text box draws through this global, which points into the local vector, so it is reset
    // before pixels goes out of scope.
    FrameBuffer = pixels.data();
    ShowTextBox("Fuzz\n\nbox", "T");
    DrawTextBox();
    HideTextBox();
    FrameBuffer = nullptr;

    ClipViewRelease(&view);
    // Emptying the slots before the fonts are released keeps the next input from finding this
    // input's pointer in them.
    for (int slot = 0; slot < FontSlotCount; ++slot) {
        FontSlots[slot] = nullptr;
        OutlineFontSlots[slot] = nullptr;
    }
    ReleaseLoadedFonts();
    return 0;
}
