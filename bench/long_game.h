// A whole galaxy played by the computer for decades: the real game booted headless from the
// installation folder, a new game of a chosen galaxy and setting with AutoPlay set (the computer
// plays the human too), and time run frame by frame through the game's own frame and update. The
// long-game tests, `make soak` and bench_long_game share it, with its flags, the game loop, the
// census, the counts of what the civilizations did, the invariants and the save -> load -> save
// check they report.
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
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "mission_table_check.h"
#include "command/commander.h"
#include "command/mission_targets.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/growable_arrays.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/diplomacy_tally.h"
#include "players/gifts.h"
#include "players/hostility.h"
#include "players/player_names.h"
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
#include "screens/game_over_page.h"
#include "technology/research_state.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "writers/png_writer.h"

namespace longgame {

constexpr uint32_t DateUnitsPerYear = 60;

struct Setup {
    int32_t starChoice = 3;  // 0..3: 50, 75, 100, 150 stars
    int32_t civilizations = 8;
    uint32_t seed = 1;       // the clock's seed at the start, when no galaxy is named
    int32_t galaxy = 0;      // 5..12: the galaxy seed the start draws; 0 draws it from `seed`
    int32_t skill = -1;      // the New Game page's raw computer skill, 0..4; -1 keeps the game's
};

constexpr int32_t FirstGalaxy = 5, LastGalaxy = 12;

// The galaxy seed a new game draws from a clock seed, as the new game does.
inline int32_t GalaxyOfClockSeed(uint32_t seed) { return 5 + RandomFrom(&seed, 3100) % 8; }

// The first clock seed whose new game draws the galaxy: the galaxy and the setting fix the rest.
inline uint32_t ClockSeedForGalaxy(int32_t galaxy) {
    for (uint32_t seed = 0; seed < 65536; ++seed)
        if (GalaxyOfClockSeed(seed) == galaxy) return seed;
    return 0;
}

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
// clock's seed is fixed to the setup's (or to one that draws its galaxy), so each start draws the
// same.
inline void Start(const Setup& setup) {
    AutoPlay = 0;
    CloseModalPopup(0);
    HideTextBox();
    SetChoiceIndex(GetStarCountChoice(), setup.starChoice);
    SetChoiceIndex(GetCivilizationsChoice(), setup.civilizations - 1);
    if (setup.skill >= 0) SetComputerSkill(setup.skill);
    TipsOption = 0;
    FixTimeSeedForTests(true, setup.galaxy != 0 ? ClockSeedForGalaxy(setup.galaxy) : setup.seed);
    StartNewGameEvent(nullptr, EventLeftClick);
    FixTimeSeedForTests(false, 0);
    HideTextBox();
    GameSpeed = 2;
    AutoPlay = 1;
    ShowPage(MainViewPageId, -1);
    // No hand parked at the screen's corner: there the edge scroll would carry the view off the
    // galaxy over the decades, and every save would hold a view that shows nothing.
    PlatformInjectMouseMove(400, 300);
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
// the seconds that date unit's frames took. False when the game is over, when time stops moving
// (a held game) or the program quits; `why` then says where it stopped.
inline bool PlayUntil(uint32_t dateUnit, const std::function<void(double)>& each, std::string* why = nullptr) {
    uint32_t last = GetCurrentDate();
    double spent = 0;
    int32_t framesWithoutProgress = 0;
    while (GetCurrentDate() < dateUnit) {
        if (IsGameOver()) {
            if (why) *why = "the game is over at " + std::string(CurrentDateText());
            return false;
        }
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
    int32_t knownSystems = 0;
    int32_t firstMeetingYear = -1;  // years played when it first met another civilization; -1 never
};

// The star systems the civilization knows (the last star record is the galaxy view).
inline int32_t KnownSystems(int32_t id) {
    int32_t known = 0;
    for (int32_t star = 0; star + 1 < GetStarCount(); ++star)
        if (const StarSystem* const system = GetStarSystem(star); system && StarSystemKnownTo(system, id)) ++known;
    return known;
}

// What the civilizations did with each other since the game's start.
struct GameCounts {
    int64_t knownSystems = 0;  // over the living civilizations
    int64_t racesMet = 0;      // pairs of civilizations that have met
    int64_t worldsFounded = 0, treaties = 0, wars = 0, invasions = 0;
};

// The computers' play over a stretch of time: relation changes and world conquests, sampled at
// every date unit and every year, and the counters the game keeps.
class PlayRecord {
public:
    // Made at the game's start: the game-wide tallies count on from here.
    PlayRecord() : start_(Tally()), startDate_(GetCurrentDate()) {}
    void Sample() {
        for (int32_t a : LivePlayers()) {
            const Player* const player = GetPlayer(a);
            if (!player->relations) continue;
            for (int32_t b : LivePlayers()) {
                if (a == b) continue;
                const int32_t now = GetRelation(player->relations.get(), b, 0);
                if (now != RelationUnknown) {
                    met_.insert({std::min(a, b), std::max(a, b)});
                    firstMet_.emplace(a, static_cast<int32_t>((GetCurrentDate() - startDate_) / DateUnitsPerYear));
                }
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
        row.knownSystems = KnownSystems(id);
        const auto met = firstMet_.find(id);
        row.firstMeetingYear = met == firstMet_.end() ? -1 : met->second;
        return row;
    }
    GameCounts Counts() const {
        GameCounts c;
        for (int32_t id : LivePlayers()) c.knownSystems += KnownSystems(id);
        c.racesMet = static_cast<int64_t>(met_.size());
        // The defeated keep their row of the built/lost table.
        for (int32_t id = 1; id < MaxPlayerIds; ++id) c.worldsFounded += BuiltLostTable[id][0][0];
        const DiplomacyTally d = TallySince(start_);
        c.treaties = d.pactsSigned + d.alliancesFormed;
        c.wars = d.warsStarted;
        c.invasions = d.worldsInvaded;
        return c;
    }

private:
    static int32_t Lookup(const std::map<int32_t, int32_t>& m, int32_t id) {
        const auto it = m.find(id);
        return it == m.end() ? 0 : it->second;
    }
    std::map<std::pair<int32_t, int32_t>, int32_t> relation_;
    std::map<uint32_t, int32_t> worldOwner_;
    std::map<int32_t, int32_t> wars_, treaties_, invasions_;
    DiplomacyTally start_;
    uint32_t startDate_ = 0;
    std::set<std::pair<int32_t, int32_t>> met_;
    std::map<int32_t, int32_t> firstMet_;
};

// The flags of a long game, as bench_long_game and `make soak` take them.
struct Options {
    Setup setup{3, 8, 1, FirstGalaxy, 0};
    int32_t years = 100;
    bool untilEnd = false;  // stop at the game's end instead of carrying on in the next galaxy
    std::string csv = "long_game.csv";
    std::string writeSeeds;  // bench_long_game only: the folder for the saved-game fuzz seeds
};

inline const char* Usage() {
    return "usage: bench_long_game [--galaxy=5..12] [--stars=50|75|100|150] [--civs=2..8] [--skill=0..4]\n"
           "                       [--years=N] [--until-end] [--csv=PATH] [--write-seeds=FOLDER]\n";
}

// False with the reason for a flag it does not know or a value out of range.
inline bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
    const auto number = [](const std::string& text, int32_t* value) {
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
        *value = std::atoi(text.c_str());
        return true;
    };
    for (const std::string& arg : args) {
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : arg.substr(equals + 1);
        const bool hasValue = equals != std::string::npos;
        int32_t n = 0;
        bool ok = hasValue;
        if (name == "--until-end") {
            ok = !hasValue;
            options->untilEnd = true;
        } else if (name == "--csv") options->csv = value;
        else if (name == "--write-seeds") options->writeSeeds = value;
        else if (name == "--galaxy")
            ok = ok && number(value, &n) && n >= FirstGalaxy && n <= LastGalaxy && (options->setup.galaxy = n, true);
        else if (name == "--stars") {
            const int32_t choices[] = {50, 75, 100, 150};
            const auto it = std::find(std::begin(choices), std::end(choices), (number(value, &n) ? n : -1));
            ok = ok && it != std::end(choices) && (options->setup.starChoice = static_cast<int32_t>(it - choices), true);
        } else if (name == "--civs")
            ok = ok && number(value, &n) && n >= 2 && n <= 8 && (options->setup.civilizations = n, true);
        else if (name == "--skill")
            ok = ok && number(value, &n) && n <= 4 && (options->setup.skill = n, true);
        else if (name == "--years")
            ok = ok && number(value, &n) && n >= 1 && (options->years = n, true);
        else {
            *error = "unknown flag " + arg;
            return false;
        }
        if (!ok) {
            *error = "bad value in " + arg;
            return false;
        }
    }
    return true;
}

// The flags as one line of words (the soak's environment variable).
inline bool ParseOptions(const std::string& line, Options* options, std::string* error) {
    std::istringstream words(line);
    std::vector<std::string> args{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    return ParseOptions(args, options, error);
}

// Who is left and why the game ended, from the Game Over page's own result line.
inline std::string EndText() {
    const Player* const human = GetPlayer(HumanPlayerId);
    const std::vector<SummaryLine> lines = GameOverSummaryLines(!human || !human->human ? 1 : 0);
    std::string text = lines.size() > 1 ? lines[1].text : "";
    text += " Left:";
    for (int32_t id : LivePlayers())
        text += " " + std::string(PlayerRaceName(GetPlayer(id), 0)) + " (" + std::to_string(id) + ")";
    if (LivePlayers().empty()) text += " none";
    return text;
}

// The path beside the CSV for the Game Over page's picture.
inline std::string GameOverPicturePath(const std::string& csv, int32_t galaxy) {
    const std::string stem = csv.size() > 4 && csv.compare(csv.size() - 4, 4, ".csv") == 0 ? csv.substr(0, csv.size() - 4) : csv;
    return stem + "_galaxy" + std::to_string(galaxy) + "_game_over.png";
}

// One year end of the loop: the galaxy played, its year, whether its game ended there.
struct YearEnd {
    int32_t galaxy = 0, year = 0;
    bool ended = false;
    const PlayRecord* record = nullptr;
};

struct RunOutcome {
    int32_t yearsPlayed = 0;
    std::string held;      // where time held; empty when it never did
    std::string lastLine;  // the run's last line, printed
    std::string picture;   // the Game Over page's PNG, when one was written
};

// Plays the options' setting for their years, from their galaxy on: a game that ends early is
// reported and, unless `untilEnd`, the next galaxy carries on. `eachDateUnit` gets the seconds
// of every date unit's frames, `eachYear` every year end; each game's end line is printed.
inline RunOutcome PlayGames(const Options& options, const std::function<void(double)>& eachDateUnit,
                            const std::function<void(const YearEnd&)>& eachYear) {
    RunOutcome outcome;
    int32_t galaxy = options.setup.galaxy != 0 ? options.setup.galaxy : FirstGalaxy;
    for (int32_t games = 0; games <= LastGalaxy - FirstGalaxy && outcome.yearsPlayed < options.years; ++games) {
        Setup setup = options.setup;
        setup.galaxy = galaxy;
        Start(setup);
        PlayRecord record;
        int32_t year = 0;
        bool ended = false;
        while (!ended && outcome.yearsPlayed < options.years) {
            ++year;
            std::string why;
            const bool played = PlayUntil(
                static_cast<uint32_t>(year) * DateUnitsPerYear,
                [&](double seconds) {
                    record.Sample();
                    if (eachDateUnit) eachDateUnit(seconds);
                },
                &why);
            if (!played && !IsGameOver()) {
                outcome.held = why;
                outcome.lastLine = "galaxy " + std::to_string(galaxy) + " stopped: " + why;
                std::printf("%s\n", outcome.lastLine.c_str());
                return outcome;
            }
            record.SampleYear();
            ++outcome.yearsPlayed;
            ended = LivePlayers().size() <= 1 || IsGameOver();
            if (eachYear) eachYear({galaxy, year, ended, &record});
        }
        if (!ended) {
            outcome.lastLine = "no end after " + std::to_string(year) + " years";
            std::printf("%s\n", outcome.lastLine.c_str());
            return outcome;
        }
        outcome.lastLine = "game over in year " + std::to_string(year) + " (" + CurrentDateText() + ", galaxy " +
                           std::to_string(galaxy) + "): " + EndText();
        std::printf("%s\n", outcome.lastLine.c_str());
        if (options.untilEnd) {
            // The Game Over page, drawn by the game's own frames.
            for (int32_t frames = 0, guard = 0; frames < 4 && guard < 400; ++guard)
                if (StepToNextTick()) ++frames;
            const std::string path = GameOverPicturePath(options.csv, galaxy);
            if (FrameBuffer && writers::WritePng565(path, FrameBuffer, ScreenWidth, ScreenHeight, ScreenWidth))
                outcome.picture = path;
            return outcome;
        }
        galaxy = galaxy == LastGalaxy ? FirstGalaxy : galaxy + 1;
    }
    return outcome;
}

// Empty when the game's own bookkeeping agrees with itself, else the first faults found: every
// unit a player lists is live (or awaiting its deletion) and its own, the mission tables agree with the commanders, and
// alliances are held on both sides.
inline std::string Faults() {
    std::string faults;
    auto fault = [&](const std::string& text) {
        if (faults.size() < 2000) faults += text + "; ";
    };
    if (const std::string tables = MissionTableFaults(); !tables.empty()) fault(tables);
    // A unit that died keeps its place until its deferred deletion (queued at the next date unit,
    // done at the one after), whose destructor takes it off the list: only a unit not on its way
    // out is gone from the books.
    const auto gone = [](const SpaceObject* unit) {
        return !IsExistingObject(unit) ||
               (!IsLiveObject(unit) && !IsPendingDelete(unit) && unit->lifeState != LifeBeingDestroyed);
    };
    for (int32_t id : LivePlayers()) {
        Player* const player = GetPlayer(id);
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            const SpaceObject* const ship = PlayerStarshipAt(player, i);
            if (gone(ship))
                fault("player " + std::to_string(id) + " lists a starship that is gone");
            else if (ship->owner != id)
                fault("player " + std::to_string(id) + " lists " + ship->GetName() + " of player " +
                      std::to_string(ship->owner));
        }
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            const SpaceObject* const world = PlayerWorldAt(player, i);
            if (gone(world))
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
        // As the save makes them.
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes, ExpectedSaveBytes());
        WriteSavedGame(io);
        io.Finish();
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
