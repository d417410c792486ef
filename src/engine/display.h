// The 16-bit frame buffer everything is drawn into, and its presentation once per frame through
// the platform's back surface, with the overlays that live outside the pages (the text box and the
// software pointer) and the presentation-time statistics the game's frame-rate control reads.
// Owned by the engine for the whole run; the program entry and the frame timer call it.
#pragma once
#include <cstdint>

extern uint16_t* FrameBuffer;
extern uint32_t SoftwarePointer;
extern float PresentTimeAvg;
extern float PresentTimeMax;
// Presents left in the current block of 10 statistics.
extern int32_t PresentCounter;

// The area saved under the software pointer: up to 19 rows of up to 20 pixels.
struct PointerSaveArea {
    int32_t x0, y0, width, height;
    uint16_t rows[19][20];
};
extern PointerSaveArea PointerSave;

int DisplayInit();
void Present();
int FlipOrBlit();
int RestoreSurfaces();
void ReleaseDisplay();
// Fills the back surface with one colour; 1 on success.
int ClearBackSurface(uint16_t colour);
// Reads the display's channel masks into PixelFormat; returns the format code (565, 555 or 0).
uint32_t AnalysePixelFormat();
// on = 1: the system pointer is hidden and Present draws the software one. Returns the pointer
// display counter after the change (negative while hidden).
int ShowPointer(int on);
void DrawPointer();
void RestoreUnderPointer();
int32_t GetScreenWidth();
uint32_t GetTimeMs();
