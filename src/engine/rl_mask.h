// Run-length masks (RLMask): shapes without colours, rows of runs filled with one colour chosen at
// draw time. Button looks draw their shaped faces with them, space objects their one-colour shapes.
// Loaded from "rlm" archive items or files, converted once to the screen stride, drawn clipped to
// the current clip view with the same placement rules as sprites.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/clip_view.h"

// One run, from the mask's origin (top-left of its box); the loader has checked it lies in the box.
struct MaskRun {
    int32_t offset = 0;  // y * stride + x once converted
    int32_t x = 0, y = 0;
    uint32_t length = 0;
};

struct RLMask {
    uint32_t entryCount = 0;
    std::vector<uint16_t> entries;  // {offset, length} pairs exactly as read
    std::vector<MaskRun> runs;      // the complete pairs that fill pixels
    int8_t hotX = 0, hotY = 0;      // from the origin
    int32_t hotSpot = 0;            // hotY * stride + hotX once converted
    Rect box{};                     // relative to the hot spot, corners inclusive
    int32_t stride = 0;             // 0 until converted
};

extern int32_t MaskStride;
extern Rect MaskBox;

// Reads from the file's position, or opens `name` when file is null; a non-zero stride converts
// the mask for it. Failures end the program through FatalError.
RLMask* LoadRLMask(const char* name, int32_t stride, FILE* file);
void RLMaskToScreen(RLMask* mask, int32_t stride);
void FreeRLMask(RLMask* mask);

int RLMaskBoxVisible(int32_t x, int32_t y, const RLMask* mask, Rect* box);
// Unclipped, hot spot at destination; the caller has checked the box.
void DrawRLMaskRuns(uint16_t* destination, const RLMask* mask, uint16_t colour);
// Clipped to the current view; returns &MaskBox, or none when nothing can be drawn.
const Rect* DrawRLMask(uint16_t* buffer, int32_t x, int32_t y, const RLMask* mask, uint16_t colour);
