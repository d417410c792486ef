// Streamed music: the Ogg files of the installation's music folder, a shuffled playlist with one
// preferred track first, and three music channels of tracks (the game plays channel 0).
// The game's frame walks the playlist; the window's activation handling pauses and resumes it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.h"

constexpr int32_t MusicChannelCount = 3;
// The volume argument that leaves a channel's volume as it is.
constexpr float MusicKeepVolume = 99.0f;
// The MusicChannelEnabled argument that only reads.
constexpr int32_t MusicReadOnly = ReadOnlyArgument;

extern uint8_t MusicDeviceOpen;
extern uint8_t MusicPaused;
extern uint32_t MusicEnabled;

using MusicChannelCallback = void (*)(int32_t channel);
// Called with the channel when a channel is switched on.
void SetMusicChannelCallback(MusicChannelCallback callback);

void MusicOpenDevice();
bool IsMusicDeviceOpen();
// Stops and forgets every track of every channel; the device counts as closed afterwards.
void MusicClose();

// Lists "*.ogg" of the music folder (any case) and fills list with every file once, shuffled by
// the shared random generator, the last file whose name begins with the prefix first. Names are
// lower-case; MusicPlayTrack finds the file whatever the case of its real name.
void BuildMusicPlaylist(std::string_view preferredPrefix, std::vector<std::string>* list);
int32_t MusicTrackCount();

// Adds a track to the channel and opens its stream (it does not start it); returns its number,
// or -1 for a channel that does not exist.
int32_t MusicPlayTrack(const std::string& fileName, int32_t channel, int32_t streaming, int32_t repeat);
int32_t MusicChannelTrackCount(int32_t channel);
// Volume MusicKeepVolume leaves the channel's volume unchanged.
void MusicStartTrack(int32_t channel, int32_t track, float volume);
// -1 for every channel or every track.
void MusicStopChannel(int32_t channel, int32_t track);
// Returns the current volume; MusicKeepVolume only reads.
float MusicChannelVolume(int32_t channel, float volume);
int32_t MusicIsTrackPlaying(int32_t channel, int32_t track);
// Returns the enabled byte; MusicReadOnly only reads, 0 stops the channel, nonzero calls the callback.
int32_t MusicChannelEnabled(int32_t channel, int32_t value);
// Where the track's stream is, in milliseconds (where it resumes from while stopped).
uint32_t MusicTrackPosition(int32_t channel, int32_t track);

// Deactivation and activation of the window.
void MusicPause();
void MusicResume();

void SetMusicEnabled(int on);
int32_t MusicMayPlay();
