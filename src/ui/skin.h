// The interface skin: the "skin" ray of the game's data archive, eleven pieces on a 15-pixel
// grid (corners, edges, a background tile, two bottom fillers) that popups use in their Draw for
// a tiled background and a border around their rectangle. Without it nothing is drawn.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"

struct RlsRay;

constexpr int32_t SkinGrid = 15;
constexpr int32_t SkinSlots = 2;

enum SkinPiece : int32_t {
    SkinTopLeft = 0,
    SkinTop = 1,
    SkinTopRight = 2,
    SkinRight = 3,
    SkinBottomRight = 4,
    SkinBottom = 5,
    SkinBottomLeft = 6,
    SkinLeft = 7,
    SkinBackground = 8,
    SkinFillerLeft = 9,
    SkinFillerRight = 10,
};

struct InterfaceSkinState {
    RlsRay* skins[SkinSlots] = {};
    int32_t count = 0;   // 1 once the skin is loaded; nothing is drawn while 0
    int32_t chosen = 0;  // kept in the settings file
};

extern InterfaceSkinState InterfaceSkin;

// Start-up (third hook): loads the skin.
void InterfaceSkinInit();
// Loads "skin" from the archive at ArchivePath. An archive that cannot be opened, or one without
// the entry, leaves the skin count at 0 without a message; an entry that is not a ray is a
// damaged archive and ends the program.
void LoadInterfaceSkin();

// Whole 15 x 15 tiles from the top-left corner; only for widths that are a multiple of 15.
void TileSkinBackground(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void TileSkinBackgroundRect(uint16_t* buffer, const Rect* rect);
// The border outside the rectangle; only for widths of 15n + 6.
void DrawSkinBorder(uint16_t* buffer, const Rect* rect);

// Only an index below the skin count is taken.
void SetInterfaceSkin(int32_t index);
int32_t GetInterfaceSkin();
