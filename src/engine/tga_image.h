// The TGA reader behind "tga" archive items: full pictures without transparency (backgrounds,
// portraits, panels), accepted only in the uncompressed true-colour form, turned into display
// pixels with a row stride equal to the picture's width. Used by the archive loader.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// 8-bit red, green, blue rows, top row first; empty (none) when the header is not the accepted
// form, a read comes up short or memory runs out. Opens `name` when file is null. An unopenable
// file, an empty picture and a pixel size other than 16, 24 or 32 bits end the program.
std::vector<uint8_t> LoadTGA(const char* name, FILE* file, int32_t* width, int32_t* height);
// A new picture of width x height display pixels; free it with FreeTgaPicture.
uint16_t* TgaToDisplay(const uint8_t* rgb, int32_t width, int32_t height);
// LoadTGA, then TgaToDisplay; none when LoadTGA gave none.
uint16_t* LoadTGAItems(const char* name, FILE* file, int32_t* width, int32_t* height);
void FreeTgaPicture(uint16_t* picture);
