// Service visits in the booted game: a computer ship worn in battle goes home to a dock of its
// owner, is refitted there and leaves; a long computer-played game keeps every plan and every
// dock consistent.
#include <gtest/gtest.h>

#include <string>

#include "../../bench/long_game.h"
#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/program_entry.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/spacedocks.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "command/navigation/nav_orders.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/tips.h"
#include "engine/text_box.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

class ServiceVisitGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
    }
    // A game started on the booted engine, running at the fast speed.
    static bool Start(int32_t civilizations) {
        if (!testgame::StartBootedGame(civilizations, 4242)) return false;
        GameSpeed = 2;
        ResearchSuspended = 1;
        TipsOption = 0;
        HideTextBox();
        return true;
    }
    void TearDown() override {
        AutoPlay = 0;
        testgame::EndStartedGame();
        longgame::RemoveOwnFolder();
        Shutdown();
    }
    // Steps frames until the date has moved on by units, or until done says so.
    template <class Done>
    bool RunUntil(uint32_t units, Done done) {
        const uint32_t end = GetCurrentDate() + units;
        for (int guard = 0; guard < 40 * static_cast<int>(units) && GetCurrentDate() < end; ++guard) {
            battle::PassHumanPrompts();
            headless::StepFrames(1);
            if (done()) return true;
        }
        return false;
    }
    static Component* FirstDrive(Starship* ship) {
        ComponentSet* const set = ship->componentSet.get();
        const auto& drives = GetCategoryList(set, ListDrives);
        return drives.empty() ? nullptr : GetComponent(set, drives[0]);
    }
};

TEST_F(ServiceVisitGame, AWornComputerShipDocksAtHomeAndIsRefitted) {
    ASSERT_TRUE(Start(2));
    Player* const owner = GetPlayer(2);
    ASSERT_NE(owner, nullptr);
    World* const home = static_cast<World*>(PlayerWorldAt(owner, 0));
    if (!home->spacedock) SpacedockCreate(home, 1);
    Starship* const ship = AsStarship(PlayerStarshipAt(owner, 0));
    ASSERT_NE(ship, nullptr);
    Commander* const c = ship->commander.get();
    c->playStyle = 1;  // Balanced
    owner->cash = 200000;
    // A busy shipyard world, so the refit takes months, not years.
    home->population.capacity = 60000;
    home->population.count[1] = 40000;
    // The computer sends the ship off on a mission of its own; it is taken away from home, its
    // first refit there given up.
    ASSERT_TRUE(RunUntil(400, [&] { return c->mission != MissionNone; }));
    if (SpacedockHasShip(home->spacedock, ship)) SpacedockReleaseShip(home->spacedock, 1);
    c->ClearServicePlan(ship);
    for (PtrList& list : c->targets) PtrListClear(&list);
    ByteArrayClear(&c->planOperations);
    const int32_t away = (home->GetStarIndex() + 1) % (GetStarCount() - 1);
    ship->SpaceObjectChangeStar(away);
    const StarRecord* const record = GetStarRecord(away);
    ship->SetPosition(record->x + 300, record->y + 300);
    ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
    ship->UpdateObjectBeneath();
    SetNavOrder(ship->navigator.get(), NavOrderFullStop, c->destination);
    const int32_t mission = c->mission;
    // A hit leaves its drive at 25 %: the damage code's repair request.
    Component* const drive = FirstDrive(ship);
    ASSERT_NE(drive, nullptr);
    const TechnologyItem* const driveType = ComponentType(*drive);
    drive->damage = driveType->Durability() * 3 / 4;
    RaiseRepairRequest(c, ship, driveType->serial);
    ASSERT_EQ(c->requestMask & RequestDrives, RequestDrives);
    // Home to a dock of its owner, and docked there.
    Spacedock* dock = nullptr;
    ASSERT_TRUE(RunUntil(1500, [&] {
        const World* const world = c->serviceWorld && c->serviceWorld->kindLetter == 'w'
                                       ? static_cast<World*>(c->serviceWorld)
                                       : nullptr;
        if (world && world->spacedock && SpacedockHasShip(world->spacedock, ship)) dock = world->spacedock;
        return dock != nullptr;
    })) << "the ship never docked";
    EXPECT_EQ(dock->world->owner, ship->owner);
    EXPECT_EQ(c->mission, mission) << "the visit interrupts the mission without dropping it";
    EXPECT_GT(PtrListCount(&c->targets[CommanderInstallCodes]), 0);
    // The dock works through the plan: a fresh drive, the drive requests cleared by its install.
    ASSERT_TRUE(RunUntil(600, [&] {
        const Component* const now = FirstDrive(ship);
        return now && ComponentCondition(*now) == 100;
    })) << "the drive was never replaced";
    EXPECT_EQ(c->requestMask & (RequestDrives | RequestDrives * 2), 0u);
    // Months of dock work later the ship still has its drive: an outdated part with nothing better
    // known is kept, never taken out and planned back in.
    RunUntil(300, [] { return false; });
    EXPECT_NE(FirstDrive(ship), nullptr);
    // The plan worked through, the dock lets the ship go with the research of its visit taken.
    uint32_t versionBefore = 0;  // the research items' version before the frame of the release
    ASSERT_TRUE(RunUntil(3000, [&] {
        if (!SpacedockHasShip(dock, ship)) return true;
        versionBefore = owner->research->itemsVersion;
        return false;
    })) << "the ship was never released";
    EXPECT_EQ(PtrListCount(&c->targets[CommanderInstallCodes]), 0);
    EXPECT_EQ(c->requestMask & (RequestDrives | RequestDrives * 2), 0u);
    EXPECT_GE(c->researchStamp, versionBefore);
}

TEST_F(ServiceVisitGame, AComputerPlayedGameKeepsPlansSetsAndDocksConsistent) {
    // Ten years of play autosave: into a folder of the test's own, not the shared games folder.
    ASSERT_TRUE(longgame::UseOwnFolder());
    SetChoiceIndex(GetStarCountChoice(), 3);  // 150 stars
    ASSERT_TRUE(Start(8));
    AutoPlay = 1;
    int32_t plans = 0, docked = 0;
    std::string fault;
    RunUntil(600, [&] {
        for (int32_t id = 1; id < GetPlayerIdLimit() && fault.empty(); ++id) {
            const Player* const player = GetPlayer(id);
            for (int32_t i = 0; player && i < PlayerStarshipCount(player) + PlayerWorldCount(player); ++i) {
                SpaceObject* const unit = i < PlayerStarshipCount(player)
                                              ? PlayerStarshipAt(player, i)
                                              : PlayerWorldAt(player, i - PlayerStarshipCount(player));
                const Commander* const c = unit ? unit->commander.get() : nullptr;
                const ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
                if (!c || !set) continue;
                const int32_t installs = PtrListCount(&c->targets[CommanderInstallCodes]);
                plans += installs > 0;
                if (PtrListCount(&c->targets[CommanderReplacedCodes]) != installs ||
                    ByteArrayCount(&c->planOperations) != installs)
                    fault = std::string(unit->GetName()) + ": plan lists of different lengths";
                if (set->installed > set->places || set->freeSpace < 0)
                    fault = std::string(unit->GetName()) + ": set beyond its places";
                if (unit->kindLetter == 'w')
                    if (const Spacedock* const dock = static_cast<World*>(unit)->spacedock; dock && dock->dockedShip) {
                        ++docked;
                        if (IsLiveObject(dock->dockedShip) && dock->dockedShip->commander &&
                            dock->dockedShip->commander->serviceWorld != unit)
                            fault = std::string(dock->dockedShip->GetName()) + ": docked away from its service world";
                    }
            }
        }
        return !fault.empty();
    });
    EXPECT_EQ(fault, "") << "at " << CurrentDateText();
    EXPECT_GE(GetCurrentDate(), 600u);
    EXPECT_GT(plans, 0) << "no unit ever planned a refit";
    EXPECT_GT(docked, 0) << "no ship ever docked";
}

}  // namespace
