/*
 * Keeps the table that maps ids to players and owns the player objects behind it. Constructing a
 * Player enters it in the table, destroying it takes it out, and a separate owner list decides how
 * long it lives. Lookups go through GetPlayer, so a slot can be null even below the id limit. The
 * rest are small queries on a player's holdings, strength, automation and technology, which mostly
 * accept a null player.
 */
#include "players/players.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/messages.h"
#include "engine/random.h"
#include "galaxy/world.h"
#include "players/player_save.h"
#include "players/player_update.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/new_game_setup.h"
#include "technology/technology.h"

uint8_t PlayerCount = 0;
int16_t ComputerSkill = 0;
uint16_t BuiltLostTable[MaxPlayerIds][7][2] = {};
uint8_t DestroyedHumanGovernment = 0;
int16_t DestroyedHumanTechShare = 0;

namespace {
PtrArray gPlayerTable = MakePtrArray(10);
// One past the highest id registered. Deleting a single player leaves it as it is; only
// DeleteAllPlayers sets it back to 0.
int32_t gPlayerIdLimit = 0;
// The players PlayerInit made; DeleteAllPlayers frees them.
std::vector<std::unique_ptr<Player>> gOwnedPlayers;

// Replaces whatever the slot held without freeing it, since the table does not own its players.
void Register(Player* player) {
    PtrArraySetAtGrow(&gPlayerTable, player->id, player);
    if (player->id >= gPlayerIdLimit) gPlayerIdLimit = player->id + 1;
}
}  // namespace

Player::Player(int32_t playerId) : id(playerId) { Register(this); }

Player::Player(int32_t playerId, int32_t raceProfileIndex, int32_t style, int32_t isHuman, int32_t isDealer)
    : id(playerId) {
    // Checked before Register raises the limit, so it only bites while no player has been
    // registered since the last full clear.
    if (gPlayerIdLimit == 0 && !isDealer) FatalError("Dealer should be 1st player");
    for (PtrList* list : {&worlds, &starships, &freighters, &colonyShips, &presenceStars}) PtrListInit(list, 8);
    // Sized from PlayerCount, which therefore has to be set before players are made.
    withdrawalRequests.assign(PlayerCount, {});
    human = static_cast<uint8_t>(isHuman ? 1 : 0);
    automationBits = human ? DefaultAutomations : 0xFFFFFFFFu;
    nextYearDate = GetNextYearDate();
    raceProfile = static_cast<uint16_t>(raceProfileIndex);
    speakerStyle = static_cast<int8_t>(style);
    Register(this);
    playStyle = Random(3);
    if (id >= 0 && id < MaxPlayerIds) std::memset(BuiltLostTable[id], 0, sizeof BuiltLostTable[id]);
    // Tier 0 covers skills 0 and 1; from skill 2 up the wider draw is used.
    if (!human) researchHandicap = static_cast<int16_t>(ComputerSkillTier(0) ? Random(101) - 10 : Random(61) - 20);
    int32_t chosen = 0;
    if (human) chosen = ChosenAdvantage;
    else if (id != 0) chosen = OpponentAdvantage ? 6 : 0;
    // 6 stands for a random pick and is replaced here, so it is not stored as the advantage
    // itself.
    if (chosen == 6) chosen = Random(6);
    advantage = static_cast<uint8_t>(chosen);
    if (!isDealer) {
        research = std::make_unique<ResearchState>(id);
        relations = std::make_unique<Relations>(RelationsInit(id));
        missionTargets = std::make_unique<MissionTargetTable>();
        // Steps through each age up to and including the starting one, so technologies of earlier
        // ages are taken in too; age is left at the starting age.
        for (int32_t a = 0; a <= StartingAge(); ++a) {
            age = static_cast<uint8_t>(a);
            UpdateAvailableTechnologies(research.get());
        }
    }
}

Player::~Player() {
    // Saved now because the polity and research are gone once the object is destroyed.
    if (human) {
        DestroyedHumanGovernment = polityForm;
        DestroyedHumanTechShare = static_cast<int16_t>(DiscoveredTechnologyShare(this));
    }
    // Another player may have registered under the same id since; its entry must stay.
    if (PtrArrayGetAt(&gPlayerTable, id) == this) PtrArraySetAtGrow(&gPlayerTable, id, nullptr);
    if (id == HumanPlayerId) HumanPlayerId = 1;
    for (PtrList* list : {&worlds, &starships, &freighters, &colonyShips, &presenceStars}) PtrListFree(list);
    for (PtrList& list : reservedLists) PtrListFree(&list);
    PtrListFree(&unitCycle);
    PtrListFree(&upkeepProblemUnits);
}

Player* PlayerInit(int32_t id, int32_t raceProfile, int32_t speakerStyle, int32_t human, int32_t isDealer) {
    gOwnedPlayers.push_back(std::make_unique<Player>(id, raceProfile, speakerStyle, human, isDealer));
    return gOwnedPlayers.back().get();
}

void AdoptPlayer(std::unique_ptr<Player> player) { gOwnedPlayers.push_back(std::move(player)); }

void DeleteAllPlayers() {
    // Each destructor takes its player out of the table.
    gOwnedPlayers.clear();
    // Also drops players the owner list does not hold, whose destructors have not run.
    for (int32_t i = 0; i < gPlayerIdLimit; ++i) PtrArraySetAtGrow(&gPlayerTable, i, nullptr);
    gPlayerIdLimit = 0;
    // The player-wide tables go with the players: a new game with fewer civilizations would
    // otherwise show and save the rows of the last one's.
    ClearPlayerTables();
    std::memset(BuiltLostTable, 0, sizeof BuiltLostTable);
    TurmoilStar = 0;
    TurmoilStarEnd = 0;
}

void DeletePlayer(int32_t id) {
    Player* const player = GetPlayer(id);
    if (!player) return;
    for (auto it = gOwnedPlayers.begin(); it != gOwnedPlayers.end(); ++it)
        if (it->get() == player) {
            // The destructor empties the table slot. The erase invalidates the iterator, hence the
            // immediate return.
            gOwnedPlayers.erase(it);
            return;
        }
    // A record the table does not own only leaves the table.
    PtrArraySetAtGrow(&gPlayerTable, id, nullptr);
}

bool IsComputerRun(const Player* player) { return player && (!player->human || AutoPlay != 0); }

Player* GetPlayer(int32_t id) { return static_cast<Player*>(PtrArrayGetAt(&gPlayerTable, id)); }

Player* GetHumanPlayer() { return GetPlayer(HumanPlayerId); }

bool IsHumanFlagged() {
    const Player* const human = GetHumanPlayer();
    return human && human->human;
}

bool IsHumanPlayer(int32_t id) {
    const Player* const p = GetPlayer(id);
    return p && p->human;
}

int32_t GetPlayerIdLimit() { return gPlayerIdLimit; }

void RaisePlayerIdLimit(int32_t limit) {
    if (gPlayerIdLimit < limit) gPlayerIdLimit = limit;
}

int32_t PlayerWorldCount(const Player* player) { return player ? PtrListCount(&player->worlds) : 0; }
SpaceObject* PlayerWorldAt(const Player* player, int32_t i) {
    return player ? PtrListGetPtr<SpaceObject>(&player->worlds, i) : nullptr;
}
World* PlayerWorldObjectAt(const Player* player, int32_t i) {
    // The kind flag is tested before the downcast, so a unit that is not a world gives null.
    SpaceObject* const unit = PlayerWorldAt(player, i);
    return unit && (unit->kindFlags & KindWorld) ? static_cast<World*>(unit) : nullptr;
}
int32_t PlayerStarshipCount(const Player* player) { return player ? PtrListCount(&player->starships) : 0; }
SpaceObject* PlayerStarshipAt(const Player* player, int32_t i) {
    return player ? PtrListGetPtr<SpaceObject>(&player->starships, i) : nullptr;
}

int32_t PlayerStrength(const Player* player) {
    if (!player) return 0;
    // For example, 4 worlds, 3 starships, age 1, 8000 cash and 12 age discoveries give 12 + 6 + 10
    // + 10 + 12 = 50. Debt lowers the score.
    return 3 * PtrListCount(&player->worlds) + 2 * PtrListCount(&player->starships) + 5 * (player->age + 1) +
           player->cash / 800 + (player->research ? player->research->ageDiscoveries : 0);
}

int32_t ComputerSkillTier(int32_t raw) {
    if (raw) return ComputerSkill;
    // Folds skills 0, 1, 2, 3, 4 into tiers 0, 0, 1, 2, 2.
    return ComputerSkill > 2 ? (ComputerSkill + 1) / 2 : ComputerSkill / 2;
}

void SetComputerSkill(int32_t skill) { ComputerSkill = static_cast<int16_t>(skill < 0 ? 0 : (skill > 4 ? 4 : skill)); }

uint32_t HasAutomation(const Player* player, uint32_t mask) {
    if (!player) return 0;
    // A computer player has every automation asked for; a human gets just the enabled bits of the
    // mask.
    return player->human ? player->automationBits & mask : mask;
}

int32_t DiscoveredTechnologyShare(const Player* player) {
    const int32_t others = GetTechnologyCount() - 1;
    if (!player || !player->research || others < 1) return 0;
    // Widened to 64 bits before multiplying; 30 discovered of 120 gives 25.
    return static_cast<int32_t>(static_cast<int64_t>(player->research->discoveredCount) * 100 / others);
}

int32_t PlayerFormation(Player* player, int32_t value) {
    if (!player) return 0;
    // Passing -1 reads the formation without changing it; 4 is stored as 1.
    if (value != -1) player->formation = value % 3;
    return player->formation;
}
