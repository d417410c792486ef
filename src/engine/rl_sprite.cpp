/*
 * Loads sprites, rays and families from one file stream, converts sprites for a stride and the
 * display's pixel layout, and draws them. A family loader calls the ray loader, which calls the
 * sprite loader, each continuing where the last one left the file. Loading checks runs and blend
 * records against the sprite's box, and the draws rely on that. The clipped draws go through
 * Place, which decides between precomputed offsets and clipping run by run; small span operations
 * then say what happens to the pixels, so one pair of run loops serves copying, scattering and
 * adding. Blend records are drawn after the runs, by the plain and scattered draws alone.
 */
#include "engine/rl_sprite.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/binary_io.h"
#include "engine/loader_file.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/random.h"

// Holds the stride of the latest conversion; Place compares the sprite's own stride instead.
int32_t SpriteStride = 0;
Rect SpriteBox{};
// Separate from SpriteBox, so an additive draw leaves the box returned by DrawSprite intact.
Rect AdditiveSpriteBox{};

namespace {

// Box coordinates beyond this are a damaged file: they keep every position sum far from overflow.
constexpr int32_t MaxBoxExtent = 65536;

[[noreturn]] void SpriteReadFailure() { FatalError("LoadRLSprite: Unable to read file"); }

// These helpers build values from little-endian bytes, so neither the host's byte order nor the
// alignment of the block matters.
int16_t I16At(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::vector<uint8_t> ReadBlock(FileReader& in, uint64_t bytes) {
    // The size is checked against the file before the vector is allocated, so a damaged count ends
    // in the read failure and not in a huge allocation.
    if (!in.Has(bytes)) SpriteReadFailure();
    std::vector<uint8_t> block(static_cast<size_t>(bytes));
    if (!in.Bytes(block.data(), block.size())) SpriteReadFailure();
    return block;
}

// True when pixels from (x, y) to (x + count - 1, y), measured from the origin, lie in the box.
// A run of no pixels must still start inside it, so the running position stays bounded.
bool InsideBox(const RLSprite& s, int64_t x, int64_t y, uint32_t count) {
    // Run positions count from the origin while the box counts from the hot spot; subtracting the
    // hot spot brings both to the same base. The sums are 64-bit, so a large count cannot wrap
    // past the test.
    const int64_t bx = x - s.hotX;
    const int64_t by = y - s.hotY;
    const int64_t last = bx + (count > 0 ? count - 1 : 0);
    return by >= s.box.y0 && by <= s.box.y1 && bx >= s.box.x0 && last <= s.box.x1;
}

// Unpacks records of a 16-bit x step, a 16-bit y step, a 32-bit count and then the pixels. The box
// and hot spot must already be set in the sprite, because InsideBox reads them.
void ParseRuns(RLSprite& s, const std::vector<uint8_t>& block) {
    size_t pos = 0;
    int64_t x = 0, y = 0;
    while (pos < block.size()) {
        if (block.size() - pos < 8) FatalError("LoadRLSprite: Bad run data");
        const int16_t dx = I16At(&block[pos]);
        const int16_t dy = I16At(&block[pos + 2]);
        const uint32_t n = U32At(&block[pos + 4]);
        pos += 8;
        // Pixels are padded to a multiple of 4 bytes: n = 3 takes 6 bytes of data and fills 8, n =
        // 4 fills 8 exactly. The 64-bit sum keeps the largest 32-bit count from wrapping to 0.
        const uint64_t padded = ((static_cast<uint64_t>(n) + 1) / 2) * 4;
        if (padded > block.size() - pos) FatalError("LoadRLSprite: Bad run data");
        // Steps are measured from the start of the previous run, not from its end: x steps of 2
        // and then 3 put the second run at x = 5, however long the first was.
        x += dx;
        y += dy;
        if (!InsideBox(s, x, y, n)) FatalError("LoadRLSprite: Run outside the sprite's box");
        const uint8_t* pixels = block.data() + pos;
        // Advanced before the empty-run test, so the next pass starts at the next record either
        // way.
        pos += static_cast<size_t>(padded);
        if (n == 0) continue;  // draws nothing; only its step counts
        SpriteRun run;
        run.x = static_cast<int32_t>(x);
        run.y = static_cast<int32_t>(y);
        run.count = n;
        // An index and not a pointer, since s.pixels may move in memory as later runs are
        // appended.
        run.first = static_cast<uint32_t>(s.pixels.size());
        for (uint32_t i = 0; i < n; ++i) s.pixels.push_back(U16At(pixels + 2 * i));
        s.runs.push_back(run);
    }
}

// Blend records hold positions from the origin, not steps as runs do. An incomplete record at the
// end of the block is ignored, whereas ParseRuns ends the program on one.
void ParseBlends(RLSprite& s, const std::vector<uint8_t>& block) {
    for (size_t pos = 0; pos + 8 <= block.size(); pos += 8) {
        SpriteBlend b;
        b.x = I16At(&block[pos]);
        b.y = I16At(&block[pos + 2]);
        b.mode = U16At(&block[pos + 4]);
        b.colour = U16At(&block[pos + 6]);
        if (!InsideBox(s, b.x, b.y, 1)) FatalError("LoadRLSprite: Blend record outside the sprite's box");
        s.blends.push_back(b);
    }
}

struct BlendMasks {
    uint16_t half, quarter, eighth;
};

// Fetched once per draw and handed down, so the per-pixel code makes no calls for its masks.
BlendMasks CurrentBlendMasks() { return {SurvivingMask(1), SurvivingMask(2), SurvivingMask(3)}; }

// A plain 16-bit sum: the colour was made to fit in what the mode leaves of the background.
inline void ApplyBlend(uint16_t* p, uint16_t mode, uint16_t colour, const BlendMasks& m) {
    const uint32_t d = *p;
    uint32_t v;
    // Mode 1 keeps three quarters of the background, 2 a half, 3 a quarter and anything else an
    // eighth. A background channel of 20 contributes 15, 10, 5 or 2 before the record's colour is
    // added.
    switch (mode) {
        case 1: v = colour + d - ((d >> 2) & m.quarter); break;
        case 2: v = colour + ((d >> 1) & m.half); break;
        case 3: v = colour + ((d >> 2) & m.quarter); break;
        default: v = colour + ((d >> 3) & m.eighth); break;
    }
    *p = static_cast<uint16_t>(v);
}

// Where the sprite lands: its origin in buffer coordinates and the view it is clipped to.
struct Placement {
    uint16_t* buffer;
    // The origin may lie outside the view, even at negative coordinates; the view corners are
    // inclusive.
    int32_t ox, oy;
    int32_t vx0, vy0, vx1, vy1;
};

// Hands op a destination, the run's source pixels and a count, with no bounds test. The offsets
// must have been made for the stride of the buffer that origin points into.
template <typename SpanOp>
void RunsUnclipped(uint16_t* origin, const RLSprite* s, SpanOp& op) {
    const uint16_t* pixels = s->pixels.data();
    for (const SpriteRun& r : s->runs) op(origin + r.offset, pixels + r.first, r.count);
}

// Works from x and y instead of the stored offsets, so it also serves a sprite converted for a
// stride other than ClipStride.
template <typename SpanOp>
void RunsClipped(const Placement& p, const RLSprite* s, SpanOp& op) {
    const uint16_t* pixels = s->pixels.data();
    for (const SpriteRun& r : s->runs) {
        const int32_t row = p.oy + r.y;
        if (row < p.vy0 || row > p.vy1) continue;
        const int32_t c0 = p.ox + r.x;
        const int32_t a = std::max(c0, p.vx0);
        // Inclusive end. With c0 = -3, a count of 10 and a view from 0 to 639, a is 0 and b is 6:
        // 7 pixels are drawn.
        const int32_t b = std::min(c0 + static_cast<int32_t>(r.count) - 1, p.vx1);
        if (a > b) continue;
        // The source skips as many pixels as were cut off on the left, a - c0, or the picture
        // would shift sideways at the view's edge.
        op(p.buffer + static_cast<ptrdiff_t>(row) * ClipStride + a, pixels + r.first + (a - c0),
           static_cast<uint32_t>(b - a + 1));
    }
}

// Mode is a compile-time constant here, so the switch in ApplyBlend can be resolved once for the
// loop.
template <uint16_t Mode>
void BlendsOfMode(uint16_t* origin, const SpriteModeBlend* b, const SpriteModeBlend* end, const BlendMasks& m) {
    for (; b != end; ++b) ApplyBlend(origin + b->offset, Mode, b->colour, m);
}

void BlendsUnclipped(uint16_t* origin, const RLSprite* s) {
    if (s->blends.empty()) return;
    const BlendMasks m = CurrentBlendMasks();
    // The sizes differ when grouping was given up because two records share a pixel. The records
    // are then applied in file order, as each one reads what the one before it wrote.
    if (s->blendsByMode.size() != s->blends.size()) {
        for (const SpriteBlend& b : s->blends) ApplyBlend(origin + b.offset, b.mode, b.colour, m);
        return;
    }
    // Mode by mode: the mixed modes of an edge would otherwise cost a mispredicted branch a pixel.
    const SpriteModeBlend* const b = s->blendsByMode.data();
    // Each entry is the end of one group and the start of the next; the last group goes through
    // the default case of ApplyBlend.
    const uint32_t* const ends = s->blendModeEnds;
    BlendsOfMode<1>(origin, b, b + ends[0], m);
    BlendsOfMode<2>(origin, b + ends[0], b + ends[1], m);
    BlendsOfMode<3>(origin, b + ends[1], b + ends[2], m);
    BlendsOfMode<4>(origin, b + ends[2], b + ends[3], m);
}

// Groups the converted blends by mode, when no two share a pixel (see RLSprite::blendsByMode).
void GroupBlendsByMode(RLSprite* sprite) {
    // Emptied first, so an early return leaves no groups from a previous conversion and
    // BlendsUnclipped falls back to file order.
    sprite->blendsByMode.clear();
    for (uint32_t& end : sprite->blendModeEnds) end = 0;
    std::vector<int32_t> offsets;
    offsets.reserve(sprite->blends.size());
    for (const SpriteBlend& b : sprite->blends) offsets.push_back(b.offset);
    // Sorting a copy of the offsets brings equal ones side by side, where adjacent_find sees them;
    // the records themselves keep their order.
    std::sort(offsets.begin(), offsets.end());
    if (std::adjacent_find(offsets.begin(), offsets.end()) != offsets.end()) return;
    // Mode 0 and modes above 3 share the last group, matching the default case of ApplyBlend.
    const auto group = [](uint16_t mode) { return mode >= 1 && mode <= 3 ? mode - 1 : 3; };
    // One pass per group. Records with modes 1, 3, 1, 0, 2 give the order 1, 1, 2, 3, 0 and the
    // ends 2, 3, 4, 5.
    for (int32_t g = 0; g < 4; ++g) {
        for (const SpriteBlend& b : sprite->blends)
            if (group(b.mode) == g) sprite->blendsByMode.push_back({b.offset, b.colour});
        sprite->blendModeEnds[g] = static_cast<uint32_t>(sprite->blendsByMode.size());
    }
}

// Tests pixel by pixel and keeps file order. The result matches the grouped route, which is taken
// only when no two records share a pixel.
void BlendsClipped(const Placement& p, const RLSprite* s) {
    if (s->blends.empty()) return;
    const BlendMasks m = CurrentBlendMasks();
    for (const SpriteBlend& b : s->blends) {
        const int32_t row = p.oy + b.y;
        const int32_t col = p.ox + b.x;
        if (row < p.vy0 || row > p.vy1 || col < p.vx0 || col > p.vx1) continue;
        ApplyBlend(p.buffer + static_cast<ptrdiff_t>(row) * ClipStride + col, b.mode, b.colour, m);
    }
}

struct CopySpan {
    void operator()(uint16_t* d, const uint16_t* s, uint32_t n) const { std::memcpy(d, s, static_cast<size_t>(n) * 2); }
};

// About a quarter of the run (1 to 16 pixels, chosen at random) keeps the background.
struct ScatterSpan {
    void operator()(uint16_t* d, const uint16_t* s, uint32_t n) const {
        const int32_t m = static_cast<int32_t>(n);
        // A run of 3 keeps 1 pixel, one of 20 keeps 5, and one of 100 is held to 16, the size of
        // the arrays below.
        const int32_t k = std::clamp(m / 4, 1, 16);
        int32_t where[16];
        uint16_t kept[16];
        for (int32_t i = 0; i < k; ++i) {
            where[i] = Random(m);
            // Saved before the copy overwrites the background. A position drawn twice is saved
            // twice with the same value, so restoring it is harmless and fewer than k pixels show
            // through. The draws advance the shared RandomSeed, except for a run of one pixel,
            // where Random returns 0 without a step.
            kept[i] = d[where[i]];
        }
        std::memcpy(d, s, static_cast<size_t>(n) * 2);
        for (int32_t i = 0; i < k; ++i) d[where[i]] = kept[i];
    }
};

// All three channels in one add: green moves up to bits 21-26, so each channel has a free bit
// above it that catches its carry, and a carry fills its channel.
struct AddSaturate565 {
    void operator()(uint16_t* d, const uint16_t* s, uint32_t n) const {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t a = d[i], b = s[i];
            // The mask leaves blue in bits 0-4, red in 11-15 and green in 21-26, so the carries
            // land in bits 5, 16 and 27.
            const uint32_t sum = ((a | (a << 16)) & 0x07E0F81Fu) + ((b | (b << 16)) & 0x07E0F81Fu);
            const uint32_t redBlue = sum & 0x00010020u, green = sum & 0x08000000u;
            // Subtracting the shifted carry turns it into a full channel: for blue, 0x20 - 0x01 =
            // 0x1F. Blue 20 + 15 = 35 sets bit 5 and leaves 3 below; or-ing in 0x1F gives 31.
            // Without a carry nothing is added, and the final mask removes the carry bits.
            const uint32_t full = (sum | (redBlue - (redBlue >> 5)) | (green - (green >> 6))) & 0x07E0F81Fu;
            // Shifting right by 16 puts green back in bits 5-10, and the cast drops its upper
            // copy.
            d[i] = static_cast<uint16_t>(full | (full >> 16));
        }
    }
};

// Any other layout: each channel by its own mask and shift.
struct AddSaturateChannels {
    uint32_t mask[3];
    int32_t shift[3];
    void operator()(uint16_t* d, const uint16_t* s, uint32_t n) const {
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                // Shifted down, the mask is also the channel's largest value. A 5-bit channel has
                // max 31, so 20 + 15 is cut to 31 before it is shifted back.
                const uint32_t max = mask[c] >> shift[c];
                const uint32_t sum = ((d[i] & mask[c]) >> shift[c]) + ((s[i] & mask[c]) >> shift[c]);
                out |= std::min(sum, max) << shift[c];
            }
            d[i] = static_cast<uint16_t>(out);
        }
    }
};

// Keeps three quarters of the background and adds a quarter of the sprite: channels of 20 and 12
// give 20 - 5 + 3 = 18. No clamp is needed, since two full 5-bit channels give 31 - 7 + 7 = 31.
struct AddQuarter {
    uint32_t quarter;
    void operator()(uint16_t* d, const uint16_t* s, uint32_t n) const {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t a = d[i];
            d[i] = static_cast<uint16_t>(a - ((a >> 2) & quarter) + ((s[i] >> 2) & quarter));
        }
    }
};

// Chooses the operation once per draw and passes it to draw with its concrete type, so the pixel
// loops carry no test for the mode or the display layout.
template <typename Draw>
void WithAdditiveOp(int32_t saturate, Draw draw) {
    // A pending table build is done before the operation is chosen and set up.
    if (BlendTables.pending) BuildBlendTables();
    if (!saturate) {
        AddQuarter op{SurvivingMask(2)};
        draw(op);
    } else if (PixelFormat.formatCode == 565) {
        AddSaturate565 op;
        draw(op);
    } else {
        const PixelFormatInfo& f = PixelFormat;
        AddSaturateChannels op{{f.redMask, f.greenMask, f.blueMask}, {f.redShift, f.greenShift, f.blueShift}};
        draw(op);
    }
}

// Common start of the clipped draws: the view, the box, the placement, and whether the whole box
// lies inside the view (then the precomputed offsets are used, when made for this stride).
bool Place(uint16_t* buffer, int32_t x, int32_t y, const RLSprite* sprite, Rect* box, Placement* p, bool* inside) {
    const ClipView* view = CurrentClipView;
    if (!sprite || !buffer || !view || !view->firstRow) return false;
    // The box is filled in even when the sprite misses the view, but p and inside are set only
    // when true is returned.
    if (!SpriteBoxVisible(x, y, sprite, box)) return false;
    *p = {buffer, x - sprite->hotX, y - sprite->hotY, view->x0, view->y0, view->x1, view->y1};
    *inside = sprite->stride == ClipStride && box->x0 >= view->x0 && box->x1 <= view->x1 && box->y0 >= view->y0 &&
              box->y1 <= view->y1;
    return true;
}

// Goes from the hot spot's pixel back to the sprite's origin, from which the stored offsets count.
// Use it only when the sprite's stride equals ClipStride.
uint16_t* OriginAt(uint16_t* buffer, int32_t x, int32_t y, const RLSprite* sprite) {
    return buffer + (static_cast<ptrdiff_t>(y) * ClipStride + x) - sprite->hotSpot;
}

}  // namespace

// Names are freed as char arrays, the way RlsFamilyLoad allocates them.
RlsFamily::~RlsFamily() {
    for (int32_t i = 0; i < names.count; ++i) delete[] reinterpret_cast<char*>(names.items[i]);
    std::vector<RlsRay*> distinct;
    for (int32_t i = 0; i < rays.count; ++i) {
        auto* ray = static_cast<RlsRay*>(rays.items[i]);
        // Several slots may hold the same ray, so pointers are collected once each before
        // deletion; deleting slot by slot would free a shared ray twice. Empty slots are skipped.
        if (ray && std::find(distinct.begin(), distinct.end(), ray) == distinct.end()) distinct.push_back(ray);
    }
    for (RlsRay* ray : distinct) delete ray;
    PtrListFree(&names);
    PtrArrayFree(&rays);
}

RLSprite* LoadRLSprite(const char* name, int32_t stride, FILE* file) {
    const LoaderFile in(name, file);
    if (!in) FatalError("LoadRLSprite: Unable to open file");
    FileReader reader(in.get());
    auto sprite = std::make_unique<RLSprite>();
    RLSprite& s = *sprite;
    // The hot spot and box must come out of the header before the runs and blends are parsed,
    // because both parsers test against them.
    const std::vector<uint8_t> header = ReadBlock(reader, 48);
    s.runWords = U32At(&header[0]);
    s.blendWords = U32At(&header[4]);
    s.pointCount = U32At(&header[8]);
    s.hotX = I16At(&header[20]);
    s.hotY = I16At(&header[22]);
    s.box = {static_cast<int32_t>(U32At(&header[32])), static_cast<int32_t>(U32At(&header[36])),
             static_cast<int32_t>(U32At(&header[40])), static_cast<int32_t>(U32At(&header[44]))};
    const auto inRange = [](int32_t v) { return v >= -MaxBoxExtent && v <= MaxBoxExtent; };
    if (!inRange(s.box.x0) || !inRange(s.box.y0) || !inRange(s.box.x1) || !inRange(s.box.y1) || s.box.x1 < s.box.x0 ||
        s.box.y1 < s.box.y0)
        FatalError("LoadRLSprite: Bad bounding box");
    // The blocks follow in a fixed order: runs, blends, marker values, marker points. The first
    // two are sized in 4-byte words, and 64-bit products keep large counts from wrapping.
    if (s.runWords > 0) ParseRuns(s, ReadBlock(reader, uint64_t{s.runWords} * 4));
    if (s.blendWords > 0) ParseBlends(s, ReadBlock(reader, uint64_t{s.blendWords} * 4));
    if (s.pointCount > 0) {
        const std::vector<uint8_t> values = ReadBlock(reader, uint64_t{s.pointCount} * 2);
        const std::vector<uint8_t> points = ReadBlock(reader, uint64_t{s.pointCount} * 4);
        s.markerValues.resize(s.pointCount);
        s.markerPoints.resize(s.pointCount);
        for (uint32_t i = 0; i < s.pointCount; ++i) {
            s.markerValues[i] = U16At(&values[2 * i]);
            // A point is two signed 16-bit values, x and then y, which is why the points block
            // takes 4 bytes per marker and the values block 2.
            s.markerPoints[i] = {I16At(&points[4 * i]), I16At(&points[4 * i + 2])};
        }
    }
    // With a stride of 0 the pixels stay as read and the offsets stay 0 until RLSpriteToScreen is
    // called.
    if (stride != 0) RLSpriteToScreen(&s, stride);
    return sprite.release();
}

// Offsets are worked out afresh from x and y, but pixels and blend colours are overwritten in
// place. A second call would put already converted pixels through ToDisplayPixel again, so convert
// a sprite once.
void RLSpriteToScreen(RLSprite* sprite, int32_t stride) {
    SpriteStride = stride;
    sprite->stride = stride;
    const auto offset = [stride](int32_t x, int32_t y) {
        // With a stride of 640, x = 5 and y = 2 give 2 * 640 + 5 = 1285.
        return static_cast<int32_t>(static_cast<int64_t>(y) * stride + x);
    };
    for (SpriteRun& r : sprite->runs) r.offset = offset(r.x, r.y);
    for (uint16_t& p : sprite->pixels) p = ToDisplayPixel(p);
    for (SpriteBlend& b : sprite->blends) {
        b.offset = offset(b.x, b.y);
        b.colour = ToDisplayPixel(b.colour);
    }
    // Must follow the loop above, since the groups copy the converted offsets and colours.
    GroupBlendsByMode(sprite);
    sprite->hotSpot = offset(sprite->hotX, sprite->hotY);
    sprite->markerOffsets.clear();
    for (const Point16& p : sprite->markerPoints) sprite->markerOffsets.push_back(offset(p.x, p.y));
}

void FreeRLSprite(RLSprite* sprite) { delete sprite; }

RlsRay* RlsRayInit(uint32_t frameCount) {
    auto* ray = new RlsRay;
    ray->frameCount = frameCount;
    // Frames start as null pointers, which RlsRayFrame returns as they are until a sprite is put
    // in.
    ray->frames.resize(frameCount);
    return ray;
}

RlsRay* LoadRlsRay(const char* name, int32_t stride, FILE* file) {
    const LoaderFile in(name, file);
    if (!in) FatalError("LoadRlsRay: Unable to open file");
    FileReader reader(in.get());
    const uint16_t magic = reader.U16();
    if (reader.Failed()) FatalError("LoadRlsRay: Unable to read file");
    if (magic != RlsRayMagic) FatalError("LoadRlsRay: Not a RlsRay file");
    const uint16_t count = reader.U16();
    if (reader.Failed()) FatalError("LoadRlsRay: Unable to read file");
    std::unique_ptr<RlsRay> ray(RlsRayInit(count));
    // The open file is passed on, so each call reads the sprite that follows the previous one; the
    // name alone would not carry the position.
    for (uint32_t i = 0; i < count; ++i) ray->frames[i].reset(LoadRLSprite(name, stride, in.get()));
    return ray.release();
}

RLSprite* RlsRayFrame(const RlsRay* ray, int32_t index) {
    if (!ray || index < 0 || static_cast<size_t>(index) >= ray->frames.size()) return nullptr;
    return ray->frames[static_cast<size_t>(index)].get();
}

void FreeRlsRay(RlsRay* ray) { delete ray; }

// Both containers are initialised here because the destructor walks their counts and frees their
// storage.
RlsFamily* RlsFamilyInit() {
    auto* family = new RlsFamily;
    PtrListInit(&family->names, 8);
    PtrArrayInit16(&family->rays);
    return family;
}

RlsFamily* RlsFamilyLoad(const char* name, int32_t stride, FILE* file) {
    const LoaderFile in(name, file);
    if (!in) FatalError("RlsFamily: Unable to open file");
    std::unique_ptr<RlsFamily> family(RlsFamilyInit());
    uint8_t table[RlsFamilyMaxSlots];
    uint16_t slots = 0, nameCount = 0;
    {
        FileReader reader(in.get());
        const uint16_t magic = reader.U16();
        if (reader.Failed()) FatalError("RlsFamilyLoad: Unable to read file");
        if (magic != RlsFamilyMagic) FatalError("RlsFamilyLoad: Not a RlsFamily file");
        slots = reader.U16();
        if (reader.Failed()) FatalError("RlsFamily: Unable to read file");
        nameCount = reader.U16();
        if (reader.Failed()) FatalError("RlsFamily: Unable to read file");
        // Must come before the read below, as table has room for RlsFamilyMaxSlots bytes.
        if (slots > RlsFamilyMaxSlots) FatalError("RlsFamilyLoad: Too many slots (%u)", slots);
        if (!reader.Bytes(table, slots)) FatalError("RlsFamily: Unable to read file");
    }
    bool done[RlsFamilyMaxSlots] = {};
    // Rays are stored in order of the numbers in table, and one ray goes to every slot that has
    // its number. With table 0, 0, 2, 0 the first ray fills slots 0, 1 and 3, number 1 is passed
    // over without reading, and the second ray fills slot 2.
    for (uint32_t j = 0; j < slots; ++j) {
        if (done[j]) continue;
        std::unique_ptr<RlsRay> ray(LoadRlsRay(name, stride, in.get()));
        // A ray that no slot claims is still read, which moves the file on to the next one, and is
        // then freed by its unique_ptr.
        bool used = false;
        for (uint32_t k = 0; k < slots; ++k) {
            if (table[k] != j) continue;
            PtrArraySetAtGrow(&family->rays, static_cast<int32_t>(k), ray.get());
            done[k] = true;
            used = true;
        }
        if (used) ray.release();  // now held by its slots
    }
    // Room for every name at once: a long list must not regrow eight entries at a time.
    if (nameCount > 0 && nameCount > family->names.capacity) {
        PtrListSetAtGrow(&family->names, nameCount - 1, 0);
        PtrListClear(&family->names);
    }
    FileReader reader(in.get());
    for (uint32_t i = 0; i < nameCount; ++i) {
        std::string text;
        // A name ends at a raw zero byte, tested before decoding, or at the end of the file. The
        // letter A (0x41) is stored as 0xE4. When the file ends early, the remaining names come
        // out empty and nameCount entries are still added.
        while (reader.Has(1)) {
            const uint8_t c = reader.U8();
            if (c == 0) break;
            if (text.size() >= RlsFamilyMaxNameBytes) FatalError("RlsFamilyLoad: Name too long");
            text.push_back(static_cast<char>(c ^ RlsFamilyNameKey));
        }
        auto* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        // The family owns the copy from here on, held as an integer that its destructor casts
        // back.
        PtrListAppend(&family->names, reinterpret_cast<uintptr_t>(copy));
    }
    return family.release();
}

void FreeRlsFamily(RlsFamily* family) { delete family; }

// Fills box whenever there is a sprite, even with no current view. Corners are inclusive, so a box
// whose last column is the view's first one counts as visible.
int SpriteBoxVisible(int32_t x, int32_t y, const RLSprite* sprite, Rect* box) {
    if (!sprite) return 0;
    *box = {x + sprite->box.x0, y + sprite->box.y0, x + sprite->box.x1, y + sprite->box.y1};
    const ClipView* view = CurrentClipView;
    if (!view) return 0;
    return !(box->x0 > view->x1 || box->x1 < view->x0 || box->y0 > view->y1 || box->y1 < view->y0);
}

const Rect* DrawSprite(uint16_t* buffer, int32_t x, int32_t y, const RLSprite* sprite, int32_t scatter) {
    Placement p;
    bool inside = false;
    // SpriteBox is shared, so the pointer returned below describes this draw until the next call
    // overwrites it.
    if (!Place(buffer, x, y, sprite, &SpriteBox, &p, &inside)) return nullptr;
    if (inside) {
        uint16_t* origin = OriginAt(buffer, x, y, sprite);
        if (scatter) {
            ScatterSpan op;
            RunsUnclipped(origin, sprite, op);
        } else {
            CopySpan op;
            RunsUnclipped(origin, sprite, op);
        }
        // Blends go after the runs and mix with whatever the buffer holds by then.
        BlendsUnclipped(origin, sprite);
    } else {
        if (scatter) {
            ScatterSpan op;
            // A cut run scatters by its visible length, so clipping also changes how many random
            // numbers are drawn.
            RunsClipped(p, sprite, op);
        } else {
            CopySpan op;
            RunsClipped(p, sprite, op);
        }
        BlendsClipped(p, sprite);
    }
    return &SpriteBox;
}

// Looks at neither the clip view nor the sprite's stride: the sprite must have been converted for
// the destination's own stride.
void DrawSpriteRuns(uint16_t* destination, const RLSprite* sprite) {
    if (!sprite) return;
    uint16_t* origin = destination - sprite->hotSpot;
    CopySpan op;
    RunsUnclipped(origin, sprite, op);
    BlendsUnclipped(origin, sprite);
}

void DrawSpriteAdditiveRuns(uint16_t* destination, const RLSprite* sprite, int32_t saturate) {
    if (!sprite) return;
    uint16_t* origin = destination - sprite->hotSpot;
    // The generic lambda lets RunsUnclipped be compiled separately for each of the three additive
    // operations.
    WithAdditiveOp(saturate, [&](auto& op) { RunsUnclipped(origin, sprite, op); });
}

const Rect* DrawSpriteAdditive(uint16_t* buffer, int32_t x, int32_t y, const RLSprite* sprite, int32_t saturate) {
    Placement p;
    bool inside = false;
    if (!Place(buffer, x, y, sprite, &AdditiveSpriteBox, &p, &inside)) return nullptr;
    if (inside) {
        uint16_t* origin = OriginAt(buffer, x, y, sprite);
        WithAdditiveOp(saturate, [&](auto& op) { RunsUnclipped(origin, sprite, op); });
    } else {
        WithAdditiveOp(saturate, [&](auto& op) { RunsClipped(p, sprite, op); });
    }
    return &AdditiveSpriteBox;
}
