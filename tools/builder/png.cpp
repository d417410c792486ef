/*
 * Encodes four-channel pixels as PNG in memory, then hands the bytes to the atomic file writer.
 */
#include "builder/png.h"

#include "writers/byte_buffer.h"
#include "writers/png_writer.h"

namespace builder {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return writers::WriteFileAtomic(path, writers::EncodePng(width, height, 4, rgba));
}

}  // namespace builder
