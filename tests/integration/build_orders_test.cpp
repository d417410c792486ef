// The build orders of a world in a started new game: hulls at their price with a crew from the
// world, routes, Federation Laws, age laboratories, facilities, terraforming, abilities, the
// tractor beam, spacedocks and jump gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/picture_setup.h"
#include "../technology/technology_fixture.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "galaxy/world_personnel.h"
#include "players/focus_unit.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/hulls.h"
#include "technology/components/improvements.h"
#include "technology/components/crew_supply.h"
#include "technology/components/tractor.h"
#include "technology/item_types.h"
#include "technology/research_choice.h"
#include "technology/fighters.h"
#include "technology/standby_switches.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology/unit_installs.h"

namespace {

// Fixture holding a freshly generated game in which the human is player 1 with one world and one
// starship. Tests change that state directly, then call the build, update or tick functions and
// read the result back from the same objects.
class BuildOrders : public technologytest::BuiltCatalogue {
protected:
    // The order matters: the catalogue comes first, the seed and both setup choices are in place
    // before GenerateGalaxy, and PlayerCount is set before Genesis fills the galaxy. The fixed
    // seed keeps the setup the same from run to run. A failed ASSERT here keeps the test body from
    // running, so tests may use human, home and scout unchecked.
    void SetUp() override {
        BuiltCatalogue::SetUp();
        BuildUiColours();
        picturesetup::SetUpGalaxyPicture();
        UpdateNewGameLabels();
        testgame::AllowEverySpeakerStyle();
        testgame::ShortShipNameLists();
        ResetGalaxy();
        GalaxySeed = 4242;
        SetChoiceIndex(GetStarCountChoice(), 0);
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        GenerateGalaxy(nullptr);
        PlayerCount = 3;
        Genesis();
        human = GetPlayer(1);
        ASSERT_NE(human, nullptr);
        ASSERT_EQ(PlayerWorldCount(human), 1);
        ASSERT_EQ(PlayerStarshipCount(human), 1);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        scout = static_cast<Starship*>(PlayerStarshipAt(human, 0));
        // Ships get a full crew only from a world of at least 50 people, so the tests that build
        // hulls depend on this.
        ASSERT_GE(home->PopulationCount(), 50);
    }
    // GameResetting and PlanetsChanged are globals that outlive the fixture. One test sets the
    // first and terraforming raises the second, so both go back to 0 before the next game starts.
    void TearDown() override {
        GameResetting = 0;
        PlanetsChanged = 0;
        testgame::EndStartedGame();
        for (auto& list : ShipNameLists) list.clear();
    }
    // An unknown code fails the test and prints the code, but EXPECT does not stop the caller,
    // which then receives null.
    static const TechnologyItem* Type(const char* code) {
        const TechnologyItem* const type = FindTechnologyItem(code);
        EXPECT_NE(type, nullptr) << code;
        return type;
    }
    // Adds the component straight to the unit's set by its code, without going through the item's
    // own install step as InstallOnUnit does. The returned pointer refers to the component inside
    // the set, so it must not be used once that component is removed.
    static Component* Install(SpaceObject* unit, const char* code) {
        const int32_t index = AddComponentByCode(unit->componentSet.get(), code, 0, 0, 0);
        EXPECT_NE(index, NoComponent) << code;
        return GetComponent(unit->componentSet.get(), index);
    }
    // Returns the first component of the type, looking through the installed places and then the
    // extras, or null if there is none. The code must name an item of the catalogue, because its
    // serial is read at once.
    static Component* Find(SpaceObject* unit, const char* code) {
        ComponentSet* const set = unit->componentSet.get();
        const TechnologyItem* const type = FindTechnologyItem(code);
        for (int32_t i = 0; i < set->installed; ++i)
            if (set->components[static_cast<size_t>(i)].typeIndex == type->serial) return &set->components[size_t(i)];
        for (auto& extra : set->extras)
            if (extra->typeIndex == type->serial) return extra.get();
        return nullptr;
    }
    // Deletion takes two steps: the ship is put on the delete list, and DeletePendingObjects then
    // removes it. The pointer is cleared so that no later step reads the deleted ship.
    void DropScout() {
        AddToDeleteList(scout);
        DeletePendingObjects(1);
        scout = nullptr;
        ASSERT_EQ(PlayerStarshipCount(human), 0);
    }
    // A crewless ship of the human's, away from its world: stranded.
    Starship* StrandedShipNear(const SpaceObject* unit, int32_t dx) {
        // The offset runs along x only, so the absolute value of dx is also the distance between
        // the unit and the new ship. The tractor range test relies on that.
        int32_t x = 0, y = 0;
        unit->GetPosition(&x, &y);
        Starship* const ship = StarshipInit("Drifter", 1, unit->GetStarIndex(), x + dx, y, 0, 0, 0);
        ship->UpdateObjectBeneath();
        return ship;
    }
    // Shifts the ship far along x and refreshes what lies beneath it. A crewless ship over a city
    // of its own world does not count as stranded, so towing tests move the scout first and then
    // place the drifter beside it.
    void MoveAwayFromHome(Starship* ship) {
        ship->x += 3000;
        ship->UpdateObjectBeneath();
    }

    // These point at objects of the running game and the fixture does not own them. SetUp fills
    // them again for each test.
    Player* human = nullptr;
    World* home = nullptr;
    Starship* scout = nullptr;
};

// The price starts at 500 plus 100 per hull class and rises with the ships owned and queued taken
// together. Two ships make it 1.2 times as much, so class 3 costs 800 * 1.2 = 960, and five make
// it 3 times, 1500 for class 0. Class 9 costs the same as class 5.
TEST_F(BuildOrders, HullCostGrowsWithTheShipsOwnedAndQueued) {
    DropScout();
    struct Case {
        int32_t ships, queued, hullClass, cost;
    };
    const Case cases[] = {
        {0, 0, 0, 500},  {0, 0, 5, 1000}, {1, 0, 0, 500}, {1, 0, 5, 1000}, {2, 0, 0, 600},
        {2, 0, 5, 1200}, {5, 0, 0, 1500}, {1, 1, 0, 600}, {0, 2, 3, 960},  {2, 0, 9, 1200},
    };
    for (const Case& c : cases) {
        // Ships and queue entries left from the previous case would count towards the price, so
        // both are emptied before each case.
        while (PlayerStarshipCount(human) > 0) {
            AddToDeleteList(PlayerStarshipAt(human, 0));
            DeletePendingObjects(1);
        }
        QueueClear(&home->productionQueue);
        for (int32_t i = 0; i < c.ships; ++i) BuildStarshipOfHull(home, 0, 1);
        // Position 9 lies past the end, so the entry is appended. The 5 keeps it waiting in the
        // queue, where it counts as queued and not as owned; with 0 there, the next test gets its
        // ship at once.
        for (int32_t i = 0; i < c.queued; ++i) QueueInsertItem(&home->productionQueue, 9, Type("FrSh"), 5, 0, 0);
        EXPECT_EQ(HullCost(1, c.hullClass), c.cost) << c.ships << " ships, " << c.queued << " queued";
    }
    // A hull's price is for the player in the item context.
    ItemContextArg = 1;
    EXPECT_EQ(Type("ScSh")->Cost(), HullCost(1, 0));
    // 14 is beyond the three players of this game, and without a player to price for the hull
    // costs 0.
    ItemContextArg = 14;
    EXPECT_EQ(Type("CrSh")->Cost(), 0);
}

TEST_F(BuildOrders, AFreeHullCostsNothingAPaidOneTakesItsCrew) {
    const int32_t cash = human->cash;
    const Personnel people = home->population;
    // InstallOnUnitAt delivers the hull directly, past the production queue. The ship still
    // arrives with a full crew, but neither the cash nor the population pays for it.
    auto* const free = static_cast<Starship*>(InstallOnUnitAt(Type("CoSh"), home, 0));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->hullClass, 2);
    EXPECT_EQ(free->owner, 1);
    EXPECT_EQ(human->cash, cash);
    // Comparing each kind separately also catches people moved from one kind to another, which an
    // unchanged total would hide.
    for (int32_t k = 0; k < PersonnelKinds; ++k) EXPECT_EQ(home->population.count[k], people.count[k]) << k;
    int32_t crew = 0;
    for (const int32_t n : free->crew) crew += n;
    EXPECT_EQ(crew, free->crewCapacity);
    EXPECT_EQ(free->lifeState, LifeNormal);
    EXPECT_GT(free->componentSet->generators, 0);
    EXPECT_EQ(free->navigator->cruiseDriveCount, 1);

    // The production queue pays: the crew leaves the world.
    const int32_t before = home->PopulationCount();
    // The zero in fourth place leaves nothing to wait for, so the ship is built during the
    // insertion and can be checked on the next line.
    QueueInsertItem(&home->productionQueue, 0, Type("ScSh"), 0, 0, 0);
    ASSERT_EQ(PlayerStarshipCount(human), 3);
    // The scout, the free hull and this one make three ships. New ships join the end of the
    // player's list, so the paid one is at index 2.
    auto* const paid = static_cast<Starship*>(PlayerStarshipAt(human, 2));
    crew = 0;
    for (const int32_t n : paid->crew) crew += n;
    EXPECT_EQ(crew, paid->crewCapacity);
    EXPECT_EQ(home->PopulationCount(), before - crew);

    // Below 50 people the world gives no crew: the ship drifts in limbo.
    PersonnelClear(&home->population);
    // 49 is the highest population that still gives no crew.
    PersonnelAdd(&home->population, PersonnelUnskilled, 49);
    auto* const empty = static_cast<Starship*>(InstallOnUnit(Type("ScSh"), home));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->lifeState, LifeLimbo);
    EXPECT_EQ(home->PopulationCount(), 49);
}

// A Federation law goes to the owner's ally of its own philosophy: built, it marks that ally.
// A rival, an ally of another philosophy, a second law while one is queued and an ally already
// federated find no partner.
TEST_F(BuildOrders, AFederationLawIsBuiltOnlyForAnAllyOfTheSamePhilosophy) {
    Player* const partner = GetPlayer(2);
    ASSERT_NE(partner, nullptr);
    ASSERT_GT(PlayerWorldCount(partner), 0);
    Relations* const mine = human->relations.get();
    Destination hook;
    hook.object = PlayerWorldAt(partner, 0);
    hook.star = hook.object->GetStarIndex();
    // Enough cash that a refusal in this test cannot come from the price.
    human->cash = 100000;
    // WorldCanBuild takes the target of the law from the player's hook, so the hook is set just
    // for the call and emptied afterwards. The result is '+' when the law is allowed and the
    // refusal letter otherwise, which lets one comparison cover both outcomes.
    const auto refusal = [&] {
        int32_t cost = 0, months = 0;
        char why = 0;
        human->hook = hook;
        const int32_t allowed = WorldCanBuild(home, Type("Fed"), &cost, &months, &why);
        human->hook = Destination{};
        return allowed ? '+' : why;
    };
    // The philosophies are made equal first, so the missing alliance is the only thing left to
    // refuse the rival.
    partner->relations->philosophy = mine->philosophy;
    EXPECT_EQ(refusal(), RefuseNoPartner) << "a rival";
    mine->allyId = 2;
    // Philosophy is 0 or 1, so subtracting it from 1 gives the other one.
    partner->relations->philosophy = static_cast<uint8_t>(1 - mine->philosophy);
    EXPECT_EQ(refusal(), RefuseNoPartner) << "another philosophy";
    partner->relations->philosophy = mine->philosophy;
    EXPECT_EQ(refusal(), '+') << "the ally";
    int32_t reason = -1;
    // This call gets the target as an argument, since the lambda has already emptied the player's
    // hook.
    ASSERT_EQ(WorldQueueItemIfAllowed(home, "Fed", hook, &reason), 1) << reason;
    EXPECT_EQ(refusal(), RefuseNoPartner) << "a second law";
    ASSERT_EQ(WorldBuildItem(home, 1), 1);
    // Each player has the bit of its id, so player 2 gives 1 << 2 = 4. The bit appears when the
    // law is built, not when it is queued.
    EXPECT_EQ(mine->federationBits, 1u << 2);
    EXPECT_EQ(refusal(), RefuseNoPartner) << "already federated";
}

TEST_F(BuildOrders, RoutesLawsAndLaboratoriesChangeThePlayer) {
    // The table size is one past the last star index. Name then falls back to the dots and resets
    // the context to -1, while star 0 below is a valid target.
    ItemContextArg = GetStarTableCount();
    EXPECT_STREQ(Type("Rout")->Name(0), "Freighter for ...");
    EXPECT_EQ(ItemContextArg, -1);
    ItemContextArg = 0;
    EXPECT_EQ(std::string(Type("Rout")->Name(0)), std::string("Freighter for ") + GetStarName(0));

    // None of these values yields a partner. The name shows dots, and installing the law anyway
    // must leave the player's federation bits at 0.
    for (const int32_t invalid : {0, -3, 9}) {
        ItemContextArg = invalid;
        EXPECT_STREQ(Type("Fed")->Name(0), "... Federation Law") << invalid;
        InstallOnUnit(Type("Fed"), home);
    }
    EXPECT_EQ(human->relations->federationBits, 0u);
    ItemContextArg = 2;
    EXPECT_EQ(std::string(Type("Fed")->Name(0)), std::string(PlayerRaceName(GetPlayer(2), 0)) + " Federation Law");
    // A law creates no object, so the install returns null even though it succeeds; the bit on the
    // player is the result. Reading the name just before left the context at 2, or the install
    // would have found no partner.
    EXPECT_EQ(InstallOnUnit(Type("Fed"), home), nullptr);
    EXPECT_EQ(human->relations->federationBits, 1u << 2);

    EXPECT_EQ(human->research->labsBuilt, 0);
    // The laboratory also returns null. It is counted in the player's research state and not as a
    // component of the world.
    EXPECT_EQ(InstallOnUnit(Type("FuWo"), home), nullptr);
    EXPECT_EQ(human->research->labsBuilt, 1);

    // A route goes to the home world when the star lies within reach, else to nobody.
    const int32_t own = home->GetStarIndex();
    int32_t nearStar = -1, farStar = -1;
    for (int32_t s = 0; s < GetStarTableCount(); ++s) {
        // The own system and systems with a world are no use as route targets. The range limit
        // itself still counts as near, and the first star found on each side of it is kept.
        if (s == own || GetStarSystem(s)->hasWorld) continue;
        const int32_t d = StarDistance(s, own);
        if (d <= human->routeRange && nearStar < 0) nearStar = s;
        if (d > human->routeRange && farStar < 0) farStar = s;
    }
    // The refusal half of the test needs a far star, so its absence is an error. Whether a near
    // star exists depends on the galaxy, so that half is run only if one was found.
    ASSERT_GE(farStar, 0);
    const int32_t controlled = PtrListCount(&home->controlledStars);
    ItemContextArg = farStar;
    EXPECT_EQ(InstallOnUnit(Type("Rout"), home), nullptr);
    EXPECT_EQ(PtrListCount(&home->controlledStars), controlled);
    if (nearStar >= 0) {
        ItemContextArg = nearStar;
        InstallOnUnit(Type("Rout"), home);
        // The list holds star numbers cast to the width of a pointer, not pointers to stars. An
        // index of 0 means the star is not in it.
        EXPECT_NE(PtrListIndexOf(&home->controlledStars, static_cast<uintptr_t>(nearStar)), 0);
    }
}

TEST_F(BuildOrders, FacilitiesCountOnWorldsOnlyAndFeedItsAccumulators) {
    ComponentSet* const set = home->componentSet.get();
    // The pointer to member selects which counter of the set a facility belongs to, so a single
    // loop can check research, riches and production.
    struct Case {
        const char* code;
        int32_t places;
        uint8_t ComponentSet::*count;
    };
    // Each pair takes 2 + 1 places, so the six facilities need 9 in all. The home set is grown to
    // that much free space before the first install.
    const Case cases[] = {
        {"Lab", 2, &ComponentSet::research},    {"ReCe", 1, &ComponentSet::research},
        {"SMFa", 2, &ComponentSet::riches},     {"DMFa", 1, &ComponentSet::riches},
        {"NaFa", 2, &ComponentSet::production}, {"ReFa", 1, &ComponentSet::production},
    };
    while (GetFreeSpace(set) < 9) GrowComponentArray(set, 2);
    // The accumulator totals further down hold only if the world starts without facilities of
    // these two kinds.
    ASSERT_EQ(set->production, 0);
    ASSERT_EQ(set->riches, 0);
    for (const Case& c : cases) {
        const int32_t free = GetFreeSpace(set);
        const int32_t counted = set->*c.count;
        // A component item returns the unit it was installed on, unlike laws and laboratories,
        // which return null.
        ASSERT_EQ(InstallOnUnit(Type(c.code), home), home) << c.code;
        EXPECT_EQ(GetFreeSpace(set), free - c.places) << c.code;
        EXPECT_EQ(set->*c.count, counted + 1) << c.code;
        EXPECT_EQ(Find(home, c.code)->inactive, 0) << c.code;

        // On a starship it takes its place, stays off and counts nothing.
        ComponentSet* const shipSet = scout->componentSet.get();
        const int32_t shipFree = GetFreeSpace(shipSet);
        ASSERT_EQ(InstallOnUnit(Type(c.code), scout), scout) << c.code;
        EXPECT_EQ(GetFreeSpace(shipSet), shipFree - c.places) << c.code;
        EXPECT_EQ(shipSet->*c.count, 0) << c.code;
        Component* const onShip = Find(scout, c.code);
        EXPECT_EQ(onShip->inactive, 1) << c.code;
        // Taking it off again gives the places back for the next case. The counter must stay at 0,
        // because removing a facility that was never counted would wrap an unsigned byte round to
        // 255.
        RemoveComponent(shipSet, onShip->index, 0);
        EXPECT_EQ(shipSet->*c.count, 0) << c.code;
    }
    // Each active production facility adds 2, each riches facility 1, per update.
    home->productionBonusAccumulator = 0;
    home->richesAccumulator = 0;
    UpdateComponents(set);
    // The two production facilities give 2 + 2 and the two riches facilities 1 + 1. The number of
    // places a facility takes makes no difference.
    EXPECT_EQ(home->productionBonusAccumulator, 4);
    EXPECT_EQ(home->richesAccumulator, 2);
    Component* const lab = Find(home, "Lab");
    RemoveComponent(set, lab->index, 0);
    // Lab and ReCe both count as research, so one remains.
    EXPECT_EQ(set->research, 1);
}

TEST_F(BuildOrders, FinishedTerraformingLowersThePlanetTypeOnce) {
    PlanetRecord* const record = GetPlanetRecord(home->planetIndex);
    // The type is set by hand so that there is room to go lower, whatever planet the home world
    // was given.
    record->planetType = 3;
    ComponentSet* const set = home->componentSet.get();
    ASSERT_EQ(InstallOnUnit(Type("Terr"), home), home);
    EXPECT_EQ(set->terraforming, 1);
    // On a ship the facility is installed but switched off and not counted, so it has no planet to
    // change.
    ASSERT_EQ(InstallOnUnit(Type("Terr"), scout), scout);
    EXPECT_EQ(scout->componentSet->terraforming, 0);
    EXPECT_EQ(Find(scout, "Terr")->inactive, 1);

    // A single update does the whole job: the type goes from 3 to 2, PlanetsChanged is raised, and
    // the facility is used up and leaves both the set and its counter.
    home->PeriodicUpdate();
    EXPECT_EQ(record->planetType, 2);
    EXPECT_EQ(PlanetsChanged, 1);
    EXPECT_EQ(set->terraforming, 0);
    EXPECT_EQ(Find(home, "Terr"), nullptr);

    // A planet of type 1 cannot go lower: the facility waits.
    record->planetType = 1;
    InstallOnUnit(Type("Terr"), home);
    home->PeriodicUpdate();
    EXPECT_EQ(record->planetType, 1);
    // The facility is consumed only when it has lowered a type, so it is still in the set here.
    EXPECT_NE(Find(home, "Terr"), nullptr);
}

TEST_F(BuildOrders, AbilitiesMarkTheUnitWhileInstalled) {
    const struct {
        const char* code;
        uint32_t bit;
    } cases[] = {{"Nano", 0x2000}, {"Self", 0x20000}, {"BDMe", 0x1000000}, {"TrBe", 0x80000}};
    for (const auto& c : cases) {
        // The scout may already carry the ability. With the bit cleared first, a set bit
        // afterwards can come only from this install.
        scout->unitFlags &= ~c.bit;
        Component* const ability = Install(scout, c.code);
        EXPECT_TRUE(scout->unitFlags & c.bit) << c.code;
        EXPECT_EQ(ability->inactive, 0) << c.code;
        // No damage, no switching off.
        EXPECT_EQ(ComponentType(*ability)->AbsorbDamage(*ability, 7), 7) << c.code;
        // The three other abilities ignore a request to switch off. The tractor beam, recognised
        // by its bit 0x80000, does react to being switched off by letting go of its target, so it
        // is only asked to stay on.
        ComponentType(*ability)->SetInactive(*ability, c.bit == 0x80000 ? 0 : 1);
        EXPECT_EQ(ability->inactive, 0) << c.code;
        RemoveComponent(scout->componentSet.get(), ability->index, 0);
        EXPECT_FALSE(scout->unitFlags & c.bit) << c.code;
    }
}

TEST_F(BuildOrders, ATractorBeamReachesEightyUnits) {
    MoveAwayFromHome(scout);
    // The limit is inclusive: 80 is in reach and 81 is not. The -80 case shows that the side does
    // not matter. Each drifter is deleted before the next one is placed.
    for (const auto& [dx, reach] : {std::pair{80, 1}, std::pair{81, 0}, std::pair{-80, 1}}) {
        Starship* const drifter = StrandedShipNear(scout, dx);
        EXPECT_EQ(CanTractor(scout, drifter), reach) << dx;
        AddToDeleteList(drifter);
        DeletePendingObjects(1);
    }
    Starship* const drifter = StrandedShipNear(scout, 40);
    EXPECT_EQ(CanTractor(scout, drifter), 1);
    // A ship cannot tow itself or a world, and a null target is answered with 0, so callers may
    // pass an empty hook.
    EXPECT_EQ(CanTractor(scout, scout), 0);
    EXPECT_EQ(CanTractor(scout, home), 0);
    EXPECT_EQ(CanTractor(scout, nullptr), 0);
    // A moving tower or a target already towed is refused.
    scout->navigator->cruiseStage = 2;
    EXPECT_EQ(CanTractor(scout, drifter), 0);
    scout->navigator->cruiseStage = 0;
    // Kind 8 is the order a towed ship is given, so a request for it marks the target as already
    // held. A nonzero second tow word, tried next, does the same on its own.
    drifter->navigator->requestedKind = 8;
    EXPECT_EQ(CanTractor(scout, drifter), 0);
    drifter->navigator->requestedKind = 0;
    drifter->navigator->towWords[1] = 3;
    EXPECT_EQ(CanTractor(scout, drifter), 0);
    drifter->navigator->towWords[1] = 0;
    // A crewed ship with a working generator is not stranded.
    EXPECT_EQ(CanTractor(drifter, scout), 0);
}

TEST_F(BuildOrders, EngagingTowsTheTargetAndReleasingStopsIt) {
    MoveAwayFromHome(scout);
    Starship* const drifter = StrandedShipNear(scout, 50);
    Component* const beam = Install(scout, "TrBe");
    ComponentSet* const set = scout->componentSet.get();

    // The list is reused throughout the test. Releasing the handlers empties it, so each time the
    // row to check is again at index 0.
    PtrList rows{};
    ComponentType(*beam)->AddActionButton("Ops", &rows, *beam);
    ASSERT_EQ(PtrListCount(&rows), 1);
    ActionHandler* row = ActionHandlerAt(&rows, 0);
    EXPECT_STREQ(row->texts[0], "Engage Tractor Beam");
    EXPECT_EQ(row->colours[0], UiColours[DarkGrey]);
    // With nothing hooked the row is still listed, but grey, and a click returns 0 and leaves the
    // beam without a target.
    EXPECT_EQ(row->OnEvent(nullptr, EventLeftClick), 0u);
    EXPECT_EQ(beam->linkedObject, nullptr);
    ReleaseActionHandlers(&rows);
    // The beam offers its row only in the Ops group and adds nothing to any list when asked for
    // Weapons.
    ComponentType(*beam)->AddActionButton("Weapons", &rows, *beam);
    EXPECT_EQ(PtrListCount(&rows), 0);

    // With the drifter hooked the row lights and a click takes hold of it.
    Destination hook;
    hook.object = drifter;
    hook.star = drifter->GetStarIndex();
    drifter->GetPosition(&hook.x, &hook.y);
    SetHumanHook(hook);
    // The hook is the human's: another civilization's beam takes nothing from it.
    Component* const theirs = Install(PlayerStarshipAt(GetPlayer(2), 0), "TrBe");
    // No target is passed, so the hook set above is all this beam could have taken.
    EngageTractor(theirs, nullptr);
    EXPECT_EQ(theirs->linkedObject, nullptr);
    ComponentType(*beam)->AddActionButton("Ops", &rows, *beam);
    row = ActionHandlerAt(&rows, 0);
    EXPECT_NE(row->colours[0], UiColours[DarkGrey]);
    EXPECT_EQ(row->OnEvent(nullptr, EventLeftClick), 1u);
    // Engaging is recorded on both sides: the beam links to its target, its set is flagged as
    // engaged, and the target's navigator is put under order 8 and brought to a stop. A release
    // has to undo all of these together.
    EXPECT_EQ(beam->linkedObject, drifter);
    EXPECT_EQ(set->tractorEngaged, 1);
    EXPECT_EQ(drifter->navigator->orderKind, 8);
    EXPECT_EQ(drifter->navigator->requestedKind, 8);
    EXPECT_EQ(drifter->navigator->cruiseStage, 0);
    ReleaseActionHandlers(&rows);

    // The update keeps the hold; the row now offers to let go.
    UpdateComponents(set);
    EXPECT_EQ(beam->linkedObject, drifter);
    EXPECT_EQ(set->tractorEngaged, 1);
    ComponentType(*beam)->AddActionButton("Ops", &rows, *beam);
    row = ActionHandlerAt(&rows, 0);
    EXPECT_STREQ(row->texts[0], "Disengage Tractor Beam");
    const int16_t counter = drifter->navigator->orderCounter;
    // A nonzero value is planted here so that the check after the click can prove that the release
    // clears the tow words.
    drifter->navigator->towWords[0] = 5;
    EXPECT_EQ(row->OnEvent(nullptr, EventLeftClick), 1u);
    EXPECT_EQ(beam->linkedObject, nullptr);
    EXPECT_EQ(set->tractorEngaged, 0);
    EXPECT_EQ(drifter->navigator->orderKind, 0);
    EXPECT_EQ(drifter->navigator->requestedKind, 0);
    EXPECT_EQ(drifter->navigator->towWords[0], 0);
    EXPECT_EQ(drifter->navigator->orderCounter, counter + 1);
    ActionHandlerListDestroy(&rows);

    // Switching the beam off lets go as well.
    EngageTractor(beam, drifter);
    ComponentType(*beam)->SetInactive(*beam, 1);
    EXPECT_EQ(beam->linkedObject, nullptr);
    EXPECT_EQ(drifter->navigator->orderCounter, counter + 2);
}

TEST_F(BuildOrders, TheSetsEngageOrderNeedsABeamAndAHeldShipGoesOnceItsDrivesWork) {
    MoveAwayFromHome(scout);
    Starship* const drifter = StrandedShipNear(scout, 50);
    ComponentSet* const set = scout->componentSet.get();
    // Without a beam in the set the order returns 0 and must leave the drifter's navigator
    // untouched.
    EXPECT_EQ(EngageTractorBeam(set, drifter), 0);
    EXPECT_EQ(drifter->navigator->orderKind, 0);
    EXPECT_EQ(set->tractorEngaged, 0);
    Install(scout, "TrBe");
    EXPECT_EQ(EngageTractorBeam(set, home), 0) << "a world is not towed";
    ASSERT_EQ(EngageTractorBeam(set, drifter), 1);
    EXPECT_EQ(GetTractoredObject(set), drifter);
    EXPECT_EQ(drifter->navigator->orderKind, NavOrderTractored);
    // The check keeps the hold for as long as the target cannot move by itself, so calling it
    // repeatedly does no harm.
    CheckTractorBeam(set);
    EXPECT_EQ(GetTractoredObject(set), drifter) << "still stranded";
    // Crew, a drive and a generator: it can move on its own, and the next check lets it go.
    drifter->crew[PersonnelUnskilled] = 5;
    Install(drifter, "RoDr");
    Install(drifter, "FiGe");
    // Whether a ship is stranded is remembered between queries. The crew and components were
    // changed directly, so the remembered answer has to be dropped, or the check could still act
    // on the old one.
    ResetStrandedCache(drifter);
    CheckTractorBeam(set);
    EXPECT_EQ(GetTractoredObject(set), nullptr);
    EXPECT_EQ(drifter->navigator->orderKind, 0);
    DisengageTractorBeam(set);  // nothing engaged: nothing happens
    EXPECT_EQ(set->tractorEngaged, 0);
}

TEST_F(BuildOrders, ASmallWorldGivesACrewlessShipOneHandAndABigOneFillsItsPods) {
    std::fill(std::begin(scout->crew), std::end(scout->crew), 0);
    scout->UpdateObjectBeneath();
    PersonnelClear(&home->population);
    PersonnelAdd(&home->population, PersonnelUnskilled, 40);
    // The result is 0 although one Unskilled comes aboard, so it must not be read as the number of
    // people moved.
    EXPECT_EQ(ResupplyCrew(scout, home), 0);
    EXPECT_EQ(scout->crew[PersonnelUnskilled], 1);
    EXPECT_EQ(StarshipCrewTotal(scout), 1);
    EXPECT_EQ(ResupplyCrew(scout, home), 0) << "a crewed ship takes nobody";
    EXPECT_EQ(StarshipCrewTotal(scout), 1);

    // A world of 60: an assault pod on the ship fills with ten troops from its crew and the
    // crew is brought back to its mix from the world.
    PersonnelAdd(&home->population, 2, 20);
    Component* const pod = Install(scout, "AsPo");
    ASSERT_NE(pod, nullptr);
    // The wanted mix is 100 percent Unskilled while the crew is twelve of kind 2. That gives the
    // pod its ten troops and leaves a crew that does not match its mix, so the world has to
    // exchange people.
    for (int32_t k = 0; k < CrewKinds; ++k) scout->crewMix[k] = 0;
    scout->crewMix[PersonnelUnskilled] = static_cast<int8_t>(100);
    std::fill(std::begin(scout->crew), std::end(scout->crew), 0);
    scout->crew[2] = 12;
    const int32_t people = home->PopulationCount();
    EXPECT_EQ(ResupplyCrew(scout, home), 2);
    ASSERT_TRUE(pod->troops);
    EXPECT_EQ(PersonnelCount(pod->troops.get(), PersonnelAllKinds), 10);
    EXPECT_EQ(pod->troops->count[2], 10);
    EXPECT_EQ(pod->damage, 0);
    // Only a change is checked here, since the exchange moves people in both directions.
    EXPECT_NE(home->PopulationCount(), people);
}

TEST_F(BuildOrders, ANewCarrierHasNoFightersOutAndItsSwitchesReadWithoutActing) {
    ComponentSet* const set = scout->componentSet.get();
    Install(scout, "NuFi");
    EXPECT_EQ(FighterCount(set, -1), 0);
    EXPECT_EQ(FighterCount(set, 0), 0);
    EXPECT_EQ(GetLaunchSpace(set), 0);
    // A loaded mask of three fighters out over one bay keeps room for the two more.
    set->fighterMask = 0x7;
    EXPECT_EQ(FighterCount(set, -1), 1);
    EXPECT_EQ(FighterCount(set, 1), 2);
    EXPECT_EQ(GetLaunchSpace(set), 4);
    // A number beyond the mask must be ignored; shifting by it would be undefined.
    ClearFighterOut(set, 99);
    EXPECT_EQ(set->fighterMask, 0x7) << "no such fighter";
    ClearFighterOut(set, 1);
    EXPECT_EQ(set->fighterMask, 0x5);
    EXPECT_EQ(GetLaunchSpace(set), 2);
    // The mask is emptied directly, so the counts taken from it have to be brought up to date
    // before the switch is tested.
    set->fighterMask = 0;
    RecountFighters(set);

    // Reading the switch changes nothing; setting it stops a ship holding position, only in a fight.
    SetFocusUnit(scout);
    Destination here;
    scout->GetPosition(&here.x, &here.y);
    here.star = scout->GetStarIndex();
    // SetNavOrder only files a request. NavigatorUpdate makes it the current order, and the switch
    // test needs the ship to be really holding position.
    SetNavOrder(scout->navigator.get(), NavOrderHoldPosition, here);
    NavigatorUpdate(scout->navigator.get());
    ASSERT_EQ(scout->navigator->orderKind, NavOrderHoldPosition);
    SetCombatMode(scout, 1);
    EXPECT_EQ(FightersStandby(set, ReadSwitch), 0);
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderHoldPosition);
    // The switch does turn on, but the order stays, because a fight needs contacts as well as
    // combat mode.
    EXPECT_EQ(FightersStandby(set, 1), 1);
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderHoldPosition) << "no contacts";
    EXPECT_EQ(FightersStandby(set, ReadSwitch), 1);
    // Switched off again so that the next call is a real change from off to on, this time with a
    // contact present.
    FightersStandby(set, 0);
    PtrListAppendPtr(&scout->contacts, PlayerStarshipAt(GetPlayer(2), 0));
    EXPECT_EQ(FightersStandby(set, 1), 1);
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderFullStop);
    // The contact is another player's ship that was added by hand, so it is taken out again before
    // the game is torn down.
    PtrListClear(&scout->contacts);
}

TEST_F(BuildOrders, ATractorBeamLetsGoOfADeadShipAndKeepsItsCatchThroughAReset) {
    MoveAwayFromHome(scout);
    Starship* const drifter = StrandedShipNear(scout, 30);
    Component* const beam = Install(scout, "TrBe");
    EngageTractor(beam, drifter);
    // The hold is given up at the next component update, not at the moment the life state changes.
    drifter->lifeState = LifeBeingDestroyed;
    UpdateComponents(scout->componentSet.get());
    EXPECT_EQ(beam->linkedObject, nullptr);
    EXPECT_EQ(scout->componentSet->tractorEngaged, 0);
    // Back in limbo the drifter is a valid target again for the second half.
    drifter->lifeState = LifeLimbo;

    EngageTractor(beam, drifter);
    const int16_t counter = drifter->navigator->orderCounter;
    // While the game is resetting, removing the beam does not touch its target: the drifter keeps
    // order 8 and its counter does not move. The scout's own ability bit is still cleared. The
    // flag is lowered right after the removal so that nothing later runs in that mode.
    GameResetting = 1;
    RemoveComponent(scout->componentSet.get(), beam->index, 0);
    GameResetting = 0;
    EXPECT_EQ(drifter->navigator->orderKind, 8);
    EXPECT_EQ(drifter->navigator->orderCounter, counter);
    EXPECT_FALSE(scout->unitFlags & 0x80000);
}

TEST_F(BuildOrders, SpacedocksAreRaisedOrBuiltAnew) {
    Spacedock* const first = home->spacedock;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dockType, 1);
    EXPECT_STREQ(first->GetName(), "Type-1 Spacedock");

    // A higher type raises the dock in place: the object stays the same and only its type and name
    // change, so pointers to it remain valid.
    EXPECT_EQ(InstallOnUnit(Type("Por3"), home), first);
    EXPECT_EQ(home->spacedock, first);
    EXPECT_EQ(first->dockType, 3);
    EXPECT_STREQ(first->GetName(), "Type-3 Spacedock");

    // Type 1 is below the present type 3 and cannot raise it, so a new dock is built and takes
    // over as the world's spacedock. The old one loses its link to the world but can still be
    // read.
    SpaceObject* const second = InstallOnUnit(Type("Por1"), home);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(home->spacedock, second);
    EXPECT_EQ(home->spacedock->dockType, 1);
    EXPECT_EQ(first->world, nullptr);

    // Docks and jump gates belong to worlds. Asked for on a ship they return null, and nothing at
    // the home world changes.
    for (const char* code : {"Por1", "Por2", "Por3", "Por4", "JuGa"}) {
        EXPECT_EQ(InstallOnUnitAt(Type(code), scout, 0), nullptr) << code;
        EXPECT_EQ(home->spacedock, second) << code;
    }
    EXPECT_EQ(home->jumpGate, nullptr);
}

TEST_F(BuildOrders, AJumpGateRisesNextToTheWorld) {
    const int16_t gates = human->jumpGateCount;
    SpaceObject* const gate = InstallOnUnit(Type("JuGa"), home);
    ASSERT_NE(gate, nullptr);
    // The gate is registered in two places, as the world's jump gate and in the player's count,
    // and it takes its name from the star and not from the world.
    EXPECT_EQ(home->jumpGate, gate);
    EXPECT_EQ(std::string(gate->GetName()), std::string(GetStarName(home->GetStarIndex())) + " Jump Gate");
    EXPECT_EQ(human->jumpGateCount, gates + 1);
    EXPECT_EQ(gate->owner, 1);
}

TEST_F(BuildOrders, ConvertingPeoplePaysPerPersonAndTakesUnskilledFirst) {
    struct Case {
        int32_t cash, security, unskilled, navy, cashAfter;
    };
    // 4 Security wanted up to 10: Unskilled go first, then Navy, 5 each; the cash buys what it can.
    const Case cases[] = {{1000, 10, 17, 10, 970}, {12, 6, 21, 10, 2}, {0, 4, 23, 10, 0}, {1000, 10, 0, 9, 970}};
    // Six more of kind 2 are wanted at 5 each. With 1000 cash all six are bought for 30, which
    // leaves 970. With 12 only two are affordable, which gives 6 and leaves 2 cash. With 0 nothing
    // happens.
    for (const Case& c : cases) {
        PersonnelClear(&home->population);
        PersonnelAdd(&home->population, 2, 4);
        PersonnelAdd(&home->population, 3, 10);
        // The case that expects no Unskilled left starts with 5, so the sixth person has to come
        // from the Navy, which drops from 10 to 9. The other cases start with 23.
        PersonnelAdd(&home->population, PersonnelUnskilled, c.unskilled == 0 ? 5 : 23);
        human->cash = c.cash;
        WorldConvertPersonnel(home, 2, 10);
        EXPECT_EQ(home->population.count[2], c.security) << c.cash;
        EXPECT_EQ(home->population.count[PersonnelUnskilled], c.unskilled) << c.cash;
        EXPECT_EQ(home->population.count[3], c.navy) << c.cash;
        EXPECT_EQ(human->cash, c.cashAfter) << c.cash;
    }
    // Into Unskilled is free.
    human->cash = 1;
    EXPECT_EQ(WorldRetrainPersonnel(home, 2, PersonnelUnskilled, 3), 3);
    EXPECT_EQ(human->cash, 1);
    // The population was cleared and never given anyone of kind 0, and a cash of 1 is below the
    // price of 5, so nobody is retrained.
    EXPECT_EQ(WorldRetrainPersonnel(home, 0, 2, 3), 0);
}

TEST_F(BuildOrders, CrewComesAboardOnlyFromAWorldOfFifty) {
    std::fill(std::begin(scout->crew), std::end(scout->crew), 0);
    // The ship starts full, so nobody can board unless somebody leaves.
    scout->crew[PersonnelUnskilled] = scout->crewCapacity;
    PersonnelClear(&home->population);
    PersonnelAdd(&home->population, 0, 30);
    PersonnelAdd(&home->population, PersonnelUnskilled, 19);
    // 30 + 19 makes 49, one short of the limit, so neither side changes.
    StarshipTakeCrewFromWorld(scout, home, 0, 5);
    EXPECT_EQ(scout->crew[0], 0);
    EXPECT_EQ(home->PopulationCount(), 49);

    // With 50 the Scientists come aboard and as many Unskilled leave to make room.
    PersonnelAdd(&home->population, PersonnelUnskilled, 1);
    StarshipTakeCrewFromWorld(scout, home, 0, 5);
    EXPECT_EQ(scout->crew[0], 5);
    EXPECT_EQ(scout->crew[PersonnelUnskilled], scout->crewCapacity - 5);
    // Five are swapped for five: kind 0 falls from 30 to 25 and Unskilled rises from 20 to 25. The
    // world keeps its 50 people and the ship stays at its capacity.
    EXPECT_EQ(home->population.count[0], 25);
    EXPECT_EQ(home->population.count[PersonnelUnskilled], 25);
    // The last argument is a number to take, not a level to reach, so 0 leaves the five aboard.
    StarshipTakeCrewFromWorld(scout, home, 0, 0);
    EXPECT_EQ(scout->crew[0], 5);
}

// A bare planet of a living type in another system within the human's colony range.
Planet* PlanetNear(const World* home, const Player* human) {
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
        PlanetRecord* const r = GetPlanetRecord(i);
        // A record may belong to an object that is not a Planet, or to none. The cast then gives
        // null and the record is skipped.
        auto* const planet = dynamic_cast<Planet*>(r->object);
        if (!planet || planet->kindLetter != 'p' || r->planetType < 1 || r->starIndex == home->GetStarIndex()) continue;
        const StarSystem* const system = GetStarSystem(r->starIndex);
        if (!system->world && StarDistance(home->GetStarIndex(), r->starIndex) <= human->colonyRange) return planet;
    }
    return nullptr;
}

TEST_F(BuildOrders, ColonisingNeedsAKnownFreeSystemInRangeOfALiveWorld) {
    Planet* const planet = PlanetNear(home, human);
    ASSERT_NE(planet, nullptr);
    PlanetRecord& r = planet->Record();
    StarSystem* const system = GetStarSystem(r.starIndex);
    Star* const star = GetStarObject(r.starIndex);
    // A system must be known before it can be settled. Discovering it first makes the baseline
    // true, so each case below has to break it by itself.
    StarSystemDiscover(system, human->id);
    ASSERT_TRUE(planet->CanColonizePlanet(human->id));
    const int16_t type = r.planetType;
    const uint16_t known = system->knownMask;
    const uint8_t range = human->colonyRange;
    const int32_t owner = star->ownerWord;
    const int32_t rival = testgame::ComputerPlayers(1).at(0);
    // Each entry breaks one condition and leaves the others intact. The functions are stored as
    // plain pointers, so the lambdas cannot capture anything and all receive the same arguments,
    // even those they do not use.
    const struct {
        const char* what;
        void (*breakIt)(PlanetRecord&, StarSystem*, Star*, Player*, World*, int32_t);
    } cases[] = {
        {"a dead planet", [](PlanetRecord& rec, StarSystem*, Star*, Player*, World*, int32_t) { rec.planetType = 0; }},
        {"an unknown system", [](PlanetRecord&, StarSystem* s, Star*, Player* p, World*, int32_t) {
             // The mask has one bit per player id, so only the human's knowledge is removed and
             // the other players keep theirs.
             s->knownMask = static_cast<uint16_t>(s->knownMask & ~(1u << p->id));
         }},
        {"a cooling system", [](PlanetRecord&, StarSystem* s, Star*, Player*, World*, int32_t) { StarSystemStartTimer(s, 300); }},
        {"a rival's system", [](PlanetRecord&, StarSystem*, Star* st, Player*, World*, int32_t other) { st->ownerWord = other; }},
        {"a system with a world", [](PlanetRecord&, StarSystem* s, Star*, Player*, World* w, int32_t) { s->world = w; }},
        {"out of range", [](PlanetRecord&, StarSystem*, Star*, Player* p, World*, int32_t) { p->colonyRange = 0; }},
        {"a dead home world", [](PlanetRecord&, StarSystem*, Star*, Player*, World* w, int32_t) { w->lifeState = LifeBeingDestroyed; }},
    };
    for (const auto& c : cases) {
        c.breakIt(r, system, star, human, home, rival);
        EXPECT_FALSE(planet->CanColonizePlanet(human->id)) << c.what;
        // Every saved value is put back, whichever one was broken, and the planet must then be
        // open to settlement again. This proves that the refusal came from that one condition. The
        // world goes back to null because PlanetNear picks only systems without one.
        r.planetType = type;
        system->knownMask = known;
        system->timedStateEnd = 0;
        star->ownerWord = owner;
        system->world = nullptr;
        human->colonyRange = range;
        home->lifeState = LifeNormal;
        EXPECT_TRUE(planet->CanColonizePlanet(human->id)) << c.what;
    }
    // The system may be the player's own; the Dealer, without research, knows no range.
    star->ownerWord = human->id;
    EXPECT_TRUE(planet->CanColonizePlanet(human->id));
    star->ownerWord = owner;
    EXPECT_TRUE(planet->CanColonizePlanet(0));
    // The queue takes no target the player may not settle.
    human->hook = Destination{};
    human->hook.object = planet;
    // Cash and knowledge of the planet are provided so that the colony range alone decides between
    // the two answers that follow.
    human->cash = 100000;
    PlanetKnownTo(&r, human->id, 1, 0);
    int32_t cost = 0, months = 0;
    char reason = 0;
    human->colonyRange = 0;
    EXPECT_EQ(WorldCanBuild(home, Type("Col0"), &cost, &months, &reason), 0);
    // The reason is the character '0', not the number 0 that the variable was initialised with.
    EXPECT_EQ(reason, '0');
    human->colonyRange = range;
    EXPECT_EQ(WorldCanBuild(home, Type("Col0"), &cost, &months, &reason), 1);
}

}  // namespace

namespace {

// A star the human knows and has explored, free for a route.
int32_t FreeRouteStar(const World* home, int32_t skip) {
    // Looks for the first free system other than home and the one to skip, and marks it as
    // discovered and explored by player 1, so calling this changes the galaxy. Returns -1 when
    // nothing is free.
    for (int32_t s = 0; s < GetStarTableCount(); ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (s == home->GetStarIndex() || s == skip || !system || system->hasWorld || StarSystemOwner(system)) continue;
        StarSystemDiscover(system, 1);
        StarSystemExploredBy(system, 1, 1);
        return s;
    }
    return -1;
}

TEST_F(BuildOrders, AFullQueueRefundsTheEntryItPushesOutAndFreesItsClaimAndARefusedRouteClaimsNothing) {
    BuildQueue* const queue = &home->productionQueue;
    QueueClear(queue);
    const int32_t star = FreeRouteStar(home, -1);
    ASSERT_GE(star, 0);
    // Labs fill all places but the last, so the route behind them is the entry that falls out when
    // something is inserted ahead of it.
    for (int32_t i = 0; i < BuildQueueSize - 1; ++i) QueueInsertItem(queue, 9, Type("Lab"), 5, 0, 0);
    QueueInsertItem(queue, 9, Type("Rout"), 5, star, 0);
    ASSERT_EQ(queue->count, BuildQueueSize);
    // The star is claimed as soon as the route is queued, not when the route is built.
    ASSERT_EQ(GetStarObject(star)->claimed, 1);
    // Placed fifth: the route in sixth place falls out with its claim let go.
    QueueInsertItem(queue, 4, Type("Lab"), 5, 0, 0);
    EXPECT_EQ(queue->count, BuildQueueSize);
    for (int32_t i = 0; i < BuildQueueSize; ++i) EXPECT_NE(queue->entries[i].item, Type("Rout")->serial) << i;
    EXPECT_EQ(GetStarObject(star)->claimed, 0);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(star)), 0);
    // Again: the lab pushed out is paid back.
    human->cash = 1000;
    // The refund is the price after this world's discounts, not the list price; otherwise queueing
    // and pushing out an item could change the player's cash.
    const int32_t refund = DiscountedItemCost(Type("Lab"), WorldCostDiscounts(home, Type("Lab")));
    ASSERT_GT(refund, 0);
    QueueInsertItem(queue, 4, Type("Lab"), 5, 0, 0);
    EXPECT_EQ(queue->count, BuildQueueSize);
    EXPECT_EQ(human->cash, 1000 + refund);
    // Appended to the full queue: refused, and the star stays free.
    const int32_t other = FreeRouteStar(home, star);
    ASSERT_GE(other, 0);
    // Position 9 asks for a place behind a full queue. The refusal has to come before the star is
    // claimed, because no entry would exist to release the claim later.
    QueueInsertItem(queue, 9, Type("Rout"), 5, other, 0);
    EXPECT_EQ(queue->count, BuildQueueSize);
    EXPECT_EQ(GetStarObject(other)->claimed, 0);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(other)), 0);
    QueueClear(queue);
}

// Over a City of its own world a crewless ship is not stranded; away from it, it is. The research
// choice counts the stranded one in its rescue weights.
TEST_F(BuildOrders, AShipOverItsOwnWorldsCityIsNotStrandedAndTheStrandedOnesWeighOnResearch) {
    // A ship on one of the world's cities, the city beneath it as a ship built there or loaded
    // there has it; its crew is lost.
    City* const city = PtrListGetPtr<City>(&home->cities, 0);
    ASSERT_NE(city, nullptr);
    Starship* const docked = StrandedShipNear(city, 0);
    // Set by hand, since refreshing the object beneath by position need not choose the city.
    docked->objectBeneath = city;
    ASSERT_EQ(GetPlanetBeneath(docked), home);
    Starship* const drifter = StrandedShipNear(home, 0);
    MoveAwayFromHome(drifter);
    EXPECT_EQ(IsStranded(docked, docked), 0);
    EXPECT_EQ(IsStranded(drifter, drifter), 1);
    EXPECT_EQ(IsStranded(scout, scout), 0);

    ResearchState* const r = human->research.get();
    const Technology* const tractor = FindTechnology("TrBe");
    ASSERT_NE(tractor, nullptr);
    // The technology is made available so that the research choice gives it a weight.
    r->techStates[static_cast<size_t>(tractor->serial)] = TechAvailable;
    const int32_t ships = PlayerStarshipCount(human);
    ASSERT_EQ(ships, 3);
    // One stranded ship: 40, then the tractor's own 100 and 10 a ship.
    EXPECT_EQ(ResearchChoiceWeights(r)[static_cast<size_t>(tractor->serial)], 40 * 1 + 100 + 10 * ships);
}

// A poor player with few systems per world wants freighters most.
TEST_F(BuildOrders, FreighterResearchWeighsTheSystemsEachWorldCollectsFrom) {
    ResearchState* const r = human->research.get();
    const Technology* const freighter = FindTechnology("Fr1");
    ASSERT_NE(freighter, nullptr);
    r->techStates[static_cast<size_t>(freighter->serial)] = TechAvailable;
    // With income and expense both 0 the cash flow is 0, which earns the bonus for a flow below 5.
    human->cash = 1000;
    human->income = human->expense = 0;
    human->age = 0;
    ASSERT_LT(human->bestFreighterLevel, 2);
    ASSERT_LT(GetYearCount(), 51u);
    // Age 0 with a best type below 2: 20; early years with a best type of 1 or less: + 2; a cash
    // flow below 5: + 2; then the worlds' average of controlled systems.
    const int32_t base = 20 + 2 + 2;
    // Five free systems are enough for the largest case. They are gathered before any is added, so
    // the list does not shift while the world takes them over.
    std::vector<int32_t> free;
    for (int32_t s = 0; s < GetStarTableCount() && free.size() < 5; ++s) {
        const StarSystem* const system = GetStarSystem(s);
        if (s != home->GetStarIndex() && system && !system->hasWorld && !StarSystemOwner(system)) free.push_back(s);
    }
    ASSERT_EQ(free.size(), 5u);
    const struct {
        int32_t controlled, added;
    } cases[] = {{0, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 0}};
    for (const auto& c : cases) {
        // The number of systems already controlled serves as the index of the next free one. The
        // cases must therefore be in rising order, because systems are only ever added.
        while (WorldControlledSystemCount(home) < c.controlled)
            WorldAddStarSystem(home, free[static_cast<size_t>(WorldControlledSystemCount(home))], nullptr);
        ASSERT_EQ(WorldControlledSystemCount(home), c.controlled);
        // The player has one world, so the average is that world's own count. With 0 or 2 systems
        // the weight is 160 * 26 = 4160, with 3 or 4 it is 4000, and with 5 it is 3840.
        EXPECT_EQ(ResearchChoiceWeights(r)[static_cast<size_t>(freighter->serial)], 160 * (base + c.added))
            << c.controlled << " systems";
    }
}

// Repairs clear the requests they have met; a world under a quarter full asks for people and
// stops asking past a quarter.
TEST_F(BuildOrders, TheWorldsTickClearsMetRepairRequestsAndKeepsTheEvacuationRequest) {
    Commander* const governor = home->commander.get();
    ASSERT_NE(governor, nullptr);
    ASSERT_GT(home->componentSet->generators, 0);
    // The world already has a working generator, so the request is met before the tick and has to
    // be cleared by it.
    governor->requestMask = RequestGenerators;
    home->Tick();
    EXPECT_EQ(governor->requestMask & RequestGenerators, 0u);

    const int32_t full = PlanetSizeValue(home->SizeIndex(), 1);
    ASSERT_GT(home->PopulationCount() * 100 / full, 25);
    governor->requestMask = RequestCrew;
    home->Tick();
    EXPECT_EQ(governor->requestMask & RequestCrew, 0u);
    for (int32_t& n : home->population.count) n = 0;
    // A tenth of the full population is well under a quarter, so this tick raises the request by
    // itself.
    home->population.count[PersonnelUnskilled] = full / 10;
    home->Tick();
    EXPECT_NE(governor->requestMask & RequestCrew, 0u);
    // The division rounds down, so the population is never above a quarter here. Clearing the
    // request takes more than that, which keeps it from flickering at the limit.
    home->population.count[PersonnelUnskilled] = full / 4;  // exactly a quarter: kept
    home->Tick();
    EXPECT_NE(governor->requestMask & RequestCrew, 0u);
}

// Before the governor thinks: a place whose object is gone loses it, and a unit served whose plan
// is all built no longer holds the world.
TEST_F(BuildOrders, TheWorldsUpdateDropsADeadPlaceAndAFinishedServedUnit) {
    Starship* const gone = StrandedShipNear(home, 0);
    // The world remembers a place whose object is then deleted. From here on the pointer gone must
    // not be followed; the update has to clear the world's copy.
    home->pendingPlace.object = gone;
    AddToDeleteList(gone);
    DeletePendingObjects(1);
    // An empty list of install codes means that nothing is left to build for the scout, which is
    // why the update may release it as the served unit.
    ASSERT_EQ(PtrListCount(&scout->commander->targets[CommanderInstallCodes]), 0);
    home->servedUnit = scout;
    home->PeriodicUpdate();
    EXPECT_EQ(home->pendingPlace.object, nullptr);
    EXPECT_EQ(home->servedUnit, nullptr);
}

}  // namespace
