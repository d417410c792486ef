// Writer of RlsRay files ("sh" items): a numbered sequence of sprite frames (an animation or a
// set of views), in the exact bytes LoadRlsRay reads. Used by the family writer, the archive
// builder and the tests.
#pragma once
#include <cstdint>
#include <vector>

namespace writers {

// frames: RLSprite files (see rls_writer.h), in frame order; at most 65,535.
std::vector<uint8_t> WriteRlsRay(const std::vector<std::vector<uint8_t>>& frames);

}  // namespace writers
