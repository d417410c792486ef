// Worlds: size tables, cities and places, colonies, spy odds and the training mix.
#include <gtest/gtest.h>

#include "../support/players_fixture.h"
#include "command/world_governor.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/dealer.h"
#include "players/players.h"
#include "players/tech_abilities.h"
#include "shell/calendar.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

// Worlds on records of a planet table without stars: nothing is put back when they go.
class Worlds : public testplayers::Civilizations {
protected:
    static bool HasExtra(SpaceObject* unit, const char* code) {
        for (const auto& extra : unit->componentSet->extras)
            if (extra->typeIndex == FindTechnologyItem(code)->serial) return true;
        return false;
    }
    void SetUp() override {
        Civilizations::SetUp();
        CreatePlanetRecords(24);
    }
    void TearDown() override {
        Civilizations::TearDown();
        DestroyPlanetRecords();
    }
    World* Make(int8_t owner, int32_t size, int32_t type, int32_t people) {
        PlanetRecord* const record = GetPlanetRecord(next_++);
        record->sizeIndex = static_cast<int16_t>(size);
        record->planetType = static_cast<int16_t>(type);
        record->x = record->y = 1000;
        SetPlanetRecordName(record, "Terra");
        return Keep(WorldInit(owner, 0, record->index, people, 0));
    }
    int32_t next_ = 0;
};

TEST_F(Worlds, SizeAndTypeGiveLimitRatingCitiesAndPlaces) {
    struct Case {
        int32_t size, type, limit, rating, cities, places;
    } const cases[] = {
        {3, 1, 180, 4, 4, 16},
        {3, 3, 170, 3, 4, 16},
        {0, 1, 150, 3, 3, 10},
        {5, 1, 200, 4, 4, 20},
    };
    for (const Case& c : cases) {
        World* const w = Make(2, c.size, c.type, 0);
        EXPECT_EQ(w->PopulationCapacity(), c.limit);
        EXPECT_EQ(WorldSizeRating(w), c.rating);
        EXPECT_EQ(PtrListCount(&w->cities), c.cities);
        EXPECT_EQ(w->componentSet->places, c.places);
    }
}

TEST_F(Worlds, ALaterWorldIsAColonyAndPeopleLiveInTheCities) {
    World* const home = Make(1, 3, 1, 50);
    EXPECT_STREQ(home->GetName(), "Terra");
    EXPECT_EQ(PlayerWorldAt(human, 0), home);
    int32_t housed = 0;
    for (int32_t i = 0; i < PtrListCount(&home->cities); ++i) housed += PtrListGetPtr<City>(&home->cities, i)->people;
    EXPECT_EQ(housed, 50);
    World* const colony = Make(1, 2, 1, 0);
    EXPECT_EQ(colony->colonyCountdown, ColonyCountdownStart);
    EXPECT_STREQ(colony->GetName(), "Colony Terra");
    EXPECT_EQ(PlayerWorldCount(human), 2);
}

TEST_F(Worlds, SpyOddsFallWithSecurity) {
    World* const guarded = Make(2, 5, 1, 0);
    guarded->population.count[2] = 50;
    guarded->population.count[4] = 150;
    EXPECT_EQ(WorldSpyChance(guarded), 1);
    // Navy output 50 x 4 + 150 x 1 = 350 on a size base of 200: (350 + 1600) / 2.
    EXPECT_EQ(guarded->GetNavalRating(), 975);
    World* const empty = Make(2, 5, 1, 0);
    EXPECT_EQ(WorldSpyChance(empty), 25);
    EXPECT_EQ(WorldSpyCatchChance(empty, 1), 25);
    EXPECT_EQ(WorldSpyCatchChance(empty, 2), 43);
    World* const dealers = Make(0, 5, 1, 0);
    dealers->owner = 9;  // no such player
    EXPECT_EQ(WorldSpyChance(dealers), 0);
}

TEST_F(Worlds, TrainingIsPaidOrTheTargetsFallBackToTheCounts) {
    human->cash = 37;
    World* const w = Make(1, 3, 1, 100);
    EXPECT_EQ(human->cash, 37);  // the first training came out of its own purse
    const int32_t first[5] = {5, 5, 0, 0, 90};
    EXPECT_TRUE(std::equal(w->population.count, w->population.count + 5, first));
    auto* const governor = static_cast<WorldGovernor*>(w->commander.get());
    const int32_t percent[5] = {20, 20, 10, 10, 40};
    std::copy(percent, percent + 5, governor->trainingPercent);
    human->cash = 1000;
    WorldApplyTrainingMix(w);
    EXPECT_EQ(human->cash, 1000 - 50 * 5);
    const int32_t trained[5] = {20, 20, 10, 10, 40};
    EXPECT_TRUE(std::equal(w->population.count, w->population.count + 5, trained));
    // Too poor for more: the governor's targets become the counts again.
    governor->trainingPercent[0] = 40;
    governor->trainingPercent[4] = 20;
    human->cash = 50;
    WorldApplyTrainingMix(w);
    EXPECT_EQ(human->cash, 50);
    EXPECT_EQ(governor->trainingPercent[0], 20);
    EXPECT_EQ(governor->trainingPercent[4], 40);
}

TEST_F(Worlds, AColonyTakesItsNameWhenTheCountdownEnds) {
    Make(1, 3, 1, 50);
    World* const colony = Make(1, 2, 1, 0);
    colony->colonyCountdown = 2;
    colony->Tick();
    EXPECT_STREQ(colony->GetName(), "Colony Terra");
    colony->Tick();
    EXPECT_EQ(colony->colonyCountdown, 0);
    EXPECT_STREQ(colony->GetName(), "Terra");
}

// On its growth date a world with a generator grows by 1, more with the fertility and cloning
// flags, in fours, up to its limit; the next date is planet type x 60 later.
TEST_F(Worlds, GrowthOnTheGrowthDate) {
    const struct Case {
        uint32_t flags;
        int32_t type, people, grown;
    } cases[] = {
        {0, 1, 100, 104},        {0x200000, 1, 100, 108}, {0x1000, 2, 100, 112},   {0x400000, 1, 100, 116},
        {0x800000, 3, 100, 120}, {0x800000, 1, 180, 180}, {0x800000, 2, 100, 120}, {0x800000, 2, 173, 175},
    };
    for (const Case& c : cases) {
        World* const w = Make(2, 3, c.type, c.people);
        w->colonyCountdown = 0;  // a colony does not grow
        AddComponentByCode(w->componentSet.get(), "FiGe", 0, 0, 0);
        w->unitFlags = c.flags;
        w->nextGrowthDate = GetCurrentDate();
        w->Tick();
        EXPECT_EQ(w->PopulationCount(), c.grown) << c.flags;
        EXPECT_EQ(w->nextGrowthDate, GetCurrentDate() + 60u * static_cast<uint32_t>(c.type));
        // Without a generator nobody is born.
        World* const bare = Make(2, 3, c.type, 100);
        bare->colonyCountdown = 0;
        bare->nextGrowthDate = GetCurrentDate();
        bare->Tick();
        EXPECT_EQ(bare->PopulationCount(), 100);
    }
    // Nor on a colony still counting down.
    World* const colony = Make(2, 3, 1, 100);
    ASSERT_EQ(colony->colonyCountdown, ColonyCountdownStart);
    AddComponentByCode(colony->componentSet.get(), "FiGe", 0, 0, 0);
    colony->nextGrowthDate = GetCurrentDate();
    colony->Tick();
    EXPECT_EQ(colony->PopulationCount(), 100);
    EXPECT_STREQ(colony->GetName(), "Colony Terra");
}

// Abilities the owner has made its own go onto new units that can carry them.
TEST_F(Worlds, NewUnitsGetTheOwnersAbilities) {
    for (const char* code : {"InDa", "Nano", "Clon"}) SetItemStateOf(computer->research.get(), code, ItemObsolete);
    World* const w = Make(2, 3, 1, 100);
    Starship* const ship = Keep(StarshipInit("Ajax", 2, -1, 0, 0, 1, 0, 0));
    EXPECT_TRUE(HasExtra(w, "Nano") && HasExtra(w, "Clon"));
    EXPECT_FALSE(HasExtra(w, "InDa"));
    EXPECT_TRUE(HasExtra(ship, "InDa"));
    EXPECT_FALSE(HasExtra(ship, "Nano"));
    // A later cloning ability replaces the earlier one; an earlier one is not taken.
    ApplyAbilityTech(computer, "CFac", nullptr);
    EXPECT_TRUE(HasExtra(w, "CFac"));
    EXPECT_FALSE(HasExtra(w, "Clon"));
    ApplyAbilityTech(computer, "FeDr", nullptr);
    EXPECT_FALSE(HasExtra(w, "FeDr"));
    EXPECT_TRUE(HasExtra(w, "CFac"));
}

}  // namespace

namespace {

// A computer's world, term by term: research needs a computer and gains from a scientific genius,
// the skill, the catch-up on player 1 and the labs; production gains from a master engineer.
TEST_F(Worlds, ResearchAndProductionOutputsTermByTerm) {
    World* const w = Make(2, 3, 1, 0);
    w->population.count[0] = 100;
    w->population.count[1] = 50;
    computer->advantage = AdvantageNone;
    computer->turmoil = 0;
    const int32_t b = w->PeopleOutput(0), e = w->PeopleOutput(1);
    ASSERT_GT(b, 0);
    ASSERT_GT(e, 0);
    SetComputerSkill(0);
    EXPECT_EQ(WorldResearchOutput(w, 0), 0) << "no computer";
    EXPECT_EQ(WorldResearchOutput(w, 1), 0) << "no computer";
    ASSERT_GE(AddComponentByCode(w->componentSet.get(), "ElCo", 0, 0, 0), 0);
    EXPECT_EQ(WorldResearchOutput(w, 0), b);
    const int32_t genius = FindSpecialAbility("#msc");
    ASSERT_GE(genius, 0);
    UnitAddSpecialAbility(w, genius);
    EXPECT_EQ(WorldResearchOutput(w, 1), b + 40);
    for (int32_t k = 0; k < 2; ++k) ASSERT_GE(AddComponentByCode(w->componentSet.get(), "Lab", 0, 0, 0), 0);
    ASSERT_EQ(w->componentSet->research, 2);
    EXPECT_EQ(WorldResearchOutput(w, 0), (b + 40) + (b + 40) * 2 / 10);

    // Skill 3: two twentieths more, then the catch-up on player 1.
    SetComputerSkill(3);
    const int32_t q = b / 20;
    struct Case {
        const char* what;
        uint32_t humanAhead;
        uint8_t humanRank, computerRank;
        int32_t raw;
    } const cases[] = {
        {"level", 0, 0, 0, b + 40 + 2 * q},
        {"player 1 has discovered more", 1, 0, 0, b + 40 + 2 * q + 2 * q},
        {"player 1 has the higher rank byte", 0, 2, 1, b + 40 + 2 * q + 3 * q},
        {"both: the discoveries count", 1, 2, 1, b + 40 + 2 * q + 2 * q},
    };
    for (const Case& c : cases) {
        human->research->discoveredCount = computer->research->discoveredCount + c.humanAhead;
        human->strengthRank = c.humanRank;
        computer->strengthRank = c.computerRank;
        EXPECT_EQ(WorldResearchOutput(w, 1), c.raw) << c.what;
    }
    human->research->discoveredCount = computer->research->discoveredCount;
    human->strengthRank = computer->strengthRank = 0;

    // Production at skill 3: a fifth more, and a tenth with a master engineer.
    EXPECT_EQ(WorldProductionOutput(w, 0), (e + e / 5) * WorldProductionScale);
    const int32_t engineer = FindSpecialAbility("#sce");
    ASSERT_GE(engineer, 0);
    UnitAddSpecialAbility(w, engineer);
    EXPECT_EQ(WorldProductionOutput(w, 0), (e + e / 5 + e / 10) * WorldProductionScale);
    SetComputerSkill(0);
}

// Vulnerable: few people, half its places empty, or fewer than five guns on the first side.
TEST_F(Worlds, AWorldIsVulnerableUntilItHoldsFiveWeaponsOnItsFirstSide) {
    World* const w = Make(2, 0, 1, 100);  // 10 places
    ComponentSet* const set = w->componentSet.get();
    ASSERT_NE(AddComponentByCode(set, "FiGe", 0, 0, 0), NoComponent);
    for (int32_t i = 0; i < 4; ++i) ASSERT_NE(AddComponentByCode(set, "LaBe", 0, 0, 0), NoComponent);
    ASSERT_EQ(GetComponentCount(set), 5);
    EXPECT_EQ(set->weaponsPerSide[0], 4);
    EXPECT_EQ(WorldIsVulnerable(w), 1);
    ASSERT_NE(AddComponentByCode(set, "LaBe", 0, 0, 0), NoComponent);
    EXPECT_EQ(WorldIsVulnerable(w), 0);
    // A gun moved off the first side leaves it open again.
    for (int32_t i = 0; i < GetComponentCount(set); ++i)
        if (GetComponent(set, i)->typeIndex == FindTechnologyItem("LaBe")->serial) {
            SetMountSide(set, i, 1);
            break;
        }
    EXPECT_EQ(set->weaponsPerSide[0], 4);
    EXPECT_EQ(WorldIsVulnerable(w), 1);
    // Few people, or half the places empty, whatever the guns.
    ASSERT_NE(AddComponentByCode(set, "LaBe", 0, 0, 0), NoComponent);
    EXPECT_EQ(WorldIsVulnerable(w), 0);
    PersonnelRemoveRoundRobin(&w->population, 51);
    EXPECT_EQ(WorldIsVulnerable(w), 1);
    World* const bare = Make(2, 0, 1, 100);
    EXPECT_EQ(WorldIsVulnerable(bare), 1);
}

}  // namespace
