// Vfont bitmap fonts: 128 fixed-width glyphs, each a walk of pixel offsets, loaded from a font
// file or a "vft" archive item and drawn by the text routines.
#pragma once
#include <cstdint>
#include <cstdio>

struct Vfont;

// Reads a font from the file's current position (or opens `name` when file is null).
Vfont* LoadVfont(const char* name, int32_t screenWidth, FILE* file);
