// Run-length sprites (RLSprite), rays (numbered frame sequences: animations and view sets) and
// families (rays by slot, with names): the three file loaders, the load-time conversion to the
// screen stride and display pixels, and the plain, scattered and additive draws into the current
// clip view. Every shaped picture of the game (ships, planets, monsters, interface) goes through here.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/clip_view.h"
#include "engine/growable_arrays.h"

// One run of opaque pixels. Positions are from the sprite's origin (top-left of its box); the
// loader has checked that every pixel lies inside the box, so drawing never leaves it.
struct SpriteRun {
    int32_t offset = 0;  // y * stride + x once converted
    int32_t x = 0, y = 0;
    uint32_t count = 0;
    uint32_t first = 0;  // index of its first pixel in RLSprite::pixels
};

// An edge pixel mixed with the background: the mode says how much of it is kept.
struct SpriteBlend {
    int32_t offset = 0;
    int32_t x = 0, y = 0;
    uint16_t mode = 0;
    uint16_t colour = 0;
};

struct SpriteModeBlend {
    int32_t offset = 0;
    uint16_t colour = 0;
};

struct RLSprite {
    uint32_t runWords = 0;
    uint32_t blendWords = 0;
    uint32_t pointCount = 0;
    std::vector<SpriteRun> runs;  // those with pixels: a run of none only moves the position
    std::vector<uint16_t> pixels;
    std::vector<SpriteBlend> blends;
    // The converted blends again, mode by mode (1, 2, 3, then the rest, ending at blendModeEnds),
    // when no two fall on one pixel and their order cannot matter; empty otherwise.
    std::vector<SpriteModeBlend> blendsByMode;
    uint32_t blendModeEnds[4] = {};
    std::vector<uint16_t> markerValues;
    std::vector<Point16> markerPoints;   // from the origin, as read
    std::vector<int32_t> markerOffsets;  // converted
    int16_t hotX = 0, hotY = 0;          // from the origin
    int32_t hotSpot = 0;                 // hotY * stride + hotX once converted
    Rect box{};                          // relative to the hot spot, corners inclusive
    int32_t stride = 0;                  // 0 until converted
};

struct RlsRay {
    uint32_t frameCount = 0;
    std::vector<std::unique_ptr<RLSprite>> frames;
};

// Names (owned strings) and rays by slot; several slots may show the same ray.
struct RlsFamily {
    PtrList names;
    PtrArray rays;
    ~RlsFamily();
};

constexpr uint16_t RlsRayMagic = 0xAE01;
constexpr uint16_t RlsFamilyMagic = 0xAE02;
constexpr uint16_t RlsFamilyMaxSlots = 52;
constexpr uint32_t RlsFamilyMaxNameBytes = 1027;
// Family names are stored exclusive-or'ed with this byte (high bit set, so no name character
// turns into the terminator).
constexpr uint8_t RlsFamilyNameKey = 0xA5;

extern int32_t SpriteStride;
extern Rect SpriteBox;
extern Rect AdditiveSpriteBox;

// Loaders read from the file's position, or open `name` when file is null. A non-zero stride
// converts the result for it. Failures end the program through FatalError.
RLSprite* LoadRLSprite(const char* name, int32_t stride, FILE* file);
void RLSpriteToScreen(RLSprite* sprite, int32_t stride);
void FreeRLSprite(RLSprite* sprite);

RlsRay* LoadRlsRay(const char* name, int32_t stride, FILE* file);
RlsRay* RlsRayInit(uint32_t frameCount);
// The frame at index, or none outside 0 .. frame count - 1 (a short ray in a damaged archive).
RLSprite* RlsRayFrame(const RlsRay* ray, int32_t index);
void FreeRlsRay(RlsRay* ray);

RlsFamily* RlsFamilyLoad(const char* name, int32_t stride, FILE* file);
RlsFamily* RlsFamilyInit();
void FreeRlsFamily(RlsFamily* family);

// Screen box of the sprite with its hot spot at (x, y); 1 when it meets the current view.
int SpriteBoxVisible(int32_t x, int32_t y, const RLSprite* sprite, Rect* box);
// Clipped to the current view; scatter != 0 lets about a quarter of each run show the background.
// Returns &SpriteBox, or none when nothing can be drawn. A null sprite draws nothing.
const Rect* DrawSprite(uint16_t* buffer, int32_t x, int32_t y, const RLSprite* sprite, int32_t scatter);
// Unclipped, hot spot at destination; the caller has checked the box.
void DrawSpriteRuns(uint16_t* destination, const RLSprite* sprite);
void DrawSpriteAdditiveRuns(uint16_t* destination, const RLSprite* sprite, int32_t saturate);
// Runs added to the background (saturated) or mixed one quarter in; blend records are not used.
const Rect* DrawSpriteAdditive(uint16_t* buffer, int32_t x, int32_t y, const RLSprite* sprite, int32_t saturate);
