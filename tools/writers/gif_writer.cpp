/*
 * Builds a GIF as a growing byte buffer: the GifWriter constructor writes the header and global
 * colour map, GraphicControl and Image append blocks in call order, and Finish adds the trailer.
 * Image turns its indices into codes with LzwEncode, which packs them through BitPacker, and then
 * cuts the stream into sub-blocks. paletteBits_ keeps the size of the global map, so that a
 * picture with no map of its own can choose its code size from it.
 */
#include "writers/gif_writer.h"

#include <stdexcept>
#include <unordered_map>

namespace writers {

namespace {

constexpr int MaxCodeBits = 12;
constexpr int TableSize = 1 << MaxCodeBits;

// Joins codes of varying width into bytes, low bits first. Fewer than 8 bits wait between calls,
// so a 12-bit code fits the 32-bit store with room to spare. Codes 4, 1 and 5 at 3 bits each come
// out as 0x4C, 0x01.
class BitPacker {
public:
    void Put(uint32_t code, int width) {
        bits_ |= code << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    std::vector<uint8_t> Finish() {
        if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_));
        count_ = 0;
        bits_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// Bits of a colour map with at least `entries` entries (1 to 8: 2 to 256 entries).
int PaletteBits(size_t entries) {
    int bits = 1;
    while ((size_t{1} << bits) < entries) ++bits;
    if (bits > 8) throw std::invalid_argument("a GIF colour map has at most 256 entries");
    return bits;
}

// A reader takes the map's length from its bit count, so 5 colours (15 bytes) are filled up with
// zeros to 24.
void WritePalette(ByteBuffer& out, const std::vector<uint8_t>& palette, int bits) {
    out.Bytes(palette);
    for (size_t i = palette.size(); i < (size_t{3} << bits); ++i) out.U8(0);
}

// A length byte leads each piece and a zero length ends the list: 600 bytes become pieces of 255,
// 255 and 90.
void WriteSubBlocks(ByteBuffer& out, const std::vector<uint8_t>& data) {
    for (size_t pos = 0; pos < data.size(); pos += 255) {
        const size_t n = std::min<size_t>(255, data.size() - pos);
        out.U8(static_cast<uint32_t>(n));
        out.Bytes(data.data() + pos, n);
    }
    out.U8(0);
}

}  // namespace

std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& indices, int minCodeSize) {
    if (minCodeSize < 2 || minCodeSize > 8) throw std::invalid_argument("GIF minimum code size is 2 to 8");
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    BitPacker bits;
    std::unordered_map<uint32_t, uint32_t> table;
    int width = minCodeSize + 1;
    uint32_t next = clear + 2;
    const auto reset = [&] {
        table.clear();
        width = minCodeSize + 1;
        next = clear + 2;
    };
    // The decoder adds its entry one code later than the encoder, so the width grows once the
    // encoder's next code has passed the width's range, not when it reaches it.
    const auto grow = [&] {
        // With minCodeSize 2, next runs 6, 7, 8, 9 and the width rises from 3 to 4 at 9.
        if (next < TableSize) ++next;
        if (next > (1u << width) && width < MaxCodeBits) ++width;
    };
    bits.Put(clear, width);
    if (!indices.empty()) {
        for (uint8_t v : indices)
            if (v >= clear) throw std::invalid_argument("GIF index beyond the code size");
        uint32_t prefix = indices[0];
        // prefix is the code of the longest string matched so far. It grows while the table knows
        // the longer string; otherwise it is written and matching restarts at the current index.
        // Indices 1, 1, 1 at code size 2 give the codes 4 (clear), 1, 6 and 5 (end).
        for (size_t i = 1; i < indices.size(); ++i) {
            const uint32_t key = (prefix << 8) | indices[i];
            const auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            bits.Put(prefix, width);
            if (next < TableSize) table.emplace(key, next);
            grow();
            // The clear code must go out before reset narrows the width, because the decoder is
            // still reading at the old one.
            if (next == TableSize) {
                bits.Put(clear, width);
                reset();
            }
            prefix = indices[i];
        }
        bits.Put(prefix, width);
        grow();  // the entry the decoder makes on reading the last code
    }
    bits.Put(end, width);
    return bits.Finish();
}

GifWriter::GifWriter(std::string_view version, uint16_t screenWidth, uint16_t screenHeight,
                     const std::vector<uint8_t>& palette) {
    out_.Bytes("GIF", 3);
    out_.FixedText(version, 3);
    out_.U16(screenWidth);
    out_.U16(screenHeight);
    if (palette.empty()) {
        out_.U8(0);
    } else {
        paletteBits_ = PaletteBits(palette.size() / 3);
        // The high bit announces a global map and the low three hold its bit count less one: 256
        // colours give 0x87.
        out_.U8(0x80 | ((paletteBits_ - 1) & 7));
    }
    out_.U8(0);  // background
    out_.U8(0);  // aspect
    if (!palette.empty()) WritePalette(out_, palette, paletteBits_);
}

void GifWriter::GraphicControl(int transparentIndex, uint16_t delay, int disposal) {
    std::vector<uint8_t> block(4);
    // Bit 0 marks transparency and bits 2 to 4 hold the disposal, so disposal 2 with a transparent
    // index gives 9.
    block[0] = static_cast<uint8_t>(((disposal & 7) << 2) | (transparentIndex >= 0 ? 1 : 0));
    block[1] = static_cast<uint8_t>(delay);
    block[2] = static_cast<uint8_t>(delay >> 8);
    block[3] = static_cast<uint8_t>(transparentIndex >= 0 ? transparentIndex : 0);
    Extension(0xF9, {block});
}

void GifWriter::Extension(uint8_t label, const std::vector<std::vector<uint8_t>>& subBlocks) {
    out_.U8('!');
    out_.U8(label);
    for (const auto& b : subBlocks) {
        if (b.size() > 255) throw std::invalid_argument("GIF sub-blocks hold at most 255 bytes");
        out_.U8(static_cast<uint32_t>(b.size()));
        out_.Bytes(b);
    }
    out_.U8(0);
}

void GifWriter::Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, const std::vector<uint8_t>& indices,
                      bool interlaced, const std::vector<uint8_t>& localPalette, int minCodeSize) {
    if (indices.size() != size_t{width} * height)
        throw std::invalid_argument("GIF picture size does not match its indices");
    const int localBits = localPalette.empty() ? 0 : PaletteBits(localPalette.size() / 3);
    const int mapBits = localBits ? localBits : paletteBits_;
    // A two-colour map needs 1 bit, but LzwEncode takes no code size below 2.
    if (minCodeSize == 0) minCodeSize = std::max(2, mapBits);
    out_.U8(',');
    out_.U16(left);
    out_.U16(top);
    out_.U16(width);
    out_.U16(height);
    out_.U8((localBits ? 0x80 | (localBits - 1) : 0) | (interlaced ? 0x40 : 0));
    if (localBits) WritePalette(out_, localPalette, localBits);
    out_.U8(static_cast<uint32_t>(minCodeSize));
    WriteSubBlocks(out_, LzwEncode(indices, minCodeSize));
}

std::vector<uint8_t> GifWriter::Finish() {
    out_.U8(';');
    return out_.Data();
}

std::vector<uint8_t> WriteGif(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices,
                              const std::vector<uint8_t>& palette, int transparentIndex, bool interlaced) {
    GifWriter gif("89a", width, height, palette);
    if (transparentIndex >= 0) gif.GraphicControl(transparentIndex);
    gif.Image(0, 0, width, height, indices, interlaced);
    return gif.Finish();
}

}  // namespace writers
