/*
 * Loads WAVE data into sounds kept in one module-wide list, and plays, pauses and scales them
 * through the platform audio layer. Loading reads the whole file into memory, finds the format and
 * sample chunks inside that image, checks that the device can take the layout, and hands out a raw
 * handle to the new list entry. Two flags gate the work: SoundOn, which loading and the per-sound
 * calls test first, and gSoundDevice, which records that the platform device is open. The device
 * has to be opened before a load can succeed, and releasing it destroys the loaded sounds, so
 * older handles must be dropped then.
 */
#include "engine/sound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/binary_io.h"
#include "engine/engine_config.h"
#include "engine/messages.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_audio.h"

struct SoundBuffer {
    PlatformSoundPtr sound;
    bool looping = false;  // last started looped: a stopped loop resumes where it stopped
};

uint32_t SoundOn = 0;
// The master gain starts at full, so that is what start-up finds.
uint16_t SavedWaveOutVolume[2] = {0xFFFF, 0xFFFF};

namespace {

bool gSoundDevice = false;
// Each sound has its own allocation, so a growing vector moves only the pointers and the handles
// already given out stay valid.
std::vector<std::unique_ptr<SoundBuffer>> gSoundBuffers;

// The largest sound buffer the game's sounds were ever allowed (the old sound API's limit).
constexpr uint64_t kMaxSoundBytes = 0x0FFFFFFF;
// A sound file is its samples plus a few small chunks; a length far beyond the largest buffer is
// damage, not a sound, and is refused before anything is allocated for it.
constexpr uint64_t kMaxWaveFileBytes = 2 * kMaxSoundBytes;
constexpr uint32_t kMinSampleRate = 100;
constexpr uint32_t kMaxSampleRate = 200000;
constexpr uint16_t kWaveFormatPcm = 1;

// Refused sounds are the caller's to report; the details go to the debug log only.
void DebugLine(const char* text) { DebugLog("%s", text); }

// The bytes are widened before the shift, so a top byte of 0x80 or more does not run into the sign
// bit of an int. Bytes 10 27 00 00 (hex) give 10000.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Compares exactly four bytes and needs no terminator in p; the caller must know that four bytes
// are there.
bool IsId(const uint8_t* p, const char* id) { return std::equal(id, id + 4, p); }

// Reads the whole sound file: from the named file, or the length-prefixed archive item.
bool ReadWaveImage(const char* name, FILE* file, std::vector<uint8_t>* image) {
    // A given file wins over the name. Only a file opened here is closed below; the caller's stays
    // open.
    FILE* const opened = file ? nullptr : (name ? std::fopen(name, "rb") : nullptr);
    if (!file && !opened) FatalError("LoadWave: Unable to open file");
    FileReader reader(file ? file : opened);
    uint64_t length = 0;
    if (file) length = reader.U32();
    else length = reader.Failed() ? 0 : reader.Remaining();
    // Checked before the resize, so a damaged length prefix such as 0xFFFFFFFF is refused without
    // allocating anything.
    const bool fits = length <= kMaxWaveFileBytes && reader.Has(length);
    if (fits) {
        image->resize(static_cast<size_t>(length));
        reader.Bytes(image->data(), image->size());
    }
    if (opened) std::fclose(opened);
    return fits && !reader.Failed();
}

// The sample layout the device can take from this format, or false.
bool PcmLayout(const WaveFormat& format, PlatformPcmFormat* pcm) {
    if (format.formatTag != kWaveFormatPcm || format.channels < 1 || format.channels > 2) return false;
    uint32_t bits = format.bitsPerSample;
    // The 14-byte format chunk carries no sample width, so it is derived from the frame size:
    // blockAlign 4 with 2 channels gives 4 * 8 / 2 = 16 bits. The channel test above keeps the
    // divisor from being 0.
    if (bits == 0) bits = format.blockAlign * 8u / format.channels;
    if (bits != 8 && bits != 16) return false;
    // Frames must be tightly packed: 16-bit stereo needs a blockAlign of exactly 4.
    if (format.blockAlign != format.channels * bits / 8) return false;
    if (format.samplesPerSec < kMinSampleRate || format.samplesPerSec > kMaxSampleRate) return false;
    pcm->channels = format.channels;
    pcm->rate = format.samplesPerSec;
    pcm->bitsPerSample = static_cast<uint16_t>(bits);
    return true;
}

}  // namespace

int SoundInit() {
    if (gSoundDevice) return 1;
    if (!PlatformAudioOpen()) {
        // Takes back the 1 that SetSoundEnabled has already stored; otherwise its equality test
        // would turn the next attempt to switch on into a no-op.
        SoundOn = 0;
        return 0;
    }
    gSoundDevice = true;
    SoundOn = 1;
    return 1;
}

void SoundRelease() {
    // The sounds go while their device is still open. From here on the handles LoadWave returned
    // are dangling; SoundOn at 0 keeps the per-sound calls off them, but that protection ends once
    // sound is on again, so callers must load anew.
    gSoundBuffers.clear();
    if (gSoundDevice) PlatformAudioClose();
    gSoundDevice = false;
    SetWaveOutVolume(SavedWaveOutVolume[0], SavedWaveOutVolume[1]);
    SoundOn = 0;
}

void SetSoundEnabled(int on) {
    // Reduced to 0 or 1 so that the comparison with SoundOn holds for any nonzero argument.
    const uint32_t want = on ? 1 : 0;
    if (want == SoundOn) return;
    SoundOn = want;
    if (!want) {
        if (gSoundDevice) SoundRelease();
        return;
    }
    if (!gSoundDevice && !SoundInit())
        PlatformMessageBox(WindowTitle.c_str(), "Failed to initialize the sound output: no audio device is available.");
}

int ParseWave(const uint8_t* image, size_t size, WaveFormat* format, const uint8_t** samples, uint32_t* sampleBytes) {
    // The outputs are reset first, so a failed parse leaves null samples and a zero length. Each
    // output pointer may be null.
    if (format) *format = WaveFormat{};
    if (samples) *samples = nullptr;
    if (sampleBytes) *sampleBytes = 0;
    if (!image || size < 12 || !IsId(image, "RIFF") || !IsId(image + 8, "WAVE")) return 0;
    // The RIFF size counts from offset 8; one that claims more than was read is a damaged file.
    const uint64_t end = 8ull + Le32(image + 4);
    // Bytes after the RIFF end are ignored: a RIFF size of 36 ends the walk at offset 44 even when
    // the image holds 50 bytes.
    if (end > size) return 0;

    bool haveFormat = false, haveData = false;
    WaveFormat found;
    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
    uint64_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and end the walk. Positions are 64-bit,
    // so a body size near 4 GB cannot wrap past the bounds test.
    while (pos + 8 <= end) {
        const uint8_t* const chunk = image + pos;
        const uint32_t bodySize = Le32(chunk + 4);
        if (pos + 8 + bodySize > end) return 0;
        const uint8_t* const body = chunk + 8;
        // The first chunk of each kind counts, in either order; other chunks are stepped over.
        if (!haveFormat && IsId(chunk, "fmt ")) {
            if (bodySize < 14) return 0;
            found.formatTag = Le16(body);
            found.channels = Le16(body + 2);
            found.samplesPerSec = Le32(body + 4);
            found.avgBytesPerSec = Le32(body + 8);
            found.blockAlign = Le16(body + 12);
            found.bitsPerSample = bodySize >= 16 ? Le16(body + 14) : 0;
            haveFormat = true;
        } else if (!haveData && IsId(chunk, "data")) {
            data = body;
            dataBytes = bodySize;
            haveData = true;
        }
        if (haveFormat && haveData) {
            if (format) *format = found;
            if (samples) *samples = data;
            if (sampleBytes) *sampleBytes = dataBytes;
            return 1;
        }
        // Chunk bodies are padded to an even length, and the size field leaves the pad byte out: a
        // 5-byte body advances by 8 + 5 + 1 = 14.
        pos += 8ull + bodySize + (bodySize & 1u);
    }
    return 0;
}

SoundBuffer* LoadWave(const char* name, FILE* file) {
    if (!SoundOn) return nullptr;
    std::vector<uint8_t> image;
    WaveFormat format;
    const uint8_t* samples = nullptr;
    uint32_t sampleBytes = 0;
    if (!ReadWaveImage(name, file, &image) || !ParseWave(image.data(), image.size(), &format, &samples, &sampleBytes)) {
        DebugLine("Failed to create sound buffer\n");
        return nullptr;
    }
    // SoundOn is a public variable, so its being set does not prove that the device was opened.
    if (!gSoundDevice) {
        DebugLine("Failed to create sound device!\n");
        return nullptr;
    }
    PlatformPcmFormat pcm;
    PlatformSoundPtr sound;
    // The samples pointer leads into image, which lives only until this function returns.
    if (PcmLayout(format, &pcm)) sound = PlatformCreateSound(pcm, samples, sampleBytes, kMaxSoundBytes);
    if (!sound) {
        DebugLine("Failed to create sound buffer\n");
        return nullptr;
    }
    auto buffer = std::make_unique<SoundBuffer>();
    buffer->sound = std::move(sound);
    gSoundBuffers.push_back(std::move(buffer));
    return gSoundBuffers.back().get();
}

// A one-shot request restarts the sound from its beginning each time. A loop request leaves a
// running loop alone, resumes a paused one, and otherwise starts the sound from the beginning.
void PlaySample(SoundBuffer* buffer, int loop) {
    if (!SoundOn || !buffer) return;
    PlatformSound* const sound = buffer->sound.get();
    if (!loop) {
        // Without this reset, a later loop request could resume the paused one-shot instead of
        // starting a loop.
        buffer->looping = false;
        PlatformSoundPlayFromStart(sound, false);
        return;
    }
    if (buffer->looping && PlatformSoundIsPlaying(sound)) return;
    if (buffer->looping && PlatformSoundIsPaused(sound)) {
        PlatformSoundResume(sound);
        return;
    }
    buffer->looping = true;
    PlatformSoundPlayFromStart(sound, true);
}

// The looping flag is left set on purpose: together with the paused state it tells PlaySample that
// there is a loop to resume.
void StopSample(SoundBuffer* buffer) {
    if (!SoundOn || !buffer) return;
    // Paused rather than halted: the position stays for a loop that starts again.
    if (PlatformSoundIsPlaying(buffer->sound.get())) PlatformSoundPause(buffer->sound.get());
}

// A running loop reports 1 | 4 = 5. A paused loop reports 0, although its looping flag is still
// set.
uint32_t GetSampleStatus(SoundBuffer* buffer) {
    if (!SoundOn || !buffer || !PlatformSoundIsPlaying(buffer->sound.get())) return 0;
    return SampleStatusPlaying | (buffer->looping ? SampleStatusLooping : 0);
}

void SetSampleVolume(SoundBuffer* buffer, int32_t volume) {
    if (!SoundOn || !buffer) return;
    const int32_t attenuation = std::clamp(volume, -10000, 0);
    // Turns hundredths of a decibel into an amplitude factor, where 20 dB is a factor of ten:
    // -2000 gives 0.1 and -600 about 0.5. The lowest step is forced to 0 because the formula would
    // still leave 0.00001.
    const float gain = attenuation <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, attenuation / 2000.0));
    PlatformSoundSetVolume(buffer->sound.get(), gain);
}

uint32_t GetSamplePosition(SoundBuffer* buffer) {
    if (!SoundOn || !buffer) return 0;
    return PlatformSoundPositionMs(buffer->sound.get());
}

int GetWaveOutVolume(uint16_t* left, uint16_t* right) {
    PlatformGetMasterGain(left, right);
    return 1;
}

// Neither flag is tested here; SoundRelease calls this after it has closed the device.
int SetWaveOutVolume(uint16_t left, uint16_t right) {
    PlatformSetMasterGain(left, right);
    return 1;
}
