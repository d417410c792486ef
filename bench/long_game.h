// A whole galaxy played by the computer for decades: the real game booted headless from the
// installation folder, a new game from a fixed seed with AutoPlay set (the computer plays the
// human too), and time run frame by frame through the game's own frame and update. The long-game
// test, its century soak and the century benchmark share it, with the census, the invariants and
// the save -> load -> save check they report.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "mission_table_check.h"
#include "command/commander.h"
#include "command/mission_targets.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/growable_arrays.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/gifts.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "technology/research_state.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace longgame {

constexpr uint32_t DateUnitsPerYear = 60;

struct Setup {
    int32_t starChoice = 3;  // 0..3: 50, 75, 100, 150 stars
    int32_t civilizations = 8;
    uint32_t seed = 1;
};

// Boots the game from the built installation folder once per process; false when it fails.
inline bool Boot(const std::string& tree) {
    static const bool booted = [&] {
        PlatformSetTestMode(true);
        RegisterGame();
        PlatformSetTestInstallFolder(tree);
        if (Startup() != 1) return false;
        for (int ran = 0, guard = 0; ran < 2 && guard < 400 && !QuitMessagePosted(); ++guard)
            if (StepToNextTick()) ++ran;
        HideTextBox();
        return true;
    }();
    return booted;
}

// A new game of the setup's size started as the player starts one (the New Game page's start
// button), every other choice as the booted game has it, AutoPlay set, on the main view. The
// clock's seed is fixed to the setup's, so each start draws the same.
inline void Start(const Setup& setup) {
    AutoPlay = 0;
    CloseModalPopup(0);
    HideTextBox();
    SetChoiceIndex(GetStarCountChoice(), setup.starChoice);
    SetChoiceIndex(GetCivilizationsChoice(), setup.civilizations - 1);
    TipsOption = 0;
    FixTimeSeedForTests(true, setup.seed);
    StartNewGameEvent(nullptr, EventLeftClick);
    FixTimeSeedForTests(false, 0);
    HideTextBox();
    GameSpeed = 2;
    AutoPlay = 1;
    ShowPage(MainViewPageId, -1);
}

// The ids of the civilizations still in the game.
inline std::vector<int32_t> LivePlayers() {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (GetPlayer(id)) ids.push_back(id);
    return ids;
}

// Every pair of civilizations meets and each learns the other's worlds, as if their scouts had
// crossed: young civilizations seldom travel that far in a short run.
inline void MeetEveryone() {
    for (int32_t a : LivePlayers())
        for (int32_t b : LivePlayers())
            if (a < b) {
                FirstEncounter(GetPlayer(a)->relations.get(), b);
                FirstEncounter(GetPlayer(b)->relations.get(), a);
                ExchangeStarCharts(GetPlayer(a), b, 1);
            }
}

// Runs frames until the date reaches `dateUnit`, calling `each` once at every new date unit with
// the seconds that date unit's frames took. False when time stops moving (a held game) or the
// program quits; `why` then says where it held.
inline bool PlayUntil(uint32_t dateUnit, const std::function<void(double)>& each, std::string* why = nullptr) {
    uint32_t last = GetCurrentDate();
    double spent = 0;
    int32_t framesWithoutProgress = 0;
    while (GetCurrentDate() < dateUnit) {
        if (QuitMessagePosted()) {
            if (why) *why = "the program quit at " + std::string(CurrentDateText());
            return false;
        }
        battle::PassHumanPrompts();
        const auto start = std::chrono::steady_clock::now();
        const bool ran = StepToNextTick();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ran) continue;
        if (GetCurrentDate() == last) {
            if (++framesWithoutProgress > 4000) {
                if (why)
                    *why = "time held at " + std::string(CurrentDateText()) + " (front end " +
                           std::to_string(FrontEndOpen) + ", starting " + std::to_string(GameStarting) +
                           ", attention " + std::to_string(AttentionKind) + ", prompt waiting " +
                           std::to_string(PromptWaiting) + ", modal popup " + std::to_string(GetModalPopupId()) +
                           ", paused " + std::to_string(GamePaused(-99)) + ")";
                return false;
            }
            continue;
        }
        framesWithoutProgress = 0;
        last = GetCurrentDate();
        if (each) each(spent);
        spent = 0;
    }
    return true;
}

// Live units of the galaxy by kind.
struct Census {
    int32_t worlds = 0, cities = 0, starships = 0, freighters = 0, colonyShips = 0, mines = 0, monsters = 0,
            debris = 0, players = 0;
};

inline void CountObject(const SpaceObject* o, Census& c) {
    if (!IsLiveObject(o)) return;
    const uint32_t k = GetKindFlags(o);
    if (k & 2048) {
        ++c.worlds;
        // Cities stand in their world's list, not the system's.
        const auto* const world = static_cast<const World*>(o);
        for (int32_t i = 0; i < world->cities.count; ++i)
            c.cities += IsLiveObject(reinterpret_cast<const SpaceObject*>(PtrListGetAt(&world->cities, i)));
    }
    else if (k & 1) ++c.cities;
    else if (k & (1024 | 512)) ++c.starships;
    else if (k & 4) ++c.freighters;
    else if (k & 4096) ++c.colonyShips;
    else if (k & 8) ++c.mines;
    else if (k & (32 | 64 | 128 | 256)) ++c.monsters;
    else if (std::strcmp(o->GetKindName(), "Debris") == 0) ++c.debris;
}

inline Census TakeCensus() {
    Census c;
    for (int32_t star = 0; star < GetStarTableCount(); ++star) {
        const StarSystem* const system = GetStarSystem(star);
        if (!system) continue;
        for (const PtrList* list : {&system->mobile, &system->stationary})
            for (int32_t i = 0; i < list->count; ++i)
                CountObject(reinterpret_cast<const SpaceObject*>(PtrListGetAt(list, i)), c);
    }
    c.players = static_cast<int32_t>(LivePlayers().size());
    return c;
}

// What one civilization has done, as the game counts it.
struct CivilizationRow {
    int32_t id = 0;
    int32_t shipsBuilt = 0, worldsFounded = 0, worldsLost = 0, cash = 0, income = 0, discovered = 0, age = 0,
            spies = 0;
    int32_t warsDeclared = 0, treatiesMade = 0, worldsInvaded = 0;
};

// The computers' play over a stretch of time: relation changes and world conquests, sampled at
// every date unit and every year, and the counters the game keeps.
class PlayRecord {
public:
    void Sample() {
        for (int32_t a : LivePlayers()) {
            const Player* const player = GetPlayer(a);
            if (!player->relations) continue;
            for (int32_t b : LivePlayers()) {
                if (a == b) continue;
                const int32_t now = GetRelation(player->relations.get(), b, 0);
                int32_t& before = relation_[{a, b}];
                if (now != before) {
                    if (now == RelationAtWar) ++wars_[a];
                    if ((now == RelationAlly || now == RelationUnion) && before < RelationAlly) ++treaties_[a];
                    before = now;
                }
            }
        }
    }
    void SampleYear() {
        for (int32_t a : LivePlayers()) {
            const Player* const player = GetPlayer(a);
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
                const SpaceObject* const world = PlayerWorldAt(player, i);
                if (!world) continue;
                int32_t& owner = worldOwner_[world->serial];
                if (owner != 0 && owner != a) ++invasions_[a];
                owner = a;
            }
        }
    }
    CivilizationRow Row(int32_t id) const {
        CivilizationRow row;
        row.id = id;
        const Player* const player = GetPlayer(id);
        if (!player) return row;
        for (int32_t hull = 1; hull < 7; ++hull) row.shipsBuilt += BuiltLostTable[id][hull][0];
        row.worldsFounded = BuiltLostTable[id][0][0];
        row.worldsLost = BuiltLostTable[id][0][1];
        row.cash = player->cash;
        row.income = player->income;
        row.discovered = player->research ? static_cast<int32_t>(player->research->discoveredCount) : 0;
        row.age = player->age;
        if (player->relations)
            for (int32_t b : LivePlayers()) row.spies += b == id ? 0 : SpiesOn(player->relations.get(), b);
        row.warsDeclared = Lookup(wars_, id);
        row.treatiesMade = Lookup(treaties_, id);
        row.worldsInvaded = Lookup(invasions_, id);
        return row;
    }

private:
    static int32_t Lookup(const std::map<int32_t, int32_t>& m, int32_t id) {
        const auto it = m.find(id);
        return it == m.end() ? 0 : it->second;
    }
    std::map<std::pair<int32_t, int32_t>, int32_t> relation_;
    std::map<uint32_t, int32_t> worldOwner_;
    std::map<int32_t, int32_t> wars_, treaties_, invasions_;
};

// Empty when the game's own bookkeeping agrees with itself, else the first faults found: every
// unit a player lists is live and its own, the mission tables agree with the commanders, and
// alliances are held on both sides.
inline std::string Faults() {
    std::string faults;
    auto fault = [&](const std::string& text) {
        if (faults.size() < 2000) faults += text + "; ";
    };
    if (const std::string tables = MissionTableFaults(); !tables.empty()) fault(tables);
    for (int32_t id : LivePlayers()) {
        Player* const player = GetPlayer(id);
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            const SpaceObject* const ship = PlayerStarshipAt(player, i);
            if (!IsExistingObject(ship) || !IsLiveObject(ship))
                fault("player " + std::to_string(id) + " lists a starship that is gone");
            else if (ship->owner != id)
                fault("player " + std::to_string(id) + " lists " + ship->GetName() + " of player " +
                      std::to_string(ship->owner));
        }
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            const SpaceObject* const world = PlayerWorldAt(player, i);
            if (!IsExistingObject(world) || !IsLiveObject(world))
                fault("player " + std::to_string(id) + " lists a world that is gone");
            else if (world->owner != id)
                fault("player " + std::to_string(id) + " lists " + world->GetName() + " of player " +
                      std::to_string(world->owner));
        }
        if (player->relations) {
            const Relations* const mine = player->relations.get();
            const int32_t ally = GetAllyId(mine);
            const Player* const other = ally > 0 ? GetPlayer(ally) : nullptr;
            if (other && other->relations && GetAllyId(other->relations.get()) != id)
                fault("player " + std::to_string(id) + " is allied to " + std::to_string(ally) + " alone");
            for (size_t j = 0; j < mine->trust.size(); ++j)
                if (mine->trust[j] < 0 || mine->trust[j] > TrustFull)
                    fault("player " + std::to_string(id) + " trusts " + std::to_string(j) + " " +
                          std::to_string(mine->trust[j]));
            for (int32_t j : LivePlayers()) {
                const Relations* const theirs = j != id ? GetPlayer(j)->relations.get() : nullptr;
                if (!theirs) continue;
                const int32_t a = GetRelation(mine, j, 0), b = GetRelation(theirs, id, 0);
                // Each side makes its first encounter for itself.
                if (a != b && a != RelationUnknown && b != RelationUnknown)
                    fault("players " + std::to_string(id) + " and " + std::to_string(j) + " disagree: " +
                          std::to_string(a) + " against " + std::to_string(b));
                if (a == RelationAtWar && b == RelationAtWar &&
                    (!HasHostilityToward(mine, j) || !HasHostilityToward(theirs, id)))
                    fault("the war of " + std::to_string(id) + " and " + std::to_string(j) + " is missing from a hostile set");
            }
        }
    }
    return faults;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A folder of its own for the saves, as the game's games folder.
inline bool UseOwnFolder() {
    char folder[] = "/tmp/quorvane_long_XXXXXX";
    if (!mkdtemp(folder)) return false;
    InstallFolder = std::string(folder) + "/";
    std::error_code error;
    std::filesystem::create_directories(InstallFolder + "games", error);
    return !error;
}

inline void RemoveOwnFolder() {
    std::error_code error;
    if (InstallFolder.rfind("/tmp/quorvane_long_", 0) == 0) std::filesystem::remove_all(InstallFolder, error);
}

struct SaveCheck {
    std::string fault;  // empty when the two saves agree
    size_t bytes = 0;
    // The save's time with the durable write, and of the game's bytes alone: the rest is the
    // file's and the folder's syncs to the disk.
    double saveSeconds = 0, loadSeconds = 0, bytesSeconds = 0;
};

// The running game's blocks as a save writes them, one byte string each.
inline std::vector<std::vector<uint8_t>> BlockBytes() {
    std::vector<std::vector<uint8_t>> blocks;
    for (const SaveBlock& block : SaveBlocks) {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        block.save(io);
        blocks.push_back(std::move(bytes));
    }
    return blocks;
}

// Names the block of the running game's save that holds the byte, for a fault report.
inline std::string BlockAt(size_t at, size_t fileSize) {
    const std::vector<std::vector<uint8_t>> blocks = BlockBytes();
    size_t start = fileSize - std::min(fileSize, SaveGeneratorBytes);
    for (const std::vector<uint8_t>& block : blocks) start -= std::min(start, block.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (at >= start && at < start + blocks[i].size())
            return std::string(" (block ") + SaveBlocks[i].name + ", byte " + std::to_string(at - start) + ")";
        start += blocks[i].size();
    }
    return "";
}

// Saves the game, loads the file and saves again: the two files must hold the same bytes.
inline SaveCheck SaveLoadSave(const std::string& name) {
    SaveCheck check;
    auto t0 = std::chrono::steady_clock::now();
    {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
    }
    check.bytesSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t0 = std::chrono::steady_clock::now();
    if (!SaveGame(name)) {
        check.fault = "the save failed";
        return check;
    }
    check.saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::vector<uint8_t> first = ReadFile(SaveGamePath(name));
    check.bytes = first.size();
    t0 = std::chrono::steady_clock::now();
    if (!StartLoadGame(name)) {
        check.fault = "the game refused its own save";
        return check;
    }
    check.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    HideTextBox();
    const std::string again = name + "2";
    if (!SaveGame(again)) {
        check.fault = "the save after the load failed";
        return check;
    }
    const std::vector<uint8_t> second = ReadFile(SaveGamePath(again));
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    if (at != first.size() || at != second.size())
        check.fault = "the save after the load differs at byte " + std::to_string(at) + " of " +
                      std::to_string(first.size()) + " / " + std::to_string(second.size()) + BlockAt(at, second.size());
    std::remove(SaveGamePath(again).c_str());
    return check;
}

// The names of the blocks in which two games differ; empty when they agree.
inline std::string DifferingBlocks(const std::vector<std::vector<uint8_t>>& a,
                                   const std::vector<std::vector<uint8_t>>& b) {
    std::string names;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) names += std::string(names.empty() ? "" : ", ") + SaveBlocks[i].name;
    return names;
}

// Resident memory of the process in bytes.
inline size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Ends the game and the program's services.
inline void End() {
    AutoPlay = 0;
    CloseModalPopup(0);
    ResetForNewGame();
    DeleteAllPlayers();
}

}  // namespace longgame
