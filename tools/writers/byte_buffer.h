// Little-endian byte buffer that every archive-format writer builds its output in.
// Used by the archive builder, the tests' fixtures and the fuzz seed maker.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace writers {

class ByteBuffer {
public:
    void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bytes(const void* data, size_t n);
    void Bytes(const std::vector<uint8_t>& v) { Bytes(v.data(), v.size()); }
    // A text of exactly n bytes: cut or padded with zeros.
    void FixedText(std::string_view text, size_t n);
    void PatchU32(size_t offset, uint32_t v);

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t>& Data() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Writes the bytes to a file atomically (temporary file, then rename); false on any failure.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace writers
