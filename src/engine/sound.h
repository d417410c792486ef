// Sound effects: one mixer chunk per loaded WAVE, played once or looped, with per-sound volume,
// and the overall volume as our own master gain. The game's sound table (and the archive's "wav"
// loader) load sounds here; buttons, prompts, combat and events play them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// A loaded sound. The sound module owns every buffer; a handle stays valid until sound is
// switched off, and the game loads its sounds again after switching it back on.
struct SoundBuffer;

extern uint32_t SoundOn;
// The overall volume (left, right) as found at start-up; switching sound off puts it back.
extern uint16_t SavedWaveOutVolume[2];

// Status bits of GetSampleStatus.
constexpr uint32_t SampleStatusPlaying = 1;
constexpr uint32_t SampleStatusLooping = 4;

// The "fmt " chunk of a WAVE file.
struct WaveFormat {
    uint16_t formatTag = 0;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;  // 0 when the chunk is the short 14-byte form
};

// Opens (1) or closes (0) the sound device; closing restores the master gain. A device that
// cannot be opened is reported once per attempt, and sound stays off.
void SetSoundEnabled(int on);
// Nonzero when a device exists afterwards.
int SoundInit();
void SoundRelease();

// A sound from the archive item at the file's current position (u32 length, then a RIFF WAVE
// file), or from the file `name` when file is null; none while sound is off or when the data is
// not a sound we can play. A named file that cannot be opened is fatal.
SoundBuffer* LoadWave(const char* name, FILE* file);
// 1 when both the "fmt " and the "data" chunk lie inside the `size` bytes of image; samples then
// points into image.
int ParseWave(const uint8_t* image, size_t size, WaveFormat* format, const uint8_t** samples, uint32_t* sampleBytes);

void PlaySample(SoundBuffer* buffer, int loop);
void StopSample(SoundBuffer* buffer);
uint32_t GetSampleStatus(SoundBuffer* buffer);
// Attenuation in hundredths of a decibel: 0 full, -10000 silent.
void SetSampleVolume(SoundBuffer* buffer, int32_t volume);
// The play cursor in milliseconds from the sound's start (it stays where a stop left it); 0
// while sound is off.
uint32_t GetSamplePosition(SoundBuffer* buffer);

// The overall volume, 0 to 0xFFFF per side; 1 on success.
int GetWaveOutVolume(uint16_t* left, uint16_t* right);
int SetWaveOutVolume(uint16_t left, uint16_t right);
