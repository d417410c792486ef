// The commanders' fire-target choice and combat turn on real armed starships and worlds of a
// started game: hidden targets, the strict walk over the target list, the player-handled turn
// that suggests a weapon once the attacks are over, stand-offs held at short range, the count of
// close threats, and two computer ships at war that fire at each other through the prompt cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/hit_result.h"
#include "combat/mines.h"
#include "combat/ordnance_types.h"
#include "combat/projectiles.h"
#include "command/close_threat.h"
#include "command/commander.h"
#include "command/fire_target.h"
#include "engine/app.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "screens/news.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "technology/standby_switches.h"
#include "ui/page_manager.h"

namespace {

using namespace battle;

class FireTarget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        ASSERT_TRUE(headless::UseTempInstallFolder());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        testgame::GenerateGame(3, 2929);
        ResearchSuspended = 1;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (GetPlayer(id) && id != HumanPlayerId && computers.size() < 2) computers.push_back(id);
        ASSERT_EQ(computers.size(), 2u);
        star = (PlayerWorldAt(GetPlayer(computers[0]), 0)->GetStarIndex() + 1) % GetStarCount();
    }
    void TearDown() override {
        ResearchSuspended = 0;
        ManualControlLevel = -1;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    // One armed, charged ship of the player at x in the system (the battle system by default).
    Starship* Ship(int32_t owner, int32_t x, int32_t where = -1) {
        if (where < 0) where = star;
        const std::vector<Starship*> before = ShipsIn(where);
        if (!ArmFleet(owner, 1, where, x)) return nullptr;
        for (Starship* ship : ShipsIn(where))
            if (std::find(before.begin(), before.end(), ship) == before.end()) return ship;
        return nullptr;
    }
    // The two computer players at war, a ship of each 40 apart.
    void Duel() {
        DeclareWar(computers[0], computers[1]);
        first = Ship(computers[0], 1000);
        second = Ship(computers[1], 1040);
        ASSERT_TRUE(first && second);
    }
    // The same with the human's ship first, its combat and firing left to the player.
    void PlayerDuel() {
        DeclareWar(HumanPlayerId, computers[0]);
        ManualControlLevel = 3;
        first = Ship(HumanPlayerId, 1000);
        second = Ship(computers[0], 1040);
        ASSERT_TRUE(first && second);
        SetCombatMode(first, 0);
        ASSERT_EQ(GetCombatMode(first), 0);
    }
    static int32_t FirstWeapon(Starship* ship) { return GetCategoryList(ship->componentSet.get(), ListWeapons)[0]; }
    static void SetTargets(SpaceObject* unit, std::vector<SpaceObject*> targets) {
        PtrList* const list = &unit->componentSet->targets;
        PtrListClear(list);
        for (SpaceObject* o : targets) PtrListAppend(list, reinterpret_cast<uintptr_t>(o));
    }
    static std::vector<SpaceObject*> Targets(SpaceObject* unit) {
        std::vector<SpaceObject*> out;
        const PtrList* const list = &unit->componentSet->targets;
        for (int32_t i = 0; i < PtrListCount(list); ++i) out.push_back(PtrListGetPtr<SpaceObject>(list, i));
        return out;
    }

    std::vector<int32_t> computers;
    int32_t star = 0;
    Starship* first = nullptr;
    Starship* second = nullptr;
};

TEST_F(FireTarget, AHiddenStarshipScoresBelowEveryStartAndIsNeverChosen) {
    ASSERT_NO_FATAL_FAILURE(Duel());
    Starship* const shooter = first;
    Starship* const target = second;
    target->stealthBits = 4;
    shooter->sensorBits = 0;
    int32_t found = 0, fullPower = 0;
    EXPECT_EQ(ChooseFireTarget(shooter, target, FirstWeapon(shooter), &found, &fullPower, 1), HiddenTargetScore);
    EXPECT_EQ(found, 0);
    SetTargets(shooter, {target});
    int32_t weapon = 99;
    EXPECT_EQ(ChooseAttack(shooter, nullptr, &weapon), nullptr);
    EXPECT_EQ(weapon, 99);
    // Seen through, the same ship is a target.
    shooter->sensorBits = 4;
    EXPECT_EQ(ChooseAttack(shooter, nullptr, &weapon), target);
    EXPECT_NE(weapon, 99);
}

// The far ship is out of every weapon's reach: under strict it leaves the list, and the near one
// behind it is still scored and chosen.
TEST_F(FireTarget, UnderStrictAnUnusableCandidateLeavesTheListAndTheNextIsScored) {
    ASSERT_NO_FATAL_FAILURE(Duel());
    Starship* const shooter = first;
    Starship* const near = second;
    Starship* const far = Ship(computers[1], 6000);
    ASSERT_TRUE(far);
    shooter->commander->playStyle = 2;

    SetTargets(shooter, {far, near});
    int32_t weapon = 99;
    EXPECT_EQ(ChooseAttack(shooter, nullptr, &weapon), near);
    EXPECT_EQ(Targets(shooter), (std::vector<SpaceObject*>{far, near})) << "outside strict every candidate stays";

    int32_t fullPower = 0;
    weapon = 99;
    EXPECT_EQ(ChooseAttack(shooter, &fullPower, &weapon), near);
    EXPECT_NE(weapon, 99);
    EXPECT_EQ(Targets(shooter), (std::vector<SpaceObject*>{near}));
    EXPECT_EQ(GetPlayer(computers[0])->hook.object, near) << "the owner's hook marks the choice";

    SetTargets(shooter, {far, far});
    EXPECT_EQ(ChooseAttack(shooter, &fullPower, &weapon), nullptr);
    EXPECT_TRUE(Targets(shooter).empty());
}

TEST_F(FireTarget, APlayerHandledShipIsSuggestedAWeaponOnlyOnceTheAttacksAreOver) {
    ASSERT_NO_FATAL_FAILURE(PlayerDuel());
    Starship* const ship = first;
    Starship* const enemy = second;
    ComponentSet* const set = ship->componentSet.get();
    SetTargets(ship, {enemy});
    PostEventMessage("ready to attack", 0, 0, MessageAttackReady, 99, 5, ship);

    ReportDamage(enemy, 1, CauseMunitions, nullptr);
    ASSERT_GT(CountQueuedDamage(), 0);
    ship->commander->reselectRequest = 1;
    CommanderCombatTurn(ship);
    EXPECT_EQ(PromptState.manualFire, 1) << "the cycle waits for the player";
    EXPECT_EQ(set->selectedWeapon, 99);
    EXPECT_EQ(ship->commander->reselectRequest, 1);
    EXPECT_EQ(GetAttackCount(), 0) << "the commander fires nothing for the player";

    DropQueuedDamageFor(enemy);
    CommanderCombatTurn(ship);
    EXPECT_NE(set->selectedWeapon, 99);
    EXPECT_EQ(ship->commander->reselectRequest, 0);

    PtrListClear(&set->targets);
    ship->commander->reselectRequest = 1;
    CommanderCombatTurn(ship);
    EXPECT_EQ(set->selectedWeapon, 99);
    uint16_t colour = 0;
    EXPECT_EQ(std::string(GetEventLineText(&colour)),
              std::string(CurrentDateText()) + ": Attack completed, select to continue");
}

// A switch flipped while the battle prompt waits on the player's ship has its commander suggest
// the next weapon at once; another unit's switch leaves the prompted ship alone.
TEST_F(FireTarget, AStandbySwitchMakesThePromptedShipReplanItsFire) {
    ASSERT_NO_FATAL_FAILURE(PlayerDuel());
    Starship* const ship = first;
    Starship* const enemy = second;
    ComponentSet* const set = ship->componentSet.get();
    ClearPromptQueue();
    AppendToPromptQueue(ship);
    PromptState.state = PromptBattles;
    PromptState.index = 0;
    PromptState.manualFire = 1;
    ASSERT_EQ(GetPromptUnitState1(), ship);

    SetTargets(ship, {enemy});
    StandoffsStandby(enemy->componentSet.get(), 1);
    EXPECT_EQ(set->selectedWeapon, 99);
    StandoffsStandby(set, 1);
    EXPECT_NE(set->selectedWeapon, 99);
    EXPECT_EQ(ship->commander->reselectRequest, 0);
}

// No fighter type takes crew (the loader answers 0), and a bay opens no fire of its own: the
// carrier's combat turn launches nothing and leaves its captain's play style alone.
TEST_F(FireTarget, ABayShortOfFighterCrewsLeavesTheCarriersPlayStyle) {
    ASSERT_NO_FATAL_FAILURE(Duel());
    ComponentSet* const set = first->componentSet.get();
    for (int32_t i = set->installed - 1; i >= 0; --i)
        if (ComponentWeaponType(*GetComponent(set, i))) RemoveComponent(set, i, 0);
    const int32_t bay = AddComponentByCode(set, "NuFi", 0, 0, 0);
    ASSERT_NE(bay, NoComponent);
    Component* const c = GetComponent(set, bay);
    c->charge = ComponentWeaponType(*c)->ChargeNeeded();
    c->inactive = 0;
    EXPECT_EQ(ComponentWeaponType(*c)->LoadFighterCrew(*c, first, 10, 1), 0);
    int32_t x = 0, y = 0;
    first->GetPosition(&x, &y);
    second->SetPosition(x + 40, y);
    first->SetCombatTarget(second);
    first->commander->playStyle = 1;
    SetTargets(first, {second});
    const int32_t components = GetComponentCount(set);
    CommanderCombatTurn(first);
    EXPECT_EQ(GetComponent(set, bay)->charge, ComponentWeaponType(*c)->ChargeNeeded()) << "nothing launched";
    EXPECT_EQ(GetAttackCount(), 0);
    EXPECT_EQ(first->commander->playStyle, 1);
    EXPECT_EQ(GetComponentCount(set), components) << "the bay stays";
}

// Whether a full-power shot hands the weapons the drives' energy is a draw against 30 x play
// style + 30: a Berserk captain (120) always does. Each round replays the same draws twice, once to
// learn whether the choice wants full power, once for the turn itself.
TEST_F(FireTarget, ABerserkCaptainFiringAtFullPowerAlwaysDrainsTheDrives) {
    ASSERT_NO_FATAL_FAILURE(Duel());
    ComponentSet* const set = first->componentSet.get();
    const std::vector<int8_t> drives = GetCategoryList(set, ListDrives);
    const std::vector<int8_t> weapons = GetCategoryList(set, ListWeapons);
    ASSERT_FALSE(drives.empty());
    Commander* const captain = first->commander.get();
    captain->playStyle = 3;
    const auto charge = [set](const std::vector<int8_t>& list) {
        for (const int8_t index : list) {
            Component* const c = GetComponent(set, index);
            c->charge = ComponentType(*c)->ChargeNeeded();
            c->inactive = 0;
            // Fresh each round: no wear, overuse or spent magazine from the rounds before.
            c->damage = 0;
            c->weaponState[0] = c->weaponState[1] = 0;
            c->roundsUsed = 0;
        }
    };
    int32_t fullPowerTurns = 0;
    for (uint32_t seed = 1; seed <= 30 && second->lifeState == LifeNormal; ++seed) {
        charge(weapons);
        charge(drives);
        set->energyAvailable = 0;
        captain->driveCharge = 100;
        captain->driveUnmet = 0;
        SetTargets(first, {second});
        SetRandomSeed(seed);
        int32_t fullPower = 0, weapon = 99;
        ChooseAttack(first, &fullPower, &weapon);
        SetTargets(first, {second});
        SetRandomSeed(seed);
        CommanderCombatTurn(first);
        bool drained = false;
        for (const int8_t index : drives) {
            const Component* const drive = GetComponent(set, index);
            drained = drained || drive->charge < ComponentType(*drive)->ChargeNeeded();
        }
        if (!fullPower) continue;
        ++fullPowerTurns;
        EXPECT_TRUE(drained) << "seed " << seed;
    }
    EXPECT_GT(fullPowerTurns, 0);
}

// A world's stand-off launcher with an enemy ship over its firing city: held while nothing else
// threatens the world closely, fired once something does.
TEST_F(FireTarget, StandoffsAreHeldAtShortRangeWhileNothingThreatensClosely) {
    DeclareWar(computers[0], computers[1]);
    World* const world = static_cast<World*>(PlayerWorldAt(GetPlayer(computers[0]), 0));
    ComponentSet* const set = world->componentSet.get();
    const int32_t launcher = AddComponentByCode(set, "NuSt", 0, 0, 0);
    ASSERT_NE(launcher, NoComponent);
    GetComponent(set, launcher)->inactive = 0;
    // A launcher aims at nothing of its own; the odds it holds (as a saved game may) keep the
    // holding rule in play.
    GetComponent(set, launcher)->hitChance = 90;
    const City* const city = PtrListGetPtr<City>(&world->cities, 0);
    ASSERT_TRUE(city);
    Starship* const enemy = Ship(computers[1], 0, world->GetStarIndex());
    ASSERT_TRUE(enemy);
    enemy->SetPosition(city->x, city->y);
    world->SetCombatTarget(enemy);
    ASSERT_EQ(set->target, enemy);

    int32_t found = 0, fullPower = 0;
    CloseThreatCount = 0;
    EXPECT_EQ(ChooseFireTarget(world, enemy, launcher, &found, &fullPower, 0), 0);
    CloseThreatCount = 1;
    EXPECT_GT(ChooseFireTarget(world, enemy, launcher, &found, &fullPower, 0), 0);
    EXPECT_EQ(found, 1);
}

TEST_F(FireTarget, CloseThreatsCountByKindAndPlayStyle) {
    ASSERT_NO_FATAL_FAILURE(Duel());
    Starship* const unit = first;
    Starship* const enemy = second;
    struct Case {
        int8_t style;
        std::vector<SpaceObject*> contacts;
        int32_t count;
    };
    const Case cases[] = {
        {0, {}, 0}, {2, {}, 1}, {3, {}, 6}, {0, {enemy}, 2}, {3, {enemy}, 8}, {0, {enemy, enemy}, 4},
    };
    for (const Case& c : cases) {
        unit->commander->playStyle = c.style;
        PtrListClear(&unit->contacts);
        for (SpaceObject* o : c.contacts) PtrListAppend(&unit->contacts, reinterpret_cast<uintptr_t>(o));
        AssessCloseThreat(unit);
        EXPECT_EQ(CloseThreatCount, c.count) << "style " << int(c.style) << ", " << c.contacts.size() << " contacts";
    }
    // A friendly mine in the system takes one off; a stand-off in flight is no mine.
    {
        unit->commander->playStyle = 0;
        PtrListClear(&unit->contacts);
        PtrListAppend(&unit->contacts, reinterpret_cast<uintptr_t>(enemy));
        const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
        int32_t planet = -1;
        for (int32_t i = 0; i < PtrListCount(&system->stationary) && planet < 0; ++i)
            if (const auto* p = dynamic_cast<const Planet*>(PtrListGetPtr<SpaceObject>(&system->stationary, i));
                p && !IsKind(p, "Sun"))
                planet = p->planetIndex;
        ASSERT_GE(planet, 0);
        auto* const standoff = new StandoffProjectile();
        standoff->owner = unit->owner;
        standoff->lifeState = LifeNormal;
        standoff->SetStarIndex(unit->GetStarIndex());
        StarSystemAddObject(GetStarSystem(unit->GetStarIndex()), standoff);
        AssessCloseThreat(unit);
        EXPECT_EQ(CloseThreatCount, 2);
        Mine* const mine = NewMine(static_cast<const MineType*>(FindTechnologyItem("NuMn")), planet);
        ASSERT_TRUE(mine);
        mine->owner = unit->owner;
        AssessCloseThreat(unit);
        EXPECT_EQ(CloseThreatCount, 1);
        DestroyMine(mine);
        FlushRemoveList();
        DeletePendingObjects(0);
        while (PtrListCount(&MinePool) > 0) delete PtrListGetPtr<Mine>(&MinePool, 0);
        StarSystemRemoveObject(GetStarSystem(unit->GetStarIndex()), standoff);
        delete standoff;
    }
    // A contact hidden from the unit is no threat.
    enemy->stealthBits = 4;
    unit->sensorBits = 0;
    unit->commander->playStyle = 0;
    PtrListClear(&unit->contacts);
    PtrListAppend(&unit->contacts, reinterpret_cast<uintptr_t>(enemy));
    AssessCloseThreat(unit);
    EXPECT_EQ(CloseThreatCount, 0);
}

// Nothing fires for the test: the game's own frames run the date units, and the prompt cycle's
// battle stage gives each captain its combat turn.
TEST_F(FireTarget, TwoComputerShipsAtWarFireAtEachOtherThroughThePromptCycle) {
    ASSERT_NO_FATAL_FAILURE(Duel());
    Starship* const a = first;
    Starship* const b = second;
    bool aHit = false, bHit = false;
    const uint32_t start = GetCurrentDate();
    for (int guard = 0; guard < 2000 && GetCurrentDate() < start + 6; ++guard) {
        battle::PassHumanPrompts();
        headless::StepFrames(1);
        // A ship struck between two of its date units counts the blow until the next one.
        aHit = aHit || (IsLiveObject(a) && a->recentHits > 0);
        bHit = bHit || (IsLiveObject(b) && b->recentHits > 0);
    }
    ASSERT_GE(GetCurrentDate(), start + 6) << "the game held";
    EXPECT_TRUE(aHit) << "the second ship fired";
    EXPECT_TRUE(bHit) << "the first ship fired";
}

}  // namespace
