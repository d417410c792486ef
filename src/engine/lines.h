// Line drawing on 16-bit buffers with row stride ScreenWidth: clipping to the current clip view,
// plain, dotted, speckled, anti-aliased and glowing lines, spans, rectangle outlines, zigzags and
// the fill of a view from a 512 x 512 wrapping image. Map lines, orbits, beams, frames and starfields
// of every screen are drawn with these.
#pragma once
#include <cstdint>

struct Rect;

// Clips the segment in place to the current view, whose right and bottom edges are pulled in by
// margin; 1 when a part remains.
int ClipLine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t margin);
// 1 left, 2 right, 8 above, 4 below the current view (right and bottom pulled in by margin).
int LineOutcode(int32_t x, int32_t y, int32_t margin);

// The routines without a clip argument trust the caller to keep every pixel inside the buffer.
void DrawLineUnclipped(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
// Draws one position, skips gap, draws one, ...
void DrawPatternLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t gap);
// A speckled band of size x size squares in three random colours.
void DrawBrokenLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint16_t* colours,
                    int32_t size);
// Anti-aliased with eight strength levels; the neighbour right of or below each pixel is touched too.
void DrawLineAA(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
// The anti-aliased geometry added with saturation, so lines glow.
void DrawBlendLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
// Exact 45-degree lines only; 0 and nothing drawn for any other slope.
int DrawDiagonalLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
int AddDiagonalLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);

// Spans with ends in any order; unclipped 0 clips to the current view. 1 when a pixel was drawn.
int DrawHLine(uint16_t* buffer, int32_t x0, int32_t y, int32_t x1, uint16_t colour, int unclipped);
int DrawVLine(uint16_t* buffer, int32_t x, int32_t y0, int32_t y1, uint16_t colour, int unclipped);
int AddHLine(uint16_t* buffer, int32_t x0, int32_t y, int32_t x1, uint16_t colour, int unclipped);
int AddVLine(uint16_t* buffer, int32_t x, int32_t y0, int32_t y1, uint16_t colour, int unclipped);
int DrawRectOutline(uint16_t* buffer, const Rect* rect, uint16_t colour, int unclipped);

void DrawZigzagLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
// Fills the current view from a 512 x 512 image that repeats both ways; the view's top-left pixel
// shows image pixel (scrollX, scrollY).
void DrawWrappedImage(uint16_t* buffer, const uint16_t* image, int32_t scrollX, int32_t scrollY);

// Shared with the other drawing modules: a mix of colour over pixel at level 0 (colour) to 7
// (mostly pixel), and a saturating add of two display pixels.
uint16_t MixLevel(uint16_t colour, uint16_t pixel, int level);
uint16_t AddSaturate(uint16_t pixel, uint16_t colour);
