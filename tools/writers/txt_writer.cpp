/*
 * Writes a 32-bit count and then the strings in order, each closed by a zero byte.
 */
#include "writers/txt_writer.h"

#include <stdexcept>

#include "writers/byte_buffer.h"

namespace writers {

std::vector<uint8_t> WriteArchiveStrings(const std::vector<std::string>& strings) {
    ByteBuffer out;
    out.U32(static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings) {
        if (s.size() > 259) throw std::invalid_argument("archive strings hold at most 259 characters");
        // A NUL inside a string would end it early for the reader and shift every entry after it.
        if (s.find('\0') != std::string::npos) throw std::invalid_argument("archive strings cannot hold a NUL");
        out.Bytes(s.data(), s.size());
        out.U8(0);
    }
    return out.Data();
}

}  // namespace writers
