// Saving and loading a new game of 150 stars and 8 civilizations in the booted game: the whole
// file written to memory, and the header check with the rebuild from it. With an argument
// `--write-seeds=<folder>` it first writes saves of new games of 2, 5 and 8 civilizations there,
// the saved-game fuzz target's seeds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "combat/mines.h"
#include "combat/ordnance_types.h"
#include "combat/projectiles.h"
#include "bench_game.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/missions.h"
#include "command/missions/attack_mission.h"
#include "command/missions/rescue_mission.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "command/navigation/navigator_travel.h"
#include "command/ship_captain.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/colony_ship.h"
#include "galaxy/debris.h"
#include "galaxy/fighter.h"
#include "galaxy/freighter.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/planets.h"
#include "galaxy/sentry.h"
#include "galaxy/space_object.h"
#include "galaxy/spacedocks.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/player_artifacts.h"
#include "technology/artifacts.h"
#include "shell/random_events.h"
#include "players/mission_registration.h"
#include "players/pirate_fitting.h"
#include "players/pirate_raids.h"
#include "players/player_services.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/unit_decision.h"
#include "shell/game_options.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "shell/star_planets.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/components/component.h"
#include "technology/components/hulls.h"
#include "technology/components/tractor.h"
#include "technology/technology_item.h"

namespace {

// Captures the running game as it stands at the moment of the call, entirely in memory and without
// touching the disk. The writers below lean on that: they set one field, take the bytes, and put
// the field back before the next save.
std::vector<uint8_t> SaveBytes() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    WriteSavedGame(io);
    return bytes;
}

// A non-zero result from ReadSaveHeader means the header is refused, and then the rebuild is not
// started at all. Otherwise the rebuild replaces the running game, so object pointers taken before
// the call must be looked up again after it.
bool LoadBytes(const std::vector<uint8_t>& bytes) {
    FieldReader io(bytes);
    SaveHeader header;
    if (ReadSaveHeader(io, &header)) return false;
    // Raised only around the rebuild and lowered whether it succeeds or not, so a refused save
    // does not leave the program in its loading state.
    LoadingGame = 1;
    const bool ok = RebuildFromSave(header, io);
    LoadingGame = 0;
    return ok;
}

// A choice of galaxy size as StartGame takes it, not a number of stars: 3 gives the 150 stars,
// while the seed writers below pass 0.
constexpr int32_t Stars150 = 3;

// Booting and starting the game happen before the loop, so neither is timed. StartGame gets the
// same three arguments here as in the load benchmark, which keeps the two measurements about the
// same kind of game.
void BM_SaveNewGame150Stars8Civilizations(benchmark::State& state) {
    if (!bench::Boot()) return state.SkipWithError("boot failed");
    bench::StartGame(Stars150, 8, 4242);
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = SaveBytes();
        size = bytes.size();
        // The bytes are otherwise used only for their count, so this keeps the compiler from
        // dropping the work being measured. The size kept from the last pass becomes the counter
        // reported after the loop.
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveNewGame150Stars8Civilizations)->Unit(benchmark::kMillisecond);

// The bytes are made once, outside the timed loop. Each pass then checks the header and rebuilds
// the whole game over the one the pass before left, so replacing an existing game is part of what
// is timed. A refused load ends the benchmark with an error instead of reporting a time.
void BM_LoadNewGame150Stars8Civilizations(benchmark::State& state) {
    if (!bench::Boot()) return state.SkipWithError("boot failed");
    bench::StartGame(Stars150, 8, 4242);
    const std::vector<uint8_t> bytes = SaveBytes();
    for (auto _ : state)
        if (!LoadBytes(bytes)) return state.SkipWithError("load refused");
}
BENCHMARK(BM_LoadNewGame150Stars8Civilizations)->Unit(benchmark::kMillisecond);

// The players and the galaxy go before the program's own statics do.
void EndGame() {
    ResetForNewGame();
    DeleteAllPlayers();
    Shutdown();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // A short write is remembered but the file is still closed. The close counts too, since
    // buffered data may reach the disk only then: on a full disk fwrite can report every byte
    // written and fclose still fail.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// A scout with a full design record that loads, and one ship per check of the starship reader
// that the load must refuse.
bool WriteStarshipSeeds(const std::string& folder) {
    // The accepted save puts its fields on the last value allowed, and the refused ones go a step
    // past it: a departure stage of 8 loads and 9 does not, an experience of 30000 loads and 30001
    // does not, and DesignSlots entries load where DesignSlots + 1 do not.
    bench::StartGame(0, 2, 904);
    auto* const scout = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(1), 0));
    if (!scout) return false;
    const uint8_t sides[] = {0, 1, 4};
    // Fills every design slot. Types count up from 1, because a type of 0 in a counted slot is one
    // of the refused cases below. Mount sides repeat 0, 1, 4, so slots 0 to 3 get 0, 1, 4, 0; the
    // side 2 used by the mount_side case is not among them.
    for (int32_t i = 0; i < DesignSlots; ++i) {
        scout->designTypes[i] = static_cast<uint8_t>(1 + i);
        scout->designMounts[i] = sides[i % 3];
    }
    scout->designCount = DesignSlots;
    scout->designFreeSpace = 0;
    scout->departureStage = 8;
    scout->combatExperience = 30000;
    if (!WriteFile(folder + "/starship_checks_2.sav", SaveBytes())) return false;
    // Each entry pairs the end of a file name with a single change to the scout. The lambdas
    // capture nothing, which lets them convert to plain function pointers and keeps the table a
    // simple array.
    struct Refused {
        const char* name;
        void (*change)(Starship*);
    } const refused[] = {
        {"design_count", [](Starship* s) { s->designCount = DesignSlots + 1; }},
        {"design_entry", [](Starship* s) { s->designCount = 1, s->designTypes[0] = 0; }},
        {"mount_side", [](Starship* s) { s->designMounts[1] = 2; }},
        {"departure_stage", [](Starship* s) { s->departureStage = 9; }},
        {"experience", [](Starship* s) { s->combatExperience = 30001; }},
        {"crew_capacity", [](Starship* s) { s->crewCapacity = HullCrewCapacity[1]; }},
        {"planet_beneath", [](Starship* s) { s->lastPlanetBeneath = GetSunObject(s->starIndex); }},
    };
    // Every case starts from a new game, so a file carries its own change and none of those made
    // for the cases before it, nor the filled design record above.
    for (const Refused& r : refused) {
        bench::StartGame(0, 2, 904);
        auto* const ship = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(1), 0));
        r.change(ship);
        if (!WriteFile(folder + "/starship_checks_2_" + r.name + ".sav", SaveBytes())) return false;
    }
    return true;
}

// A file that cannot be opened gives an empty vector rather than an error, so a caller cannot tell
// it from an empty file. Reading stops at the first fread that returns nothing, which covers the
// end of the file and a read error alike.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* const file = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

// Games saved mid-battle: two computer fleets at war after a few rounds; the same battle with
// the system in view and a volley just fired, its shots in flight; and a human fleet in a fight.
bool WriteBattleSeeds(const std::string& folder) {
    bench::StartGame(0, 3, 929);
    // The star after player 2's home, wrapping at the end, keeps the battle away from that home:
    // with 10 stars, a home at index 4 gives 5 and a home at index 9 gives 0.
    const int32_t star = (PlayerWorldAt(GetPlayer(2), 0)->GetStarIndex() + 1) % GetStarCount();
    battle::DeclareWar(2, 3);
    if (!battle::ArmFleet(2, 8, star, 1000) || !battle::ArmFleet(3, 8, star, 1050)) return false;
    // Three rounds let the fight get going before the save, so it holds a battle in progress and
    // not two fleets that have just been placed.
    for (int32_t i = 0; i < 3; ++i) battle::Round(star);
    if (!WriteFile(folder + "/battle_3.sav", SaveBytes())) return false;
    const std::vector<Starship*> ships = battle::ShipsIn(star);
    if (ships.empty()) return false;
    CenterViewOnObject(ships.front());
    // Two separate passes: every ship takes its battle step before the first one fires. The save
    // follows the volley directly, with no further step in which the shots could land.
    for (Starship* ship : ships) SpaceObjectBattleStep(ship);
    for (Starship* ship : ships) battle::FireReadyWeapons(ship);
    if (!WriteFile(folder + "/battle_3_shots.sav", SaveBytes())) return false;
    bench::StartGame(0, 2, 930);
    // Worked out again because this is another game with its own galaxy. Despite the variable's
    // name, the star is the one after player 1's home, not the home itself.
    const int32_t home = (PlayerWorldAt(GetPlayer(1), 0)->GetStarIndex() + 1) % GetStarCount();
    battle::DeclareWar(1, 2);
    if (!battle::ArmFleet(1, 4, home, 1000) || !battle::ArmFleet(2, 4, home, 1050)) return false;
    for (int32_t i = 0; i < 3; ++i) battle::Round(home);
    if (!WriteFile(folder + "/battle_human_2.sav", SaveBytes())) return false;
    // The load check waits until all three files are written, since each load replaces the game in
    // play. Reading the files back also tests what reached the disk and not only the bytes in
    // memory.
    for (const char* name : {"battle_3", "battle_3_shots", "battle_human_2"})
        if (!LoadBytes(ReadFile(folder + "/" + name + ".sav"))) {
            std::fprintf(stderr, "%s.sav does not load\n", name);
            return false;
        }
    return true;
}

// Games saved from two computer fleets sent to meet in a running game: mid-maneuver, once most
// ships fly combat maneuvers, and mid-battle, once the first ships are shot down. Each must load.
bool WriteFleetSeeds(const std::string& folder) {
    bench::StartGame(0, 3, 929);
    // Stays set while the fleets travel and fight, and is cleared before the load checks so that
    // it does not carry over into the seeds written after this one.
    ResearchSuspended = 1;
    battle::FleetMeeting meeting;
    if (!meeting.Choose()) return false;
    battle::DeclareWar(2, 3);
    constexpr int32_t FleetSize = 20;
    // SendFleet returns the ships it really sent. Both fleets must be at full strength, 20 + 20 =
    // 40, because the thresholds further down are worked out from FleetSize.
    if (meeting.SendFleet(2, -1, FleetSize).size() + meeting.SendFleet(3, 1, FleetSize).size() != 2 * FleetSize)
        return false;
    // Runs the game on by one tick. Prompts for the human are passed first, as nobody is there to
    // answer them. StepToNextTick is then repeated until it reports a tick, at most 100 times, so
    // a game that does not advance cannot hang the program here.
    const auto frame = [] {
        battle::PassHumanPrompts();
        for (int guard = 0; guard < 100 && !StepToNextTick(); ++guard) {
        }
    };
    // Counts the ships of both sides at the meeting star that are alive and flying a combat
    // maneuver; each comparison adds 0 or 1.
    const auto maneuvering = [&meeting] {
        int32_t n = 0;
        for (const Starship* ship : battle::ShipsIn(meeting.star))
            n += ship->lifeState == LifeNormal && ship->navigator->orderKind == NavOrderCombatManeuver;
        return n;
    };
    const auto fighting = [&meeting] { return battle::Fighting(2, meeting.star) + battle::Fighting(3, meeting.star); };
    // Waits until 20 of the 40 ships are maneuvering. The loop also ends after 20000 frames, so
    // the count is tested again before saving to tell the two endings apart.
    for (int i = 0; i < 20000 && maneuvering() < FleetSize; ++i) frame();
    if (maneuvering() < FleetSize || !WriteFile(folder + "/fleet_maneuver_3.sav", SaveBytes())) return false;
    // 2 * 20 - 4 = 36, so the wait goes on while more than 36 ships count as fighting and ends
    // once at least four of the 40 no longer do. As above, the test after the loop catches running
    // out of frames.
    for (int i = 0; i < 20000 && fighting() > 2 * FleetSize - 4; ++i) frame();
    if (fighting() > 2 * FleetSize - 4 || !WriteFile(folder + "/fleet_battle_3.sav", SaveBytes())) return false;
    ResearchSuspended = 0;
    for (const char* name : {"fleet_maneuver_3", "fleet_battle_3"})
        if (!LoadBytes(ReadFile(folder + "/" + name + ".sav"))) {
            std::fprintf(stderr, "%s.sav does not load\n", name);
            return false;
        }
    return true;
}

// Games saved with the human's scout under way: a cruise turning, accelerating and braking, and
// a jump ordered and landed. Each must load.
bool WriteTravelSeeds(const std::string& folder) {
    bench::StartGame(0, 2, 906);
    auto* const scout = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(1), 0));
    // The navigator and the component set stay owned by the scout; these are plain pointers into
    // it, good only until the next load or new game replaces the ship.
    Navigator* const nav = scout ? scout->navigator.get() : nullptr;
    ComponentSet* const set = scout ? scout->componentSet.get() : nullptr;
    if (!nav || !set) return false;
    // The jump below is driven by hand for three steps at most, so the drives are given the full
    // charge their type needs now instead of gathering it over many dates.
    for (const int8_t entry : GetCategoryList(set, ListDrives))
        if (Component* const c = GetComponent(set, entry)) c->charge = ComponentType(*c)->ChargeNeeded();
    // Takes the place of the game's own loop after each step: the planned position and heading
    // become the actual ones and the date moves on by one. Without it the next step would plan
    // again from the same spot on the same date.
    const auto commit = [&] {
        scout->SetPosition(nav->nextX, nav->nextY);
        nav->heading = nav->desiredHeading;
        ++CurrentDate.currentDate;
    };
    // The cruise is set up field by field, as if the order had just been taken. The kind in force
    // and the kind requested agree, as do the actual and the desired heading, and the next
    // position is the present one, so no plan from before shows through.
    nav->destination.x = scout->x + 6000;
    nav->destination.y = scout->y;
    nav->destination.star = scout->GetStarIndex();
    nav->orderKind = nav->requestedKind = NavOrderCruiseTo;
    nav->cruiseStage = CruiseStageTurning;
    nav->heading = nav->desiredHeading = 180 * 182;
    nav->nextX = scout->x;
    nav->nextY = scout->y;
    std::vector<std::string> names;
    // On the first pass the cruise is already at the turning stage, so the inner loop does not run
    // and the save shows the order as set up. Later passes step the cruise forward until it
    // reaches the wanted stage, for at most 400 steps.
    for (int8_t stage = CruiseStageTurning; stage <= CruiseStageBraking; ++stage) {
        for (int32_t i = 0; i < 400 && nav->cruiseStage < stage; ++i) {
            CruiseStep(nav, scout->x, scout->y, nullptr);
            commit();
        }
        // Catches both a cruise that did not reach the stage in 400 steps and one that went past
        // it within a step, as either would save something other than the file's name says.
        if (nav->cruiseStage != stage) return false;
        names.push_back("travel_cruise_" + std::to_string(stage));
        if (!WriteFile(folder + "/" + names.back() + ".sav", SaveBytes())) return false;
    }
    // The cruise is stopped and its stage cleared before the jump fields are set, so the jump
    // saves hold no half-finished cruise. Of the destination only x changes, to 6000 on the other
    // side of where the scout now is.
    NavigatorStop(nav, scout);
    nav->cruiseStage = 0;
    nav->orderKind = nav->requestedKind = NavOrderJumpTo;
    nav->destination.x = scout->x - 6000;
    // State 1 is a jump ordered but not yet due, since its date is one ahead. With today as D, the
    // first JumpStep below runs on D, commit moves the date to D + 1, and the second runs on the
    // jump's own date; the third is a margin.
    nav->jumpState = 1;
    nav->jumpDate = GetCurrentDate() + 1;
    names.push_back("travel_jump_1");
    if (!WriteFile(folder + "/" + names.back() + ".sav", SaveBytes())) return false;
    for (int32_t i = 0; i < 3 && nav->jumpState != 2; ++i) {
        JumpStep(nav);
        commit();
    }
    // State 2 alone is not enough: the save is meant to hold a landed jump together with its jump
    // point, so a missing point fails the seed.
    if (nav->jumpState != 2 || !nav->jumpPoint) return false;
    names.push_back("travel_jump_2");
    if (!WriteFile(folder + "/" + names.back() + ".sav", SaveBytes())) return false;
    // Loads come last because the first one rebuilds the game, after which scout, nav and set no
    // longer point at anything in play. The names were gathered along the way for this loop.
    for (const std::string& name : names)
        if (!LoadBytes(ReadFile(folder + "/" + name + ".sav"))) {
            std::fprintf(stderr, "%s.sav does not load\n", name.c_str());
            return false;
        }
    return true;
}

// One date unit of a navigator without frames: its plan committed, then its update.
void NavigatorDateUnit(Navigator* nav) {
    // The clock moves on as if a date unit's worth of frames had passed. The commit has to come
    // before the update: it carries out the move the previous update planned, and the update then
    // plans the next one from the new position.
    GameTime += FramesPerSecond;
    NavigatorCommitMove(nav);
    NavigatorUpdate(nav);
}

// Three scouts with orders in hand: one on its way through a Go to, one holding for 7 date units,
// one turning about; and a save the load must refuse, a turn limit of 181.
bool WriteNavigationSeeds(const std::string& folder) {
    bench::StartGame(0, 3, 906);
    // Indexed by player number less one, so navs[0] belongs to player 1.
    Navigator* navs[3] = {};
    for (int32_t p = 1; p <= 3; ++p) {
        SpaceObject* const scout = PlayerStarshipAt(GetPlayer(p), 0);
        if (!scout || !scout->navigator) return false;
        navs[p - 1] = scout->navigator.get();
        // What the ship's first tick would set.
        navs[p - 1]->turnLimit = StarshipTurnRate(AsStarship(scout));
    }
    Destination place;
    SpaceObject* const first = navs[0]->owner;
    first->GetPosition(&place.x, &place.y);
    place.star = first->GetStarIndex();
    // The goal lies 3000 to the right of the scout, which makes place.x - 3000 the x it started
    // from; the loop below relies on that.
    place.x += 3000;
    SetNavOrder(navs[0], NavOrderGoTo, place);
    // Runs until the planned x differs from the starting x: a scout starting at 500 has its goal
    // at 3500, and the loop goes on while nextX is still 500. The extra unit after it commits that
    // first move, so the scout is saved under way.
    for (int32_t step = 0; step < 30 && navs[0]->nextX == place.x - 3000; ++step) NavigatorDateUnit(navs[0]);
    NavigatorDateUnit(navs[0]);
    // The same Destination is used for all three orders. Its param carries the 7 date units of the
    // timed hold and is set back to 0 before the turn order, so the 7 does not reach that one.
    place.param = 7;
    SetNavOrder(navs[1], NavOrderHoldPositionTimed, place);
    navs[2]->owner->GetPosition(&place.x, &place.y);
    place.param = 0;
    SetNavOrder(navs[2], NavOrderRotateToNewHeading, place);
    // Two units are enough to have every order begun while the hold of 7 still has time to run.
    // The check that follows makes sure none of the three ended on the way, or the save would not
    // show orders in hand.
    for (int32_t step = 0; step < 2; ++step)
        for (Navigator* nav : navs) NavigatorDateUnit(nav);
    if (navs[0]->orderKind != NavOrderGoTo || navs[1]->orderKind != NavOrderHoldPositionTimed ||
        navs[2]->orderKind != NavOrderRotateToNewHeading) {
        std::fprintf(stderr, "the navigation seed's orders ended early: %d %d %d\n", navs[0]->orderKind,
                     navs[1]->orderKind, navs[2]->orderKind);
        return false;
    }
    if (!WriteFile(folder + "/navigation_3.sav", SaveBytes()) || !LoadBytes(ReadFile(folder + "/navigation_3.sav"))) {
        std::fprintf(stderr, "navigation_3.sav does not load\n");
        return false;
    }
    // The load above rebuilt the players and their ships, so navs is out of date and the scout is
    // looked up afresh. The turn limit is the only field changed from the save that loads.
    PlayerStarshipAt(GetPlayer(1), 0)->navigator->turnLimit = 181;
    return WriteFile(folder + "/navigation_3_turn_limit.sav", SaveBytes());
}

// Every computer ship decided once (Explore and Home missions, their table entries), and one
// commander on a Rescue keyed by its target's serial; then the same save with a unit twice on one entry.
bool WriteMissionSeeds(const std::string& folder) {
    bench::StartGame(0, 3, 906);
    // The loop takes in player 1, the human, along with the two computers. AutoPlay is up only
    // while the ships are decided and is lowered before the rescue is arranged by hand.
    AutoPlay = 1;
    for (int32_t id = 1; id <= 3; ++id)
        for (int32_t i = 0; i < PlayerStarshipCount(GetPlayer(id)); ++i) {
            SpaceObject* const ship = PlayerStarshipAt(GetPlayer(id), i);
            // The decision leaves a mission pending and the next call starts it, so the save shows
            // ships on their missions and not merely about to begin them.
            PlayerDecideUnit(GetPlayer(id), ship, 0);
            StartPendingMission(ship);
        }
    AutoPlay = 0;
    SpaceObject* const rescuer = PlayerStarshipAt(GetPlayer(2), 0);
    SpaceObject* const stranded = PlayerStarshipAt(GetPlayer(2), PlayerStarshipCount(GetPlayer(2)) - 1);
    if (!rescuer || !stranded || !rescuer->commander) return false;
    // Drops whatever mission the decision pass gave this ship before the rescue fields are written
    // straight into its commander.
    rescuer->commander->SetMission(rescuer, MissionNone, 0);
    Destination target;
    // Only the object is set by hand; RefreshDestination fills in the rest of the destination from
    // it.
    target.object = stranded;
    RefreshDestination(&target);
    rescuer->commander->destination = target;
    rescuer->commander->mission = MissionRescue;
    // The commander and its player's table must tell the same story: the key that comes back from
    // adding the table entry is stored in the commander, so the two still match after a load.
    rescuer->commander->missionTargetKey =
        static_cast<uint32_t>(PlayerAddMissionTarget(GetPlayer(2), rescuer, MissionRescue, target, 0));
    if (!WriteFile(folder + "/missions_3.sav", SaveBytes()) || !LoadBytes(ReadFile(folder + "/missions_3.sav"))) {
        std::fprintf(stderr, "missions_3.sav does not load\n");
        return false;
    }
    SpaceObject* const explorer = PlayerStarshipAt(GetPlayer(3), 0);
    if (explorer) PlayerAddMissionTarget(GetPlayer(3), explorer, MissionPatrol, target, 0);
    if (explorer) PlayerAddMissionTarget(GetPlayer(3), explorer, MissionPatrol, target, 0);
    return WriteFile(folder + "/missions_3_twice.sav", SaveBytes());
}

// Two of three civilizations at war with ships mid-patrol, mid-tow and mid-raid, and an attack
// group whose members wait for their common date.
void StartOnMission(SpaceObject* ship, int32_t mission, const Destination& target) {
    // SetMission is not handed a target; the owner's hook carries it. The hook is therefore
    // pointed at the target for that one call and then given back its old value, so the player's
    // own use of it is not disturbed.
    Player* const owner = GetPlayer(ship->owner);
    const Destination saved = owner->hook;
    SetHook(owner, target);
    ship->commander->SetMission(ship, mission, 0);
    SetHook(owner, saved);
    StartPendingMission(ship);
}

// Fills only the star index and the star's coordinates; the other fields keep their defaults, so
// no object is named.
Destination StarPlace(int32_t star) {
    Destination place;
    place.star = static_cast<int16_t>(star);
    place.x = GetStarRecord(star)->x;
    place.y = GetStarRecord(star)->y;
    return place;
}

// A world-less, unowned system with planets, handed to the world.
int32_t GiveWorldlessSystem(World* world) {
    // Returns the star index of the system given away, or -1 if none will do. A later call skips a
    // system handed out earlier because that one now has an owner, which is why the home and the
    // enemy world get different systems.
    for (int32_t s = 0; s + 1 < GetStarCount(); ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (!system || system->hasWorld || StarSystemOwner(system) != 0) continue;
        // Planets are recognised among the system's stationary objects by the kind letter 'p'; the
        // scan stops at the first.
        bool planets = false;
        for (int32_t i = 0; i < PtrListCount(&system->stationary) && !planets; ++i)
            planets = PtrListGetPtr<SpaceObject>(&system->stationary, i)->kindLetter == 'p';
        if (!planets) continue;
        // The owner is read again after the call, because adding the system may not take effect.
        // In that case the search simply moves on to the next star.
        WorldAddStarSystem(world, s, nullptr);
        if (StarSystemOwner(system) == world->owner) return s;
    }
    return -1;
}

// Each of the raider's six ships has a fixed part, by its place in the player's list: 0 patrols, 1
// raids, 2 is stranded, 3 tows it, and 4 and 5 attack together. The list of expected missions near
// the end follows the same order.
bool WriteWarMissionSeeds(const std::string& folder) {
    bench::StartGame(0, 3, 907);
    Player* const raider = GetPlayer(2);
    Player* const victim = GetPlayer(3);
    World* const home = raider ? static_cast<World*>(PlayerWorldAt(raider, 0)) : nullptr;
    World* const enemy = victim ? static_cast<World*>(PlayerWorldAt(victim, 0)) : nullptr;
    if (!home || !enemy) return false;
    // Builds until the raider has six ships. A build that fails gives up on the seed, as the count
    // would not grow and the loop would not end.
    while (PlayerStarshipCount(raider) < 6)
        if (!BuildStarshipOfHull(home, 4, 1)) return false;
    // Each side keeps its own relations, so meeting, war and hostility are set once from either
    // direction. With one direction only, the other civilization would not be at war.
    for (Player* p : {raider, victim}) {
        Player* const other = p == raider ? victim : raider;
        EncounterUnit(p->relations.get(), PlayerStarshipAt(other, 0), nullptr);
        SetRelation(p->relations.get(), other->id, RelationAtWar);
        SetHostility(p->relations.get(), other->id, 1);
    }
    const auto ship = [&](int32_t i) { return PlayerStarshipAt(raider, i); };
    // Patrolling a system of its own.
    const int32_t patrolled = GiveWorldlessSystem(home);
    if (patrolled < 0) return false;
    ship(0)->SpaceObjectChangeStar(patrolled);
    StartOnMission(ship(0), MissionPatrol, StarPlace(patrolled));
    // Raiding a system the victim means to settle.
    const int32_t raided = GiveWorldlessSystem(enemy);
    if (raided < 0) return false;
    // The raider is made to know the system before it is sent there.
    StarSystemDiscover(GetStarSystem(raided), raider->id);
    // The target is stored as the planet's record number plus one, so record 11 is kept as 12.
    // There is no early exit, so when the system has several planets the last of them is the one
    // chosen.
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i)
        if (GetPlanetRecord(i)->starIndex == raided) victim->colonyTarget = static_cast<int16_t>(i + 1);
    ship(1)->SpaceObjectChangeStar(raided);
    StartOnMission(ship(1), MissionRaid, StarPlace(raided));
    // A crewless ship out in the patrolled system, in tow behind a beam.
    Starship* const stranded = AsStarship(ship(2));
    std::fill(std::begin(stranded->crew), std::end(stranded->crew), 0);
    // The star is changed first, then the position within it, and last what lies beneath the ship
    // is worked out again, as that would otherwise still describe the place it was moved from.
    stranded->SpaceObjectChangeStar(patrolled);
    stranded->SetPosition(GetStarRecord(patrolled)->x, GetStarRecord(patrolled)->y);
    stranded->UpdateObjectBeneath();
    // Stranding is worked out once a date unit: this one's is out of date.
    stranded->navigator->strandedDate = UINT32_MAX;
    SpaceObject* const tower = ship(3);
    // The beam is fitted before the filler that follows, so it is sure of its space. The filling
    // ends when no space is free or when an add comes back negative, whichever is first.
    AddComponentByCode(tower->componentSet.get(), "TrBe", 0, 0, 0);
    // No free space left: the captain plans no refit on the way.
    while (GetFreeSpace(tower->componentSet.get()) > 0 && AddComponentByCode(tower->componentSet.get(), "LaSc", 0, 0, 0) >= 0) {
    }
    tower->SpaceObjectChangeStar(patrolled);
    // Only 20 away from the crewless ship, which lies on the star's own coordinates.
    tower->SetPosition(GetStarRecord(patrolled)->x + 20, GetStarRecord(patrolled)->y);
    Destination towed;
    towed.object = stranded;
    RefreshDestination(&towed);
    StartOnMission(tower, MissionRescue, towed);
    // Standing still beside it: the beam takes hold, and the tow sets off for home.
    // Out of the dock it was built in, keeping its fit: no service visit comes first.
    if (Spacedock* const dock = home->spacedock; dock && SpacedockHasShip(dock, tower)) SpacedockReleaseShip(dock, 1);
    tower->commander->keepFit = 1;
    tower->commander->ClearServicePlan(tower);
    // Before each pass the navigator is made to look as if the ship had arrived: its destination
    // is the one requested and its order is a full stop. The mission is then executed directly,
    // without frames. The loop also ends if the tower leaves the rescue, so the routine is not run
    // for a ship on something else.
    for (int32_t step = 0; step < 2 && tower->commander->mission == MissionRescue; ++step) {
        tower->navigator->destination = tower->navigator->requested;
        tower->navigator->orderKind = NavOrderFullStop;
        tower->navigator->requestedKind = NavOrderFullStop;
        GetMission(MissionRescue)->Execute(tower);
    }
    // Two attackers of the enemy's home, the nearer waiting for the farther.
    const int32_t target = enemy->GetStarIndex();
    StarSystemDiscover(GetStarSystem(target), raider->id);
    // Discovery is kept as one bit for each player number: for player 2 the bit is 1 << 2 = 4. The
    // system and the world in it are marked separately, so both are done.
    enemy->discoveredMask |= 1u << raider->id;
    // The path costs are written by hand, 10 for ship 4 and 40 for ship 5, which makes one clearly
    // nearer than the other whatever the galaxy looks like. A ship that did not take the attack
    // mission is left alone, since the word belongs to that mission.
    for (int32_t i = 4; i <= 5; ++i) {
        StartOnMission(ship(i), MissionAttack, StarPlace(target));
        if (ship(i)->commander->mission == MissionAttack)
            WriteMissionWord(ship(i)->commander.get(), AssaultPathCostAt, i == 4 ? 10 : 40);
    }
    // A second loop, so both costs are in place before either launch is planned. Planned inside
    // the first loop, ship 4 would be reckoned while its partner had no cost yet.
    for (int32_t i = 4; i <= 5; ++i)
        if (ship(i)->commander->mission == MissionAttack) PlanAssaultLaunch(ship(i), AttackMarks, false, false);
    // MissionNone marks the stranded ship, which is not checked. The others must still be on the
    // mission they were given, so the seed does not quietly save something else.
    const int32_t missions[] = {MissionPatrol, MissionRaid, MissionNone, MissionRescue, MissionAttack, MissionAttack};
    for (int32_t i = 0; i < 6; ++i)
        if (missions[i] != MissionNone && ship(i)->commander->mission != missions[i]) {
            std::fprintf(stderr, "war missions: ship %d is not on its mission\n", i);
            return false;
        }
    if (!WriteFile(folder + "/war_missions_3.sav", SaveBytes()) || !LoadBytes(ReadFile(folder + "/war_missions_3.sav"))) {
        std::fprintf(stderr, "war_missions_3.sav does not load\n");
        return false;
    }
    return true;
}

// The civilian ships of a two-civilization game: a colony ship in flight and one in its pool, a
// freighter at a site of the home world, a fighter group with its crew.
struct Civilians {
    // The four pointers look into the running game and own nothing. They go stale with the next
    // new game or load, so each refused case below asks for a fresh set.
    ColonyShip* colony = nullptr;
    Freighter* freighter = nullptr;
    Fighter* fighter = nullptr;
    PirateRaid* site = nullptr;
};

Civilians StartCivilianGame() {
    bench::StartGame(0, 2, 905);
    Civilians made;
    Player* const human = GetPlayer(1);
    World* const home = static_cast<World*>(PlayerWorldAt(human, 0));
    // Tries the planet records until one colony ship has been launched. The cast gives null both
    // for a record without an object and for an object that is not a planet, and planets in the
    // home system are passed over.
    for (int32_t i = 0; i < GetPlanetRecordCount() && !made.colony; ++i) {
        const PlanetRecord* const r = GetPlanetRecord(i);
        auto* const planet = dynamic_cast<Planet*>(r->object);
        if (!planet || planet->kindLetter != 'p' || r->starIndex == home->GetStarIndex()) continue;
        StarSystemDiscover(GetStarSystem(r->starIndex), human->id);
        if (!planet->CanColonizePlanet(human->id)) continue;
        // LaunchColonyShip is not told its target; ItemContextArg holds the planet's record number
        // for it. It is set again before the second launch, so that one does not depend on what
        // the calls in between leave there.
        ItemContextArg = i;
        // The first ship is launched only to be retired, and the pending deletions are carried out
        // at once, so this is finished before the second ship sets out.
        RetireColonyShip(LaunchColonyShip(home, 1));
        DeletePendingObjects(0);
        ItemContextArg = i;
        made.colony = LaunchColonyShip(home, 1);
    }
    const int32_t star = home->GetStarIndex();
    // A site is added only where the star has none, so an existing one is not doubled.
    if (!GetPirateRaid(star)) PirateRaidAdd(star, home, 1, nullptr);
    made.site = GetPirateRaid(star);
    PlaceSiteFreighter(made.site);
    made.freighter = AsFreighter(made.site->freighter);
    int32_t x = 0, y = 0;
    home->GetPosition(&x, &y);
    // The fighter starts 200 to the right of the home world and must be registered twice: with the
    // star system it flies in and with the player it belongs to.
    made.fighter = new Fighter(1, home, star, x + 200, y);
    // The capacity of 10 gives the fighter_crew case its value: a count of 11 is one more than the
    // group can hold.
    made.fighter->crew.capacity = 10;
    PersonnelAdd(&made.fighter->crew, 3, 3);
    StarSystemAddObject(GetStarSystem(star), made.fighter);
    PlayerAddFighter(human, made.fighter);
    return made;
}

bool WriteCivilianSeeds(const std::string& folder) {
    const Civilians made = StartCivilianGame();
    if (!made.colony || !made.freighter) return false;
    const std::string name = folder + "/civilians_2";
    // The unchanged save has to load before the refused ones mean anything; if it were refused
    // itself, each case below would be turned away for a reason other than its own change.
    if (!WriteFile(name + ".sav", SaveBytes()) || !LoadBytes(ReadFile(name + ".sav"))) {
        std::fprintf(stderr, "civilians_2.sav does not load\n");
        return false;
    }
    // One body of each class the load must refuse.
    struct Refused {
        const char* name;
        void (*change)(const Civilians&);
    } const refused[] = {
        {"colony_type", [](const Civilians& c) { c.colony->colonyType = 10; }},
        {"colony_star", [](const Civilians& c) { c.colony->starIndex = 999; }},
        {"colony_target", [](const Civilians& c) { c.colony->targetPlanet = -2; }},
        {"colony_drive", [](const Civilians& c) { c.colony->drive.typeIndex = FindTechnologyItem("Lab")->serial; }},
        {"colony_drive_code", [](const Civilians& c) { std::memcpy(c.colony->driveCode, "Lab", 4); }},
        {"freighter_type", [](const Civilians& c) { c.freighter->type = -1; }},
        {"freighter_state", [](const Civilians& c) { c.freighter->routeState = 5; }},
        {"freighter_timer", [](const Civilians& c) { c.freighter->routeTimer = -1; }},
        {"freighter_slot", [](const Civilians& c) { c.freighter->planetSlots[2] = -3; }},
        {"freighter_route_star", [](const Civilians& c) { c.freighter->routeStar = -2; }},
        {"freighter_home", [](const Civilians& c) {
             // A starship put where a world belongs: the reference is present but of the wrong
             // class, which is a different case from having none.
             c.freighter->homeWorld = static_cast<World*>(PlayerStarshipAt(GetPlayer(1), 0));
         }},
        {"fighter_crew", [](const Civilians& c) { c.fighter->crew.count[0] = 11; }},
        {"site_freighter", [](const Civilians& c) { c.site->freighter = PlayerStarshipAt(GetPlayer(2), 0); }},
    };
    for (const Refused& r : refused) {
        // Started again for every case, because the load at the end of the one before may have
        // replaced the game the pointers came from.
        const Civilians fresh = StartCivilianGame();
        if (!fresh.colony || !fresh.freighter) return false;
        r.change(fresh);
        const std::string file = name + "_" + r.name + ".sav";
        if (!WriteFile(file, SaveBytes())) return false;
        // Here success is the failure: a changed save that loads stops the run with a message
        // naming the file.
        if (LoadBytes(ReadFile(file))) {
            std::fprintf(stderr, "%s loads\n", file.c_str());
            return false;
        }
    }
    return true;
}

// Ordnance in play at the human's home world: its mines, a stand-off and a bomb in flight, and a
// ship with a ram and an assault pod with troops aboard.
struct Ordnance {
    Mine* mine = nullptr;
    StandoffProjectile* standoff = nullptr;
    BombProjectile* bomb = nullptr;
    Component* ram = nullptr;
    Component* pod = nullptr;
};

Ordnance StartOrdnanceGame() {
    // Members are filled in order, and an early return leaves the later ones null. The ram and the
    // pod come last, so a caller that finds them set knows the stand-off and the bomb were made
    // too.
    bench::StartGame(0, 2, 907);
    Ordnance made;
    World* const home = battle::HomeWorld(1);
    const auto* const type = dynamic_cast<const MineType*>(FindTechnologyItem("NuMn"));
    if (!home || !type) return made;
    // Three mines go to the same planet; the pointer kept is the last one's, and that is the mine
    // the refused cases change.
    for (int32_t i = 0; i < 3; ++i) made.mine = NewMine(type, home->planetIndex);
    const int32_t star = home->GetStarIndex();
    int32_t x = 0, y = 0;
    home->GetPosition(&x, &y);
    // The projectile gets its type, owner, state and place first, then its name, and joins the
    // star system last, when it is complete. The bomb below is put 40 to the left of the world
    // where this one is 40 to the right.
    made.standoff = new StandoffProjectile();
    made.standoff->type = AsWeaponType(FindTechnologyItem("NuSt"));
    made.standoff->owner = 1;
    made.standoff->lifeState = LifeNormal;
    made.standoff->SetStarIndex(star);
    made.standoff->SetPosition(x + 40, y);
    made.standoff->BuildName();
    StarSystemAddObject(GetStarSystem(star), made.standoff);
    made.bomb = new BombProjectile();
    made.bomb->owner = 1;
    made.bomb->lifeState = LifeNormal;
    made.bomb->SetStarIndex(star);
    made.bomb->SetPosition(x - 40, y);
    StarSystemAddObject(GetStarSystem(star), made.bomb);
    Starship* const ship = battle::ArmShip(home, 0, false);
    if (!ship) return made;
    ComponentSet* const set = ship->componentSet.get();
    // AddComponentByCode returns a place in the component set and GetComponent turns it into a
    // pointer. The callers test the pointers, and the pod's troops as well, before using them.
    made.ram = GetComponent(set, AddComponentByCode(set, "Ram", 0, 0, 0));
    made.pod = GetComponent(set, AddComponentByCode(set, "AsPo", 0, 0, 0));
    return made;
}

bool WriteOrdnanceSeeds(const std::string& folder) {
    const Ordnance made = StartOrdnanceGame();
    if (!made.mine || !made.ram || !made.pod || !made.pod->troops) return false;
    const std::string name = folder + "/ordnance_2";
    if (!WriteFile(name + ".sav", SaveBytes()) || !LoadBytes(ReadFile(name + ".sav"))) {
        std::fprintf(stderr, "ordnance_2.sav does not load\n");
        return false;
    }
    // The planet and star cases use the record counts themselves, the first numbers past the end
    // as counting starts at 0. The two name cases fill the whole array with 'x' and so leave no
    // terminating zero.
    struct Refused {
        const char* name;
        void (*change)(const Ordnance&);
    } const refused[] = {
        {"mine_planet", [](const Ordnance& o) { o.mine->planetRecord = GetPlanetRecordCount(); }},
        {"mine_star", [](const Ordnance& o) { o.mine->star = GetStarCount(); }},
        {"mine_name", [](const Ordnance& o) { std::memset(o.mine->mineName, 'x', sizeof o.mine->mineName); }},
        {"standoff_type", [](const Ordnance& o) { o.standoff->type = AsWeaponType(FindTechnologyItem("NuMi")); }},
        {"standoff_star", [](const Ordnance& o) { o.standoff->star = -2; }},
        {"standoff_name",
         [](const Ordnance& o) { std::memset(o.standoff->standoffName, 'x', sizeof o.standoff->standoffName); }},
        {"pod_troops", [](const Ordnance& o) { o.pod->troops->capacity = 12; }},
        {"ram_side", [](const Ordnance& o) { o.ram->mountSide = 1; }},
        {"pod_side", [](const Ordnance& o) { o.pod->mountSide = 0; }},
    };
    for (const Refused& r : refused) {
        const Ordnance fresh = StartOrdnanceGame();
        if (!fresh.mine || !fresh.ram || !fresh.pod || !fresh.pod->troops) return false;
        // Kept from before the change, as some cases overwrite it. The mine and the stand-off were
        // both made at the home world's star, so one number serves to put both back.
        const int32_t star = fresh.mine->star;
        r.change(fresh);
        const std::string file = name + "_" + r.name + ".sav";
        // The result is held until the stars have been put back, so they are restored even when
        // the file could not be written.
        const bool written = WriteFile(file, SaveBytes());
        // Back in their system before the next game clears this one away.
        fresh.mine->star = star;
        fresh.standoff->star = static_cast<int16_t>(star);
        if (!written) return false;
        if (LoadBytes(ReadFile(file))) {
            std::fprintf(stderr, "%s loads\n", file.c_str());
            return false;
        }
    }
    return true;
}

// A ship docked at its home world's dock with a refit plan, another waiting over the world for the
// dock, and the home world in the middle of its own plan.
bool WriteServiceSeeds(const std::string& folder) {
    bench::StartGame(0, 2, 906);
    Player* const owner = GetPlayer(2);
    World* const home = static_cast<World*>(PlayerWorldAt(owner, 0));
    // The seed needs a dock, so one is created if the new game did not give the home world one.
    if (!home->spacedock) SpacedockCreate(home, 2);
    SpaceObject* const docked = PlayerStarshipAt(owner, 0);
    SpaceObject* const waiting = BuildStarshipOfHull(home, 1, 1);
    if (!docked || !waiting || !home->spacedock) return false;
    // Both ships get the same plan and the same service world; what tells them apart is that only
    // the first is attached to the dock below, which leaves the other waiting.
    for (SpaceObject* ship : {docked, waiting}) {
        Commander* const c = ship->commander.get();
        for (const char* code : {"FuGe", "CeAr", "DlBe"}) {
            // Three lists run side by side and must grow together: entry 0 is the code to install,
            // the code it replaces (0 for none named) and the operation. The first two hold
            // addresses of code text as integers, so the text has to outlive the plan; here it
            // comes from the technology items.
            PtrListAppend(&c->targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(FindTechnologyItem(code)->Code()));
            PtrListAppend(&c->targets[CommanderReplacedCodes], 0);
            ByteArrayAppend(&c->planOperations, PlanReplace);
        }
        // Removals have a list of their own, with no operation entry beside it, so this append
        // does not upset the three lists above.
        PtrListAppend(&c->targets[CommanderRemovalCodes], reinterpret_cast<uintptr_t>(FindTechnologyItem("PaRo")->Code()));
        c->serviceWorld = home;
        c->atServiceWorld = 1;
    }
    SpacedockAttachShip(home->spacedock, docked);
    // Some cost already paid and some work still left make this a refit in progress, not one about
    // to start or just done.
    home->spacedock->paidCost = 100;
    home->spacedock->workLeft = 900;
    // The home world has a commander like a ship does, so its plan is built the same way, only
    // with additions instead of replacements.
    Commander* const governor = home->commander.get();
    for (const char* code : {"Lab", "FuGe"}) {
        PtrListAppend(&governor->targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(FindTechnologyItem(code)->Code()));
        PtrListAppend(&governor->targets[CommanderReplacedCodes], 0);
        ByteArrayAppend(&governor->planOperations, PlanAdd);
    }
    // The world is named as the unit it is serving, which marks the work as being on its own plan
    // and not on the docked ship.
    home->servedUnit = home;
    if (!WriteFile(folder + "/services_2.sav", SaveBytes()) || !LoadBytes(ReadFile(folder + "/services_2.sav"))) {
        std::fprintf(stderr, "services_2.sav does not load\n");
        return false;
    }
    return true;
}

// Four pirates in a computer's world-less system, one in each state: patrolling its built route,
// shadowing a freighter, hunting a warship, and leaving after a raid with a hostile mask. Then
// the saves the load must refuse: a route too long, a route entry past the planets, a pirate's
// piece on a civilization's ship.
bool WritePirateSeeds(const std::string& folder) {
    bench::StartGame(0, 2, 907);
    // Stays -1 until a system without a world or an owner turns up, and the first such system is
    // taken. The test further down turns a fruitless search into a failed seed.
    int32_t star = -1;
    for (int32_t s = 0; s < GetStarCount() - 1 && star < 0; ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (system && !SystemHasWorld(system) && !StarSystemOwner(system)) star = s;
    }
    Player* const owner = GetPlayer(2);
    Starship* const warship = AsStarship(PlayerStarshipAt(owner, 0));
    World* const home = static_cast<World*>(PlayerWorldAt(owner, 0));
    if (star < 0 || !warship || !home) return false;
    StarSetOwner(GetStarObject(star), 2, 0);
    // The shadowing pirate needs a real freighter to follow, so the home world's site is made to
    // have one.
    const int32_t site = home->GetStarIndex();
    if (!GetPirateRaid(site)) PirateRaidAdd(site, home, 1, nullptr);
    PlaceSiteFreighter(GetPirateRaid(site));
    SpaceObject* const freighter = GetPirateRaid(site)->freighter;
    if (!freighter) return false;
    int32_t sx = 0, sy = 0;
    GetSunObject(star)->GetPosition(&sx, &sy);
    std::vector<PirateCaptain*> captains;
    // One pirate for each state, in the order of the states, so captains[0] patrols and
    // captains[3] is leaving. The state also sets the distance from the sun, 500 more for each,
    // which keeps the ships apart.
    for (int16_t state = PiratePatrolling; state <= PirateLeaving; ++state) {
        Starship* const pirate = StarshipInit("Pirate", 0, star, sx + 2000 + 500 * state, sy, 1, 0, 0);
        auto* const captain = pirate ? dynamic_cast<PirateCaptain*>(pirate->commander.get()) : nullptr;
        if (!captain) return false;
        // The pirates are fitted from player 2's technology: the best generator, drive and
        // computer that player has.
        for (const char* code : {BestGeneratorCode(owner), BestDriveCode(owner), BestComputerCode(owner)})
            AddComponentByCode(pirate->componentSet.get(), code, 0, 0, 0);
        BuildPirateRoute(pirate, star);
        captain->mission = state;
        captains.push_back(captain);
    }
    // The position set next is the last entry of the route, length - 1: a route of 4 gives 3. An
    // empty route would give -1, so it is ruled out here.
    if (captains[0]->RouteLength() < 1) return false;
    captains[0]->SetRouteWord(PirateRoutePositionAt, captains[0]->RouteLength() - 1);
    captains[0]->SetRouteWord(PirateWaitCountAt, 7);
    // The warship is cast to SpaceObject so that both pairs have the same type, as a braced list
    // in a range loop needs.
    for (const auto& [captain, target] : {std::pair{captains[1], freighter}, std::pair{captains[2],
                                                                                static_cast<SpaceObject*>(warship)}}) {
        Destination aim;
        aim.object = target;
        RefreshDestination(&aim);
        captain->destination = aim;
    }
    captains[3]->missionMarks[0] = 1;
    // One bit for each player number: 1 << 1 = 2 marks player 1 as hostile.
    captains[3]->SetHostileMask(1u << 1);
    captains[3]->fightersOut = 1;
    const std::string name = folder + "/pirates_2";
    if (!WriteFile(name + ".sav", SaveBytes()) || !LoadBytes(ReadFile(name + ".sav"))) {
        std::fprintf(stderr, "pirates_2.sav does not load\n");
        return false;
    }
    // The load rebuilt the galaxy: the pirates are found again in their system.
    std::vector<PirateCaptain*> loaded;
    // The earlier captains are gone with the old game, but the star's number still holds. Pirates
    // are known by the class of their commander, and the scan goes through every moving object of
    // the system, so the count below is of all pirates there.
    const StarSystem* const system = GetStarSystem(star);
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (auto* const c = object ? dynamic_cast<PirateCaptain*>(object->commander.get()) : nullptr)
            loaded.push_back(c);
    }
    if (loaded.size() != 4) {
        std::fprintf(stderr, "pirates_2.sav holds %zu pirates\n", loaded.size());
        return false;
    }
    PirateCaptain* const pirate = loaded[0];
    const int32_t length = pirate->RouteLength();
    // One more entry than a route has room for. The true length is put back after the save, so the
    // next file has one wrong value and not two.
    pirate->SetRouteWord(PirateRouteLengthAt, PirateRouteEntries + 1);
    if (!WriteFile(name + "_route_length.sav", SaveBytes())) return false;
    pirate->SetRouteWord(PirateRouteLengthAt, length);
    const int32_t entry = pirate->RouteEntry(0);
    // Word 0 is the first route entry, the one RouteEntry(0) has just read. Planet records count
    // from 0, so the count itself is the first number that names none.
    pirate->SetRouteWord(0, GetPlanetRecordCount());
    if (!WriteFile(name + "_route_entry.sav", SaveBytes())) return false;
    pirate->SetRouteWord(0, entry);
    SpaceObject* const ship = PlayerStarshipAt(GetPlayer(2), 0);
    if (!ship) return false;
    // The ship's own commander is set aside while a pirate's takes its place for one save. It is
    // moved back before the result is looked at, so the ship has it again even if the write
    // failed.
    std::unique_ptr<Commander> captain = std::move(ship->commander);
    ship->commander = std::make_unique<PirateCaptain>(star);
    const bool written = WriteFile(name + "_civilization_pirate.sav", SaveBytes());
    ship->commander = std::move(captain);
    if (!written) return false;
    // The refused files are tried only once all three are written, because a load may disturb the
    // game they are made from.
    for (const char* refused : {"_route_length", "_route_entry", "_civilization_pirate"})
        if (LoadBytes(ReadFile(name + refused + ".sav"))) {
            std::fprintf(stderr, "pirates_2%s.sav loads\n", refused);
            return false;
        }
    return true;
}

// Player 2 holding one artifact of every kind and a random-event cycle under way; and a save the
// load must refuse, an artifact serial that names no kind.
bool WriteArtifactSeeds(const std::string& folder) {
    bench::StartGame(0, 2, 908);
    Player* const holder = GetPlayer(2);
    if (!holder) return false;
    for (int32_t serial = 0; serial < GetArtifactCount(); ++serial) AddUnitArtifact(holder, serial);
    // Equal counts show that every kind was really added and none was turned away.
    if (UnitArtifactCount(holder) != GetArtifactCount()) return false;
    // 0x0A5 sets bits 0, 2, 5 and 7, so the mask is neither empty nor full. It is cleared right
    // after the save, before the load, so the value set by hand does not linger.
    RandomEventMask = 0x0A5;
    const bool written = WriteFile(folder + "/artifacts_2.sav", SaveBytes());
    RandomEventMask = 0;
    if (!written || !LoadBytes(ReadFile(folder + "/artifacts_2.sav"))) {
        std::fprintf(stderr, "artifacts_2.sav does not load\n");
        return false;
    }
    // The load made the game anew: its player 2 is another record.
    Player* const loaded = GetPlayer(2);
    if (!loaded || UnitArtifactCount(loaded) != GetArtifactCount()) return false;
    // Serials run from 0 to the count less one, so the count itself is the first that names no
    // kind. Only the last artifact held is changed.
    loaded->artifacts->back() = static_cast<uint8_t>(GetArtifactCount());
    if (!WriteFile(folder + "/artifacts_2_kind.sav", SaveBytes())) return false;
    if (LoadBytes(ReadFile(folder + "/artifacts_2_kind.sav"))) {
        std::fprintf(stderr, "artifacts_2_kind.sav loads\n");
        return false;
    }
    return true;
}

// A computer's home site with its freighter, one of its resource systems worked by a pirate the
// Dealer fitted, and a computer at war with a target world chosen. Then the saves the load must
// refuse: a freighter count unlike the sites', a site's pirate that is a civilization's ship, a
// war mission that is neither an attack nor a capture.
bool WriteDealerSeeds(const std::string& folder) {
    bench::StartGame(0, 3, 908);
    Player* const owner = GetPlayer(2);
    Player* const enemy = GetPlayer(3);
    World* const home = owner ? static_cast<World*>(PlayerWorldAt(owner, 0)) : nullptr;
    World* const target = enemy ? static_cast<World*>(PlayerWorldAt(enemy, 0)) : nullptr;
    if (!home || !target) return false;
    int32_t resource = -1;
    // Looks for a system without a world or an owner and gives it to the home world. If the gift
    // does not take, the owner check leaves resource at -1 and the search goes on.
    for (int32_t s = 0; s < GetStarCount() - 1 && resource < 0; ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (!system || SystemHasWorld(system) || StarSystemOwner(system)) continue;
        WorldAddStarSystem(home, s, nullptr);
        if (StarSystemOwner(system) == owner->id) resource = s;
    }
    if (resource < 0) return false;
    if (!GetPirateRaid(resource)) PirateRaidAdd(resource, home, 0, nullptr);
    FitPirateShip(GetPirateRaid(resource), nullptr);
    const int32_t homeStar = home->GetStarIndex();
    if (!GetPirateRaid(homeStar)) PirateRaidAdd(homeStar, home, 1, nullptr);
    PlaceSiteFreighter(GetPirateRaid(homeStar));
    // Both placements are confirmed before saving; a seed without its site pirate or its freighter
    // would still load but test much less.
    if (!GetPirateRaid(resource)->pirate.Get() || !GetPirateRaid(homeStar)->freighter) return false;
    // War is set in both directions, as each player keeps its own relations.
    SetRelation(owner->relations.get(), enemy->id, RelationAtWar);
    SetRelation(enemy->relations.get(), owner->id, RelationAtWar);
    // The target is stored as the star's number plus one, so star 6 is kept as 7.
    owner->warTargetSystem = static_cast<int16_t>(target->GetStarIndex() + 1);
    owner->warMissionKind = MissionAttack;
    const std::string name = folder + "/dealer_3";
    if (!WriteFile(name + ".sav", SaveBytes()) || !LoadBytes(ReadFile(name + ".sav"))) {
        std::fprintf(stderr, "dealer_3.sav does not load\n");
        return false;
    }
    // Loading alone is not enough for this seed: the rebuilt game must still have the pirate and
    // the freighter at their sites. The star numbers remain good after the load, while home, owner
    // and enemy do not.
    PirateRaid* const site = GetPirateRaid(resource);
    if (!site || !site->pirate.Get() || !GetPirateRaid(homeStar)->freighter) {
        std::fprintf(stderr, "dealer_3.sav lost its site pirate or freighter\n");
        return false;
    }
    // The counter is raised without adding a freighter, so it disagrees with the sites by exactly
    // one. It is lowered again for the saves that follow.
    ++PirateFreighterCount;
    if (!WriteFile(name + "_freighter_count.sav", SaveBytes())) return false;
    --PirateFreighterCount;
    SpaceObject* const pirate = site->pirate.Get();
    // A ship of player 2 takes the pirate's place at the site for one save, and the real pirate is
    // then put back.
    site->pirate.Set(PlayerStarshipAt(GetPlayer(2), 0));
    if (!WriteFile(name + "_civilization_site_pirate.sav", SaveBytes())) return false;
    site->pirate.Set(pirate);
    Player* const loadedOwner = GetPlayer(2);
    loadedOwner->warMissionKind = MissionPatrol;
    if (!WriteFile(name + "_war_mission.sav", SaveBytes())) return false;
    loadedOwner->warMissionKind = MissionAttack;
    for (const char* refused : {"_freighter_count", "_civilization_site_pirate", "_war_mission"})
        if (LoadBytes(ReadFile(name + refused + ".sav"))) {
            std::fprintf(stderr, "dealer_3%s.sav loads\n", refused);
            return false;
        }
    return true;
}

// Boots once and then works through the seeds one game after another; the first failure ends the
// whole run and leaves the files written so far. The calls do not hand anything to each other, as
// each writer starts its own game.
bool WriteSeeds(const std::string& folder) {
    if (!bench::Boot()) return false;
    for (int32_t civilizations : {2, 5, 8}) {
        bench::StartGame(0, civilizations, static_cast<uint32_t>(900 + civilizations));
        const std::string name = folder + "/new_game_" + std::to_string(civilizations);
        if (!WriteFile(name + ".sav", SaveBytes())) return false;
        // Each block after the object section alone, behind its number, over the numbering the
        // whole save just made.
        for (const SaveBlock& block : SaveBlocks) {
            if (block.number < 5) continue;
            // Starts the file with a single byte, the block's number; the writer then adds the
            // block's fields behind it.
            std::vector<uint8_t> bytes{static_cast<uint8_t>(block.number)};
            FieldWriter io(&bytes);
            block.save(io);
            if (!WriteFile(name + "_block" + std::to_string(block.number) + ".sav", bytes)) return false;
        }
    }
    // A game whose home world holds facilities and terraforming and whose scout tows a ship.
    bench::StartGame(0, 2, 902);
    SpaceObject* const home = PlayerWorldAt(GetPlayer(1), 0);
    for (const char* code : {"Lab", "NaFa", "SMFa", "Terr"})
        AddComponentByCode(home->componentSet.get(), code, 0, 0, 0);
    SpaceObject* const scout = PlayerStarshipAt(GetPlayer(1), 0);
    const int32_t beam = AddComponentByCode(scout->componentSet.get(), "TrBe", 0, 0, 0);
    Component* const c = GetComponent(scout->componentSet.get(), beam);
    if (!c) return false;
    // The beam is linked to player 2's first ship, so the save holds a reference from one
    // civilization's component to another's ship.
    c->linkedObject = PlayerStarshipAt(GetPlayer(2), 0);
    if (!WriteFile(folder + "/build_orders_2.sav", SaveBytes())) return false;
    // And two the load must refuse: a research count off by one, a beam holding a world.
    ++home->componentSet->research;
    if (!WriteFile(folder + "/build_orders_2_research_count.sav", SaveBytes())) return false;
    // Put back before the next change, so the second refused save differs only in what the beam
    // holds. That last change needs no undoing, as a new game follows.
    --home->componentSet->research;
    c->linkedObject = PlayerWorldAt(GetPlayer(2), 0);
    if (!WriteFile(folder + "/build_orders_2_tractor_world.sav", SaveBytes())) return false;
    // Every world's queue full, the last order of each with a long month figure.
    bench::StartGame(0, 2, 903);
    for (int32_t p = 1; p <= 2; ++p)
        for (int32_t w = 0; w < PlayerWorldCount(GetPlayer(p)); ++w) {
            World* const world = static_cast<World*>(PlayerWorldAt(GetPlayer(p), w));
            BuildQueue* const queue = &world->productionQueue;
            for (const char* code : {"Lab", "NaFa", "SMFa", "AsPo", "Cit2", "Lab"})
                QueueInsertItem(queue, BuildQueueSize, FindTechnologyItem(code), 5, 0, 0);
            // A very large figure that still fits a signed 32-bit number, whose limit is
            // 2147483647. The view is filled after it is set, so it is made from the long figure.
            queue->entries[BuildQueueSize - 1].workLeft = 2000000000;
            FillQueueView(queue);
            queue->flags = QueueTellWhenEmpty;
            // Counting from 0, 5 is the sixth and last of the orders just inserted.
            queue->selected = 5;
        }
    if (!WriteFile(folder + "/full_queues_2.sav", SaveBytes())) return false;
    // The whole saves meant to load must load: a seed the game refuses only tests the refusal.
    for (const char* name : {"new_game_2", "new_game_5", "new_game_8", "build_orders_2", "full_queues_2"})
        if (!LoadBytes(ReadFile(folder + "/" + name + ".sav"))) {
            std::fprintf(stderr, "%s.sav does not load\n", name);
            return false;
        }
    if (!WriteStarshipSeeds(folder)) return false;
    if (!WriteBattleSeeds(folder)) return false;
    if (!WriteFleetSeeds(folder)) return false;
    if (!WriteTravelSeeds(folder)) return false;
    if (!WriteNavigationSeeds(folder)) return false;
    if (!WriteCivilianSeeds(folder)) return false;
    // Every kind of monster awake at a planet of its own, one of them hurt and one dying; and a
    // save the load must refuse, a monster past full damage.
    bench::StartGame(0, 2, 904);
    PlaceRelics();
    std::vector<Sentry*> monsters;
    // Goes through the planets that already have a sentry and gives them kinds 1 to 8 in turn, so
    // the third such planet gets kind 3 whatever it had. The loop ends when all eight are used or
    // the planets run out.
    for (int32_t i = 0, kind = 0; i < GetPlanetRecordCount() && kind < 8; ++i) {
        PlanetRecord* const record = GetPlanetRecord(i);
        if (record->sentryKind == 0) continue;
        record->sentryKind = static_cast<uint8_t>(++kind);
        record->sentriesTriggered = record->sentriesAwake = 1;
        SpawnSentries(i);
        for (int32_t m = 0; m < PtrListCount(&record->sentries); ++m)
            monsters.push_back(PtrListGetPtr<Sentry>(&record->sentries, m));
    }
    // With fewer than eight monsters not every kind can be there, so the seed is given up. The
    // check also covers the two entries used next.
    if (monsters.size() < 8) return false;
    monsters[0]->damage = 40;
    monsters[1]->lifeState = LifeBeingDestroyed;
    if (!WriteFile(folder + "/monsters_2.sav", SaveBytes())) return false;
    // Full damage is 100, so 101 is the first value past it. No load has come in between, so the
    // pointers gathered above are still good.
    monsters[0]->damage = 101;
    if (!WriteFile(folder + "/monsters_2_damage.sav", SaveBytes())) return false;
    // Debris lying at a home world with money and an artifact, one at a ship with money only and a
    // retired one; and a save the load must refuse, debris holding 65535.
    bench::StartGame(0, 2, 905);
    // The artifact is given to player 2 before debris is left at its home world, so that it is
    // there to be part of it.
    AddUnitArtifact(GetPlayer(2), 1);
    Debris* const rich = LeaveDebris(PlayerWorldAt(GetPlayer(2), 0), 700);
    // 65534 is the largest amount below the 65535 that the refused save uses, so the pair tests
    // both sides of the limit.
    Debris* const plain = LeaveDebris(PlayerStarshipAt(GetPlayer(1), 0), 65534);
    RecycleDebris(LeaveDebris(PlayerStarshipAt(GetPlayer(2), 0), 5));
    if (!rich || !plain) return false;
    if (!WriteFile(folder + "/debris_2.sav", SaveBytes()) || !LoadBytes(ReadFile(folder + "/debris_2.sav"))) {
        std::fprintf(stderr, "debris_2.sav does not load\n");
        return false;
    }
    // The load made the debris anew, so it is fetched by number and not through the earlier
    // pointers.
    GetDebris(0)->money = 65535;
    if (!WriteFile(folder + "/debris_2_money.sav", SaveBytes())) return false;
    if (!WriteServiceSeeds(folder)) return false;
    if (!WriteArtifactSeeds(folder)) return false;
    if (!WriteOrdnanceSeeds(folder)) return false;
    if (!WritePirateSeeds(folder)) return false;
    if (!WriteDealerSeeds(folder)) return false;
    if (!WriteMissionSeeds(folder)) return false;
    return WriteWarMissionSeeds(folder);
}

}  // namespace

// With the seeds flag the program writes the files and leaves before the benchmark library is
// started. What follows the equals sign is the folder, so --write-seeds=out writes into out. The
// exit code is 0 only if every seed was written, and EndGame runs even after a failure.
int main(int argc, char** argv) {
    constexpr const char* SeedsFlag = "--write-seeds=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], SeedsFlag, std::strlen(SeedsFlag)) == 0) {
            const bool written = WriteSeeds(argv[i] + std::strlen(SeedsFlag));
            EndGame();
            return written ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndGame();
    return 0;
}
