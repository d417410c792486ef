/*
 * Writes a 16-bit magic and a 16-bit frame count, then joins the already encoded frames in order,
 * with no offsets or sizes between them.
 */
#include "writers/ray_writer.h"

#include <stdexcept>

#include "engine/rl_sprite.h"
#include "writers/byte_buffer.h"

namespace writers {

std::vector<uint8_t> WriteRlsRay(const std::vector<std::vector<uint8_t>>& frames) {
    if (frames.size() > 0xFFFF) throw std::invalid_argument("a ray holds at most 65535 frames");
    ByteBuffer out;
    out.U16(RlsRayMagic);
    out.U16(static_cast<uint32_t>(frames.size()));
    for (const auto& frame : frames) out.Bytes(frame);
    return out.Data();
}

}  // namespace writers
