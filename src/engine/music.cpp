/*
 * Music files from the install folder are listed, shuffled into a playlist and played as platform
 * streams grouped in channels. Adding a file to a channel opens its stream and yields an index,
 * and a separate start call with that index makes it sound. The device should be open before files
 * are added, because a track added earlier stays without a stream. Tracks stay in their channel
 * until the close call empties every list. Pausing stores positions in the tracks themselves, and
 * resuming reads them back.
 */
#include "engine/music.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/platform/platform_audio.h"
#include "engine/random.h"
#include "engine/sound.h"

namespace {

// Callers refer to a track by its position in the channel's list, so tracks are appended and not
// removed one by one.
struct MusicTrack {
    std::string path;
    PlatformMusicPtr stream;  // empty when the file could not be opened or decoded
    uint8_t repeat = 0;
    uint8_t streaming = 0;
    // Set by MusicPause for the tracks it stopped, so that MusicResume restarts those and leaves
    // the rest silent.
    uint8_t wasPlaying = 0;
    uint32_t savedPosition = 0;
};

struct MusicChannelState {
    uint8_t enabled = 0;
    float volume = 0.0f;
    std::vector<MusicTrack> tracks;
};

struct MusicFile {
    std::string name;      // lower-case: what the playlist holds and prefixes are compared with
    std::string realName;  // as the folder spells it: what is opened
};

}  // namespace

uint8_t MusicDeviceOpen = 0;
uint8_t MusicPaused = 0;
uint32_t MusicEnabled = 1;

namespace {

MusicChannelState gMusicChannels[MusicChannelCount];
// The latest listing by BuildMusicPlaylist; MusicPlayTrack uses it to get from a playlist name
// back to the spelling on disk.
std::vector<MusicFile> gMusicFiles;
MusicChannelCallback gChannelCallback = nullptr;

// The listing takes at most as many files as the shared generator can place: Random draws only
// 65536 different values, and a longer playlist could never be filled.
constexpr size_t kMaxMusicFiles = 65536;

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower needs a value in the unsigned char range, and a plain char above 127 may be
    // negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string MusicFolder() {
    const bool separator = !InstallFolder.empty() && InstallFolder.back() == '/';
    return InstallFolder + (separator ? "" : "/") + "music/";
}

// "*.ogg" in the music folder in the file system's order, the extension in any case.
std::vector<MusicFile> ListMusicFiles() {
    std::vector<MusicFile> files;
    std::error_code error;
    std::filesystem::directory_iterator it(MusicFolder(), error);
    // Errors arrive in the error code instead of as exceptions: a missing folder gives an empty
    // list, and a failure while stepping ends the listing with the files found so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_directory(error)) continue;
        const std::string realName = it->path().filename().string();
        std::string name = Lower(realName);
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ogg") != 0) continue;
        files.push_back({std::move(name), realName});
        if (files.size() == kMaxMusicFiles) break;
    }
    return files;
}

// Null for any number out of range, including the -1 that MusicStopChannel takes as every channel.
MusicChannelState* Channel(int32_t channel) {
    return channel >= 0 && channel < MusicChannelCount ? &gMusicChannels[channel] : nullptr;
}

// The pointer leads into the channel's vector, so it must not be kept across the adding of a
// track.
MusicTrack* Track(int32_t channel, int32_t track) {
    MusicChannelState* const c = Channel(channel);
    if (!c || track < 0 || static_cast<size_t>(track) >= c->tracks.size()) return nullptr;
    return &c->tracks[static_cast<size_t>(track)];
}

// The platform's streams always stream; the flag is kept for the track's record only.
PlatformMusicPtr MusicOpenStream(const std::string& path) {
    if (!MusicDeviceOpen) return nullptr;
    return PlatformOpenMusic(path);
}

void StopChannelTracks(MusicChannelState& channel, int32_t track) {
    for (size_t i = 0; i < channel.tracks.size(); ++i) {
        // A track of -1 stops the whole channel.
        if (track != -1 && static_cast<size_t>(track) != i) continue;
        if (channel.tracks[i].stream) PlatformMusicStop(channel.tracks[i].stream.get());
    }
}

}  // namespace

void SetMusicChannelCallback(MusicChannelCallback callback) { gChannelCallback = callback; }

void MusicOpenDevice() {
    if (!MusicDeviceOpen) MusicDeviceOpen = PlatformAudioOpen() ? 1 : 0;
    if (!MusicDeviceOpen) return;
    // This also runs when the device was open already, so a repeated call puts every channel back
    // to half volume and enabled.
    for (MusicChannelState& channel : gMusicChannels) {
        channel.volume = 0.5f;
        channel.enabled = 1;
    }
}

bool IsMusicDeviceOpen() { return MusicDeviceOpen != 0; }

void MusicClose() {
    // Tracks added while no device was open have no stream, but they are forgotten all the same.
    for (MusicChannelState& channel : gMusicChannels) {
        while (!channel.tracks.empty()) channel.tracks.pop_back();
        channel.enabled = 0;
    }
    if (!MusicDeviceOpen) return;
    MusicPaused = 0;
    // The lists were emptied above, so no track still holds a stream when the device closes.
    PlatformAudioClose();
    MusicDeviceOpen = 0;
}

void BuildMusicPlaylist(std::string_view preferredPrefix, std::vector<std::string>* list) {
    gMusicFiles = ListMusicFiles();
    const std::string prefix = Lower(preferredPrefix);
    const int32_t n = static_cast<int32_t>(gMusicFiles.size());
    // The last listed file with the prefix wins; without a match, file 0 is the preferred one.
    int32_t preferred = 0;
    for (int32_t i = 0; i < n; ++i)
        if (gMusicFiles[static_cast<size_t>(i)].name.compare(0, prefix.size(), prefix) == 0) preferred = i;

    std::vector<int32_t> order(static_cast<size_t>(n), -1);
    int32_t preferredPosition = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t r;
        // Each file draws places until it finds a free one. The order is drawn even when list is
        // null, so the shared generator advances either way.
        do r = Random(n);
        while (order[static_cast<size_t>(r)] != -1);
        order[static_cast<size_t>(r)] = i;
        if (i == preferred) preferredPosition = r;
    }
    // An empty folder switches music off; a later listing with files does not switch it on again.
    if (n == 0) MusicEnabled = 0;

    if (!list) return;
    list->clear();
    // The preferred file trades places with the first entry. If order is 2, 0, 1 and file 1 is
    // preferred, the result is 1, 0, 2.
    if (preferredPosition != 0) std::swap(order[0], order[static_cast<size_t>(preferredPosition)]);
    for (const int32_t index : order) list->push_back(gMusicFiles[static_cast<size_t>(index)].name);
}

int32_t MusicTrackCount() { return static_cast<int32_t>(gMusicFiles.size()); }

// Adds the file to the channel and returns its index without starting it; MusicStartTrack does
// that. A name that is not in the listing is tried as given.
int32_t MusicPlayTrack(const std::string& fileName, int32_t channel, int32_t streaming, int32_t repeat) {
    MusicChannelState* const c = Channel(channel);
    if (!c) return -1;
    // The playlist holds lower-case names; the folder may spell them otherwise.
    std::string realName = fileName;
    const std::string wanted = Lower(fileName);
    for (const MusicFile& file : gMusicFiles) {
        if (file.name == wanted) {
            realName = file.realName;
            break;
        }
    }
    MusicTrack track;
    track.path = MusicFolder() + realName;
    track.repeat = repeat ? 1 : 0;
    track.streaming = streaming ? 1 : 0;
    track.stream = MusicOpenStream(track.path);
    // The track is stored even when its stream is empty, so the index is valid and the other calls
    // simply skip it.
    c->tracks.push_back(std::move(track));
    return static_cast<int32_t>(c->tracks.size()) - 1;
}

int32_t MusicChannelTrackCount(int32_t channel) {
    const MusicChannelState* const c = Channel(channel);
    return c ? static_cast<int32_t>(c->tracks.size()) : 0;
}

void MusicStartTrack(int32_t channel, int32_t track, float volume) {
    MusicChannelState* const c = Channel(channel);
    MusicTrack* const t = Track(channel, track);
    // Track finds nothing in an invalid channel, so testing t first makes it sound to read
    // c->enabled.
    if (!MusicDeviceOpen || !t || !c->enabled || !t->stream) return;
    if (volume != MusicKeepVolume) {
        // The channel remembers the new volume, but only this track's stream receives it;
        // MusicChannelVolume passes it to all of them.
        c->volume = volume;
        PlatformMusicSetVolume(t->stream.get(), volume);
    }
    PlatformMusicSetRepeat(t->stream.get(), t->repeat != 0);
    PlatformMusicPlay(t->stream.get());
}

void MusicStopChannel(int32_t channel, int32_t track) {
    if (!MusicDeviceOpen) return;
    if (channel == -1) {
        for (MusicChannelState& c : gMusicChannels) StopChannelTracks(c, track);
    } else if (MusicChannelState* const c = Channel(channel)) {
        StopChannelTracks(*c, track);
    }
}

float MusicChannelVolume(int32_t channel, float volume) {
    MusicChannelState* const c = Channel(channel);
    if (!MusicDeviceOpen || !c) return 0.0f;
    if (volume != MusicKeepVolume) {
        c->volume = volume;
        for (MusicTrack& t : c->tracks)
            if (t.stream) PlatformMusicSetVolume(t.stream.get(), volume);
    }
    return c->volume;
}

int32_t MusicIsTrackPlaying(int32_t channel, int32_t track) {
    MusicTrack* const t = Track(channel, track);
    if (!MusicDeviceOpen || !t || !t->stream) return 0;
    return PlatformMusicIsPlaying(t->stream.get()) ? 1 : 0;
}

int32_t MusicChannelEnabled(int32_t channel, int32_t value) {
    MusicChannelState* const c = Channel(channel);
    if (!MusicDeviceOpen || !c) return 0;
    if (value == MusicReadOnly) return c->enabled;
    c->enabled = static_cast<uint8_t>(value);
    // The enabled flag is already set when the callback runs, so the callback can start tracks. It
    // is called for every nonzero value, also if the channel was enabled before.
    if (value == 0) MusicStopChannel(channel, -1);
    else if (gChannelCallback) gChannelCallback(channel);
    return c->enabled;
}

uint32_t MusicTrackPosition(int32_t channel, int32_t track) {
    MusicTrack* const t = Track(channel, track);
    if (!MusicDeviceOpen || !t || !t->stream) return 0;
    return PlatformMusicGetPosition(t->stream.get());
}

void MusicPause() {
    // A second pause must not reach the loop: the streams are stopped by then, and wasPlaying
    // would be overwritten with 0.
    if (!MusicDeviceOpen || MusicPaused) return;
    MusicPaused = 1;
    for (MusicChannelState& c : gMusicChannels) {
        for (MusicTrack& t : c.tracks) {
            if (!t.stream) continue;
            t.wasPlaying = PlatformMusicIsPlaying(t.stream.get()) ? 1 : 0;
            if (!t.wasPlaying) continue;
            // The position is read before the stop, while the stream is still playing.
            t.savedPosition = PlatformMusicGetPosition(t.stream.get());
            PlatformMusicStop(t.stream.get());
        }
    }
}

void MusicResume() {
    if (!MusicDeviceOpen || !MusicPaused) return;
    MusicPaused = 0;
    for (MusicChannelState& c : gMusicChannels) {
        for (MusicTrack& t : c.tracks) {
            // Tracks that were silent at the pause are skipped; for the others the position is set
            // back before playing starts.
            if (!t.stream || !t.wasPlaying) continue;
            PlatformMusicSetPosition(t.stream.get(), t.savedPosition);
            PlatformMusicPlay(t.stream.get());
            t.wasPlaying = 0;
        }
    }
}

void SetMusicEnabled(int on) { MusicEnabled = on ? 1 : 0; }

// Combines the sound switch, the music switch and the quit request; an open device is not part of
// the answer.
int32_t MusicMayPlay() { return SoundOn && MusicEnabled && !QuitRequested ? 1 : 0; }
