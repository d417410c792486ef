// The ordnance types and the weapon rows: what each launcher rolls, the standoff-launcher count,
// the mine type's name by build target, the ordnance that never fires, and the text and colours
// of a weapon's row in the unit popups with the click that fires it.
#include <gtest/gtest.h>

#include <string>

#include "../technology/technology_fixture.h"
#include "combat/attack_lists.h"
#include "combat/ordnance_types.h"
#include "combat/weapon_display.h"
#include "combat/weapon_type.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/stars.h"
#include "players/players.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "ui/button.h"
#include "weapon_fixture.h"

namespace {

using weapontest::Gunship;
using weapontest::Mounted;
using weapontest::Weapon;

class Ordnance : public technologytest::BuiltCatalogue {};

// The second argument of RollDamage asks for the top of the range when it is 1 and for a random
// roll when it is 0. Over 400 fixed seeds the lowest and highest rolls must equal the row's ends
// exactly, so a range that is too narrow fails as well as one that is too wide. Equal ends, as for
// DeSt, mean a fixed damage.
TEST_F(Ordnance, EachLauncherRollsWithinItsOwnRange) {
    const struct {
        const char* code;
        int32_t low, high;
    } rows[] = {
        {"NuMi", 12, 14}, {"S+Mi", 54, 63}, {"PaRo", 4, 6}, {"DeMi", 1, 4},     {"DeTo", 2, 3},
        {"DeSt", 5, 5},   {"NuTo", 10, 10}, {"Bomb", 300, 300}, {"A+St", 70, 70}, {"SiMn", 120, 120},
    };
    for (const auto& row : rows) {
        const WeaponType* const w = Weapon(row.code);
        ASSERT_NE(w, nullptr) << row.code;
        EXPECT_EQ(w->RollDamage(nullptr, 1), row.high) << row.code;
        // Starts above every damage in the table, so the first roll replaces it.
        int32_t low = 1000, high = 0;
        for (uint32_t seed = 0; seed < 400; ++seed) {
            SetRandomSeed(seed);
            const int32_t d = w->RollDamage(nullptr, 0);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        EXPECT_EQ(low, row.low) << row.code;
        EXPECT_EQ(high, row.high) << row.code;
    }
}

// Mount 0 puts "Fwd" and mount 1 "Aft" before the names of PaRo and NuMi, while mount 3 adds
// nothing to PaRo. The defensive types, NuSt and the bomb keep their plain name even on a fore or
// aft mount.
TEST_F(Ordnance, NamesAndClassesOfTheOrdnance) {
    const struct {
        const char* code;
        int32_t mount;
        const char* name;
        const char* className;
    } rows[] = {
        {"PaRo", 0, "Fwd Pack Rockets", "Rockets"}, {"PaRo", 3, "Pack Rockets", "Rockets"},
        {"NuMi", 1, "Aft Nuclear Missiles", "Missile"}, {"DeMi", 0, "Defensive Missiles", "Missile"},
        {"DeTo", 1, "Defensive Torpedoes", "Torp"},    {"DeSt", 0, "Defensive Standoffs", "Standoff"},
        {"NuSt", 0, "Nuclear Standoffs", "Standoff"}, {"Bomb", 0, "Interstellar Standoff", "Bomb"},
        {"Bomb", 1, "Interstellar Standoff", "Bomb"},  {"Bomb", 4, "Interstellar Standoff", "Bomb"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(Weapon(row.code)->Name(row.mount), row.name) << row.code;
        EXPECT_STREQ(Weapon(row.code)->ClassName(), row.className) << row.code;
    }
}

TEST_F(Ordnance, TheMineTypesNameFollowsTheBuildTarget) {
    testgalaxy::BuildGalaxy(3, {"Alpha", "Beta", "Gamma"});
    const WeaponType* const mines = Weapon("NuMn");
    const struct {
        int32_t target;
        const char* name;
    } rows[] = {{-1, "Nuclear Mines"}, {0, "Alpha Nuclear Mines"}, {2, "Gamma Nuclear Mines"}, {3, "Nuclear Mines"}};
    for (const auto& row : rows) {
        // The target is an index into the three systems built above: 0 and 2 put that system's
        // name in front, while -1 and 3 lie outside the range and give the plain name.
        ItemContextArg = row.target;
        EXPECT_STREQ(mines->Name(-1), row.name) << row.target;
    }
    // This is a global, so it is set back to no target before the galaxy goes.
    ItemContextArg = -1;
    EXPECT_EQ(mines->IsStandalone(), 1);
    EXPECT_EQ(mines->Size(), 0);
    testgalaxy::Teardown();
}

class MountedOrdnance : public Mounted {};

TEST_F(MountedOrdnance, StandoffLaunchersAreCountedAndNeverFire) {
    Gunship* const ship = Ship(2, 100, 100);
    Gunship* const target = Ship(1, 120, 100);
    ComponentSet* const set = ship->componentSet.get();
    Component* const launcher = Arm(ship, "NuSt");
    ASSERT_TRUE(launcher);
    EXPECT_EQ(set->standoffLaunchers, 1);
    Arm(ship, "FuSt");
    EXPECT_EQ(set->standoffLaunchers, 2);
    // The launcher aims at nothing and opens no fire.
    set->target = target;
    launcher->hitChance = 0;
    ComponentWeaponType(*launcher)->UpdateTargeting(*launcher, 0, 0);
    EXPECT_EQ(launcher->hitChance, 0);
    EXPECT_FALSE(Open(launcher, target));
    EXPECT_EQ(GetAttackCount(), 0);
    // Each index is looked up by code just before its removal, so the test does not rely on the
    // first removal leaving the other launcher's index unchanged.
    RemoveComponent(set, Find(ship, "NuSt")->index, 0);
    RemoveComponent(set, Find(ship, "FuSt")->index, 0);
    EXPECT_EQ(set->standoffLaunchers, 0);
    // Never below none: a count lost elsewhere stays at 0.
    Arm(ship, "NuSt");
    // With a launcher still mounted but the count forced to 0, its removal would otherwise
    // subtract one from nothing.
    set->standoffLaunchers = 0;
    RemoveComponent(set, Find(ship, "NuSt")->index, 0);
    EXPECT_EQ(set->standoffLaunchers, 0);
}

// The row of a weapon: its name, charge or shots, and the odds after the mine rule, lit only
// while the prompt waits on the unit and no attack runs.
TEST_F(MountedOrdnance, AWeaponRowShowsChargeShotsAndOdds) {
    Gunship* const ship = Ship(1, 100, 100);
    Gunship* const enemy = Ship(2, 150, 100);
    Gunship* const mine = Ship(2, 140, 100);
    mine->kindFlags = KindMine;
    ComponentSet* const set = ship->componentSet.get();
    Arm(ship, "CoBe", 90);  // charge needed 40
    Arm(ship, "MaCa", 90);  // a magazine of 20
    Component* const beam = Find(ship, "CoBe");
    Component* const cannon = Find(ship, "MaCa");
    // 15 of the 40 needed is 37.5 percent, shown cut down to 37%.
    beam->charge = 15;
    // 13 of the 20 rounds are gone, so the row shows the 7 that are left.
    cannon->roundsUsed = 13;
    // Builds the row afresh for a component and target. The list is static and each call releases
    // the row before it, so a returned pointer is good only until the next call.
    const auto row = [&](Component* c, SpaceObject* target) {
        static PtrList rows{};
        ReleaseActionHandlers(&rows);
        set->target = target;
        ComponentWeaponType(*c)->AddActionButton("Weapons", &rows, *c);
        return ActionHandlerAt(&rows, 0);
    };
    ActionHandler* r = row(beam, enemy);
    ASSERT_TRUE(r);
    EXPECT_STREQ(r->texts[0], "Fwd Conversion Beam");
    EXPECT_STREQ(r->texts[1], "37%");
    EXPECT_STREQ(r->texts[2], "90%");
    r = row(cannon, enemy);
    EXPECT_STREQ(r->texts[1], "7");
    r = row(cannon, mine);
    // Same cannon and same hit chance of 90; only the target's kind brings the shown odds down to
    // 15%.
    EXPECT_STREQ(r->texts[2], "15%");
    // Not prompted: the row is dark grey.
    EXPECT_EQ(r->colours[0], UiColours[DarkGrey]);
    // The queue is emptied first so that the ship stands at index 0, the entry the prompt state
    // below points to.
    ClearPromptQueue();
    AppendToPromptQueue(ship);
    PromptState.state = PromptBattles;
    PromptState.index = 0;
    PromptState.manualFire = 1;
    // Checks the set-up itself, so that a wrong colour below cannot come from a prompt that waits
    // on another unit.
    ASSERT_EQ(GetPromptUnitState1(), ship);
    r = row(cannon, enemy);
    EXPECT_NE(r->colours[0], UiColours[DarkGrey]);
    // While any attack runs, dark grey again.
    Gunship* const other = Ship(2, 300, 300);
    // Neither the firing ship nor its cannon takes part in this attack, which shows that the
    // greying depends on any running attack, not just the ship's own.
    AttackEvent* const running = NewAttackEvent(other, enemy, 7, 0, 0, nullptr);
    ASSERT_GT(GetAttackCount(), 0);
    r = row(cannon, enemy);
    for (const uint16_t colour : r->colours) EXPECT_EQ(colour, UiColours[DarkGrey]);
    (void)running;
    // Attacks, queue and prompt state outlive the test, so they are cleared here.
    ReleaseAttacks();
    ClearPromptQueue();
    ClearPromptState();
}

// A "Fire" row used once is marked unavailable: a second click does nothing.
TEST_F(MountedOrdnance, AUsedFireRowDoesNothing) {
    Gunship* const ship = Ship(1, 100, 100);
    Gunship* const enemy = Ship(2, 150, 100);
    Component* const cannon = Arm(ship, "MaCa", 90);
    ship->componentSet->target = enemy;
    GetPlayer(1)->hook.object = enemy;
    PtrList rows{};
    ComponentWeaponType(*cannon)->AddActionButton("Fire", &rows, *cannon);
    ActionHandler* const r = ActionHandlerAt(&rows, 0);
    ASSERT_TRUE(r);
    Button* const button = CreateButton(nullptr, 0, 0, 10, 10);
    // Event 4 is the click; 1 means the row acted on it.
    EXPECT_EQ(r->OnEvent(button, 4), 1u);
    const int32_t fired = cannon->roundsUsed, attacks = GetAttackCount();
    // The shot may show up as spent rounds or as a running attack, so either one counts as having
    // fired.
    EXPECT_TRUE(fired > 0 || attacks > 0);
    for (const uint16_t colour : r->colours) EXPECT_EQ(colour, UiColours[DarkGrey]);
    // The same click now returns 0, and both figures taken after the first shot must stay as they
    // were.
    EXPECT_EQ(r->OnEvent(button, 4), 0u);
    EXPECT_EQ(cannon->roundsUsed, fired);
    EXPECT_EQ(GetAttackCount(), attacks);
    FreeButtonList(button);
    // The list is local to this test, so it is destroyed by hand, and r must not be used after
    // this.
    ActionHandlerListDestroy(&rows);
    ReleaseAttacks();
}

}  // namespace
