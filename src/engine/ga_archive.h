// GA archives: one file holding many items (pictures, sprites, fonts, sounds, text tables) found
// through a directory at its end. Opens an archive, reads the directory, finds entries by item
// name or group and loads an entry through the loader of its three-letter type; the game's own
// types ("man", "sit", "tec", "dia") go to the hooks it registers at start-up.
#pragma once
#include <cstdint>
#include <cstdio>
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

// The same with typed slots, e.g. an array of RLSprite pointers.
template <typename T>
int LoadArchiveItemAs(const char* name, T** items, int32_t capacity, const GaEntry* directory, int32_t count,
                      int32_t screenWidth, FILE* file, GaItemSize* size = nullptr) {
    std::vector<void*> slots(items, items + (capacity > 0 ? capacity : 0));
    const int loaded = LoadArchiveItem(name, slots.data(), capacity, directory, count, screenWidth, file, size);
    for (size_t i = 0; i < slots.size(); ++i) items[i] = static_cast<T*>(slots[i]);
    return loaded;
}

// The "txt" loader: a null-terminated array of owned strings, null where a string was empty.
char** LoadArchiveStrings(FILE* file);
void FreeArchiveStrings(char** strings);

// Reads one field of a text section up to the delimiter or the end of the file (neither stored),
// at most size - 1 characters, NUL-terminated; a longer field ends the program. Returns its length.
int32_t GetNextField(FILE* file, char* buffer, int32_t size, int delimiter);
