/*
 * Reads an uncompressed true-colour TGA into 8-bit red, green, blue rows with the top row first,
 * and converts such rows into display pixels. The reader brings the accepted pixel sizes to one
 * blue-first layout, then swaps the channels and, if needed, the row order in shared steps.
 * Unsupported headers and short data give an empty result, while a file that cannot be opened or
 * an unusable size or depth is fatal.
 */
#include "engine/tga_image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/binary_io.h"
#include "engine/loader_file.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"

std::vector<uint8_t> LoadTGA(const char* name, FILE* file, int32_t* width, int32_t* height) {
    const LoaderFile in(name, file);
    if (!in) FatalError("LoadTGA: Unable to open file");
    FileReader reader(in.get());
    static constexpr uint8_t Accepted[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t header[18];
    // All 12 bytes must match: no id text, no colour map, image type 2 and a zero origin. The
    // pixel data can therefore be read straight after the 18-byte header.
    if (!reader.Bytes(header, 12) || std::memcmp(header, Accepted, 12) != 0) return {};
    if (!reader.Bytes(header + 12, 6)) return {};
    const int32_t w = header[12] | (header[13] << 8);
    const int32_t h = header[14] | (header[15] << 8);
    const int32_t bits = header[16];
    const bool topFirst = (header[17] & 0x20) != 0;
    if (w < 1 || h < 1 || (bits != 16 && bits != 24 && bits != 32))
        FatalError("Must be an uncompressed 16, 24 or 32-bit RGB color file");
    if (width) *width = w;
    if (height) *height = h;

    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    // A picture larger than the data left is a short read: nothing is allocated for it.
    if (!reader.Has(uint64_t{pixels} * static_cast<uint64_t>(bits / 8))) return {};
    std::vector<uint8_t> rgb(pixels * 3);
    if (bits == 24) {
        if (!reader.Bytes(rgb.data(), rgb.size())) return {};
    } else {
        const size_t stored = static_cast<size_t>(bits / 8);
        std::vector<uint8_t> raw(pixels * stored);
        if (!reader.Bytes(raw.data(), raw.size())) return {};
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = &raw[i * stored];
            uint8_t* q = &rgb[i * 3];
            if (bits == 16) {
                // Five bits per channel with blue lowest, and the top bit ignored. The shift by 3
                // makes the brightest value 248: 0x7C00 gives red 248, green 0, blue 0.
                const uint32_t v = p[0] | (p[1] << 8);
                q[0] = static_cast<uint8_t>((v & 31) << 3);
                q[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
                q[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
            } else {
                // The fourth byte of a 32-bit pixel is dropped, as pictures carry no transparency.
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
            }
        }
    }
    // TGA stores blue first; the 16-bit unpacking above writes that order too, so one swap serves
    // every depth.
    for (size_t i = 0; i < pixels; ++i) std::swap(rgb[i * 3], rgb[i * 3 + 2]);
    // Without the top-first bit the rows are stored bottom up. Going halfway swaps each pair once:
    // with 5 rows, 0 and 4, then 1 and 3, while row 2 stays.
    if (!topFirst) {
        const size_t row = static_cast<size_t>(w) * 3;
        for (int32_t k = 0; k < h / 2; ++k)
            std::swap_ranges(rgb.begin() + static_cast<ptrdiff_t>(k * row),
                             rgb.begin() + static_cast<ptrdiff_t>((k + 1) * row),
                             rgb.begin() + static_cast<ptrdiff_t>((h - 1 - k) * row));
    }
    return rgb;
}

uint16_t* TgaToDisplay(const uint8_t* rgb, int32_t width, int32_t height) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The caller owns this array and returns it through FreeTgaPicture, which matches the array
    // form of new.
    auto* out = new uint16_t[pixels];
    for (size_t i = 0; i < pixels; ++i) out[i] = ToDisplayPixel(Rgb565(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]));
    return out;
}

uint16_t* LoadTGAItems(const char* name, FILE* file, int32_t* width, int32_t* height) {
    int32_t w = -1, h = -1;
    const std::vector<uint8_t> rgb = LoadTGA(name, file, &w, &h);
    // The size is passed on even when the pixels then come up short and the result is null.
    if (w >= 0) {  // the size is known once the header was read
        if (width) *width = w;
        if (height) *height = h;
    }
    if (rgb.empty()) return nullptr;
    return TgaToDisplay(rgb.data(), w, h);
}

void FreeTgaPicture(uint16_t* picture) { delete[] picture; }
