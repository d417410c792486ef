/*
 * Reads a run-length mask into checked runs, precomputes their buffer offsets for one stride, and
 * fills them with a single colour. Loading sums signed steps into positions and ends the program
 * on a run outside the box, so a mask whose box is inside the view needs no test per run.
 * DrawRLMask puts the screen box in MaskBox, then either uses the offsets or clips run by run from
 * x and y. It returns a pointer to that shared box, which the next draw overwrites.
 */
#include "engine/rl_mask.h"

#include <algorithm>
#include <memory>

#include "engine/binary_io.h"
#include "engine/loader_file.h"
#include "engine/messages.h"

// Holds the stride of the latest conversion; drawing compares the mask's own stride instead.
int32_t MaskStride = 0;
Rect MaskBox{};

namespace {

constexpr int32_t MaxBoxExtent = 65536;

// Assembles little-endian bytes, whatever the host's byte order.
int32_t I32At(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// A run of no pixels must still start inside the box, so the running position stays bounded.
bool InsideBox(const RLMask& m, int64_t x, int64_t y, uint32_t length) {
    // Runs count from the origin but the box counts from the hot spot, so the hot spot is
    // subtracted first.
    const int64_t bx = x - m.hotX;
    const int64_t by = y - m.hotY;
    const int64_t last = bx + (length > 0 ? length - 1 : 0);
    return by >= m.box.y0 && by <= m.box.y1 && bx >= m.box.x0 && last <= m.box.x1;
}

}  // namespace

RLMask* LoadRLMask(const char* name, int32_t stride, FILE* file) {
    const LoaderFile in(name, file);
    if (!in) FatalError("LoadRLMask: Unable to open file");
    FileReader reader(in.get());
    uint8_t header[28];
    if (!reader.Bytes(header, sizeof header)) FatalError("LoadRLMask: Unable to read from file");
    auto mask = std::make_unique<RLMask>();
    RLMask& m = *mask;
    m.entryCount = static_cast<uint32_t>(I32At(&header[0]));
    m.hotX = static_cast<int8_t>(header[8]);
    m.hotY = static_cast<int8_t>(header[9]);
    m.box = {I32At(&header[12]), I32At(&header[16]), I32At(&header[20]), I32At(&header[24])};
    const auto inRange = [](int32_t v) { return v >= -MaxBoxExtent && v <= MaxBoxExtent; };
    if (!inRange(m.box.x0) || !inRange(m.box.y0) || !inRange(m.box.x1) || !inRange(m.box.y1) || m.box.x1 < m.box.x0 ||
        m.box.y1 < m.box.y0)
        FatalError("LoadRLMask: Bad bounding box");
    // Checked before the resize, so a damaged count cannot ask for a huge allocation.
    if (!reader.Has(uint64_t{m.entryCount} * 2)) FatalError("LoadRLMask: Unable to read to file");
    m.entries.resize(m.entryCount);
    for (uint16_t& e : m.entries) e = reader.U16();
    if (reader.Failed()) FatalError("LoadRLMask: Unable to read to file");
    int64_t x = 0, y = 0;
    // Steps go from the start of the previous run, not its end: entry 0xFF05 moves 5 right and 1
    // up. An odd last entry has no length and is ignored.
    for (size_t i = 0; i + 1 < m.entries.size(); i += 2) {
        x += static_cast<int8_t>(m.entries[i] & 0xFF);
        y += static_cast<int8_t>(m.entries[i] >> 8);
        const uint32_t length = m.entries[i + 1];
        if (!InsideBox(m, x, y, length)) FatalError("LoadRLMask: Run outside the mask's box");
        if (length > 0) m.runs.push_back({0, static_cast<int32_t>(x), static_cast<int32_t>(y), length});
    }
    if (stride != 0) RLMaskToScreen(&m, stride);
    return mask.release();
}

void RLMaskToScreen(RLMask* mask, int32_t stride) {
    MaskStride = stride;
    mask->stride = stride;
    // Computed from x and y, which stay as loaded, so a mask can be converted again for another
    // stride.
    for (MaskRun& r : mask->runs) r.offset = static_cast<int32_t>(static_cast<int64_t>(r.y) * stride + r.x);
    mask->hotSpot = mask->hotY * stride + mask->hotX;
}

void FreeRLMask(RLMask* mask) { delete mask; }

int RLMaskBoxVisible(int32_t x, int32_t y, const RLMask* mask, Rect* box) {
    if (!mask) return 0;
    *box = {x + mask->box.x0, y + mask->box.y0, x + mask->box.x1, y + mask->box.y1};
    const ClipView* view = CurrentClipView;
    if (!view) return 0;
    return !(box->x0 > view->x1 || box->x1 < view->x0 || box->y0 > view->y1 || box->y1 < view->y0);
}

void DrawRLMaskRuns(uint16_t* destination, const RLMask* mask, uint16_t colour) {
    if (!mask) return;
    // Both hotSpot and the run offsets must have been made for the destination's stride.
    uint16_t* origin = destination - mask->hotSpot;
    for (const MaskRun& r : mask->runs) FillSpan(origin + r.offset, colour, static_cast<int32_t>(r.length));
}

const Rect* DrawRLMask(uint16_t* buffer, int32_t x, int32_t y, const RLMask* mask, uint16_t colour) {
    const ClipView* view = CurrentClipView;
    if (!mask || !buffer || !view || !view->firstRow) return nullptr;
    if (!RLMaskBoxVisible(x, y, mask, &MaskBox)) return nullptr;
    const Rect& box = MaskBox;
    // The precomputed offsets serve only a mask made for this stride and wholly inside the view.
    if (mask->stride == ClipStride && box.x0 >= view->x0 && box.x1 <= view->x1 && box.y0 >= view->y0 &&
        box.y1 <= view->y1) {
        DrawRLMaskRuns(buffer + (static_cast<ptrdiff_t>(y) * ClipStride + x), mask, colour);
        return &MaskBox;
    }
    // Works from x and y, so the stride the mask was converted for does not matter here.
    const int32_t ox = x - mask->hotX;
    const int32_t oy = y - mask->hotY;
    for (const MaskRun& r : mask->runs) {
        const int32_t row = oy + r.y;
        if (row < view->y0 || row > view->y1) continue;
        const int32_t c0 = ox + r.x;
        const int32_t a = std::max(c0, view->x0);
        // Inclusive end: a run of 10 from column 636 in a view ending at 639 gives b = 639, so 4
        // pixels are filled.
        const int32_t b = std::min(c0 + static_cast<int32_t>(r.length) - 1, view->x1);
        if (a <= b) FillSpan(buffer + static_cast<ptrdiff_t>(row) * ClipStride + a, colour, b - a + 1);
    }
    return &MaskBox;
}
