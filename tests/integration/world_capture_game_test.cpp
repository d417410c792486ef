// Invasion in a started game: troops taking a world hand it with its cities, freighters, gate and
// dock to their owner; the pirates only empty it; a civilization's last world brings the whole
// civilization with it; a player's own troops reinforce. The loser books the people a boarding
// cost it, and its patrols of the lost world look for other work. A world under attack calls for
// help; every star system a player discovers is counted.
#include <gtest/gtest.h>

#include <cstring>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "combat/assault_pods.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/missions.h"
#include "command/world_governor.h"
#include "engine/program_entry.h"
#include "galaxy/cities.h"
#include "galaxy/freighter.h"
#include "galaxy/jump_points.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/spacedocks.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_city_hits.h"
#include "galaxy/world_combat.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "support/headless.h"
#include "technology/technology_item.h"

namespace {

class WorldCapture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 4711));
        computers = testgame::ComputerPlayers(2);
        ASSERT_EQ(computers.size(), 2u);
    }
    void TearDown() override {
        testgame::EndStartedGame();
        Shutdown();
    }
    static World* FirstWorld(int32_t player) {
        const Player* const p = GetPlayer(player);
        return p && PlayerWorldCount(p) > 0 ? static_cast<World*>(PlayerWorldAt(p, 0)) : nullptr;
    }
    static SpaceObject* FirstShip(int32_t player) {
        const Player* const p = GetPlayer(player);
        return p && PlayerStarshipCount(p) > 0 ? PlayerStarshipAt(p, 0) : nullptr;
    }
    // A second world for the player on a planet of a system without one.
    static World* SecondWorld(int32_t player, int32_t people) {
        for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
            PlanetRecord* const record = GetPlanetRecord(i);
            const StarSystem* const system = GetStarSystem(record->starIndex);
            if (!record->object || record->object->kindLetter != 'p' || !system || system->hasWorld) continue;
            return WorldInit(static_cast<int8_t>(player), 0, i, people, 0);
        }
        return nullptr;
    }
    static Personnel Troops(int32_t n) {
        Personnel troops;
        PersonnelInit(&troops, 1000);
        PersonnelAdd(&troops, PersonnelUnskilled, n);
        return troops;
    }
    static int32_t CityPeople(World* w) {
        int32_t total = 0;
        for (int32_t i = 0; i < PtrListCount(&w->cities); ++i) total += PtrListGetPtr<City>(&w->cities, i)->people;
        return total;
    }
    // An armed ship of the player over the world with an assault pod of that many Security
    // troopers; the pod, or null.
    static Component* PodOver(int32_t player, World* world, int32_t troops, Starship** boarder) {
        Starship* const ship = battle::ArmShip(FirstWorld(player), 0, false);
        if (!ship) return nullptr;
        PlaceOver(ship, world, 20);
        ComponentSet* const set = ship->componentSet.get();
        Component* const pod = GetComponent(set, AddComponentByCode(set, "AsPo", 0, 0, 0));
        if (!pod || !pod->troops) return nullptr;
        PersonnelClear(pod->troops.get());
        PersonnelAdd(pod->troops.get(), 2, troops);  // Security
        *boarder = ship;
        return pod;
    }
    // The boarder's turn in the battle: the pod's troops land on the target.
    static void Board(Starship* ship, SpaceObject* target, Component* pod) {
        PromptState.state = PromptBattles;
        PromptState.object = ship;
        AttackEvent* const attack = NewAttackEvent(ship, target, 4, 0, pod->index, nullptr);
        SetAttackHitResult(attack, 0, AssaultTroopCount(*pod), HitLanded, HitBoarding);
        target->OnAttacked(attack);
        ReleaseAttacks();
        ClearPromptState();
    }
    // The unit over the object, in its system, offset by (dx, 0).
    static void PlaceOver(SpaceObject* unit, SpaceObject* object, int32_t dx) {
        unit->SpaceObjectChangeStar(object->GetStarIndex());
        int32_t x = 0, y = 0;
        object->GetPosition(&x, &y);
        unit->SetPosition(x + dx, y);
        unit->UpdateObjectBeneath();
    }
    // The mission begun on the object, as the owner's hook hands it to the captain.
    static void StartMission(SpaceObject* ship, int32_t mission, SpaceObject* object) {
        Player* const owner = GetPlayer(ship->owner);
        const Destination saved = owner->hook;
        Destination place;
        place.object = object;
        object->GetPosition(&place.x, &place.y);
        place.star = object->GetStarIndex();
        SetHook(owner, place);
        ship->commander->SetMission(ship, mission, 0);
        SetHook(owner, saved);
        StartPendingMission(ship);
    }
    static int32_t Counter(const std::vector<int32_t>& counters, int32_t opp) {
        return opp >= 0 && static_cast<size_t>(opp) < counters.size() ? counters[static_cast<size_t>(opp)] : 0;
    }
    std::vector<int32_t> computers;
};

TEST_F(WorldCapture, PirateTroopsOnlyEmptyTheWorld) {
    World* const world = FirstWorld(computers[0]);
    ASSERT_TRUE(world);
    // Any pirate object stands for the troops' unit: a bare planet belongs to nobody.
    SpaceObject* pirate = nullptr;
    for (int32_t i = 0; i < GetPlanetRecordCount() && !pirate; ++i)
        if (SpaceObject* const o = GetPlanetRecord(i)->object; o && o->owner == 0) pirate = o;
    ASSERT_TRUE(pirate);
    Personnel troops = Troops(30);
    EXPECT_EQ(InvadeWorld(world, pirate, &troops, 0, 0), 0);
    EXPECT_EQ(world->owner, computers[0]);
    EXPECT_EQ(world->PopulationCount(), 0);
    EXPECT_EQ(CityPeople(world), 0);
    EXPECT_TRUE(GetPlayer(computers[0]));
}

TEST_F(WorldCapture, OwnTroopsReinforceTheWorld) {
    World* const world = FirstWorld(computers[0]);
    ASSERT_TRUE(world);
    Personnel troops = Troops(30);
    EXPECT_EQ(InvadeWorld(world, FirstShip(computers[0]) ? FirstShip(computers[0]) : world, &troops, 0, 0), 1);
    EXPECT_EQ(world->owner, computers[0]);
    EXPECT_EQ(world->PopulationCount(), 30);
    const City* const firing = PtrListGetPtr<City>(&world->cities, world->firingCity);
    EXPECT_EQ(firing->people, 30);
    EXPECT_EQ(CityPeople(world), 30);
}

// The last world of a civilization: the victor takes it and every ship and colony ship, its
// cash too, and the loser is gone.
TEST_F(WorldCapture, TheLastWorldBringsTheWholeCivilization) {
    const int32_t victor = computers[0], loser = computers[1];
    World* const world = FirstWorld(loser);
    ASSERT_TRUE(world);
    ASSERT_EQ(PlayerWorldCount(GetPlayer(loser)), 1);
    std::vector<SpaceObject*> ships;
    for (int32_t i = 0; i < PlayerStarshipCount(GetPlayer(loser)); ++i) ships.push_back(PlayerStarshipAt(GetPlayer(loser), i));
    ASSERT_FALSE(ships.empty());
    GetPlayer(loser)->cash = 700;
    const int32_t cash = GetPlayer(victor)->cash;
    Personnel troops = Troops(25);
    ASSERT_EQ(InvadeWorld(world, FirstWorld(victor), &troops, 0, 0), 1);
    EXPECT_EQ(GetPlayer(loser), nullptr);
    EXPECT_EQ(world->owner, victor);
    EXPECT_EQ(world->PopulationCount(), 25);
    EXPECT_EQ(PlayerWorldCount(GetPlayer(victor)), 2);
    for (SpaceObject* const ship : ships) EXPECT_EQ(ship->owner, victor);
    EXPECT_EQ(GetPlayer(victor)->cash, cash + 700);
}

// A world of a civilization that keeps others changes hands with everything of it; a human
// loser's world gets a computer governor's training.
TEST_F(WorldCapture, TheWorldChangesHandsWithItsCitiesFreightersGateAndDock) {
    const int32_t human = HumanPlayerId, victor = computers[0];
    World* const world = SecondWorld(human, 80);
    ASSERT_TRUE(world);
    ASSERT_EQ(PlayerWorldCount(GetPlayer(human)), 2);
    world->colonyCountdown = 0;
    ASSERT_TRUE(SpacedockCreate(world, 1));
    ASSERT_TRUE(CreateJumpGateAtWorld(world));
    Freighter* const freighter = AllocFreighter(world->GetStarIndex(), world, 0);
    ASSERT_TRUE(freighter);
    ASSERT_EQ(freighter->owner, human);
    const TechnologyItem* const item = FindTechnologyItem("FiGe");
    ASSERT_TRUE(item);
    QueueInsertItem(&world->productionQueue, 0, item, 3, 0, 0);
    ASSERT_EQ(world->productionQueue.count, 1);
    world->pendingItem = "Fed";
    const int32_t star = world->GetStarIndex();
    const int32_t humanGates = GetPlayer(human)->jumpGateCount, victorGates = GetPlayer(victor)->jumpGateCount;
    const int32_t humanCash = GetPlayer(human)->cash;
    StarSystem* const system = GetStarSystem(star);
    const int32_t humanPresence = GetSystemTallyA(system, human);

    Personnel troops = Troops(20);
    ASSERT_EQ(InvadeWorld(world, FirstWorld(victor), &troops, 0, 0), 1);
    EXPECT_EQ(world->owner, victor);
    EXPECT_EQ(world->componentSet->owner, victor);
    EXPECT_EQ(world->PopulationCount(), 20);
    EXPECT_EQ(world->productionQueue.count, 0);
    EXPECT_EQ(GetPlayer(human)->cash, humanCash);
    EXPECT_EQ(world->pendingItem, nullptr);
    EXPECT_EQ(GetStarObject(star)->ownerWord, victor);
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        EXPECT_EQ(PtrListGetPtr<City>(&world->cities, i)->owner, victor);
    EXPECT_EQ(freighter->owner, victor);
    EXPECT_EQ(world->spacedock->owner, victor);
    EXPECT_EQ(world->jumpGate->owner, victor);
    EXPECT_EQ(GetPlayer(human)->jumpGateCount, humanGates - 1);
    EXPECT_EQ(GetPlayer(victor)->jumpGateCount, victorGates + 1);
    EXPECT_EQ(GetSystemTallyA(system, human), humanPresence - 2);
    EXPECT_EQ(PlayerWorldCount(GetPlayer(human)), 1);
    EXPECT_TRUE(StarSystemKnownTo(system, victor));
    const auto* const governor = dynamic_cast<const WorldGovernor*>(world->commander.get());
    ASSERT_TRUE(governor);
    const int32_t training[5] = {0, 0, 0, 0, 100};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(governor->trainingPercent[k], training[k]) << k;
}

// A boarding that takes the world: the people lost are the former owner's, booked against the
// boarder though the world has changed hands, whether the pod struck the world or a city.
TEST_F(WorldCapture, AWonBoardingBooksThePeopleLostToTheFormerOwner) {
    const int32_t loser = computers[0], victor = computers[1];
    for (const bool atCity : {false, true}) {
        World* const world = SecondWorld(loser, 8);
        ASSERT_TRUE(world);
        ASSERT_NE(AddComponentByCode(world->componentSet.get(), "FiGe", 0, 0, 0), NoComponent);
        SpaceObject* boarded = world;
        if (atCity) {
            // Earlier blows emptied every city but the first.
            for (int32_t i = 1; i < PtrListCount(&world->cities); ++i) WorldKillPopulation(world, i, 999, 0, 0);
            boarded = PtrListGetPtr<City>(&world->cities, 0);
        }
        const int32_t people = world->PopulationCount();
        ASSERT_GT(people, 0);
        Starship* ship = nullptr;
        Component* const pod = PodOver(victor, world, 10, &ship);
        ASSERT_TRUE(pod);
        const Relations* const lr = GetPlayer(loser)->relations.get();
        const Relations* const vr = GetPlayer(victor)->relations.get();
        const int32_t taken = Counter(lr->damageTaken, victor), dealt = Counter(vr->damageDealt, loser);
        const int32_t blow = AssaultTroopCount(*pod);
        Board(ship, boarded, pod);
        const char* const where = atCity ? "city" : "world";
        ASSERT_EQ(world->owner, victor) << where;
        // People weigh 2, three times the count; a city books the raw blow first, once.
        const int32_t booked = 3 * people + (atCity ? blow : 0);
        EXPECT_EQ(Counter(lr->damageTaken, victor) - taken, booked) << where;
        EXPECT_EQ(Counter(vr->damageDealt, loser) - dealt, booked) << where;
    }
}

// A pod that takes a race's last world through a city ends that race: the rest of the hit is the
// world's new owner's, and nothing of the race that is gone is read again.
TEST_F(WorldCapture, ABoardingThatTakesARacesLastWorldEndsTheRaceCleanly) {
    const int32_t loser = computers[0], victor = computers[1];
    ASSERT_EQ(PlayerWorldCount(GetPlayer(loser)), 1);
    World* const world = FirstWorld(loser);
    ASSERT_TRUE(world && world->componentSet && world->componentSet->installed > 0);
    for (int32_t i = 1; i < PtrListCount(&world->cities); ++i) WorldKillPopulation(world, i, 999, 0, 0);
    City* const city = PtrListGetPtr<City>(&world->cities, 0);
    // Few enough defenders for the pod to win.
    WorldKillPopulation(world, 0, std::max(0, world->PopulationCount() - 2), 0, 0);
    ASSERT_GT(world->PopulationCount(), 0);
    Starship* ship = nullptr;
    Component* const pod = PodOver(victor, world, 10, &ship);
    ASSERT_TRUE(pod);
    Board(ship, city, pod);
    EXPECT_EQ(world->owner, victor);
    EXPECT_EQ(city->owner, victor);
    EXPECT_EQ(GetPlayer(loser), nullptr);
}

// The loser's patrols of the world are decided again when it is hostile toward the taker, and
// left alone otherwise.
TEST_F(WorldCapture, PatrolsOfALostWorldAreReassignedWhenTheTakerIsAnEnemy) {
    const int32_t loser = computers[0], victor = computers[1];
    SpaceObject* const ship = FirstShip(loser);
    ASSERT_TRUE(ship);
    for (const bool war : {false, true}) {
        if (war) battle::DeclareWar(loser, victor);
        ASSERT_EQ(HasHostilityToward(GetPlayer(loser)->relations.get(), victor) != 0, war);
        World* const world = SecondWorld(loser, 30);
        ASSERT_TRUE(world);
        world->colonyCountdown = 0;
        const int32_t star = world->GetStarIndex();
        PlaceOver(ship, world, 200);
        StartMission(ship, MissionPatrol, world);
        const Commander* const captain = ship->commander.get();
        ASSERT_EQ(captain->mission, MissionPatrol);
        ASSERT_EQ(captain->destination.star, star);
        Personnel troops = Troops(20);
        ASSERT_EQ(InvadeWorld(world, FirstWorld(victor), &troops, 0, 0), 1);
        // The next date unit begins what was decided.
        StartPendingMission(ship);
        const bool patrolling = captain->mission == MissionPatrol && captain->destination.star == star;
        EXPECT_EQ(patrolling, !war) << (war ? "at war" : "at peace");
    }
}

// Three ships on attack missions against a computer's world make it call for help; two do not,
// and one fitted with a planet killer does alone.
TEST_F(WorldCapture, AWorldUnderAttackByThreeShipsCallsForHelp) {
    const int32_t defender = computers[0], attacker = computers[1];
    battle::DeclareWar(defender, attacker);
    battle::DeclareWar(attacker, defender);
    World* const world = SecondWorld(defender, 60);
    ASSERT_TRUE(world);
    world->colonyCountdown = 0;
    ASSERT_NE(AddComponentByCode(world->componentSet.get(), "FiGe", 0, 0, 0), NoComponent);
    std::vector<Starship*> ships;
    for (int32_t i = 0; i < 3; ++i) {
        Starship* const ship = battle::ArmShip(FirstWorld(attacker), i, false);
        ASSERT_TRUE(ship);
        PlaceOver(ship, world, 40 + 20 * i);
        ships.push_back(ship);
    }
    const auto calls = [&] {
        world->PeriodicUpdate();
        return WorldCallsForHelp(world);
    };
    // In reach, but on no mission against the system.
    EXPECT_EQ(calls(), 0);
    StartMission(ships[0], MissionAttack, world);
    StartMission(ships[1], MissionAttack, world);
    ASSERT_EQ(ships[0]->commander->mission, MissionAttack);
    ASSERT_NE(GetStarSystem(world->GetStarIndex())->attackCount, 0);
    EXPECT_EQ(calls(), 0);
    StartMission(ships[2], MissionAttack, world);
    EXPECT_EQ(calls(), 1);
    ships[2]->commander->SetMission(ships[2], MissionNone, 0);
    ships[1]->commander->SetMission(ships[1], MissionNone, 0);
    ASSERT_NE(AddComponentByCode(ships[0]->componentSet.get(), "KiPl", 0, 0, 0), NoComponent);
    EXPECT_EQ(calls(), 1);
    // A human's world leaves the call to its player.
    World* const human = SecondWorld(HumanPlayerId, 60);
    ASSERT_TRUE(human);
    EXPECT_EQ(WorldCallsForHelp(human), 0);
}

// Each system a player comes to know counts once, its ally's discovery too.
TEST_F(WorldCapture, EverySystemAPlayerDiscoversIsCounted) {
    const auto known = [](int32_t player) {
        int32_t n = 0;
        for (int32_t s = 0; s + 1 < GetStarCount(); ++s) n += StarSystemKnownTo(GetStarSystem(s), player);
        return n;
    };
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (const Player* const p = GetPlayer(id)) {
            EXPECT_GT(p->discoveryMark, 0) << id;
            EXPECT_EQ(p->discoveryMark, known(id)) << id;
        }
    SpaceObject* const ship = FirstShip(HumanPlayerId);
    ASSERT_TRUE(ship);
    int32_t unknown = -1;
    for (int32_t s = 0; s + 1 < GetStarCount() && unknown < 0; ++s)
        if (!StarSystemKnownTo(GetStarSystem(s), HumanPlayerId)) unknown = s;
    ASSERT_GE(unknown, 0);
    const int32_t before = GetPlayer(HumanPlayerId)->discoveryMark;
    ship->SpaceObjectChangeStar(unknown);
    EXPECT_EQ(GetPlayer(HumanPlayerId)->discoveryMark, before + 1);
    StarSystemDiscover(GetStarSystem(unknown), HumanPlayerId);
    EXPECT_EQ(GetPlayer(HumanPlayerId)->discoveryMark, before + 1);
    EXPECT_EQ(GetPlayer(HumanPlayerId)->discoveryMark, known(HumanPlayerId));
}

}  // namespace
