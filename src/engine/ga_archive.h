// GA archives: one file holding many items (pictures, sprites, fonts, sounds, text tables) found
// through a directory at its end. Opens an archive, reads the directory, finds entries by item
// name or group and loads an entry through the loader of its three-letter type; the game's own
// types ("man", "sit", "tec", "dia") go to the hooks it registers at start-up.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One directory record (28 bytes on disk). Names are NUL-terminated when shorter than their field.
struct GaEntry {
    uint32_t itemCount = 0;
    uint32_t offset = 0;
    char group[8] = {};
    char name[8] = {};
    char type[4] = {};
};

constexpr uint32_t GaEntryBytes = 28;

// Width and height of the last "tga" item loaded.
struct GaItemSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A game loader: reads its section from the open archive, positioned at the entry's offset.
using GaLoaderHook = void (*)(FILE* file);

enum GaGameType : int32_t {
    GaManeuvers,     // "man"
    GaSituations,    // "sit"
    GaTechnologies,  // "tec"
    GaDialogues,     // "dia"
    GaGameTypeCount
};

// Empty until the game registers its loaders; an entry of a type without one loads nothing.
extern GaLoaderHook GaLoaderHooks[GaGameTypeCount];
// Registers the loader of "man", "sit", "tec" or "dia" (null clears it); false for any other type.
bool RegisterGaLoaderHook(const char* type, GaLoaderHook hook);

// The archive opened for reading, or none ("Unable to open file <path>" on standard output).
FILE* OpenArchive(const std::string& path);
void CloseArchive(FILE* file);

// Reads the directory; returns the number of entries. A damaged directory ends the program.
int32_t LoadGAheader(FILE* file, std::vector<GaEntry>* directory);

// First and one-past-last index of the run of entries of the group that starts at its first
// entry; both -1 when no entry has it.
void FindArchiveGroup(const char* group, const GaEntry* directory, int32_t count, int32_t* first, int32_t* end);

// Loads entry `index` into items[0 .. n-1]; `capacity` is the number of slots in items. Returns 0
// (items unchanged) when there is no such entry or the file cannot be positioned at it, else 1.
// "gif" slots must hold GifImage objects; "txt" stores its string array in items[0]. An entry
// with more items than the caller has room for ends the program. size, when given, receives the
// width and height of the last "tga" item.
int LoadArchiveEntry(int32_t index, void** items, int32_t capacity, const GaEntry* directory, int32_t count,
                     int32_t screenWidth, FILE* file, GaItemSize* size);
// LoadArchiveEntry of the first entry whose item name is `name`; 0 when none has it.
int LoadArchiveItem(const char* name, void** items, int32_t capacity, const GaEntry* directory, int32_t count,
                    int32_t screenWidth, FILE* file, GaItemSize* size);

// The archive type an item of a C++ type is stored as: a typed lookup refuses an entry of any
// other type, since its loader would read the data as something it is not.
template <typename T>
struct GaStoredType;
struct RLMask;
struct RLSprite;
struct RlsFamily;
struct RlsRay;
struct SoundBuffer;
struct Vfont;
template <>
struct GaStoredType<RLSprite> {
    static constexpr const char* type = "rls";
};
template <>
struct GaStoredType<RLMask> {
    static constexpr const char* type = "rlm";
};
template <>
struct GaStoredType<RlsRay> {
    static constexpr const char* type = "sh";
};
template <>
struct GaStoredType<RlsFamily> {
    static constexpr const char* type = "shp";
};
template <>
struct GaStoredType<Vfont> {
    static constexpr const char* type = "vft";
};
template <>
struct GaStoredType<SoundBuffer> {
    static constexpr const char* type = "wav";
};
template <>
struct GaStoredType<uint16_t> {
    static constexpr const char* type = "tga";
};

// Index of the first entry whose item name is `name`; -1 when none has it.
int32_t FindArchiveItem(const char* name, const GaEntry* directory, int32_t count);

// Every lookup of an item by name and wanted type is told to the watcher, found or not, so that a
// test can check the built archives against what the game asks for. None is set in play.
using ArchiveLookupWatcher = void (*)(const char* name, const char* type, bool found);
void SetArchiveLookupWatcher(ArchiveLookupWatcher watcher);
void NoteArchiveLookup(const char* name, const char* type, bool found);
// Ends the program with "Archive item <name> is <found>, not <wanted>" unless the entry is of
// the wanted type.
void CheckArchiveItemType(const GaEntry& entry, const char* wanted);

// The same with typed slots, e.g. an array of RLSprite pointers; an entry of another type than
// the slots' ends the program with a message naming the item and both types.
template <typename T>
int LoadArchiveItemAs(const char* name, T** items, int32_t capacity, const GaEntry* directory, int32_t count,
                      int32_t screenWidth, FILE* file, GaItemSize* size = nullptr) {
    const int32_t index = FindArchiveItem(name, directory, count);
    NoteArchiveLookup(name, GaStoredType<T>::type, index >= 0);
    if (index < 0) return 0;
    CheckArchiveItemType(directory[index], GaStoredType<T>::type);
    std::vector<void*> slots(items, items + (capacity > 0 ? capacity : 0));
    const int loaded = LoadArchiveEntry(index, slots.data(), capacity, directory, count, screenWidth, file, size);
    for (size_t i = 0; i < slots.size(); ++i) items[i] = static_cast<T*>(slots[i]);
    return loaded;
}

// An archive open for one loading job, with its directory: closed when it goes out of scope, on
// every path, also when a loader refuses the data. Loaders use it instead of opening by hand.
class ArchiveHandle {
public:
    // Opens the archive and reads its directory; IsOpen() is false when the file does not open.
    explicit ArchiveHandle(const std::string& path);
    ArchiveHandle(const ArchiveHandle&) = delete;
    ArchiveHandle& operator=(const ArchiveHandle&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    FILE* File() const { return file_.get(); }
    const std::vector<GaEntry>& Directory() const { return directory_; }
    int32_t Count() const { return static_cast<int32_t>(directory_.size()); }

    // One item of type T by name (checked as LoadArchiveItemAs does); null when missing.
    template <typename T>
    T* Load(const char* name, GaItemSize* size = nullptr) const {
        T* item = nullptr;
        LoadArchiveItemAs(name, &item, 1, directory_.data(), Count(), screenWidth_, file_.get(), size);
        return item;
    }
    // The same for an item the game cannot go on without: one missing or unreadable in an archive
    // that opened ends the program with a message naming the archive and the item. (A missing
    // archive is the game's start-up's to report; here it gives null.)
    template <typename T>
    T* Need(const char* name, GaItemSize* size = nullptr) const {
        if (!IsOpen()) return nullptr;
        T* const item = Load<T>(name, size);
        if (!item) MissingItem(name);
        return item;
    }

private:
    [[noreturn]] void MissingItem(const char* name) const;
    struct Closer {
        void operator()(FILE* file) const;
    };

    std::string path_;
    // Owned here so that a directory refused in the constructor still closes the file.
    std::unique_ptr<FILE, Closer> file_;
    std::vector<GaEntry> directory_;
    int32_t screenWidth_ = 0;
};

// The "txt" loader: a null-terminated array of owned strings, null where a string was empty.
char** LoadArchiveStrings(FILE* file);
void FreeArchiveStrings(char** strings);

// Reads one field of a text section up to the delimiter or the end of the file (neither stored),
// at most size - 1 characters, NUL-terminated; a longer field ends the program. Returns its length.
int32_t GetNextField(FILE* file, char* buffer, int32_t size, int delimiter);
