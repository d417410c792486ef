// Espionage: every spy a player keeps on an opponent goes on each mission against it and rolls
// for success. Missions steal cash, technologies or artifacts, arm the pirates, stir unrest,
// hunt enemy spies or sabotage a world or the starships over it; caught and exposed spies cost
// trust. The diplomacy screen's mission rows and the computer players' yearly espionage use these.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;
class World;
struct Relations;

enum SpyMissionKind : int32_t {
    SpyStealResources = 0,
    SpyArmPirates = 1,
    SpyStealTech = 2,
    SpyInciteUnrest = 3,
    SpyEliminate = 4,
    SpyStealArtifact = 5,
    SpySabotageWorld = 6,
    SpySabotageShips = 7,
};

constexpr int32_t SpyMissionCost = 25;  // per spy sent
constexpr int32_t MaxSpiesOnOpponent = 30;

// The counters of one roll of the spies.
struct SpyRoll {
    int32_t successes = 0;
    int32_t noResult = 0;
    int32_t caught = 0;
    int32_t exposed = 0;
};

// Espionage known to the player, $100 in hand, one of the opponent's live worlds known and fewer
// than 31 spies on it already.
int32_t CanRecruitSpy(const Player* player, int32_t opponentId);
int32_t SpyMissionPossible(const Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex);
// Some technology but the table's last that the opponent knows (not made obsolete) and the
// player does not.
int32_t HasStealableTechnology(const Player* player, const Player* opponent);
// The row text (kinds 6 and 7 name the world, "Colony " taken off); "" without a mission.
const char* SpyMissionLabel(const Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex);
// "%d%%" of the combined odds of all the spies (a quarter of them on alert), or "0%".
const char* SpyMissionOdds(const Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex);
// Each spy rolls against chance: a success, nothing, caught, or (when the victim can tell who
// sent it) exposed.
void RollSpies(const Player* player, int32_t spies, SpyRoll* roll, int32_t chance, int32_t stopAtFirst);
// 1 when the mission took place (it was paid for).
int32_t SpyMissionExecute(Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex);
// The computer's pick: the world index to use (0 for kinds 0 to 5) or -1, and its weight (0 means
// not this kind).
int32_t AiChooseSpyMission(Player* player, int32_t opponentId, int32_t kind, int32_t* weight);

void SpyStealTechnology(Player* player, Player* opponent, int32_t successes);
void SpyEliminateSpies(Player* player, Player* opponent, int32_t successes);
void SpyStealArtifacts(Player* player, Player* opponent, int32_t successes);
void SpySabotageComponents(Player* player, World* world, int32_t successes);
// The owner has a live starship over the world with more than two components, stopped or
// holding position.
int32_t WorldHasSabotageTargets(const World* world);
int32_t SpySabotageStarship(Player* player, World* world, int32_t spies);
// A world founded or taken over: the players spying on its owner (and their allies) discover
// it; rivals that met a human owner of several worlds and know the system may notice it too.
void RevealUnitToSpies(World* world);
