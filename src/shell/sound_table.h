// The game's 49 sound effects by number, loaded from the data archive by name while sound is on,
// and the four volume settings (overall, ambient, music, effects) with the levels LoadSounds
// turns them into. Buttons, prompts, combat and events play from the table by number.
#pragma once
#include <cstdint>

struct SoundBuffer;

enum GameSound : int32_t {
    SoundAmbient = 0,
    SoundClick = 1,
    SoundTick = 2,
    SoundMessage = 3,
    SoundHail = 4,    // a human's unit hails
    SoundHailed = 5,  // a human's unit is hailed
    SoundLock = 6,
    SoundAttack = 7,
    SoundMagic = 11,
    SoundCash = 12,
    SoundSave = 43,
    SoundTips = 44,
    SoundJump = 48,  // "whole": a jump or a wormhole passage
    GameSoundCount = 49,
};

// The archive entry of each sound number.
extern const char* const SoundNames[GameSoundCount];
// None while sound is off.
extern SoundBuffer* SoundTable[GameSoundCount];

// Percentages 0..100; overall 0 switches sound off.
extern uint8_t OverallVolume;
extern uint8_t AmbientVolume;
extern uint8_t MusicVolume;
extern uint8_t FxVolume;
// The overall level as a master volume (0..0xFFFF), the ambient and effects levels as buffer
// attenuations (-10000 silent .. 0 full).
extern int32_t OverallLevel;
extern int32_t AmbientLevel;
extern int32_t EffectsLevel;
// Grows at every LoadSounds; the Game Options page redraws its sliders when it changes.
extern uint32_t SoundSettingsCounter;

// The level of a percentage: five control points 25 apart (master volume: 0, 0x3FFF, 0x7FFF,
// 0xBFFF, 0xFFFF; buffers: -10000, -2000, -1000, -500, 0), linear in steps between them.
int32_t VolumeToLevel(int32_t percent, bool masterVolume);
// Applies the volume settings: switches sound on or off, loads the table when it comes on, keeps
// the ambient loop going and sets every volume.
void LoadSounds();
// Loads every sound of the table from the data archive (nothing while sound is off).
void LoadSoundTable();
// Music channels 0..2 to percent / 100.
void SetMusicVolumes(int32_t percent, int32_t unused);
// OverallVolume from the current master volume, when it is not 0.
void ReadOverallVolume();
// Stops every sound that plays, then restarts the ambient loop unless its volume is 0.
void StopGameSounds();
int32_t IsSoundOn();
// Plays a sound of the table once; nothing for a number without a sound.
void PlayGameSound(int32_t number);
