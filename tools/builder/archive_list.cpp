/*
 * Prints an archive's directory as a table, with a short description of each entry worked out from
 * its own bytes. ListArchive takes the directory from LoadGAheader, derives each entry's length
 * from the offsets, reads the start of its body and passes it to Describe, which picks the fields
 * to read by type.
 */
#include "builder/archive_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ga_archive.h"

namespace builder {

namespace {

// Little-endian read that gives 0 past the end, so Describe can probe a short or damaged body
// without checking each offset.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24 : 0;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0; }
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// Width x height of the RLSprite starting at `at`, and the offset past it (0 when damaged).
std::string SpriteSize(const std::vector<uint8_t>& b, size_t at, size_t* next) {
    // A sprite has a 48-byte header with three counts at its start and its bounds in the last 16
    // bytes. The bounds are inclusive, hence the + 1: x from -8 to 7 is 16 wide.
    const uint32_t runs = U32(b, at), blends = U32(b, at + 4), points = U32(b, at + 8);
    const int32_t x0 = I32(b, at + 32), y0 = I32(b, at + 36), x1 = I32(b, at + 40), y1 = I32(b, at + 44);
    // Summed in 64 bits so that huge counts in a damaged sprite cannot wrap round to a plausible
    // end.
    const uint64_t end = at + 48 + 4ull * runs + 4ull * blends + 6ull * points;
    *next = end <= b.size() ? static_cast<size_t>(end) : 0;
    return std::to_string(x1 - x0 + 1) + "x" + std::to_string(y1 - y0 + 1);
}

std::string Describe(const GaEntry& e, const std::vector<uint8_t>& b) {
    // A name that fills its field has no terminating zero, so the length is bounded by the field.
    const std::string type(e.type, strnlen(e.type, sizeof e.type));
    if (type == "tga" && b.size() >= 18) return std::to_string(U16(b, 12)) + "x" + std::to_string(U16(b, 14));
    if (type == "rls") {
        size_t next = 0;
        return SpriteSize(b, 0, &next);
    }
    if (type == "sh" && U16(b, 0) == 0xAE01) {
        const uint16_t frames = U16(b, 2);
        std::string sizes;
        size_t at = 4;
        // SpriteSize sets `at` to 0 for a frame that runs past the body, which ends the walk
        // there.
        for (uint16_t i = 0; i < frames && at; ++i) {
            size_t next = 0;
            sizes += (i ? " " : "") + SpriteSize(b, at, &next);
            at = next;
        }
        return std::to_string(frames) + " frames: " + sizes;
    }
    if (type == "vft" && b.size() >= 129 * 8)
        return "cell " + std::to_string(U32(b, 128 * 8)) + "x" + std::to_string(U32(b, 128 * 8 + 4));
    if (type == "wav" && b.size() >= 48) {
        // u32 length, then RIFF: the usual 16-byte "fmt " chunk comes first in our files.
        const uint32_t byteRate = U32(b, 4 + 28), dataBytes = U32(b, 4 + 40);
        if (byteRate) return std::to_string(dataBytes * 1000ull / byteRate) + " ms";
    }
    if (type == "txt") return std::to_string(U32(b, 0)) + " strings";
    return "";
}

}  // namespace

int ListArchive(const std::string& path, FILE* out) {
    FILE* file = OpenArchive(path);
    if (!file) return 1;
    std::vector<GaEntry> dir;
    const int32_t count = LoadGAheader(file, &dir);
    fseek(file, 0, SEEK_END);
    const long fileSize = ftell(file);
    // The directory is the last thing in the file, so its start also bounds the last body.
    const uint32_t dirStart = static_cast<uint32_t>(fileSize) - static_cast<uint32_t>(count) * GaEntryBytes;
    std::fprintf(out, "%s: %d entries, %ld bytes\n", path.c_str(), count, fileSize);
    std::fprintf(out, "%-8s %-8s %-4s %5s %9s  %s\n", "group", "item", "type", "count", "bytes", "holds");
    for (int32_t i = 0; i < count; ++i) {
        const GaEntry& e = dir[i];
        // An entry ends where the next one (in file order) begins.
        uint32_t end = dirStart;
        for (const GaEntry& o : dir)
            if (o.offset > e.offset && o.offset < end) end = o.offset;
        const uint32_t bytes = end >= e.offset ? end - e.offset : 0;
        // At most 1 MiB is read for the description; the bytes column still shows the full length.
        std::vector<uint8_t> body(std::min<uint32_t>(bytes, 1u << 20));
        if (fseek(file, static_cast<long>(e.offset), SEEK_SET) == 0)
            body.resize(fread(body.data(), 1, body.size(), file));
        const std::string group(e.group, strnlen(e.group, sizeof e.group));
        const std::string name(e.name, strnlen(e.name, sizeof e.name));
        const std::string type(e.type, strnlen(e.type, sizeof e.type));
        std::fprintf(out, "%-8s %-8s %-4s %5u %9u  %s\n", group.c_str(), name.c_str(), type.c_str(), e.itemCount, bytes,
                     Describe(e, body).c_str());
    }
    CloseArchive(file);
    return 0;
}

}  // namespace builder
