/*
 * Works through the pirate raid sites once a month on behalf of player 0. DealerPeriodicUpdate
 * compares the dealer's updateMark with the month boundary and, when a new month has begun, runs
 * MonthlySites. That first tallies sites, pirates and freighters per star owner, then spends a
 * small budget on the sites in list order. The tallies live for one call and are raised as
 * placements are made, so later sites see the earlier ones.
 */
#include "players/dealer.h"

#include <algorithm>
#include <memory>

#include "shell/calendar.h"
#include "engine/random.h"
#include "command/mission_targets.h"
#include "galaxy/freighter.h"
#include "galaxy/star_systems.h"
#include "players/hostility.h"
#include "players/pirate_fitting.h"
#include "players/pirate_raids.h"
#include "players/player_update.h"
#include "players/relations.h"
#include "shell/new_game_settings.h"

Dealer::Dealer(int32_t speakerStyle) : Player(0, 0, speakerStyle, 0, 1) {}

Dealer::~Dealer() { ClearPirateRaids(); }

void Dealer::PeriodicUpdate() { DealerPeriodicUpdate(this); }

Dealer* DealerInit(int32_t speakerStyle) {
    auto dealer = std::make_unique<Dealer>(speakerStyle);
    Dealer* const made = dealer.get();
    AdoptPlayer(std::move(dealer));
    return made;
}

namespace {

// Some civilization other than o is arming pirates against it.
bool PiratesArmedAgainst(int32_t o) {
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const p = GetPlayer(id);
        if (id != o && p && p->relations && GetRelationItem(p->relations.get(), o) > 0) return true;
    }
    return false;
}

void MonthlySites() {
    const int32_t total = PirateRaidCount();
    const int32_t homes = PirateHomeSiteCount();
    // Half of the sites that are not homes, but at least 1 if there are any: 7 sites with 3 homes
    // give 2, and a single such site gives 1 instead of 0.
    int32_t half = (total - homes) >> 1;
    if (half == 0) half = total - homes;
    const int32_t freightersNoted = PirateFreighterCount;
    int32_t budget = 2;
    int32_t sites[MaxPlayerIds] = {}, pirated[MaxPlayerIds] = {}, freighted[MaxPlayerIds] = {};
    auto ownerOf = [](const PirateRaid* site) { return StarSystemOwner(GetStarSystem(site->star)); };
    auto counted = [](int32_t o) { return o >= 0 && o < MaxPlayerIds; };
    for (int32_t n = 0; n < total; ++n) {
        PirateRaid* const site = PirateRaidAt(n);
        const int32_t o = ownerOf(site);
        if (!counted(o)) continue;
        ++sites[o];
        if (site->pirate.Get()) ++pirated[o];
        if (!site->freighter) continue;
        ++freighted[o];
        const Player* const owner = GetPlayer(o);
        auto* const freighter = AsFreighter(site->freighter);
        if (site->homeFlag && owner && freighter && freighter->type < owner->bestFreighterLevel)
            freighter->SetNumber(owner->bestFreighterLevel);
    }
    const int32_t tier = ComputerSkillTier(0);
    const bool gentle = ChallengingPirates != 0;
    const int32_t chance = (tier + 1) * (gentle ? 8 : 12);
    // Stops as soon as the budget is spent, so sites further down the list do not age in that
    // month.
    for (int32_t n = 0; n < PirateRaidCount() && budget > 0; ++n) {
        PirateRaid* const site = PirateRaidAt(n);
        const int32_t o = ownerOf(site);
        const Player* const owner = counted(o) ? GetPlayer(o) : nullptr;
        if (!owner) continue;
        if (!site->freighter && ++site->monthsWithoutFreighter > 24) {
            const bool targeted = StarSystemTargetedCount(site->star) != 0;
            const bool wanted =
                site->homeFlag || freightersNoted - homes < half || targeted || freighted[o] == 0;
            // The owner's freighter share must be under 30 percent: 2 of 10 passes, while 3 of 10
            // needs a targeted star and a lucky roll. The first pass counted this site, so
            // sites[o] is at least 1 and can divide.
            if (wanted && (freighted[o] * 100 / sites[o] < 30 || freighted[o] == 0 || (targeted && Random(3) == 0))) {
                PlaceSiteFreighter(site);
                ++freighted[o];
                --budget;
            } else {
                site->monthsWithoutFreighter = 0;
            }
        }
        if (owner->cash > 999 && site->homeFlag == 0 && !site->pirate.Get() && RandomPercent() < chance) {
            ++site->raidAge;
            // 40 sites give 6, cut to 5, or 4 when gentle; 4 sites give 0, which the next line
            // lifts to 1.
            int32_t cap = std::min(sites[o] * (gentle ? 10 : 15) / 100, 5);
            if (sites[o] != 0) cap = std::max(cap, 1);
            if (site->raidAge > 300 && pirated[o] < cap) {
                if (!IsTargetedByOthers(0, site->star) && (Random(2) == 1 || PiratesArmedAgainst(o))) {
                    FitPirateShip(site, nullptr);
                    ++pirated[o];
                    --budget;
                } else {
                    site->raidAge = 0;
                }
            }
        }
    }
}

}  // namespace

void DealerPeriodicUpdate(Player* dealer) {
    if (!dealer) return;
    // The mark jumps to the current boundary, so the sites are worked through once however many
    // months have passed.
    if (dealer->updateMark < GetMonthBoundary()) {
        dealer->updateMark = GetMonthBoundary();
        MonthlySites();
    }
    PruneOpponentTargets(dealer);
    ExpireBlockedHailers(dealer);
}
