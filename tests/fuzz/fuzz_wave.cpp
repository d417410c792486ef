// WAVE sounds: ParseWave over raw bytes, and LoadWave over the bytes as a "wav" archive item
// (u32 length, then the file) with the dummy audio device open, so conversion runs too.
#include <cstdio>
#include <cstdlib>

#include "engine/platform/platform_audio.h"
#include "engine/sound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Held for the whole run: switching sound off and on then only frees the loaded sounds.
    if (!PlatformAudioOpen()) std::abort();
    SetSoundEnabled(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveFormat format;
    const uint8_t* samples = nullptr;
    uint32_t bytes = 0;
    if (ParseWave(data, size, &format, &samples, &bytes)) {
        if (samples < data || samples + bytes > data + size) std::abort();
    }
    if (size > 4) ParseWave(data + 4, size - 4, &format, &samples, &bytes);

    FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    if (!f) return 0;
    if (SoundBuffer* const sound = LoadWave("fuzz", f)) {
        PlaySample(sound, 1);
        StopSample(sound);
    }
    std::fclose(f);
    SetSoundEnabled(0);
    SetSoundEnabled(1);
    return 0;
}
