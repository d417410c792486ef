/*
 * Keeps the sound effects in a table indexed by sound number and turns the volume percentages into
 * device levels. LoadSounds is the centre: it recomputes the levels, then compares the overall
 * volume with the current sound state to decide whether to adjust playing sounds, switch sound on
 * and load the table, or stop and empty it. An entry may be null, so code that uses the table
 * tests it first.
 */
#include "shell/sound_table.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/music.h"
#include "engine/sound.h"

// The position is the sound number and must match the GameSound values: "click" is 1, "save" 43,
// "whole" 48.
const char* const SoundNames[GameSoundCount] = {
    "ambient", "click",   "tick",  "msg",   "hail",    "hailed",  "lock",    "attack",  "electro", "phaser",
    "blast",   "magic",   "cash",  "build", "tada",    "dbolt",   "hbolt",   "pbolt",   "bolt",    "tbolt",
    "hit",     "missile", "torp",  "stoff", "dbeam",   "lbeam",   "cbeam",   "drocket", "mass",    "sshuttl",
    "wave",    "wave1",   "wave2", "wave3", "wavedef", "shotgun", "dgun",    "pgun",    "pcannon", "take",
    "ramsnd",  "assault", "storm", "save",  "tips",    "minex",   "explode", "ssquad",  "whole",
};

SoundBuffer* SoundTable[GameSoundCount] = {};

uint8_t OverallVolume = 100;
uint8_t AmbientVolume = 100;
uint8_t MusicVolume = 100;
uint8_t FxVolume = 100;
int32_t OverallLevel = 0;
int32_t AmbientLevel = 0;
int32_t EffectsLevel = 0;
uint32_t SoundSettingsCounter = 0;

namespace {

// Levels at 0, 25, 50, 75 and 100 percent, so percent / 25 is the index of the point below.
constexpr int32_t MasterPoints[5] = {0, 0x3FFF, 0x7FFF, 0xBFFF, 0xFFFF};
constexpr int32_t BufferPoints[5] = {-10000, -2000, -1000, -500, 0};

// The archive's order of loading, which is not the order of the numbers.
const char* const LoadOrder[GameSoundCount] = {
    "ambient", "click",   "tick",  "msg",   "hail",   "hailed",  "attack",  "lock",    "electro", "phaser",
    "dbeam",   "lbeam",   "cbeam", "blast", "magic",  "cash",    "build",   "tada",    "dbolt",   "hbolt",
    "pbolt",   "bolt",    "tbolt", "hit",   "ramsnd", "missile", "torp",    "stoff",   "sshuttl", "drocket",
    "wavedef", "wave",    "wave1", "wave2", "wave3",  "dgun",    "pgun",    "pcannon", "shotgun", "mass",
    "take",    "assault", "storm", "save",  "tips",   "minex",   "explode", "ssquad",  "whole",
};

// Wrapping one side in a string_view makes == compare the characters, not the addresses.
int32_t SoundNumber(const char* name) {
    for (int32_t i = 0; i < GameSoundCount; ++i)
        if (std::string_view(SoundNames[i]) == name) return i;
    return -1;
}

bool IsPlaying(SoundBuffer* sound) { return sound && (GetSampleStatus(sound) & SampleStatusPlaying); }

void StopPlayingSounds() {
    for (SoundBuffer* sound : SoundTable)
        if (IsPlaying(sound)) StopSample(sound);
}

}  // namespace

int32_t VolumeToLevel(int32_t percent, bool masterVolume) {
    const int32_t* const c = masterVolume ? MasterPoints : BufferPoints;
    if (percent <= 0) return c[0];
    // Returned directly because the integer step loses a remainder: along the last master band,
    // 49151 + 655 * 25 would give 65526, not 65535.
    if (percent == 100) return c[4];
    // Values above 100 carry on along the last band.
    const int32_t band = percent / 25 > 3 ? 3 : percent / 25;
    // At 30 percent the band is 1. The master step is 16384 / 25 = 655, giving 16383 + 5 * 655 =
    // 19658; for buffers the step is 40, giving -2000 + 5 * 40 = -1800.
    const int32_t step = (c[band + 1] - c[band]) / 25;
    return c[band] + step * (percent - 25 * band);
}

void LoadSounds() {
    OverallLevel = VolumeToLevel(OverallVolume, true);
    AmbientLevel = VolumeToLevel(AmbientVolume, false);
    EffectsLevel = VolumeToLevel(FxVolume, false);
    ++SoundSettingsCounter;

    // Remembered now because SetSoundEnabled changes the state further down.
    const bool wasOn = SoundOn != 0;
    if (OverallVolume != 0) {
        SetWaveOutVolume(static_cast<uint16_t>(OverallLevel), static_cast<uint16_t>(OverallLevel));
        if (wasOn) {
            if (!IsPlaying(SoundTable[SoundAmbient]) && SoundTable[SoundAmbient])
                PlaySample(SoundTable[SoundAmbient], 1);
            if (SoundTable[SoundAmbient]) SetSampleVolume(SoundTable[SoundAmbient], AmbientLevel);
            // Starts at 1 because entry 0 is the ambient loop, which has its own level.
            for (int32_t i = 1; i < GameSoundCount; ++i)
                if (SoundTable[i]) SetSampleVolume(SoundTable[i], EffectsLevel);
            SetMusicVolumes(MusicVolume, MusicVolume == 0);
        } else {
            // Has to precede LoadSoundTable, which returns at once while sound is off.
            SetSoundEnabled(1);
            LoadSoundTable();
            StopGameSounds();
            if (MusicVolume != 0) SetMusicVolumes(MusicVolume, 0);
        }
    } else if (wasOn) {
        // The sounds are stopped while the table still holds their pointers; once it is cleared
        // they could no longer be found.
        StopPlayingSounds();
        for (SoundBuffer*& sound : SoundTable) sound = nullptr;
        SetSoundEnabled(0);
    }
}

void LoadSoundTable() {
    if (!SoundOn) return;
    const ArchiveHandle archive(ArchivePath);
    if (!archive.IsOpen()) FatalError("Unable to find game data file");
    for (const char* const name : LoadOrder) {
        // Entries are matched by name, so the loading order has no effect on the sound numbers.
        const int32_t number = SoundNumber(name);
        if (number < 0) continue;
        // A sound that does not load leaves its entry as it was.
        if (SoundBuffer* const sound = archive.Load<SoundBuffer>(name)) SoundTable[number] = sound;
    }
}

void SetMusicVolumes(int32_t percent, int32_t) {
    for (int32_t channel = 0; channel < MusicChannelCount; ++channel)
        MusicChannelVolume(channel, static_cast<float>(percent) / 100.0f);
}

// Reverses VolumeToLevel for the master volume, rounding down. An overall volume of 0 is kept,
// since it means sound is switched off.
void ReadOverallVolume() {
    if (OverallVolume == 0) return;
    uint16_t left = 0, right = 0;
    if (!GetWaveOutVolume(&left, &right)) return;
    const int32_t average = (static_cast<int32_t>(left) + right) / 2;
    int32_t band = 0;
    while (band < 3 && average > MasterPoints[band + 1]) ++band;
    const int32_t width = MasterPoints[band + 1] - MasterPoints[band];
    // An average of 40000 lies in band 2: 50 + (40000 - 32767) * 25 / 16384 = 61 percent.
    OverallVolume = static_cast<uint8_t>(25 * band + (average - MasterPoints[band]) * 25 / width);
}

void StopGameSounds() {
    if (!SoundOn) return;
    StopPlayingSounds();
    if (AmbientVolume != 0 && SoundTable[SoundAmbient]) PlaySample(SoundTable[SoundAmbient], 1);
}

int32_t IsSoundOn() { return SoundOn ? 1 : 0; }

// Callers need not ask whether sound is on: the entries are cleared when it is switched off, and a
// null entry plays nothing.
void PlayGameSound(int32_t number) {
    if (number >= 0 && number < GameSoundCount && SoundTable[number]) PlaySample(SoundTable[number], 0);
}
