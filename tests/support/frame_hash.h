// A hash of the frame buffer for tests that check two runs drew alike, frame by frame. Built with
// the support code, optimised, as the test files build unoptimised and it runs every frame.
#pragma once

#include <cstdint>

// Hashes every seventh pixel of FrameBuffer.
uint64_t FrameHash();
