/*
 * Holds the raid sites in one list sorted by star and finds them by binary search. Each record is
 * allocated on its own, so a pointer to a site stays valid while others are added or removed,
 * until that site itself goes. The records only refer to worlds, freighters and pirates and own
 * none of them, so a freighter being deleted has to be reported here. A pirate moves between sites
 * by leaving the old record first and being placed at the new one by FitPirateShip.
 */
#include "players/pirate_raids.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "command/commander.h"
#include "galaxy/freighter.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/pirate_fitting.h"
#include "players/players.h"

uint16_t PirateFreighterCount = 0;

SpaceObject* SitePirateRef::Get() const {
    // The pointer is compared with what the registry holds under the serial before it is handed
    // out, so a stale address is not followed.
    return object && ObjectBySerial(serial) == object ? object : nullptr;
}

void SitePirateRef::Set(SpaceObject* pirate) {
    object = pirate;
    serial = pirate ? pirate->serial : 0;
}

namespace {

std::vector<std::unique_ptr<PirateRaid>> gSites;  // sorted by star
int32_t gHomeSites = 0;

// Gives the first site at or after the star, so callers must still compare the star. With sites 3,
// 7 and 9, asking for 5 gives 7 and asking for 10 gives the end.
std::vector<std::unique_ptr<PirateRaid>>::iterator LowerBound(int32_t star) {
    return std::lower_bound(gSites.begin(), gSites.end(), star,
                            [](const std::unique_ptr<PirateRaid>& r, int32_t s) { return r->star < s; });
}

}  // namespace

void PirateRaidAdd(int32_t star, SpaceObject* world, int32_t homeFlag, SpaceObject* pirate) {
    const auto at = LowerBound(star);
    // A second site for the same star is ignored whole: the first keeps its world, flag and
    // pirate.
    if (at != gSites.end() && (*at)->star == star) return;
    auto site = std::make_unique<PirateRaid>();
    site->star = static_cast<int16_t>(star);
    site->homeFlag = static_cast<int16_t>(homeFlag);
    site->world = world;
    site->pirate.Set(pirate);
    gSites.insert(at, std::move(site));
    if (homeFlag) ++gHomeSites;
    NoteGalaxyChange();
}

void PirateRaidRemove(int32_t star, SpaceObject** pirateOut) {
    const auto at = LowerBound(star);
    // Without a site pirateOut is left untouched, so the caller must set it beforehand.
    if (at == gSites.end() || (*at)->star != star) return;
    if ((*at)->homeFlag) --gHomeSites;
    if (pirateOut) *pirateOut = (*at)->pirate.Get();
    // The record goes first: the retiring freighter may ask for its site again.
    std::unique_ptr<PirateRaid> site = std::move(*at);
    gSites.erase(at);
    RetireSiteFreighter(site.get());
    NoteGalaxyChange();
}

PirateRaid* GetPirateRaid(int32_t star) {
    const auto at = LowerBound(star);
    return at != gSites.end() && (*at)->star == star ? at->get() : nullptr;
}

SpaceObject* PirateRaidShip(int32_t star) {
    const PirateRaid* const site = GetPirateRaid(star);
    SpaceObject* const pirate = site ? site->pirate.Get() : nullptr;
    if (!IsLiveObject(pirate) || !pirate->commander) return nullptr;
    // Mission 3 is a pirate on its way out.
    return pirate->commander->alertFlag == 0 && pirate->commander->mission != 3 ? pirate : nullptr;
}

PirateRaid* PirateRaidAt(int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < gSites.size() ? gSites[static_cast<size_t>(n)].get() : nullptr;
}

int32_t PirateRaidCount() { return static_cast<int32_t>(gSites.size()); }
int32_t PirateHomeSiteCount() { return gHomeSites; }

void ClearPirateRaids() {
    gSites.clear();
    gHomeSites = 0;
    PirateFreighterCount = 0;
}

bool ReplacePirateRaids(const std::vector<PirateRaid>& sites) {
    // The order is checked before anything is cleared, which is what leaves the running sites
    // intact on refusal. Equal neighbours such as 4, 4 are refused too, as the searches count on
    // one site per star.
    for (size_t i = 1; i < sites.size(); ++i)
        if (sites[i - 1].star >= sites[i].star) return false;
    gSites.clear();
    gHomeSites = 0;
    for (const PirateRaid& site : sites) {
        gSites.push_back(std::make_unique<PirateRaid>(site));
        if (site.homeFlag) ++gHomeSites;
    }
    return true;
}

void PlaceSiteFreighter(PirateRaid* site) {
    if (!site || site->freighter) return;
    auto* const world = dynamic_cast<World*>(site->world);
    if (!IsLiveObject(world)) return;
    const Player* const owner = GetPlayer(StarSystemOwner(GetStarSystem(site->star)));
    // Without an owner the freighter gets level 0. The count rises only when one was really
    // allocated.
    site->freighter = AllocFreighter(site->star, world, owner ? owner->bestFreighterLevel : 0);
    if (site->freighter) ++PirateFreighterCount;
}

void RetireSiteFreighter(PirateRaid* site) {
    if (!site || !site->freighter) return;
    RetireFreighter(AsFreighter(site->freighter));
    site->freighter = nullptr;
    if (PirateFreighterCount) --PirateFreighterCount;
}

void PirateRaidFreighterStrayed(int32_t star) {
    PirateRaid* const site = GetPirateRaid(star);
    // A home site keeps its stray freighter, and so does a site whose freighter has a nonzero
    // displayState.
    if (site && site->homeFlag == 0 && site->freighter && site->freighter->displayState == 0) RetireSiteFreighter(site);
}

void ForgetSiteFreighter(const SpaceObject* freighter) {
    // Only the reference is dropped here; retiring the freighter would be wrong while it is being
    // deleted.
    for (const auto& site : gSites)
        if (freighter && site->freighter == freighter) {
            site->freighter = nullptr;
            if (PirateFreighterCount) --PirateFreighterCount;
        }
}

int32_t PirateRaidNextTarget(int32_t star) {
    PirateRaid* const from = GetPirateRaid(star);
    if (!from) return -1;
    SpaceObject* const pirate = from->pirate.Get();
    if (!IsLiveObject(pirate)) return -1;
    // The owner is that of the system the pirate is in now, which need not be the system of its
    // site.
    const int32_t owner = StarSystemOwner(GetStarSystem(pirate->GetStarIndex()));
    if (!GetPlayer(owner)) return -1;
    PirateRaid* chosen = nullptr;
    for (const auto& site : gSites) {
        // An age of 12 is not yet enough, 13 is. The pirate's own site drops out because it still
        // has its pirate.
        if (site->homeFlag != 0 || site->pirate.Get() || site->raidAge <= 12) continue;
        if (StarSystemOwner(GetStarSystem(site->star)) != owner || IsTargetedByOthers(0, site->star)) continue;
        // Only a greater age replaces the choice, so among equals the lowest star wins.
        if (!chosen || site->raidAge > chosen->raidAge) chosen = site.get();
    }
    if (!chosen) return -1;
    // The old site lets go only once a target is found, so a result of -1 changes nothing.
    // Clearing it before the move keeps the pirate from being recorded at two sites.
    from->pirate.Set(nullptr);
    from->raidAge = 0;
    FitPirateShip(chosen, pirate);
    return chosen->star;
}

void PirateRaidClear(int32_t star) {
    PirateRaid* const site = GetPirateRaid(star);
    if (!site) return;
    site->pirate.Set(nullptr);
    site->raidAge = 0;
}

int32_t PlayerFreighterCount(const Player* player) { return player ? PtrListCount(&player->freighters) : 0; }
