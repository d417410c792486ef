// The computer players' yearly builds in a started game on the booted engine: a lone world
// orders its spacedock whatever its people, a player without worlds plans nothing, colony
// targets keep their distance from the player's worlds, and a manual human is answered without
// an order.
#include <gtest/gtest.h>

#include <string>

#include "../support/new_game_fixture.h"
#include "combat/mines.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/colony_ship.h"
#include "galaxy/object_list.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/spacedocks.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/colony_targets.h"
#include "players/player_artifacts.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/world_builds.h"
#include "shell/game_options.h"
#include "technology/component_set.h"
#include "technology/components/hulls.h"
#include "technology/artifacts.h"
#include "technology/research.h"
#include "technology/technology_item.h"

namespace {

class WorldBuilds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 5140));
        computer = GetPlayer(2);
        ASSERT_NE(computer, nullptr);
        ASSERT_EQ(PlayerWorldCount(computer), 1);
        world = static_cast<World*>(PlayerWorldAt(computer, 0));
    }
    void TearDown() override {
        AutoPlay = 0;
        testgame::EndStartedGame();
        Shutdown();
    }
    // One seed for each value of the byte the generator's first percent is drawn from, so that
    // counts over them are the generator's own odds out of 256.
    static std::vector<uint32_t> EveryFirstPercentSeed() {
        std::vector<uint32_t> seeds(256, UINT32_MAX);
        int32_t found = 0;
        for (uint32_t s = 0; s < 0x10000 && found < 256; ++s) {
            SetRandomSeed(s);
            const uint32_t b = (NextRandom() >> 8) & 255u;
            if (seeds[b] == UINT32_MAX) seeds[b] = s, ++found;
        }
        return seeds;
    }
    static bool FirstPercentBelow(uint32_t seed, int32_t percent) {
        SetRandomSeed(seed);
        return RandomPercent() < percent;
    }
    // Every system known to the computer and explored by it: a route can always be found.
    void KnowEverySystem() {
        for (int32_t s = 0; s < GetStarCount() - 1; ++s) {
            StarSystemDiscover(GetStarSystem(s), computer->id);
            StarSystemExploredBy(GetStarSystem(s), computer->id, 1);
        }
    }
    Player* computer = nullptr;
    World* world = nullptr;
};

TEST_F(WorldBuilds, ALoneWorldWithoutADockOrdersOneWhateverItsPeople) {
    // The home world's dock set aside for the test.
    Spacedock* const dockOfHome = world->spacedock;
    world->spacedock = nullptr;
    PersonnelClear(&world->population);
    PersonnelAdd(&world->population, PersonnelUnskilled, 1);
    computer->cash = 2500;  // a dock, but no upgrade, city or gate
    int32_t found = 0;
    const std::string dock = BestTechOfKind(computer, "Por1", &found);
    ASSERT_TRUE(found);
    int32_t docks = 0, runs = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed, ++runs) {
        SetRandomSeed(seed);
        world->pendingItem = nullptr;
        AiPlanWorldBuilds(computer, 1);
        docks += world->pendingItem && dock == world->pendingItem;
    }
    // The dock's weight of 500 wins most draws against the warships and doing nothing.
    world->spacedock = dockOfHome;
    EXPECT_GT(docks, runs / 4);
}

TEST_F(WorldBuilds, APlayerLivingOnShipsAlonePlansNothing) {
    world->lifeState = LifeBeingDestroyed;  // no live world, yet still in its list
    PtrListClear(&computer->worlds);
    computer->cash = 100000;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SetRandomSeed(seed);
        EXPECT_EQ(AiPlanWorldBuilds(computer, 1), 0);
        EXPECT_EQ(AiPlanColonization(computer, 1), 0);
        EXPECT_EQ(computer->colonyTarget, 0);
    }
    world->lifeState = LifeNormal;
    PtrListAppend(&computer->worlds, reinterpret_cast<uintptr_t>(world));
}

TEST_F(WorldBuilds, NoColonyTargetLiesCloserThanFourToAWorld) {
    // Every planet scanned, the reach unbounded: the choice still keeps its distance.
    computer->colonyRange = UINT8_MAX;
    for (int32_t r = 0; r < GetPlanetRecordCount(); ++r) GetPlanetRecord(r)->scannedBy = 0xFFFF;
    for (int32_t s = 0; s < GetStarCount() - 1; ++s) StarSystemDiscover(GetStarSystem(s), computer->id);
    ASSERT_NE(ChooseColonyTarget(computer), 0);
    const PlanetRecord* const target = GetPlanetRecord(computer->colonyTarget - 1);
    EXPECT_GE(NearestWorldDistance(computer, target->starIndex), 4);
}

TEST_F(WorldBuilds, AManualHumanIsAnsweredWithoutAnOrder) {
    Player* const human = GetPlayer(HumanPlayerId);
    human->automationBits = 0;
    human->cash = 100000;
    World* const home = static_cast<World*>(PlayerWorldAt(human, 0));
    home->pendingItem = nullptr;
    EXPECT_EQ(AiBuildStarship(human), 1);
    EXPECT_EQ(AiLayMines(human, home->GetStarIndex()), 1);
    EXPECT_EQ(AiPlanRoutes(human, human->cash), 1);
    EXPECT_EQ(home->pendingItem, nullptr);
}

// Without a route already pending the scan is skipped most years: 85 % with no money worries,
// 35 % with a cash band set, 10 % in debt or with a system to claim; never with one pending.
// The generator's percent comes out 0..55 three times in 256, so 85 % is 226 of 256 seeds.
TEST_F(WorldBuilds, TheRouteScanIsSkippedByTheMoneyFlags) {
    KnowEverySystem();
    computer->cash = 100000;
    const std::vector<uint32_t> seeds = EveryFirstPercentSeed();
    struct Case {
        const char* name;
        uint8_t pending;
        int16_t financeFlags, balance;
        uint8_t claim;
        int32_t skip, skipped;
    } const cases[] = {
        {"no flags", 0, 0, 10, 0, 85, 226}, {"cash band", 0, 1, 10, 0, 35, 105}, {"in debt", 0, 1, -5, 0, 10, 30},
        {"claiming", 0, 0, 10, 1, 10, 30},  {"pending", 1, 0, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t skipped = 0;
        for (const uint32_t seed : seeds) {
            computer->routePending = c.pending;
            computer->financeFlags = c.financeFlags;
            computer->balance = c.balance;
            computer->claimSystem = c.claim;
            world->pendingItem = nullptr;
            SetRandomSeed(seed);
            AiPlanRoutes(computer, computer->cash);
            const bool scanned = computer->routePending == 1;
            skipped += !scanned;
            ASSERT_EQ(!scanned, FirstPercentBelow(seed, c.skip)) << c.name << ", seed " << seed;
            if (scanned) ASSERT_STREQ(world->pendingItem, "Rout") << c.name;
        }
        EXPECT_EQ(skipped, c.skipped) << c.name;
    }
}

// Poor, at peace and spending more than it earns with ships enough, the planner has nothing to
// weigh: no option is drawn and only the route fallback runs, in the 60 % of years the lowest
// skill gives it.
TEST_F(WorldBuilds, WithNothingToWeighOnlyTheRouteFallbackRuns) {
    const int16_t skill = ComputerSkill;
    SetComputerSkill(0);
    KnowEverySystem();
    while (PlayerStarshipCount(computer) < 3) ASSERT_NE(BuildStarshipOfHull(world, 0, 1), nullptr);
    computer->cash = 1500;
    computer->income = 0;
    computer->expense = 100;
    computer->colonyTarget = 0;
    int32_t routes = 0;
    for (const uint32_t seed : EveryFirstPercentSeed()) {
        world->pendingItem = nullptr;
        computer->routePending = 1;
        SetRandomSeed(seed);
        const int32_t result = AiPlanWorldBuilds(computer, 1);
        const bool fallback = FirstPercentBelow(seed, 60);
        ASSERT_EQ(result, fallback ? 1 : 0) << "seed " << seed;
        if (fallback) ASSERT_STREQ(world->pendingItem, "Rout") << "seed " << seed;
        else ASSERT_EQ(world->pendingItem, nullptr) << world->pendingItem << ", seed " << seed;
        routes += fallback;
    }
    EXPECT_EQ(routes, 176);
    SetComputerSkill(skill);
}

// A computer that knows mines, with a home world ready to lay them, weighs the mine option only
// in the years whose first draw of the planner comes out 0 of its dice (5, or 10 for the
// temperament of bits 0x25, less 1 above the lowest skill): some of those years order the best
// mines for the world's system, and no other year does.
TEST_F(WorldBuilds, AComputerThatKnowsMinesOrdersThemForItsWorldsSystem) {
    // Above the lowest skill a young world's three components are enough.
    const int16_t skill = ComputerSkill;
    SetComputerSkill(2);
    MarkTechnologyItemKnown(computer->research.get(), FindTechnologyItem("NuMn")->serial);
    const std::string mines = BestTechOfKind(computer, "NuMn", nullptr);
    const int32_t home = world->GetStarIndex();
    ASSERT_TRUE(LayMinesInSystem(home, computer->id));
    ASSERT_GT(world->PopulationCount(), 50);
    ASSERT_GE(GetComponentCount(world->componentSet.get()), 2);
    computer->cash = 1500;  // no dock, city or gate to weigh
    computer->colonyTarget = 0;
    for (const uint16_t personality : {0, 0x25}) {
        computer->relations->personality = personality;
        const int32_t dice = personality ? 9 : 4;
        int32_t ordered = 0, zeros = 0;
        // Seeds spread over the generator's range: neighbouring seeds draw alike.
        for (uint32_t i = 0; i < 600; ++i) {
            const uint32_t seed = (i * 40503u) & 0xFFFFu;
            SetRandomSeed(seed);
            const bool zero = Random(dice) == 0;
            zeros += zero;
            world->pendingItem = nullptr;
            computer->routePending = 1;
            SetRandomSeed(seed);
            AiPlanWorldBuilds(computer, 1);
            const bool mined = world->pendingItem && mines == world->pendingItem;
            if (mined) EXPECT_EQ(world->pendingPlace.star, home);
            ASSERT_TRUE(!mined || zero) << "seed " << seed;
            ordered += mined;
        }
        EXPECT_GT(ordered, 0) << personality;
        EXPECT_LT(ordered, zeros) << personality;
    }
    world->pendingItem = nullptr;
    SetComputerSkill(skill);
}

// A planet is taken by a colony ship bound for it, by a world's current colony order aimed at it
// and by a colony ship queued for it; another planet, or a route order on the planet, is not.
TEST_F(WorldBuilds, AColonyTargetIsTakenByAShipAnOrderOrAQueueEntry) {
    // Two bare planets of living types in free systems within the computer's reach, known to it.
    int32_t planet = -1, other = -1;
    for (int32_t r = 0; r < GetPlanetRecordCount() && other < 0; ++r) {
        PlanetRecord* const record = GetPlanetRecord(r);
        if (!record->object || record->object->kindLetter != 'p' || record->planetType < 1 ||
            GetStarSystem(record->starIndex)->world || StarSystemOwner(GetStarSystem(record->starIndex)) != 0 ||
            StarDistance(world->GetStarIndex(), record->starIndex) > computer->colonyRange)
            continue;
        StarSystemDiscover(GetStarSystem(record->starIndex), computer->id);
        PlanetKnownTo(record, computer->id, 1, 0);
        (planet < 0 ? planet : other) = r;
    }
    ASSERT_GE(other, 0);
    int32_t found = 0;
    const char* const colony = BestTechOfKind(computer, "Col0", &found);
    ASSERT_TRUE(found);
    auto taken = [&] {
        return std::pair<int32_t, int32_t>{IsColonyTargetTaken(computer, planet), IsColonyTargetTaken(computer, other)};
    };
    const std::pair<int32_t, int32_t> none{0, 0}, first{1, 0};
    EXPECT_EQ(taken(), none);

    ColonyShip* const ship = SpawnColonyShip(world, planet, 0);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(taken(), first) << "a ship bound for it";
    RetireColonyShip(ship);
    EXPECT_EQ(taken(), none) << "the ship retired";

    world->pendingItem = FindTechnologyItem(colony)->Code();
    world->pendingPlace = Destination{};
    world->pendingPlace.object = GetPlanetRecord(planet)->object;
    EXPECT_EQ(taken(), first) << "an order aimed at it";
    world->pendingItem = FindTechnologyItem("Rout")->Code();
    EXPECT_EQ(taken(), none) << "a route order is no colony";
    world->pendingItem = nullptr;

    Destination place;
    place.object = GetPlanetRecord(planet)->object;
    place.star = GetPlanetRecord(planet)->starIndex;
    computer->cash = 100000;
    int32_t reason = -1;
    ASSERT_EQ(WorldQueueItemIfAllowed(world, colony, place, &reason), 1) << reason;
    EXPECT_EQ(taken(), first) << "a queue entry for it";
    QueueClear(&world->productionQueue);
    EXPECT_EQ(taken(), none);
}

// A computer holding an instant colony ship spends it on its colony target when the planner picks
// a colony: the ship appears bound for the target and the computer's hook is left as it was.
TEST_F(WorldBuilds, AComputerHoldingAnInstantColonySpendsItOnItsTarget) {
    KnowEverySystem();
    for (int32_t r = 0; r < GetPlanetRecordCount(); ++r) PlanetKnownTo(GetPlanetRecord(r), computer->id, 1, 0);
    ASSERT_NE(ChooseColonyTarget(computer), 0);
    const int32_t target = computer->colonyTarget - 1;
    AddUnitArtifact(computer, ArtifactSerial(FindArtifactByName("InCo")));
    const Destination hook = computer->hook;
    int32_t tries = 0;
    for (uint32_t i = 0; i < 400 && UnitFindArtifact(computer, "InCo"); ++i, ++tries) {
        computer->cash = 1500;  // no dock, city or gate to weigh, and no colony ship to pay for
        world->pendingItem = nullptr;
        computer->routePending = 1;
        SetRandomSeed((i * 40503u) & 0xFFFFu);
        AiPlanWorldBuilds(computer, 1);
    }
    ASSERT_EQ(UnitFindArtifact(computer, "InCo"), 0) << "never spent in " << tries << " plans";
    EXPECT_EQ(computer->colonyTarget - 1, target);
    EXPECT_EQ(IsColonyTargetTaken(computer, target), 1);
    EXPECT_EQ(world->pendingItem, nullptr) << "the kit takes the place of an order";
    EXPECT_EQ(computer->hook.object, hook.object);
    EXPECT_EQ(computer->hook.star, hook.star);
}

}  // namespace
