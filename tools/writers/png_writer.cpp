/*
 * Wraps pixels in a PNG without compressing them. EncodePng puts a filter byte before each row,
 * stores the rows in a zlib stream and frames header, data and end marker with Chunk, which adds
 * length and checksum. WritePng565 first widens 16-bit pixels to RGB, leaving out any padding
 * between rows, and writes the encoded result to a file.
 */
#include "writers/png_writer.h"

#include <algorithm>
#include <cstddef>

#include "writers/byte_buffer.h"

namespace writers {

namespace {

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // 0 minus the low bit is all ones or zero, so the polynomial is applied only when a 1 is
        // shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, while the checksum also covers the four type letters.
    Be32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, Crc32(body.data(), body.size()));
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (rowBytes + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                   pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    // zlib stream of stored blocks: no compressor needed for pictures meant to be looked at.
    std::vector<uint8_t> z = {0x78, 0x01};
    // Adler-32 over the rows and their filter bytes, which must close a zlib stream; a single 0
    // byte gives a = 1, b = 1.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, so 70000 become 65535 and 4465. The off == 0 case
    // still writes an empty final block when there are no rows.
    for (size_t off = 0; off < raw.size() || off == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - off);
        const bool last = off + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // Deflate wants the length of a stored block repeated with its bits inverted.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(off), raw.begin() + static_cast<std::ptrdiff_t>(off + n));
        off += n;
        if (last) break;
    }
    Be32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, static_cast<uint32_t>(width));
    Be32(ihdr, static_cast<uint32_t>(height));
    // Bit depth 8, then colour type 6 for RGBA or 2 for RGB; the last zero means no interlace.
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

bool WritePng565(const std::string& path, const uint16_t* pixels, int width, int height, int pitchPixels) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(height) * static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(pitchPixels) + static_cast<size_t>(x)];
            const uint8_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // The top bits fill the low ones, so 31 becomes 255 rather than 248.
            rgb.push_back(static_cast<uint8_t>((r << 3) | (r >> 2)));
            rgb.push_back(static_cast<uint8_t>((g << 2) | (g >> 4)));
            rgb.push_back(static_cast<uint8_t>((b << 3) | (b >> 2)));
        }
    return WriteFileAtomic(path, EncodePng(width, height, 3, rgb));
}

}  // namespace writers
