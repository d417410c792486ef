#include "engine/sound.h"

void SetSoundEnabled(int) {}
