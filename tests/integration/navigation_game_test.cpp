// A new game on the booted engine: the human's scout is sent to another planet of its home system,
// and cruises to another star, at each game speed. Whatever the number of frames a date unit is
// shown in, the ship stands on the same committed points, ends on its goal in the goal's system,
// and its owner's presence agrees with a recount of the owner's units.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "engine/app.h"
#include "engine/trig.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/object_list.h"
#include "galaxy/stars.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "ui/page_manager.h"

namespace {

struct Trip {
    std::vector<std::pair<int32_t, int32_t>> committed;  // the scout's point at each date unit's start
    int32_t endX = 0, endY = 0, endStar = -1;
    int32_t goalX = 0, goalY = 0;
    int32_t endKind = -1;
    bool presenceAgrees = false;
};

// Units of the player by star, as the presence list should count them.
std::map<int32_t, int32_t> RecountPresence(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (const PtrList* list : {&player->worlds, &player->starships, &player->freighters, &player->colonyShips})
        for (int32_t i = 0; i < PtrListCount(list); ++i)
            if (const auto* unit = PtrListGetPtr<SpaceObject>(list, i)) ++counts[unit->GetStarIndex()];
    return counts;
}

std::map<int32_t, int32_t> PresenceOf(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < PtrListCount(&player->presenceStars); ++i)
        counts[static_cast<int32_t>(PtrListGetAt(&player->presenceStars, i))] =
            player->presenceCounts[static_cast<size_t>(i)];
    return counts;
}

// The farthest other planet of the scout's system.
SpaceObject* OtherPlanet(const Starship* scout) {
    const StarSystem* const system = GetStarSystem(scout->GetStarIndex());
    SpaceObject* best = nullptr;
    int32_t bestDistance = -1;
    for (int32_t i = 0; system && i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!IsLiveObject(o) || !IsKind(o, "Planet") || o == scout->objectBeneath) continue;
        const int32_t d = DistanceBetween(scout, o);
        if (d > bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

// A new game of that seed whose human home system has a planet besides the home world: its
// scout and that planet; none otherwise (the game is ended then).
std::pair<Starship*, SpaceObject*> StartGame(uint32_t seed) {
    ResetForNewGame();
    testgame::GenerateGame(2, seed);
    Player* const human = GetPlayer(HumanPlayerId);
    Starship* const scout = human ? AsStarship(PlayerStarshipAt(human, 0)) : nullptr;
    SpaceObject* const planet = scout ? OtherPlanet(scout) : nullptr;
    if (!planet) {
        testgame::EndStartedGame();
        return {nullptr, nullptr};
    }
    ResearchSuspended = 1;  // no research prompt holds the date units
    StarshipUpdateDesignRecord(scout);
    scout->awaitsConfiguration = 0;
    // Without a captain no mission sends the ship elsewhere and no prompt holds the date units:
    // the shell's date pass runs its navigator.
    scout->commander.reset();
    // The Dealer places no pirates or freighters across the trips.
    GetPlayer(0)->updateMark = UINT32_MAX;
    return {scout, planet};
}

struct Start {
    int32_t x, y, heading, star;
};

Destination PlaceOf(SpaceObject* object) {
    Destination goal;
    goal.object = object;
    object->GetPosition(&goal.x, &goal.y);
    goal.star = object->GetStarIndex();
    return goal;
}

// From the same start at that game speed to the goal by the order kind, recording the committed
// points.
Trip Fly(Starship* scout, const Destination& goal, int32_t kind, const Start& start, uint8_t speed) {
    Trip trip;
    Navigator* const nav = scout->navigator.get();
    scout->SetPosition(start.x, start.y);
    if (start.star != scout->GetStarIndex()) scout->SpaceObjectChangeStar(start.star);
    nav->heading = start.heading;
    NavigatorStop(nav, scout);
    GameSpeed = speed;
    trip.goalX = goal.x;
    trip.goalY = goal.y;
    SetNavOrder(nav, kind, goal);
    uint32_t lastStart = CurrentDate.periodStartTime;
    const uint32_t until = GetCurrentDate() + 1200;
    for (int i = 0; i < 15000 && GetCurrentDate() < until; ++i) {
        HideTextBox();
        if (AttentionKind != 0) {
            CloseModalPopup(0);
            PlatformInjectKey(KeySpace, true, 0);
            PlatformInjectKey(KeySpace, false, 0);
        }
        headless::StepFrames(1);
        if (CurrentDate.periodStartTime != lastStart && PromptState.state == PromptIdle) {
            lastStart = CurrentDate.periodStartTime;
            trip.committed.push_back({scout->x, scout->y});
            if (nav->orderKind == NavOrderFullStop && nav->requested.serial == nav->destination.serial) break;
        }
    }
    trip.endX = scout->x;
    trip.endY = scout->y;
    trip.endStar = scout->GetStarIndex();
    trip.endKind = nav->orderKind;
    const Player* const human = GetPlayer(scout->owner);
    trip.presenceAgrees = RecountPresence(human) == PresenceOf(human);
    return trip;
}

// Boots the game and starts the first seed whose human scout has another planet at home.
std::pair<Starship*, SpaceObject*> BootAndStart() {
    if (!headless::BootGame()) return {nullptr, nullptr};
    headless::StepFrames(2);
    HideTextBox();
    std::pair<Starship*, SpaceObject*> game{nullptr, nullptr};
    for (uint32_t seed = 57; seed < 90 && !game.first; ++seed) game = StartGame(seed);
    return game;
}

// The same order from the same start at game speeds 0, 1 and 2: each trip ends on the goal in
// its system with the order done and presence right, and whatever the frames between them, the
// date units commit the same points once the ship moves (the order may be taken a date unit
// later in the speed's rhythm).
void ExpectTheSameTripAtEverySpeed(Starship* scout, const Destination& goal, int32_t kind, const Start& start) {
    std::vector<Trip> trips;
    for (const uint8_t speed : {0, 1, 2}) {
        trips.push_back(Fly(scout, goal, kind, start, speed));
        const Trip& t = trips.back();
        SCOPED_TRACE(speed);
        EXPECT_GT(t.committed.size(), 10u);
        EXPECT_EQ(t.endX, t.goalX);
        EXPECT_EQ(t.endY, t.goalY);
        EXPECT_EQ(t.endStar, goal.star);
        EXPECT_EQ(t.endKind, NavOrderFullStop);
        EXPECT_TRUE(t.presenceAgrees);
    }
    const auto moving = [&start](const Trip& t) {
        std::vector<std::pair<int32_t, int32_t>> points = t.committed;
        while (!points.empty() && points.front() == std::pair{start.x, start.y}) points.erase(points.begin());
        return points;
    };
    EXPECT_GT(moving(trips[0]).size(), 5u);
    EXPECT_EQ(moving(trips[1]), moving(trips[0]));
    EXPECT_EQ(moving(trips[2]), moving(trips[0]));
}

void EndTrips() {
    GameSpeed = 2;
    ResearchSuspended = 0;
    testgame::EndStartedGame();
    CloseModalPopup(0);
    Shutdown();
}

TEST(NavigationGame, AGoToLandsOnTheSamePointsAtEveryGameSpeed) {
    const auto [scout, planet] = BootAndStart();
    ASSERT_NE(scout, nullptr);
    // Turned away from the planet, so the trip begins with turning.
    int32_t px = 0, py = 0;
    planet->GetPosition(&px, &py);
    const Start start{scout->x, scout->y,
                      DegreesToAngle(WrapDegrees(Atan2Deg(scout->x, scout->y, px, py) + 120)),
                      scout->GetStarIndex()};
    ExpectTheSameTripAtEverySpeed(scout, PlaceOf(planet), NavOrderGoTo, start);
    EndTrips();
}

// The nearest other star to the scout's system: the cruise's goal is its sun.
SpaceObject* NearestOtherSun(const Starship* scout) {
    const int32_t home = scout->GetStarIndex();
    SpaceObject* best = nullptr;
    int32_t bestDistance = INT32_MAX;
    for (int32_t star = 0; star < GetStarTableCount(); ++star) {
        SpaceObject* const sun = GetSunObject(star);
        if (star == home || !sun) continue;
        const int32_t d = DistanceBetween(scout, sun);
        if (d < bestDistance) {
            bestDistance = d;
            best = sun;
        }
    }
    return best;
}

TEST(NavigationGame, ACruiseToAnotherSystemLandsOnTheSamePointsAtEveryGameSpeed) {
    Starship* const scout = BootAndStart().first;
    ASSERT_NE(scout, nullptr);
    SpaceObject* const sun = NearestOtherSun(scout);
    ASSERT_NE(sun, nullptr);
    // Beside the sun, not on it: a cruise goes to a point.
    Destination goal = PlaceOf(sun);
    goal.object = nullptr;
    goal.x += 300;
    const Start start{scout->x, scout->y, scout->navigator->heading, scout->GetStarIndex()};
    ExpectTheSameTripAtEverySpeed(scout, goal, NavOrderCruiseTo, start);
    EndTrips();
}

}  // namespace
