// A world's governor in a started game on the booted engine: which improvement a world orders
// once a month, which build orders a human's world loses, what a threatened world drops from its
// queue, when interstellar weapons leave standby, and the worlds' diplomacy step.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "../support/new_game_fixture.h"
#include "command/mission_targets.h"
#include "command/world_governor.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/personnel.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/player_artifacts.h"
#include "players/player_survival.h"
#include "players/player_technology.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

const char* Order(const World* world) { return world->pendingItem ? world->pendingItem : ""; }

class Governor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 5120));
        savedSkill = ComputerSkill;
        computer = GetPlayer(2);
        human = GetPlayer(HumanPlayerId);
        ASSERT_TRUE(computer && human && !computer->human && human->human);
        world = static_cast<World*>(PlayerWorldAt(computer, 0));
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        ASSERT_TRUE(world && home);
        for (World* w : {world, home}) Develop(w);
    }
    void TearDown() override {
        ComputerSkill = savedSkill;
        AutoPlay = 0;
        testgame::EndStartedGame();
        Shutdown();
    }
    static void Know(Player* player, const char* code) {
        const TechnologyItem* const item = FindTechnologyItem(code);
        ASSERT_NE(item, nullptr) << code;
        player->research->itemStates[static_cast<size_t>(item->serial)] = ItemKnown;
    }
    // A world of five components besides any facility, its people at 80 % of room, nothing
    // queued or ordered.
    static void Develop(World* w) {
        ComponentSet* const set = w->componentSet.get();
        while (GetComponentCount(set) < 5) AddComponentByCode(set, "DlBe", 0, 0, 0);
        ASSERT_GT(w->PopulationCapacity(), 0);
        People(w, 80);
        w->pendingItem = nullptr;
        QueueClear(&w->productionQueue);
    }
    static void People(World* w, int32_t percent) {
        const int32_t room = w->PopulationCapacity();
        PersonnelClear(&w->population);
        w->population.capacity = room;
        PersonnelAdd(&w->population, PersonnelUnskilled, room * percent / 100);
    }
    static void SetTier(int32_t tier) { ComputerSkill = static_cast<int16_t>(tier * 2); }
    static int32_t Cost(const char* code) { return FindTechnologyItem(code)->Cost(); }
    // The orders of many monthly choices from the same start, one per random seed.
    std::set<std::string> Choices(World* w, int32_t labReady, int32_t runs = 200) {
        std::set<std::string> seen;
        for (int32_t seed = 1; seed <= runs; ++seed) {
            SetRandomSeed(static_cast<uint32_t>(seed));
            w->pendingItem = nullptr;
            WantsRichesBuilding(GetPlayer(w->owner)) = 0;
            WantsResearchBuilding(GetPlayer(w->owner)) = 0;
            ChooseWorldImprovement(w, 0, labReady);
            seen.insert(Order(w));
        }
        w->pendingItem = nullptr;
        return seen;
    }

    int16_t savedSkill = 0;
    Player* computer = nullptr;
    Player* human = nullptr;
    World* world = nullptr;
    World* home = nullptr;
};

TEST_F(Governor, AWorldBusyOrInContactOrEmptyOrdersNothing) {
    SetTier(2);
    computer->cash = 100000;
    Know(computer, "FuWo");
    ASSERT_EQ(Choices(world, 1, 5), std::set<std::string>{"FuWo"}) << "the open case orders the laboratory";
    const struct {
        const char* name;
        void (*change)(World*);
        int32_t inContact;
    } Cases[] = {
        {"queued item", [](World* w) { QueueInsertItem(&w->productionQueue, 0, FindTechnologyItem("DlBe"), 5, 0, 0); },
         0},
        {"hostile contacts", [](World*) {}, 1},
        {"people at 40 %",
         [](World* w) { People(w, 40); },
         0},
        // A world without room for people counts as empty rather than dividing by nothing.
        {"no room for people", [](World* w) { w->population.capacity = 0; }, 0},
    };
    for (const auto& k : Cases) {
        Develop(world);
        k.change(world);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SetRandomSeed(seed);
            world->pendingItem = nullptr;
            ChooseWorldImprovement(world, k.inContact, 1);
            EXPECT_STREQ(Order(world), "") << k.name << " at " << WorldPopulationPercent(world) << " %";
        }
    }
}

TEST_F(Governor, TheAgeLaboratoryAndTerraformingNeedSpareCashAboveTheirCost) {
    SetTier(2);
    Know(computer, "FuWo");
    Know(computer, "AmWo");
    Know(computer, "Terr");
    const int32_t fuWo = Cost("FuWo");
    // Cash of 200 or less leaves nothing spare for either, whatever the world.
    computer->cash = 200;
    for (const std::string& order : Choices(world, 1)) {
        EXPECT_NE(order, "FuWo");
        EXPECT_NE(order, "Terr");
    }
    // The laboratory out of the second age is weighed against the first one's cost.
    computer->age = 1;
    computer->cash = 200 + fuWo + 1;
    EXPECT_EQ(Choices(world, 1, 20), std::set<std::string>{"AmWo"});
    computer->cash = 200 + fuWo;
    EXPECT_EQ(Choices(world, 1, 20).count("AmWo"), 0u);
}

TEST_F(Governor, ATierTwoWorldShortOfBothFacilitiesOrdersProductionFirst) {
    SetTier(2);
    Know(computer, "NaFa");
    Know(computer, "Lab");
    computer->cash = 100000;
    const TechnologyItem* const production = FindTechnologyItem(BestTechOfKind(computer, "NaFa", nullptr));
    ASSERT_NE(production, nullptr);
    ASSERT_EQ(world->componentSet->production, 0);
    ASSERT_EQ(world->componentSet->research, 0);
    // No laboratory due; the planet type decides nothing without terraforming known.
    EXPECT_EQ(Choices(world, 0), std::set<std::string>{production->Code()});
}

TEST_F(Governor, TheResearchCheckOddsFollowTierAndAdvantage) {
    const struct {
        int32_t tier, advantage, odds;
    } Cases[] = {{2, 0, 5}, {1, 0, 10}, {2, AdvantageResearch, 2}, {1, AdvantageResearch, 7}};
    for (const auto& k : Cases) EXPECT_EQ(ResearchCheckOdds(k.tier, k.advantage), k.odds) << k.tier << " " << k.advantage;
}

TEST_F(Governor, AHumansWorldLosesOrdersHisOptionsDoNotCover) {
    Know(human, "Terr");
    const struct {
        const char* code;
        uint32_t bits;
        bool kept;
    } Cases[] = {
        {"Terr", 16, true}, {"Terr", 2, false},  {"Rout", 2, true},   {"Rout", 16, false},
        {"Fed", 2, true},   {"Fed", 16, false},  {"FuWo", 2, true},   {"FuWo", 16, false},
        {"AmWo", 0, false}, {"JuGa", 16, true},  {"JuGa", 2, false},  {"DlBe", 18, false},
    };
    for (const auto& k : Cases) {
        const TechnologyItem* const item = FindTechnologyItem(k.code);
        ASSERT_NE(item, nullptr) << k.code;
        human->automationBits = k.bits;
        home->pendingItem = item->Code();
        DropUnwantedBuildOrder(home);
        EXPECT_EQ(home->pendingItem != nullptr, k.kept) << k.code << " with options " << k.bits;
    }
    // Under the computer's hand nothing is dropped.
    AutoPlay = 1;
    human->automationBits = 0;
    home->pendingItem = FindTechnologyItem("Terr")->Code();
    DropUnwantedBuildOrder(home);
    EXPECT_STREQ(Order(home), "Terr");
}

// The computer world's owner is allied to the third civilization, which has passed its
// Federation Law toward it: the owner could answer with its own. Short of money for it
// (a balance of 10 or less), the owner saves: its worlds choose no laboratory, no terraforming and
// no production facility, only a riches facility.
TEST_F(Governor, SavingForAFederationLeavesOnlyARichesFacility) {
    SetTier(2);
    Player* const ally = GetPlayer(3);
    for (const char* code : {"FuWo", "Terr", "SMFa", "NaFa", "Lab", "Fed"}) Know(computer, code);
    Know(ally, "Fed");
    for (Player* p : {computer, ally}) SetPhilosophy(p->relations.get(), 1);
    SetRelation(computer->relations.get(), ally->id, RelationAlly);
    SetRelation(ally->relations.get(), computer->id, RelationAlly);
    computer->relations->allyId = static_cast<int16_t>(ally->id);
    ally->relations->allyId = static_cast<int16_t>(computer->id);
    SetFederationBit(ally->relations.get(), computer->id);
    computer->cash = 100000;
    human->cash = 10000000;  // far behind the first player: it leans to money now and then
    int32_t found = 0;
    const std::string riches = BestTechOfKind(computer, "SMFa", &found);
    ASSERT_TRUE(found);
    computer->balance = 500;
    ASSERT_TRUE(AllyFederationReady(computer));
    ASSERT_TRUE(CanAffordAllyAction(computer));
    EXPECT_TRUE(Choices(world, 1).count("FuWo")) << "with the money the laboratory comes first";
    computer->balance = 10;
    ASSERT_FALSE(CanAffordAllyAction(computer));
    const std::set<std::string> saving = Choices(world, 1, 400);
    EXPECT_TRUE(saving.count(riches)) << "riches still come";
    for (const std::string& code : saving) EXPECT_TRUE(code.empty() || code == riches) << code;
}

class GovernorDefence : public Governor {
protected:
    // A contact in the world's list and a raid of the third player aimed at its system.
    void Threaten(World* w) {
        SpaceObject* const ship = PlayerStarshipAt(GetPlayer(3), 0);
        ASSERT_NE(ship, nullptr);
        PtrListAppend(&w->contacts, reinterpret_cast<uintptr_t>(ship));
        Destination target;
        target.star = w->GetStarIndex();
        ASSERT_GE(AddMissionTarget(GetPlayer(3)->missionTargets.get(), MissionRaid, &target, ship, 1), 0);
    }
    void Queue(World* w, const char* code) {
        const TechnologyItem* const item = FindTechnologyItem(code);
        ASSERT_NE(item, nullptr) << code;
        QueueInsertItem(&w->productionQueue, w->productionQueue.count, item, 5, 0, 0);
    }
    std::set<std::string> Queued(const World* w) {
        std::set<std::string> codes;
        for (int32_t i = 0; i < w->productionQueue.count; ++i)
            codes.insert(TechnologyItemByIndex(w->productionQueue.entries[i].item)->Code());
        return codes;
    }
    static void SetDate(uint32_t date) { CurrentDate.currentDate = date; }
};

TEST_F(GovernorDefence, AThreatenedComputerWorldDropsItsCivilBuildsButNeverOnEighthDates) {
    Know(computer, "Fed");
    Know(computer, "Terr");
    computer->age = 0;
    for (World* w : {world, home}) {
        Threaten(w);
        for (const char* code : {"Rout", "ScSh", "FuWo", "DlBe"}) Queue(w, code);
    }
    SetDate(800);
    EXPECT_FALSE(WorldThreatened(world));
    world->commander->CombatThink(world);
    EXPECT_EQ(Queued(world).size(), 4u) << "a date divisible by 8 is never threatened";
    SetDate(801);
    ASSERT_TRUE(WorldThreatened(world));
    world->commander->CombatThink(world);
    EXPECT_EQ(Queued(world), std::set<std::string>{"DlBe"}) << "route, hull and laboratory go, the weapon stays";
    // The human's world keeps its queue.
    ASSERT_TRUE(WorldThreatened(home));
    home->commander->CombatThink(home);
    EXPECT_EQ(Queued(home).size(), 4u);
    // Without a build in the queue, or without contacts, nothing threatens.
    PtrListClear(&world->contacts);
    EXPECT_FALSE(WorldThreatened(world));
}

TEST_F(GovernorDefence, InterstellarWeaponsLeaveStandbyByCountOrByChance) {
    const char* const interstellar = "Bomb";
    const TechnologyItem* bomb = nullptr;
    for (int32_t i = 0; i < GetTechnologyItemCount() && !bomb; ++i)
        if (IsClass(TechnologyItemByIndex(i), interstellar)) bomb = TechnologyItemByIndex(i);
    ASSERT_NE(bomb, nullptr);
    SetDate(800);  // never threatened
    ComponentSet* const set = world->componentSet.get();
    AddComponentByCode(set, bomb->Code(), 0, 0, 0);
    // One or two: about 3 steps in 100.
    int32_t cleared = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        SetRandomSeed(seed);
        set->interstellarsOnStandby = 1;
        world->commander->CombatThink(world);
        cleared += set->interstellarsOnStandby == 0;
    }
    EXPECT_GT(cleared, 20);
    EXPECT_LT(cleared, 120);
    AddComponentByCode(set, bomb->Code(), 0, 0, 0);
    AddComponentByCode(set, bomb->Code(), 0, 0, 0);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetRandomSeed(seed);
        set->interstellarsOnStandby = 1;
        world->commander->CombatThink(world);
        EXPECT_EQ(set->interstellarsOnStandby, 0) << "three always leave standby";
    }
}

TEST_F(GovernorDefence, ADiplomacyStepWithdrawsAPendingWorldSwapInsteadOfSayingIt) {
    // The statement table starts with its "none" entry.
    if (!FindStatement("SwapWorldInfo") && RegisterStatementTexts("SwapWorldInfo", nullptr) == 0)
        RegisterStatementTexts("SwapWorldInfo", nullptr);
    const int32_t swap = FindStatement("SwapWorldInfo");
    ASSERT_GT(swap, 0);
    Relations* const relations = computer->relations.get();
    // Met the third civilization, whose world it knows; the statement is due.
    auto* const theirs = static_cast<World*>(PlayerWorldAt(GetPlayer(3), 0));
    EncounterUnit(relations, theirs, world);
    theirs->discoveredMask |= 1u << computer->id;
    ASSERT_NE(GetRelation(relations, 3, 0), RelationUnknown);
    ASSERT_GT(GetRacesMet(relations), 0);
    ASSERT_NE(FirstWorldKnownTo(GetPlayer(3), computer->id), nullptr);
    SetPendingStatement(relations, 3, swap);
    relations->nextContact[3] = 0;
    SetDate(500);
    world->commander->DiplomacyStep(world);
    EXPECT_EQ(PendingStatementFor(relations, 3), 0);
    EXPECT_EQ(NextContactDate(relations, 3), 0u) << "no contact was made";
}

// A threatened computer world fires a carried Killer Beam when starships are among its
// contacts; a human's world, a world already under a beam, another contact kind or an eighth
// date never does.
TEST_F(GovernorDefence, OnlyAThreatenedComputerWorldFiresAKillerBeamAtStarships) {
    const Artifact* const beam = FindArtifactByName("KiBe");
    ASSERT_NE(beam, nullptr);
    struct Case {
        const char* name;
        bool humans;
        uint32_t date;
        uint32_t kinds;
        uint32_t flags;
        bool fired;
    } const cases[] = {
        {"computer", false, 801, KindStarship, 0, true},     {"human", true, 801, KindStarship, 0, false},
        {"eighth date", false, 800, KindStarship, 0, false}, {"no starship", false, 801, KindWorld, 0, false},
        {"beam held", false, 801, KindStarship, 64, false},
    };
    for (const Case& c : cases) {
        World* const w = c.humans ? home : world;
        Player* const owner = GetPlayer(w->owner);
        while (UnitArtifactCount(owner) > 0) RemoveUnitArtifact(owner, 0);
        AddUnitArtifact(owner, ArtifactSerial(beam));
        QueueClear(&w->productionQueue);
        Queue(w, "DlBe");
        PtrListClear(&w->contacts);
        Threaten(w);
        w->contactKinds = c.kinds;
        w->unitFlags = c.flags;
        SetDate(c.date);
        w->commander->CombatThink(w);
        EXPECT_EQ(UnitFindArtifact(owner, "KiBe") == 0, c.fired) << c.name;
        if (c.fired) EXPECT_NE(HasUnitFlags(w, 64), 0u) << c.name;
        w->unitFlags = 0;
    }
}

}  // namespace
