// The GIF reader behind "gif" archive items (versions 87a and 89a): the first picture of a file
// as 8-bit colour indices, one byte per pixel, rows in stored order; colours are not applied.
// Used by the archive loader, which fills the GifImage objects its caller placed in the slots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// What the caller puts in a "gif" slot: the buffer the indices go to and its size in bytes.
struct GifImage {
    uint8_t* pixels = nullptr;
    size_t capacity = 0;
};

struct GifImageInfo {
    uint8_t colourMap[256][3] = {};  // entries past the map's size are 0
    int32_t colourCount = 0;
    uint32_t uses[256] = {};
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t transparent = -1;
    bool interlaced = false;
};

// One picture (kind ',') or one stored extension (kind = its label) of a file.
struct GifBlock {
    int32_t kind = 0;
    std::vector<uint8_t> data;
    GifImageInfo info;
};

// Largest first picture that is copied out.
constexpr int32_t GifMaxWidth = 800;
constexpr int32_t GifMaxHeight = 600;

// Parses the file from its position into blocks; the number of pictures decoded when the trailer
// is reached, -1 on any error (the blocks read so far stay). Messages go to standard error.
int32_t ReadGif(FILE* file, std::vector<GifBlock>* blocks);

// Reads the whole file; when its first picture is at most 800 x 600 and fits in `capacity` bytes,
// copies the rows decoded to destination. width and height (both given) receive the first
// picture's size. Nothing when file is null or no picture was found.
void LoadGifImage(uint8_t* destination, size_t capacity, FILE* file, int32_t* width, int32_t* height);
