/*
 * Packs each weapon's sounds into a row of 16-bit cues and plays them as an attack passes through
 * its events. The attack's soundCueSet picks the row, and PlayAttackSounds walks it for cues whose
 * top four bits match the event, starting or stopping their samples. Callers pass row numbers,
 * such as the 3 attacks.cpp gives for mines and self-destruction, so the order of the rows must
 * not change.
 */
#include "combat/attack_sounds.h"

#include "combat/hit_result.h"
#include "engine/sound.h"
#include "shell/sound_table.h"

namespace {

enum Sample : int16_t {
    Electro = 8,
    Phaser = 9,
    Blast = 10,
    Dbolt = 15,
    Hbolt = 16,
    Pbolt = 17,
    Bolt = 18,
    Tbolt = 19,
    Hit = 20,
    Missile = 21,
    Torp = 22,
    Stoff = 23,
    Dbeam = 24,
    Lbeam = 25,
    Cbeam = 26,
    Drocket = 27,
    Mass = 28,
    Sshuttl = 29,
    Wave = 30,
    Wave1 = 31,
    Wave2 = 32,
    Wave3 = 33,
    Wavedef = 34,
    Shotgun = 35,
    Dgun = 36,
    Pgun = 37,
    Pcannon = 38,
    Ramsnd = 40,
    Assault = 41,
    Storm = 42,
    Minex = 45,
    Ssquad = 47,
    Whole = 48,
};

// Event, action and sample share one number without overlapping: Fire(Phaser) is 1 << 12 | 1 << 8
// | 9 = 0x1109, and Stop(Phaser) is 0x3309. A sample must stay below 256, or it would spill into
// the action bits.
constexpr int16_t Once(int16_t event, int16_t sample) { return static_cast<int16_t>(event << 12 | 1 << 8 | sample); }
constexpr int16_t Looped(int16_t sample) { return static_cast<int16_t>(1 << 12 | 2 << 8 | sample); }
constexpr int16_t Fire(int16_t sample) { return Once(1, sample); }
constexpr int16_t OnHit(int16_t sample) { return Once(2, sample); }
constexpr int16_t Stop(int16_t sample) { return static_cast<int16_t>(3 << 12 | 3 << 8 | sample); }

}  // namespace

const int16_t WeaponSoundCues[SoundCueSetCount][SoundCuesPerSet] = {
    {},
    {Fire(Phaser), Stop(Phaser)},
    {Fire(Missile), OnHit(Wave), Stop(Missile)},
    {Fire(Blast)},
    {Fire(Missile), OnHit(Hit), Stop(Missile)},
    {Fire(Ssquad), Stop(Ssquad)},
    {Fire(Missile), OnHit(Blast), Stop(Missile)},
    {Fire(Torp), OnHit(Blast), Stop(Torp)},
    {Fire(Stoff), Stop(Stoff)},
    {Fire(Drocket), OnHit(Blast), Stop(Drocket)},
    {Fire(Sshuttl), Stop(Sshuttl)},
    {Fire(Dbolt), OnHit(Hit), Stop(Dbolt)},
    {Fire(Hbolt), OnHit(Hit), Stop(Hbolt)},
    {Fire(Pbolt), OnHit(Hit), Stop(Pbolt)},
    {Fire(Bolt), OnHit(Hit), Stop(Bolt)},
    {Fire(Tbolt), OnHit(Hit), Stop(Tbolt)},
    {Fire(Dbeam), Stop(Dbeam)},
    {Looped(Electro), Stop(Electro)},
    {Looped(Lbeam), Stop(Lbeam)},
    {Looped(Cbeam), Stop(Cbeam)},
    {Fire(Wave), Stop(Wave)},
    {Fire(Wave1), Stop(Wave1)},
    {Fire(Wave2), Stop(Wave2)},
    {Fire(Wave3), Stop(Wave3)},
    {Fire(Wavedef), Stop(Wavedef)},
    {Fire(Ramsnd), Stop(Ramsnd)},
    {Looped(Dgun), Stop(Dgun)},
    {Fire(Shotgun), OnHit(Hit), Stop(Shotgun)},
    {Looped(Pgun), Stop(Pgun)},
    {Looped(Pcannon), Stop(Pcannon)},
    {Fire(Mass), OnHit(Hit), Stop(Mass)},
    {OnHit(Assault), Stop(Assault)},
    {Fire(Storm), Stop(Storm)},
    {Fire(Minex)},
    {Fire(Whole)},
};

void PlayAttackSounds(const AttackEvent* attack, int32_t event) {
    if (!attack || !(attack->hit.flags & HitShownStepwise) || attack->soundCueSet == 0 ||
        attack->soundCueSet >= static_cast<uint32_t>(SoundCueSetCount))
        return;
    for (const int16_t cue : WeaponSoundCues[attack->soundCueSet]) {
        // Short rows are filled up with zeros, and a real cue has an event of at least 1, so 0 can
        // only mean the end.
        if (cue == 0) break;
        const int32_t cueEvent = cue & 0xF000;
        const int32_t action = (cue >> 8) & 0xF;
        SoundBuffer* const sample = SoundTable[cue & 0xFF];
        // CueStopLooped lies below the event bits and would match no cue, so it is handled first
        // and picks cues by their action.
        if (event == CueStopLooped) {
            if (action == 2 && sample) StopSample(sample);
            continue;
        }
        if (cueEvent != event) continue;
        if (action == 1 || action == 2) {
            // The hit sound is kept for a shot that landed and did damage; other results, or
            // damage of 0, stay silent.
            if (event == CueHit && (attack->hit.result != HitLanded || attack->hit.damage == 0)) continue;
            if (sample) PlaySample(sample, action == 2 ? 1 : 0);
        } else if (sample) {
            StopSample(sample);
        }
    }
}
