// World governors, the yearly builds and a pirate in the real game, played by the computer: a
// 150-star game of 8 civilizations orders and builds ships over twelve years with every current
// build order naming an item type; a pirate placed in a computer's world-less
// system tours its bodies and, once a World is founded there, flies out and vanishes unheard; a
// computer that knows mines orders them in a planning turn and its world lays them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../bench/long_game.h"
#include "combat/mines.h"
#include "command/ship_captain.h"
#include "galaxy/object_registry.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "support/headless.h"
#include "support/queued_news.h"
#include "technology/component_set.h"
#include "technology/research.h"
#include "technology/technology_item.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();

struct Totals {
    int32_t worlds = 0, ships = 0, facilities = 0;
};

Totals Count() {
    Totals t;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const player = GetPlayer(id);
        if (!player) continue;
        t.worlds += PlayerWorldCount(player);
        t.ships += PlayerStarshipCount(player);
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
            if (const SpaceObject* const w = PlayerWorldAt(player, i); w && w->componentSet)
                t.facilities += w->componentSet->research + w->componentSet->riches + w->componentSet->production;
    }
    return t;
}

class GovernorsGame : public ::testing::Test {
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
};

TEST_F(GovernorsGame, TwelveYearsOfComputerPlayOrderShipsWithEveryOrderAnItemType) {
    longgame::Start({3, 8, 5101});
    const Totals before = Count();
    std::set<std::string> improvements, planned;
    std::string faults;
    std::string why;
    ASSERT_TRUE(longgame::PlayUntil(
        12 * longgame::DateUnitsPerYear,
        [&](double) {
            for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
                for (int32_t i = 0; GetPlayer(id) && i < PlayerWorldCount(GetPlayer(id)); ++i) {
                    const SpaceObject* const unit = PlayerWorldAt(GetPlayer(id), i);
                    if (!unit || unit->kindLetter != 'w') continue;
                    const char* const order = static_cast<const World*>(unit)->pendingItem;
                    if (!order) continue;
                    const TechnologyItem* const item = FindTechnologyItem(order);
                    if (!item) faults += std::string(unit->GetName()) + " orders " + order + "; ";
                    const std::string category = item ? item->CategoryName() : "";
                    if (category == "Research" || category == "Riches" || category == "Production" ||
                        category == "Wonder" || std::string(order) == "Terr")
                        improvements.insert(order);
                    else
                        planned.insert(order);
                }
        },
        &why))
        << why;
    EXPECT_EQ(faults, "");
    const Totals after = Count();
    // A Scout hull is 10 to 12 years of a home world's work, and starting worlds carry too few
    // components to count as developed, so twelve years bring the fleets their first ships but
    // rarely an improvement: only the ships are asserted.
    EXPECT_GT(after.ships, before.ships);
    EXPECT_FALSE(planned.empty()) << "no planning turn placed an order";
    std::printf("worlds %d -> %d, ships %d -> %d, facilities %d -> %d, %zu improvement orders seen\n", before.worlds,
                after.worlds, before.ships, after.ships, before.facilities, after.facilities, improvements.size());
}

TEST_F(GovernorsGame, AComputerThatKnowsMinesLaysThemWithinItsPlanningTurns) {
    longgame::Start({0, 2, 5103});
    // Above the lowest skill a young world's three components are enough to lay mines.
    const int16_t skill = ComputerSkill;
    SetComputerSkill(2);
    Player* computer = nullptr;
    for (int32_t id : longgame::LivePlayers())
        if (id != HumanPlayerId) computer = GetPlayer(id);
    ASSERT_NE(computer, nullptr);
    MarkTechnologyItemKnown(computer->research.get(), FindTechnologyItem("NuMn")->serial);
    const std::string mines = BestTechOfKind(computer, "NuMn", nullptr);
    const int32_t home = PlayerWorldAt(computer, 0)->GetStarIndex();
    ASSERT_TRUE(LayMinesInSystem(home, computer->id));
    const auto laid = [&] {
        int32_t n = 0;
        for (int32_t s = 0; s + 1 < GetStarCount(); ++s)
            if (StarSystemOwner(GetStarSystem(s)) == computer->id) n += GetStarSystem(s)->mineCount;
        return n;
    };
    int32_t ordered = 0;
    std::string why;
    for (int32_t year = 1; year <= 60 && laid() == 0; ++year)
        ASSERT_TRUE(longgame::PlayUntil(
            year * longgame::DateUnitsPerYear,
            [&](double) {
                for (int32_t i = 0; i < PlayerWorldCount(computer); ++i)
                    if (const World* const w = PlayerWorldObjectAt(computer, i);
                        w && w->pendingItem && mines == w->pendingItem)
                        ++ordered;
            },
            &why))
            << why;
    SetComputerSkill(skill);
    EXPECT_GT(ordered, 0);
    EXPECT_GT(laid(), 0);
    std::printf("mines laid by %s, %d date units with the order standing\n", CurrentDateText(), ordered);
}

TEST_F(GovernorsGame, APirateToursAWorldlessSystemAndLeavesOnceAWorldIsFounded) {
    longgame::Start({0, 2, 5102});
    // A star with at least two free planets and no world, handed to the second civilization.
    int32_t star = -1;
    std::vector<int32_t> planets;
    for (int32_t s = 0; s < GetStarCount() - 1 && star < 0; ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (!system || SystemHasWorld(system) || StarSystemOwner(system)) continue;
        planets.clear();
        for (int32_t r = 0; r < GetPlanetRecordCount(); ++r) {
            const PlanetRecord* const record = GetPlanetRecord(r);
            if (record->starIndex == s && record->object && record->object->kindLetter == 'p') planets.push_back(r);
        }
        if (planets.size() >= 2) star = s;
    }
    ASSERT_GE(star, 0);
    Player* const owner = GetPlayer(2);
    ASSERT_NE(owner, nullptr);
    StarSetOwner(GetStarObject(star), 2, 0);
    // Explored by all: no explorer calls there, and the pirate has the system to itself.
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (GetPlayer(id)) StarSystemExploredBy(GetStarSystem(star), id, 1);
    int32_t sx = 0, sy = 0;
    GetSunObject(star)->GetPosition(&sx, &sy);
    Starship* const pirate = StarshipInit("Pirate", 0, star, sx + 3000, sy, 1, 0, 0);
    ComponentSet* const set = pirate->componentSet.get();
    for (const char* code : {BestGeneratorCode(owner), BestDriveCode(owner), BestComputerCode(owner)})
        AddComponentByCode(set, code, 0, 0, 0);
    auto* const captain = dynamic_cast<PirateCaptain*>(pirate->commander.get());
    ASSERT_NE(captain, nullptr);

    std::set<int32_t> positions;
    std::string why;
    const uint32_t start = GetCurrentDate();
    const uint32_t pirateSerial = pirate->serial;
    ASSERT_TRUE(longgame::PlayUntil(
        start + 400,
        [&](double) {
            if (ObjectBySerial(pirateSerial) == pirate) positions.insert(captain->RouteWord(20));
        },
        &why))
        << why;
    ASSERT_TRUE(IsLiveObject(pirate));
    EXPECT_GE(captain->RouteLength(), 2);
    EXPECT_GE(positions.size(), 2u) << "the pirate stayed at its first stop";
    EXPECT_NE(captain->mission, PirateLeaving);

    testnews::TakeQueuedTexts();
    auto* const world = new World(2, 0, planets[0], 0, 0);
    PersonnelAdd(&world->population, PersonnelUnskilled, 100);
    const std::string pirateName = pirate->GetName();
    const uint32_t serial = pirate->serial;
    bool left = false;
    std::string news;
    ASSERT_TRUE(longgame::PlayUntil(
        GetCurrentDate() + 600,
        [&](double) {
            // The pirate may be gone by now: found again by its serial.
            const SpaceObject* const ship = ObjectBySerial(serial);
            left = left || (ship && ship->commander && ship->commander->mission == PirateLeaving);
            news += testnews::TakeQueuedTexts();
        },
        &why))
        << why;
    EXPECT_TRUE(left);
    EXPECT_FALSE(IsLiveObject(ObjectBySerial(serial))) << "the pirate is still in the system";
    EXPECT_EQ(news.find(pirateName), std::string::npos) << news;
}

// Each date unit's route position and wait count as the game leaves them.
struct TourStep {
    int32_t position, entry, wait;
    bool over;
};

TEST_F(GovernorsGame, APirateWaitsTenDateUnitsOverEachPlanetAndPassesTheSunOnItsNextStep) {
    longgame::Start({0, 2, 5102});
    int32_t star = -1;
    for (int32_t s = 0; s < GetStarCount() - 1 && star < 0; ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (!system || SystemHasWorld(system) || StarSystemOwner(system)) continue;
        int32_t planets = 0;
        for (int32_t r = 0; r < GetPlanetRecordCount(); ++r) {
            const PlanetRecord* const record = GetPlanetRecord(r);
            planets += record->starIndex == s && record->object && record->object->kindLetter == 'p';
        }
        if (planets >= 2) star = s;
    }
    ASSERT_GE(star, 0);
    Player* const owner = GetPlayer(2);
    StarSetOwner(GetStarObject(star), 2, 0);
    int32_t sx = 0, sy = 0;
    GetSunObject(star)->GetPosition(&sx, &sy);
    Starship* const pirate = StarshipInit("Pirate", 0, star, sx + 3000, sy, 1, 0, 0);
    for (const char* code : {BestGeneratorCode(owner), BestDriveCode(owner), BestComputerCode(owner)})
        AddComponentByCode(pirate->componentSet.get(), code, 0, 0, 0);
    auto* const captain = dynamic_cast<PirateCaptain*>(pirate->commander.get());
    ASSERT_NE(captain, nullptr);

    std::vector<TourStep> steps;
    std::string why;
    ASSERT_TRUE(longgame::PlayUntil(
        GetCurrentDate() + 160,
        [&](double) {
            TourStep step{captain->RouteWord(PirateRoutePositionAt), -2, captain->RouteWord(PirateWaitCountAt),
                          false};
            if (captain->RouteLength() > 0) step.entry = captain->RouteEntry(step.position);
            if (step.entry >= 0) step.over = GetPlanetBeneath(pirate) == GetPlanetRecord(step.entry)->object;
            steps.push_back(step);
        },
        &why))
        << why;
    ASSERT_EQ(captain->mission, PiratePatrolling);
    int32_t sunsPassed = 0, planetsPassed = 0;
    for (size_t d = 1; d < steps.size(); ++d) {
        const TourStep& left = steps[d - 1];
        if (left.entry == -1) EXPECT_TRUE(left.wait == 0 || left.wait == 10) << "the sun's wait counted down at " << d;
        if (steps[d].position == left.position) continue;
        if (left.entry == -1) {
            // The course was set on the step before: the sun is passed on the next one.
            EXPECT_EQ(left.wait, 10) << d;
            ++sunsPassed;
            continue;
        }
        // Ten steps over the planet: nine seen counting down from 9, the tenth moving on.
        ASSERT_GE(d, 10u);
        for (int32_t k = 1; k <= 9; ++k) {
            const TourStep& before = steps[d - static_cast<size_t>(k)];
            EXPECT_EQ(before.position, left.position) << d;
            EXPECT_TRUE(before.over) << d << " " << k;
            EXPECT_EQ(before.wait, k) << d;
        }
        EXPECT_EQ(steps[d - 10].wait, 10) << d;
        ++planetsPassed;
    }
    EXPECT_GE(sunsPassed, 1);
    EXPECT_GE(planetsPassed, 2);
}

}  // namespace
