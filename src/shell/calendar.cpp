#include "shell/calendar.h"

#include "engine/app.h"

int32_t Blink(int32_t slow) {
    if (slow) return FrameCount % 10 > 5 ? 1 : 0;
    const uint32_t fps = FramesPerSecond ? FramesPerSecond : 1;
    return (FrameCount % fps) % 20 > 10 ? 1 : 0;
}
