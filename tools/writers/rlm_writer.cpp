/*
 * Turns a picture's alpha into horizontal runs and writes them as a 28-byte header followed by
 * pairs of 16-bit values, a packed offset and a length. WriteRLMask chains the scan in
 * MaskPartsFromPicture with the encoding in EncodeRLMask. Each offset counts from the start of the
 * previous entry, so every entry depends on those before it.
 */
#include "writers/rlm_writer.h"

#include <algorithm>
#include <stdexcept>

#include "writers/byte_buffer.h"

namespace writers {

std::vector<uint8_t> EncodeRLMask(const MaskParts& parts) {
    if (parts.hotX < -128 || parts.hotX > 127 || parts.hotY < -128 || parts.hotY > 127)
        throw std::invalid_argument("mask hot spot does not fit 8 bits");
    std::vector<uint16_t> entries;
    int64_t px = 0, py = 0;
    // From px = 0, a run at x = 300 gives dx 127, 127 and 46; only the last entry carries the
    // length, the others 0.
    const auto step = [&](int64_t x, int64_t y, uint32_t length) {
        // Walk towards the target in steps an entry can hold; the stepping stones lie between the
        // two runs, so inside the box.
        for (;;) {
            const int64_t dx = std::clamp<int64_t>(x - px, -128, 127);
            const int64_t dy = std::clamp<int64_t>(y - py, -128, 127);
            const bool last = px + dx == x && py + dy == y;
            // The casts to uint8_t stop a negative dx from spilling into dy's byte: dx -1 with dy
            // 2 packs as 0x02FF.
            entries.push_back(static_cast<uint16_t>((static_cast<uint8_t>(dx)) | (static_cast<uint8_t>(dy) << 8)));
            entries.push_back(static_cast<uint16_t>(last ? length : 0));
            px += dx;
            py += dy;
            if (last) return;
        }
    };
    for (const MaskRunSpec& r : parts.runs) {
        uint32_t left = r.length;
        int64_t x = r.x;
        // Runs at least once, so a run of length 0 still yields an entry. 70,000 pixels become
        // pieces of 65,535 and 4,465, with zero-length entries bridging the distance between their
        // starts.
        do {
            const uint32_t piece = std::min<uint32_t>(left, 65535);
            step(x, r.y, piece);
            x += piece;
            left -= piece;
        } while (left > 0);
    }
    ByteBuffer out;
    // Counts 16-bit values, so two for each offset and length pair.
    out.U32(parts.entryCountOverride >= 0 ? static_cast<uint32_t>(parts.entryCountOverride)
                                          : static_cast<uint32_t>(entries.size()));
    out.U32(0);
    out.U8(static_cast<uint8_t>(parts.hotX));
    out.U8(static_cast<uint8_t>(parts.hotY));
    out.U16(0);
    out.I32(parts.x0);
    out.I32(parts.y0);
    out.I32(parts.x1);
    out.I32(parts.y1);
    for (uint16_t e : entries) out.U16(e);
    return out.Data();
}

MaskParts MaskPartsFromPicture(const Picture& shape, int32_t hotX, int32_t hotY, uint8_t threshold) {
    MaskParts parts;
    parts.hotX = hotX;
    parts.hotY = hotY;
    parts.x0 = -hotX;
    parts.y0 = -hotY;
    parts.x1 = shape.width - 1 - hotX;
    parts.y1 = shape.height - 1 - hotY;
    for (int32_t y = 0; y < shape.height; ++y) {
        int32_t start = -1;
        // Goes one column past the edge, where set is false, so that a run touching the right edge
        // is closed too.
        for (int32_t x = 0; x <= shape.width; ++x) {
            const bool set = x < shape.width && shape.At(x, y)[3] >= threshold;
            if (set && start < 0) start = x;
            if (!set && start >= 0) {
                parts.runs.push_back({start, y, static_cast<uint32_t>(x - start)});
                start = -1;
            }
        }
    }
    return parts;
}

std::vector<uint8_t> WriteRLMask(const Picture& shape, int32_t hotX, int32_t hotY, uint8_t threshold) {
    return EncodeRLMask(MaskPartsFromPicture(shape, hotX, hotY, threshold));
}

}  // namespace writers
