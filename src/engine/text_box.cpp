/*
 * Keeps a single message box in the global TextBox and paints it centred into the frame buffer.
 * The setters copy texts into fixed-size lines, so callers may release their strings afterwards.
 * Layout is worked out afresh from the stored lines at each draw, and the per-frame countdown
 * hides the box when a timeout runs out. Hiding only clears the shown flag; the texts stay.
 */
#include "engine/text_box.h"

#include <cstring>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"

TextBoxData TextBox;
ClipView TextBoxClipView;
uint16_t TextBoxTimeout = 0;

namespace {

constexpr int32_t LineHeight = 14;
constexpr int32_t TitleSlot = 3;
constexpr int32_t BodySlot = 2;
constexpr const char* StandardFooter = "----Press any Key to Continue----";

// Every stored line is a bounded copy: longer input is cut at 127 characters.
void CopyLine(char* line, const char* text, size_t length) {
    if (length > static_cast<size_t>(TextBoxLineSize - 1)) length = TextBoxLineSize - 1;
    if (text && length) std::memcpy(line, text, length);
    line[length] = '\0';
}

// A null text becomes an empty line, which layout and drawing skip for the title and footer.
void CopyLine(char* line, const char* text) { CopyLine(line, text, text ? std::strlen(text) : 0); }

// Over the whole frame buffer; refreshed at every draw since the display may have been rebuilt.
// Made by hand so that it never becomes the game's screen view.
void PrepareClipView() {
    ClipView& v = TextBoxClipView;
    v.x0 = 0;
    v.y0 = 0;
    v.x1 = ScreenWidth - 1;
    v.y1 = ScreenHeight - 1;
    v.buffer = FrameBuffer;
    v.firstRow = FrameBuffer;
    // One row past the end; without a frame buffer it stays null rather than being computed from a
    // null pointer.
    v.pastLastRow = FrameBuffer ? FrameBuffer + static_cast<ptrdiff_t>(ScreenHeight) * ScreenWidth : nullptr;
}

}  // namespace

// TextBoxTimeout is left as it is, so a caller that wants a timed box, or one that stays, sets it
// as well.
void ShowTextBox(const char* text, const char* title) {
    TextBox.shown = 1;
    CopyLine(TextBox.title, title);
    CopyLine(TextBox.footer, StandardFooter);
    TextBox.bodyLineCount = 0;
    SetTextBoxBody(text);
}

// Blank lines inside the text are kept: "a", two line feeds and "b" give three lines. A line feed
// at the very end adds none, and lines beyond the 25th are dropped.
void SetTextBoxBody(const char* text) {
    uint16_t count = 0;
    const char* p = text ? text : "";
    while (*p && count < TextBoxMaxBodyLines) {
        const char* const feed = std::strchr(p, '\n');
        const size_t length = feed ? static_cast<size_t>(feed - p) : std::strlen(p);
        CopyLine(TextBox.body[count++], p, length);
        if (!feed) break;
        p = feed + 1;
    }
    TextBox.bodyLineCount = count;
}

void SetTextBoxText(const char* title, const char* footer) {
    CopyLine(TextBox.title, title);
    CopyLine(TextBox.footer, footer);
}

void HideTextBox() { TextBox.shown = 0; }

int32_t IsTextBoxShown() { return TextBox.shown; }

int32_t TextBoxCountDown() {
    if (!TextBox.shown) return 0;
    // The test for 0 comes first so that a box without a timeout does not wrap round to 65535. A
    // timeout of 3 returns 1 twice, then closes the box on the third call.
    if (TextBoxTimeout != 0 && --TextBoxTimeout == 0) {
        HideTextBox();
        return 0;
    }
    return 1;
}

bool TextBoxLayout(Rect* box) {
    const int32_t lines = TextBox.bodyLineCount + (TextBox.title[0] ? 1 : 0) + (TextBox.footer[0] ? 1 : 0);
    // 14 pixels for each line present plus 4 for the frame: a title, two body lines and a footer
    // give 60.
    const int32_t h = lines * LineHeight + 4;
    int32_t w = StringWidth(TitleSlot, TextBox.footer);
    for (int32_t i = 0; i < TextBox.bodyLineCount; ++i) {
        const int32_t lineWidth = StringWidth(BodySlot, TextBox.body[i]);
        if (lineWidth > w) w = lineWidth;
    }
    w += 10;
    // Leaves box unwritten, so callers may use it only after a true result.
    if (w >= ScreenWidth) return false;
    const int32_t cx = ScreenWidth >> 1;
    const int32_t cy = ScreenHeight >> 1;
    *box = Rect{cx - (w >> 1), cy - (h >> 1), cx + (w >> 1), cy + (h >> 1)};
    // A screen too small for the box (only in tests) gets nothing rather than a write past it.
    return box->x0 >= 0 && box->y0 >= 0 && box->x1 < ScreenWidth && box->y1 < ScreenHeight;
}

void DrawTextBox() {
    if (!TextBox.shown || !FrameBuffer) return;
    Rect box;
    if (!TextBoxLayout(&box)) return;

    // The clip view is a shared global that other drawing relies on. It is swapped only after the
    // early returns, so each path that changes it reaches the restore at the end.
    ClipView* const previous = CurrentClipView;
    PrepareClipView();
    CurrentClipView = &TextBoxClipView;

    FillRect(FrameBuffer, &box, 0);
    DrawHLine(FrameBuffer, box.x0, box.y0, box.x1, UiColours[White], 0);
    DrawHLine(FrameBuffer, box.x0, box.y1, box.x1, UiColours[DarkGrey], 0);
    // Stops a row above the bottom edge, so the lower left corner keeps the dark grey drawn there.
    DrawVLine(FrameBuffer, box.x0, box.y0, box.y1 - 1, UiColours[White], 0);
    DrawVLine(FrameBuffer, box.x1, box.y0, box.y1 - 1, UiColours[DarkGrey], 0);

    // The first strip is 16 rows high, the following ones 14. With three lines the box is 46 high
    // and the last strip ends at y0 + 44, inside the bottom edge.
    Rect line{box.x0, box.y0, box.x1, box.y0 + 16};
    const auto next = [&line] {
        line.y0 = line.y1;
        line.y1 += LineHeight;
    };
    if (TextBox.title[0]) {
        DrawStringEx(FrameBuffer, &line, UiColours[Red], TitleSlot, 0, TextBox.title);
        next();
    }
    for (int32_t i = 0; i < TextBox.bodyLineCount; ++i) {
        DrawStringEx(FrameBuffer, &line, UiColours[White], BodySlot, 0, TextBox.body[i]);
        next();
    }
    if (TextBox.footer[0]) DrawStringEx(FrameBuffer, &line, UiColours[Yellow], TitleSlot, 0, TextBox.footer);

    CurrentClipView = previous;
}
