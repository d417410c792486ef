#include "engine/sound.h"

uint32_t SoundOn = 0;

void SetSoundEnabled(int) {}

// No device yet: sound is off, and nothing loads while it is.
SoundBuffer* LoadWave(const char*, FILE*) { return nullptr; }
