// The player table: one Player per civilization, indexed by player id (0 is the Dealer, who runs
// the pirates), with the computer players' skill. The date-unit update runs every player; the
// calendar's random events rank them by strength. New-game setup and loading fill the table.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/growable_arrays.h"
#include "players/relations.h"
#include "technology/research_state.h"

class Player {
public:
    // Registers the player under its id; the id limit grows to cover it.
    explicit Player(int32_t id);
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The player's date-unit update (research, cash, decisions).
    virtual void PeriodicUpdate() = 0;
    // Every frame between date units: game time since the unit started, and its start time.
    virtual void InterimStep(uint32_t elapsed, uint32_t periodStart) = 0;

    int32_t id;
    uint8_t human = 0;
    uint8_t age = 0;  // technology age 0..3
    int32_t cash = 0;
    int32_t turmoil = 0;  // unrest on the player's worlds, 0..1000
    int32_t ageDiscoveries = 0;  // technologies found in the current age
    PtrList worlds;
    PtrList starships;
    // Star indices of the systems where the player has units.
    PtrList presenceStars;
    // None for the Dealer.
    std::unique_ptr<Relations> relations;
    // Every player but the Dealer researches.
    std::unique_ptr<ResearchState> research;
};

// None for an id outside the table or an empty slot.
Player* GetPlayer(int32_t id);
// One past the highest id registered; 0 before a game. It only grows.
int32_t GetPlayerIdLimit();

// 3 x worlds + 2 x starships + 5 x (age + 1) + cash / 800 + discoveries in the current age.
int32_t PlayerStrength(const Player* player);

extern int16_t ComputerSkill;
// raw nonzero: the skill 0..4; raw 0: its tier, 0 for skills 0 and 1, 1 for 2, 2 for 3 and 4.
int32_t ComputerSkillTier(int32_t raw);
// Stores the skill clamped to 0..4.
void SetComputerSkill(int32_t skill);
