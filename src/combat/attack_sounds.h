// The weapons' sound cues: 35 sets of up to six cues (set 0 none), each naming an event of the
// shot (fire, hit, end), an action (once, looped, stop) and a sample of the game's sound table,
// and their playing for an attack shown step by step with a human party.
#pragma once
#include <cstdint>

struct AttackEvent;

constexpr int32_t SoundCueSetCount = 35;
constexpr int32_t SoundCuesPerSet = 6;

// Cue events, as PlayAttackSounds takes them.
constexpr int32_t CueFire = 0x1000;
constexpr int32_t CueHit = 0x2000;
constexpr int32_t CueEnd = 0x3000;
// Stops every looped sample of the set, whatever its event.
constexpr int32_t CueStopLooped = 0x400;

// Bits 12-15 the event, 8-11 the action (1 once, 2 looped, else stop), 0-7 the sample; each set
// ends at its first 0.
extern const int16_t WeaponSoundCues[SoundCueSetCount][SoundCuesPerSet];

void PlayAttackSounds(const AttackEvent* attack, int32_t event);
