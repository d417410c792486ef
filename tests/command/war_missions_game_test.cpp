// The patrol, raid, attack, capture, rescue and wormhole missions in a real new game of three
// civilizations on the booted engine: the priorities they give, the routes and tours they build,
// the assault group's common date, and the targets they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../support/new_game_fixture.h"
#include "combat/assault_pods.h"
#include "command/commander.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "command/missions/attack_mission.h"
#include "command/missions/capture_mission.h"
#include "command/missions/patrol_mission.h"
#include "command/missions/raid_mission.h"
#include "command/missions/rescue_mission.h"
#include "command/missions/wormhole_mission.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/text_box.h"
#include "engine/field_io.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/object_refs.h"
#include "galaxy/personnel.h"
#include "galaxy/world_combat.h"
#include "screens/message_log.h"
#include "technology/component_candidates.h"
#include "galaxy/freighter.h"
#include "galaxy/planets.h"
#include "galaxy/spacedocks.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "galaxy/wormholes.h"
#include "players/mission_registration.h"
#include "technology/weapon_set.h"
#include "players/player_services.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/new_game.h"
#include "shell/saved_game.h"
#include "players/player_technology.h"
#include "technology/research_state.h"
#include "engine/program_entry.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/components/hulls.h"
#include "technology/components/tractor.h"

namespace {

class WarMissionsGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        testgame::GenerateGame(3, 91);
        for (int32_t id = 1; id <= 3; ++id) {
            ASSERT_NE(GetPlayer(id), nullptr);
            while (PlayerStarshipCount(GetPlayer(id)) < 4) ASSERT_NE(BuildStarshipOfHull(Home(id), 4, 1), nullptr);
        }
    }
    void TearDown() override {
        testgame::EndStartedGame();
        Shutdown();
    }

    static Starship* Ship(int32_t player, int32_t i = 0) { return AsStarship(PlayerStarshipAt(GetPlayer(player), i)); }
    static World* Home(int32_t player) { return static_cast<World*>(PlayerWorldAt(GetPlayer(player), 0)); }
    static void War(int32_t a, int32_t b) {
        // Races at war have met: the raid choice asks for it.
        EncounterUnit(GetPlayer(a)->relations.get(), Ship(b), nullptr);
        EncounterUnit(GetPlayer(b)->relations.get(), Ship(a), nullptr);
        SetRelation(GetPlayer(a)->relations.get(), b, RelationAtWar);
        SetRelation(GetPlayer(b)->relations.get(), a, RelationAtWar);
        SetHostility(GetPlayer(a)->relations.get(), b, 1);
        SetHostility(GetPlayer(b)->relations.get(), a, 1);
    }
    // Player 2 knows the world's system and has seen the world: it may be attacked. Its star.
    static int32_t SeenByTwo(World* target) {
        const int32_t star = target->GetStarIndex();
        StarSystemDiscover(GetStarSystem(star), 2);
        target->discoveredMask |= 1u << 2;
        return star;
    }
    static Destination StarPlace(int32_t star) {
        Destination place;
        place.star = static_cast<int16_t>(star);
        place.x = GetStarRecord(star)->x;
        place.y = GetStarRecord(star)->y;
        return place;
    }
    // A system without a world, with that many planets (any for 0), that the player's home world
    // now controls.
    static int32_t WorldlessSystemOf(int32_t player, int32_t planets) {
        for (int32_t s = 0; s + 1 < GetStarCount(); ++s) {
            StarSystem* const system = GetStarSystem(s);
            if (!system || system->hasWorld || StarSystemOwner(system) != 0) continue;
            int32_t n = 0;
            for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
                const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
                if (o && o->kindLetter == 'p') ++n;
            }
            if (n == 0 || (planets != 0 && n != planets)) continue;
            WorldAddStarSystem(Home(player), s, nullptr);
            if (StarSystemOwner(system) == player) return s;
        }
        return -1;
    }
    // The navigator is done with whatever the last step asked of it.
    static void Idle(SpaceObject* ship) {
        ship->navigator->destination = ship->navigator->requested;
        ship->navigator->orderKind = NavOrderFullStop;
        ship->navigator->requestedKind = NavOrderFullStop;
    }
    static bool Asked(const SpaceObject* ship, int32_t kind) {
        return ship->navigator->requestedKind == kind &&
               ship->navigator->requested.serial == ship->navigator->destination.serial + 1;
    }
    static void PlaceOver(SpaceObject* ship, SpaceObject* object) {
        ship->SpaceObjectChangeStar(object->GetStarIndex());
        int32_t x = 0, y = 0;
        object->GetPosition(&x, &y);
        ship->SetPosition(x, y);
        ship->UpdateObjectBeneath();
    }
    // The captain keeps the ship as it is fitted: no refit trip takes it off its mission.
    static void KeepFit(SpaceObject* ship) {
        // Out of the dock it was built in: no service visit under way either.
        if (Spacedock* const dock = Home(ship->owner)->spacedock; dock && SpacedockHasShip(dock, ship))
            SpacedockReleaseShip(dock, 1);
        ship->commander->keepFit = 1;
        ship->commander->ClearServicePlan(ship);
    }
    // Armed and no free space left: the raider keeps its fit instead of going off for more
    // weapons. An unarmed one would still go home for a weapon, shields cleared to make room.
    static void Full(SpaceObject* ship) {
        ComponentSet* const set = ship->componentSet.get();
        if (CountArmament(set, 1) == 0) ASSERT_GE(AddComponentByCode(set, "PaRo", 0, 0, 0), 0);
        while (GetFreeSpace(set) > 0 && AddComponentByCode(set, "LaSc", 0, 0, 0) >= 0) {
        }
        ASSERT_EQ(GetFreeSpace(set), 0);
    }
    // One step of the ship's mission, its last order carried out: a body it was sent to is
    // reached.
    static void Step(SpaceObject* ship, int32_t star) {
        SpaceObject* const to = ship->navigator->requested.object;
        if (to && to->GetStarIndex() == star && to != ship && !to->IsVessel()) PlaceOver(ship, to);
        Idle(ship);
        CurrentDate.currentDate += 1;
        GetMission(ship->commander->mission)->Execute(ship);
    }
    // A world-less system of the victim that it means to settle, known to the raider.
    static int32_t RaidableSystem(int32_t raider, int32_t victim, int32_t planets) {
        const int32_t star = WorldlessSystemOf(victim, planets);
        if (star < 0) return star;
        StarSystemDiscover(GetStarSystem(star), raider);
        for (int32_t i = 0; i < GetPlanetRecordCount(); ++i)
            if (GetPlanetRecord(i)->starIndex == star) GetPlayer(victim)->colonyTarget = static_cast<int16_t>(i + 1);
        return star;
    }
    static void Crewless(Starship* ship) { std::fill(std::begin(ship->crew), std::end(ship->crew), 0); }
    static Destination On(SpaceObject* object) {
        Destination place;
        place.object = object;
        RefreshDestination(&place);
        return place;
    }
    static std::vector<uint8_t> SaveBytes() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        return bytes;
    }
    static bool LoadBytes(const std::vector<uint8_t>& bytes) {
        FieldReader io(bytes);
        SaveHeader header;
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }
    // Starts the mission for the ship on the target through the owner's hook.
    static void Start(Starship* ship, int32_t mission, const Destination& target) {
        Player* const owner = GetPlayer(ship->owner);
        const Destination saved = owner->hook;
        SetHook(owner, target);
        ship->commander->SetMission(ship, mission, 0);
        SetHook(owner, saved);
        StartPendingMission(ship);
    }
};

TEST_F(WarMissionsGame, PatrolPriorityRatesTheSideOfTheSystemItsWorldAndTheWar) {
    World* const home = Home(2);
    const int32_t star = home->GetStarIndex();
    StarSystem* const system = GetStarSystem(star);
    Player* const p = GetPlayer(2);
    const auto note = [&](bool on) {
        p->attackNoteSystems.clear();
        p->attackNotes.clear();
        system->attackCount = on ? 1 : 0;
        if (!on) return;
        p->attackNoteSystems.push_back(static_cast<uint8_t>(star));
        p->attackNotes.push_back({3u | (MissionAttack << 16)});
    };
    const struct {
        bool war, attacked, weak;
        int32_t priority;
    } cases[] = {
        {true, true, true, 7},   {true, true, false, 6},  {true, false, true, 5},
        {true, false, false, 4}, {false, false, true, 4}, {false, true, false, 3},
    };
    for (const auto& c : cases) {
        SetHostility(p->relations.get(), 3, c.war ? 1 : 0);
        note(c.attacked);
        ComponentSet* const set = home->componentSet.get();
        while (!c.weak && set->installed < 5) ASSERT_GE(AddComponentByCode(set, "LaSc", 0, 0, 0), 0);
        while (c.weak && set->installed >= 5) RemoveComponent(set, set->installed - 1, 0);
        EXPECT_EQ(PatrolPriority(2, 3, star), c.priority) << c.war << c.attacked << c.weak;
    }
    // Someone else's system, and a player that does not exist.
    EXPECT_EQ(PatrolPriority(3, 2, star), 0);
    EXPECT_EQ(PatrolPriority(2, 7, star), 0);
}

TEST_F(WarMissionsGame, APatrolListsTheSystemsBodiesAndCountsNoTimeOnArrival) {
    const int32_t star = WorldlessSystemOf(2, 0);
    ASSERT_GE(star, 0);
    Starship* const ship = Ship(2);
    ship->SpaceObjectChangeStar(star);
    Start(ship, MissionPatrol, StarPlace(star));
    Commander& c = *ship->commander;
    ASSERT_EQ(c.mission, MissionPatrol);
    const int32_t count = ReadMissionWord(&c, PatrolCountAt);
    EXPECT_GE(count, 2);
    EXPECT_LE(count, PatrolWaypointSlots);
    EXPECT_EQ(ReadMissionWord(&c, PatrolWaypointsAt + 4 * ReadMissionWord(&c, PatrolSunAt)), star);
    // The first step in the system counts no time; quiet steps after it add up.
    c.missionMarks[PatrolInSystemMark] = 0;
    for (int32_t step = 0; step < 3; ++step) {
        ship->navigator->orderKind = NavOrderFullStop;
        ship->navigator->requestedKind = NavOrderFullStop;
        ship->navigator->requested.serial = ship->navigator->destination.serial;
        CurrentDate.currentDate += 3;
        GetMission(MissionPatrol)->Execute(ship);
        ASSERT_EQ(c.mission, MissionPatrol) << step;
        EXPECT_EQ(ReadMissionWord(&c, PatrolTimeAt), 3 * step);
    }
}

TEST_F(WarMissionsGame, RaidPriorityAndARouteOfOnePlanetAndTheStar) {
    War(2, 3);
    const int32_t star = WorldlessSystemOf(3, 0);
    ASSERT_GE(star, 0);
    StarSystemDiscover(GetStarSystem(star), 2);
    const int32_t base = GetMission(MissionRaid)->ScoreTarget(2, 3, star);
    EXPECT_GE(base, 3);
    EXPECT_LE(base, 6);
    // Route losses of the raider raise it; a peaceful raider gets nothing.
    for (int32_t i = 0; i < 4; ++i) AddRouteLoss(GetPlayer(2)->relations.get(), 3);
    EXPECT_EQ(GetMission(MissionRaid)->ScoreTarget(2, 3, star), base + 1);
    SetRelation(GetPlayer(2)->relations.get(), 3, RelationNeutral);
    SetHostility(GetPlayer(2)->relations.get(), 3, 0);
    EXPECT_EQ(GetMission(MissionRaid)->ScoreTarget(2, 3, star), 0);
    // At peace with money to spare: no raid.
    GetPlayer(2)->cash = 2500;
    Destination out;
    int32_t area = 0;
    EXPECT_EQ(GetMission(MissionRaid)->ChooseTarget(Ship(2), &out, &area), 0);

    const int32_t single = WorldlessSystemOf(3, 1);
    if (single < 0) GTEST_SKIP() << "no single-planet system in this galaxy";
    StarSystemDiscover(GetStarSystem(single), 2);
    Player* const victim = GetPlayer(3);
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i)
        if (GetPlanetRecord(i)->starIndex == single) victim->colonyTarget = static_cast<int16_t>(i + 1);
    Starship* const ship = Ship(2);
    Start(ship, MissionRaid, StarPlace(single));
    Commander& c = *ship->commander;
    ASSERT_EQ(c.mission, MissionRaid);
    EXPECT_EQ(ReadMissionWord(&c, RaidLengthAt), 2);
    EXPECT_EQ(GetPlanetRecord(ReadMissionWord(&c, RaidRouteAt))->starIndex, single);
    EXPECT_EQ(ReadMissionWord(&c, RaidRouteAt + 4), -1);
    // A raid begun at peace remembers the system.
    EXPECT_EQ(c.missionMarks[RaidAtWarMark], 0);
    EXPECT_EQ(IsRecentRaidTarget(GetPlayer(2), single), 1);
    // A world in the system ends any claim to raid it.
    GetStarSystem(single)->hasWorld = 1;
    EXPECT_EQ(GetMission(MissionRaid)->IsTargetValid(ship, &c.destination), 0);
    GetStarSystem(single)->hasWorld = 0;
}

TEST_F(WarMissionsGame, AttackersFixOneDateAndSetOutSoAsToArriveTogether) {
    War(2, 3);
    const int32_t star = SeenByTwo(Home(3));
    Destination place = StarPlace(star);
    const int32_t costs[3] = {10, 20, 30};
    for (int32_t i = 0; i < 3; ++i) {
        Start(Ship(2, i), MissionAttack, place);
        ASSERT_EQ(Ship(2, i)->commander->mission, MissionAttack) << i;
    }
    const uint32_t day = CurrentDate.currentDate;
    // Every member has its cost: the date is fixed for the group.
    for (int32_t i = 0; i < 3; ++i) WriteMissionWord(Ship(2, i)->commander.get(), AssaultPathCostAt, costs[i]);
    for (int32_t i = 0; i < 3; ++i) PlanAssaultLaunch(Ship(2, i), AttackMarks, false, false);
    const MissionTargetEntry* const entry = FindMissionTargetEntry(GetPlayer(2)->missionTargets.get(), MissionAttack, star);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->assaultDate, day);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<uint32_t>(ReadMissionWord(Ship(2, i)->commander.get(), AssaultLaunchDateAt)),
                  day + 30 - costs[i]);

    // The group starts over once three of its four engaged members are elsewhere; not with one.
    Start(Ship(2, 3), MissionAttack, place);
    const auto engage = [&](int32_t elsewhere) {
        for (int32_t i = 0; i < 4; ++i) {
            Commander* const c = Ship(2, i)->commander.get();
            c->missionMarks[AttackMarks.step] = 1;
            WriteMissionWord(c, AssaultPathCostAt, 5);
            WriteMissionWord(c, AssaultLaunchDateAt, 7);
            Ship(2, i)->SpaceObjectChangeStar(i < elsewhere ? Home(2)->GetStarIndex() : star);
            Ship(2, i)->navigator->destination.star = static_cast<int16_t>(star);
        }
        Ship(2, 0)->SpaceObjectChangeStar(Home(2)->GetStarIndex());
        PlanAssaultLaunch(Ship(2, 0), AttackMarks, true, false);
        return ReadMissionWord(Ship(2, 1)->commander.get(), AssaultPathCostAt);
    };
    EXPECT_EQ(engage(1), 5);
    EXPECT_EQ(engage(3), 0);
}

// A computer's patrol of a system not its own cannot begin: the unit is handed back to its
// owner's decision, and only what that decision started is on the mission table.
TEST_F(WarMissionsGame, AMissionThatCannotBeginLeavesOnlyTheDecidedOneOnTheTable) {
    Starship* const ship = Ship(2);
    const int32_t foreign = Home(3)->GetStarIndex();
    StarSystemDiscover(GetStarSystem(foreign), 2);
    Start(ship, MissionPatrol, StarPlace(foreign));
    const Commander& c = *ship->commander;
    int32_t held = 0;
    for (const auto& bucket : GetPlayer(2)->missionTargets->buckets)
        for (const auto& entry : bucket)
            for (int32_t u = 0; u < MissionTargetUnitCount(entry.get()); ++u)
                if (MissionTargetUnit(entry.get(), u) == ship) {
                    ++held;
                    EXPECT_EQ(entry->kind, c.mission);
                    EXPECT_EQ(entry->key, static_cast<int32_t>(c.missionTargetKey));
                }
    EXPECT_FALSE(c.mission == MissionPatrol && c.missionTargetKey == static_cast<uint32_t>(foreign));
    EXPECT_EQ(held, c.mission >= MissionRescue ? 1 : 0) << "mission " << c.mission;
}

// A member refitting at its dock has no path cost yet; the others fix their date without it, and
// it sets out as soon as it has one.
TEST_F(WarMissionsGame, AnAttackerRefittingAtItsDockDoesNotHoldTheOthers) {
    War(2, 3);
    const int32_t star = SeenByTwo(Home(3));
    const Destination place = StarPlace(star);
    for (int32_t i = 0; i < 3; ++i) Start(Ship(2, i), MissionAttack, place);
    Commander* const docked = Ship(2, 2)->commander.get();
    ASSERT_EQ(docked->mission, MissionAttack);
    WriteMissionWord(docked, AssaultPathCostAt, 0);
    docked->serviceWorld = Home(2);
    // A launch date of 0 reads as none yet.
    const uint32_t today = CurrentDate.currentDate;
    CurrentDate.currentDate = 100;
    const uint32_t day = CurrentDate.currentDate;
    const auto plan = [&] {
        for (int32_t i = 0; i < 2; ++i) {
            WriteMissionWord(Ship(2, i)->commander.get(), AssaultPathCostAt, 10 + 10 * i);
            WriteMissionWord(Ship(2, i)->commander.get(), AssaultLaunchDateAt, 0);
            PlanAssaultLaunch(Ship(2, i), AttackMarks, false, false);
        }
        return static_cast<uint32_t>(ReadMissionWord(Ship(2, 0)->commander.get(), AssaultLaunchDateAt));
    };
    // On its way to the dock it is waited for; at the dock it is not.
    docked->atServiceWorld = 0;
    EXPECT_EQ(plan(), 0u);
    docked->atServiceWorld = 1;
    EXPECT_EQ(plan(), day + 10);
    EXPECT_EQ(static_cast<uint32_t>(ReadMissionWord(Ship(2, 1)->commander.get(), AssaultLaunchDateAt)), day);
    // Refitted, it takes the group's date: already past, so it leaves at once.
    docked->serviceWorld = nullptr;
    docked->atServiceWorld = 0;
    WriteMissionWord(docked, AssaultPathCostAt, 40);
    PlanAssaultLaunch(Ship(2, 2), AttackMarks, false, false);
    EXPECT_EQ(static_cast<uint32_t>(ReadMissionWord(docked, AssaultLaunchDateAt)), day);
    CurrentDate.currentDate = today;
}

TEST_F(WarMissionsGame, ALoneAttackerSetsOutAtOnceAndCaptureNeedsTheAssaultPod) {
    War(2, 3);
    World* const target = Home(3);
    const int32_t star = SeenByTwo(target);
    Starship* const ship = Ship(2);
    Start(ship, MissionAttack, StarPlace(star));
    ASSERT_EQ(ship->commander->mission, MissionAttack);
    WriteMissionWord(ship->commander.get(), AssaultPathCostAt, 40);
    PlanAssaultLaunch(ship, AttackMarks, false, false);
    EXPECT_EQ(static_cast<uint32_t>(ReadMissionWord(ship->commander.get(), AssaultLaunchDateAt)),
              CurrentDate.currentDate);
    EXPECT_EQ(std::string(GetMission(MissionAttack)->Describe(ship, nullptr, 0, nullptr)),
              std::string("Attacking ") + target->GetName());
    // Without the assault pod known no capture is valid.
    Destination place = StarPlace(star);
    EXPECT_EQ(GetMission(MissionCapture)->IsTargetValid(Ship(2, 1), &place), 0);
    EXPECT_EQ(CountAssaultTroops(2, star), 0);
}

TEST_F(WarMissionsGame, AWormholeNeedsItsTapAndTheEvenEndIsTaken) {
    if (WormholeCount() < 2) GTEST_SKIP() << "no wormhole in this galaxy";
    Starship* const ship = Ship(2);
    Destination out;
    int32_t area = 0;
    Wormhole* const even = GetWormholeEnd(0);
    Wormhole* const odd = GetWormholeEnd(1);
    for (Wormhole* end : {even, odd}) {
        end->seen |= 1u << 2;
        end->destinationKnown &= static_cast<uint16_t>(~(1u << 2));
        StarSystemDiscover(GetStarSystem(end->GetStarIndex()), 2);
    }
    EXPECT_EQ(GetMission(MissionWormhole)->ChooseTarget(ship, &out, &area), 0);
    EXPECT_EQ(GetMission(MissionWormhole)->IsAvailable(ship), 0);
    ship->unitFlags |= WormholeTapFlag;
    // Standing at the odd end, the even one is still chosen.
    ship->SpaceObjectChangeStar(odd->GetStarIndex());
    EXPECT_EQ(GetMission(MissionWormhole)->ChooseTarget(ship, &out, &area), 10);
    EXPECT_EQ(out.object, even);
    // Standing by a known, unpassed wormhole, an empty hook still finds it.
    SetHook(GetPlayer(2), Destination());
    Start(ship, MissionWormhole, Destination());
    EXPECT_EQ(ship->commander->mission, MissionWormhole);
    EXPECT_EQ(ship->commander->destination.object, odd);
}

TEST_F(WarMissionsGame, ACrewingRescuerCountsADerelictHereOnceOrdersPodsAndFetchesThem) {
    Player* const p = GetPlayer(2);
    SetItemStateOf(p->research.get(), "AsPo", ItemKnown);
    Starship* const rescuer = Ship(2, 0);
    Starship* const a = Ship(2, 1);
    Starship* const b = Ship(2, 2);
    Crewless(a);
    Crewless(b);
    ASSERT_TRUE(IsRescuable(a) && IsRescuable(b));
    Mission* const rescue = GetMission(MissionRescue);
    Destination out;
    int32_t area = 7;
    // Two derelicts where the rescuer stands: the bonus counts once, and no area weight. An owner
    // of the temperament of bit 4 adds 5000 wherever the derelicts are.
    const uint16_t drawn = p->relations->personality;
    const int32_t away = WorldlessSystemOf(2, 0);
    ASSERT_GE(away, 0);
    for (const uint16_t personality : {static_cast<uint16_t>(drawn & ~4u), static_cast<uint16_t>(drawn | 4u)}) {
        p->relations->personality = personality;
        const int32_t trait = personality & 4 ? 5000 : 0;
        a->SpaceObjectChangeStar(rescuer->GetStarIndex());
        b->SpaceObjectChangeStar(rescuer->GetStarIndex());
        EXPECT_EQ(rescue->ChooseTarget(rescuer, &out, &area), trait + 5020);
        EXPECT_EQ(out.object, a);
        EXPECT_EQ(area, 0);
        a->SpaceObjectChangeStar(away);
        b->SpaceObjectChangeStar(away);
        EXPECT_EQ(rescue->ChooseTarget(rescuer, &out, &area), trait + 20);
    }
    p->relations->personality = drawn & ~4u;
    // A human's captain with an area of concern never takes it up; one without may.
    p->human = 1;
    SetCombatMode(rescuer, 2);
    for (int32_t concern : {1, 2, 3, 4}) {
        AreaOfConcern(rescuer->commander.get(), concern);
        EXPECT_EQ(rescue->ChooseTarget(rescuer, &out, &area), 0) << concern;
    }
    AreaOfConcern(rescuer->commander.get(), 0);
    EXPECT_EQ(rescue->ChooseTarget(rescuer, &out, &area), 20);
    p->human = 0;
    p->relations->personality = drawn;

    // No world has pods nor builds them: the rescuer orders them at its best dock and holds 5.
    World* const home = Home(2);
    if (!home->spacedock) SpacedockCreate(home, 1);
    for (int32_t i = 1; i < PlayerWorldCount(p); ++i)
        if (World* const w = static_cast<World*>(PlayerWorldAt(p, i)); w && w->spacedock) GTEST_SKIP() << "two docks";
    ASSERT_EQ(home->componentSet->assaultPods, 0);
    ASSERT_FALSE(QueueHasItemOfClass(home, "Assault"));
    Start(rescuer, MissionRescue, On(a));
    Commander& c = *rescuer->commander;
    ASSERT_EQ(c.mission, MissionRescue);
    ASSERT_EQ(c.destination.object, a);
    KeepFit(rescuer);
    Idle(rescuer);
    rescue->Execute(rescuer);
    EXPECT_EQ(c.refitProfile[0], 1);
    EXPECT_EQ(c.refitProfile[10], 1);
    EXPECT_EQ(c.serviceWorld, home);
    ASSERT_EQ(PtrListCount(&c.targets[CommanderInstallCodes]), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(PtrListGetAt(&c.targets[CommanderInstallCodes], 0)),
                 BestAssaultPodCode(p));
    EXPECT_EQ(ByteArrayGetAt(&c.planOperations, 0), PlanBuild);
    EXPECT_TRUE(Asked(rescuer, NavOrderHoldPositionTimed));
    EXPECT_EQ(rescuer->navigator->requested.param, 5);

    EXPECT_EQ(c.mission, MissionRescue);
}

TEST_F(WarMissionsGame, AHumansShipWhoseCaptainLeavesMissionsAloneOverstaysOnlyOutsideItsOwnSystems) {
    const int32_t own1 = WorldlessSystemOf(1, 0);
    int32_t unowned = -1;
    for (int32_t s = 0; s + 1 < GetStarCount() && unowned < 0; ++s)
        if (GetStarSystem(s) && !GetStarSystem(s)->hasWorld && StarSystemOwner(GetStarSystem(s)) == 0) unowned = s;
    ASSERT_TRUE(own1 >= 0 && unowned >= 0);
    StarSystemDiscover(GetStarSystem(unowned), 1);
    constexpr int32_t Never = -1;
    const struct {
        int32_t player, mode, star;
        bool war;
        int32_t limit;
        bool autoPlay = false;
    } cases[] = {
        {1, 0, own1, false, Never}, {1, 1, own1, true, Never}, {1, 0, unowned, true, 320}, {1, 1, unowned, false, 640},
        // Under AutoPlay the computer runs the human's ships as its own.
        {1, 0, own1, false, 160, true},
    };
    for (const auto& k : cases) {
        AutoPlay = k.autoPlay ? 1 : 0;
        Starship* const ship = Ship(k.player, 3);
        // The computer would take a ship with room to spare for a refit first.
        if (k.autoPlay) Full(ship);
        SetHostility(GetPlayer(k.player)->relations.get(), k.player == 1 ? 3 : 1, k.war ? 1 : 0);
        ship->SpaceObjectChangeStar(k.star);
        Start(ship, MissionPatrol, StarPlace(k.star));
        Commander& c = *ship->commander;
        ASSERT_EQ(c.mission, MissionPatrol) << k.player << k.mode;
        KeepFit(ship);
        SetCombatMode(ship, k.mode);
        const auto step = [&] {
            Idle(ship);
            CurrentDate.currentDate += 1;
            GetMission(MissionPatrol)->Execute(ship);
            // Handed back: cancelled for a player who decides himself, given its next mission
            // by the computer.
            return c.mission == MissionPatrol && !c.startPending && c.destination.star == k.star &&
                   ReadMissionWord(&c, PatrolTimeAt) != 0;
        };
        c.missionMarks[PatrolInSystemMark] = 1;
        WriteMissionWord(&c, PatrolLastDateAt, static_cast<int32_t>(CurrentDate.currentDate));
        WriteMissionWord(&c, PatrolTimeAt, k.limit == Never ? 5000 : k.limit - 1);
        EXPECT_TRUE(step()) << k.player << " mode " << k.mode << " limit " << k.limit;
        EXPECT_EQ(step(), k.limit == Never) << k.player << " mode " << k.mode << " limit " << k.limit;
        ship->commander->SetMission(ship, MissionNone, 0);
    }
    AutoPlay = 0;
}

TEST_F(WarMissionsGame, AFreighterSlippingOutThroughTheRingCountsAgainstTheRaid) {
    War(2, 3);
    const int32_t star = WorldlessSystemOf(3, 0);
    ASSERT_GE(star, 0);
    StarSystemDiscover(GetStarSystem(star), 2);
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i)
        if (GetPlanetRecord(i)->starIndex == star) GetPlayer(3)->colonyTarget = static_cast<int16_t>(i + 1);
    Starship* const ship = Ship(2);
    ship->SpaceObjectChangeStar(star);
    Start(ship, MissionRaid, StarPlace(star));
    Commander& c = *ship->commander;
    ASSERT_EQ(c.mission, MissionRaid);
    c.missionFlag = 5;
    // A freighter of the route on its way home.
    Freighter* const freighter = AllocFreighter(star, Home(3), 0);
    ASSERT_NE(freighter, nullptr);
    freighter->routeState = FreighterGoHome;
    Idle(freighter);
    freighter->PeriodicUpdate();
    Idle(freighter);
    ASSERT_EQ(freighter->navigator->destination.star, Home(3)->GetStarIndex());
    int32_t sx = 0, sy = 0;
    GetSunObject(star)->GetPosition(&sx, &sy);
    const struct {
        int32_t out;
        int32_t counted;
    } ring[] = {{3000, 0}, {6500, 0}, {6800, 1}, {7800, 1}, {8000, 0}};
    for (const auto& r : ring) {
        c.missionMarks[RaidStepMark] = 0;
        freighter->navigator->nextX = sx + r.out;
        freighter->navigator->nextY = sy;
        EXPECT_EQ(ChooseRaidVictim(ship), nullptr) << r.out;
        EXPECT_EQ(c.missionMarks[RaidStepMark], r.counted) << r.out;
    }
    EXPECT_EQ(c.missionFlag, 3);
    RetireFreighter(freighter);
}

}  // namespace

TEST_F(WarMissionsGame, AComputersPatrolToursTheBodiesInTurnAndLeavesAfterItsTime) {
    const int32_t star = WorldlessSystemOf(2, 0);
    ASSERT_GE(star, 0);
    Starship* const ship = Ship(2);
    ship->SpaceObjectChangeStar(star);
    Start(ship, MissionPatrol, StarPlace(star));
    Commander& c = *ship->commander;
    ASSERT_EQ(c.mission, MissionPatrol);
    KeepFit(ship);
    const int32_t count = ReadMissionWord(&c, PatrolCountAt);
    ASSERT_GE(count, 2);
    // Each quiet step heads for the next body; after the last the tour starts over.
    for (int32_t visit = 1; visit <= count + 1; ++visit) {
        Step(ship, star);
        ASSERT_EQ(c.mission, MissionPatrol) << visit;
        EXPECT_EQ(ReadMissionWord(&c, PatrolIndexAt), visit % count) << visit;
        EXPECT_EQ(ship->navigator->requested.star, star);
    }
    // 160 quiet date units are allowed, the 161st ends the patrol.
    const auto timed = [&](int32_t before) {
        c.missionMarks[PatrolInSystemMark] = 1;
        WriteMissionWord(&c, PatrolLastDateAt, static_cast<int32_t>(CurrentDate.currentDate));
        WriteMissionWord(&c, PatrolTimeAt, before);
        Step(ship, star);
        return ReadMissionWord(&c, PatrolTimeAt) == before + 1 && c.pendingMission != MissionNone;
    };
    // Handed back, the ship is given its next mission: it starts at the captain's next step.
    EXPECT_FALSE(timed(159));
    EXPECT_TRUE(timed(160));
}

TEST_F(WarMissionsGame, APeacefulRaidEndsAfterOneTourARaidAtWarToursOn) {
    for (const bool atWar : {false, true}) {
        SCOPED_TRACE(atWar ? "at war" : "at peace");
        if (atWar) War(2, 3);
        const int32_t star = RaidableSystem(2, 3, 0);
        ASSERT_GE(star, 0);
        Starship* const ship = Ship(2, atWar ? 1 : 0);
        Full(ship);
        ship->SpaceObjectChangeStar(star);
        Start(ship, MissionRaid, StarPlace(star));
        Commander& c = *ship->commander;
        ASSERT_EQ(c.mission, MissionRaid);
        KeepFit(ship);
        const int32_t length = ReadMissionWord(&c, RaidLengthAt);
        ASSERT_GE(length, 2);
        // Ten date units at each planet, a pass by the star; the tour then starts over.
        for (int32_t tour = 1; tour <= 2; ++tour) {
            int32_t steps = 0;
            for (int32_t last = -1; steps < 30 * length; ++steps) {
                ASSERT_EQ(c.pendingMission, MissionNone) << tour << " " << steps;
                Step(ship, star);
                const int32_t position = ReadMissionWord(&c, RaidPositionAt);
                if (position < last) break;
                last = position;
            }
            ASSERT_LT(steps, 30 * length) << "tour " << tour << " never came round";
            if (!atWar) {
                EXPECT_NE(c.pendingMission, MissionNone) << "handed back after its one tour";
                break;
            }
        }
        if (atWar) EXPECT_EQ(c.pendingMission, MissionNone);
    }
}

TEST_F(WarMissionsGame, TwoFreightersSeenLeavingEndTheRaidAndPodsAreCountedAsFitted) {
    War(2, 3);
    const int32_t star = RaidableSystem(2, 3, 0);
    ASSERT_GE(star, 0);
    Starship* const ship = Ship(2);
    Full(ship);
    ship->SpaceObjectChangeStar(star);
    Start(ship, MissionRaid, StarPlace(star));
    Commander& c = *ship->commander;
    ASSERT_EQ(c.mission, MissionRaid);
    KeepFit(ship);
    Freighter* const freighter = AllocFreighter(star, Home(3), 0);
    ASSERT_NE(freighter, nullptr);
    freighter->routeState = FreighterGoHome;
    Idle(freighter);
    freighter->PeriodicUpdate();
    Idle(freighter);
    int32_t sx = 0, sy = 0;
    GetSunObject(star)->GetPosition(&sx, &sy);
    freighter->navigator->nextX = sx + 7000;
    freighter->navigator->nextY = sy;
    // The first one seen leaving: the raid goes on; the second ends it.
    Step(ship, star);
    EXPECT_EQ(c.missionMarks[RaidStepMark], 1);
    EXPECT_EQ(c.pendingMission, MissionNone);
    Step(ship, star);
    EXPECT_EQ(c.missionMarks[RaidStepMark], 2);
    EXPECT_NE(c.pendingMission, MissionNone);
    RetireFreighter(freighter);

    // A fitted assault pod counts at once, on a world as on a ship, and a capture group with one
    // has troops; a tractor beam goes in as an extra.
    Player* const p = GetPlayer(2);
    SetItemStateOf(p->research.get(), "AsPo", ItemKnown);
    ComponentSet* const world = Home(2)->componentSet.get();
    const int32_t at = AddComponentByCode(world, "AsPo", 0, 0, 0);
    ASSERT_GE(at, 0);
    EXPECT_EQ(world->assaultPods, 1);
    RemoveComponent(world, at, 0);
    EXPECT_EQ(world->assaultPods, 0);
    Starship* const podded = Ship(2, 1);
    ComponentSet* const set = podded->componentSet.get();
    EXPECT_LT(AddComponentByCode(set, "TrBe", 0, 0, 0), 0) << "extras take negative indices";
    EXPECT_NE(podded->unitFlags & 524288u, 0u);
    ASSERT_GE(AddComponentByCode(set, "AsPo", 0, 0, 0), 0);
    EXPECT_EQ(set->assaultPods, 1);
    World* const target = Home(3);
    SeenByTwo(target);
    Start(podded, MissionCapture, StarPlace(target->GetStarIndex()));
    ASSERT_EQ(podded->commander->mission, MissionCapture);
    EXPECT_EQ(CountAssaultTroops(2, target->GetStarIndex()), 1);
}

TEST_F(WarMissionsGame, AtWarTheRaidChoiceFindsTheSystemAndOneRaiderThereLowersItsPriority) {
    War(2, 3);
    const int32_t star = RaidableSystem(2, 3, 0);
    ASSERT_GE(star, 0);
    Mission* const raid = GetMission(MissionRaid);
    // The first look collects what the planets built up; raise the plain 4 to 5 by route losses.
    raid->ScoreTarget(2, 3, star);
    if (raid->ScoreTarget(2, 3, star) == 4)
        for (int32_t i = 0; i < 4; ++i) AddRouteLoss(GetPlayer(2)->relations.get(), 3);
    ASSERT_EQ(raid->ScoreTarget(2, 3, star), 5);
    Starship* const chooser = Ship(2);
    KeepFit(chooser);
    // Raiders already on the system: one (1 & 5) lowers the priority, two (2 & 5) keep it.
    const int32_t expected[] = {5, 4, 5};
    for (int32_t k = 0; k <= 2; ++k) {
        SCOPED_TRACE(k);
        if (k > 0) {
            Starship* const raider = Ship(2, k);
            Full(raider);
            Start(raider, MissionRaid, StarPlace(star));
            ASSERT_EQ(raider->commander->mission, MissionRaid);
            KeepFit(raider);
        }
        ASSERT_EQ(MissionTargetUnitCount(FindMissionTargetEntry(GetPlayer(2)->missionTargets.get(), MissionRaid, star)),
                  k);
        Destination out;
        int32_t area = 1, weight = 0;
        for (int32_t tries = 0; tries < 400 && weight == 0; ++tries) weight = raid->ChooseTarget(chooser, &out, &area);
        ASSERT_GT(weight, 0);
        EXPECT_EQ(out.star, star);
        EXPECT_EQ(out.object, nullptr);
        EXPECT_EQ(static_cast<int32_t>(out.serial), expected[k]);
        EXPECT_EQ(area, 0);
    }
}

// A saved ship whose mission keeps places, owners or targets that name nothing refuses the whole
// file; the game saved before it loads back as it was.
TEST_F(WarMissionsGame, ALoadRefusesMissionStateNamingNothing) {
    War(2, 3);
    const int32_t raided = RaidableSystem(2, 3, 0);
    const int32_t patrolled = WorldlessSystemOf(2, 0);
    ASSERT_GE(raided, 0);
    ASSERT_GE(patrolled, 0);
    Starship* const patroller = Ship(2, 0);
    patroller->SpaceObjectChangeStar(patrolled);
    Start(patroller, MissionPatrol, StarPlace(patrolled));
    ASSERT_EQ(patroller->commander->mission, MissionPatrol);
    Starship* const raider = Ship(2, 1);
    Full(raider);
    raider->SpaceObjectChangeStar(raided);
    Start(raider, MissionRaid, StarPlace(raided));
    ASSERT_EQ(raider->commander->mission, MissionRaid);
    const std::vector<uint8_t> good = SaveBytes();
    const int32_t patrolCount = ReadMissionWord(patroller->commander.get(), PatrolCountAt);
    ASSERT_GE(patrolCount, 2);

    // Spoils run on the game as loaded from the good save: patrol ship 0, raider ship 1.
    using Spoil = void (*)(Commander& patrol, Commander& raid, Commander& other);
    const struct {
        const char* what;
        Spoil spoil;
        bool loads;
    } cases[] = {
        {"six patrol waypoints", [](Commander& c, Commander&, Commander&) { WriteMissionWord(&c, PatrolCountAt, 6); }, false},
        {"patrol index past the count",
         [](Commander& c, Commander&, Commander&) { WriteMissionWord(&c, PatrolIndexAt, ReadMissionWord(&c, PatrolCountAt)); },
         false},
        {"sun waypoint past the count",
         [](Commander& c, Commander&, Commander&) { WriteMissionWord(&c, PatrolSunAt, ReadMissionWord(&c, PatrolCountAt)); },
         false},
        {"sun waypoint naming no star",
         [](Commander& c, Commander&, Commander&) {
             WriteMissionWord(&c, PatrolWaypointsAt + 4 * ReadMissionWord(&c, PatrolSunAt), GetStarTableCount());
         },
         false},
        {"waypoint naming no planet",
         [](Commander& c, Commander&, Commander&) {
             const int32_t at = ReadMissionWord(&c, PatrolSunAt) == 0 ? 1 : 0;
             WriteMissionWord(&c, PatrolWaypointsAt + 4 * at, GetPlanetRecordCount());
         },
         false},
        {"six raid points", [](Commander&, Commander& c, Commander&) { WriteMissionWord(&c, RaidLengthAt, 6); }, false},
        {"raid position past the route",
         [](Commander&, Commander& c, Commander&) { WriteMissionWord(&c, RaidPositionAt, ReadMissionWord(&c, RaidLengthAt)); },
         false},
        {"raid point -2", [](Commander&, Commander& c, Commander&) { WriteMissionWord(&c, RaidRouteAt, -2); }, false},
        {"raid point naming no planet",
         [](Commander&, Commander& c, Commander&) { WriteMissionWord(&c, RaidRouteAt, GetPlanetRecordCount()); }, false},
        {"raid owner past the player ids",
         [](Commander&, Commander& c, Commander&) { c.missionMarks[RaidOwnerMark] = MaxPlayerIds; }, false},
        {"raid owner negative", [](Commander&, Commander& c, Commander&) { c.missionMarks[RaidOwnerMark] = 0xFF; }, false},
        {"rescue of a world",
         [](Commander&, Commander&, Commander& c) {
             c.mission = MissionRescue;
             c.destination = On(Home(3));
         },
         false},
        {"wormhole that is a ship",
         [](Commander&, Commander&, Commander& c) {
             c.mission = MissionWormhole;
             c.destination = On(Ship(3));
         },
         false},
        {"rescue of a ship",
         [](Commander&, Commander&, Commander& c) {
             c.mission = MissionRescue;
             c.destination = On(Ship(3));
         },
         true},
        {"pods ordered to be built",
         [](Commander&, Commander&, Commander& c) {
             PtrListAppend(&c.targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(FindTechnologyItem("AsPo")->Code()));
             PtrListAppend(&c.targets[CommanderReplacedCodes], 0);
             ByteArrayAppend(&c.planOperations, PlanBuild);
         },
         true},
        {"plan operation 3",
         [](Commander&, Commander&, Commander& c) {
             PtrListAppend(&c.targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(FindTechnologyItem("AsPo")->Code()));
             PtrListAppend(&c.targets[CommanderReplacedCodes], 0);
             ByteArrayAppend(&c.planOperations, 3);
         },
         false},
    };
    // Each spoiled save is written from the live game, which is then put back as it was.
    std::vector<std::vector<uint8_t>> spoiled;
    Commander* const commanders[] = {patroller->commander.get(), raider->commander.get(), Ship(2, 2)->commander.get()};
    for (const auto& c : cases) {
        struct Kept {
            uint8_t work[MissionWorkBytes], marks[MissionMarkBytes];
            int16_t mission;
            Destination destination;
            int32_t plans;
        } before[3];
        for (int32_t i = 0; i < 3; ++i) {
            std::memcpy(before[i].work, commanders[i]->missionWork, MissionWorkBytes);
            std::memcpy(before[i].marks, commanders[i]->missionMarks, MissionMarkBytes);
            before[i].mission = commanders[i]->mission;
            before[i].destination = commanders[i]->destination;
            before[i].plans = ByteArrayCount(&commanders[i]->planOperations);
        }
        c.spoil(*commanders[0], *commanders[1], *commanders[2]);
        spoiled.push_back(SaveBytes());
        for (int32_t i = 0; i < 3; ++i) {
            Commander& k = *commanders[i];
            std::memcpy(k.missionWork, before[i].work, MissionWorkBytes);
            std::memcpy(k.missionMarks, before[i].marks, MissionMarkBytes);
            k.mission = before[i].mission;
            k.destination = before[i].destination;
            while (ByteArrayCount(&k.planOperations) > before[i].plans) {
                const int32_t last = ByteArrayCount(&k.planOperations) - 1;
                ByteArrayRemoveAt(&k.planOperations, last);
                PtrListRemoveAt(&k.targets[CommanderInstallCodes], last);
                PtrListRemoveAt(&k.targets[CommanderReplacedCodes], last);
            }
        }
    }
    for (size_t i = 0; i < spoiled.size(); ++i) EXPECT_EQ(LoadBytes(spoiled[i]), cases[i].loads) << cases[i].what;
    ASSERT_TRUE(LoadBytes(good));
    EXPECT_EQ(Ship(2, 0)->commander->mission, MissionPatrol);
    EXPECT_EQ(ReadMissionWord(Ship(2, 0)->commander.get(), PatrolCountAt), patrolCount);
    EXPECT_EQ(Ship(2, 1)->commander->mission, MissionRaid);
    EXPECT_EQ(Ship(2, 1)->commander->destination.star, raided);
}

namespace {

// The capture tests: player 2 at war with 3, the assault pod known, a second world of player 3
// in a system of its own (so taking it leaves the civilization alive).
class CaptureGame : public WarMissionsGame {
protected:
    void SetUp() override {
        WarMissionsGame::SetUp();
        War(2, 3);
        SetItemStateOf(GetPlayer(2)->research.get(), "AsPo", ItemKnown);
        for (int32_t i = 0; i < GetPlanetRecordCount() && !target; ++i) {
            PlanetRecord* const record = GetPlanetRecord(i);
            const StarSystem* const system = GetStarSystem(record->starIndex);
            if (!record->object || record->object->kindLetter != 'p' || !system || system->hasWorld ||
                StarSystemOwner(system) != 0)
                continue;
            target = WorldInit(3, static_cast<int8_t>(GetPlayer(3)->raceProfile), i, 80, 0);
        }
        ASSERT_NE(target, nullptr);
        star = target->GetStarIndex();
        StarSystemDiscover(GetStarSystem(star), 2);
        target->discoveredMask |= 1u << 2;
    }
    static Starship* Scout(int32_t player) {
        for (int32_t i = 0; i < PlayerStarshipCount(GetPlayer(player)); ++i)
            if (Starship* const s = Ship(player, i); s && StarshipHullClass(s) == 0) return s;
        return BuildStarshipOfHull(Home(player), 0, 1);
    }
    static std::string News() {
        std::string all = EventLine.text ? EventLine.text : "";
        for (int32_t i = 0; i < MessageLogCount(); ++i) all += std::string(MessageLogGetText(i, nullptr)) + "\n";
        return all;
    }
    World* target = nullptr;
    int32_t star = -1;
};

TEST_F(CaptureGame, AScoutIsOfferedACaptureOnlyOnceInFourAndWantsNoPods) {
    // Three ships already on the capture: a fourth may join.
    for (int32_t i = 1; i <= 3; ++i) {
        Start(Ship(2, i), MissionCapture, StarPlace(star));
        ASSERT_EQ(Ship(2, i)->commander->mission, MissionCapture) << i;
        KeepFit(Ship(2, i));
    }
    ResearchState* const research = GetPlayer(2)->research.get();
    PtrListClear(&research->candidatesA);
    ASSERT_EQ(PickCandidateFromListA(research, 99, 0, nullptr), nullptr);
    Starship* const scout = Scout(2);
    ASSERT_NE(scout, nullptr);
    Starship* const big = BuildStarshipOfHull(Home(2), 4, 1);
    ASSERT_NE(big, nullptr);
    KeepFit(big);
    ASSERT_NE(StarshipHullClass(big), 0);
    Mission* const capture = GetMission(MissionCapture);
    constexpr int32_t Tries = 400;
    for (Starship* ship : {scout, big}) {
        int32_t offered = 0;
        for (int32_t t = 0; t < Tries; ++t) {
            Destination out;
            int32_t area = 7;
            const int32_t weight = capture->ChooseTarget(ship, &out, &area);
            EXPECT_EQ(area, 0);
            if (weight == 0) continue;
            ++offered;
            EXPECT_EQ(out.star, star);
        }
        if (ship == big) {
            EXPECT_EQ(offered, Tries) << "a larger hull is always offered the capture";
        } else {
            EXPECT_GT(offered, Tries / 8) << "about one in four";
            EXPECT_LT(offered, Tries * 3 / 8) << "about one in four";
        }
    }
    // A Scout on the capture wants no pods at its refits; a larger hull does.
    Start(scout, MissionCapture, StarPlace(star));
    ASSERT_EQ(scout->commander->mission, MissionCapture);
    EXPECT_EQ(scout->commander->refitProfile[0], 0);
    EXPECT_EQ(Ship(2, 1)->commander->refitProfile[0], 1);
}

TEST_F(CaptureGame, OnceThePoddedMemberLeavesTheOthersAreRefittedForPods) {
    Starship* const podded = Ship(2, 0);
    Starship* const other = Ship(2, 1);
    ASSERT_GE(AddComponentByCode(podded->componentSet.get(), "AsPo", 0, 0, 0), 0);
    ASSERT_EQ(podded->componentSet->assaultPods, 1);
    ASSERT_EQ(other->componentSet->assaultPods, 0);
    ASSERT_NE(StarshipHullClass(other), 0);
    for (Starship* ship : {podded, other}) {
        Start(ship, MissionCapture, StarPlace(star));
        ASSERT_EQ(ship->commander->mission, MissionCapture);
        KeepFit(ship);
        PlaceOver(ship, target);
        ship->navigator->destination = StarPlace(star);
        Idle(ship);
    }
    CurrentDate.currentDate += 2;
    // The other ship is short of nothing it would go home for, but has a request pending: only
    // the group's lack of pods asks it to refit for them.
    const auto step = [&] {
        for (Starship* ship : {podded, other}) SpaceObjectBattleStep(ship);
        Commander& c = *other->commander;
        c.refitProfile[0] = 0;
        c.keepFit = 1;
        c.requestMask = 0x002;
        ASSERT_NE(NeedsService(other, 0), 0);
        Idle(other);
        GetMission(MissionCapture)->Execute(other);
    };
    step();
    ASSERT_NE(other->HasContacts(1), 0) << "the enemy world is in contact";
    EXPECT_EQ(other->commander->refitProfile[0], 0) << "the podded member fights here";
    EXPECT_EQ(other->commander->keepFit, 1);
    // The podded member is drawn away: the group has no pods on the scene.
    podded->SpaceObjectChangeStar(Home(2)->GetStarIndex());
    step();
    EXPECT_EQ(other->commander->refitProfile[0], 1);
    EXPECT_EQ(other->commander->keepFit, 0);
}

TEST_F(CaptureGame, AfterTheCaptureThePodsAreScrappedOverTheWorldAndCrewTakenOn) {
    // A computer's ship, and a human's whose player asked for it; only the human hears of it.
    for (const int32_t player : {2, 1}) {
        SCOPED_TRACE(player);
        if (player == 1) {
            War(1, 3);
            SetItemStateOf(GetPlayer(1)->research.get(), "AsPo", ItemKnown);
            StarSystemDiscover(GetStarSystem(star), 1);
            target->discoveredMask |= 1u << 1;
            GetPlayer(1)->automationBits |= 0x20;
            ASSERT_NE(HasAutomation(GetPlayer(1), 0x20), 0u);
            // The world goes back to its first owner for the human's turn.
            Personnel troops;
            PersonnelInit(&troops, 1000);
            PersonnelAdd(&troops, PersonnelUnskilled, 20);
            ASSERT_EQ(InvadeWorldFor(target, 3, &troops, 0, 1), 1);
        }
        Starship* const ship = Ship(player, 2);
        ComponentSet* const set = ship->componentSet.get();
        while (GetFreeSpace(set) < 2 && set->installed > 0) RemoveComponent(set, set->installed - 1, 0);
        for (int32_t i = 0; i < 2; ++i) ASSERT_GE(AddComponentByCode(set, "AsPo", 0, 0, 0), 0);
        ASSERT_EQ(set->assaultPods, 2);
        Start(ship, MissionCapture, StarPlace(star));
        Commander& c = *ship->commander;
        ASSERT_EQ(c.mission, MissionCapture);
        KeepFit(ship);
        Personnel troops;
        PersonnelInit(&troops, 1000);
        PersonnelAdd(&troops, PersonnelUnskilled, 20);
        ASSERT_EQ(InvadeWorld(target, ship, &troops, 0, 0), 1);
        ASSERT_EQ(target->owner, player);
        PlaceOver(ship, target);
        Crewless(ship);
        MessageLogReset();
        ClearEventLine();
        CurrentDate.currentDate += 2;
        Idle(ship);
        GetMission(MissionCapture)->Execute(ship);
        EXPECT_EQ(set->assaultPods, 0);
        int32_t crew = 0;
        for (const int32_t n : ship->crew) crew += n;
        EXPECT_GT(crew, 0) << "crew taken on from the world";
        const std::string news = News();
        size_t lines = 0;
        for (size_t at = news.find("scraps assault pods over"); at != std::string::npos;
             at = news.find("scraps assault pods over", at + 1))
            ++lines;
        EXPECT_EQ(lines, player == 1 ? 1u : 0u) << news;
        // No pods left: the ended capture hands the ship back at its next step.
        EXPECT_EQ(c.mission, MissionCapture);
        Idle(ship);
        CurrentDate.currentDate += 1;
        GetMission(MissionCapture)->Execute(ship);
        EXPECT_TRUE(c.mission != MissionCapture || c.pendingMission != MissionCapture) << int(c.pendingMission);
        EXPECT_NE(c.pendingMission, MissionCapture);
    }
}

}  // namespace

namespace {

// An attack noted on the system where the ship stands: it defends there at once, at the point
// it is already making for, with the priority of the attacked world.
TEST_F(WarMissionsGame, AnAttackNoteWhereTheShipStandsCallsItToDefendAtOnce) {
    War(2, 3);
    Player* const p = GetPlayer(2);
    World* const home = Home(2);
    const int32_t star = home->GetStarIndex();
    Starship* const ship = Ship(2);
    ship->SpaceObjectChangeStar(star);
    int32_t hx = 0, hy = 0;
    home->GetPosition(&hx, &hy);
    ship->navigator->nextX = hx + 777;
    ship->navigator->nextY = hy - 333;
    // Up to date with its owner's research: the note is always read.
    ship->commander->researchStamp = p->research->itemsVersion;
    GetStarSystem(star)->attackCount = 1;
    p->attackNoteSystems.push_back(static_cast<uint8_t>(star));
    p->attackNotes.push_back({3u | (MissionAttack << 16)});
    Destination out;
    int32_t area = 0;
    EXPECT_EQ(GetMission(MissionPatrol)->ChooseTarget(ship, &out, &area), 999999);
    EXPECT_EQ(out.object, nullptr);
    EXPECT_EQ(out.star, star);
    EXPECT_EQ(out.x, hx + 777);
    EXPECT_EQ(out.y, hy - 333);
    EXPECT_EQ(static_cast<int32_t>(out.serial), PatrolPriority(2, 3, star));
    EXPECT_GE(PatrolPriority(2, 3, star), 6);
}

// Over its own world short of crew (more than 75 below its capacity), a computer's patrolling
// ship has its assault pods scrapped; over a world near its capacity it keeps them.
TEST_F(WarMissionsGame, OverItsUnderCrewedWorldAComputersPatrolScrapsItsPods) {
    // A young colony of 20 beside the home world.
    World* colony = nullptr;
    for (int32_t i = 0; i < GetPlanetRecordCount() && !colony; ++i) {
        PlanetRecord* const record = GetPlanetRecord(i);
        const StarSystem* const system = GetStarSystem(record->starIndex);
        if (record->object && record->object->kindLetter == 'p' && system && !system->hasWorld &&
            StarSystemOwner(system) == 0)
            colony = WorldInit(2, static_cast<int8_t>(GetPlayer(2)->raceProfile), i, 20, 0);
    }
    ASSERT_NE(colony, nullptr);
    ASSERT_LT(colony->PopulationCount(), colony->PopulationCapacity() - 75);
    ASSERT_GE(Home(2)->PopulationCount(), Home(2)->PopulationCapacity() - 75);
    const struct {
        World* world;
        int32_t pods;
    } cases[] = {{colony, 0}, {Home(2), 2}};
    int32_t n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.world->GetName());
        Starship* const ship = Ship(2, n++);
        ComponentSet* const set = ship->componentSet.get();
        while (GetFreeSpace(set) < 2 && set->installed > 0) RemoveComponent(set, set->installed - 1, 0);
        for (int32_t i = 0; i < 2; ++i) ASSERT_GE(AddComponentByCode(set, "AsPo", 0, 0, 0), 0);
        ship->SpaceObjectChangeStar(k.world->GetStarIndex());
        Start(ship, MissionPatrol, StarPlace(k.world->GetStarIndex()));
        Commander& c = *ship->commander;
        ASSERT_EQ(c.mission, MissionPatrol);
        KeepFit(ship);
        PlaceOver(ship, k.world);
        Idle(ship);
        CurrentDate.currentDate += 1;
        GetMission(MissionPatrol)->Execute(ship);
        EXPECT_EQ(set->assaultPods, k.pods);
    }
}

}  // namespace
