// A starship's date unit in a started new game: arrival at an own world with money aboard, the
// crew automation, turn rates, the crew request, the upkeep of unpaid crews and the crew ratings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/new_game_fixture.h"
#include "../support/picture_setup.h"
#include "../support/queued_news.h"
#include "../technology/technology_fixture.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_experience.h"
#include "galaxy/starship_limbo.h"
#include "galaxy/world.h"
#include "players/player_services.h"
#include "players/players.h"
#include "shell/galaxy_generation.h"
#include "shell/galaxy_grid.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/hulls.h"

namespace {

// A bit of Player::automationBits. With it set, an empty ship over an own world takes a crew from
// that world at its tick.
constexpr uint32_t CrewAutomation = 32;

// Starts a complete new game for each test from one fixed galaxy seed, with player 1 as the human
// and player 2 as the computer. Tests either use the scout that begins above the human's home
// world or put further ships well away from it with ShipAway.
class StarshipDateUnit : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        BuildUiColours();
        picturesetup::SetUpGalaxyPicture();
        UpdateNewGameLabels();
        testgame::AllowEverySpeakerStyle();
        testgame::ShortShipNameLists();
        ResetGalaxy();
        GalaxySeed = 4242;
        // Both choices, the seed and the shortened name lists are in place before GenerateGalaxy
        // and Genesis, which build the game the lookups below rely on.
        SetChoiceIndex(GetStarCountChoice(), 0);
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        GenerateGalaxy(nullptr);
        PlayerCount = 3;
        Genesis();
        human = GetPlayer(1);
        computer = GetPlayer(2);
        ASSERT_NE(human, nullptr);
        ASSERT_NE(computer, nullptr);
        ASSERT_EQ(PlayerWorldCount(human), 1);
        ASSERT_EQ(PlayerStarshipCount(human), 1);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        scout = static_cast<Starship*>(PlayerStarshipAt(human, 0));
        // The arrival and crew tests need the scout to begin directly above home.
        ASSERT_EQ(GetPlanetBeneath(scout), home);
        ASSERT_GE(home->PopulationCount(), 51);
        // Automation starts switched off, so a test sees just the automation it turns on itself.
        human->automationBits = 0;
        // Drops the news queued while the game was set up; later reads then return what the test
        // caused.
        testnews::TakeQueuedTexts();
    }
    void TearDown() override {
        testgame::EndStartedGame();
        for (auto& list : ShipNameLists) list.clear();
    }
    // A ship of the owner far from any world of the home system.
    Starship* ShipAway(int8_t owner, int32_t hull) {
        int32_t x = 0, y = 0;
        home->GetPosition(&x, &y);
        Starship* const ship = StarshipInit("Far", owner, home->GetStarIndex(), x + 3000, y + 3000, hull, 0, 0);
        // Refreshes the object beneath for the new position, so that the check below and the first
        // tick see open space.
        ship->UpdateObjectBeneath();
        EXPECT_EQ(GetPlanetBeneath(ship), nullptr);
        return ship;
    }
    // Empties every kind of personnel before setting these two. A test that wants another kind
    // aboard has to set it after this call, or it is wiped.
    static void SetCrew(Starship* ship, int32_t unskilled, int32_t navy = 0) {
        std::fill(std::begin(ship->crew), std::end(ship->crew), 0);
        ship->crew[PersonnelUnskilled] = unskilled;
        ship->crew[3] = navy;
    }

    Player* human = nullptr;
    Player* computer = nullptr;
    World* home = nullptr;
    Starship* scout = nullptr;
};

TEST_F(StarshipDateUnit, MoneyAboardIsPaidOnceAtAnOwnWorldAndAgainOnlyWhileTheCrewIsEmpty) {
    const int32_t cash = human->cash;
    scout->resourcesAboard = 300;
    scout->Tick();
    EXPECT_EQ(human->cash, cash + 300);
    EXPECT_EQ(scout->resourcesAboard, 0);
    // The tick remembers the world it arrived at; the next tick over the same world is then no new
    // arrival.
    EXPECT_EQ(scout->lastPlanetBeneath, home);

    // Still over the same world: no second arrival.
    scout->resourcesAboard = 300;
    scout->Tick();
    EXPECT_EQ(human->cash, cash + 300);
    EXPECT_EQ(scout->resourcesAboard, 300);

    // Without a crew the ship arrives at every tick.
    SetCrew(scout, 0);
    scout->Tick();
    // The 300 left aboard by the previous tick are paid now: 300 + 300 = 600 in all.
    EXPECT_EQ(human->cash, cash + 600);
    scout->resourcesAboard = 300;
    scout->Tick();
    EXPECT_EQ(human->cash, cash + 900);

    // A disbanded ship's mark is no money; nor is money paid away from home.
    scout->resourcesAboard = 0xFFFF;
    // The crew is still empty, so this tick would pay like the two before it; the mark alone
    // prevents it, and 65535 added to the cash would show at once.
    scout->Tick();
    EXPECT_EQ(human->cash, cash + 900);
    Starship* const far = ShipAway(1, 0);
    far->resourcesAboard = 300;
    far->Tick();
    EXPECT_EQ(human->cash, cash + 900);
    EXPECT_EQ(far->resourcesAboard, 300);
}

TEST_F(StarshipDateUnit, CrewAutomationCrewsAnEmptyShipAtHomeAndEndsItsLimbo) {
    SetCrew(scout, 0);
    StarshipEnterLimbo(scout);
    ASSERT_EQ(scout->lifeState, LifeLimbo);
    // The first tick runs without the automation and must change nothing, so the crew after the
    // second one can be put down to the option.
    scout->Tick();
    EXPECT_EQ(StarshipCrewTotal(scout), 0) << "no crew without the automation";
    EXPECT_EQ(scout->lifeState, LifeLimbo);

    human->automationBits = CrewAutomation;
    // Counted before the tick to show that the crew is moved out of the population and not
    // created: home loses exactly the ship's capacity.
    const int32_t people = home->PopulationCount();
    scout->Tick();
    EXPECT_EQ(StarshipCrewTotal(scout), scout->crewCapacity);
    EXPECT_EQ(home->PopulationCount(), people - scout->crewCapacity);
    EXPECT_EQ(scout->lifeState, LifeNormal);
}

TEST_F(StarshipDateUnit, TurnRateFallsWithTheHullAndDoublesWithTheFastTurnFlag) {
    struct Case {
        int32_t hull;
        uint32_t flags;
        int32_t rate;
    } const cases[] = {{5, 0, 5}, {5, 0x10000, 10}, {0, 0, 15}, {0, 0x10000, 30}, {3, 0, 9}};
    for (const Case& c : cases) {
        Starship* const ship = ShipAway(2, c.hull);
        // Adds the flag to those the new ship already has. The turn limit is read after the tick,
        // which has to take both hull and flag into account: hull 5 gives 5, or 10 with the flag.
        ship->unitFlags |= c.flags;
        ship->Tick();
        EXPECT_EQ(ship->navigator->turnLimit, c.rate) << c.hull << " " << c.flags;
    }
}

TEST_F(StarshipDateUnit, CrewRequestFollowsTheShareOfTheCrewAboard) {
    struct Case {
        uint32_t before;
        int32_t crew;  // of 45
        uint32_t after;
    } const cases[] = {
        {RequestCrew * 2, 11, RequestCrew},     // hold released, 24 percent: raised
        {RequestCrew, 20, 0},                   // 44 percent: cleared
        {RequestCrew * 2, 20, 0},               // hold released, enough aboard
        {RequestCrew, 11, RequestCrew},         // still short
        {RequestCrew * 2, 0, RequestCrew * 2},  // an empty crew keeps the hold
        {0, 1, 0},                              // neither raised nor held: left alone
    };
    // The request uses two neighbouring bits, RequestCrew for raised and twice that for held, so
    // RequestCrew * 3 masks both. The limit for clearing lies between 11 and 20 of 45 aboard.
    for (const Case& c : cases) {
        Starship* const ship = ShipAway(2, 5);
        SetCrew(ship, c.crew);
        ship->commander->requestMask = c.before;
        ship->Tick();
        EXPECT_EQ(ship->commander->requestMask & (RequestCrew * 3), c.after) << c.before << " " << c.crew;
    }
}

TEST_F(StarshipDateUnit, UpkeepSparesThinComputerCrewsAndStripsShipsOfOwnersWithoutWorlds) {
    // A computer player with worlds keeps a crew below half the capacity, without a draw.
    Starship* const thin = ShipAway(2, 5);
    // 10 of 45 is below the half of 22.5.
    SetCrew(thin, 10);
    SetRandomSeed(77);
    // Notes the first number after the seed. With the same seed set again before the upkeep,
    // drawing that number afterwards proves that the upkeep took none from the generator.
    const uint32_t next = NextRandom();
    SetRandomSeed(77);
    StarshipUpkeep(thin, 100);
    EXPECT_EQ(StarshipCrewTotal(thin), 10);
    EXPECT_EQ(NextRandom(), next);

    // Without worlds and nothing paid there is nothing to keep: no draw, the last hand leaves.
    Starship* const lone = BuildStarshipOfHull(home, 0, 1);
    ASSERT_NE(lone, nullptr);
    lone->x += 3000;
    lone->UpdateObjectBeneath();
    // This is the human's one world, so the owner now has none; it is given back at the end of the
    // test.
    PlayerRemoveWorld(human, home);
    SetCrew(lone, 1);
    // Three seeds show that the outcome does not hang on chance. Crew, life state and problem list
    // are set back in each pass because the pass before has changed them.
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SetRandomSeed(seed);
        lone->crew[PersonnelUnskilled] = 1;
        lone->lifeState = LifeNormal;
        human->upkeepProblemKinds.clear();
        StarshipUpkeep(lone, 100);
        EXPECT_EQ(StarshipCrewTotal(lone), 0) << seed;
        EXPECT_EQ(lone->lifeState, LifeLimbo) << seed;
    }
    ASSERT_EQ(human->upkeepProblemKinds.size(), 1u);
    EXPECT_EQ(human->upkeepProblemKinds[0], 2);

    // In limbo each unpaid upkeep strips a component; the last one gives the ship up.
    const int32_t components = GetComponentCount(lone->componentSet.get());
    ASSERT_GT(components, 0);
    // The count was taken before the loop, since the set shrinks by one component with each call.
    for (int32_t i = 0; i < components; ++i) StarshipUpkeep(lone, 100);
    EXPECT_EQ(GetComponentCount(lone->componentSet.get()), 0);
    EXPECT_EQ(lone->lifeState, LifeBeingDestroyed);
    // One entry was there before the loop, so the calls together add one fewer than their number:
    // with 3 components, 1 + 2 = 3.
    EXPECT_EQ(human->upkeepProblemKinds.size(), static_cast<size_t>(components));
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_NE(news.find(std::string(": Unable to support ") + lone->GetName() + ", ship lost"), std::string::npos)
        << news;
    PlayerAddWorld(human, home);
}

TEST_F(StarshipDateUnit, CrewRatingsAndTheExperienceDivisor) {
    Starship* const ship = ShipAway(2, 0);  // a Scout: capacity 20
    struct Rating {
        int32_t scientists, unskilled;
        bool science;
        int32_t rating;
    } const ratings[] = {{0, 0, false, 0}, {20, 0, false, 20}, {3, 17, false, 5}, {3, 17, true, 10}};
    const int32_t ability = FindSpecialAbility("#msc");
    ASSERT_GE(ability, 0);
    // The special ability stays on the ship once added, so the row that uses it has to come last.
    // It doubles the rating of 3 scientists among 20 crew from 5 to 10.
    for (const Rating& r : ratings) {
        SetCrew(ship, r.unskilled);
        // Set after SetCrew, which has just emptied this kind too.
        ship->crew[0] = r.scientists;
        if (r.science && !UnitHasSpecialAbility(ship, ability)) UnitAddSpecialAbility(ship, ability);
        EXPECT_EQ(StarshipResearchRating(ship), r.rating) << r.scientists << " " << r.science;
    }

    // No rating and one below 200 both give divisor 9, 200 gives 8, 1600 gives 1; 50 points a
    // divisor step make 100 percent.
    struct Divisor {
        int32_t navy, unskilled;
        int32_t rating, divisor;
    } const divisors[] = {{0, 0, 0, 9}, {0, 19, 190, 9}, {0, 20, 200, 8}, {20, 0, 1600, 1}};
    // The rows fit 9 - rating / 200 in whole numbers: 190 gives 9 - 0 = 9, 200 gives 8 and 1600
    // gives 9 - 8 = 1.
    for (const Divisor& d : divisors) {
        SetCrew(ship, d.unskilled, d.navy);
        EXPECT_EQ(StarshipNavalRating(ship), d.rating) << d.navy << " " << d.unskilled;
        EXPECT_EQ(StarshipExperienceDivisor(ship), d.divisor) << d.navy << " " << d.unskilled;
    }
    SetCrew(ship, 0);
    // An empty crew has divisor 9, so 9 * 50 = 450 points are 100 percent; 449 come to 99.8 and
    // are rounded down to 99.
    ship->combatExperience = 450;
    EXPECT_EQ(StarshipExperiencePercent(ship), 100);
    ship->combatExperience = 449;
    EXPECT_EQ(StarshipExperiencePercent(ship), 99);
    // Fewer than four maneuvers still make one level to divide by.
    EXPECT_GE(ExperienceLevelCount(), 1);
    StarshipResetCombatExperience(ship);
    EXPECT_EQ(ship->combatExperience, 20000);
    // The level stays below the count even with far more points than 100 percent needs.
    EXPECT_LT(ship->experienceLevel, ExperienceLevelCount());
}

TEST_F(StarshipDateUnit, ABattleEndsWithTheExperienceLevelAndItsNews) {
    // Without maneuvers loaded there is one level (the formulas would divide by 0 or -1).
    ASSERT_EQ(ExperienceLevelCount(), 1);
    Starship* const ship = ShipAway(1, 0);
    // Divisor 9 makes 450 points the full 100 percent, so 5 points are 1 percent and 9 points are
    // 2. With one level to reach, each of these gives level 1, and no points give 0. The news
    // counts two maneuvers a level: 3 down to 0 loses 6.
    SetCrew(ship, 0);  // divisor 9
    struct Case {
        int16_t before;
        uint16_t points;
        int16_t after;
        const char* news;  // none: no line
    } const cases[] = {
        {0, 5, 1, "gained 2 combat maneuvers through combat experience"},
        {3, 0, 0, "lost 6 combat maneuvers due to naval rating loss"},
        {3, 450, 1, nullptr},  // a drop at 100 percent says nothing
        {1, 9, 1, nullptr},
    };
    for (const Case& c : cases) {
        ship->experienceLevel = c.before;
        ship->combatExperience = c.points;
        ship->hadContacts = 1;
        ship->PeriodicUpdate();
        EXPECT_EQ(ship->experienceLevel, c.after) << c.before << " " << c.points;
        // Taking the texts also empties the queue, so each case sees its own line alone.
        const std::string news = testnews::TakeQueuedTexts();
        if (c.news) EXPECT_NE(news.find(std::string(ship->GetName()) + " " + c.news), std::string::npos) << news;
        else EXPECT_EQ(news, "") << c.before << " " << c.points;
    }
    // No battle at the tick: the level stays.
    ship->experienceLevel = 0;
    // The same points gave level 1 in the table above, so a level still at 0 shows that the update
    // was skipped.
    ship->combatExperience = 450;
    ship->hadContacts = 0;
    ship->PeriodicUpdate();
    EXPECT_EQ(ship->experienceLevel, 0);
}

TEST_F(StarshipDateUnit, AVisitorJumpsAwayAndLeavesTheGalaxyAtTheLatestFourUnitsLater) {
    Starship* const visitor = ShipAway(2, 5);
    // The jump's goal must lie in another cell than the ship's star, or there would be no journey
    // to order.
    ASSERT_NE(visitor->starIndex, GetGalaxyGridCell(10000, 10000));
    visitor->departureStage = 1;
    visitor->PeriodicUpdate();
    EXPECT_EQ(visitor->departureStage, 1) << "waits for its battle";
    // From stage 3 a single update moves on to 4 and gives the navigator its jump order.
    visitor->departureStage = 3;
    visitor->PeriodicUpdate();
    EXPECT_EQ(visitor->departureStage, 4);
    EXPECT_EQ(visitor->navigator->requestedKind, 13);
    EXPECT_EQ(visitor->navigator->requested.x, 10000);
    EXPECT_EQ(visitor->navigator->requested.y, 10000);
    // The request carries the serial after the current destination's, which sets it apart from the
    // order already held.
    EXPECT_EQ(visitor->navigator->requested.serial, visitor->navigator->destination.serial + 1);
    // Stage 4 becomes 8 in four updates. The life state is checked before each one, so the ship
    // has to last until the fourth.
    for (int32_t unit = 1; unit <= 4; ++unit) {
        EXPECT_EQ(visitor->lifeState, LifeNormal) << unit;
        visitor->PeriodicUpdate();
    }
    EXPECT_EQ(visitor->departureStage, 8);
    EXPECT_EQ(visitor->lifeState, LifeBeingDestroyed);
}

TEST_F(StarshipDateUnit, EngineersComingAboardAFullCrewSendUnskilledThenNavyDown) {
    // 3 unskilled, 4 navy and 13 of kind 0 fill all 20 places, so each engineer needs somebody to
    // leave.
    SetCrew(scout, 3, 4);
    scout->crew[0] = 13;
    ASSERT_EQ(StarshipCrewTotal(scout), 20);
    // The population is replaced by known numbers so that the exchange can be checked to the head.
    PersonnelClear(&home->population);
    PersonnelAdd(&home->population, PersonnelUnskilled, 30);
    PersonnelAdd(&home->population, 3, 10);
    PersonnelAdd(&home->population, 1, 10);
    // Five places are needed: all 3 unskilled go first, then 2 of the 4 navy. Home gives 5
    // engineers and gets the others back, 30 + 3 = 33 unskilled and 10 + 2 = 12 navy, while kind 0
    // stays aboard untouched.
    StarshipTakeCrewFromWorld(scout, home, 1, 5);
    EXPECT_EQ(scout->crew[1], 5);
    EXPECT_EQ(scout->crew[PersonnelUnskilled], 0);
    EXPECT_EQ(scout->crew[3], 2);
    EXPECT_EQ(scout->crew[0], 13);
    EXPECT_EQ(home->population.count[1], 5);
    EXPECT_EQ(home->population.count[PersonnelUnskilled], 33);
    EXPECT_EQ(home->population.count[3], 12);
}

}  // namespace
