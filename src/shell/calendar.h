// Calendar helpers the screens share; for now the blinking phase that hints and badges use.
#pragma once
#include <cstdint>

// 0 or 1 from the frame count: slow, 1 on frames 6-9 of every ten; fast, 1 when
// (FrameCount mod FramesPerSecond) mod 20 is above 10.
int32_t Blink(int32_t slow);
