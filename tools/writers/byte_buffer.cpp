/*
 * Appends and overwrites bytes in a growing vector, and puts finished output on disk.
 */
#include "writers/byte_buffer.h"

#include <cstdio>
#include <cstring>

namespace writers {

void ByteBuffer::Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
}

void ByteBuffer::FixedText(std::string_view text, size_t n) {
    for (size_t i = 0; i < n; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Overwrites four bytes already appended, low byte first; at() throws std::out_of_range past the
// end.
void ByteBuffer::PatchU32(size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes even after a short write, and counts a failed close as failure because buffered bytes
    // may be flushed only then.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace writers
