// The in-game text box: a framed message (title, up to 25 body lines, footer) drawn centred over
// the frame at every present while shown, with an optional timeout in frames. Messages, help
// texts, tips and progress lines use it; the game pauses its clock and routes input to it.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"

constexpr int32_t TextBoxMaxBodyLines = 25;
constexpr int32_t TextBoxLineSize = 128;  // a stored line holds at most 127 characters

struct TextBoxData {
    uint16_t shown = 0;
    uint16_t bodyLineCount = 0;
    char title[TextBoxLineSize] = {};
    char footer[TextBoxLineSize] = {};
    char body[TextBoxMaxBodyLines][TextBoxLineSize] = {};
};

extern TextBoxData TextBox;
extern ClipView TextBoxClipView;
// Frames until the box closes by itself; 0 keeps it until dismissed. Set by whoever shows a
// progress text, counted down by the game's frame through TextBoxCountDown.
extern uint16_t TextBoxTimeout;

// Shows the text (split at line feeds) under the title, with the standard footer.
void ShowTextBox(const char* text, const char* title);
void SetTextBoxBody(const char* text);
// Replaces the title and footer lines; null leaves a line empty.
void SetTextBoxText(const char* title, const char* footer);
void HideTextBox();
int32_t IsTextBoxShown();

// The frame's timeout step: counts a running timeout down and closes the box when it reaches 0.
// Returns whether the box counts as shown for this frame.
int32_t TextBoxCountDown();

// Where the box goes on screen; false when it is too wide for the screen and is not drawn.
bool TextBoxLayout(Rect* box);
// Draws the box into the frame buffer when shown; called by Present.
void DrawTextBox();
