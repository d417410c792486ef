// Thirty years of a 150-star galaxy of 8 civilizations played by the computer through the real
// frame and update: at every date unit the Dealer's sites stand sorted, one a star, with counters
// that match them, freighters that are live or none and pirates that read as the Dealer's
// starships at resource sites or as none; the computer players take war targets and send ships.
#include <gtest/gtest.h>

#include <string>

#include "../../bench/long_game.h"
#include "command/commander.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "players/pirate_raids.h"
#include "players/players.h"
#include "support/headless.h"

namespace {

const std::string Tree = QUORVANE_INSTALL_TREE;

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

// Some computer player has ships registered on its war target's mission.
bool ShipsOnAWarTarget() {
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const p = GetPlayer(id);
        if (!p || p->warTargetSystem == 0 || !p->missionTargets) continue;
        if (MissionTargetUnitCount(FindMissionTargetEntry(p->missionTargets.get(), p->warMissionKind,
                                                          p->warTargetSystem - 1)) > 0)
            return true;
    }
    return false;
}

TEST(PiratesGame, ThirtyYearsKeepTheSitesWholeAndWarsGetShips) {
    ASSERT_TRUE(longgame::Boot(Tree));
    ASSERT_TRUE(longgame::UseOwnFolder());
    longgame::Start(longgame::Setup{3, 8, 5454});
    std::string fault;
    bool wars = false;
    int32_t mostPirates = 0;
    std::string why;
    const bool played = longgame::PlayUntil(30 * longgame::DateUnitsPerYear, [&](double) {
        if (fault.empty()) fault = SiteFault();
        wars = wars || ShipsOnAWarTarget();
        int32_t pirates = 0;
        for (int32_t i = 0; i < PirateRaidCount(); ++i) pirates += PirateRaidAt(i)->pirate.Get() != nullptr;
        mostPirates = std::max(mostPirates, pirates);
    }, &why);
    EXPECT_TRUE(played) << why;
    EXPECT_EQ(fault, "");
    EXPECT_TRUE(wars) << "no computer player sent ships against its war target";
    EXPECT_GT(mostPirates, 0) << "no pirate was ever placed";
    longgame::End();
    longgame::RemoveOwnFolder();
    Shutdown();
}

}  // namespace
