#include "engine/music.h"

void SetMusicEnabled(int) {}
void MusicPause() {}
void MusicResume() {}
