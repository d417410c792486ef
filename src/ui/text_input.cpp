/*
 * Runs one line of typing from start to callback, with its whole state in TextInput.
 * BeginTextInput places the box and sets the limit, TextInputKey edits the text one key at a time,
 * and EndTextInput hands the result over. The text stays zero-terminated after each edit and its
 * length within maximumLength, so it can be drawn at any moment.
 */
#include "ui/text_input.h"

#include <cstring>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/strings.h"
#include "engine/vfont.h"
#include "engine/virtual_keys.h"
#include "ui/page_manager.h"

TextInputState TextInput;

namespace {
constexpr int32_t InputFontSlot = 2;
constexpr const char* InputHint = "ENTER: enters input  ESC: cancels";

bool IsLetter(uint32_t k) { return k >= 'A' && k <= 'Z'; }
bool IsDigit(uint32_t k) { return k >= '0' && k <= '9'; }

int32_t CharacterWidth() {
    // GlyphWidth is read after SelectFont because it belongs to the selected font; the slot stays
    // selected afterwards.
    SelectFont(InputFontSlot);
    return GlyphWidth;
}
}  // namespace

// Starting while another input runs replaces it without calling the earlier callback.
void BeginTextInput(int32_t x, int32_t y, int32_t maximumLength, TextInputCallback callback, const char* initialText,
                    uint8_t digitsOnly) {
    TextInput.active = 1;
    TextInput.digitsOnly = digitsOnly;
    const int32_t width = CharacterWidth();
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // Room for one character more than the maximum leaves a place for the cursor behind a full
    // line. Ten characters of width 8 make x1 = x + 10 + 88.
    Rect r = {x, y, x + 10 + (maximumLength + 1) * width, y + 20};
    if (r.x1 > ScreenWidth - 1) {
        const int32_t excess = r.x1 - ScreenWidth + 1;
        r.x0 -= excess;
        r.x1 -= excess;
    }
    if (r.y1 > ScreenHeight - 1) {
        const int32_t excess = r.y1 - ScreenHeight + 1;
        r.y0 -= excess;
        r.y1 -= excess;
    }
    TextInput.rect = r;
    // The limit of 62 leaves space in the 64-byte buffer for the terminator.
    TextInput.maximumLength =
        static_cast<int16_t>(maximumLength > TextInputMaxLength ? TextInputMaxLength : maximumLength);
    TextInput.callback = callback;
    TextInput.length = 0;
    TextInput.text[0] = 0;
    if (initialText) {
        const size_t length = std::strlen(initialText);
        if (static_cast<int32_t>(length) <= TextInput.maximumLength) {
            std::memcpy(TextInput.text, initialText, length + 1);
            TextInput.length = static_cast<uint8_t>(length);
        }
    }
}

void EndTextInput(uint32_t cancel) {
    if (!TextInput.active) return;
    // Cleared before the callback, so an input started there stays active, and a page change made
    // there finds nothing left to end.
    TextInput.active = 0;
    // The callback gets its own copy: it may well start the next input at once.
    char result[sizeof TextInput.text] = {};
    if (!cancel) {
        std::memcpy(result, TextInput.text, sizeof result);
        result[sizeof result - 1] = 0;
        TrimRight(result);
    }
    // The pointer leads into the local copy, so a callback that wants to keep the text must copy
    // it.
    const char* const text = TrimLeft(static_cast<const char*>(result));
    if (TextInput.callback) TextInput.callback(text);
}

void TextInputKey(uint32_t type) {
    if (type == EventRightClick) {
        EndTextInput(1);
        return;
    }
    if (type != EventKeyUp) return;
    uint32_t k = LastKeyCode;
    // Number pad keys become plain digits only in a digits-only input; elsewhere their codes are
    // left as they are.
    if (TextInput.digitsOnly && k >= KeyNumpad0 && k <= KeyNumpad9) k -= KeyNumpad0 - Key0;
    if (!IsLetter(k) && !IsDigit(k) && k != KeySpace) {
        switch (k) {
            case KeyBackspace:
            case KeyDelete:
                if (TextInput.length > 0) TextInput.text[--TextInput.length] = 0;
                break;
            case KeyReturn: EndTextInput(0); break;
            case KeyHome:
                TextInput.length = 0;
                TextInput.text[0] = 0;
                break;
            case KeyEscape: EndTextInput(1); break;
            default: break;
        }
        return;
    }
    // Letters and the space passed the test above and are refused here.
    if (TextInput.digitsOnly && !IsDigit(k)) return;
    if (TextInput.length >= TextInput.maximumLength) return;
    // Case depends on position, not on a shift key: the keys N, E, W, space, S, U, N give "New
    // Sun". A letter after a digit is small.
    const bool wordStart = TextInput.length == 0 || TextInput.text[TextInput.length - 1] == ' ';
    const char c = static_cast<char>(wordStart || !IsLetter(k) ? k : k - 'A' + 'a');
    TextInput.text[TextInput.length++] = c;
    TextInput.text[TextInput.length] = 0;
}

void DrawTextInput() {
    if (!TextInput.active || !FrameBuffer) return;
    const Rect& r = TextInput.rect;
    // A box sized for more characters than the screen holds starts left of column 0: only its
    // part on the screen is filled.
    const Rect shown = {r.x0 < 0 ? 0 : r.x0, r.y0 < 0 ? 0 : r.y0, r.x1, r.y1};
    FillRect(FrameBuffer, &shown, UiColours[Navy]);
    DrawRectOutline(FrameBuffer, &r, UiColours[Blue], 0);

    const int32_t width = CharacterWidth();
    const Rect textRect = {r.x0 + 5, r.y0, r.x1, r.y1};
    DrawString(&textRect, UiColours[White], InputFontSlot, 2, TextInput.text);
    // The cursor shows in five of every ten frames, one character wide, right behind the text.
    if (FrameCount % 10 > 4) {
        const int32_t x = r.x0 + 5 + TextInput.length * width;
        DrawHLine(FrameBuffer, x, r.y1 - 4, x + width - 1, UiColours[Yellow], 0);
    }

    if (PointInRect(&r, {MouseX, MouseY})) {
        const int32_t hintWidth = StringWidth(InputFontSlot, InputHint);
        int32_t x0 = r.x1 - hintWidth + 1;
        if (x0 < 0) x0 = 0;
        // The hint goes below the box if there is room. On a screen 480 high, a box ending at 440
        // gets it at 443; one from 440 to 460 gets it above, at 411 to 431.
        const int32_t y0 = r.y1 + 30 < ScreenHeight - 1 ? r.y1 + 3 : r.y0 - 29;
        const Rect hint = {x0, y0, x0 + hintWidth - 1, y0 + 20};
        DrawString(&hint, Blink(0) ? UiColours[White] : UiColours[Grey], InputFontSlot, 2, InputHint);
    }
}

uint8_t IsTextInputActive() { return TextInput.active; }
