/*
 * Gives a raid site its pirate, either by moving a ship that already exists or by building one. A
 * new ship gets its hull class from the system owner's best hull and the computer skill tier, then
 * its components from a technology source that may be a different player. Components go in one
 * after another, basics first and random picks after them, so the order decides what gets the
 * space. Nearly every step draws random numbers, so two pirates for the same owner can differ
 * widely.
 */
#include "players/pirate_fitting.h"

#include <algorithm>
#include <cstring>

#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "engine/random.h"
#include "galaxy/race_profiles.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/personnel.h"
#include "galaxy/starship_experience.h"
#include "players/pirate_raids.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "shell/new_game_settings.h"
#include "technology/component_candidates.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

namespace {

// How far inside the system's edge a pirate arrives.
constexpr int32_t ArrivalInset = 500;
constexpr int32_t SystemHalfWidth = 8192;

// A missing code, or one that is not a hull, counts as class 0.
int32_t HullValue(const char* code) {
    const auto* const hull = dynamic_cast<const HullType*>(code ? FindTechnologyItem(code) : nullptr);
    return hull ? hull->hullClass : 0;
}

// The source here is the system's owner. With no owner, tier 1 gives class 0 to 3. A computer
// owner whose best class is 4 meets classes 1 to 4, because up to 3 is taken off.
int32_t NewHullClass(const Player* source, int32_t tier) {
    if (!source) return Random(tier * 2 + 2);
    int32_t found = 0;
    const int32_t value = HullValue(BestTechOfKind(source, "ScSh", &found));
    if (!source->human || ChallengingPirates)
        return std::clamp(value - Random(4) + (source->human && tier != 0 ? 1 : 0), 0, 5);
    // A human owner without the ChallengingPirates setting meets a hull at least equal to its
    // best: with class 3 and tier 1 the result is 3 to 5.
    return std::min(value + Random(tier + 2), 5);
}

void Install(Starship* ship, const char* code) {
    // A source that lacks the technology passes null, and that component is simply left out.
    if (code) AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0);
}

// Fighters (other than the defence fighter) and assault pods install themselves.
void InstallPick(Starship* ship, const char* code) {
    const TechnologyItem* const type = code ? FindTechnologyItem(code) : nullptr;
    if (!type) return;
    const char* const kind = type->ClassName();
    if ((std::strcmp(kind, "Fighter") == 0 && std::strcmp(code, "DfFi") != 0) || std::strcmp(kind, "Assault") == 0)
        type->InstallOnUnitAt(ship, 0);
    else
        Install(ship, code);
}

// A computer source keeps its best computer to itself: the pirate gets the one before it.
const char* PirateComputer(const Player* source, bool humanSource) {
    const char* const code = BestComputerCode(source);
    // "ElCo" is given as it is; any other code is stepped back by one serial in the item table.
    if (humanSource || !code || std::strcmp(code, "ElCo") == 0) return code;
    const TechnologyItem* const item = FindTechnologyItem(code);
    const TechnologyItem* const before = item ? TechnologyItemByIndex(item->serial - 1) : nullptr;
    return before ? before->Code() : code;
}

// Pirates arm themselves from a civilization ranked before the system's owner (from any when the
// owner is unranked), the first met from a random id on; the owner's own otherwise.
const Player* TechnologySource(const Player* owner) {
    const int32_t ids = GetPlayerIdLimit() - 1;
    if (ids < 1) return owner;
    const int32_t start = 1 + Random(ids);
    for (int32_t step = 0; step < ids; ++step) {
        // The ids are walked in a circle from the random start, leaving out id 0. With seven ids
        // and a start of 5 the order is 5, 6, 7, 1, 2, 3, 4.
        const Player* const other = GetPlayer(1 + (start - 1 + step) % ids);
        if (!other || other == owner) continue;
        if (owner->strengthRank == 0 || other->strengthRank < owner->strengthRank) return other;
    }
    return owner;
}

void FitComponents(Starship* ship, const Player* source, int32_t h, int32_t tier, bool humanSource) {
    const char* const generator = BestGeneratorCode(source);
    Install(ship, generator);
    Install(ship, generator);
    Install(ship, BestDriveCode(source));
    Install(ship, PirateComputer(source, humanSource));
    Install(ship, "Self");
    // A human source at tier 2 with a hull above class 0 gives 2 + 1 + 1 = 4 picks.
    const int32_t picks = tier + 1 + (humanSource && h != 0 ? 1 : 0);
    for (int32_t i = 0; i < picks; ++i) {
        const char* const pick = PickPirateComponent(source->research.get());
        InstallPick(ship, pick ? pick : "PaRo");
    }
    // An unranked computer source of age 0 gets the extra step below only by chance, 60 in a
    // hundred at tier 1.
    const bool young = source->strengthRank == 0 && source->age == 0;
    if (!young || humanSource || RandomPercent() < (tier + 2) * 20) {
        const int32_t m = humanSource ? 2 : 1;
        int32_t found = 0;
        const char* const armor = BestTechOfKind(source, "CeAr", &found);
        // Drawn once, so each round that chooses it installs two more of the same component. A
        // round that chooses armor installs one piece.
        const char* const pick = WeightedRandomPick(source->research.get());
        for (int32_t i = 0; i < m; ++i) {
            if (pick && (!armor || Random(2) == 0)) {
                InstallPick(ship, pick);
                InstallPick(ship, pick);
            } else if (armor) {
                Install(ship, armor);
            }
        }
    }
    if (humanSource && h != 0) Install(ship, generator);
}

}  // namespace

void FitPirateShip(PirateRaid* site, SpaceObject* ship) {
    // Get reads a freed pirate as none, so a site whose pirate object is gone can be filled again.
    if (!site || site->pirate.Get()) return;
    int32_t x = 0, y = 0;
    if (const StarRecord* const record = GetStarRecord(site->star)) {
        // The pirate arrives 8192 - 500 = 7692 east of the star's own position.
        x = record->x + SystemHalfWidth - ArrivalInset;
        y = record->y;
    }
    if (ship) {
        if (Navigator* const navigator = ship->navigator.get()) {
            navigator->nextX = x;
            navigator->nextY = y;
            // The new position is committed before the stop, so the ship comes to rest at the site
            // instead of flying on.
            NavigatorCommitMove(navigator);
            NavigatorStop(navigator, ship);
        }
        site->pirate.Set(ship);
        return;
    }
    const Player* const owner = GetPlayer(StarSystemOwner(GetStarSystem(site->star)));
    const int32_t tier = ComputerSkillTier(0);
    const int32_t h = NewHullClass(owner, tier);
    const Player* const dealer = GetPlayer(0);
    Starship* const pirate = StarshipInit("Pirate", 0, site->star, x, y, h,
                                          static_cast<uint16_t>(RaceProfileShipIcons(dealer ? dealer->raceProfile : 0)), 0);
    pirate->resourcesAboard = static_cast<uint16_t>(Random(200) + 10);
    // A hull of class 3 adds 20 + 15 = 35 people.
    pirate->crew[PersonnelUnskilled] += 20 + 5 * h;
    StarshipResetCombatExperience(pirate);
    // Without an owner, or from a source without research (the Dealer's), the hull stays bare.
    const Player* const source = owner ? TechnologySource(owner) : nullptr;
    // With ChallengingPirates a human source is fitted by the computer's rules: the lesser
    // computer, one pick fewer and a single armor round.
    if (source && source->research) FitComponents(pirate, source, h, tier, source->human && !ChallengingPirates);
    site->pirate.Set(pirate);
}
