/*
 * Writes an 18-byte header and then the pixels row by row, uncompressed and with no padding
 * between rows. The depth and size are checked before anything is written, since the header has 16
 * bits for each dimension and an empty picture is refused.
 */
#include "writers/tga_writer.h"

#include <stdexcept>

#include "writers/byte_buffer.h"

namespace writers {

std::vector<uint8_t> WriteTga(const Picture& picture, int bitsPerPixel, bool topRowFirst) {
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        throw std::invalid_argument("TGA pictures have 16, 24 or 32 bits per pixel");
    if (picture.width < 1 || picture.height < 1 || picture.width > 0xFFFF || picture.height > 0xFFFF)
        throw std::invalid_argument("TGA picture size out of range");
    ByteBuffer out;
    out.U8(0);                              // no image id
    out.U8(0);                              // no colour map
    out.U8(2);                              // uncompressed true colour
    for (int i = 0; i < 9; ++i) out.U8(0);  // colour map fields, origin
    out.U16(static_cast<uint32_t>(picture.width));
    out.U16(static_cast<uint32_t>(picture.height));
    out.U8(static_cast<uint32_t>(bitsPerPixel));
    // This bit tells readers that the first stored row is the top one, so it must agree with the
    // row order chosen in the loop below.
    out.U8(topRowFirst ? 0x20 : 0);
    for (int32_t k = 0; k < picture.height; ++k) {
        const int32_t y = topRowFirst ? k : picture.height - 1 - k;
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (bitsPerPixel == 16) {
                // Red takes bits 10 to 14 and bit 15 stays 0, so pure red becomes 0x7C00.
                out.U16(((uint32_t{p[0]} >> 3) << 10) | ((uint32_t{p[1]} >> 3) << 5) | (uint32_t{p[2]} >> 3));
                continue;
            }
            // TGA stores the channels as blue, green, red.
            out.U8(p[2]);
            out.U8(p[1]);
            out.U8(p[0]);
            if (bitsPerPixel == 32) out.U8(p[3]);
        }
    }
    return out.Data();
}

}  // namespace writers
