// Streamed music: the Ogg files of the music folder in a shuffled playlist.
#pragma once

void SetMusicEnabled(int on);
void MusicPause();
void MusicResume();
