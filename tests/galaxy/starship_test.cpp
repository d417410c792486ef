// Starships as their builders make them: names, kinds, hull tables, upsizing, the first crew mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../support/players_fixture.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "galaxy/starship_experience.h"
#include "players/dealer.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/players.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

// Checks what a newly built starship holds and how upsizing, experience, artifacts, design records
// and star changes alter it. Much depends on the owner: in the fixture player 1 is the human and
// player 2 the computer, and the same StarshipInit call gives their ships different flags, crews
// and experience. The computer's results also depend on its skill tier, cash, advantage and
// artifacts, so tests set these before the ship is made. Ships are passed to Keep, which lists
// them in units in the order they were made.
class Starships : public testplayers::Civilizations {
protected:
    // The star index of -1 puts the ship at no star; the presence test, which needs real star
    // indexes, calls StarshipInit itself.
    Starship* Make(const char* name, int8_t owner, int32_t hull) {
        return Keep(StarshipInit(name, owner, -1, 100, 200, hull, 0, 0));
    }
};

// The table's edges: hull 7 becomes 5, the Cruiser; an empty name stays empty, without a class in
// front; and a long name is cut so that class and name together have 31 characters, 10 for
// "Destroyer " and 21 of the name.
TEST_F(Starships, NamesKindsAndHullTables) {
    struct Case {
        const char* name;
        int8_t owner;
        int32_t hull;
        const char* shown;
        uint32_t kind;
        int32_t places, crew;
    } const cases[] = {
        {"Pirate", 0, 3, "Pirate Frigate", KindPirateShip, 16, 35},
        {"Ajax", 2, 0, "Scout Ajax", KindStarship, 10, 20},
        {"Ajax", 2, 7, "Cruiser Ajax", KindStarship, 20, 45},
        {"", 2, 1, "", KindStarship, 12, 25},
        {"Abcdefghijklmnopqrstuvwxyz0123456789", 2, 4, "Destroyer Abcdefghijklmnopqrstu", KindStarship, 18, 40},
    };
    for (const Case& c : cases) {
        Starship* const ship = Make(c.name, c.owner, c.hull);
        EXPECT_STREQ(ship->GetName(), c.shown);
        EXPECT_EQ(ship->kindFlags, c.kind) << c.shown;
        EXPECT_EQ(ship->componentSet->places, c.places) << c.shown;
        EXPECT_EQ(ship->crewCapacity, c.crew) << c.shown;
        // This starts at 20 whatever the hull; the first update of the design record replaces it
        // with the hull's places less those used.
        EXPECT_EQ(ship->designFreeSpace, 20);
        EXPECT_EQ(ship->designStamp, -1);
    }
    // Four of the five ships belong to player 2; the pirate belongs to player 0 and is not counted
    // here.
    EXPECT_EQ(PlayerStarshipCount(computer), 4);
    EXPECT_EQ(StarshipHullClass(static_cast<Starship*>(units[2])), 5);
}

TEST_F(Starships, AHumansShipAwaitsConfigurationWithAnUnskilledCrew) {
    Starship* const ship = Make("Ajax", 1, 2);
    EXPECT_EQ(ship->awaitsConfiguration, 1);
    EXPECT_EQ(ship->crewAdvicePending, 1);
    // The last slot holds the unskilled crew, and a Corvette's whole capacity of 30 starts there.
    const uint8_t unskilled[5] = {0, 0, 0, 0, 30};
    EXPECT_TRUE(std::equal(ship->crewMix, ship->crewMix + 5, unskilled));
    EXPECT_EQ(Make("Ajax", 2, 2)->awaitsConfiguration, 0);
    // A ship made while loading waits for its saved form: no flags, no name, no owner's list.
    LoadingGame = 1;
    Starship* const loaded = Make("Ajax", 1, 2);
    // The flag is global, so it is cleared at once, before another ship is made under it.
    LoadingGame = 0;
    EXPECT_EQ(loaded->awaitsConfiguration, 0);
    EXPECT_EQ(loaded->crewAdvicePending, 0);
    EXPECT_STREQ(loaded->GetName(), "");
    EXPECT_EQ(PlayerStarshipCount(human), 1);
    // Destroying the ship takes it off its owner's list.
    AddToDeleteList(ship);
    // The ship was the first one kept. Its pointer has to leave units because the next call
    // destroys the object, which AddToDeleteList has only queued.
    units.erase(units.begin());
    DeletePendingObjects(1);
    EXPECT_EQ(PlayerStarshipCount(human), 0);
}

TEST_F(Starships, UpsizingACorvette) {
    Starship* const ship = Make("Ajax", 1, 2);
    // The mix adds up to the Corvette's 30. A Frigate has 35, and the five newcomers are
    // unskilled: the last slot goes from 20 to 25 and the trained crew stays as it was.
    const uint8_t mix[5] = {2, 3, 0, 5, 20};
    std::copy(mix, mix + 5, ship->crewMix);
    ship->StarshipUpsizeHull();
    EXPECT_STREQ(ship->GetName(), "Frigate Ajax");
    EXPECT_EQ(ship->componentSet->places, 16);
    EXPECT_EQ(GetFreeSpace(ship->componentSet.get()), 16);
    EXPECT_EQ(ship->crewCapacity, 35);
    const uint8_t grown[5] = {2, 3, 0, 5, 25};
    EXPECT_TRUE(std::equal(ship->crewMix, ship->crewMix + 5, grown));
    // The Cruiser is the largest hull, so upsizing it changes nothing.
    Starship* const cruiser = Make("Big", 1, 5);
    cruiser->StarshipUpsizeHull();
    EXPECT_STREQ(cruiser->GetName(), "Cruiser Big");
    EXPECT_EQ(cruiser->componentSet->places, 20);
}

TEST_F(Starships, AComputerWithMoneyAboveTheEasiestTierSkillsItsCrew) {
    SetComputerSkill(4);
    // The limit itself is not enough: with 2000 the crew stays unskilled, and training starts at
    // 2001.
    computer->cash = 2000;
    Starship* const poor = Make("Ajax", 2, 0);
    EXPECT_EQ(poor->crewMix[4], 20);
    computer->cash = 2001;
    for (uint32_t seed : {3u, 4000u, 65000u}) {
        Starship* const scout = Make("Ajax", 2, 0);
        // The seed is set twice so that the crew mix replays the draw made here. This holds only
        // while StarshipInitCrewMix takes its scientists from its first draw; a draw added ahead
        // of it would change the number. The ship is made before seeding, so draws during its
        // making do not matter.
        SetRandomSeed(seed);
        const int32_t scientists = 15 + Random(6);
        SetRandomSeed(seed);
        scout->StarshipInitCrewMix();
        EXPECT_EQ(scout->crewMix[0], scientists);
        // However the remaining places are shared out, the mix must fill the Scout's capacity of
        // 20 exactly.
        int32_t total = 0;
        for (uint8_t n : scout->crewMix) total += n;
        EXPECT_EQ(total, 20);
    }
    // The cash is still 2001, so the easiest tier alone keeps this crew unskilled.
    SetComputerSkill(0);
    Starship* const easy = Make("Ajax", 2, 0);
    EXPECT_EQ(easy->crewMix[4], 20);
}

// With no naval rating the divisor is 9: 450 points make 100 percent.
TEST_F(Starships, CombatExperienceMakesItsPercentageAndStopsAtTheCap) {
    Starship* const ship = Make("Ajax", 2, 0);
    EXPECT_EQ(ship->combatExperience, 0);
    EXPECT_EQ(StarshipExperienceDivisor(ship), 9);
    struct Case {
        uint16_t points;
        int32_t percent;
    } const cases[] = {{0, 0}, {449, 99}, {450, 100}, {30000, 100}};
    // The percentage is rounded down: 449 of 450 points is 99.7 and gives 99. Points beyond 450
    // add nothing to it.
    for (const Case& c : cases) {
        ship->combatExperience = c.points;
        EXPECT_EQ(StarshipExperiencePercent(ship), c.percent) << c.points;
    }
    ship->combatExperience = 29995;
    // The plain sum would be 30005, so the points stop at the cap.
    StarshipAddCombatExperience(ship, 10);
    EXPECT_EQ(ship->combatExperience, CombatExperienceCap);
    // The advantage is applied when a ship is made, so it is set before the call to Make.
    computer->advantage = AdvantageCombat;
    Starship* const veteran = Make("Ajax", 2, 0);
    EXPECT_EQ(veteran->combatExperience, CombatExperienceReset);
    EXPECT_GE(veteran->experienceLevel, 0);
    // With no experience levels loaded the count less 1 would be -1, so the upper bound is held at
    // 0.
    EXPECT_LE(veteran->experienceLevel, std::max(0, ExperienceLevelCount() - 1));
}

// A computer above the easiest tier spends what a new ship can use and keeps the rest; a "!"
// artifact that finds no use is spent all the same.
TEST_F(Starships, AComputerSpendsItsExperienceArtifactOnANewShip) {
    SetComputerSkill(4);
    // Two of the same artifact show that a new ship uses up one of them and not both.
    for (const char* code : {"BeGe", "Expe", "Expe", "!UpP"})
        AddUnitArtifact(computer, ArtifactSerial(FindArtifactByName(code)));
    Starship* const ship = Make("Ajax", 2, 0);
    EXPECT_EQ(ship->combatExperience, CombatExperienceReset);
    EXPECT_EQ(UnitArtifactCount(computer), 3);
    // The position counts from 1 and 0 means not found: after one "Expe" is spent, "BeGe" is first
    // and the other "Expe" second.
    EXPECT_EQ(UnitFindArtifact(computer, "Expe"), 2);
    // Full experience takes no more.
    ship->combatExperience = CombatExperienceCap;
    EXPECT_EQ(UseArtifactByCode(computer, ship, "Expe"), 0);
    // Both calls return 0, but only this one uses up its artifact: the count falls from 3 to 2,
    // leaving "BeGe" and "Expe".
    EXPECT_EQ(UseArtifactByCode(computer, ship, "!UpP"), 0);
    EXPECT_EQ(UnitArtifactCount(computer), 2);
    EXPECT_EQ(UnitFindArtifact(computer, "!UpP"), 0);
    // A human's new ship is left to the player.
    AddUnitArtifact(human, ArtifactSerial(FindArtifactByName("Expe")));
    EXPECT_EQ(Make("Bob", 1, 0)->combatExperience, 0);
    EXPECT_EQ(UnitArtifactCount(human), 1);
}

// The design record's first fill copies the installed components with their sides; only a human
// player's ship with free places is then asked for its configuration.
TEST_F(Starships, TheFirstDesignRecordCopiesTheInstalledComponents) {
    const char* const codes[] = {"LaSc", "NuFi", "PhCa"};
    // Both ships have the same hull and components, so the owner alone decides whether the
    // configuration is asked for.
    struct Case {
        int8_t owner;
        int32_t hull;
        uint8_t awaits;
    } const cases[] = {{1, 3, 1}, {2, 3, 0}};
    for (const Case& c : cases) {
        Starship* const ship = Make("Ajax", c.owner, c.hull);
        // A human's ship starts with this flag set, so it is cleared to show that the update sets
        // it again.
        ship->awaitsConfiguration = 0;
        int32_t used = 0;
        for (const char* code : codes) {
            ASSERT_GE(AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0), 0) << code;
            used += FindTechnologyItem(code)->Size();
        }
        EXPECT_EQ(StarshipUpdateDesignRecord(ship), 1);
        ASSERT_EQ(ship->designCount, GetComponentCount(ship->componentSet.get()));
        EXPECT_EQ(ship->designFreeSpace, HullComponentPlaces[c.hull] - used);
        for (int32_t i = 0; i < ship->designCount; ++i) {
            const Component* const component = GetComponent(ship->componentSet.get(), i);
            // Types are stored one higher than their index, which leaves 0 for an empty entry.
            EXPECT_EQ(ship->designTypes[i], component->typeIndex + 1);
            // A component with a negative side is mounted all round, which the record writes as 4.
            EXPECT_EQ(ship->designMounts[i], component->mountSide < 0 ? 4 : component->mountSide);
        }
        EXPECT_EQ(ship->awaitsConfiguration, c.awaits) << int(c.owner);
        // A record once filled is kept.
        EXPECT_EQ(StarshipUpdateDesignRecord(ship), 0);
    }
}

// Every listed ship counts in its owner's presence at its star; moving takes the count along and
// the last one to leave drops the entry.
TEST_F(Starships, PresenceFollowsTheShips) {
    // Pairs each star with the count at the same position in the second list. The order is
    // compared too: a star newly entered goes to the end.
    const auto presence = [this]() {
        std::vector<std::pair<int32_t, int32_t>> entries;
        for (int32_t i = 0; i < PtrListCount(&computer->presenceStars); ++i)
            entries.emplace_back(static_cast<int32_t>(PtrListGetAt(&computer->presenceStars, i)),
                                 computer->presenceCounts.at(static_cast<size_t>(i)));
        return entries;
    };
    using Entries = std::vector<std::pair<int32_t, int32_t>>;
    Starship* const a = Keep(StarshipInit("A", 2, 4, 0, 0, 0, 0, 0));
    Starship* const b = Keep(StarshipInit("B", 2, 4, 0, 0, 0, 0, 0));
    EXPECT_EQ(presence(), (Entries{{4, 2}}));
    a->SpaceObjectChangeStar(7);
    EXPECT_EQ(presence(), (Entries{{4, 1}, {7, 1}}));
    b->SpaceObjectChangeStar(7);
    // Star 4 loses its entry with its last ship; no entry with a count of 0 stays behind.
    EXPECT_EQ(presence(), (Entries{{7, 2}}));
    PlayerRemoveStarship(computer, a);
    // Removing the same ship twice must lower the count only once, or the other ship's presence at
    // star 7 would be lost as well.
    PlayerRemoveStarship(computer, a);
    EXPECT_EQ(presence(), (Entries{{7, 1}}));
    // A ship off its owner's list moves no presence.
    a->SpaceObjectChangeStar(9);
    EXPECT_EQ(presence(), (Entries{{7, 1}}));
    // Freighters and colony ships take theirs along as starships do.
    testgalaxy::TestUnit freighter('f', 2, 7, 0, 0, "Freighter");
    testgalaxy::TestUnit colonist('c', 2, 7, 0, 0, "Colony Ship");
    PlayerAddFreighter(computer, &freighter);
    PlayerAddColonyShip(computer, &colonist);
    // Starship B, the freighter and the colony ship share one count for the star.
    EXPECT_EQ(presence(), (Entries{{7, 3}}));
    freighter.SpaceObjectChangeStar(4);
    colonist.SpaceObjectChangeStar(4);
    EXPECT_EQ(presence(), (Entries{{7, 1}, {4, 2}}));
    // Both units are local to this test, so they are taken off the player's lists before they go
    // out of scope.
    PlayerRemoveFreighter(computer, &freighter);
    PlayerRemoveColonyShip(computer, &colonist);
    EXPECT_EQ(presence(), (Entries{{7, 1}}));
}

}  // namespace
