// The 16-bit frame buffer everything is drawn into, and its presentation once per frame through
// the platform's back surface. Owned by the engine for the whole run.
#pragma once
#include <cstdint>

extern uint16_t* FrameBuffer;
extern uint32_t SoftwarePointer;
extern float PresentTimeAvg;
extern float PresentTimeMax;

int DisplayInit();
void Present();
int FlipOrBlit();
int RestoreSurfaces();
void ReleaseDisplay();
int ShowPointer(int on);
int32_t GetScreenWidth();
uint32_t GetTimeMs();
