// The computer players' yearly war choice and attack planning in a started game on the booted
// engine: how often a peaceful player stays out of war, which worlds it may choose, and how many
// ships it sends.
#include <gtest/gtest.h>

#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/object_refs.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/war_planning.h"
#include "technology/component_set.h"
#include "technology/components/hulls.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t Seed = 54;

class WarGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(4, Seed));
        const std::vector<int32_t> ids = testgame::ComputerPlayers(2);
        ASSERT_EQ(ids.size(), 2u);
        planner = GetPlayer(ids[0]);
        enemy = GetPlayer(ids[1]);
        savedSkill = ComputerSkill;
        SetComputerSkill(0);
        planner->playStyle = 0;
        planner->cash = 5000;  // no eagerness from want of money
        SetHostility(planner->relations.get(), enemy->id, 1);
    }
    void TearDown() override {
        SetComputerSkill(savedSkill);
        testgame::EndStartedGame();
        Shutdown();
    }

    static std::vector<uint32_t> NextDraws() {
        std::vector<uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(NextRandom());
        return draws;
    }

    Player* planner = nullptr;
    Player* enemy = nullptr;
    int16_t savedSkill = 0;
};

// With no eagerness and play style 0, a player at tier 0 stays out of war when its first
// percent draw is below 55 (which the generator's percent makes 165 of its 256 values), before
// any strengths are drawn for. One seed for every value of the draw's byte.
TEST_F(WarGame, APeacefulPlayerSkipsWarBeforeComparingStrengths) {
    std::vector<uint32_t> seeds(256, UINT32_MAX);
    int32_t found = 0;
    for (uint32_t s = 0; s < 0x10000 && found < 256; ++s) {
        SetRandomSeed(s);
        const uint32_t b = (NextRandom() >> 8) & 255u;
        if (seeds[b] == UINT32_MAX) seeds[b] = s, ++found;
    }
    ASSERT_EQ(found, 256);
    int32_t skipped = 0;
    for (const uint32_t s : seeds) {
        planner->warTargetSystem = 0;
        SetRandomSeed(s);
        AiChooseWarTarget(planner);
        const std::vector<uint32_t> after = NextDraws();
        SetRandomSeed(s);
        const bool peace = RandomPercent() < 55;
        const bool onlyThePercent = after == NextDraws();
        EXPECT_EQ(onlyThePercent, peace) << "seed " << s;
        skipped += onlyThePercent;
    }
    EXPECT_EQ(skipped, 165);
}

// A target is a world of an opponent the player has discovered; whenever one is chosen, the
// planner either gives its mission to ships of the player's or drops the target. Capture comes
// only with assault pods known.
TEST_F(WarGame, ChosenTargetsAreDiscoveredEnemyWorldsAndGetShipsOrAreDropped) {
    for (int32_t i = 0; i < PlayerWorldCount(enemy); ++i) {
        auto* const world = static_cast<World*>(PlayerWorldAt(enemy, i));
        world->discoveredMask = static_cast<uint16_t>(world->discoveredMask & ~(1u << planner->id));
    }
    for (uint32_t s = 1; s <= 200; ++s) {
        planner->warTargetSystem = 0;
        SetRandomSeed(s);
        AiChooseWarTarget(planner);
        EXPECT_EQ(planner->warTargetSystem, 0) << "an undiscovered world was chosen, seed " << s;
    }
    WorldDiscoveredBy(static_cast<World*>(PlayerWorldAt(enemy, 0)), planner->id);
    const int32_t target = PlayerWorldAt(enemy, 0)->GetStarIndex();
    int32_t chosen = 0;
    for (uint32_t s = 1; s <= 200; ++s) {
        planner->warTargetSystem = 0;
        SetRandomSeed(s);
        AiChooseWarTarget(planner);
        if (planner->warTargetSystem == 0) continue;
        ++chosen;
        EXPECT_EQ(planner->warTargetSystem, target + 1);
        EXPECT_EQ(planner->warMissionKind, MissionAttack) << "capture without assault pods";
        int32_t sent = 0;
        for (int32_t i = 0; i < PlayerStarshipCount(planner); ++i) {
            const Commander* const c = PlayerStarshipAt(planner, i)->commander.get();
            sent += c && (c->pendingMission == MissionAttack || c->mission == MissionAttack);
        }
        EXPECT_GT(sent, 0) << "a target kept without ships";
    }
    SUCCEED() << chosen << " targets kept";
}

// The years in which the planner picks a target world out of many seeded ones (the kind it
// picked, or 0, for each).
class WarChoice : public WarGame {
protected:
    void SetUp() override {
        WarGame::SetUp();
        // Enough ships of its own that the strengths mostly let it go to war.
        World* const home = static_cast<World*>(PlayerWorldAt(planner, 0));
        for (int i = 0; i < 8; ++i) ASSERT_NE(BuildStarshipOfHull(home, 3, 1), nullptr);
        for (int32_t i = 0; i < PlayerWorldCount(enemy); ++i)
            WorldDiscoveredBy(static_cast<World*>(PlayerWorldAt(enemy, i)), planner->id);
    }
    std::vector<int32_t> Kinds(uint32_t years) {
        std::vector<int32_t> kinds;
        for (uint32_t s = 1; s <= years; ++s) {
            planner->warTargetSystem = 0;
            planner->warMissionKind = 0;
            for (int32_t i = 0; i < PlayerStarshipCount(planner); ++i)
                PlayerStarshipAt(planner, i)->commander->pendingMission = 0;
            SetRandomSeed(s);
            AiChooseWarTarget(planner);
            kinds.push_back(planner->warMissionKind);
        }
        return kinds;
    }
    int32_t Chosen(uint32_t years) {
        int32_t n = 0;
        for (const int32_t k : Kinds(years)) n += k != 0;
        return n;
    }
    void Trust(int32_t percent) {
        Relations* const rel = planner->relations.get();
        const int32_t step = percent > TrustPercent(rel, enemy->id) ? 20 : -20;
        for (int i = 0;
             i < 200 && (step > 0 ? TrustPercent(rel, enemy->id) < percent : TrustPercent(rel, enemy->id) > percent);
             ++i)
            TrustChange(rel, enemy->id, step);
    }
    void Philosophies(int32_t mine, int32_t enemys, int32_t others) {
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (Player* const q = GetPlayer(id); q && q->relations)
                SetPhilosophy(q->relations.get(), q == planner ? mine : q == enemy ? enemys : others);
    }
};

// Philosophy shields a trusted opponent: one of the planner's own philosophy whom it trusts 35
// or more is looked at only one year in four, unless every civilization shares that philosophy.
TEST_F(WarChoice, ATrustedOpponentOfTheSamePhilosophyIsExaminedOneYearInFour) {
    constexpr uint32_t Years = 400;
    Philosophies(1, 2, 2);
    Trust(60);
    ASSERT_GE(TrustPercent(planner->relations.get(), enemy->id), 35);
    const int32_t other = Chosen(Years);
    ASSERT_GT(other, 60) << "the strengths hold the planner back";
    Philosophies(1, 1, 2);
    const int32_t trusted = Chosen(Years);
    Philosophies(1, 1, 1);
    const int32_t allAlike = Chosen(Years);
    Philosophies(1, 1, 2);
    Trust(20);
    ASSERT_LT(TrustPercent(planner->relations.get(), enemy->id), 35);
    const int32_t distrusted = Chosen(Years);
    EXPECT_GT(trusted, other / 4 - other / 8) << other;
    EXPECT_LT(trusted, other / 4 + other / 8) << other;
    EXPECT_GT(allAlike, other * 3 / 4);
    EXPECT_GT(distrusted, other * 3 / 4);
}

// Capture needs the assault pod known and a ready ship above Scout class, and then comes one
// time in two.
TEST_F(WarChoice, CaptureComesOneTimeInTwoWithPodsAndAShipAboveScout) {
    constexpr uint32_t Years = 500;
    // An opponent of another philosophy is examined every year, trusted or not.
    Philosophies(1, 2, 2);
    auto captures = [this] {
        int32_t chosen = 0, capture = 0;
        for (const int32_t k : Kinds(Years)) chosen += k != 0, capture += k == MissionCapture;
        return std::pair<int32_t, int32_t>{chosen, capture};
    };
    EXPECT_EQ(captures().second, 0) << "without the assault pod";
    MarkTechnologyItemKnown(planner->research.get(), FindTechnologyItem("AsPo")->serial);
    const auto [chosen, capture] = captures();
    ASSERT_GT(chosen, 100);
    EXPECT_GT(capture, chosen / 2 - chosen / 8) << chosen;
    EXPECT_LT(capture, chosen / 2 + chosen / 8) << chosen;
    for (int32_t i = 0; i < PlayerStarshipCount(planner); ++i)
        if (auto* const ship = AsStarship(PlayerStarshipAt(planner, i)); ship && ship->hullClass > 0)
            ship->lifeState = LifeLimbo;
    EXPECT_EQ(captures().second, 0) << "scouts alone ready";
}

// A world without room for people counts as empty in the choice rather than dividing by
// nothing; it stays a target like any other.
TEST_F(WarChoice, AWorldWithoutRoomForPeopleIsStillATarget) {
    for (int32_t i = 0; i < PlayerWorldCount(enemy); ++i)
        static_cast<World*>(PlayerWorldAt(enemy, i))->population.capacity = 0;
    ASSERT_EQ(static_cast<World*>(PlayerWorldAt(enemy, 0))->PopulationCapacity(), 0);
    EXPECT_GT(Chosen(200), 0);
}

// The attack planner over a war with a computer enemy: the planner's own ships are made here
// at its home world, the ones genesis gave it kept out of reach in limbo.
class AttackPlan : public WarGame {
protected:
    void SetUp() override {
        WarGame::SetUp();
        ASSERT_FALSE(enemy->human);
        for (int32_t i = 0; i < PlayerStarshipCount(planner); ++i) PlayerStarshipAt(planner, i)->lifeState = LifeLimbo;
        War(planner, enemy);
        target = static_cast<World*>(PlayerWorldAt(enemy, 0));
        star = target->GetStarIndex();
        StarSystemDiscover(GetStarSystem(star), planner->id);
        WorldDiscoveredBy(target, planner->id);
        need = 2 * target->componentSet->places;
    }
    static void War(Player* a, Player* b) {
        SetRelation(a->relations.get(), b->id, RelationAtWar);
        SetRelation(b->relations.get(), a->id, RelationAtWar);
        SetHostility(a->relations.get(), b->id, 1);
        SetHostility(b->relations.get(), a->id, 1);
    }
    static Starship* Build(Player* owner, int32_t hull) {
        Starship* const ship = BuildStarshipOfHull(static_cast<World*>(PlayerWorldAt(owner, 0)), hull, 1);
        if (ship) ship->lifeState = LifeNormal;
        return ship;
    }
    std::vector<Starship*> Fleet(int32_t n, int32_t hull = 0) {
        std::vector<Starship*> ships;
        for (int32_t i = 0; i < n; ++i) ships.push_back(Build(planner, hull));
        return ships;
    }
    static int32_t Sent(const std::vector<Starship*>& ships, int32_t kind = MissionAttack) {
        int32_t n = 0;
        for (const Starship* s : ships) n += s->commander->pendingMission == kind;
        return n;
    }
    int32_t Plan(int32_t kind = MissionAttack) {
        planner->warTargetSystem = static_cast<int16_t>(star + 1);
        planner->warMissionKind = static_cast<int16_t>(kind);
        return AiPlanAttack(planner, 0, 0);
    }

    World* target = nullptr;
    int32_t star = -1;
    int32_t need = 0;
};

// Scouts carry ten places each; the world calls for twice its own places. A ship counts as
// needed while the sum before it is at most the need, and a fleet that is needed to the last
// ship stays home. At the lowest skill exactly the ships that reach the need go.
TEST_F(AttackPlan, TheForceNeededIsTwiceTheWorldsPlacesAndTheLowestSkillSendsJustThat) {
    ASSERT_GE(need, 20);
    const int32_t reach = (need + 9) / 10;    // scouts whose places reach the need
    const int32_t allNeeded = need / 10 + 1;  // the largest fleet with no ship to spare
    struct Case {
        int32_t ships;
        int32_t sent;
    } const cases[] = {{reach - 1, 0}, {allNeeded, 0}, {allNeeded + 1, reach}, {allNeeded + 6, reach}};
    for (const Case& c : cases) {
        const std::vector<Starship*> ships = Fleet(c.ships);
        EXPECT_EQ(Plan(), c.sent) << c.ships << " scouts against a need of " << need;
        EXPECT_EQ(Sent(ships), c.sent) << c.ships << " scouts";
        EXPECT_EQ(planner->warTargetSystem, c.sent ? star + 1 : 0) << c.ships << " scouts";
        for (Starship* s : ships) s->lifeState = LifeLimbo;
    }
}

// Above the lowest skill each ship past the need goes with chance 2/3, so the fleet stops right
// at the need a third of the time; from a pool of more than seven, fewer than four of the
// player's own stop there always.
TEST_F(AttackPlan, AboveTheLowestSkillFurtherShipsGoWithChanceTwoInThree) {
    SetComputerSkill(2);
    ASSERT_EQ(ComputerSkillTier(0), 1);
    const int32_t reach = (need + 19) / 20;  // the largest hull carries twenty places
    ASSERT_LE(reach, 3);
    {
        const std::vector<Starship*> ships = Fleet(7, 5);
        int32_t atNeed = 0, all = 0;
        constexpr int32_t Years = 300;
        for (uint32_t s = 1; s <= Years; ++s) {
            for (Starship* ship : ships) ship->commander->pendingMission = 0, ship->commander->pendingFlag = 0;
            SetRandomSeed(s);
            const int32_t sent = Plan();
            ASSERT_GE(sent, reach) << "seed " << s;
            atNeed += sent == reach;
            all += sent == 7;
        }
        EXPECT_GT(atNeed, Years / 3 - 30);
        EXPECT_LT(atNeed, Years / 3 + 30);
        EXPECT_GT(all, 0) << "every spare ship may go";
        for (Starship* ship : ships) ship->lifeState = LifeLimbo;
    }
    const std::vector<Starship*> ships = Fleet(10, 5);
    for (uint32_t s = 1; s <= 50; ++s) {
        for (Starship* ship : ships) ship->commander->pendingMission = 0, ship->commander->pendingFlag = 0;
        SetRandomSeed(s);
        EXPECT_EQ(Plan(), reach) << "seed " << s;
    }
}

// A fleet with no ship to spare still attacks beside ally ships already on the target.
TEST_F(AttackPlan, AllyShipsAlreadyOnTheTargetMakeAFleetWithoutSpareEnough) {
    Player* const ally = GetPlayer(testgame::ComputerPlayers(3).back());
    ASSERT_NE(ally, enemy);
    ASSERT_NE(ally, planner);
    const std::vector<Starship*> ships = Fleet(need / 10 + 1);
    {
        // Without an ally there is no joint target, spare ships or not.
        const std::vector<Starship*> spare = Fleet(2);
        EXPECT_EQ(CommitShipsToJointTarget(planner, star, MissionAttack), 0);
        EXPECT_EQ(planner->warTargetSystem, 0);
        EXPECT_EQ(Sent(ships) + Sent(spare), 0);
        for (Starship* s : spare) s->lifeState = LifeLimbo;
    }

    SetRelation(planner->relations.get(), ally->id, RelationAlly);
    SetRelation(ally->relations.get(), planner->id, RelationAlly);
    planner->relations->allyId = static_cast<int16_t>(ally->id);
    ally->relations->allyId = static_cast<int16_t>(planner->id);
    War(ally, enemy);
    StarSystemDiscover(GetStarSystem(star), ally->id);
    WorldDiscoveredBy(target, ally->id);
    EXPECT_EQ(CommitShipsToJointTarget(planner, star, MissionAttack), 0) << "every ship needed, none of the ally's";
    EXPECT_EQ(planner->warTargetSystem, 0);

    Starship* const helper = Build(ally, 0);
    Destination on;
    on.object = target;
    RefreshDestination(&on);
    const Destination hook = ally->hook;
    ally->hook = on;
    helper->commander->SetMission(helper, MissionAttack, 6);
    ally->hook = hook;
    StartPendingMission(helper);
    ASSERT_EQ(MissionTargetUnitCount(FindMissionTargetEntry(ally->missionTargets.get(), MissionAttack, star)), 1);
    const int32_t sent = CommitShipsToJointTarget(planner, star, MissionAttack);
    EXPECT_GT(sent, 0);
    EXPECT_EQ(Sent(ships), sent);
    EXPECT_EQ(planner->warTargetSystem, star + 1);
}

// A capture needs a ship above Scout class among those that may go; scouts alone give it up.
TEST_F(AttackPlan, ACaptureWithScoutsAloneIsGivenUp) {
    const TechnologyItem* const pods = FindTechnologyItem("AsPo");
    ASSERT_NE(pods, nullptr);
    MarkTechnologyItemKnown(planner->research.get(), pods->serial);
    const std::vector<Starship*> scouts = Fleet(need / 10 + 6);
    EXPECT_EQ(Plan(MissionCapture), 0);
    EXPECT_EQ(planner->warTargetSystem, 0);
    EXPECT_EQ(Sent(scouts, MissionCapture), 0);
    const std::vector<Starship*> cruisers = Fleet(need / 10 + 6, 3);
    EXPECT_GT(Plan(MissionCapture), 0);
    EXPECT_EQ(planner->warTargetSystem, star + 1);
}

// A ship fighting at the target of its own raid, attack or capture stays on it; a patrol, or a
// raider with no one in sight or away from its target, is taken for the attack.
TEST_F(AttackPlan, AShipFightingAtItsOwnAssaultTargetIsNotRetasked) {
    const std::vector<Starship*> fleet = Fleet(need / 10 + 6);
    Starship* const enemyShip = Build(enemy, 0);
    struct Case {
        int32_t mission;
        bool atItsTarget;
        bool fighting;
        bool taken;
    } const cases[] = {
        {MissionRaid, true, true, false},  {MissionAttack, true, true, false}, {MissionCapture, true, true, false},
        {MissionPatrol, true, true, true}, {MissionRaid, true, false, true},   {MissionRaid, false, true, true},
    };
    for (const Case& c : cases) {
        Starship* const ship = Build(planner, 5);
        Commander* const captain = ship->commander.get();
        captain->mission = static_cast<int16_t>(c.mission);
        captain->missionFlag = 1;
        captain->missionTargetKey = static_cast<uint32_t>(c.atItsTarget ? ship->GetStarIndex() : star);
        if (c.fighting) PtrListAppendPtr(&ship->contacts, enemyShip);
        for (Starship* s : fleet) s->commander->pendingMission = 0, s->commander->pendingFlag = 0;
        ASSERT_GT(Plan(), 0) << "mission " << c.mission;
        EXPECT_EQ(captain->pendingMission == MissionAttack, c.taken) << "mission " << c.mission;
        PtrListClear(&ship->contacts);
        ship->lifeState = LifeLimbo;
    }
}

}  // namespace
