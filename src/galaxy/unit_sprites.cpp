/*
 * Loads the pictures from the archive on the first request and hands out pointers to them. Every
 * getter goes through Sprites(), which fills the one shared gSprites while it is pending. The
 * pointers stay good until FreeUnitSprites, so callers must not keep them beyond that call.
 */
#include "galaxy/unit_sprites.h"

#include <vector>

#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/ship_icons.h"

namespace {

// Owns the raw pointers in its lists; Free releases them and makes the set pending again.
struct UnitSprites {
    std::vector<RLSprite*> worlds;
    std::vector<RLMask*> cities;
    std::vector<RLMask*> cityOutlines;
    std::vector<RLSprite*> docks;
    // The system overviews' planet disc and outline: large, large outline, small, small outline.
    RLMask* overview[4] = {};
    bool pending = true;

    ~UnitSprites() { Free(); }
    void Free() {
        for (RLSprite* sprite : worlds) FreeRLSprite(sprite);
        for (RLMask* mask : cities) FreeRLMask(mask);
        for (RLMask* mask : cityOutlines) FreeRLMask(mask);
        for (RLSprite* sprite : docks) FreeRLSprite(sprite);
        // Taken by reference so that the slot itself is cleared and a second Free finds nothing to
        // release.
        for (RLMask*& mask : overview) {
            if (mask) FreeRLMask(mask);
            mask = nullptr;
        }
        worlds.clear();
        cities.clear();
        cityOutlines.clear();
        docks.clear();
        pending = true;
    }
};

constexpr int32_t CityLevels = 4;
constexpr int32_t DockTypes = 4;
UnitSprites gSprites;

const UnitSprites& Sprites() {
    if (gSprites.pending) {
        // Cleared before the archive is opened: if that fails, later calls do not try again until
        // Free has run.
        gSprites.pending = false;
        GalaxyArchive archive;
        if (archive.IsOpen()) {
            gSprites.worlds = archive.Sprites("world", 16);
            gSprites.cities = archive.Masks("city", CityLevels);
            gSprites.cityOutlines = archive.Masks("ocity", CityLevels);
            gSprites.docks = archive.Sprites("port", DockTypes);
            // The order must match the index in PlanetOverviewMask: small adds 2, outline adds 1.
            const char* const overview[4] = {"planet", "planeto", "splan", "splano"};
            for (int32_t i = 0; i < 4; ++i) gSprites.overview[i] = archive.Mask(overview[i]);
        }
    }
    return gSprites;
}

template <class T>
T* At(const std::vector<T*>& items, int32_t i) {
    // Also covers lists left empty by an archive that did not open: every index then gives null.
    return i >= 0 && i < static_cast<int32_t>(items.size()) ? items[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

const RLSprite* WorldSpriteOfType(int32_t planetType) { return At(Sprites().worlds, planetType < 0 ? 0 : planetType); }

const RLMask* CityMask(int32_t level) { return At(Sprites().cities, level); }
const RLMask* CityOutlineMask(int32_t level) { return At(Sprites().cityOutlines, level); }
// Dock types count from 1, so type 0 becomes index -1 and gives null.
const RLSprite* SpacedockSprite(int32_t type) { return At(Sprites().docks, type - 1); }
const RLMask* PlanetOverviewMask(int32_t small, int32_t outline) {
    return Sprites().overview[(small ? 2 : 0) + (outline ? 1 : 0)];
}

void FreeUnitSprites() { gSprites.Free(); }
