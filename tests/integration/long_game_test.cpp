// Long games played by the computer through the real frame and update: twenty years of a
// 50-star galaxy of 4 civilizations keep the game's books straight every year, save and load
// back to the same bytes, and play again to the same bytes and diplomacy counts from the same
// seed. The century soak of a 150-star galaxy of 8 and a whole game to its end are the same loop,
// run by `make soak`, which prints the century's diplomacy counts. The saved-game fuzz seeds of a
// played game load through the same harness, and their spoilt copies are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../bench/long_game.h"
#include "combat/attacks.h"
#include "combat/hit_result.h"
#include "galaxy/planets.h"
#include "players/diplomacy_tally.h"
#include "players/gifts.h"
#include "players/hostility.h"
#include "players/player_survival.h"
#include "players/relation_transitions.h"
#include "players/relations_yearly.h"
#include "support/headless.h"
#include "support/test_paths.h"
#include "players/focus_unit.h"
#include "screens/view_state.h"
#include "shell/galaxy_grid.h"

namespace {

const std::string Tree = TestInstallTree();

std::string CountsText(const DiplomacyTally& d) {
    const auto n = [](int64_t v) { return static_cast<long long>(v); };
    char text[512];
    std::snprintf(text, sizeof text,
                  "%lld first encounters, %lld wars started, %lld ended, %lld pacts signed, %lld broken, "
                  "%lld alliances formed, %lld ended, %lld federations, %lld conquests, %lld surrenders, "
                  "%lld worlds invaded, %lld gifts, %lld trades, %lld conversations; spy missions by kind:",
                  n(d.firstEncounters), n(d.warsStarted), n(d.warsEnded), n(d.pactsSigned), n(d.pactsBroken),
                  n(d.alliancesFormed), n(d.alliancesEnded), n(d.federations), n(d.conquests), n(d.surrenders),
                  n(d.worldsInvaded), n(d.gifts), n(d.trades), n(d.conversations));
    std::string out = text;
    for (const int64_t missions : d.spyMissions) out += " " + std::to_string(missions);
    return out;
}

class LongGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(longgame::Boot(Tree));
        ASSERT_TRUE(longgame::UseOwnFolder());
    }
    void TearDown() override {
        longgame::End();
        longgame::RemoveOwnFolder();
        Shutdown();
    }

    // Plays the started game to the year, checking the books at every year end and the save
    // at every `saveEvery` years; the first fault, with its date, fails the test. With `yearly`,
    // the game's save blocks at every year end go there.
    void PlayYears(int32_t years, int32_t saveEvery, bool report,
                   std::vector<std::vector<std::vector<uint8_t>>>* yearly = nullptr) {
        longgame::PlayRecord record;
        for (int32_t year = 1; year <= years; ++year) {
            std::string why;
            ASSERT_TRUE(longgame::PlayUntil(year * longgame::DateUnitsPerYear, [&](double) { record.Sample(); }, &why))
                << why;
            record.SampleYear();
            const std::string faults = longgame::Faults();
            ASSERT_EQ(faults, "") << "at " << CurrentDateText();
            if (yearly) yearly->push_back(longgame::BlockBytes());
            if (year % saveEvery == 0) {
                const longgame::SaveCheck check = longgame::SaveLoadSave("Long");
                ASSERT_EQ(check.fault, "") << "at " << CurrentDateText();
                if (report) {
                    const longgame::Census c = longgame::TakeCensus();
                    std::printf("year %d: %d players, %d worlds, %d cities, %d starships, %d freighters, %d colony "
                                "ships, %d mines, %d monsters, %d debris; save %zu bytes\n",
                                year, c.players, c.worlds, c.cities, c.starships, c.freighters, c.colonyShips,
                                c.mines, c.monsters, c.debris, check.bytes);
                    for (int32_t id : longgame::LivePlayers()) {
                        const longgame::CivilizationRow r = record.Row(id);
                        std::printf("  civ %d: ships built %d, worlds %d founded %d lost, cash %d, income %d, "
                                    "%d technologies, age %d, %d wars, %d treaties, %d invasions, %d spies\n",
                                    r.id, r.shipsBuilt, r.worldsFounded, r.worldsLost, r.cash, r.income, r.discovered,
                                    r.age, r.warsDeclared, r.treatiesMade, r.worldsInvaded, r.spies);
                    }
                }
            }
        }
    }
};

// Every civilization, the human's under AutoPlay too, researches; and the same game played twice
// in one process: the second run, a new game started after the first one, plays to the same
// bytes at every year end and counts the same diplomatic events.
TEST_F(LongGame, TwentyYearsKeepTheBooksSaveWholeAndReplay) {
    const longgame::Setup setup{0, 4, 2071};
    std::vector<std::vector<std::vector<uint8_t>>> first, second;
    DiplomacyTally before = Tally();
    longgame::Start(setup);
    std::vector<int32_t> discovered;
    for (int32_t id : longgame::LivePlayers()) discovered.push_back(longgame::PlayRecord().Row(id).discovered);
    PlayYears(20, 10, true, &first);
    if (HasFatalFailure()) return;
    // Every civilization researches, the human's too: the computer picks its projects.
    ASSERT_EQ(longgame::LivePlayers().size(), discovered.size());
    for (size_t i = 0; i < discovered.size(); ++i)
        EXPECT_GT(longgame::PlayRecord().Row(longgame::LivePlayers()[i]).discovered, discovered[i]) << "civ " << i + 1;
    const std::vector<uint8_t> firstFile = longgame::ReadFile(SaveGamePath("Long"));
    const DiplomacyTally firstCounts = TallySince(before);
    std::printf("twenty years: %s\n", CountsText(firstCounts).c_str());
    before = Tally();
    longgame::Start(setup);
    PlayYears(20, 10, false, &second);
    if (HasFatalFailure()) return;
    EXPECT_EQ(CountsText(TallySince(before)), CountsText(firstCounts)) << "the replay's diplomacy differs";
    ASSERT_EQ(first.size(), second.size());
    for (size_t year = 0; year < first.size(); ++year)
        ASSERT_EQ(longgame::DifferingBlocks(first[year], second[year]), "") << "the replay differs in year " << year + 1;
    EXPECT_TRUE(firstFile == longgame::ReadFile(SaveGamePath("Long"))) << "the year-20 saves differ";
}

// A game saved and loaded goes on as the game that was never saved: years later the two save the
// same bytes, the generator's draws among them. Early, before any ship is retired; and at year 12,
// when colony ships and freighters come out of their pools, which a loaded game starts empty. The
// pointer rests mid-screen: at an edge it would scroll the view, and its rest time is the player's
// hand, not the game's.
TEST_F(LongGame, AGameSavedAndLoadedPlaysOnAsTheGameThatRanOn) {
    for (const auto& [saved, compared] : {std::pair{3, 5}, std::pair{12, 16}}) {
        longgame::Start({0, 4, 2071});
        PlatformInjectMouseMove(400, 300);
        std::string why;
        ASSERT_TRUE(longgame::PlayUntil(saved * longgame::DateUnitsPerYear, nullptr, &why)) << why;
        ASSERT_TRUE(SaveGame("Saved"));
        const auto playOn = [&why, until = compared] {
            return longgame::PlayUntil(until * longgame::DateUnitsPerYear, nullptr, &why);
        };
        const auto gameBytes = [] {
            std::vector<uint8_t> bytes;
            FieldWriter io(&bytes);
            WriteSavedGame(io);
            return bytes;
        };
        ASSERT_TRUE(playOn()) << why;
        const std::vector<uint8_t> ranOn = gameBytes();
        ASSERT_TRUE(StartLoadGame("Saved"));
        HideTextBox();
        ASSERT_TRUE(playOn()) << why;
        const std::vector<uint8_t> loaded = gameBytes();
        size_t at = 0;
        while (at < ranOn.size() && at < loaded.size() && ranOn[at] == loaded[at]) ++at;
        EXPECT_TRUE(ranOn == loaded) << "saved in year " << saved << ": first differing byte " << at << " of "
                                     << ranOn.size() << " / " << loaded.size() << longgame::BlockAt(at, loaded.size());
    }
}

// The headless loop leaves the pointer in the screen's corner, where it scrolls the view about
// 3,600 units a year: by year 75 it has left the galaxy's grid, and its year-100 save showed an
// empty main view. The loaded game opens on the human's focus unit instead.
TEST_F(LongGame, AViewScrolledOutOfTheGalaxyOpensOnTheFocusUnitWhenLoaded) {
    longgame::Start({0, 4, 2071});
    std::string why;
    ASSERT_TRUE(longgame::PlayUntil(longgame::DateUnitsPerYear, nullptr, &why)) << why;
    const auto viewCell = [] {
        const StarSystem* const system = GetStarSystem(CurrentStarSystem);
        return system ? GetGalaxyGridCell(system->viewOrigin[0], system->viewOrigin[1]) : -2;
    };
    const int32_t shown = CurrentStarSystem;
    // Where the corner's scrolling takes the view: up and left of the grid.
    SelectStarSystemView(shown, -95000, -110000, 1);
    ASSERT_EQ(CurrentStarSystem, shown);
    ASSERT_EQ(viewCell(), -1);
    ASSERT_TRUE(SaveGame("Void"));
    ASSERT_TRUE(StartLoadGame("Void"));
    HideTextBox();
    EXPECT_EQ(viewCell(), CurrentStarSystem);
    const SpaceObject* const focus = GetFocusUnit();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->owner, HumanPlayerId);
    EXPECT_EQ(focus->GetStarIndex(), CurrentStarSystem);
    // A view that shows its system loads as it was saved.
    ASSERT_TRUE(SaveGame("Shown"));
    const std::vector<uint8_t> shownBytes = longgame::ReadFile(SaveGamePath("Shown"));
    ASSERT_TRUE(StartLoadGame("Shown"));
    HideTextBox();
    ASSERT_TRUE(SaveGame("Shown"));
    EXPECT_TRUE(longgame::ReadFile(SaveGamePath("Shown")) == shownBytes);
    headless::StepFrames(3);
    headless::DumpFrame("long_game_void_loaded");
}

// Ten years of eight computer civilizations: every year both sides of each pair agree on where
// they stand, allies point at each other, trust stays in range and every war is in both hostile
// sets (the books' faults). The twenty-year races rarely meet; these talk, so the game played
// again from its seed shows the diplomacy replaying: the same counts of every kind of event.
TEST_F(LongGame, TenYearsOfEightComputersKeepTheirRelationsStraight) {
    std::string counts[2];
    for (std::string& run : counts) {
        const DiplomacyTally before = Tally();
        longgame::Start({0, 8, 56});
        // The young civilizations rarely travel far in ten years: they start out met, each knowing
        // the others' worlds, so that the diplomacy has every pair to work on.
        longgame::MeetEveryone();
        PlayYears(10, 100, false);
        if (HasFatalFailure()) return;
        EXPECT_EQ(GetCurrentDate(), 10 * longgame::DateUnitsPerYear);
        const DiplomacyTally d = TallySince(before);
        EXPECT_GT(d.conversations, 0);
        run = CountsText(d);
    }
    std::printf("ten years: %s\n", counts[0].c_str());
    EXPECT_EQ(counts[1], counts[0]) << "the replay's diplomacy differs";
}

// A galaxy that lives: in a small game of four left to itself, every computer's first scout is
// away from home within the year, each civilization comes to know systems beyond its own, and a
// computer founds a colony.
TEST_F(LongGame, TheComputersExploreAndSettleASmallGalaxy) {
    longgame::Start({0, 4, 5});
    std::map<int32_t, const SpaceObject*> firstScout;
    std::map<int32_t, int32_t> homeStar;
    std::set<int32_t> leftHome;
    for (int32_t id : longgame::LivePlayers()) {
        const Player* const player = GetPlayer(id);
        if (player->human) continue;
        ASSERT_GT(PlayerStarshipCount(player), 0) << "civ " << id;
        ASSERT_GT(PlayerWorldCount(player), 0) << "civ " << id;
        firstScout[id] = PlayerStarshipAt(player, 0);
        homeStar[id] = PlayerWorldAt(player, 0)->GetStarIndex();
    }
    std::string why;
    ASSERT_TRUE(longgame::PlayUntil(
        longgame::DateUnitsPerYear,
        [&](double) {
            for (const auto& [id, scout] : firstScout)
                if (IsLiveObject(scout) && scout->GetStarIndex() != homeStar[id]) leftHome.insert(id);
        },
        &why))
        << why;
    for (const auto& [id, scout] : firstScout) EXPECT_TRUE(leftHome.count(id)) << "civ " << id << "'s scout stayed home";
    ASSERT_TRUE(longgame::PlayUntil(25 * longgame::DateUnitsPerYear, {}, &why)) << why;
    int32_t founded = 0;
    for (int32_t id : longgame::LivePlayers()) {
        int32_t known = 0;
        for (int32_t star = 0; star < GetStarTableCount(); ++star) known += StarSystemKnownTo(GetStarSystem(star), id) != 0;
        EXPECT_GE(known, 3) << "civ " << id;
        if (!GetPlayer(id)->human) founded += BuiltLostTable[id][0][0];
    }
    EXPECT_GT(founded, 0) << "no computer founded a world";
}

// The fuzz seeds of a played game, written by bench_long_game --write-seeds: the game loads the
// good save as the player would, and refuses each spoilt one, keeping the game it runs.
TEST_F(LongGame, ThePlayedGamesSeedsLoadAndTheSpoiltOnesAreRefused) {
    const std::string seeds = TestSourceTree() + "tests/fuzz/seeds/saved_games/";
    const auto load = [&](const std::string& file) {
        const std::vector<uint8_t> bytes = longgame::ReadFile(seeds + file);
        EXPECT_FALSE(bytes.empty()) << file;
        std::FILE* const out = std::fopen(SaveGamePath("Seed").c_str(), "wb");
        if (!out) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        return std::fclose(out) == 0 && written && StartLoadGame("Seed");
    };
    longgame::Start({0, 2, 5});
    ASSERT_TRUE(load("long_game_4.sav"));
    HideTextBox();
    ASSERT_EQ(longgame::LivePlayers().size(), 4u);
    EXPECT_EQ(longgame::Faults(), "");
    const std::vector<std::vector<uint8_t>> loaded = longgame::BlockBytes();
    for (const char* spoilt : {"demand_kind", "help_star", "ally_id", "trust"}) {
        EXPECT_FALSE(load(std::string("long_game_4_") + spoilt + ".sav")) << spoilt;
        HideTextBox();
        EXPECT_EQ(longgame::DifferingBlocks(loaded, longgame::BlockBytes()), "") << spoilt << " lost the game";
    }
}

// The loop's flags: each sets its part of the game; an unknown flag or a value out of range is
// refused with the reason.
TEST(LongGameFlags, SetTheGameAndRefuseWhatTheyDoNotKnow) {
    longgame::Options o;
    std::string error;
    ASSERT_TRUE(longgame::ParseOptions("--galaxy=9 --stars=75 --civs=3 --skill=4 --years=40 --until-end --csv=x.csv",
                                       &o, &error))
        << error;
    EXPECT_EQ(o.setup.galaxy, 9);
    EXPECT_EQ(o.setup.starChoice, 1);
    EXPECT_EQ(o.setup.civilizations, 3);
    EXPECT_EQ(o.setup.skill, 4);
    EXPECT_EQ(o.years, 40);
    EXPECT_TRUE(o.untilEnd);
    EXPECT_EQ(o.csv, "x.csv");
    EXPECT_EQ(longgame::GameOverPicturePath(o.csv, 9), "x_galaxy9_game_over.png");
    for (const char* bad : {"--seed=3", "--galaxy=4", "--galaxy=13", "--stars=60", "--civs=1", "--civs=9",
                            "--skill=5", "--years=0", "--years=ten", "--until-end=1", "--galaxy", "years=5"}) {
        longgame::Options refused;
        error.clear();
        EXPECT_FALSE(longgame::ParseOptions(bad, &refused, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

// Two galaxy seeds are two galaxies; one galaxy reached from two clock seeds is one game.
TEST_F(LongGame, TheGalaxySeedIsTheGame) {
    const auto stars = [] {
        std::vector<int32_t> xy;
        for (int32_t i = 0; i < GetStarTableCount(); ++i) xy.insert(xy.end(), {GetStarRecord(i)->x, GetStarRecord(i)->y});
        return xy;
    };
    longgame::Start({0, 2, 1, 6, 0});
    EXPECT_EQ(GalaxySeed, 6u);
    const std::vector<int32_t> six = stars();
    longgame::Start({0, 2, 1, 11, 0});
    EXPECT_EQ(GalaxySeed, 11u);
    EXPECT_NE(stars(), six);
    // Another clock seed that draws galaxy 11.
    uint32_t other = longgame::ClockSeedForGalaxy(11) + 1;
    while (longgame::GalaxyOfClockSeed(other) != 11) ++other;
    const std::vector<std::vector<uint8_t>> first = longgame::BlockBytes();
    longgame::Start({0, 2, other, 0, 0});
    EXPECT_EQ(GalaxySeed, 11u);
    EXPECT_EQ(longgame::DifferingBlocks(first, longgame::BlockBytes()), "");
}

// A game made to meet, sign a pact and go to war: the counts from its start rise, each side
// shows the year it first met the other, and the charts they swapped show in the known systems.
TEST_F(LongGame, TheCountsRiseWithAMeetingAPactAndAWar) {
    longgame::Start({0, 3, 1, 8, 0});
    longgame::PlayRecord record;
    const longgame::GameCounts start = record.Counts();
    EXPECT_EQ(start.racesMet, 0);
    EXPECT_EQ(start.treaties + start.wars + start.invasions, 0);
    EXPECT_EQ(start.worldsFounded, 3);  // the home worlds
    ASSERT_TRUE(longgame::PlayUntil(longgame::DateUnitsPerYear, [&](double) { record.Sample(); }));
    const longgame::GameCounts alone = record.Counts();
    longgame::MeetEveryone();
    NonAggressionPact(GetPlayer(1)->relations.get(), 2, 1);
    battle::DeclareWar(2, 3);
    ASSERT_TRUE(longgame::PlayUntil(2 * longgame::DateUnitsPerYear, [&](double) { record.Sample(); }));
    const longgame::GameCounts met = record.Counts();
    EXPECT_EQ(met.racesMet, 3);
    EXPECT_GE(met.treaties, 1);
    EXPECT_GE(met.wars, 1);
    EXPECT_GT(met.knownSystems, alone.knownSystems);
    for (int32_t id : longgame::LivePlayers()) {
        EXPECT_EQ(record.Row(id).firstMeetingYear, 1) << "civ " << id;
        EXPECT_GE(record.Row(id).knownSystems, 3) << "civ " << id;
    }
}

// A ship destroyed in play stays on its owner's list while it waits for the deferred deletion,
// which the books allow, and the deletion takes it off the list.
TEST_F(LongGame, ADestroyedShipLeavesItsOwnersListWhenDeleted) {
    longgame::Start({0, 3, 1, 8, 0});
    ASSERT_TRUE(longgame::PlayUntil(longgame::DateUnitsPerYear, [](double) {}));
    Player* owner = nullptr;
    SpaceObject* ship = nullptr;
    for (int32_t id : longgame::LivePlayers())
        for (int32_t i = 0; i < PlayerStarshipCount(GetPlayer(id)) && !ship; ++i)
            if (SpaceObject* const unit = PlayerStarshipAt(GetPlayer(id), i); IsLiveObject(unit)) {
                owner = GetPlayer(id);
                ship = unit;
            }
    ASSERT_NE(ship, nullptr);
    const auto listed = [&] { return PtrListIndexOf(&owner->starships, reinterpret_cast<uintptr_t>(ship)) > 0; };
    ReportDamage(ship, 1000, CauseMunitions, nullptr);
    bool sawDying = false;
    for (int32_t step = 0; step < 20 && IsExistingObject(ship); ++step) {
        ASSERT_TRUE(longgame::PlayUntil(GetCurrentDate() + 1, [](double) {}));
        if (!IsExistingObject(ship)) break;
        if (IsPendingDelete(ship) || ship->lifeState == LifeBeingDestroyed) {
            sawDying = true;
            EXPECT_TRUE(listed());
            EXPECT_EQ(longgame::Faults(), "") << "at " << CurrentDateText();
        }
    }
    EXPECT_TRUE(sawDying);
    EXPECT_FALSE(IsExistingObject(ship));
    EXPECT_FALSE(listed());
    EXPECT_EQ(longgame::Faults(), "");
}

// Under AutoPlay the human's planner sends out colony ships as a computer's does: given the
// money and the fleet a computer would need, it launches one.
TEST_F(LongGame, TheAutoPlayHumanLaunchesAColonyShip) {
    longgame::Start({0, 2, 1, 5, 0});
    Player* const human = GetPlayer(HumanPlayerId);
    ASSERT_TRUE(human && human->human);
    World* const home = battle::HomeWorld(HumanPlayerId);
    ASSERT_TRUE(home);
    for (int32_t n = 0; n < 3; ++n) ASSERT_TRUE(battle::ArmShip(home, n));
    // Its scouts have scanned the planets in its reach: young ones seldom have in ten years.
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
        PlanetRecord* const r = GetPlanetRecord(i);
        if (r->starIndex == home->GetStarIndex() || StarDistance(home->GetStarIndex(), r->starIndex) > human->colonyRange)
            continue;
        StarSystemDiscover(GetStarSystem(r->starIndex), human->id);
        PlanetKnownTo(r, human->id, 1, 0);
    }
    bool launched = false;
    for (int32_t year = 1; year <= 10 && !launched; ++year) {
        human->cash = std::max(human->cash, 30000);
        ASSERT_TRUE(longgame::PlayUntil(year * longgame::DateUnitsPerYear, [&](double) {
            launched = launched || PtrListCount(&human->colonyShips) > 0;
        }));
    }
    EXPECT_TRUE(launched) << "no colony ship by " << CurrentDateText();
}

// The human's prompts ask the player, not the computer that plays it: under AutoPlay a ship of
// the human's on a Capture without assault pods is not held for its configuration, and time runs.
TEST_F(LongGame, TheAutoPlayHumansCaptureWithoutPodsHoldsNoTime) {
    longgame::Start({0, 2, 1, 5, 0});
    Starship* const ship = battle::ArmShip(battle::HomeWorld(HumanPlayerId), 0);
    ASSERT_TRUE(ship && ship->commander);
    ship->commander->mission = MissionCapture;
    std::string why;
    EXPECT_TRUE(longgame::PlayUntil(GetCurrentDate() + 20, {}, &why)) << why;
    EXPECT_EQ(ConfigurationPrompted, 0);
}

// The century soak: run by `make soak`, not by `make test`.
TEST_F(LongGame, DISABLED_SoakCentury) {
    const DiplomacyTally before = Tally();
    longgame::Start({3, 8, 1});
    PlayYears(100, 10, true);
    std::printf("diplomacy: %s\n", CountsText(TallySince(before)).c_str());
}

// A small galaxy of two played through the shared loop until one civilization is left or 200
// years pass: the outcome is reported, not asserted, since whether the computers finish a war is
// what it measures. `make soak LONG_GAME="--galaxy=9 ..."` plays the game bench_long_game would.
TEST_F(LongGame, DISABLED_WholeGameToItsEnd) {
    longgame::Options options;
    options.setup = {0, 2, 1, longgame::GalaxyOfClockSeed(7), 0};
    options.years = 200;
    options.untilEnd = true;
    options.csv = "long_game_end.csv";
    std::string error;
    if (const char* const flags = std::getenv("LONG_GAME"))
        ASSERT_TRUE(longgame::ParseOptions(flags, &options, &error)) << error << "\n" << longgame::Usage();
    const DiplomacyTally before = Tally();
    const longgame::RunOutcome outcome = longgame::PlayGames(options, {}, [&](const longgame::YearEnd& end) {
        ASSERT_EQ(longgame::Faults(), "") << "at " << CurrentDateText();
        // Saved and loaded every decade as the benchmark does: a loaded game plays on otherwise
        // than an unsaved one, so only this plays the benchmark's game.
        if (end.year % 10 == 0 && !end.ended) {
            const longgame::SaveCheck check = longgame::SaveLoadSave("Whole");
            ASSERT_EQ(check.fault, "") << "at " << CurrentDateText();
        }
        // What holds a war back shows in each side's growth and standing, every 25 years.
        if (end.year % 25 != 0) return;
        for (int32_t id : longgame::LivePlayers()) {
            const longgame::CivilizationRow r = end.record->Row(id);
            const Player* const p = GetPlayer(id);
            std::printf("year %d, civilization %d: %d ships built, %d worlds, $%d, income %d, %d technologies, age %d, "
                        "%d wars, %d treaties, %d invasions, %d systems known, relations",
                        end.year, id, r.shipsBuilt, PlayerWorldCount(p), r.cash, r.income, r.discovered, r.age,
                        r.warsDeclared, r.treatiesMade, r.worldsInvaded, r.knownSystems);
            // A war is proposed only against a rival whose world is known, with its wisdom at 25 %
            // and trust under 50 %, and at the lowest skill with no world of one's own open to
            // attack; and it is declared in a talk, which needs the two sides' units to meet.
            bool open = false;
            for (int32_t i = 0; i < PlayerWorldCount(p); ++i)
                if (const World* const w = PlayerWorldObjectAt(p, i); w && WorldIsVulnerable(w)) open = true;
            for (int32_t other : longgame::LivePlayers())
                if (other != id && p->relations)
                    std::printf(" %d (trust %d %%, its wisdom %d %%, %s)", GetRelation(p->relations.get(), other, 0),
                                TrustPercent(p->relations.get(), other), PlayerWisdom(GetPlayer(other)),
                                FirstWorldKnownTo(GetPlayer(other), id) ? "knows a world of it" : "knows none of its worlds");
            std::printf(", %s\n", open ? "a world open to attack" : "no world open to attack");
        }
    });
    EXPECT_EQ(outcome.held, "");
    std::printf("diplomacy: %s\n", CountsText(TallySince(before)).c_str());
}

}  // namespace
