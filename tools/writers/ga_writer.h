// Writer of GA archives: entries of items (made by the other writers, or raw bodies such as the
// game's "man", "sit", "tec", "dia" tables, Vfont fonts and WAVE sounds), grouped and named,
// with the directory at the end, in the exact bytes the archive reader reads. The data-archive
// builder makes the game's archives with it; the tests build their fixtures with it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace writers {

class GaWriter {
public:
    // One entry of `type` holding the items back to back. "tga" items are padded to one stride
    // (the largest item, or itemStride when that is larger), which is how the reader finds them.
    // group and name hold at most 7 characters, type at most 3; throws otherwise.
    void AddEntry(std::string_view group, std::string_view name, std::string_view type,
                  const std::vector<std::vector<uint8_t>>& items, uint32_t itemStride = 0);
    // A body made elsewhere, recorded as itemCount items of the type.
    void AddRaw(std::string_view group, std::string_view name, std::string_view type, const std::vector<uint8_t>& body,
                uint32_t itemCount = 1);

    std::vector<uint8_t> Build() const;
    bool Write(const std::string& path) const;

    // Offset of entry i's data in the built archive.
    uint32_t EntryOffset(size_t i) const;
    size_t EntryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string group, name, type;
        uint32_t itemCount;
        std::vector<uint8_t> body;
    };
    std::vector<Entry> entries_;
};

}  // namespace writers
