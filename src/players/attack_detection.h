// Attack detection: a player noticing that another player's raid, attack or capture mission is
// aimed at one of its star systems. Each player keeps an attack note per threatened system (who,
// with which mission); noting one ends a pact or costs trust, tells the human, and sends a
// computer player's starships to defend. Missions, hit units, sensors and spies report here.
#pragma once
#include <cstdint>
#include <vector>

class Player;

// A note entry: the attacker's id in the low 16 bits, the mission kind in the high 16 bits.
constexpr uint32_t AttackNoteEntry(int32_t attacker, int32_t kind) {
    return static_cast<uint32_t>(static_cast<uint16_t>(attacker)) | (static_cast<uint32_t>(static_cast<uint16_t>(kind)) << 16);
}

// The player (the defender) notes the attacker's mission of kind 6..8 against the star. source 0
// its units saw it, 99 its world's sensors, anything else its spies; relayAlly the ally who passed
// the report on (0 none); quiet notes without news, defence or relaying.
void DetectAttack(Player* player, int32_t attacker, int32_t kind, int32_t star, int32_t source, int32_t relayAlly,
                  int32_t quiet);
// The player (the attacker) registered a mission of that kind on the star: its owner, or the
// owner's ally, may learn of it through spies.
void SpyOnAttackMission(Player* player, int32_t kind, int32_t star);

// The player's attack note for the star, or none; the note's position through index (-1 when
// none) when index is given.
const std::vector<uint32_t>* FindAttackNote(const Player* player, int32_t star, int32_t* index = nullptr);
// Removes the first entry of note n matching the attacker and kind (-1 matches any); a note left
// empty goes with its system.
void RemoveAttackNoteEntry(Player* player, int32_t noteIndex, int32_t attacker, int32_t kind);
// The player (a former attacker) handed its mission on the star to newAttacker: every other
// player's note names the new attacker in its place.
void HandOverAttackNoteEntries(Player* player, int32_t kind, int32_t star, int32_t newAttacker);
// The player's last unit left its mission on the star: its entries leave the others' notes.
void WithdrawAttackNoteEntries(Player* player, int32_t kind, int32_t star);
// Every player's note for the star loses its first entry.
void RemoveAttackNotes(int32_t star);

// A computer player sends starships on patrol to defend the star (its own, or its ally's), and
// may ask its ally for help. notePosition is the note's position + 1, 0 to look it up.
void PlanSystemDefence(Player* player, int32_t attacker, int32_t kind, int32_t star, int32_t notePosition,
                       int32_t source);
// The player plans the defence of its ally's system by the first entry of the ally's note.
void AssistAllyDefence(Player* player, int32_t star);
