// What the information popups of the console share beyond the popup frame: the page's own event
// step (key commands, then the button, then the background's help text), a title line, and
// drawing the rebuilt button chain with its hover highlight.
#pragma once
#include <cstdint>

class Page;
struct Button;

// Key commands first; a hit button gets the event; Shift+click elsewhere shows the help text.
uint32_t InfoPopupEvent(uint32_t type, Button* button, const char* helpText);
// Text line `line` of the inner rectangle (0 the title), centred, silver, with shadow.
void DrawPopupTitle(const Page* page, int32_t line, const char* text);
// Every button of the page, refreshed first when asked, then the hovered one's highlight.
void DrawPopupButtons(Page* page, bool refresh);
// The page's old buttons go back to the pool; the chain starts empty.
Button** RestartButtons(Page* page);
