// The title screen that the main view shows while no game exists (splash, title picture, version
// text, two hints, the chairs and the view's buttons), and the bottom-line tooltip that the title
// screen, the Star Map and the Game Over summary draw.
#pragma once
#include <cstdint>

// Into a screen-sized buffer (the frame buffer).
void DrawTitleScreen(uint16_t* buffer);
// The pending tooltip along the bottom screen line, while its countdown runs.
void DrawHoverTip();
