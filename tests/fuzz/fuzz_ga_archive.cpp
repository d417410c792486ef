// GA archives from whatever bytes the fuzzer makes: the directory, then every entry through the
// loader of its type (the game's four types through hooks that read fields), each loaded object
// drawn or read back and freed; then every item the game looks up by name, through the typed
// lookups of a scoped archive handle, as the game does.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw_loaded.h"
#include "engine/ga_archive.h"
#include "engine/gif_image.h"
#include "engine/rl_sprite.h"
#include "engine/sound.h"
#include "engine/tga_image.h"
#include "engine/vfont.h"
#include "shell/sound_table.h"

namespace {

constexpr int32_t Slots = 4;
constexpr int32_t MaxEntries = 24;

void ReadFields(FILE* file) {
    char field[16];
    for (int i = 0; i < 3; ++i) GetNextField(file, field, sizeof field, '|');
}

bool TypeIs(const GaEntry& e, const char* type) { return strncmp(e.type, type, sizeof e.type) == 0; }

// Uses and frees what one entry left in its slots (also after a load that was abandoned).
void Consume(const GaEntry& e, void** items, const GaItemSize& size) {
    for (int32_t i = 0; i < Slots; ++i) {
        void* item = items[i];
        if (!item) continue;
        if (TypeIs(e, "rls")) {
            fuzzdraw::DrawSpriteEverywhere(static_cast<RLSprite*>(item));
            FreeRLSprite(static_cast<RLSprite*>(item));
        } else if (TypeIs(e, "rlm")) {
            fuzzdraw::DrawMaskEverywhere(static_cast<RLMask*>(item));
            FreeRLMask(static_cast<RLMask*>(item));
        } else if (TypeIs(e, "sh")) {
            fuzzdraw::DrawRayEverywhere(static_cast<RlsRay*>(item));
            FreeRlsRay(static_cast<RlsRay*>(item));
        } else if (TypeIs(e, "shp")) {
            fuzzdraw::DrawFamilyEverywhere(static_cast<RlsFamily*>(item));
            FreeRlsFamily(static_cast<RlsFamily*>(item));
        } else if (TypeIs(e, "tga")) {
            auto* picture = static_cast<uint16_t*>(item);
            // Every item of an entry is as large as the last one's size claims or smaller: read
            // only the first pixel of the earlier ones.
            if (i == 0 || size.width > 0) (void)picture[0];
            FreeTgaPicture(picture);
        } else if (TypeIs(e, "txt")) {
            auto** strings = static_cast<char**>(item);
            for (char** s = strings; *s; ++s) (void)std::strlen(*s);
            FreeArchiveStrings(strings);
        }
    }
}

// The items the game's start-up, title, splash and bridge look up by name, by their types.
constexpr const char* FontNames[] = {"tiny", "tinyo", "std", "stdo", "fat", "fato"};
constexpr const char* SpriteNames[] = {"tip", "nebs", "title"};
constexpr const char* RayNames[] = {"btnnorm", "btnact", "pause", "speed", "ack",   "ackcntr",
                                    "bmask",   "hook",   "ctrl",  "chair", "btntop"};
constexpr const char* PictureNames[] = {"splash", "bgtile", "bridge"};

template <typename T, typename Use>
void LookUp(const ArchiveHandle& archive, const char* name, Use use) {
    try {
        GaItemSize size;
        if (T* const item = archive.Load<T>(name, &size)) use(item, size);
    } catch (const fuzzdraw::Abandoned&) {}
}

// The game opens archives by path: each input goes to this file, removed when the run ends.
struct TempArchive {
    const std::string path = "/tmp/fuzz_ga_archive_" + std::to_string(getpid()) + ".ga";
    ~TempArchive() { std::remove(path.c_str()); }
};

void GameLookups(const uint8_t* data, size_t size) {
    static const TempArchive temp;
    const std::string& path = temp.path;
    FILE* const out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    const bool written = std::fwrite(data, 1, size, out) == size;
    std::fclose(out);
    if (!written) return;
    try {
        const ArchiveHandle archive(path);
        for (const char* name : FontNames) LookUp<Vfont>(archive, name, [](Vfont*, const GaItemSize&) {});
        for (const char* name : SpriteNames)
            LookUp<RLSprite>(archive, name, [](RLSprite* sprite, const GaItemSize&) {
                fuzzdraw::DrawSpriteEverywhere(sprite);
                FreeRLSprite(sprite);
            });
        for (const char* name : RayNames)
            LookUp<RlsRay>(archive, name, [](RlsRay* ray, const GaItemSize&) {
                fuzzdraw::DrawRayEverywhere(ray);
                FreeRlsRay(ray);
            });
        for (const char* name : PictureNames)
            LookUp<uint16_t>(archive, name, [](uint16_t* picture, const GaItemSize&) { FreeTgaPicture(picture); });
        for (const char* name : SoundNames)
            LookUp<SoundBuffer>(archive, name,
                                [](SoundBuffer*, const GaItemSize&) {});  // sound is off: checked, not kept
    } catch (const fuzzdraw::Abandoned&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdraw::Setup();
    static bool hooks = false;
    if (!hooks) {
        for (const char* type : {"man", "sit", "tec", "dia"}) RegisterGaLoaderHook(type, ReadFields);
        hooks = true;
    }
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    std::vector<GaEntry> directory;
    int32_t count = 0;
    try {
        count = LoadGAheader(f, &directory);
    } catch (const fuzzdraw::Abandoned&) {
        std::fclose(f);
        return 0;
    }
    for (int32_t i = 0; i < count && i < MaxEntries; ++i) {
        void* items[Slots] = {};
        uint8_t gifPixels[Slots][64];
        GifImage gifs[Slots];
        if (TypeIs(directory[i], "gif"))
            for (int32_t k = 0; k < Slots; ++k) {
                gifs[k] = {gifPixels[k], sizeof gifPixels[k]};
                items[k] = &gifs[k];
            }
        GaItemSize itemSize;
        try {
            LoadArchiveEntry(i, items, Slots, directory.data(), count, fuzzdraw::Width, f, &itemSize);
        } catch (const fuzzdraw::Abandoned&) {}
        if (!TypeIs(directory[i], "gif")) Consume(directory[i], items, itemSize);
    }
    std::fclose(f);
    GameLookups(data, size);
    ReleaseLoadedFonts();
    return 0;
}
