// The audio side of the platform layer: the one mixer device, our own master gain on its output,
// sound-effect chunks that each keep a mixer channel of their own, and the music streams.
// Only the sound and music modules call it; it is the one place that talks to SDL_mixer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The device is shared by sound effects and music: each user opens it and closes it once, and it
// stays open while any user holds it. False when no audio output can be opened.
bool PlatformAudioOpen();
void PlatformAudioClose();
bool PlatformAudioIsOpen();

// The overall volume, 0 to 0xFFFF per side, applied to everything the mixer outputs. It is ours,
// not the desktop's: it survives the device being closed and reopened.
void PlatformSetMasterGain(uint16_t left, uint16_t right);
void PlatformGetMasterGain(uint16_t* left, uint16_t* right);
// Scales interleaved 16-bit stereo frames by the master gain, as the mixer's output stage does.
void PlatformApplyMasterGain(int16_t* samples, int frames);

// PCM sample layout of a sound as its file describes it.
struct PlatformPcmFormat {
    uint16_t channels = 0;       // 1 or 2
    uint32_t rate = 0;           // samples per second
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed little-endian)
};

// One loaded sound effect: its samples converted to the device's format and its own mixer
// channel, so that pausing and resuming it never disturbs another sound.
struct PlatformSound;
struct PlatformSoundDeleter {
    void operator()(PlatformSound* sound) const;
};
using PlatformSoundPtr = std::unique_ptr<PlatformSound, PlatformSoundDeleter>;

// Null when the device is closed, the format cannot be converted, or the converted sound would
// exceed maxBytes.
PlatformSoundPtr PlatformCreateSound(const PlatformPcmFormat& format, const uint8_t* samples, uint32_t bytes,
                                     uint64_t maxBytes);
void PlatformSoundPlayFromStart(PlatformSound* sound, bool loop);
// A paused sound keeps its position; resuming continues from there.
void PlatformSoundPause(PlatformSound* sound);
void PlatformSoundResume(PlatformSound* sound);
bool PlatformSoundIsPlaying(const PlatformSound* sound);  // audible: started and not paused
bool PlatformSoundIsPaused(const PlatformSound* sound);
// Linear volume 0.0 (silent) to 1.0 (full).
void PlatformSoundSetVolume(PlatformSound* sound, float volume);
// Where the mixer is in the sound, in milliseconds from its start (the play cursor).
uint32_t PlatformSoundPositionMs(const PlatformSound* sound);

// One music file opened for streaming. The mixer plays one music stream at a time: playing a
// stream stops the one that played before, which keeps its position.
struct PlatformMusic;
struct PlatformMusicDeleter {
    void operator()(PlatformMusic* music) const;
};
using PlatformMusicPtr = std::unique_ptr<PlatformMusic, PlatformMusicDeleter>;

// Null when the device is closed or the file cannot be opened or decoded.
PlatformMusicPtr PlatformOpenMusic(const std::string& path);
// Plays from the stream's current position (the start, or where it was stopped).
void PlatformMusicPlay(PlatformMusic* music);
// Stops and keeps the position.
void PlatformMusicStop(PlatformMusic* music);
// False once a stream that does not repeat has reached its end; it then starts again from the top.
bool PlatformMusicIsPlaying(PlatformMusic* music);
void PlatformMusicSetRepeat(PlatformMusic* music, bool repeat);
// Linear volume 0.0 to 1.0.
void PlatformMusicSetVolume(PlatformMusic* music, float volume);
// Position in milliseconds from the start of the stream.
uint32_t PlatformMusicGetPosition(PlatformMusic* music);
void PlatformMusicSetPosition(PlatformMusic* music, uint32_t ms);
