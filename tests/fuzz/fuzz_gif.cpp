// GIF files from whatever bytes the fuzzer makes, decoded into a destination of the largest
// picture that is copied and into one just big enough for a small picture.
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/gif_image.h"
#include "engine/messages.h"
#include "fuzz_abandon.h"

using fuzzabandon::Abandon;
using fuzzabandon::Abandoned;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFatalErrorHandler(Abandon);
    if (size == 0) return 0;
    static std::vector<uint8_t> screen(size_t{GifMaxWidth} * GifMaxHeight);
    std::vector<uint8_t> small(256);
    for (const bool big : {true, false}) {
        FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!f) return 0;
        try {
            int32_t w = -1, h = -1;
            if (big) LoadGifImage(screen.data(), screen.size(), f, &w, &h);
            else LoadGifImage(small.data(), small.size(), f, &w, &h);
        } catch (const Abandoned&) {}
        std::fclose(f);
    }
    return 0;
}
