// The player table: one Player per civilization, indexed by player id (0 is the Dealer, who runs
// the pirates), with the computer players' skill. New games build it through PlayerInit and
// DeleteAllPlayers empties it; every subsystem reaches a player through GetPlayer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "command/destination.h"
#include "command/mission_targets.h"
#include "engine/growable_arrays.h"
#include "players/relations.h"
#include "technology/research_state.h"

class SpaceObject;
class World;

constexpr int32_t ShipNameCategories = 10;
constexpr int32_t MaxPlayerIds = 10;
constexpr int32_t PlayerStatistics = 7;

enum Advantage : uint8_t {
    AdvantageNone = 0,
    AdvantageCombat = 1,
    AdvantageResearch = 2,
    AdvantageProduction = 3,
    AdvantageStarship = 4,
    AdvantageSpy = 5,
};

// What the bytes of Player::decisionBytes hold.
// Last month's research points fell below the age's base cost.
constexpr int32_t DecisionResearchBehind = 0;
// Last month's points were more than three times the age's cost with its head start.
constexpr int32_t DecisionResearchAhead = 1;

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
    virtual void PeriodicUpdate();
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

    // Kept for the parts that own them (finance, raids, war planning, upkeep); a saved game
    // carries them unchanged.
    uint32_t seenGalaxyChangeCount = 0;
    int32_t statistics[PlayerStatistics] = {};
    // 1 when the freighter routes are to be planned again without the random skip: the last
    // planning saw a free system, austerity asked, or an explorer found a system without a world.
    int16_t routePending = 0;
    int16_t pirateLosses = 0;
    int16_t raiderLosses = 0;
    int16_t spareShort = 0;
    int16_t income = 0;
    int16_t expense = 0;
    int16_t financeFlags = 0;
    uint16_t spareShorts[2] = {};
    uint8_t spareByte = 0;
    // Star index + 1 of the system the computer player means to claim with a freighter route, 0
    // none; cleared once the system has an owner or a route is ordered.
    uint8_t claimSystem = 0;
    uint8_t strengthRank = 0;
    uint8_t knowsWormholes = 0;
    // Gates the player owns: routes go through them while there is one. Recounted on load.
    uint8_t jumpGateCount = 0;
    // Star systems the player has discovered.
    uint8_t discoveryMark = 0;
    // Set by the monthly research step and read by the research and building choices; indexed by
    // the Decision constants above the class.
    uint8_t decisionBytes[4] = {};
    uint8_t wealthy = 0;
    uint8_t polityForm = 0;  // 0 "Race", 1 "Empire", 2 "Federation"
    uint8_t spareBytes3[3] = {};
    // The month boundary of the last monthly research step.
    uint32_t updateMark = 0;
    uint8_t recentRaidTargets[7] = {};
    uint8_t recentRaidHold = 0;
    uint32_t warPlanWord = 0;
    uint8_t warPlanBytes[16] = {};
    uint16_t spareWordA = 0;
    uint16_t spareWordB = 0;
    std::vector<uint8_t> attackNoteSystems;
    std::vector<std::vector<uint32_t>> attackNotes;
    std::vector<uint8_t> presenceCounts;
    std::vector<uint8_t> abilities;  // special ability ids, ascending
    // Artifact serials; none until the first is found.
    std::unique_ptr<std::vector<uint8_t>> artifacts;
    PtrList reservedLists[3]{};
    PtrList unitCycle{};
    PtrList upkeepProblemUnits{};
    std::vector<uint8_t> upkeepProblemKinds;
    // Per opponent id: the star indices its units are asked to leave. One list per player slot.
    std::vector<std::vector<uint32_t>> withdrawalRequests;
    std::vector<uint32_t> blockedContacts;
    std::vector<uint32_t> blockedUntil;
    // None for the Dealer.
    std::unique_ptr<MissionTargetTable> missionTargets;
    // The fleet formation new beacons take (the navigation popup's choice); not saved.
    int32_t formation = 0;
    // What the decisions of one frame weigh, worked out once for all of them; not saved: the
    // strength of the player's ships, and each star's distance to the nearest world with the
    // date, frame and world count it was worked out for.
    uint32_t shipStrengthDate = UINT32_MAX, shipStrengthFrame = UINT32_MAX;
    int32_t shipStrength = 0;
    std::vector<uint16_t> nearestWorldByStar;
    uint32_t nearestWorldStamp[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
};

// -1 reads the player's formation; any other value is stored as its signed remainder modulo 3.
// 0 without a player.
int32_t PlayerFormation(Player* player, int32_t value);

// Decision bytes 2 and 3: a world governor asked for a research building, for a money building;
// each is cleared once no world builds or queues one.
inline uint8_t& WantsResearchBuilding(Player* player) { return player->decisionBytes[2]; }
inline uint8_t& WantsRichesBuilding(Player* player) { return player->decisionBytes[3]; }

// Number of players of the game, the Dealer included.
extern uint8_t PlayerCount;
extern int16_t ComputerSkill;
// Per player id: {built, lost} of worlds, then starships by hull class from Cruiser to Scout.
extern uint16_t BuiltLostTable[MaxPlayerIds][7][2];
// What the Game Over summary shows of the human player once its record is gone: the government
// it had (0 Race, 1 Empire, 2 Federation) and the share of technologies it had discovered.
extern uint8_t DestroyedHumanGovernment;
extern int16_t DestroyedHumanTechShare;
// Discovered technologies x 100 / (technology count - 1), in percent; 0 without research or for a
// table of fewer than two technologies.
int32_t DiscoveredTechnologyShare(const Player* player);

// Makes and registers a player owned by the table (see Player's full constructor).
Player* PlayerInit(int32_t id, int32_t raceProfile, int32_t speakerStyle, int32_t human, int32_t isDealer);
// Hands a player made elsewhere (the Dealer) to the table, which frees it with the others.
void AdoptPlayer(std::unique_ptr<Player> player);
// Deletes every player the table owns, forgets every other, and sets the id limit back to 0.
void DeleteAllPlayers();

// A beaten player leaves: deleted when the table owns it, else only taken out of the table.
void DeletePlayer(int32_t id);
// None for an id outside the table or an empty slot.
Player* GetPlayer(int32_t id);
// The player whose id is the human's; none before a game.
Player* GetHumanPlayer();
// That player exists and is run by a person.
bool IsHumanFlagged();
// The player of that id exists and is run by a person.
bool IsHumanPlayer(int32_t id);
// The player's automation options masked: every one for a computer player, the settings' for the
// human (bits 1 artifacts, 2 routes and laws, 8 spies, 16 improvements, 64 upgrades).
uint32_t HasAutomation(const Player* player, uint32_t mask);
// Run by the computer: not human, or AutoPlay is set. False without a player.
bool IsComputerRun(const Player* player);
// One past the highest id registered; 0 before a game.
int32_t GetPlayerIdLimit();
// A load keeps the saved slot count even when the last slots are empty.
void RaisePlayerIdLimit(int32_t limit);

int32_t PlayerWorldCount(const Player* player);
SpaceObject* PlayerWorldAt(const Player* player, int32_t i);
// The i-th entry of the player's worlds when it is a World; none else.
World* PlayerWorldObjectAt(const Player* player, int32_t i);
int32_t PlayerStarshipCount(const Player* player);
SpaceObject* PlayerStarshipAt(const Player* player, int32_t i);

// 3 x worlds + 2 x starships + 5 x (age + 1) + cash / 800 + discoveries in the current age.
int32_t PlayerStrength(const Player* player);

// raw nonzero: the skill 0..4; raw 0: its tier, 0 for skills 0 and 1, 1 for 2, 2 for 3 and 4.
int32_t ComputerSkillTier(int32_t raw);
// Stores the skill clamped to 0..4.
void SetComputerSkill(int32_t skill);
