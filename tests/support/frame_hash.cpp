/*
 * XORs each sampled pixel in, then multiplies, so pixel order counts too.
 */
#include "support/frame_hash.h"

#include "engine/display.h"
#include "engine/engine_config.h"

uint64_t FrameHash() {
    uint64_t hash = 1469598103934665603ull;
    for (int32_t i = 0; i < ScreenWidth * ScreenHeight; i += 7) hash = (hash ^ FrameBuffer[i]) * 1099511628211ull;
    return hash;
}
