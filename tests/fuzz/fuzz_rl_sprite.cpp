// RLSprite, RlsRay and RlsFamily files from whatever bytes the fuzzer makes (told apart by the
// ray and family magic), loaded from memory and drawn every way the game draws them.
#include <cstdio>
#include <memory>

#include "draw_loaded.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdraw::Setup();
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    const uint16_t magic = static_cast<uint16_t>(data[0] | (size > 1 ? data[1] << 8 : 0));
    std::unique_ptr<RLSprite, void (*)(RLSprite*)> sprite(nullptr, FreeRLSprite);
    std::unique_ptr<RlsRay, void (*)(RlsRay*)> ray(nullptr, FreeRlsRay);
    std::unique_ptr<RlsFamily, void (*)(RlsFamily*)> family(nullptr, FreeRlsFamily);
    try {
        if (magic == RlsRayMagic) ray.reset(LoadRlsRay("fuzz.sh", fuzzdraw::Width, f));
        else if (magic == RlsFamilyMagic) family.reset(RlsFamilyLoad("fuzz.shp", fuzzdraw::Width, f));
        else sprite.reset(LoadRLSprite("fuzz.rls", fuzzdraw::Width, f));
    } catch (const fuzzdraw::Abandoned&) {}
    std::fclose(f);
    fuzzdraw::DrawSpriteEverywhere(sprite.get());
    fuzzdraw::DrawRayEverywhere(ray.get());
    fuzzdraw::DrawFamilyEverywhere(family.get());
    return 0;
}
