// Sound effects: one mixer chunk per loaded WAVE, played once or looped, with per-sound volume.
#pragma once
#include <cstdint>
#include <cstdio>

struct SoundBuffer;

extern uint32_t SoundOn;

// Opens (1) or closes (0) the sound device; closing restores the master gain.
void SetSoundEnabled(int on);
// A sound from the file's current position (or the file `name` when file is null); none while
// sound is off.
SoundBuffer* LoadWave(const char* name, FILE* file);
