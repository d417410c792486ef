// A world's people: spread over its cities, trained to the governor's mix, converted to crew
// ships, losing skills, and the places its cities take.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/players_fixture.h"
#include "command/world_governor.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/players.h"

namespace {

// Exercises the functions that house, train, convert and strip a world's people, and checks where
// its cities stand. Make fills the next planet record and builds a world on it. A test then
// typically overwrites the population counts with SetCounts, calls one world function directly and
// reads back counts, city people, cash or life states. Slots 0 to 3 of the counts are the skilled
// kinds and slot 4 the unskilled. The planet table must exist before Make is called, and next_
// only moves forward, so a test has 16 records to spend.
class WorldPeople : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(16);
    }
    // Undoes SetUp in reverse order: the planet records go only after the base class has finished
    // its own teardown.
    void TearDown() override {
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    // The record must be filled before WorldInit, which is given only its index: size and type
    // decide the rating and the number of cities. The position 1000, 1000 is the centre the ring
    // test measures from.
    World* Make(int8_t owner, int32_t size, int32_t type, int32_t people) {
        PlanetRecord* const record = GetPlanetRecord(next_++);
        record->sizeIndex = static_cast<int16_t>(size);
        record->planetType = static_cast<int16_t>(type);
        record->x = record->y = 1000;
        SetPlanetRecordName(record, "Terra");
        return Keep(WorldInit(owner, 0, record->index, people, 0));
    }
    static City* CityAt(World* w, int32_t i) { return PtrListGetPtr<City>(&w->cities, i); }
    static std::vector<int32_t> CityPeople(World* w) {
        std::vector<int32_t> people;
        for (int32_t i = 0; i < PtrListCount(&w->cities); ++i) people.push_back(CityAt(w, i)->people);
        return people;
    }
    // Changes the counts only. The cities keep their old people until WorldDistributePopulation
    // runs. The copy has no bounds check, so pass at most PeopleKinds values.
    static void SetCounts(World* w, std::vector<int32_t> counts) {
        std::copy(counts.begin(), counts.end(), w->population.count);
    }
    static std::vector<int32_t> Counts(const World* w) {
        return std::vector<int32_t>(w->population.count, w->population.count + PeopleKinds);
    }
    int32_t next_ = 0;
};

TEST_F(WorldPeople, PopulationIsSharedOverTheCities) {
    // Size 3, type 1: rating 4, four cities. Keep three of them.
    World* const w = Make(2, 3, 1, 0);
    ASSERT_EQ(WorldSizeRating(w), 4);
    ASSERT_EQ(PtrListCount(&w->cities), 4);
    CityAt(w, 3)->lifeState = LifeRemoved;
    SetCounts(w, {0, 0, 0, 0, 101});
    WorldDistributePopulation(w);
    // 101 / 50 + 1 = 3 cities wanted, three active already.
    EXPECT_EQ(CityPeople(w), (std::vector<int32_t>{34, 34, 33, 0}));
    EXPECT_EQ(CityAt(w, 3)->lifeState, LifeRemoved);

    // More people open the fourth city; a disrupted one counts as active.
    CityAt(w, 1)->lifeState = LifeDisrupted;
    // 170 / 50 + 1 = 4 cities wanted, one more than are active, so the removed city is opened
    // again.
    SetCounts(w, {0, 0, 0, 0, 170});
    WorldDistributePopulation(w);
    EXPECT_EQ(CityAt(w, 1)->lifeState, LifeNormal);
    EXPECT_EQ(CityAt(w, 3)->lifeState, LifeNormal);

    // 170 over 4 cities is 42 each with 2 left over, and the first two cities take one more each.
    EXPECT_EQ(CityPeople(w), (std::vector<int32_t>{43, 43, 42, 42}));

    // Fewer people: the last cities over their share give back first.
    for (int32_t i = 0; i < 4; ++i) CityAt(w, i)->people = i < 2 ? 30 : 5;
    // The cities hold 30 + 30 + 5 + 5 = 70, so 8 must go. The share is 15 or 16, which puts the
    // first two over it, and the second of them gives up all 8. No city closes, although 62 / 50 +
    // 1 asks for only 2.
    SetCounts(w, {0, 0, 0, 0, 62});
    WorldDistributePopulation(w);
    EXPECT_EQ(CityPeople(w), (std::vector<int32_t>{30, 22, 5, 5}));
    // Fewer people than cities: the emptied ones are closed.
    SetCounts(w, {0, 0, 0, 0, 3});
    // Of the 62 people housed 59 must go: 5, 5 and 22 empty the last three cities, and the first
    // drops from 30 to 3.
    WorldDistributePopulation(w);
    EXPECT_EQ(CityPeople(w), (std::vector<int32_t>{3, 0, 0, 0}));
    EXPECT_EQ(CityAt(w, 0)->lifeState, LifeNormal);
    for (int32_t i = 1; i < 4; ++i) EXPECT_EQ(CityAt(w, i)->lifeState, LifeRemoved) << i;
}

TEST_F(WorldPeople, AWorldWithoutCitiesKeepsItsPeopleAndReturns) {
    World* const w = Make(2, 3, 1, 0);
    SetCounts(w, {0, 0, 0, 0, 90});
    // The list is set aside and put back at the end, so that the world finishes the test with its
    // own cities.
    PtrList kept = w->cities;
    w->cities = PtrList{};
    WorldDistributePopulation(w);  // must neither divide by zero nor loop
    EXPECT_EQ(w->PopulationCount(), 90);
    w->cities = kept;
}

TEST_F(WorldPeople, CitiesStandOnTheRingInTheirOwnSectors) {
    for (const int32_t type : {1, 5}) {
        World* const w = Make(2, 3, type, 0);
        const int32_t ring = PlanetSpriteSize(type) / 2 - 60;
        const int32_t n = PtrListCount(&w->cities);
        for (int32_t i = 0; i < n; ++i) {
            const City* const c = CityAt(w, i);
            // Offsets from the world's centre. The y offset is halved before measuring because the
            // ring is stretched to twice its width in y.
            const int32_t dx = c->x - 1000, dy = (c->y - 1000) / 2;
            int32_t r = 0;
            GetDirectionDistance(0, 0, dx, dy, &r);
            EXPECT_GE(r, ring - 2) << type;
            EXPECT_LE(r, ring + 42) << type;
            for (int32_t j = 0; j < i; ++j) {
                int32_t apart = 0;
                GetDirectionDistance(CityAt(w, j)->x, CityAt(w, j)->y, c->x, c->y, &apart);
                // Measured between the real coordinates, without the halving used for r: two
                // cities stand at least one ring radius apart.
                EXPECT_GE(apart, ring) << type << " " << i << " " << j;
            }
        }
    }
}

TEST_F(WorldPeople, TrainingPriceFallsWithTheComputersSkill) {
    // Indexed by skill. The computer still pays the full 5 at skill 1, and the human pays 5 at
    // every skill.
    const int32_t prices[] = {5, 5, 4, 3, 2};
    for (int32_t skill = 0; skill <= 4; ++skill) {
        SetComputerSkill(skill);
        EXPECT_EQ(WorldTrainingPrice(computer), prices[skill]) << skill;
        EXPECT_EQ(WorldTrainingPrice(human), 5) << skill;
    }
}

TEST_F(WorldPeople, AMixMovingOnePersonByOneUnskilledIsNotApplied) {
    World* const w = Make(1, 3, 1, 0);
    SetCounts(w, {10, 10, 10, 10, 60});
    auto* const governor = static_cast<WorldGovernor*>(w->commander.get());
    // The counts add up to 100, so a percentage equals a head count here: this mix asks for one
    // person to move from slot 4 to slot 0.
    const int32_t one[5] = {11, 10, 10, 10, 59};
    std::copy(one, one + 5, governor->trainingPercent);
    human->cash = 1000;
    WorldApplyTrainingMix(w);
    EXPECT_EQ(Counts(w), (std::vector<int32_t>{10, 10, 10, 10, 60}));
    EXPECT_EQ(human->cash, 1000);
    EXPECT_EQ(governor->trainingPercent[0], 10);  // back to the current mix
    // Two people are trained and paid for.
    const int32_t two[5] = {12, 10, 10, 10, 58};
    std::copy(two, two + 5, governor->trainingPercent);
    WorldApplyTrainingMix(w);
    EXPECT_EQ(Counts(w), (std::vector<int32_t>{12, 10, 10, 10, 58}));
    // Two people at the human's price of 5 cost 10.
    EXPECT_EQ(human->cash, 990);
}

TEST_F(WorldPeople, ConversionRetrainsUnskilledFirstAsFarAsTheCashGoes) {
    // Each row asks for 10 people in slot 2 at 5 a head. The first lacks 6 and pays 30; with 15 in
    // cash only 3 can be trained. The third takes 3 from slot 3 and 3 from slot 0. The fourth runs
    // out of people at 9, having paid for 5. A slot already above the target, as with 12, is left
    // alone.
    const struct Case {
        int32_t cash;
        std::vector<int32_t> before, after;
        int32_t cashAfter;
    } cases[] = {
        {1000, {10, 10, 4, 10, 66}, {10, 10, 10, 10, 60}, 970},
        {15, {10, 10, 4, 10, 66}, {10, 10, 7, 10, 63}, 0},
        {1000, {10, 10, 4, 3, 0}, {7, 10, 10, 0, 0}, 970},  // then Navy, then Scientists
        {1000, {0, 5, 4, 0, 0}, {0, 0, 9, 0, 0}, 975},      // Engineers last
        {1000, {10, 10, 12, 10, 66}, {10, 10, 12, 10, 66}, 1000},
        {0, {10, 10, 4, 10, 66}, {10, 10, 4, 10, 66}, 0},
    };
    for (const Case& c : cases) {
        World* const w = Make(1, 3, 1, 0);
        SetCounts(w, c.before);
        human->cash = c.cash;
        // The last argument is the count to reach, not the number of people to add.
        WorldConvertPersonnel(w, 2, 10);
        EXPECT_EQ(Counts(w), c.after) << c.cash;
        EXPECT_EQ(human->cash, c.cashAfter);
    }
    // Into Unskilled is free.
    World* const w = Make(1, 3, 1, 0);
    SetCounts(w, {5, 5, 5, 5, 0});
    // Less than the price of one person, so a charge of any kind would show.
    human->cash = 1;
    EXPECT_EQ(WorldRetrainPersonnel(w, 0, PersonnelUnskilled, 4), 4);
    EXPECT_EQ(human->cash, 1);
}

TEST_F(WorldPeople, SpareCrewJoinsTheConvertingWorld) {
    World* const w = Make(1, 3, 1, 0);
    SetCounts(w, {0, 0, 0, 0, 20});
    Personnel spare;
    PersonnelInit(&spare, 50);
    PersonnelAdd(&spare, 3, 6);
    // SpareCrew points at a local here, so it must be cleared before the test returns.
    SpareCrew = &spare;
    human->cash = 100;
    WorldConvertPersonnel(w, 3, 6);
    SpareCrew = nullptr;
    // The six spare people fill the whole request, so nobody unskilled is retrained and no cash is
    // spent. Spare crew is used before paid training.
    EXPECT_EQ(Counts(w), (std::vector<int32_t>{0, 0, 0, 6, 20}));
    EXPECT_EQ(PersonnelCount(&spare, PersonnelAllKinds), 0);
    EXPECT_EQ(human->cash, 100);
}

TEST_F(WorldPeople, SkillLossTakesTwoToFiveOrAllOfAFewSkilled) {
    std::vector<int32_t> losses;
    World* const w = Make(1, 3, 1, 0);
    SetRandomSeed(7);
    for (uint32_t round = 1; round <= 60; ++round) {
        // Odd rounds have 12 skilled people, more than the largest loss; even rounds have only 5,
        // and all of them go.
        const bool many = round % 2;
        SetCounts(w, many ? std::vector<int32_t>{3, 3, 3, 3, 20} : std::vector<int32_t>{1, 2, 0, 2, 20});
        const size_t problems = human->upkeepProblemKinds.size();
        WorldLoseSkills(w, 400);  // a human's chance: 200%
        // Lost skills turn people into unskilled ones, so the loss is the growth of slot 4 while
        // the total stays at 32 or 25.
        const int32_t lost = w->population.count[4] - 20;
        EXPECT_EQ(w->PopulationCount(), many ? 32 : 25);
        if (many) {
            EXPECT_GE(lost, 2);
            EXPECT_LE(lost, 5);
            losses.push_back(lost);
        } else {
            EXPECT_EQ(lost, 5);
        }
        ASSERT_EQ(human->upkeepProblemKinds.size(), problems + 1);
        EXPECT_EQ(human->upkeepProblemKinds.back(), 0);
        EXPECT_EQ(PtrListGetPtr<World>(&human->upkeepProblemUnits, PtrListCount(&human->upkeepProblemUnits) - 1), w);
        // Units and kinds are parallel lists with one entry for each report, so they are emptied
        // together.
        PtrListClear(&human->upkeepProblemUnits);
        human->upkeepProblemKinds.clear();
    }
    // The 30 odd rounds must reach both ends of the range. The fixed seed makes this repeatable.
    EXPECT_EQ(*std::min_element(losses.begin(), losses.end()), 2);
    EXPECT_EQ(*std::max_element(losses.begin(), losses.end()), 5);
    // Without the chance a disrupted world comes back.
    SetCounts(w, {3, 3, 3, 3, 20});
    w->lifeState = LifeDisrupted;
    w->disruptionTicks = 0;
    WorldLoseSkills(w, 0);
    EXPECT_EQ(w->lifeState, LifeNormal);
    EXPECT_EQ(w->population.count[4], 20);
}

// The four skilled kinds are put in their whole random order before any gives up people, even
// when the first of them covers the loss: the generator moves the same way every time.
TEST_F(WorldPeople, SkillLossDrawsTheWholeOrderOfKinds) {
    World* const w = Make(1, 3, 1, 0);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetCounts(w, {5, 5, 5, 5, 20});
        SetRandomSeed(seed);
        WorldLoseSkills(w, 400);
        const uint32_t after = RandomSeed;
        // Replays the expected draws from the same seed: one percent roll, one Random(4) for the
        // four loss sizes 2 to 5, then the order of kinds.
        SetRandomSeed(seed);
        RandomPercent();
        Random(4);
        bool used[4] = {};
        for (int32_t picked = 0; picked < 4; ++picked) {
            int32_t kind = Random(4);
            while (used[kind]) kind = Random(4);
            // A kind already drawn is drawn again, so the number of draws depends on the seed.
            // Stopping at the first kind, whose 5 people cover any loss, would leave another
            // generator state.
            used[kind] = true;
        }
        EXPECT_EQ(after, RandomSeed) << seed;
        PtrListClear(&human->upkeepProblemUnits);
        human->upkeepProblemKinds.clear();
    }
}

}  // namespace
