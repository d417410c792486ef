// The player table: one Player per civilization, indexed by player id (0 is the Dealer, who runs
// the pirates), with the computer players' skill. New games build it through PlayerInit and
// DeleteAllPlayers empties it; every subsystem reaches a player through GetPlayer.
#pragma once
#include <cstdint>
#include <memory>

#include "command/destination.h"
#include "engine/growable_arrays.h"
#include "players/relations.h"
#include "technology/research_state.h"

class SpaceObject;

constexpr int32_t ShipNameCategories = 10;
constexpr int32_t MaxPlayerIds = 10;

enum Advantage : uint8_t {
    AdvantageNone = 0,
    AdvantageCombat = 1,
    AdvantageResearch = 2,
    AdvantageProduction = 3,
    AdvantageStarship = 4,
    AdvantageSpy = 5,
};

class Player {
public:
    // Registers a bare record under its id (tests and the loader fill it in); the id limit grows
    // to cover it.
    explicit Player(int32_t id);
    // A new player: its starting values drawn, and unless it is the Dealer its research state
    // (every age up to the starting age opened) and relations. The Dealer must come first.
    Player(int32_t id, int32_t raceProfile, int32_t speakerStyle, int32_t human, int32_t isDealer);
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The player's date-unit update (research, cash, decisions).
    virtual void PeriodicUpdate() {}
    // Every frame between date units: game time since the unit started, and its start time.
    virtual void InterimStep(uint32_t, uint32_t) {}

    std::unique_ptr<ResearchState> research;
    // None for the Dealer.
    std::unique_ptr<Relations> relations;
    int32_t cash = 0;
    int32_t score = 0;
    int32_t fate = 0;
    int16_t colonyTarget = 0;
    int16_t warTargetSystem = 0;
    int16_t warMissionKind = 0;
    uint16_t raceProfile = 0;
    int16_t bestFreighterLevel = 0;
    int16_t bestColonyLevel = 0;
    int16_t spyLevel = 0;
    int16_t balance = 10;
    int16_t researchHandicap = 0;
    int32_t turmoil = 0;  // unrest on the player's worlds, 0..1000
    // This year's income lost to pirates and to raiders, and the income of the year.
    int16_t pirateLosses = 0;
    int16_t raiderLosses = 0;
    int16_t yearlyIncome = 0;
    // Artifact kind serials held, in the order found; made with the first one.
    ByteArray artifacts{};
    int32_t id;
    uint8_t advantage = AdvantageNone;
    uint8_t age = 0;  // technology age 0..3
    uint8_t human = 0;
    uint8_t routeRange = 4;
    uint8_t colonyRange = 6;
    int8_t speakerStyle = 0;
    uint32_t nextYearDate = 0;
    uint32_t planningDate = 99999;
    uint32_t automationBits = 0;
    int32_t playStyle = 0;       // 0..2, given to new captains
    int32_t ageDiscoveries = 0;  // technologies found in the current age
    PtrList worlds{};
    PtrList starships{};
    PtrList freighters{};
    PtrList colonyShips{};
    // Star indices of the systems where the player has units.
    PtrList presenceStars{};
    int32_t shipNameCounters[ShipNameCategories] = {};
    // The player's ship icon set and ship-name list, as genesis drew them.
    int32_t iconSet = 0;
    int32_t shipNameList = 0;
    SpaceObject* focusUnit = nullptr;  // not owned
    SpaceObject* previousFocus = nullptr;
    Destination hook;
};

// Number of players of the game, the Dealer included.
extern uint8_t PlayerCount;
extern int16_t ComputerSkill;
// Per player id: {built, lost} of worlds, then starships by hull class from Cruiser to Scout.
extern uint16_t BuiltLostTable[MaxPlayerIds][7][2];

// Makes and registers a player owned by the table (see Player's full constructor).
Player* PlayerInit(int32_t id, int32_t raceProfile, int32_t speakerStyle, int32_t human, int32_t isDealer);
// Hands a player made elsewhere (the Dealer) to the table, which frees it with the others.
void AdoptPlayer(std::unique_ptr<Player> player);
// Deletes every player the table owns, forgets every other, and sets the id limit back to 0.
void DeleteAllPlayers();

// None for an id outside the table or an empty slot.
Player* GetPlayer(int32_t id);
// One past the highest id registered; 0 before a game.
int32_t GetPlayerIdLimit();

int32_t PlayerWorldCount(const Player* player);
SpaceObject* PlayerWorldAt(const Player* player, int32_t i);
int32_t PlayerStarshipCount(const Player* player);
SpaceObject* PlayerStarshipAt(const Player* player, int32_t i);

// 3 x worlds + 2 x starships + 5 x (age + 1) + cash / 800 + discoveries in the current age.
int32_t PlayerStrength(const Player* player);

// raw nonzero: the skill 0..4; raw 0: its tier, 0 for skills 0 and 1, 1 for 2, 2 for 3 and 4.
int32_t ComputerSkillTier(int32_t raw);
// Stores the skill clamped to 0..4.
void SetComputerSkill(int32_t skill);
