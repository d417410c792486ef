// RLMask files from whatever bytes the fuzzer makes, loaded from memory and drawn clipped and,
// where the caller's box test allows it, unclipped.
#include <cstdio>
#include <memory>

#include "draw_loaded.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdraw::Setup();
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    std::unique_ptr<RLMask, void (*)(RLMask*)> mask(nullptr, FreeRLMask);
    try {
        mask.reset(LoadRLMask("fuzz.rlm", fuzzdraw::Width, f));
    } catch (const fuzzdraw::Abandoned&) {}
    std::fclose(f);
    fuzzdraw::DrawMaskEverywhere(mask.get());
    return 0;
}
