// TGA pictures from whatever bytes the fuzzer makes, read into display pixels that are then
// read back in full.
#include <cstdio>
#include <stdexcept>

#include "engine/messages.h"
#include "engine/tga_image.h"
#include "fuzz_abandon.h"

using fuzzabandon::Abandon;
using fuzzabandon::Abandoned;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFatalErrorHandler(Abandon);
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    try {
        int32_t w = 0, h = 0;
        uint16_t* picture = LoadTGAItems("fuzz.tga", f, &w, &h);
        if (picture) {
            uint32_t sum = 0;
            for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) sum += picture[i];
            if (sum == 0xFFFFFFFFu) std::fputc('!', stderr);
        }
        FreeTgaPicture(picture);
    } catch (const Abandoned&) {}
    std::fclose(f);
    return 0;
}
