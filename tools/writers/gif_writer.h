// Writer of GIF files ("gif" items): header, colour maps, extensions and LZW-compressed pictures
// of 8-bit colour indices, in the published format the GIF reader decodes. GifWriter builds a
// file piece by piece (tests also write odd files with it); WriteGif makes the usual one-picture
// file. Used by the archive builder, the tests and the fuzz seed maker.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "writers/byte_buffer.h"

namespace writers {

// The GIF LZW code stream of the indices (clear code first, end code last), packed least
// significant bit first; not yet cut into sub-blocks. Every index must be below 1 << minCodeSize;
// minCodeSize is 2 to 8.
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& indices, int minCodeSize);

class GifWriter {
public:
    // palette: RGB triples (3 bytes each), padded to a power of two from 2 to 256 entries; empty
    // writes no global colour map.
    GifWriter(std::string_view version, uint16_t screenWidth, uint16_t screenHeight,
              const std::vector<uint8_t>& palette);

    // A graphic control extension for the next picture; transparentIndex -1 for none.
    void GraphicControl(int transparentIndex, uint16_t delay = 0, int disposal = 0);
    // Any extension with its data sub-blocks (each at most 255 bytes).
    void Extension(uint8_t label, const std::vector<std::vector<uint8_t>>& subBlocks);
    // A picture. minCodeSize 0 picks the smallest that holds the palette (at least 2); a local
    // palette is written when given. The interlace flag only marks the picture: its rows are
    // written in the order given.
    void Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, const std::vector<uint8_t>& indices,
               bool interlaced = false, const std::vector<uint8_t>& localPalette = {}, int minCodeSize = 0);
    // Bytes as given, for damaged files.
    void Raw(const std::vector<uint8_t>& bytes) { out_.Bytes(bytes); }
    // The file with its trailer.
    std::vector<uint8_t> Finish();

private:
    ByteBuffer out_;
    int paletteBits_ = 0;
};

// One picture of width x height indices with a global palette, GIF89a.
std::vector<uint8_t> WriteGif(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices,
                              const std::vector<uint8_t>& palette, int transparentIndex = -1, bool interlaced = false);

}  // namespace writers
