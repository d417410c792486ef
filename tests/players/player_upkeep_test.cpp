// Players living through time in a small galaxy: the money band, turmoil and subversion, the
// yearly block and its dates, worlds taking controlled systems, the hand-over of a fallen
// civilization's ships, the focus on a lost unit, presence counts, best technologies, survival,
// hostility and contact blocks, and the ship names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../support/players_fixture.h"
#include "../support/queued_news.h"
#include "command/commander.h"
#include "command/world_governor.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/name_lists.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/focus_unit.h"
#include "players/hostility.h"
#include "players/pirate_raids.h"
#include "players/player_artifacts.h"
#include "players/player_research.h"
#include "players/player_save.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/player_technology.h"
#include "players/player_update.h"
#include "players/relations.h"
#include "players/upkeep_problems.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/tips.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

// Four stars in a row, a habitable planet record in each; nothing settled.
class Upkeep : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CurrentDate = CurrentDateRecord{};
        testgalaxy::BuildGalaxy(4);
        CreatePlanetRecords(4);
        for (int32_t i = 0; i < 4; ++i) {
            PlanetRecord* const record = GetPlanetRecord(i);
            record->starIndex = i;
            record->x = GetStarRecord(i)->x + 500;
            record->y = GetStarRecord(i)->y;
            record->sizeIndex = 3;
            record->planetType = 1;
            record->yearlyValue = 5;
            SetPlanetRecordName(record, "Terra");
        }
    }
    void TearDown() override {
        Civilizations::TearDown();
        ClearPirateRaids();
        testgalaxy::Teardown();
        FreeStarSprites();
        DestroyPlanetRecords();
        CurrentDate = CurrentDateRecord{};
        FinalConflictMode = 0;
        GameOverFlag = 0;
        GameResetting = 0;
        HumanPlayerId = 1;
        testnews::TakeQueuedTexts();
    }
    World* Settle(int8_t owner, int32_t record) { return Keep(WorldInit(owner, 0, record, 100, 0)); }
    Starship* Ship(int8_t owner, int32_t star, int32_t hull = 0) {
        return Keep(StarshipInit("Kestrel", owner, star, 100, 100, hull, 0, 0));
    }
    static void Ally(Player* a, Player* b) {
        SetRelation(a->relations.get(), b->id, RelationAlly);
        SetRelation(b->relations.get(), a->id, RelationAlly);
        a->relations->allyId = static_cast<int16_t>(b->id);
        b->relations->allyId = static_cast<int16_t>(a->id);
    }
};

TEST_F(Upkeep, MoneyBandAndRichFollowCashAndBalance) {
    struct Case {
        int32_t cash, balance, band, rich;
    } const cases[] = {
        {2999, 100, 0x30, 0}, {3000, 100, 0x20, 0}, {8999, 100, 0x10, 0}, {9000, 100, 0, 0}, {9000, -26, 3, 0},
        {9000, -25, 2, 0},    {9000, 0, 1, 0},      {9000, 50, 1, 0},     {9000, 51, 0, 0},  {20000, 71, 0, 1},
        {20000, 70, 0, 0},    {15000, 71, 0, 0},    {2999, 71, 0x30, 0},
    };
    for (const Case& c : cases) {
        computer->cash = c.cash;
        computer->balance = static_cast<int16_t>(c.balance);
        UpdateCashBand(computer);
        EXPECT_EQ(computer->financeFlags, c.band) << c.cash << " " << c.balance;
        EXPECT_EQ(computer->wealthy, c.rich) << c.cash << " " << c.balance;
    }
}

TEST_F(Upkeep, TurmoilSubversionOddsAndTheSecurityCut) {
    EXPECT_EQ(SubversionChance(509), 0);
    EXPECT_EQ(SubversionChance(510), 1);
    EXPECT_EQ(SubversionChance(1000), 25);

    World* const w = Settle(2, 0);
    // A world without room for people is left out rather than divided by.
    World* const empty = Settle(2, 1);
    empty->population = Personnel{};
    struct Case {
        int32_t security, cut;
    } const cases[] = {{100000, 500}, {1, 50}};
    for (const Case& c : cases) {
        for (int32_t& n : w->population.count) n = 0;
        w->population.count[2] = c.security;
        computer->turmoil = 900;
        computer->planningDate = CurrentDate.currentDate = 77;
        UpdateTurmoil(computer);
        EXPECT_EQ(computer->turmoil, 900 - c.cut) << c.security;
    }
    // Off the planning date only the clamp runs.
    computer->turmoil = 1500;
    CurrentDate.currentDate = 78;
    UpdateTurmoil(computer);
    EXPECT_EQ(computer->turmoil, 1000);
}

TEST_F(Upkeep, YearlyBlockOnceAYearAndPlanningOnTheYearlyDatePlusId) {
    Settle(2, 0);
    std::vector<uint32_t> blocks;
    for (uint32_t date = 0; date <= 130; ++date) {
        CurrentDate.currentDate = date;
        if (date >= CurrentDate.nextYearDate) CurrentDate.nextYearDate += 60;
        CurrentDate.nextMonthDate = date - date % 5 + 5;
        const uint32_t before = computer->nextYearDate;
        PlayerPeriodicUpdate(computer);
        if (computer->nextYearDate != before) {
            blocks.push_back(date);
            EXPECT_EQ(computer->planningDate, date + 2);
        }
    }
    EXPECT_EQ(blocks, (std::vector<uint32_t>{60, 120}));
    EXPECT_EQ(computer->nextYearDate, 180u);
}

// The human is told of a turmoil among every star system but the galaxy view's record: the
// last real star counts too.
TEST_F(Upkeep, TheTurmoilStarMayBeTheLastStar) {
    Settle(1, 0);
    const int32_t last = GetStarCount() - 2;
    ASSERT_EQ(last, 3);
    StarSystem* const system = GetStarSystem(last);
    StarSystemDiscover(system, 1);
    CurrentDate.currentDate = 100;
    system->timedStateEnd = 130;
    human->financeFlags = 0x33;  // the best odds of being told
    TurmoilStar = 0;
    for (uint32_t seed = 1; seed < 40 && TurmoilStar == 0; ++seed) {
        SetRandomSeed(seed);
        human->planningDate = CurrentDate.currentDate;
        human->nextYearDate = CurrentDate.currentDate + 60;
        PlayerPeriodicUpdate(human);
    }
    EXPECT_EQ(TurmoilStar, last + 1);
    EXPECT_EQ(TurmoilStarEnd, 130u);
    TurmoilStar = 0;
}

// A subverted government turns the philosophy over and draws the play style and the personality
// anew: a year's turmoil of 2500 subverts it for certain.
TEST_F(Upkeep, ASubvertedGovernmentHasANewPersonality) {
    Settle(2, 0);
    std::vector<uint16_t> drawn;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const uint16_t before = computer->relations->personality;
        const int32_t philosophy = GetPhilosophy(computer->relations.get());
        SetRandomSeed(seed);
        computer->turmoil = 2500;
        computer->nextYearDate = CurrentDate.currentDate;
        PlayerYearlyBlock(computer, 0);
        EXPECT_EQ(computer->turmoil, 0) << seed;
        EXPECT_NE(GetPhilosophy(computer->relations.get()), philosophy) << seed;
        EXPECT_NE(computer->relations->personality, before) << seed;
        drawn.push_back(computer->relations->personality);
    }
    // The game's players and governments tell apart on more than one bit.
    for (const int32_t bit : {1, 4, 32, 0x1000}) {
        const auto with = std::count_if(drawn.begin(), drawn.end(), [bit](uint16_t p) { return (p & bit) != 0; });
        EXPECT_GT(with, 0) << bit;
        EXPECT_LT(with, 8) << bit;
    }
}

// Austerity is the computer's: it runs for the human's worlds only while the computer plays for
// him.
TEST_F(Upkeep, AusterityCutsTheNavyOfAHumanWorldOnlyUnderAutoPlay) {
    World* const home = Settle(1, 0);
    auto* const governor = dynamic_cast<WorldGovernor*>(home->commander.get());
    ASSERT_NE(governor, nullptr);
    for (const uint32_t autoPlay : {0u, 1u}) {
        const int32_t mix[5] = {10, 10, 10, 5, 65};
        std::copy(mix, mix + 5, governor->trainingPercent);
        AutoPlay = autoPlay;
        AiAusterity(human);
        AutoPlay = 0;
        EXPECT_EQ(governor->trainingPercent[3], autoPlay ? 0 : 5) << autoPlay;
    }
}

// A computer whose world earns more than its people cost ends the year with a positive balance:
// a little under 3000 cash it is not poor, and its planning turn may take the rich training mix,
// which answers enemy agents with security.
// The same holds for a human's worlds under AutoPlay, and never for a human's own.
TEST_F(Upkeep, AnEarningComputerHasAPositiveBalanceAndTakesTheRichTrainingMix) {
    GetPlanetRecord(0)->yearlyValue = 300;
    GetPlanetRecord(1)->yearlyValue = 300;
    const struct {
        Player* player;
        int32_t record;
        uint32_t autoPlay;
        bool takes;
    } cases[] = {{computer, 0, 0, true}, {human, 1, 1, true}, {human, 1, 0, false}};
    World* const worlds[] = {Settle(2, 0), Settle(1, 1)};
    // The years run on from case to case, so that each year's income is one year's.
    uint32_t year = 0;
    for (const auto& c : cases) {
        Player* const p = c.player;
        World* const w = worlds[c.record];
        AutoPlay = c.autoPlay;
        bool rich = false;
        for (const uint32_t last = year + 80; ++year < last && !rich;) {
            SetRandomSeed(year);
            CurrentDate.yearCount = year;
            CurrentDate.currentDate = 60 * year;
            p->cash = 2800;
            YearlyWorldIncome(p);
            ASSERT_GT(p->income, 0);
            p->nextYearDate = CurrentDate.currentDate;
            PlayerYearlyBlock(p, 0);
            ASSERT_EQ(p->balance, p->income - p->expense);
            ASSERT_GT(p->balance, 1);
            p->cash = 2800;
            p->colonyTarget = 0;
            w->sabotageMark = 1;
            p->planningDate = CurrentDate.currentDate;
            p->nextYearDate = CurrentDate.currentDate + 60;
            PlayerPeriodicUpdate(p);
            rich = w->sabotageMark == 0;
        }
        AutoPlay = 0;
        EXPECT_EQ(rich, c.takes) << p->id << (c.autoPlay ? " under AutoPlay" : "");
    }
}

TEST_F(Upkeep, UpkeepTakesCashDownToZeroAndNoFurther) {
    World* const w = Settle(2, 0);
    w->population.count[0] = 50;  // skilled people cost one each
    computer->cash = 20;
    computer->income = 30;
    computer->expense = 0;
    PlayerYearlyBlock(computer, 0);
    EXPECT_EQ(computer->cash, 0);
    EXPECT_GE(computer->expense, 50);
    EXPECT_EQ(computer->balance, computer->income - computer->expense);
    EXPECT_EQ(computer->statistics[0], 0);
    EXPECT_EQ(computer->statistics[3], computer->score);
    EXPECT_GT(computer->score, 0);
}

// Now and then a computer's year hands one of its units a held special ability, never to a unit
// already holding three; the human's units are never chosen.
TEST_F(Upkeep, ALuckyComputerUnitIsGivenAHeldAbility) {
    World* const w = Settle(2, 0);
    Starship* const ship = Ship(2, 0);
    ship->lifeState = LifeNormal;
    World* const home = Settle(1, 1);
    for (const char* code : {"#sce", "#msc", "#rec", "#pod", "#afd", "#asd", "#aad", "#crs"}) {
        AddUnitArtifact(computer, ArtifactSerial(FindArtifactByName(code)));
        AddUnitArtifact(human, ArtifactSerial(FindArtifactByName(code)));
    }
    SetRandomSeed(21);
    int32_t years = 0;
    for (; years < 400 && UnitArtifactCount(computer) > 2; ++years) {
        computer->cash = human->cash = 10000;
        PlayerYearlyBlock(computer, 0);
        PlayerYearlyBlock(human, 0);
    }
    EXPECT_LT(years, 400);
    EXPECT_GT(years, 6) << "one year in ten, not every year";
    EXPECT_EQ(UnitSpecialAbilityCount(w), 3);
    EXPECT_EQ(UnitSpecialAbilityCount(ship), 3);
    EXPECT_EQ(UnitArtifactCount(human), 8);
    EXPECT_EQ(UnitSpecialAbilityCount(home), 0);
    for (int32_t i = 0; i < 60; ++i) PlayerYearlyBlock(computer, 0);
    EXPECT_EQ(UnitArtifactCount(computer), 2);
}

TEST_F(Upkeep, ASecondWorldNearerAControlledSystemTakesItAndPaysBack) {
    World* const first = Settle(1, 0);
    WorldAddStarSystem(first, 2, nullptr);
    ASSERT_EQ(WorldControlledSystemCount(first), 1);
    const int32_t saved = StarDistance(2, 0) - StarDistance(2, 3);
    ASSERT_GT(saved, 0);
    human->cash = 1000;
    World* const second = Settle(1, 3);
    EXPECT_EQ(WorldControlledSystemCount(first), 0);
    EXPECT_EQ(WorldControlledSystemCount(second), 1);
    EXPECT_EQ(human->cash, 1000 + 10 * saved);
    EXPECT_EQ(BuiltLostTable[1][0][0], 2);
}

// A world destroyed in battle: the owner's other world takes its systems when within reach.
TEST_F(Upkeep, ADyingWorldsSystemsGoToTheOwnersNearestWorldInReach) {
    World* const second = Settle(1, 3);
    World* const first = WorldInit(1, 0, 0, 100, 0);
    WorldAddStarSystem(first, 1, nullptr);
    ASSERT_EQ(WorldControlledSystemCount(first), 1);
    ASSERT_EQ(WorldControlledSystemCount(second), 0);
    human->routeRange = 99;
    CurrentDate.currentDate = 500;
    first->lifeState = LifeBeingDestroyed;
    AddToDeleteList(first);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    EXPECT_EQ(WorldControlledSystemCount(second), 1);
    EXPECT_EQ(GetSystemWorld(GetStarSystem(1)), second);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(1)), 1);
    EXPECT_EQ(StarSystemTimeLeft(GetStarSystem(1)), 0);
    human->routeRange = 4;
}

// A ship arriving where another player's world is discovers that world, and the two races meet;
// a system one player discovers its ally discovers too.
TEST_F(Upkeep, ArrivingShipsDiscoverTheWorldAndAlliesShareDiscoveries) {
    World* const theirs = Settle(2, 2);
    ASSERT_EQ(WorldSeenBy(theirs, 1), 0);
    ASSERT_EQ(GetRelation(human->relations.get(), 2, 0), RelationUnknown);
    Ship(1, 2);
    EXPECT_EQ(WorldSeenBy(theirs, 1), 1);
    EXPECT_TRUE(StarSystemKnownTo(GetStarSystem(2), 1));
    EXPECT_NE(GetRelation(human->relations.get(), 2, 0), RelationUnknown);

    Ally(human, computer);
    ASSERT_FALSE(StarSystemKnownTo(GetStarSystem(3), 2));
    StarSystemDiscover(GetStarSystem(3), 1);
    EXPECT_TRUE(StarSystemKnownTo(GetStarSystem(3), 1));
    EXPECT_TRUE(StarSystemKnownTo(GetStarSystem(3), 2));
}

// Before any settings file: the human automates everything but improvements.
TEST_F(Upkeep, TheHumansAutomationsStartAsEveryOptionButImprovements) {
    EXPECT_EQ(human->automationBits, ~uint32_t{16});
    for (const uint32_t option : {1u, 2u, 8u, 64u}) EXPECT_EQ(HasAutomation(human, option), option) << option;
    EXPECT_EQ(HasAutomation(human, 16), 0u);
    EXPECT_EQ(computer->automationBits, 0xFFFFFFFFu);
}

TEST_F(Upkeep, TheLastWorldDestroyedHandsTheShipsToTheAlly) {
    Ally(human, computer);
    Settle(2, 3);
    struct Case {
        const char* what;
        int32_t ownerChangeOnly, resetting;
        int32_t handed;
    } const cases[] = {{"destroyed", 0, 0, 1}, {"captured", 1, 0, 0}, {"torn down", 0, 1, 0}};
    for (const Case& c : cases) {
        World* const home = Settle(1, 0);
        Starship* const a = Ship(1, 0);
        Starship* const b = Ship(1, 1);
        SetPlayerFocusUnit(human, a);
        GameResetting = static_cast<uint8_t>(c.resetting);
        PlayerRemoveWorld(human, home, c.ownerChangeOnly);
        GameResetting = 0;
        for (Starship* ship : {a, b}) {
            EXPECT_EQ(ship->owner, c.handed ? 2 : 1) << c.what;
            EXPECT_EQ(PtrListIndexOf(&computer->starships, reinterpret_cast<uintptr_t>(ship)) > 0, c.handed == 1)
                << c.what;
            if (c.resetting) EXPECT_EQ(ship->commander->playStyle, 3) << c.what;
        }
        // A ship handed over is no longer its former owner's focus.
        if (c.handed) {
            EXPECT_EQ(PlayerStarshipCount(human), 0) << c.what;
            EXPECT_EQ(human->focusUnit, nullptr) << c.what;
        } else {
            EXPECT_EQ(human->focusUnit, a) << c.what;
        }
    }
}

TEST_F(Upkeep, FocusFallsBackAndACityFocusesItsWorld) {
    World* const home = Settle(1, 0);
    Starship* const a = Ship(1, 0);
    Starship* const b = Ship(1, 1);
    SetFocusUnit(b);
    ASSERT_EQ(GetFocusUnit(), b);
    PlayerRemoveStarship(human, b);
    EXPECT_EQ(human->focusUnit, a);
    PlayerRemoveStarship(human, a);
    EXPECT_EQ(human->focusUnit, home);
    City* const city = PtrListGetPtr<City>(&home->cities, 0);
    ASSERT_NE(city, nullptr);
    SetFocusUnit(nullptr);
    SetFocusUnit(city);
    EXPECT_EQ(GetFocusUnit(), home);
    // Another player's unit keeps the current focus.
    Starship* const theirs = Ship(2, 0);
    SetFocusUnit(theirs);
    EXPECT_EQ(GetFocusUnit(), home);
}

TEST_F(Upkeep, PresenceCountsPastAHundredAndTwentySevenStayPositive) {
    for (int32_t i = 0; i < 200; ++i) PlayerPresenceAdd(computer, 2);
    PlayerPresenceAdd(computer, 3);
    ASSERT_EQ(computer->presenceCounts.size(), 2u);
    EXPECT_EQ(computer->presenceCounts[0], 200);
    for (int32_t i = 0; i < 199; ++i) PlayerPresenceRemove(computer, 2);
    EXPECT_EQ(computer->presenceCounts[0], 1);
    PlayerPresenceRemove(computer, 1);  // none there: ignored
    PlayerPresenceRemove(computer, 2);
    EXPECT_EQ(PtrListCount(&computer->presenceStars), 1);
    EXPECT_EQ(computer->presenceCounts, (std::vector<uint8_t>{1}));
}

TEST_F(Upkeep, BestTechnologyChoices) {
    EXPECT_EQ(BestTechOfKind(computer, "Zzzz", nullptr), nullptr);
    // Without a research state the code comes back, found 0, and pods stay plain.
    Player* const dealer = GetPlayer(0);
    int32_t found = 7;
    EXPECT_STREQ(BestTechOfKind(dealer, "RoDr", &found), "RoDr");
    EXPECT_EQ(found, 0);
    EXPECT_STREQ(BestAssaultPodCode(dealer), "AsPo");
    EXPECT_EQ(ChooseWeaponCode(dealer, "Zzzz"), nullptr);

    // Two items of one class, equal ratings: the first wins unless the later is asked about.
    const TechnologyItem* first = nullptr;
    const TechnologyItem* second = nullptr;
    for (int32_t i = 0; i + 1 < GetTechnologyItemCount() && !second; ++i) {
        const TechnologyItem* const a = TechnologyItemByIndex(i);
        const TechnologyItem* const b = TechnologyItemByIndex(i + 1);
        if (a && b && a->technology && b->technology && std::string(a->ClassName()) == b->ClassName() &&
            a->technology != b->technology && std::string(a->technology->name).rfind("Adv", 0) != 0 &&
            std::string(b->technology->name).rfind("Adv", 0) != 0)
            first = a, second = b;
    }
    ASSERT_NE(second, nullptr);
    auto* const ta = const_cast<Technology*>(first->technology);
    auto* const tb = const_cast<Technology*>(second->technology);
    const Technology savedA = *ta, savedB = *tb;
    ta->value = tb->value = 8;
    ta->age = tb->age = 1;
    ResearchState* const research = computer->research.get();
    const std::vector<uint8_t> states = research->itemStates;
    std::fill(research->itemStates.begin(), research->itemStates.end(), 0);
    research->itemStates[first->serial] = research->itemStates[second->serial] = 1;
    EXPECT_STREQ(BestTechOfKind(computer, first->Code(), &found), first->Code());
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(BestTechOfKind(computer, second->Code(), nullptr), second->Code());
    // A later item of flag 2 is never the best of its kind.
    research->itemStates[second->serial] = 2;
    EXPECT_STREQ(BestTechOfKind(computer, second->Code(), nullptr), first->Code());
    research->itemStates = states;
    ta->value = savedA.value, ta->age = savedA.age;
    tb->value = savedB.value, tb->age = savedB.age;
}

TEST_F(Upkeep, SurvivalOfPlayersWithoutWorlds) {
    PlayerCount = 4;
    PlayerInit(3, 3, 0, 0, 0);
    Settle(1, 0);
    Settle(3, 3);
    Starship* const ship = Ship(2, 1);
    // A computer without worlds carries on while it has ships.
    EXPECT_EQ(CheckPlayerAlive(2), 1);
    // In the Final Conflict only an active ship keeps it in: one in limbo does not.
    FinalConflictMode = 1;
    ship->lifeState = LifeLimbo;
    EXPECT_EQ(CheckPlayerAlive(2), 0);
    EXPECT_EQ(GetPlayer(2), nullptr);
    // Beaten unseen (the human never met it): no news; with two civilizations left the game goes
    // on.
    EXPECT_EQ(testnews::TakeQueuedTexts().find("destroyed"), std::string::npos);
    EXPECT_EQ(GameOverFlag, 0);
    EXPECT_EQ(CheckPlayerAlive(5), 0);
    EXPECT_EQ(CheckPlayerAlive(1), 1);
}

TEST_F(Upkeep, AHumanWithOnlyStrandedShipsIsOutAndTheGameEnds) {
    Starship* const ship = Ship(1, 1);  // no drive: stranded
    computer->relations->racesMet = 1;
    SetRelation(computer->relations.get(), 1, RelationRival);
    EXPECT_EQ(CheckPlayerAlive(1), 0);
    EXPECT_EQ(GetPlayer(1), nullptr);
    EXPECT_EQ(GameOverFlag, 1);
    EXPECT_NE(testnews::TakeQueuedTexts().find("Race destroyed!"), std::string::npos);
    EXPECT_EQ(ship->owner, 1);
}

TEST_F(Upkeep, UpkeepProblemTexts) {
    const char* const texts[] = {"loses skilled labor", "goes into limbo", "crew member deserts", "component lost",
                                 "Spies desert"};
    for (int32_t kind = 0; kind < 5; ++kind) AddUpkeepProblem(computer, nullptr, kind);
    for (int32_t i = 0; i < 5; ++i) EXPECT_STREQ(UpkeepProblemText(computer, i), texts[i]);
    EXPECT_STREQ(UpkeepProblemText(computer, 5), "");
}

TEST_F(Upkeep, UnitsHostilityStanceAndContactBlocks) {
    SetTipsOption(1);
    ResetTipStates();
    Ship(1, 0);
    EXPECT_EQ(TipStates[41], TipNew);
    Ship(1, 0);
    EXPECT_NE(TipStates[41], TipNew);
    SetTipsOption(0);

    // A pirate is hostile even to a player without relations.
    Starship* const pirate = Keep(StarshipInit("Pirate", 0, 1, 0, 0, 1, 0, 0));
    testgalaxy::TestPlayer bare(7, false, false);
    EXPECT_EQ(IsHostileUnit(&bare, pirate), 1);
    EXPECT_EQ(IsHostileUnit(human, pirate), 1);

    // A Rival's ship asked to leave a system is let go there, not elsewhere.
    Starship* const rival = Ship(2, 2);
    Starship* const elsewhere = Ship(2, 3);
    SetRelation(human->relations.get(), 2, RelationRival);
    EXPECT_EQ(IsHostileUnit(human, rival), 1);
    RequestWithdrawal(human, 2, 2);
    EXPECT_EQ(rival->commander->alertFlag, 1);
    EXPECT_EQ(rival->commander->alertStar, 2);
    EXPECT_EQ(IsHostileUnit(human, rival), 0);
    EXPECT_EQ(IsHostileUnit(human, elsewhere), 1);
    CancelWithdrawalRequests(human, 2);
    EXPECT_EQ(IsHostileUnit(human, rival), 1);

    struct Stance {
        int32_t relation, stance, hostile;
    } const stances[] = {{RelationNeutral, 1, 0}, {RelationAlly, 2, 0}, {RelationUnion, 0, 0}, {RelationAtWar, 0, 1}};
    for (const Stance& s : stances) {
        SetRelation(human->relations.get(), 2, s.relation);
        EXPECT_EQ(UnitStanceToward(human, rival), s.stance) << s.relation;
        EXPECT_EQ(IsHostileUnit(human, rival), s.hostile) << s.relation;
    }
    EXPECT_EQ(UnitStanceToward(human, PlayerStarshipAt(human, 0)), 3);

    // Blocks of months 0 last 60 to 120 date units; a passed one holds until the update drops it.
    CurrentDate.currentDate = 100;
    for (int32_t i = 0; i < 40; ++i) {
        BlockContact(human, rival, 0);
        ASSERT_EQ(human->blockedUntil.size(), 1u);
        EXPECT_GE(human->blockedUntil[0], 160u);
        EXPECT_LE(human->blockedUntil[0], 220u);
    }
    EXPECT_EQ(IsContactAllowed(human, rival), 0);
    EXPECT_EQ(IsContactAllowed(human, elsewhere), 1);
    CurrentDate.currentDate = 400;
    EXPECT_EQ(IsContactAllowed(human, rival), 0);
    ExpireBlockedHailers(human);
    EXPECT_EQ(IsContactAllowed(human, rival), 1);
}

// A withdrawal request holds while a starship of the asker there can still move, whatever the
// opponent's units there are like: looked at on the dates with bit 64, it lapses once every
// starship of the asker there is stranded, whose captains then give up their assault. Where the
// opponent has no unit it lapses on any date.
TEST_F(Upkeep, AWithdrawalRequestLapsesWhenTheAskersShipsThereAreStranded) {
    Starship* const rival = Ship(2, 2);
    Starship* const guard = Ship(1, 2);
    SetRelation(human->relations.get(), 2, RelationRival);
    RequestWithdrawal(human, 2, 2);
    const auto asked = [&] { return IsHostileUnit(human, rival) == 0; };
    ASSERT_TRUE(asked());
    const auto strand = [](Starship* ship) { std::fill(std::begin(ship->crew), std::end(ship->crew), 0); };
    strand(rival);
    guard->crew[PersonnelUnskilled] = 20;
    for (const char* code : {"FiGe", "RoDr"}) AddComponentByCode(guard->componentSet.get(), code, 0, 0, 0);
    CurrentDate.currentDate = 64;
    ASSERT_TRUE(IsStranded(rival, rival));
    ASSERT_FALSE(IsStranded(guard, guard));
    PruneOpponentTargets(human);
    EXPECT_TRUE(asked()) << "the opponent's stranded ship let the request lapse";

    guard->commander->captureReady = 1;
    strand(guard);
    CurrentDate.currentDate = 128;
    PruneOpponentTargets(human);
    EXPECT_TRUE(asked()) << "looked at without bit 64";
    EXPECT_EQ(guard->commander->captureReady, 1);
    CurrentDate.currentDate = 192;
    PruneOpponentTargets(human);
    EXPECT_FALSE(asked());
    EXPECT_EQ(guard->commander->captureReady, 0);

    RequestWithdrawal(human, 2, 3);
    ASSERT_EQ(human->withdrawalRequests[2].size(), 1u);
    CurrentDate.currentDate = 1;
    PruneOpponentTargets(human);
    EXPECT_TRUE(human->withdrawalRequests[2].empty());
}

TEST_F(Upkeep, ShipNamesWrapAtTheListEndAndPastIt) {
    ShipNameLists[0] = {"Ajax", "Brio", "Cato"};
    struct Case {
        int32_t counter;
        const char* name;
    } const cases[] = {{0, "Brio"}, {1, "Cato"}, {2, "Ajax"}, {3, "Ajax"}, {40, "Ajax"}};
    for (const Case& c : cases) {
        computer->shipNameCounters[0] = c.counter;
        EXPECT_STREQ(NextStarshipName(computer, 0), c.name) << c.counter;
    }
    ShipNameLists[0].clear();
}

}  // namespace

namespace {

// A governor's wish for a lab or a mine stands while one of its worlds plans one, and goes once
// none does: the research wish monthly, the riches wish in the yearly block.
TEST_F(Upkeep, BuildingWishesLastWhileAWorldPlansTheBuilding) {
    World* const w = Settle(2, 0);
    ASSERT_NE(w->commander, nullptr);
    PtrList& installs = w->commander->targets[CommanderInstallCodes];
    static const char Lab[] = "Lab";
    PtrListAppend(&installs, reinterpret_cast<uintptr_t>(Lab));
    WantsResearchBuilding(computer) = 1;
    WantsRichesBuilding(computer) = 1;
    PlayerResearchUpdate(computer);
    PlayerYearlyBlock(computer, 0);
    EXPECT_EQ(WantsResearchBuilding(computer), 1) << "the lab is still planned";
    EXPECT_EQ(WantsRichesBuilding(computer), 0) << "no world plans a mine";
    PtrListClear(&installs);
    PlayerResearchUpdate(computer);
    EXPECT_EQ(WantsResearchBuilding(computer), 1) << "once a month only";
    CurrentDate.nextMonthDate += 5;
    PlayerResearchUpdate(computer);
    EXPECT_EQ(WantsResearchBuilding(computer), 0);
}

}  // namespace
