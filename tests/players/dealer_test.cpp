// The Dealer's sites in a started game on the booted engine: the monthly walk's freighters and
// pirate placements, the share of a civilization's sites that may hold pirates, moving a pirate
// on, a pirate freed away from its site, and how new pirates are fitted from the owner's
// technology.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/freighter.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/dealer.h"
#include "players/pirate_fitting.h"
#include "players/pirate_raids.h"
#include "players/player_blocks.h"
#include "players/player_technology.h"
#include "shell/new_game_settings.h"
#include "technology/component_candidates.h"
#include "technology/component_set.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t Seed = 54;

class DealerGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(4, Seed));
        dealer = GetPlayer(0);
        ASSERT_NE(dealer, nullptr);
        ids = testgame::ComputerPlayers(3);
        ASSERT_EQ(ids.size(), 3u);
        savedSkill = ComputerSkill;
        savedPirates = ChallengingPirates;
    }
    void TearDown() override {
        SetComputerSkill(savedSkill);
        ChallengingPirates = savedPirates;
        testgame::EndStartedGame();
        Shutdown();
    }

    World* HomeWorld(int32_t id) { return static_cast<World*>(PlayerWorldAt(GetPlayer(id), 0)); }

    // The world of player id takes control of unowned systems until the player has that many sites.
    void GrowSites(int32_t id, int32_t wanted) {
        World* const world = HomeWorld(id);
        for (int32_t star = 0; star + 1 < GetStarCount() && SitesOf(id) < wanted; ++star)
            if (StarSystemOwner(GetStarSystem(star)) == 0 && !GetPirateRaid(star) && GetStarObject(star))
                WorldAddStarSystem(world, star, nullptr);
        ASSERT_EQ(SitesOf(id), wanted);
    }
    static int32_t SitesOf(int32_t id) {
        int32_t n = 0;
        for (int32_t i = 0; i < PirateRaidCount(); ++i) n += StarSystemOwner(GetStarSystem(PirateRaidAt(i)->star)) == id;
        return n;
    }
    static int32_t PiratedOf(int32_t id) {
        int32_t n = 0;
        for (int32_t i = 0; i < PirateRaidCount(); ++i) {
            const PirateRaid* const site = PirateRaidAt(i);
            n += StarSystemOwner(GetStarSystem(site->star)) == id && site->pirate.Get();
        }
        return n;
    }
    // Only this player has money, and its resource sites have waited long for pirates.
    void OnlyRichPlayer(int32_t id, int32_t cash) {
        for (int32_t p = 1; p < GetPlayerIdLimit(); ++p)
            if (Player* const player = GetPlayer(p)) player->cash = p == id ? cash : 0;
        for (int32_t i = 0; i < PirateRaidCount(); ++i) PirateRaidAt(i)->raidAge = 1000;
    }
    void Month() {
        dealer->updateMark = 0;
        DealerPeriodicUpdate(dealer);
    }
    static int32_t Placed() {
        int32_t n = 0;
        for (int32_t i = 0; i < PirateRaidCount(); ++i) n += (PirateRaidAt(i)->pirate.Get() != nullptr) + (PirateRaidAt(i)->freighter != nullptr);
        return n;
    }
    static void Know(Player* player, const char* code, uint8_t state) {
        const TechnologyItem* const item = FindTechnologyItem(code);
        ASSERT_TRUE(item && player->research);
        player->research->itemStates[static_cast<size_t>(item->serial)] = state;
    }
    // A resource site of the player without a pirate.
    PirateRaid* ResourceSite(int32_t id) {
        GrowSites(id, SitesOf(id) + 1);
        for (int32_t i = 0; i < PirateRaidCount(); ++i) {
            PirateRaid* const site = PirateRaidAt(i);
            if (site->homeFlag == 0 && !site->pirate.Get() && StarSystemOwner(GetStarSystem(site->star)) == id) return site;
        }
        return nullptr;
    }
    Starship* NewPirate(PirateRaid* site) {
        site->pirate.Set(nullptr);
        FitPirateShip(site, nullptr);
        SpaceObject* const pirate = site->pirate.Get();
        return pirate && (pirate->kindFlags & KindPirateShip) ? static_cast<Starship*>(pirate) : nullptr;
    }

    Player* dealer = nullptr;
    std::vector<int32_t> ids;
    int16_t savedSkill = 0;
    int8_t savedPirates = 0;
};

// 15% of a civilization's sites may hold pirates (10% for the less-challenging pirates), at
// least one and at most five; a civilization with 999 or less never draws one. The walk stops
// once two placements are made, so no month makes more than three.
TEST_F(DealerGame, PiratesPerCivilizationFollowItsSitesAndItsMoney) {
    const struct {
        int32_t sites;
        int8_t gentle;
        int32_t cash;
        int32_t cap;
    } cases[] = {
        {13, 0, 5000, 1}, {14, 0, 5000, 2}, {19, 0, 5000, 2}, {33, 0, 5000, 4},
        {34, 0, 5000, 5}, {19, 1, 5000, 1}, {20, 1, 5000, 2}, {20, 0, 999, 0},
    };
    SetComputerSkill(0);
    int32_t sitesSoFar = 0;
    for (const auto& c : cases) {
        // Each case gets a game of its own.
        testgame::EndStartedGame();
        testgame::StartBootedGame(4, Seed + static_cast<uint32_t>(sitesSoFar++));
        dealer = GetPlayer(0);
        const int32_t id = testgame::ComputerPlayers(1)[0];
        ChallengingPirates = c.gentle;
        GrowSites(id, c.sites);
        OnlyRichPlayer(id, c.cash);
        int32_t most = 0;
        for (int32_t month = 0; month < 40; ++month) {
            const int32_t before = Placed();
            Month();
            most = std::max(most, Placed() - before);
            ASSERT_LE(PiratedOf(id), c.cap) << c.sites << " sites, month " << month;
        }
        EXPECT_EQ(PiratedOf(id), c.cap) << c.sites << " sites" << (c.gentle ? ", less challenging" : "");
        EXPECT_LE(most, 3);
        for (int32_t i = 0; i < PirateRaidCount(); ++i) {
            const PirateRaid* const site = PirateRaidAt(i);
            if (site->pirate.Get()) EXPECT_EQ(site->homeFlag, 0) << "a pirate at a home site";
        }
    }
}

// A home site's freighter follows the owner's best freighter level every month; a resource
// site's keeps the level it was made with.
TEST_F(DealerGame, HomeFreightersAreRaisedToTheBestLevel) {
    const int32_t id = ids[0];
    GrowSites(id, SitesOf(id) + 1);
    Player* const owner = GetPlayer(id);
    owner->bestFreighterLevel = 0;
    PirateRaid* home = nullptr;
    PirateRaid* resource = nullptr;
    for (int32_t i = 0; i < PirateRaidCount(); ++i) {
        PirateRaid* const site = PirateRaidAt(i);
        if (StarSystemOwner(GetStarSystem(site->star)) != id) continue;
        (site->homeFlag ? home : resource) = site;
    }
    ASSERT_TRUE(home && resource);
    PlaceSiteFreighter(home);
    PlaceSiteFreighter(resource);
    ASSERT_TRUE(home->freighter && resource->freighter);
    owner->bestFreighterLevel = 3;
    Month();
    EXPECT_EQ(AsFreighter(home->freighter)->type, 3);
    EXPECT_EQ(AsFreighter(resource->freighter)->type, 0);
    // Not twice in one month.
    owner->bestFreighterLevel = 4;
    DealerPeriodicUpdate(dealer);
    EXPECT_EQ(AsFreighter(home->freighter)->type, 3);
}

// A pirate moving on goes to the owner's resource site that has waited longest (the first of
// equal ages), and leaves its old site with neither pirate nor raid age.
TEST_F(DealerGame, APirateMovesOnToTheLongestWaitingSite) {
    const int32_t id = ids[0];
    GrowSites(id, SitesOf(id) + 4);
    std::vector<PirateRaid*> resource;
    for (int32_t i = 0; i < PirateRaidCount(); ++i) {
        PirateRaid* const site = PirateRaidAt(i);
        if (site->homeFlag == 0 && StarSystemOwner(GetStarSystem(site->star)) == id) resource.push_back(site);
    }
    ASSERT_EQ(resource.size(), 4u);
    for (int32_t star = 0; star + 1 < GetStarCount(); ++star)
        if (!GetPirateRaid(star)) {
            EXPECT_EQ(PirateRaidNextTarget(star), -1) << "no site";
            break;
        }
    Starship* const pirate = NewPirate(resource[0]);
    ASSERT_NE(pirate, nullptr);
    resource[0]->raidAge = 99;
    EXPECT_EQ(PirateRaidNextTarget(resource[0]->star), -1) << "no site has waited";
    resource[1]->raidAge = 20;
    resource[2]->raidAge = 50;
    resource[3]->raidAge = 50;
    EXPECT_EQ(PirateRaidNextTarget(resource[0]->star), resource[2]->star);
    EXPECT_EQ(resource[0]->pirate.Get(), nullptr);
    EXPECT_EQ(resource[0]->raidAge, 0u);
    EXPECT_EQ(resource[2]->pirate.Get(), pirate);
    EXPECT_EQ(resource[3]->pirate.Get(), nullptr);
}

// A pirate freed away from its site stays recorded but reads as none everywhere: the site's
// ship, the income step and the saved block.
TEST_F(DealerGame, AFreedPirateReadsAsNone) {
    PirateRaid* const site = ResourceSite(ids[0]);
    ASSERT_NE(site, nullptr);
    Starship* const pirate = NewPirate(site);
    ASSERT_NE(pirate, nullptr);
    EXPECT_EQ(PirateRaidShip(site->star), pirate);
    AddToDeleteList(pirate);
    DeletePendingObjects(1);
    EXPECT_EQ(site->pirate.Get(), nullptr);
    EXPECT_EQ(PirateRaidShip(site->star), nullptr);
    WorldCollectIncome(HomeWorld(ids[0]), 0);
    BuildObjectList(1);
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    SavePirateRaids(io);
    for (int32_t i = 0; i < PirateRaidCount(); ++i) {
        uint32_t ref = 0;
        std::memcpy(&ref, &bytes[4 + 32 * static_cast<size_t>(i) + 24], 4);
        EXPECT_EQ(ref, 0u) << "site " << i << " saved a pirate";
    }
}

// A new pirate's hull comes from the site owner's best hull: a human owner's on a tier-2 game
// with challenging pirates is raised (4 or 5 for a best value of 4), a computer's lowered. Every
// pirate carries cargo and 20 + 5 per hull class unskilled crew. A computer source's best
// computer is kept from pirates (the one before it in the catalogue instead); a human's is not.
TEST_F(DealerGame, NewPiratesAreFittedFromTheOwnersTechnology) {
    SetComputerSkill(4);
    ChallengingPirates = 0;
    Player* const human = GetPlayer(HumanPlayerId);
    Player* const computer = GetPlayer(ids[0]);
    // Every civilization ranked alike: none before the owner, whose technology the pirates take.
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) GetPlayer(id)->strengthRank = 1;
    for (Player* p : {human, computer}) {
        Know(p, "DeSh", ItemKnown);
        Know(p, "CrSh", ItemUnknown);
        Know(p, "BiCo", ItemKnown);
        for (const char* later : {"SuCo", "DiCo"}) Know(p, later, ItemUnknown);
        ASSERT_STREQ(BestComputerCode(p), "BiCo");
    }
    const TechnologyItem* const before = TechnologyItemByIndex(FindTechnologyItem("BiCo")->serial - 1);
    ASSERT_NE(before, nullptr);
    const struct {
        Player* owner;
        std::set<int32_t> hulls;
        const char* computer;
    } cases[] = {{human, {4, 5}, "BiCo"}, {computer, {1, 2, 3, 4}, before->Code()}};
    for (const auto& c : cases) {
        PirateRaid* const site = ResourceSite(c.owner->id);
        ASSERT_NE(site, nullptr);
        std::set<int32_t> seen;
        for (int32_t n = 0; n < 40; ++n) {
            Starship* const pirate = NewPirate(site);
            ASSERT_NE(pirate, nullptr);
            EXPECT_EQ(pirate->owner, 0);
            seen.insert(pirate->hullClass);
            EXPECT_GE(pirate->resourcesAboard, 10);
            EXPECT_LE(pirate->resourcesAboard, 209);
            EXPECT_EQ(pirate->crew[PersonnelUnskilled], 20 + 5 * pirate->hullClass);
            EXPECT_TRUE(HasInstalledItem(pirate->componentSet.get(), c.computer)) << c.computer;
            if (c.owner == computer) EXPECT_FALSE(HasInstalledItem(pirate->componentSet.get(), "BiCo"));
            int32_t x = 0, y = 0;
            pirate->GetPosition(&x, &y);
            EXPECT_EQ(x, GetStarRecord(site->star)->x + 8192 - 500);
        }
        EXPECT_EQ(seen, c.hulls) << (c.owner == human ? "human" : "computer");
    }
    // A site with a pirate keeps it.
    PirateRaid* const site = ResourceSite(computer->id);
    Starship* const first = NewPirate(site);
    FitPirateShip(site, nullptr);
    EXPECT_EQ(site->pirate.Get(), first);
}

// The technology comes from the first civilization, from a random id on, ranked before the site's
// owner (any other when the owner is unranked), else from the owner. Each civilization is told
// apart by the computer it gives: its best for the human, the one before for a computer. The
// weapons are the source's pirate picks.
TEST_F(DealerGame, APirateTakesTheTechnologyOfACivilizationRankedBeforeTheOwner) {
    SetComputerSkill(4);
    ChallengingPirates = 0;
    Player* const human = GetPlayer(HumanPlayerId);
    Player* const owner = GetPlayer(ids[0]);
    Player* const b = GetPlayer(ids[1]);
    Player* const c = GetPlayer(ids[2]);
    const struct {
        Player* player;
        const char* best;
        const char* given;
    } computers[] = {{human, "ElCo", "ElCo"}, {owner, "BiCo", "OpCo"}, {b, "SuCo", "BiCo"}, {c, "DiCo", "SuCo"}};
    for (const auto& k : computers) {
        for (const char* code : {"ElCo", "OpCo", "BiCo", "SuCo", "DiCo"}) Know(k.player, code, ItemUnknown);
        Know(k.player, "ElCo", ItemKnown);
        Know(k.player, k.best, ItemKnown);
        ASSERT_STREQ(BestComputerCode(k.player), k.best);
    }
    const auto givenBy = [&](const ComponentSet* set) -> const Player* {
        for (const auto& k : computers)
            if (HasInstalledItem(set, k.given)) return k.player;
        return nullptr;
    };
    PirateRaid* const site = ResourceSite(owner->id);
    ASSERT_NE(site, nullptr);
    const struct {
        const char* what;
        int32_t ranks[4];  // human, owner, b, c
        std::set<const Player*> sources;
    } cases[] = {
        {"the owner unranked", {0, 0, 0, 0}, {human, b, c}},
        {"one ranked before the owner", {3, 2, 1, 3}, {b}},
        {"none ranked before the owner", {2, 1, 3, 1}, {owner}},
    };
    for (const auto& k : cases) {
        for (int32_t i = 0; i < 4; ++i) computers[i].player->strengthRank = static_cast<uint8_t>(k.ranks[i]);
        std::set<const Player*> sources;
        for (int32_t n = 0; n < 40; ++n) {
            Starship* const pirate = NewPirate(site);
            ASSERT_NE(pirate, nullptr) << k.what;
            const Player* const source = givenBy(pirate->componentSet.get());
            ASSERT_NE(source, nullptr) << k.what;
            sources.insert(source);
            // Every weapon is one the source's pirate pick gives, or the pack rockets of none.
            std::set<std::string> picks{"PaRo"};
            for (int32_t draw = 0; draw < 400; ++draw)
                if (const char* const pick = PickPirateComponent(source->research.get())) picks.insert(pick);
            ComponentSet* const set = pirate->componentSet.get();
            for (int32_t i = 0; i < GetComponentCount(set); ++i) {
                const TechnologyItem* const type = ComponentType(*GetComponent(set, i));
                if (type && std::strcmp(type->CategoryName(), "Weapon") == 0)
                    EXPECT_TRUE(picks.count(type->Code())) << k.what << ": " << type->Code();
            }
        }
        EXPECT_EQ(sources, k.sources) << k.what;
    }
}

}  // namespace
