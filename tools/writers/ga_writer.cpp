/*
 * Gathers entries in memory and lays them out as one archive: a 32-bit directory size, the bodies
 * in the order they were added, then a 28-byte directory record per entry. AddEntry joins items
 * into a body and hands it to AddRaw, which checks the names. Build and EntryOffset both add up
 * body sizes from 4, so their offsets agree.
 */
#include "writers/ga_writer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ga_archive.h"
#include "writers/byte_buffer.h"

namespace writers {

namespace {

void CheckText(std::string_view text, size_t max, const char* what) {
    // The limits of 7 and 3 leave a spare byte in the 8-byte and 4-byte directory fields.
    if (text.size() > max || text.find('\0') != std::string_view::npos)
        throw std::invalid_argument(std::string("GA ") + what + " too long: " + std::string(text));
}

}  // namespace

void GaWriter::AddEntry(std::string_view group, std::string_view name, std::string_view type,
                        const std::vector<std::vector<uint8_t>>& items, uint32_t itemStride) {
    std::vector<uint8_t> body;
    if (type == "tga") {
        size_t stride = itemStride;
        // Items of 10 and 14 bytes with itemStride 0 give a stride of 14, and the first gets 4
        // zero bytes.
        for (const auto& item : items) stride = std::max(stride, item.size());
        for (const auto& item : items) {
            body.insert(body.end(), item.begin(), item.end());
            body.resize(body.size() + (stride - item.size()), 0);
        }
    } else {
        for (const auto& item : items) body.insert(body.end(), item.begin(), item.end());
    }
    AddRaw(group, name, type, body, static_cast<uint32_t>(items.size()));
}

void GaWriter::AddRaw(std::string_view group, std::string_view name, std::string_view type,
                      const std::vector<uint8_t>& body, uint32_t itemCount) {
    CheckText(group, 7, "group");
    CheckText(name, 7, "name");
    CheckText(type, 3, "type");
    entries_.push_back({std::string(group), std::string(name), std::string(type), itemCount, body});
}

uint32_t GaWriter::EntryOffset(size_t i) const {
    // Data starts after the 4-byte directory size, so with a first body of 10 bytes entry 1 lies
    // at 14.
    uint64_t offset = 4;
    for (size_t k = 0; k < i; ++k) offset += entries_.at(k).body.size();
    return static_cast<uint32_t>(offset);
}

std::vector<uint8_t> GaWriter::Build() const {
    ByteBuffer out;
    out.U32(static_cast<uint32_t>(entries_.size() * GaEntryBytes));
    for (const Entry& e : entries_) out.Bytes(e.body);
    // Checked once the bodies are in, because the 32-bit offsets below must reach past them
    // without wrapping.
    if (out.Size() > UINT32_MAX) throw std::length_error("GA archive larger than 4 GiB");
    uint32_t offset = 4;
    for (const Entry& e : entries_) {
        out.U32(e.itemCount);
        out.U32(offset);
        out.FixedText(e.group, 8);
        out.FixedText(e.name, 8);
        out.FixedText(e.type, 4);
        offset += static_cast<uint32_t>(e.body.size());
    }
    return out.Data();
}

bool GaWriter::Write(const std::string& path) const { return WriteFileAtomic(path, Build()); }

}  // namespace writers
