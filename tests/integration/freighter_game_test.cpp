// Freighters in the booted game: a freighter placed at the human's home site works the home
// system's planets and goes home again, round after round; a home system of one planet keeps no
// site. One put on a foreign route is placed beside the route system on the side of home, dies
// by its owner's age, and its loss takes the route and cools the system down while its wreck
// waits for its site. Raiders at war on a Raid mission may hunt it only where it works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/player_clicks.h"
#include "combat/hit_result.h"
#include "command/missions.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/ship_captain.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/trig.h"
#include "engine/virtual_keys.h"
#include "galaxy/freighter.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/pirate_raids.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "technology/research.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

class FreighterGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(2, 4711));
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        human = GetPlayer(HumanPlayerId);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        rivalId = testgame::ComputerPlayers(1).at(0);
    }
    void TearDown() override {
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    void StepAnswering() { playtest::StepAnswering(human); }

    // An unowned system without a world and with a live planet, near home.
    int32_t ForeignStar() const {
        for (int32_t s = 0; s < GetStarTableCount(); ++s) {
            StarSystem* const system = GetStarSystem(s);
            if (s == home->GetStarIndex() || system->world || StarSystemOwner(system) || system->planetCount == 0)
                continue;
            if (StarDistance(home->GetStarIndex(), s) <= human->routeRange) return s;
        }
        return -1;
    }

    // A blow of that many points landing on the freighter, with the rival's unit as the prompted
    // attacker.
    void Hit(Freighter* freighter, SpaceObject* attacker, int32_t points) {
        AttackEvent attack;
        attack.attacker = attacker;
        attack.target = freighter;
        SetHitResult(&attack.hit, 0, points, HitLanded, 0);
        PromptState.object = attacker;
        freighter->OnAttacked(&attack);
        freighter->ClearAttacker(&attack);
        PromptState.object = nullptr;
    }

    Player* human = nullptr;
    World* home = nullptr;
    int32_t rivalId = 0;
};

TEST_F(FreighterGame, AHomeSiteFreighterWorksThePlanetsAndComesHomeRoundAfterRound) {
    const int32_t star = home->GetStarIndex();
    PirateRaid* const site = GetPirateRaid(star);
    ASSERT_NE(site, nullptr) << "the home system has more than one planet";
    ASSERT_GT(GetStarSystem(star)->planetCount, 1);
    PlaceSiteFreighter(site);
    Freighter* const freighter = AsFreighter(site->freighter);
    ASSERT_NE(freighter, nullptr);
    EXPECT_EQ(freighter->homeRoute, 1);
    EXPECT_EQ(PirateFreighterCount, 1);
    EXPECT_GT(PtrListIndexOf(&human->freighters, reinterpret_cast<uintptr_t>(freighter)), 0);
    std::vector<int16_t> states{freighter->routeState};
    bool returned = false;
    for (int i = 0; i < 30000 && states.size() < 12; ++i) {
        StepAnswering();
        if (freighter->routeState != states.back()) states.push_back(freighter->routeState);
        returned = returned || freighter->returning;
    }
    std::string seen;
    for (const int16_t s : states) seen += std::to_string(s) + " ";
    // 0, 1 per planet, then 2, 3, 4 and the next round.
    const auto at = std::find(states.begin(), states.end(), FreighterRestart);
    ASSERT_NE(at, states.end()) << seen;
    ASSERT_GE(at - states.begin(), 4) << seen;
    EXPECT_EQ(*(at - 1), FreighterAtHome) << seen;
    EXPECT_EQ(*(at - 2), FreighterGoHome) << seen;
    EXPECT_EQ(states[0], FreighterNextPlanet) << seen;
    EXPECT_EQ(states[1], FreighterAtPlanet) << seen;
    ASSERT_NE(at + 1, states.end()) << seen;
    EXPECT_EQ(*(at + 1), FreighterAtPlanet) << seen;
    EXPECT_FALSE(returned) << "a home route never returns";
    EXPECT_EQ(freighter->lifeState, LifeNormal);

    // Its loss destroys no route.
    SpaceObject* const raider = PlayerStarshipAt(GetPlayer(rivalId), 0);
    Hit(freighter, raider, 1000);
    EXPECT_EQ(freighter->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(StarSystemTimeLeft(GetStarSystem(star)), 0);
    EXPECT_EQ(GetPirateRaid(star), site);
}

TEST_F(FreighterGame, ASingleHomePlanetKeepsNoSiteAndItsFreighterRetires) {
    const int32_t star = home->GetStarIndex();
    PirateRaidAdd(star, home, 1, nullptr);
    home->raidSite = 1;
    PirateRaid* const site = GetPirateRaid(star);
    ASSERT_NE(site, nullptr);
    PlaceSiteFreighter(site);
    Freighter* const freighter = AsFreighter(site->freighter);
    ASSERT_NE(freighter, nullptr);
    GetStarSystem(star)->planetCount = 1;
    freighter->Tick();
    EXPECT_EQ(GetPirateRaid(star), nullptr);
    EXPECT_EQ(home->raidSite, 0);
    EXPECT_EQ(freighter->lifeState, LifeRemoved);
    EXPECT_EQ(PirateFreighterCount, 0);
    EXPECT_GT(PtrListIndexOf(&FreighterPool, reinterpret_cast<uintptr_t>(freighter)), 0);
    EXPECT_EQ(PtrListCount(&human->freighters), 0);
}

TEST_F(FreighterGame, AForeignRouteFreighterStartsTowardHomeAndItsLossTakesTheRoute) {
    const int32_t route = ForeignStar();
    ASSERT_GE(route, 0);
    WorldAddStarSystem(home, route, nullptr);
    PirateRaid* const site = GetPirateRaid(route);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->homeFlag, 0);
    PlaceSiteFreighter(site);
    Freighter* const freighter = AsFreighter(site->freighter);
    ASSERT_NE(freighter, nullptr);
    EXPECT_EQ(freighter->homeRoute, 0);
    EXPECT_EQ(freighter->routeStar, route);

    // 8392 from the route system's centre, toward home from its first planet.
    const PlanetRecord* const first = GetPlanetRecord(freighter->planetSlots[0]);
    ASSERT_NE(first, nullptr);
    int32_t hx = 0, hy = 0;
    home->GetPosition(&hx, &hy);
    const int32_t a = Atan2Deg(first->x, first->y, hx, hy);
    const StarRecord* const centre = GetStarRecord(route);
    EXPECT_EQ(freighter->x, centre->x + 8392 * CosDeg(a) / 128);
    EXPECT_EQ(freighter->y, centre->y + 8392 * SinDeg(a) / 128);
    EXPECT_NE(freighter->driveCode[0], 0);

    // A raider at war on a Raid mission to the route system may hunt it there only.
    Player* const rival = GetPlayer(rivalId);
    auto* const raider = AsStarship(PlayerStarshipAt(rival, 0));
    ASSERT_NE(raider, nullptr);
    ASSERT_TRUE(human->relations && rival->relations);
    SetRelation(human->relations.get(), rivalId, RelationAtWar);
    SetRelation(rival->relations.get(), HumanPlayerId, RelationAtWar);
    auto* const captain = dynamic_cast<ShipCaptain*>(raider->commander.get());
    ASSERT_NE(captain, nullptr);
    captain->mission = MissionRaid;
    captain->destination.star = route;
    raider->SpaceObjectChangeStar(route);
    EXPECT_EQ(captain->MayAttack(raider, freighter), 1);
    freighter->SpaceObjectChangeStar(home->GetStarIndex());
    raider->SpaceObjectChangeStar(home->GetStarIndex());
    captain->destination.star = home->GetStarIndex();
    EXPECT_EQ(captain->MayAttack(raider, freighter), 0) << "outside the system it works";
    freighter->SpaceObjectChangeStar(route);
    raider->SpaceObjectChangeStar(route);

    // Age 1: 200 points kill it (factor 5); the route goes with it.
    human->age = 1;
    Hit(freighter, raider, 199);
    EXPECT_EQ(freighter->lifeState, LifeNormal);
    EXPECT_EQ(freighter->GetCondition(), 1);
    freighter->drive.damage = 0;
    const uint32_t now = GetCurrentDate();
    Hit(freighter, raider, 200);
    const int32_t left = StarSystemTimeLeft(GetStarSystem(route));
    EXPECT_GE(left, 300);
    EXPECT_LE(left, 1200);
    EXPECT_EQ(GetStarSystem(route)->timedStateEnd - now, static_cast<uint32_t>(left));
    EXPECT_EQ(StarSystemOwner(GetStarSystem(route)), 0) << "the route is gone";
    // The wreck waits in its system until its site lets it go; the released route took the site.
    EXPECT_EQ(GetPirateRaid(route), nullptr);
    EXPECT_EQ(freighter->lifeState, LifeRemoved);
    EXPECT_GT(PtrListIndexOf(&FreighterPool, reinterpret_cast<uintptr_t>(freighter)), 0);
    EXPECT_EQ(PtrListIndexOf(&GetStarSystem(route)->mobile, reinterpret_cast<uintptr_t>(freighter)), 0);
}

}  // namespace
