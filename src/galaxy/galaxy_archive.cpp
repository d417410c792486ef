/*
 * Turns named entries of the game's data archive into masks, sprites, rays, families and string
 * lists. A lookup by name goes through Find, and the picture readers then use LoadAll, which
 * returns untyped pointers; the type text passed in is what makes the later cast valid. Items
 * handed back belong to the caller, and surplus ones are freed first.
 */
#include "galaxy/galaxy_archive.h"

#include <cstring>

#include "engine/engine_config.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"

namespace {

// Galaxy items hold a handful of pictures; an entry claiming more is not one of them.
constexpr uint32_t MaxItems = 64;

// Directory fields have a fixed size and may lack a terminator when full, so the text must end at
// the field's end or at a zero byte. "ring" does not match a field holding "rings", because
// field[4] is 's'.
bool FieldEquals(const char* field, size_t size, const char* text) {
    const size_t n = std::strlen(text);
    return n <= size && std::memcmp(field, text, n) == 0 && (n == size || field[n] == '\0');
}

}  // namespace

GalaxyArchive::GalaxyArchive() : archive_(ArchivePath) {}

// The first entry with the name settles the search: a wrong type or item count there gives -1,
// even if a later entry would fit. The lookup is still noted as found, since the name was.
int32_t GalaxyArchive::Find(const char* name, const char* type) const {
    for (int32_t i = 0; i < archive_.Count(); ++i) {
        const GaEntry& e = archive_.Directory()[static_cast<size_t>(i)];
        if (FieldEquals(e.name, sizeof e.name, name)) {
            NoteArchiveLookup(name, type, true);
            return FieldEquals(e.type, sizeof e.type, type) && e.itemCount >= 1 && e.itemCount <= MaxItems ? i : -1;
        }
    }
    NoteArchiveLookup(name, type, false);
    return -1;
}

std::vector<void*> GalaxyArchive::LoadAll(const char* name, const char* type) {
    const int32_t index = Find(name, type);
    if (index < 0) return {};
    // Find has already limited itemCount to 1..64, so a damaged count cannot ask for a huge
    // vector.
    std::vector<void*> items(archive_.Directory()[static_cast<size_t>(index)].itemCount, nullptr);
    if (!LoadArchiveEntry(index, items.data(), static_cast<int32_t>(items.size()), archive_.Directory().data(),
                          archive_.Count(), ScreenWidth, archive_.File(), nullptr))
        return {};
    return items;
}

RLMask* GalaxyArchive::Mask(const char* name) {
    std::vector<void*> items = LoadAll(name, "rlm");
    // Starting at 1 leaves the first item for the caller; with an empty result the loop does not
    // run.
    for (size_t i = 1; i < items.size(); ++i) FreeRLMask(static_cast<RLMask*>(items[i]));
    return items.empty() ? nullptr : static_cast<RLMask*>(items[0]);
}

RLSprite* GalaxyArchive::Sprite(const char* name) {
    std::vector<RLSprite*> sprites = Sprites(name, 1);
    return sprites.empty() ? nullptr : sprites[0];
}

std::vector<RLSprite*> GalaxyArchive::Sprites(const char* name, int32_t limit) {
    std::vector<RLSprite*> kept;
    for (void* item : LoadAll(name, "rls")) {
        if (static_cast<int32_t>(kept.size()) < limit) kept.push_back(static_cast<RLSprite*>(item));
        else FreeRLSprite(static_cast<RLSprite*>(item));
    }
    return kept;
}

std::vector<RLMask*> GalaxyArchive::Masks(const char* name, int32_t limit) {
    std::vector<RLMask*> kept;
    for (void* item : LoadAll(name, "rlm")) {
        if (static_cast<int32_t>(kept.size()) < limit) kept.push_back(static_cast<RLMask*>(item));
        else FreeRLMask(static_cast<RLMask*>(item));
    }
    return kept;
}

RlsFamily* GalaxyArchive::Family(const char* name) {
    std::vector<void*> items = LoadAll(name, "shp");
    for (size_t i = 1; i < items.size(); ++i) FreeRlsFamily(static_cast<RlsFamily*>(items[i]));
    return items.empty() ? nullptr : static_cast<RlsFamily*>(items[0]);
}

RlsRay* GalaxyArchive::Ray(const char* name) {
    std::vector<void*> items = LoadAll(name, "sh");
    for (size_t i = 1; i < items.size(); ++i) FreeRlsRay(static_cast<RlsRay*>(items[i]));
    return items.empty() ? nullptr : static_cast<RlsRay*>(items[0]);
}

char** GalaxyArchive::Strings(const char* name) {
    const int32_t index = Find(name, "txt");
    if (index < 0) return nullptr;
    void* item = nullptr;
    if (!LoadArchiveEntry(index, &item, 1, archive_.Directory().data(), archive_.Count(), ScreenWidth, archive_.File(),
                          nullptr))
        return nullptr;
    return static_cast<char**>(item);
}

std::vector<std::vector<std::string>> GalaxyArchive::StringGroup(const char* group) {
    std::vector<std::vector<std::string>> lists;
    // Walks the directory itself because several entries can share a group. An entry that fails to
    // load is left out, so positions in the result count loaded entries only.
    for (int32_t i = 0; i < archive_.Count(); ++i) {
        const GaEntry& e = archive_.Directory()[static_cast<size_t>(i)];
        if (!FieldEquals(e.group, sizeof e.group, group) || !FieldEquals(e.type, sizeof e.type, "txt") ||
            e.itemCount != 1)
            continue;
        void* item = nullptr;
        if (!LoadArchiveEntry(i, &item, 1, archive_.Directory().data(), archive_.Count(), ScreenWidth, archive_.File(),
                              nullptr))
            continue;
        char** const strings = static_cast<char**>(item);
        std::vector<std::string> list;
        // A list ends at a null pointer or at its first empty string. The strings are copied, so
        // the loaded block can be freed straight away.
        for (int32_t k = 0; strings && strings[k] && strings[k][0]; ++k) list.emplace_back(strings[k]);
        FreeArchiveStrings(strings);
        lists.push_back(std::move(list));
    }
    return lists;
}
