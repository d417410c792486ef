/*
 * Plays sound effects and streamed music through one shared SDL_mixer device. The first open
 * starts the device and later opens only raise a count, so the last close shuts it down. A sound
 * is converted into memory once and given its own mixer channel, while music goes through a single
 * current stream whose position is saved when another one takes over. Each device open gets a new
 * generation number, and a sound's channel calls do nothing when its number is out of date. The
 * mixer thread shares only two atomics with the rest: the packed master gain and each sound's
 * count of mixed frames.
 */
#include "engine/platform/platform_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

// The device runs at the format the game's sounds were made for: 22,050 Hz, 16-bit stereo.
// Sounds in any other layout are converted once, when they are loaded.
constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 2;
// At 22,050 Hz, 1024 frames last about 46 ms, so the play cursor advances in steps of about that
// size.
constexpr int kMixBufferFrames = 1024;
// One 16-bit sample for each of two channels makes 4 bytes, the unit in which the byte counts from
// the mixer become frames.
constexpr int kDeviceFrameBytes = 2 * kDeviceChannels;

// The chunk does not own its audio, so samples must not be resized or freed while the chunk can
// still be played.
struct PlatformSound {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> samples;  // the chunk points into this
    // Stays -1 until a channel has been acquired, which lets the deleter handle a sound whose
    // creation stopped halfway.
    int channel = -1;
    uint32_t generation = 0;
    uint64_t lengthFrames = 0;
    std::atomic<uint64_t> mixedFrames{0};  // since the last start; the mixer thread counts
};

// A stream outlives its turn in the mixer: repeat, volume and position are kept here and applied
// when it next starts.
struct PlatformMusic {
    Mix_Music* music = nullptr;
    uint32_t positionMs = 0;  // where play continues while the stream is not the one playing
    bool repeat = false;
    float volume = 1.0f;
};

namespace {

int gOpenCount = 0;
// Bumped at every device open: a sound made for an earlier device must not touch today's channels.
uint32_t gGeneration = 0;
// Left gain in the low 16 bits, right in the high ones; the mixer thread reads it.
std::atomic<uint32_t> gMasterGain{0xFFFFFFFFu};
// Indexed by mixer channel number; true means a sound owns that channel, whether or not it is
// playing.
std::vector<bool> gChannelUsed;
// Not an owner. It can still name a stream that has run out, so callers use ForgetEndedMusic
// before relying on it.
PlatformMusic* gCurrentMusic = nullptr;

void MasterGainPostMix(void*, Uint8* stream, int len) {
    PlatformApplyMasterGain(reinterpret_cast<int16_t*>(stream), len / kDeviceFrameBytes);
}

// A channel effect that only counts: the mixer skips paused channels, so the count is the cursor.
void CountMixedFrames(int, void*, int len, void* sound) {
    static_cast<PlatformSound*>(sound)->mixedFrames += static_cast<uint64_t>(len / kDeviceFrameBytes);
}

// Takes the lowest free channel, or grows the mixer by eight. With 8 channels all in use it asks
// for 16 and returns channel 8; -1 means the mixer could not grow.
int AcquireChannel() {
    for (size_t i = 0; i < gChannelUsed.size(); ++i) {
        if (!gChannelUsed[i]) {
            gChannelUsed[i] = true;
            return static_cast<int>(i);
        }
    }
    const int channel = static_cast<int>(gChannelUsed.size());
    const int allocated = Mix_AllocateChannels(channel + 8);
    if (allocated <= channel) return -1;
    gChannelUsed.resize(static_cast<size_t>(allocated), false);
    gChannelUsed[static_cast<size_t>(channel)] = true;
    return channel;
}

// Maps the linear volume to the mixer's 0 to 128 scale and clamps what lies outside it: 0.5 gives
// 64, and 1.7 gives 128.
int MixVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// The stream that plays has reached its end (it does not repeat): it starts from the top next time.
void ForgetEndedMusic() {
    // The end of a stream is found by asking the mixer, not by a callback, so the state changes
    // only when one of the music functions runs.
    if (gCurrentMusic && !Mix_PlayingMusic()) {
        gCurrentMusic->positionMs = 0;
        gCurrentMusic = nullptr;
    }
}

// Needs a current stream. The mixer answers with a negative number when it cannot tell the
// position, and that becomes 0.
uint32_t CurrentMusicPosition() {
    const double seconds = Mix_GetMusicPosition(gCurrentMusic->music);
    return seconds > 0.0 ? static_cast<uint32_t>(seconds * 1000.0) : 0;
}

}  // namespace

bool PlatformAudioOpen() {
    if (gOpenCount > 0) {
        ++gOpenCount;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: %s\n", SDL_GetError());
        return false;
    }
    // No format changes allowed: SDL converts, so the mixer's buffers are always 16-bit stereo.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kMixBufferFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "audio: %s\n", Mix_GetError());
        // Undoes the SDL_InitSubSystem above, so that a failed open leaves the subsystem count as
        // it was.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // An argument of -1 only asks for the present channel count, so the table starts as long as
    // the mixer's own list.
    gChannelUsed.assign(static_cast<size_t>(std::max(Mix_AllocateChannels(-1), 0)), false);
    gCurrentMusic = nullptr;
    ++gGeneration;
    Mix_SetPostMix(MasterGainPostMix, nullptr);
    gOpenCount = 1;
    return true;
}

void PlatformAudioClose() {
    // A close without a matching open is ignored, and only the last user goes on to shut the
    // device.
    if (gOpenCount == 0 || --gOpenCount > 0) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    gCurrentMusic = nullptr;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    gChannelUsed.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool PlatformAudioIsOpen() { return gOpenCount > 0; }

void PlatformSetMasterGain(uint16_t left, uint16_t right) {
    // Both sides go into one word, for example 0xFFFF8000 for left 0x8000 and right 0xFFFF, so the
    // mixer thread cannot see a new left gain with an old right one.
    gMasterGain.store(static_cast<uint32_t>(left) | (static_cast<uint32_t>(right) << 16));
}

void PlatformGetMasterGain(uint16_t* left, uint16_t* right) {
    const uint32_t gain = gMasterGain.load();
    if (left) *left = static_cast<uint16_t>(gain & 0xFFFF);
    if (right) *right = static_cast<uint16_t>(gain >> 16);
}

// Scales by gain / 65535 and drops the fraction: a sample of 1000 at gain 0x8000 becomes 500. The
// largest product, 32768 * 65535, still fits a signed 32-bit integer.
void PlatformApplyMasterGain(int16_t* samples, int frames) {
    const uint32_t gain = gMasterGain.load();
    const int32_t left = static_cast<int32_t>(gain & 0xFFFF);
    const int32_t right = static_cast<int32_t>(gain >> 16);
    if (left == 0xFFFF && right == 0xFFFF) return;
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<int16_t>(samples[2 * i] * left / 0xFFFF);
        samples[2 * i + 1] = static_cast<int16_t>(samples[2 * i + 1] * right / 0xFFFF);
    }
}

void PlatformSoundDeleter::operator()(PlatformSound* sound) const {
    if (!sound) return;
    // After a reopen the same channel number may belong to another sound, so a sound from an
    // earlier device leaves the channels alone.
    const bool sameDevice = gOpenCount > 0 && sound->generation == gGeneration;
    if (sameDevice && sound->channel >= 0) {
        // The channel must stop before the memory goes, because the mixer thread reads the samples
        // and counts into this object while it plays.
        Mix_HaltChannel(sound->channel);
        if (static_cast<size_t>(sound->channel) < gChannelUsed.size())
            gChannelUsed[static_cast<size_t>(sound->channel)] = false;
    }
    if (sound->chunk) Mix_FreeChunk(sound->chunk);
    delete sound;
}

PlatformSoundPtr PlatformCreateSound(const PlatformPcmFormat& format, const uint8_t* samples, uint32_t bytes,
                                     uint64_t maxBytes) {
    if (gOpenCount == 0 || !samples) return nullptr;
    if (format.channels < 1 || format.channels > 2) return nullptr;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return nullptr;
    if (format.rate == 0 || format.rate > 1000000) return nullptr;
    int deviceRate = 0, deviceChannels = 0;
    Uint16 deviceFormat = 0;
    if (!Mix_QuerySpec(&deviceRate, &deviceFormat, &deviceChannels)) return nullptr;

    const uint32_t frameBytes = format.channels * format.bitsPerSample / 8u;
    // An incomplete frame at the end of the data is dropped by the division.
    const uint64_t frames = bytes / frameBytes;
    if (frames == 0) return nullptr;
    // Rounds up in 64 bits: 100 frames at 8000 Hz give 275.6 frames at 22,050 Hz, counted as 276,
    // or 1104 bytes of stereo. Checking this estimate first rejects an oversized sound before any
    // conversion work.
    const uint64_t outFrames = (frames * static_cast<uint64_t>(deviceRate) + format.rate - 1) / format.rate;
    const uint64_t outBytes = outFrames * static_cast<uint64_t>(deviceChannels) * (SDL_AUDIO_BITSIZE(deviceFormat) / 8);
    if (outBytes > maxBytes) return nullptr;

    SDL_AudioStream* stream =
        SDL_NewAudioStream(format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(format.channels),
                           static_cast<int>(format.rate), deviceFormat, static_cast<Uint8>(deviceChannels), deviceRate);
    if (!stream) return nullptr;
    bool ok = true;
    const uint64_t inBytes = frames * frameBytes;
    // SDL takes the length as an int, so long input goes in pieces of 1 MiB. That size is a
    // multiple of the possible frame sizes 1, 2 and 4, so no piece splits a frame.
    constexpr uint64_t kPiece = 1u << 20;
    for (uint64_t done = 0; ok && done < inBytes; done += kPiece) {
        const int n = static_cast<int>(std::min(kPiece, inBytes - done));
        ok = SDL_AudioStreamPut(stream, samples + done, n) == 0;
    }
    // The converter holds back some samples while it waits for more input; flushing makes them
    // available.
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    auto sound = PlatformSoundPtr(new PlatformSound);
    if (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        // The converter's real output is checked against the limit again, since the earlier figure
        // was only an estimate.
        if (available > 0 && static_cast<uint64_t>(available) <= maxBytes) {
            sound->samples.resize(static_cast<size_t>(available));
            const int got = SDL_AudioStreamGet(stream, sound->samples.data(), available);
            sound->samples.resize(got > 0 ? static_cast<size_t>(got) : 0);
        }
    }
    SDL_FreeAudioStream(stream);
    // A failed put, flush or read also ends up here, because samples is then still empty.
    if (sound->samples.empty()) return nullptr;

    sound->lengthFrames = sound->samples.size() / kDeviceFrameBytes;
    sound->chunk = Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    if (!sound->chunk) return nullptr;
    sound->generation = gGeneration;
    sound->channel = AcquireChannel();
    if (sound->channel < 0) return nullptr;
    Mix_HaltChannel(sound->channel);
    // A reused channel keeps the volume its previous sound set, so it is put back to full.
    Mix_Volume(sound->channel, MIX_MAX_VOLUME);
    return sound;
}

void PlatformSoundPlayFromStart(PlatformSound* sound, bool loop) {
    if (!sound || gOpenCount == 0 || sound->generation != gGeneration) return;
    // Reset before the start, so frames of the new play are not wiped from the count.
    sound->mixedFrames = 0;
    // Starting the channel drops the effects of its previous play; the counter goes on again.
    if (Mix_PlayChannel(sound->channel, sound->chunk, loop ? -1 : 0) >= 0)
        Mix_RegisterEffect(sound->channel, CountMixedFrames, nullptr, sound);
}

void PlatformSoundPause(PlatformSound* sound) {
    if (!sound || gOpenCount == 0 || sound->generation != gGeneration) return;
    Mix_Pause(sound->channel);
}

void PlatformSoundResume(PlatformSound* sound) {
    if (!sound || gOpenCount == 0 || sound->generation != gGeneration) return;
    Mix_Resume(sound->channel);
}

bool PlatformSoundIsPlaying(const PlatformSound* sound) {
    if (!sound || gOpenCount == 0 || sound->generation != gGeneration) return false;
    // The mixer also reports a paused channel as playing, hence the second test.
    return Mix_Playing(sound->channel) && !Mix_Paused(sound->channel);
}

bool PlatformSoundIsPaused(const PlatformSound* sound) {
    if (!sound || gOpenCount == 0 || sound->generation != gGeneration) return false;
    return Mix_Playing(sound->channel) && Mix_Paused(sound->channel);
}

void PlatformSoundSetVolume(PlatformSound* sound, float volume) {
    if (!sound || gOpenCount == 0 || sound->generation != gGeneration) return;
    Mix_Volume(sound->channel, MixVolume(volume));
}

uint32_t PlatformSoundPositionMs(const PlatformSound* sound) {
    if (!sound || sound->lengthFrames == 0) return 0;
    // The count keeps growing over repeats, so the remainder is the place within the sound: 33,075
    // frames mixed of a 22,050-frame loop give frame 11,025, or 500 ms. A sound played once to its
    // end reads 0.
    const uint64_t frame = sound->mixedFrames.load() % sound->lengthFrames;
    return static_cast<uint32_t>(frame * 1000 / kDeviceRate);
}

void PlatformMusicDeleter::operator()(PlatformMusic* music) const {
    if (!music) return;
    if (gCurrentMusic == music) {
        Mix_HaltMusic();
        gCurrentMusic = nullptr;
    }
    if (music->music) Mix_FreeMusic(music->music);
    delete music;
}

PlatformMusicPtr PlatformOpenMusic(const std::string& path) {
    if (gOpenCount == 0) return nullptr;
    Mix_Music* const opened = Mix_LoadMUS(path.c_str());
    if (!opened) return nullptr;
    auto music = PlatformMusicPtr(new PlatformMusic);
    music->music = opened;
    return music;
}

void PlatformMusicPlay(PlatformMusic* music) {
    if (!music || gOpenCount == 0) return;
    // Without this a stream that has run out would still count as current, and the next line would
    // return instead of starting it again.
    ForgetEndedMusic();
    if (gCurrentMusic == music) return;  // already playing
    if (gCurrentMusic) PlatformMusicStop(gCurrentMusic);
    Mix_VolumeMusic(MixVolume(music->volume));
    const int loops = music->repeat ? -1 : 1;
    // A fade of 0 ms is used only for its start position, given in seconds: 1500 ms becomes 1.5. A
    // loop count of -1 repeats forever and 1 plays once.
    const int started = music->positionMs > 0 ? Mix_FadeInMusicPos(music->music, loops, 0, music->positionMs / 1000.0)
                                              : Mix_PlayMusic(music->music, loops);
    if (started == 0) gCurrentMusic = music;
}

void PlatformMusicStop(PlatformMusic* music) {
    if (!music || gCurrentMusic != music) return;
    ForgetEndedMusic();
    // The stream may just have been found at its end; its position is then already 0 and must not
    // be overwritten.
    if (gCurrentMusic != music) return;
    // Read before the halt, since the mixer has no position to report afterwards.
    music->positionMs = CurrentMusicPosition();
    Mix_HaltMusic();
    gCurrentMusic = nullptr;
}

bool PlatformMusicIsPlaying(PlatformMusic* music) {
    if (!music || gCurrentMusic != music) return false;
    ForgetEndedMusic();
    return gCurrentMusic == music;
}

void PlatformMusicSetRepeat(PlatformMusic* music, bool repeat) {
    if (music) music->repeat = repeat;  // the mixer takes the loop count when the stream starts
}

void PlatformMusicSetVolume(PlatformMusic* music, float volume) {
    if (!music) return;
    // Kept unclamped for the next start; MixVolume limits it whenever it is handed to the mixer.
    music->volume = volume;
    if (gCurrentMusic == music) Mix_VolumeMusic(MixVolume(volume));
}

uint32_t PlatformMusicGetPosition(PlatformMusic* music) {
    if (!music) return 0;
    if (gCurrentMusic == music) ForgetEndedMusic();
    // While the stream plays, the mixer knows the position and positionMs is out of date;
    // otherwise the stored value counts.
    return gCurrentMusic == music ? CurrentMusicPosition() : music->positionMs;
}

void PlatformMusicSetPosition(PlatformMusic* music, uint32_t ms) {
    if (!music) return;
    music->positionMs = ms;
    if (gCurrentMusic == music) {
        ForgetEndedMusic();
        if (gCurrentMusic == music) Mix_SetMusicPosition(ms / 1000.0);
    }
}
