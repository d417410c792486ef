// The galaxy model's reads from the game's data archive: the star sprites, the faces and the
// name texts. Each item is looked up by name and taken only when its entry has the type the
// caller will use it as, so a damaged archive gives none rather than a wrong object.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ga_archive.h"

struct RLMask;
struct RLSprite;
struct RlsRay;
struct RlsFamily;

class GalaxyArchive {
public:
    // Opens ArchivePath; nothing is found when it cannot be opened.
    GalaxyArchive();
    GalaxyArchive(const GalaxyArchive&) = delete;
    GalaxyArchive& operator=(const GalaxyArchive&) = delete;

    bool IsOpen() const { return archive_.IsOpen(); }
    // The first item of a "rlm", "rls" or "sh" entry (the others are freed), or none.
    RLMask* Mask(const char* name);
    RLSprite* Sprite(const char* name);
    RlsRay* Ray(const char* name);
    // Up to `limit` items of a "rls" entry.
    std::vector<RLSprite*> Sprites(const char* name, int32_t limit);
    // Up to `limit` items of a "rlm" entry.
    std::vector<RLMask*> Masks(const char* name, int32_t limit);
    // A "shp" family, or none.
    RlsFamily* Family(const char* name);
    // The strings of a "txt" entry, or none; free with FreeArchiveStrings.
    char** Strings(const char* name);

    // The strings of every "txt" entry of a group, in directory order; an entry of another type
    // is skipped.
    std::vector<std::vector<std::string>> StringGroup(const char* group);

private:
    int32_t Find(const char* name, const char* type) const;
    std::vector<void*> LoadAll(const char* name, const char* type);

    const ArchiveHandle archive_;
};
