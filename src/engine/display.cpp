#include "engine/display.h"

#include <cstdlib>
#include <cstring>

#include "engine/engine_config.h"
#include "engine/platform/platform.h"

uint16_t* FrameBuffer = nullptr;
uint32_t SoftwarePointer = 0;
float PresentTimeAvg = 0;
float PresentTimeMax = 0;

int DisplayInit() {
    if (!FrameBuffer) FrameBuffer = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(FrameBytes), 1));
    if (!FrameBuffer) return 0;
    std::memset(FrameBuffer, 0, static_cast<size_t>(FrameBytes));
    Present();
    GameLoadResources();
    return 1;
}

void Present() {
    void* pixels = nullptr;
    int pitch = 0;
    if (!FrameBuffer || !PlatformLockBackSurface(&pixels, &pitch)) return;
    if (pitch == FrameRowBytes) {
        std::memcpy(pixels, FrameBuffer, static_cast<size_t>(FrameBytes));
    } else {
        for (int y = 0; y < ScreenHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                        FrameBuffer + static_cast<size_t>(y) * ScreenWidth, static_cast<size_t>(FrameRowBytes));
    }
    PlatformUnlockBackSurface();
    FlipOrBlit();
}

int FlipOrBlit() { return PlatformShowBackSurface() ? 1 : 0; }
int RestoreSurfaces() { return 1; }

void ReleaseDisplay() {
    std::free(FrameBuffer);
    FrameBuffer = nullptr;
}

int ShowPointer(int on) {
    SoftwarePointer = on != 0;
    PlatformShowSystemPointer(!SoftwarePointer);
    return SoftwarePointer ? -1 : 0;
}

int32_t GetScreenWidth() { return ScreenWidth; }
uint32_t GetTimeMs() { return PlatformTimeMs(); }
