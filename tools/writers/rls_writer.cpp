/*
 * Sorts a picture's pixels by alpha into opaque runs and single-pixel blend records, then writes
 * them with the markers behind a fixed header. WriteRLSprite chains SpritePartsFromPicture and
 * EncodeRLSprite, and SpriteParts carries everything between them. A run's position is written
 * relative to the start of the previous run, while blends and markers count from the origin, so
 * only the runs depend on their order for their offsets.
 */
#include "writers/rls_writer.h"

#include <stdexcept>

#include "writers/byte_buffer.h"

namespace writers {

namespace {

int16_t CheckedI16(int64_t v) {
    if (v < INT16_MIN || v > INT16_MAX) throw std::invalid_argument("sprite position does not fit 16 bits");
    return static_cast<int16_t>(v);
}

// The blend mode closest to an alpha, with the share of the picture's colour it stands for.
struct BlendLevel {
    uint16_t mode;
    uint32_t num, den;
};

// The levels come to 63, 127, 191 and 223. Alpha 100 is 37 away from the first and 27 from the
// second, so mode 2 wins. The strict comparison gives a tie to the lower level: alpha 95 is 32
// from both 63 and 127 and gets mode 1.
BlendLevel NearestLevel(uint32_t alpha) {
    static constexpr BlendLevel Levels[] = {{1, 1, 4}, {2, 1, 2}, {3, 3, 4}, {4, 7, 8}};
    const BlendLevel* best = &Levels[0];
    uint32_t bestGap = UINT32_MAX;
    for (const BlendLevel& l : Levels) {
        const uint32_t level = 255 * l.num / l.den;
        const uint32_t gap = alpha > level ? alpha - level : level - alpha;
        if (gap < bestGap) {
            bestGap = gap;
            best = &l;
        }
    }
    return *best;
}

}  // namespace

std::vector<uint8_t> EncodeRLSprite(const SpriteParts& parts) {
    // Runs go to their own buffer first, because the header in front of them holds their total
    // size.
    ByteBuffer runs;
    int64_t px = 0, py = 0;
    for (const SpriteRunSpec& r : parts.runs) {
        runs.U16(static_cast<uint16_t>(CheckedI16(r.x - px)));
        runs.U16(static_cast<uint16_t>(CheckedI16(r.y - py)));
        runs.U32(static_cast<uint32_t>(r.pixels.size()));
        for (uint16_t p : r.pixels) runs.U16(p);
        // A zero pixel pads an odd run to a multiple of 4 bytes, which keeps the division by 4
        // below exact. Three pixels take 8 + 6 + 2 = 16 bytes, or 4 words.
        if (r.pixels.size() % 2) runs.U16(0);
        px = r.x;
        py = r.y;
    }
    ByteBuffer out;
    out.U32(static_cast<uint32_t>(runs.Size() / 4));
    // Also in 32-bit words: a blend record is four 16-bit fields, so two words. The markers are
    // counted singly.
    out.U32(static_cast<uint32_t>(parts.blends.size() * 2));
    out.U32(static_cast<uint32_t>(parts.markers.size()));
    out.U32(0);
    out.U32(0);
    out.U16(static_cast<uint16_t>(parts.hotX));
    out.U16(static_cast<uint16_t>(parts.hotY));
    out.U32(0);
    out.U32(0);
    out.I32(parts.x0);
    out.I32(parts.y0);
    out.I32(parts.x1);
    out.I32(parts.y1);
    out.Bytes(runs.Data());
    for (const SpriteBlendSpec& b : parts.blends) {
        out.U16(static_cast<uint16_t>(CheckedI16(b.x)));
        out.U16(static_cast<uint16_t>(CheckedI16(b.y)));
        out.U16(b.mode);
        out.U16(b.colour);
    }
    // All marker values come first, then all positions in the same order.
    for (const SpriteMarker& m : parts.markers) out.U16(m.value);
    for (const SpriteMarker& m : parts.markers) {
        out.U16(static_cast<uint16_t>(m.x));
        out.U16(static_cast<uint16_t>(m.y));
    }
    return out.Data();
}

SpriteParts SpritePartsFromPicture(const Picture& picture, int32_t hotX, int32_t hotY,
                                   const std::vector<SpriteMarker>& markers) {
    SpriteParts parts;
    parts.hotX = CheckedI16(hotX);
    parts.hotY = CheckedI16(hotY);
    parts.x0 = -hotX;
    parts.y0 = -hotY;
    parts.x1 = picture.width - 1 - hotX;
    parts.y1 = picture.height - 1 - hotY;
    parts.markers = markers;
    for (int32_t y = 0; y < picture.height; ++y) {
        // Starts out null on each row, so no run spans two rows. Adding a run may move the earlier
        // ones in memory, but that happens only while open is null, and the pointer is taken
        // afresh right after.
        SpriteRunSpec* open = nullptr;
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            const uint32_t alpha = p[3];
            if (alpha >= 240) {
                if (!open) {
                    parts.runs.push_back({x, y, {}});
                    open = &parts.runs.back();
                }
                open->pixels.push_back(PackRgb565(p[0], p[1], p[2]));
                continue;
            }
            open = nullptr;
            if (alpha < 16) continue;
            // Each channel of the colour is the picture's share, rounded down, so that it and
            // what the mode keeps of any background never carry into the next channel.
            const BlendLevel l = NearestLevel(alpha);
            // White at alpha 128 gets mode 2: 31, 63 and 31 halve to 15, 31 and 15, packed as
            // 0x7BEF.
            const uint32_t r = (uint32_t{p[0]} >> 3) * l.num / l.den;
            const uint32_t g = (uint32_t{p[1]} >> 2) * l.num / l.den;
            const uint32_t b = (uint32_t{p[2]} >> 3) * l.num / l.den;
            parts.blends.push_back({x, y, l.mode, static_cast<uint16_t>((r << 11) | (g << 5) | b)});
        }
    }
    return parts;
}

std::vector<uint8_t> WriteRLSprite(const Picture& picture, int32_t hotX, int32_t hotY,
                                   const std::vector<SpriteMarker>& markers) {
    return EncodeRLSprite(SpritePartsFromPicture(picture, hotX, hotY, markers));
}

}  // namespace writers
