/*
 * Reads items out of an archive whose first four bytes hold the size of a directory lying at its
 * end. LoadGAheader turns that directory into a vector, which the lookups search from the front,
 * and LoadArchiveEntry seeks to the chosen entry's offset and hands the open file to the loader of
 * its type. Loaders read from the current file position, so what moves that position, and when,
 * matters throughout. A missing entry is reported through the return value, while damaged data
 * mostly ends the program through FatalError.
 */
#include "engine/ga_archive.h"

#include <cstring>
#include <new>

#include "engine/binary_io.h"
#include "engine/engine_config.h"
#include "engine/gif_image.h"
#include "engine/messages.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "engine/sound.h"
#include "engine/tga_image.h"
#include "engine/vfont.h"

GaLoaderHook GaLoaderHooks[GaGameTypeCount] = {};

namespace {

// The order must match GaGameType: a name's index here is also the index of its hook in
// GaLoaderHooks.
constexpr const char* GameTypeNames[GaGameTypeCount] = {"man", "sit", "tec", "dia"};
constexpr size_t MaxStringChars = 259;
ArchiveLookupWatcher gLookupWatcher = nullptr;

// Exact, case-sensitive comparison of a fixed-size field (not always NUL-terminated) with a text.
bool FieldIs(const char* field, size_t fieldSize, const char* text) {
    // The length is bounded by the field, so a name of eight characters filling all eight bytes is
    // compared without reading into the next field. A text of nine characters then never matches,
    // as its length differs.
    const size_t n = strnlen(field, fieldSize);
    return std::strlen(text) == n && std::memcmp(field, text, n) == 0;
}

// Size of the whole file, or -1; the position is kept.
int64_t FileSize(FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    // Callers read on from where they were: LoadGAheader seeks to 0, asks for the size, then
    // expects the first four bytes next.
    if (std::fseek(file, here, SEEK_SET) != 0) return -1;
    return end;
}

bool SeekTo(FILE* file, int64_t offset, int64_t fileSize) {
    // The range is checked here because fseek itself accepts a position past the end. An offset
    // equal to the file size passes, which suits an entry without data.
    return offset >= 0 && offset <= fileSize && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

// Where the directory begins: the end of the last entry's data.
int64_t DirectoryStart(FILE* file, int64_t fileSize) {
    // This moves the file position, so the "tga" branch that calls it seeks again before each
    // item. When the size cannot be read, the end of the file stands in for the directory's start.
    if (std::fseek(file, 0, SEEK_SET) != 0) return fileSize;
    FileReader reader(file);
    const uint32_t bytes = reader.U32();
    return reader.Failed() ? fileSize : fileSize - bytes;
}

[[noreturn]] void HeaderReadFailure() { FatalError("LoadGAheader: Unable to read file"); }

void NeedRoom(const char* name, uint32_t items, int32_t capacity) {
    // A negative capacity is refused before the cast, since -1 would become 4294967295 and let any
    // count through.
    if (capacity < 0 || items > static_cast<uint32_t>(capacity))
        FatalError("LoadArchiveEntry: %s holds %u items, room for %d", name, items, capacity);
}

}  // namespace

bool RegisterGaLoaderHook(const char* type, GaLoaderHook hook) {
    for (int32_t i = 0; i < GaGameTypeCount; ++i) {
        if (std::strcmp(type, GameTypeNames[i]) == 0) {
            GaLoaderHooks[i] = hook;
            return true;
        }
    }
    return false;
}

FILE* OpenArchive(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::printf("Unable to open file %s\n", path.c_str());
    return file;
}

void CloseArchive(FILE* file) {
    if (file) std::fclose(file);
}

int32_t LoadGAheader(FILE* file, std::vector<GaEntry>* directory) {
    directory->clear();
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) HeaderReadFailure();
    const int64_t fileSize = FileSize(file);
    FileReader sizeReader(file);
    const uint32_t bytes = sizeReader.U32();
    if (fileSize < 4 || sizeReader.Failed()) HeaderReadFailure();
    if (bytes % GaEntryBytes != 0) FatalError("LoadGAheader: Bad directory size %u", bytes);
    // The directory may not overlap the four size bytes. In a file of 1000 bytes a directory of 84
    // bytes passes (84 <= 996), begins at 916 and holds 84 / 28 = 3 entries.
    if (bytes > fileSize - 4 || std::fseek(file, static_cast<long>(fileSize - bytes), SEEK_SET) != 0)
        HeaderReadFailure();
    const uint32_t count = bytes / GaEntryBytes;
    try {
        directory->resize(count);
    } catch (const std::bad_alloc&) {
        FatalError("LoadGAheader: Unable to allocate memory");
    }
    FileReader reader(file);
    for (GaEntry& e : *directory) {
        // The fields are read one by one in their order on disk, 4 + 4 + 8 + 8 + 4 = 28 bytes, so
        // this order is part of the file format.
        e.itemCount = reader.U32();
        e.offset = reader.U32();
        reader.Bytes(e.group, sizeof e.group);
        reader.Bytes(e.name, sizeof e.name);
        reader.Bytes(e.type, sizeof e.type);
    }
    if (reader.Failed()) {
        directory->clear();
        HeaderReadFailure();
    }
    return static_cast<int32_t>(count);
}

void FindArchiveGroup(const char* group, const GaEntry* directory, int32_t count, int32_t* first, int32_t* end) {
    *first = -1;
    *end = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (!FieldIs(directory[i].group, sizeof directory[i].group, group)) continue;
        // The run ends at the first entry of another group. With groups A B B A B, looking for B
        // gives 1 and 3, and the last B is left out.
        int32_t j = i + 1;
        while (j < count && FieldIs(directory[j].group, sizeof directory[j].group, group)) ++j;
        *first = i;
        *end = j;
        return;
    }
}

int LoadArchiveEntry(int32_t index, void** items, int32_t capacity, const GaEntry* directory, int32_t count,
                     int32_t screenWidth, FILE* file, GaItemSize* size) {
    if (index < 0 || index >= count || !file) return 0;
    const GaEntry& e = directory[index];
    const int64_t fileSize = FileSize(file);
    if (fileSize < 0 || !SeekTo(file, e.offset, fileSize)) return 0;
    // One byte longer than the field and zeroed, so the name is terminated even when it fills all
    // eight bytes.
    char name[sizeof e.name + 1] = {};
    std::memcpy(name, e.name, sizeof e.name);
    const uint32_t n = e.itemCount;
    const auto is = [&e](const char* type) { return FieldIs(e.type, sizeof e.type, type); };

    if (is("rls") || is("rlm") || is("sh") || is("shp") || is("vft") || is("wav")) {
        NeedRoom(name, n, capacity);
        // There is no seek between items: they lie one after another, and each loader must leave
        // the file at the start of the next.
        for (uint32_t i = 0; i < n; ++i) {
            void* item;
            if (is("rls")) item = LoadRLSprite(name, screenWidth, file);
            else if (is("rlm")) item = LoadRLMask(name, screenWidth, file);
            else if (is("sh")) item = LoadRlsRay(name, screenWidth, file);
            else if (is("shp")) item = RlsFamilyLoad(name, screenWidth, file);
            else if (is("vft")) item = LoadVfont(name, screenWidth, file);
            else item = LoadWave(name, file);
            items[i] = item;
        }
        return 1;
    }
    if (is("gif")) {
        NeedRoom(name, n, capacity);
        for (uint32_t i = 0; i < n; ++i) {
            // Here the slots are input: the pixels go into the caller's images and the pointers
            // stay as they are.
            const auto* image = static_cast<const GifImage*>(items[i]);
            LoadGifImage(image ? image->pixels : nullptr, image ? image->capacity : 0, file, nullptr, nullptr);
        }
        return 1;
    }
    if (is("tga")) {
        NeedRoom(name, n, capacity);
        // Returns before the stride is divided by n.
        if (n == 0) return 1;
        // Items of one entry share a stride: its share of the space up to the next entry, or up
        // to the directory for the last entry.
        const int64_t next = index + 1 < count ? int64_t{directory[index + 1].offset} : DirectoryStart(file, fileSize);
        // An entry at 1000 with three items and the next entry at 1600 gives a stride of 200, so
        // its items start at 1000, 1200 and 1400. This relies on the directory listing entries in
        // the order of their data.
        const int64_t stride = (next - static_cast<int64_t>(e.offset)) / n;
        for (uint32_t i = 0; i < n; ++i) {
            if (!SeekTo(file, e.offset + static_cast<int64_t>(i) * stride, fileSize)) {
                // An item placed outside the file becomes null and the rest are still tried; the
                // result stays 1.
                items[i] = nullptr;
                continue;
            }
            items[i] = LoadTGAItems(name, file, size ? &size->width : nullptr, size ? &size->height : nullptr);
        }
        return 1;
    }
    if (is("txt")) {
        // One slot is enough whatever itemCount says, because the section carries its own string
        // count.
        NeedRoom(name, 1, capacity);
        items[0] = LoadArchiveStrings(file);
        return 1;
    }
    for (int32_t k = 0; k < GaGameTypeCount; ++k) {
        if (!is(GameTypeNames[k])) continue;
        if (GaLoaderHooks[k]) GaLoaderHooks[k](file);
        // Also 1 when no hook is set; items is untouched either way, as a hook receives just the
        // file.
        return 1;
    }
    FatalError("GA Type %3.3s currently not supported\n", e.type);
}

int32_t FindArchiveItem(const char* name, const GaEntry* directory, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (FieldIs(directory[i].name, sizeof directory[i].name, name)) return i;
    return -1;
}

void SetArchiveLookupWatcher(ArchiveLookupWatcher watcher) { gLookupWatcher = watcher; }

void NoteArchiveLookup(const char* name, const char* type, bool found) {
    if (gLookupWatcher) gLookupWatcher(name, type, found);
}

void CheckArchiveItemType(const GaEntry& entry, const char* wanted) {
    if (FieldIs(entry.type, sizeof entry.type, wanted)) return;
    // The precisions keep the output inside the fields, which need not be terminated.
    FatalError("Archive item %.8s is \"%.4s\", not \"%s\"", entry.name, entry.type, wanted);
}

int LoadArchiveItem(const char* name, void** items, int32_t capacity, const GaEntry* directory, int32_t count,
                    int32_t screenWidth, FILE* file, GaItemSize* size) {
    const int32_t index = FindArchiveItem(name, directory, count);
    if (index < 0) return 0;
    return LoadArchiveEntry(index, items, capacity, directory, count, screenWidth, file, size);
}

// The screen width is taken once, at opening, and used for every later load. If the file does not
// open, the directory stays empty, so lookups find nothing and the null file is never read.
ArchiveHandle::ArchiveHandle(const std::string& path)
    : path_(path), file_(OpenArchive(path)), screenWidth_(ScreenWidth) {
    if (file_) LoadGAheader(file_.get(), &directory_);
}

void ArchiveHandle::Closer::operator()(FILE* file) const { CloseArchive(file); }

void ArchiveHandle::MissingItem(const char* name) const {
    FatalError("Unable to load \"%s\" from %s", name, path_.c_str());
}

char** LoadArchiveStrings(FILE* file) {
    FileReader reader(file);
    const uint32_t count = reader.U32();
    // Every string takes at least its terminator, so a count beyond the data left is damage.
    if (reader.Failed() || !reader.Has(count)) FatalError("LoadArchiveStrings: Unable to read file");
    std::vector<std::string> texts(count);
    for (std::string& text : texts) {
        for (;;) {
            if (!reader.Has(1)) FatalError("LoadArchiveStrings: Unable to read file");
            const uint8_t c = reader.U8();
            if (c == 0) break;
            // Checked after the terminator test, so a string of exactly 259 characters passes and
            // a 260th ends the program.
            if (text.size() >= MaxStringChars) FatalError("LoadArchiveStrings: String longer than 259 characters");
            text.push_back(static_cast<char>(c));
        }
    }
    // One hidden slot before the array keeps its length, so that it can be freed although empty
    // strings leave holes in it.
    auto** block = new char*[size_t{count} + 2]();
    // Three strings take five slots: the count stored as a pointer value, three pointers and a
    // closing null. The block starts zeroed, which leaves empty strings and the end null.
    block[0] = reinterpret_cast<char*>(static_cast<uintptr_t>(count));
    char** strings = block + 1;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) continue;
        strings[i] = new char[texts[i].size() + 1];
        std::memcpy(strings[i], texts[i].c_str(), texts[i].size() + 1);
    }
    return strings;
}

void FreeArchiveStrings(char** strings) {
    if (!strings) return;
    // Steps back to the hidden count, so the argument must be a pointer LoadArchiveStrings
    // returned. The count, not the first null, bounds the loop, and delete[] ignores the null
    // holes.
    char** block = strings - 1;
    const auto count = reinterpret_cast<uintptr_t>(block[0]);
    for (uintptr_t i = 0; i < count; ++i) delete[] strings[i];
    delete[] block;
}

int32_t GetNextField(FILE* file, char* buffer, int32_t size, int delimiter) {
    if (size < 1) return 0;
    int32_t n = 0;
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF || c == delimiter) break;
        // The delimiter is tested first, so with size 4 the field "abc" fits and a fourth
        // character ends the program. The delimiter is consumed, and the next call starts at the
        // following field.
        if (n >= size - 1) {
            buffer[n] = 0;
            FatalError("GetNextField: token size exceeds %d (%s)", size, buffer);
        }
        buffer[n++] = static_cast<char>(c);
    }
    buffer[n] = 0;
    return n;
}
