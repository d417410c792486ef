// The text input line: one single-line editor for names and amounts, drawn over everything at
// the end of each page pass and fed every input event while it runs (through KeyCommand).
// Front-end pages and popups start it; page changes end it.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"

constexpr int32_t TextInputMaxLength = 62;

using TextInputCallback = void (*)(const char* text);

struct TextInputState {
    uint8_t active = 0;
    uint8_t digitsOnly = 0;
    uint8_t length = 0;
    int16_t maximumLength = 0;
    char text[64] = {};
    TextInputCallback callback = nullptr;
    Rect rect{};
};

extern TextInputState TextInput;

// The box is sized for the requested maximum and kept on screen; at most 62 characters are
// taken. An initial text longer than the maximum is dropped.
void BeginTextInput(int32_t x, int32_t y, int32_t maximumLength, TextInputCallback callback, const char* initialText,
                    uint8_t digitsOnly);
// Ends a running input and calls its callback once: with "" when cancelled, else with the text
// trimmed of blanks, tabs and line feeds at both ends.
void EndTextInput(uint32_t cancel);
// One event for the running input; key codes come from LastKeyCode.
void TextInputKey(uint32_t type);
void DrawTextInput();
uint8_t IsTextInputActive();
