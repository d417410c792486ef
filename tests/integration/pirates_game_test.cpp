// Thirty years of a 150-star galaxy of 8 civilizations played by the computer through the real
// frame and update: at every date unit the Dealer's sites stand sorted, one a star, with counters
// that match them, freighters that are live or none and pirates that read as the Dealer's
// starships at resource sites or as none; the computer players are set at war.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../bench/long_game.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "players/pirate_raids.h"
#include "players/players.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "shell/calendar.h"
#include "support/headless.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();

// The first fault of the site list, empty when it holds.
std::string SiteFault() {
    int32_t freighters = 0, homes = 0;
    for (int32_t i = 0; i < PirateRaidCount(); ++i) {
        const PirateRaid* const site = PirateRaidAt(i);
        if (i > 0 && PirateRaidAt(i - 1)->star >= site->star) return "sites out of order at " + std::to_string(i);
        if (site->freighter) {
            ++freighters;
            if (!IsExistingObject(site->freighter) || !IsLiveObject(site->freighter))
                return "a dead freighter at star " + std::to_string(site->star);
        }
        homes += site->homeFlag;
        if (const SpaceObject* const pirate = site->pirate.Get()) {
            if (pirate->owner != 0 || !(pirate->kindFlags & KindPirateShip))
                return "a pirate that is no pirate at star " + std::to_string(site->star);
            if (site->homeFlag) return "a pirate at a home site, star " + std::to_string(site->star);
        }
    }
    if (freighters != PirateFreighterCount) return "the freighter count is off";
    if (homes != PirateHomeSiteCount()) return "the home-site count is off";
    return "";
}

TEST(PiratesGame, ThirtyYearsKeepTheSitesWhole) {
    ASSERT_TRUE(longgame::Boot(Tree));
    ASSERT_TRUE(longgame::UseOwnFolder());
    longgame::Start(longgame::Setup{3, 8, 5454});
    // A young galaxy holds few resource systems and no wars: every civilization's home world
    // takes two unowned systems whose raids are ripe, and the computer players are at war with
    // each other.
    const std::vector<int32_t> civs = longgame::LivePlayers();
    for (const int32_t id : civs) {
        auto* const world = static_cast<World*>(PlayerWorldAt(GetPlayer(id), 0));
        for (int32_t star = 0, taken = 0; star + 1 < GetStarCount() && taken < 2; ++star)
            if (StarSystemOwner(GetStarSystem(star)) == 0 && !GetPirateRaid(star) && GetStarObject(star)) {
                WorldAddStarSystem(world, star, nullptr);
                GetPirateRaid(star)->raidAge = 290;
                ++taken;
            }
        for (const int32_t other : civs)
            if (other != id && id != HumanPlayerId && other != HumanPlayerId) battle::DeclareWar(id, other);
    }
    std::string fault;
    int32_t mostPirates = 0;
    std::string why;
    const uint32_t start = GetCurrentDate();
    const bool played = longgame::PlayUntil(start + 30 * longgame::DateUnitsPerYear, [&](double) {
        if (fault.empty()) fault = SiteFault();
        int32_t pirates = 0;
        for (int32_t i = 0; i < PirateRaidCount(); ++i) pirates += PirateRaidAt(i)->pirate.Get() != nullptr;
        mostPirates = std::max(mostPirates, pirates);
    }, &why);
    std::printf("%d sites, at most %d pirates at once\n", PirateRaidCount(), mostPirates);
    EXPECT_TRUE(played) << why;
    EXPECT_GE(GetCurrentDate(), start + 30 * longgame::DateUnitsPerYear);
    EXPECT_EQ(fault, "");
    EXPECT_GT(mostPirates, 0) << "no pirate was ever placed";
    longgame::End();
    longgame::RemoveOwnFolder();
    Shutdown();
}

}  // namespace
