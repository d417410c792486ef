// Sound effects: one mixer chunk per loaded WAVE, played once or looped, with per-sound volume.
#pragma once
#include <cstdint>

// Opens (1) or closes (0) the sound device; closing restores the master gain.
void SetSoundEnabled(int on);
