/*
 * Decides what a player's worlds build next and leaves the choice as a pending order on one world.
 * AiPlanWorldBuilds is the hub: the weight helpers fill numbered slots of one BuildChoice, a
 * weighted draw picks a slot, and the step for that slot places the order. When nothing comes of
 * it, a new route may be tried instead. A colony goes through two stages: AiPlanColonization
 * stores a target on the player, and a later draw here orders the ship for it. A world counts as
 * free only while its pendingItem is null, and the ManualFor checks keep orders away from a human
 * player who has not handed that work over.
 */
#include "players/world_builds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/mines.h"
#include "command/commander.h"
#include "command/missions.h"
#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/colony_ship.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/colony_targets.h"
#include "players/fleet_strength.h"
#include "players/player_artifacts.h"
#include "players/player_technology.h"
#include "players/player_update.h"
#include "players/relations.h"
#include "players/unit_decision.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/new_game_settings.h"
#include "shell/tips.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "players/players.h"

namespace {

// The world stars of the last gathering, kept so that gathering allocates nothing once warm.
std::vector<WorldStar> gWorldStars;

}  // namespace

// Gives 99999 and a null nearest when no world qualifies. A morePeopleThan of 0 or more is an
// exclusive floor: with 50, a world of 50 is skipped and one of 51 counts; a negative value lets
// worlds of any size in. On a tie the earlier world in the list stays.
int32_t NearestWorldDistance(const Player* player, int32_t star, SpaceObject** nearest, int32_t morePeopleThan) {
    int32_t best = 99999;
    if (nearest) *nearest = nullptr;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const world = PlayerWorldAt(player, i);
        if (!world) continue;
        if (morePeopleThan >= 0) {
            const World* const w = PlayerWorldObjectAt(player, i);
            if (!w || w->PopulationCount() <= morePeopleThan) continue;
        }
        const int32_t d = StarDistance(star, world->GetStarIndex());
        if (d < best) {
            best = d;
            if (nearest) *nearest = world;
        }
    }
    return best;
}

// The result is the shared list itself, not a copy: the next gathering clears and refills it, so a
// caller must be done with it by then.
const std::vector<WorldStar>& GatherWorldStars(const Player* player) {
    gWorldStars.clear();
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
        if (const SpaceObject* const world = PlayerWorldAt(player, i)) {
            const int32_t star = world->GetStarIndex();
            gWorldStars.push_back({star, GetStarRecord(star)});
        }
    return gWorldStars;
}

// For testing many stars against the same worlds: the world records were looked up once while
// gathering, and only the record of the asked star is fetched here. An empty list gives 99999.
int32_t NearestWorldDistance(const std::vector<WorldStar>& worldStars, int32_t star) {
    const StarRecord* const record = GetStarRecord(star);
    int32_t best = 99999;
    for (const WorldStar& world : worldStars) {
        // A star off the table is no distance away, as for StarDistance.
        const int32_t d = record && world.record ? StarDistance(*record, star, *world.record, world.star) : 0;
        if (d < best) best = d;
    }
    return best;
}

namespace {

// Costs that depend on who asks read the player from the item context.
int32_t CostFor(const Player* player, const TechnologyItem* item) {
    // A missing item costs 0 and so looks affordable; the callers that go on to order something
    // test the item as well.
    if (!item) return 0;
    // The item context is global, so the old pair is kept and put back; otherwise a cost asked for
    // here would change later costs worked out for someone else.
    const int32_t arg = ItemContextArg, value = ItemContextValue;
    ItemContextArg = ItemContextValue = player->id;
    const int32_t cost = item->Cost();
    ItemContextArg = arg;
    ItemContextValue = value;
    return cost;
}

// The best item of the kind of code, none when the player knows none.
const TechnologyItem* BestItem(const Player* player, const char* code) {
    int32_t found = 0;
    const char* const best = BestTechOfKind(player, code, &found);
    return found && best ? FindTechnologyItem(best) : nullptr;
}

bool Knows(const Player* player, const TechnologyItem* item) {
    // Accepts a null item, so the result of a lookup by code can be passed in without a check of
    // its own.
    return item && player->research && KnowsTechnologyItem(player->research.get(), item->serial);
}

bool KnowsCode(const Player* player, const char* code) { return Knows(player, FindTechnologyItem(code)); }

// A null world fails too, which is why the loops below call this before touching any field.
bool NormalWorld(const World* world) { return world && world->lifeState == LifeNormal; }

int32_t Installed(const World* world) { return world->componentSet ? GetComponentCount(world->componentSet.get()) : 0; }

// A player's only world is exempt from the size test, since nowhere else could build. With more
// worlds, one needs at least 51 people and 5 installed components.
bool BuilderWorld(const Player* player, const World* world) {
    if (!NormalWorld(world) || world->pendingItem) return false;
    return PlayerWorldCount(player) == 1 || (world->PopulationCount() > 50 && Installed(world) > 4);
}

// One installed component weighs as much as four people: 80 people, an output of 30 and 6
// components score 80 + 30 + 24 = 134.
int32_t WorldScore(const World* world) {
    return world->PopulationCount() + WorldProductionOutput(world, 0) + 4 * Installed(world);
}

bool Trait(const Player* player, int32_t bits) { return PersonalityTrait(player->relations.get(), bits) != 0; }

// Stranded ships are left out, so this can be lower than PlayerStarshipCount, even 0 for a player
// that has ships. WarshipWeight works with both numbers.
int32_t ReadyShips(const Player* player) {
    int32_t n = 0;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(player, i);
        if (ship && !IsStranded(ship, ship)) ++n;
    }
    return n;
}

// The 0x80 bit is masked off because it is not part of the count: 0x83 reads as 3.
int32_t GroupCount(const ResearchState* research) {
    return research ? static_cast<int32_t>(research->groupCounter & ~0x80u) : 0;
}

// The planner places orders only where the player lets the computer do that work.
bool ManualFor(const Player* player, uint32_t bit) { return player->human && !AutoPlay && !HasAutomation(player, bit); }

// Wipes the place so that the target of an earlier order cannot carry over. Anything that belongs
// in pendingPlace must therefore be written after this call.
void Order(World* world, const TechnologyItem* item) {
    world->pendingItem = item ? item->Code() : nullptr;
    ClearDestination(world->pendingPlace);
}

// The order comes first because it clears the place filled in below. With a null target the place
// stays cleared.
void OrderAt(World* world, const TechnologyItem* item, SpaceObject* target) {
    Order(world, item);
    Destination& place = world->pendingPlace;
    place.object = target;
    if (target) {
        target->GetPosition(&place.x, &place.y);
        place.star = target->GetStarIndex();
    }
}

// colonyTarget holds the planet index plus one, so that 0 can mean no target: a value of 8 reads
// record 7.
const PlanetRecord* ColonyPlanet(const Player* player) {
    return player->colonyTarget > 0 ? GetPlanetRecord(player->colonyTarget - 1) : nullptr;
}

}  // namespace

// Answers 0 when planning has to wait. One reason is money being kept for an age laboratory, which
// counts only if the computer may do that work. The other is a single normal world with an order
// pending, or with a ship, route or federation law queued: it holds back the whole player, not
// just that world.
int32_t MayPlanBuilds(const Player* player) {
    const bool allowed = AutoPlay || !player->human || HasAutomation(player, 2);
    if (player->research && CanBuildAgeLaboratory(player->research.get()) && player->cash > 1000 &&
        player->balance > 0 && allowed)
        return 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        const World* const world = PlayerWorldObjectAt(player, i);
        if (!NormalWorld(world)) continue;
        if (world->pendingItem || QueueHasItemOfClass(world, "Ship") || CountQueuedItemsWithCode(world, "Rout") ||
            QueueHasItemOfClass(world, "Fed"))
            return 0;
    }
    return 1;
}

// Makes the captains whose patrol leads to this star decide again. Ships on other missions, or
// patrolling elsewhere, keep their orders, and a player not run by the computer is left alone.
void ReassignPatrols(Player* player, int32_t star) {
    if (!player || !IsComputerRun(player)) return;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(player, i);
        const Commander* const captain = ship ? ship->commander.get() : nullptr;
        if (captain && captain->mission == MissionPatrol && captain->destination.star == star)
            PlayerDecideUnit(player, ship, 0);
    }
}

// Drops the stored target before searching, so a result of 0 also means that the earlier target is
// gone. The winner is written to the player as it is found.
int32_t ChooseColonyTarget(Player* player) {
    player->colonyTarget = 0;
    const bool terraform = KnowsCode(player, "Terr");
    // Also the bar that shuts out small planets: a sizeIndex below 3 scores -999 and then loses at
    // least 1 more for its planetType, which is positive here, so it can never pass.
    int32_t best = -999;
    const std::vector<WorldStar>& worldStars = GatherWorldStars(player);
    for (int32_t s = 0; s < GetStarCount() - 1; ++s) {
        StarSystem* const system = GetStarSystem(s);
        const int32_t owner = StarSystemOwner(system);
        // A system the player already owns stays in the running as long as it has no world; one
        // owned by anybody else does not.
        if (!system || (owner && owner != player->id) || (owner == player->id && SystemHasWorld(system))) continue;
        // Far enough from every world to grow a sphere of its own, and within colony range of the
        // nearest, as a colony ship may be sent there.
        int32_t far = -1;
        bool inReach = true;
        const StarRecord* const record = GetStarRecord(s);
        for (const WorldStar& world : worldStars) {
            const int32_t d = record && world.record ? StarDistance(*record, s, *world.record, world.star) : 0;
            if (d < 4) {
                inReach = false;
                break;
            }
            if (far < 0 || d < far) far = d;
        }
        // Despite its name, far is the distance to the nearest world. It is still -1 when there
        // are no worlds, and then no star is accepted.
        if (!inReach || far < 0 || far > player->colonyRange) continue;
        // Within range, farther is better by 10 a step. A system already owned starts 30 lower, so
        // an unclaimed one wins at equal distance and the sphere grows.
        const int32_t base = far * 10 + (owner ? 70 : 100);
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            const SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (!body || !IsLiveObject(body) || std::strcmp(body->GetKindName(), "Planet") != 0) continue;
            const Planet* const planet = static_cast<const Planet*>(body);
            PlanetRecord& r = planet->Record();
            if (r.planetType <= 0 || !planet->CanColonizePlanet(player->id) ||
                !PlanetKnownTo(&r, player->id, -99, 0))
                continue;
            // With a base of 160, a sizeIndex of 4 and a yearlyValue of 8 this gives 160 + 40 - 10
            // = 190.
            int32_t score = r.sizeIndex < 3 ? -999 : base + 5 * r.yearlyValue - 10 * (5 - r.sizeIndex);
            // Without terraforming the planet type costs far more, and extra above 4: type 6 takes
            // off 48 + 30 = 78, turning 190 into 112. With terraforming it takes off only 6.
            if (!terraform) score -= 8 * r.planetType + (r.planetType > 4 ? 5 * r.planetType : 0);
            else score -= r.planetType;
            if (score > best) {
                best = score;
                player->colonyTarget = static_cast<int16_t>(planet->planetIndex + 1);
            }
        }
    }
    return player->colonyTarget;
}

// Returns 1 when the matter is settled, which includes a human player who keeps this work; the
// caller then does not go on to plan a route instead.
int32_t AiBuildStarship(Player* player) {
    if (ManualFor(player, 16)) return 1;
    // An artifact that does the job at some world is tried before anything is bought, and then no
    // order is placed.
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
        if (World* const world = PlayerWorldObjectAt(player, i); NormalWorld(world) && UseArtifactByCode(player, world, "StSh"))
            return 1;
    const TechnologyItem* design = BestItem(player, "ScSh");
    // A fleet of three or more with no light hull left gets the basic ScSh instead of the best
    // design. Nothing changes when the best design is itself one of the two light ones.
    if (design && PlayerStarshipCount(player) > 2 && !HasCode(design, "ScSh") && !HasCode(design, "GbSh")) {
        bool light = false;
        for (int32_t i = 0; i < PlayerStarshipCount(player) && !light; ++i)
            if (const Starship* const ship = AsStarship(PlayerStarshipAt(player, i))) light = ship->hullClass < 2;
        if (!light) design = FindTechnologyItem("ScSh");
    }
    if (!design || CostFor(player, design) > player->cash) return 0;
    const ResearchState* const research = player->research.get();
    // Having met no race, or either of the two research conditions, waives the demand for 5
    // installed components. The floor of 80 people stays.
    const bool relaxed = (player->relations && GetRacesMet(player->relations.get()) == 0) ||
                         (research && (GroupCount(research) != 0 || GetResearchCounterDelta(research) < 4));
    World* chosen = nullptr;
    int32_t best = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = PlayerWorldObjectAt(player, i);
        if (!NormalWorld(world) || world->pendingItem || world->PopulationCount() < 80) continue;
        if (!relaxed && Installed(world) < 5) continue;
        const int32_t score = WorldScore(world);
        // The first world that qualifies is taken whatever its score, and later ones must beat it,
        // so a tie goes to the earlier world.
        if (!chosen || score > best) chosen = world, best = score;
    }
    if (!chosen) return 0;
    Order(chosen, design);
    return 1;
}

// Places the order only; price, trust and philosophy were tested by FederationWeight. A computer
// player needs a world of 51 people and 5 components, while for a human player any free normal
// world will do.
int32_t AiBuildFederationLaw(Player* player) {
    if (player->id == 0) return 0;
    if (ManualFor(player, 2)) return 1;
    World* chosen = nullptr;
    int32_t best = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = PlayerWorldObjectAt(player, i);
        if (!NormalWorld(world) || world->pendingItem) continue;
        if (!player->human && (world->PopulationCount() < 51 || Installed(world) < 5)) continue;
        const int32_t score = WorldScore(world);
        if (!chosen || score > best) chosen = world, best = score;
    }
    const Player* const ally = AllyOf(player->relations.get());
    SpaceObject* allyWorld = nullptr;
    // The law has to be aimed at a world of the ally, so the first live one is taken, and without
    // one no order is given.
    for (int32_t i = 0; ally && i < PlayerWorldCount(ally) && !allyWorld; ++i)
        if (IsLiveObject(PlayerWorldAt(ally, i))) allyWorld = PlayerWorldAt(ally, i);
    const TechnologyItem* const law = FindTechnologyItem("Fed");
    if (!chosen || !allyWorld || !law) return 0;
    OrderAt(chosen, law, allyWorld);
    return 1;
}

// In a system that has a world, that world is the one to lay the mines. For an empty system the
// best-scoring free world of the player does it from afar.
int32_t AiLayMines(Player* player, int32_t star) {
    if (ManualFor(player, 16)) return 1;
    StarSystem* const system = GetStarSystem(star);
    World* chosen = nullptr;
    if (system && SystemHasWorld(system)) {
        SpaceObject* const world = GetSystemWorld(system);
        // The cast to World is valid only for objects of kind 'w'; any other kind leaves chosen
        // null and the call returns 0.
        chosen = world && world->kindLetter == 'w' ? static_cast<World*>(world) : nullptr;
    } else {
        int32_t best = 0;
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            World* const world = PlayerWorldObjectAt(player, i);
            if (!NormalWorld(world) || world->pendingItem || world->PopulationCount() < 51 || Installed(world) < 5)
                continue;
            const int32_t score = WorldScore(world);
            if (!chosen || score > best) chosen = world, best = score;
        }
    }
    const TechnologyItem* const mines = BestItem(player, "NuMn");
    if (!chosen || !mines) return 0;
    Order(chosen, mines);
    // Set after Order, which has just cleared the place.
    chosen->pendingPlace.star = star;
    return 1;
}

// The budget matters only when the human player does this work: -1 runs the search and reports
// whether a route is possible without ordering it, and any other value returns 1 at once. For
// everyone else the limit is the player's cash.
int32_t AiPlanRoutes(Player* player, int32_t budget) {
    const bool manual = ManualFor(player, 2);
    if (manual && budget != -1) return 1;
    // A routePending left by an earlier search skips the draw. Otherwise the search is usually
    // passed over, 85 times in 100, but only 10 in 100 when money is being lost or a claim is
    // wanted.
    if (player->routePending == 0) {
        int32_t skip = 85;
        if (player->balance < 0 || player->claimSystem) skip = 10;
        else if (player->financeFlags) skip = 35;
        if (RandomPercent() < skip) return 0;
    }
    player->routePending = 0;
    bool live = false;
    for (int32_t i = 0; i < PlayerWorldCount(player) && !live; ++i) live = IsLiveObject(PlayerWorldAt(player, i));
    if (!live) return 0;
    const bool wary = player->relations && GetHostileCount(player->relations.get()) > 0;
    World* bestWorld = nullptr;
    int32_t bestStar = -1, best = 0;
    for (int32_t s = 0; s < GetStarCount() - 1; ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (!system || !StarSystemKnownTo(system, player->id) || !StarSystemExploredBy(system, player->id, -99) ||
            StarSystemOwner(system) || StarSystemTimeLeft(system))
            continue;
        // Set as soon as one system is open to a route, even if no world turns out to reach or
        // afford it, so that the next call searches again without the draw.
        player->routePending = 1;
        const int32_t value = StarSystemValue(system, 1, 0);
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            World* const world = PlayerWorldObjectAt(player, i);
            if (!world || !IsLiveObject(world)) continue;
            const int32_t d = StarDistance(world->GetStarIndex(), s);
            // A route needs more cash than 10 for each unit of distance: at distance 12 the player
            // must hold over 120.
            if (d * 10 >= player->cash || d > player->routeRange) continue;
            // A value of 20 at distance 12 scores 60 + 500 - 48 = 512. A world with few components
            // and much room to grow loses 150 for each, down to 212.
            int32_t score = value * 3 + 500 - 4 * d;
            const bool small = Installed(world) < 5;
            const bool thin = world->PopulationCount() < world->PopulationCapacity() - 50;
            if (small) score -= 150;
            if (thin) score -= 150;
            // With hostile players about, a world that is both poorly equipped and underpopulated
            // is not used at all.
            if (wary && small && thin) continue;
            if (!bestWorld || score > best) bestWorld = world, best = score, bestStar = s;
        }
    }
    if (!bestWorld) return 0;
    if (manual) return 1;
    if (player->human && AreTipsOn()) QueueTip(102, 1);
    Order(bestWorld, FindTechnologyItem("Rout"));
    Destination& place = bestWorld->pendingPlace;
    place.star = bestStar;
    if (const StarRecord* const record = GetStarRecord(bestStar)) place.x = record->x, place.y = record->y;
    // The claim is met by this order; left set, it would keep raising the weight of option 1 in
    // AiPlanWorldBuilds.
    player->claimSystem = 0;
    return 1;
}

namespace {

// The index into w is the option number in the switch of AiPlanWorldBuilds: 0 warship, 1 no build,
// 2 federation law, 3 mines, 4 jump gate, 5 dock, 6 city, 7 colony. The two must be kept in step.
// The other fields carry the world or place found while weighing, so that the order goes exactly
// there.
struct BuildChoice {
    int32_t w[8] = {};
    World* gateWorld = nullptr;
    World* dockWorld = nullptr;
    // Tells a world's first dock from an upgrade; only a first dock has its weight raised to 500
    // before the draw.
    bool dockIsNew = false;
    World* cityWorld = nullptr;
    World* colonyWorld = nullptr;
    const PlanetRecord* colonyPlanet = nullptr;
    int32_t mineSystem = -1;
};

// Weighs 0 unless there is an ally with trust of at least 90 and the same philosophy, and the law
// is known and costs less than the cash in hand.
int32_t FederationWeight(Player* player, int32_t hostile, int32_t humanTarget) {
    Relations* const relations = player->relations.get();
    const int32_t allyId = GetAllyId(relations);
    const Player* const ally = GetPlayer(allyId);
    if (!ally || !CanAffordAllyAction(player) || !ShouldBuildFederationLaw(player, allyId) ||
        TrustPercent(relations, allyId) < 90 || !SamePhilosophy(relations, allyId))
        return 0;
    const int32_t lawIndex = FederationLawIndex();
    const TechnologyItem* const law = lawIndex >= 0 ? TechnologyItemByIndex(lawIndex) : nullptr;
    const bool knows = Knows(player, law);
    const bool ready = knows && AllyFederationReady(player);
    if (!knows || CostFor(player, law) >= player->cash) return 0;
    // The law is drawn with a chance of one in dice, and each favourable fact halves it: 10 goes
    // to 5, 2 and then 1.
    int32_t dice = hostile ? 10 : 6;
    if (Knows(ally, law)) dice /= 2;
    if (HasFederationBit(ally->relations.get(), player->id)) dice /= 2;
    if (humanTarget || (player->wealthy && Trait(player, 0x1c38))) dice /= 2;
    // Halving can bring 6 down to 3, 1 and 0, so 1 and below count as certain and Random is not
    // asked for an empty range.
    const bool go = dice <= 1 || Random(dice) == 0;
    // One such order pending on any world is enough for the whole player.
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
        if (const World* const world = PlayerWorldObjectAt(player, i); world && world->pendingItem && HasCode(law, world->pendingItem))
            return 0;
    return go ? (ready ? 1000 : 100) : 0;
}

// A first dock comes before upgrades: the first builder world without one takes the slot, and
// upgrades are looked at only when no such world exists and cash is above 3000.
void DockWeight(Player* player, BuildChoice& c) {
    const TechnologyItem* const dock = BestItem(player, "Por1");
    if (player->cash <= 2000) return;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = PlayerWorldObjectAt(player, i);
        if (BuilderWorld(player, world) && !world->spacedock) {
            c.w[5] = 100;
            c.dockWorld = world;
            c.dockIsNew = true;
            if (player->human && AreTipsOn()) QueueTip(33, 1);
            return;
        }
    }
    if (player->cash <= 3000 || !dock || HasCode(dock, "Por1")) return;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = PlayerWorldObjectAt(player, i);
        if (!BuilderWorld(player, world) || !world->spacedock) continue;
        // The first builder with a dock decides: an upgrade when its dock is older.
        if (world->spacedock->dockType < dock->Code()[3] - '0') {
            // The digit that ends the code is the dock type: when Por3 is the best known, a dock
            // of type 2 is due for an upgrade and one of type 3 is not.
            c.w[5] = 200;
            c.dockWorld = world;
        }
        return;
    }
}

void CityWeight(Player* player, BuildChoice& c) {
    const auto* const city = dynamic_cast<const CityType*>(BestItem(player, "Cit1"));
    const ResearchState* const research = player->research.get();
    // At least 1000 must be left over: a city costing 2500 needs more than 3500 in cash. The cast
    // above gives null for a missing item too, so that case also ends here.
    if (!city || !research || CostFor(player, city) + 1000 >= player->cash) return;
    const int32_t limit = city->level;
    // Takes a level and adds one for the code, so a world at cityLevel 0 asks for open(1), which
    // is Cit2. The step that places the order reaches the same code by adding 2. A serial beyond
    // the state table counts as not open.
    const auto open = [&](int32_t type) {
        char code[8];
        std::snprintf(code, sizeof code, "Cit%d", type + 1);
        const TechnologyItem* const item = FindTechnologyItem(code);
        return item && item->serial < static_cast<int32_t>(research->itemStates.size()) &&
               research->itemStates[static_cast<size_t>(item->serial)] == ItemKnown;
    };
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = PlayerWorldObjectAt(player, i);
        if (!NormalWorld(world) || world->cityLevel >= limit || !open(world->cityLevel + 1) || world->pendingItem ||
            !BuilderWorld(player, world))
            continue;
        c.w[6] = 200;
        c.cityWorld = world;
        if (player->human && AreTipsOn()) QueueTip(34, 1);
        return;
    }
}

// Mines now and then, more rarely for a trading temperament: at a random world ready to lay
// them, or else in one of its freighter-route systems worth guarding.
void MineWeight(Player* player, BuildChoice& c, int32_t tier) {
    int32_t found = 0;
    BestTechOfKind(player, "NuMn", &found);
    if (!found) return;
    // The chance is one in 10 or one in 5, and one in 9 or one in 4 when the tier is not 0.
    const int32_t dice = (Trait(player, 0x25) ? 10 : 5) - (tier != 0 ? 1 : 0);
    if (Random(dice) != 0) return;
    const int32_t worlds = PlayerWorldCount(player);
    World* const world = PlayerWorldObjectAt(player, worlds > 1 ? Random(worlds) : 0);
    if (!world) return;
    const int32_t home = world->GetStarIndex();
    if (LayMinesInSystem(home, player->id) && NormalWorld(world) && !world->pendingItem &&
        world->PopulationCount() > 50 && Installed(world) >= (tier != 0 ? 2 : 5)) {
        c.w[3] = player->playStyle * 20 + 120;
        c.mineSystem = home;
        return;
    }
    const int32_t systems = WorldControlledSystemCount(world);
    // Starting at a random system and wrapping round keeps the first ones from always being mined:
    // with 5 systems and a start of 3 the order is 3, 4, 0, 1, 2.
    const int32_t start = systems > 1 ? Random(systems) : 0;
    for (int32_t k = 0; k < systems; ++k) {
        const Star* const marker = WorldStarSystemStar(world, (start + k) % systems);
        const int32_t star = marker ? marker->GetStarIndex() : -1;
        StarSystem* const system = marker ? GetStarSystem(star) : nullptr;
        if (!system || StarSystemValue(system, 1, 0) <= 9 || !LayMinesInSystem(star, player->id)) continue;
        c.w[3] = player->playStyle * 20 + 100;
        c.mineSystem = star;
        return;
    }
}

// Works down from the most urgent case, and the first that fits returns: no ready ship, no more
// ready ships than worlds, then war for a player with trait 4. Only what is left reaches the
// slower tests of income, research and rival fleets.
int32_t WarshipWeight(Player* player, int32_t hostile, int32_t tier) {
    const int32_t ships = PlayerStarshipCount(player), worlds = PlayerWorldCount(player);
    const int32_t ready = ReadyShips(player);
    const bool computer = !player->human;
    const bool aggressive = computer && tier != 0 && Trait(player, 32);
    if (ships > worlds && aggressive && Random(4) != 0) return 0;
    // The less warlike the playStyle, the later this comes: for style 0 after 100 years, for style
    // 1 after 50, for style 2 from the first year on.
    const bool late = (2 - player->playStyle) * 50 < static_cast<int32_t>(GetYearCount());
    const bool rich = player->wealthy || player->cash > 15000;
    const Player* const first = GetPlayer(1);
    const int32_t firstShips = first ? PlayerStarshipCount(first) : 0;
    int32_t w0 = 0;
    if (ready == 0) return hostile ? 800 : 500;
    // At war, a player of style 1 with trait 4 gets 50 + 400 = 450, or 650 when rich at a tier
    // above 0.
    if (worlds >= ready) {
        if (!hostile) w0 = player->playStyle * 25 + 200;
        else if (!Trait(player, 4)) w0 = player->playStyle * 10 + 300;
        else w0 = player->playStyle * 50 + 400;
        if (rich && tier != 0) w0 += 200;
        // At tier 0 a computer player holds back once it is two ships ahead of player 1: with 5
        // ships against 3 the weight falls to 0.
        if (tier == 0 && computer && w0 && first && firstShips < ships - 1) w0 = 0;
        return w0;
    }
    if (hostile && Trait(player, 4)) {
        if (!rich) w0 = 100;
        else if (computer && tier != 0 && GetAllyId(player->relations.get()) != 1 && first &&
                 firstShips > ships - (tier * 2 - 2))
            w0 = 500;
        else w0 = 150;
        if (tier != 0) w0 += Random(401);
        return w0;
    }
    const ResearchState* const research = player->research.get();
    // From here on another ship must be bearable: income covers expense, the player is rich, or
    // the fleet is still small for the age, at age 1 fewer than 4 ready ships.
    if (!((player->income - player->expense >= 0) || rich || ready < player->age * 2 + 2)) return 0;
    if (!player->relations || !GetRacesMet(player->relations.get()) || GroupCount(research) == 0 ||
        GetResearchCounterDelta(research) <= 4 || !(BestItem(player, "CeAr") || BestItem(player, "LaSc")))
        return 0;
    bool light = false;
    if (player->playStyle < 2 && ready > 1) {
        const TechnologyItem* const hull = BestItem(player, "ScSh");
        const int32_t hullClass = HasCode(hull, "ScSh") ? 0 : HasCode(hull, "GbSh") ? 1 : 3;
        // A player of style 0 or 1 that already has two ready ships waits for a better hull rather
        // than adding more light ones.
        light = (player->playStyle == 0 && hullClass < 2) || (player->playStyle == 1 && hullClass == 0);
    }
    bool strong = false;
    if (!light && Trait(player, 0x824)) {
        int32_t same = 0, other = 0;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
            const Player* const p = GetPlayer(id);
            if (!p) continue;
            const bool side = id == player->id || (GetRelation(player->relations.get(), id, 0) != RelationUnknown &&
                                                   SamePhilosophy(player->relations.get(), id));
            (side ? same : other) += FleetStrength(p, 0);
        }
        // The random part blurs the comparison: with 1000 on the own side against 1300, only draws
        // below 300 out of 500 call for ships, three times in five.
        strong = same + Random(500) < other || (tier != 0 && rich && Trait(player, 4));
    }
    int32_t wanted = 2;
    if (computer && tier != 0 && late && first) {
        wanted = std::max(firstShips, 2);
        if (Random(10) == 0) wanted += tier;
    }
    bool byWisdom = false;
    if (!strong && ready < wanted && research && CurrentWisdomPercent(research) < 70 && Random(4) == 0 && tier != 0 &&
        late)
        strong = byWisdom = true;
    if (strong) {
        w0 = byWisdom || Trait(player, 4096) ? 200 : 100;
        if (rich && tier != 0) w0 += Random(51);
        return w0;
    }
    if (light) return 0;
    const bool behind = tier != 0 && player->id != 1 && first && firstShips > ships;
    // Worlds is not 0 here: the planner runs only for a player with a world.
    const int32_t per = (behind ? (rich ? ready - 1 : ready) : ready + 1) / worlds;
    // Five ships per world is the ceiling. With 5 ready ships and 2 worlds, (5 + 1) / 2 gives 3
    // and a weight of 18; when behind player 1, 5 / 2 gives 2 and a weight of 27 before the
    // extras.
    if (per >= 5) return 0;
    w0 = (5 - per) * 9 + (Trait(player, 4) ? 10 : 0);
    if (rich || behind) {
        w0 += 30;
        if (first && firstShips > 2 * ships) w0 += 200;
        if (behind) w0 += 100;
        if (ships / worlds < (tier != 0 ? 2 : 3)) w0 += 200;
    }
    return w0;
}

// A chosen colony target waits for this draw, once a planning year: at 100, against warships'
// 200-800 and the weight of doing nothing, a world ready to build the ship drew it one year in
// three, and the galaxy filled too slowly for rivals to meet and fight over it.
constexpr int32_t ColonyShipWeight = 300;

// Never starts a colony by itself: without a target already set by AiPlanColonization it leaves
// the slot at 0.
void ColonyWeight(Player* player, BuildChoice& c, bool hasKit) {
    if (!IsComputerRun(player) || player->colonyTarget == 0) return;
    // The stored target may have been taken or outclassed since it was set, so it is chosen
    // afresh; this also overwrites the one on the player.
    if (!ChooseColonyTarget(player)) return;
    const PlanetRecord* const planet = ColonyPlanet(player);
    if (!planet) {
        player->colonyTarget = 0;
        return;
    }
    // The ship is built at the nearest world with people to spare: a queue takes no colony ship
    // from a world of 50 or fewer.
    SpaceObject* nearest = nullptr;
    NearestWorldDistance(player, planet->starIndex, &nearest, 50);
    World* const world = nearest ? static_cast<World*>(nearest) : nullptr;
    const TechnologyItem* const colony = BestItem(player, "Col0");
    if (!NormalWorld(world) || world->pendingItem || QueueHasItemOfClass(world, "Colony")) return;
    // With the InCo artifact in hand the price does not matter; otherwise a colony ship must be
    // known and cost less than the cash.
    if (!hasKit && !(colony && CostFor(player, colony) < player->cash)) return;
    c.w[7] = ColonyShipWeight;
    c.colonyWorld = world;
    c.colonyPlanet = planet;
}

// Must run after WarshipWeight has filled slot 0, which it reads. Even with the money and the
// knowledge, it goes ahead only about one time in three.
void GateWeight(Player* player, BuildChoice& c, int32_t tier) {
    const TechnologyItem* const gate = FindTechnologyItem("JuGa");
    if (ExcludeJumpTechs || player->cash <= 3000 || !Knows(player, gate) || RandomPercent() >= 33) return;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = PlayerWorldObjectAt(player, i);
        if (!NormalWorld(world) || world->pendingItem || world->jumpGate || CostFor(player, gate) >= player->cash ||
            CountQueuedItemsWithCode(world, "JuGa"))
            continue;
        // Never lighter than the warships: at tier 1 the gate weighs 500, but 800 when slot 0
        // holds 800.
        c.w[4] = std::max(300 + tier * 200, c.w[0]);
        c.gateWorld = world;
        return;
    }
}

}  // namespace

// Returns 1 when the drawn option was dealt with, even if a human player keeps that work and no
// order was placed, and otherwise the result of the route attempt.
int32_t AiPlanWorldBuilds(Player* player, int32_t d) {
    if (!player || player->id == 0 || d == 0) return 0;
    // Every option needs a world to build it; a player living on ships alone plans nothing.
    bool hasWorld = false;
    for (int32_t i = 0; i < PlayerWorldCount(player) && !hasWorld; ++i) hasWorld = IsLiveObject(PlayerWorldAt(player, i));
    if (!hasWorld) return 0;
    const int32_t tier = ComputerSkillTier(0);
    const int32_t hostile = GetHostileCount(player->relations.get());
    const Player* const first = GetPlayer(1);
    if (!player->human && player->cash < 1000 && first && player->cash < first->cash && tier == 2) player->cash += 1;
    int32_t humanTarget = 0;
    const Relations* const relations = player->relations.get();
    if (tier != 0 && first && player->id != 1 && GetRelation(relations, 1, 0) != RelationUnknown &&
        GetAllyId(relations) != 1) {
        // Only whether this is 0 matters: FederationWeight halves its dice when it is not. It
        // stays 0 for a player that has not met player 1 or is its ally.
        humanTarget = GetAllyId(first->relations.get());
        if (!humanTarget)
            humanTarget = first->strengthRank || RelationsFlagBits(relations, 1, 248) || Trait(player, 4096) ? 1 : 0;
    }
    BuildChoice c;
    c.w[2] = FederationWeight(player, hostile, humanTarget);
    DockWeight(player, c);
    CityWeight(player, c);
    MineWeight(player, c, tier);
    c.w[0] = WarshipWeight(player, hostile, tier);
    // Asked once and used both for the weight and for carrying out option 7, so that the two agree
    // on whether a ship has to be paid for.
    const bool hasKit = UnitFindArtifact(player, "InCo") != 0;
    ColonyWeight(player, c, hasKit);
    GateWeight(player, c, tier);
    int32_t total = 0;
    for (const int32_t w : c.w) total += w;
    bool placed = false;
    if (total > 0) {
        const int32_t ready = ReadyShips(player);
        bool claim = player->claimSystem != 0;
        // A player far behind in balance claims systems too: with 1000 for player 1, a balance of
        // 900 qualifies, as 1800 is no more than 2000.
        if (!player->human && tier != 0 && ready > 0 && !player->wealthy && first && first->balance > 30 &&
            player->balance * 2 <= first->balance + 1000)
            claim = true;
        // The weight of option 1, which has no case below and so leads on to the route attempt. It
        // is scaled to the rest: with 400 in the other slots it is 800 when money is being lost,
        // drawn two times in three, and 200 or 100 in quieter cases.
        int32_t w1;
        if (ready > 0 && claim && !(hostile && RandomPercent() > 24)) w1 = total;
        else if (ready > 0 && player->balance < 0) w1 = total * 2;
        else if (ready > 0 && !player->wealthy) w1 = total / 2;
        else w1 = total / 4;
        c.w[1] = w1;
        total += w1;
        // Done after option 1 was weighed, so that the raise does not make building nothing
        // likelier too. The total grows by the same difference, since the draw needs it to equal
        // the sum of the slots.
        if (c.w[5] && c.dockIsNew) {
            total += 500 - c.w[5];
            c.w[5] = 500;
        }
        const int32_t r = Random(total);
        int32_t option = 0;
        // Walks the slots until their running sum passes the draw: with 200, 300 and 300 in slots
        // 0, 1 and 7, a draw of 450 stops at slot 1, where the sum is 500.
        for (int32_t sum = 0; option < 8; ++option) {
            sum += c.w[option];
            if (sum > r) break;
        }
        const bool mayOrder = AutoPlay || !player->human || HasAutomation(player, 16);
        switch (option) {
            case 0: {
                int32_t w0 = c.w[0];
                // Winning the draw is not enough for a warship; its weight is also a percentage. A
                // weight of 45 builds 45 times in 100, 180 is halved to 90, and from 200 up it is
                // certain.
                if (w0 > 150) w0 /= 2;
                if (RandomPercent() < w0) placed = AiBuildStarship(player) != 0;
                break;
            }
            case 2: placed = AiBuildFederationLaw(player) != 0; break;
            case 3: placed = AiLayMines(player, c.mineSystem) != 0; break;
            case 4:
                if (mayOrder && c.gateWorld) Order(c.gateWorld, FindTechnologyItem("JuGa"));
                // Counts as placed even when the player has not handed this work over, which keeps
                // a route from being planned in its stead.
                placed = true;
                break;
            case 5:
                if (mayOrder && c.dockWorld) Order(c.dockWorld, BestItem(player, "Por1"));
                placed = true;
                break;
            case 6:
                if (mayOrder && c.cityWorld) {
                    char code[8];
                    std::snprintf(code, sizeof code, "Cit%d", c.cityWorld->cityLevel + 2);
                    Order(c.cityWorld, FindTechnologyItem(code));
                }
                placed = true;
                break;
            case 7:
                if (mayOrder && c.colonyWorld && c.colonyPlanet) {
                    if (!hasKit) {
                        const TechnologyItem* const colony = BestItem(player, "Col0");
                        if (colony && CostFor(player, colony) < player->cash)
                            OrderAt(c.colonyWorld, colony, c.colonyPlanet->object);
                    } else {
                        // The artifact gets its target through player->hook, so the player's own
                        // hook is set aside for the call and put back after it.
                        const Destination saved = player->hook;
                        ClearDestination(player->hook);
                        player->hook.object = c.colonyPlanet->object;
                        player->hook.star = c.colonyPlanet->starIndex;
                        UseArtifactByCode(player, c.colonyWorld, "InCo");
                        player->hook = saved;
                    }
                }
                placed = true;
                break;
            default: break;
        }
    }
    if (placed) return 1;
    // The tier works in opposite directions: from tier 0 to 2 a human player's chance falls from
    // 80 to 60, while a computer player's rises from 60 to 80.
    const int32_t chance = player->human ? (2 - tier) * 10 + 60 : tier * 10 + 60;
    if (RandomPercent() < chance) return AiPlanRoutes(player, player->cash);
    return 0;
}

// Only picks the target and returns 1 when there is a new one, or advice for a human player; the
// ship itself is ordered through ColonyWeight in a later build plan.
int32_t AiPlanColonization(Player* player, int32_t d) {
    if (!player || player->id == 0) return 0;
    const bool manualColony = player->human && !AutoPlay;
    const int32_t tier = ComputerSkillTier(0);
    const bool computer = !player->human;
    if (computer && tier == 0 && Random(8) == 0) return 0;
    int32_t hostile = GetHostileCount(player->relations.get());
    // One or two hostile players are overlooked one time in four, so that a small lasting quarrel
    // does not stop a computer player from expanding for good.
    if (computer && hostile < 3 && Random(4) == 0) hostile = 0;
    // With a target already set, this call only checks that the planet can still be colonized and
    // then returns 0; a new one is looked for on the next call at the earliest.
    if (player->colonyTarget) {
        if (manualColony) return 0;
        const PlanetRecord* const record = ColonyPlanet(player);
        const SpaceObject* const object = record ? record->object : nullptr;
        const bool open = object && object->kindLetter == 'p' &&
                          static_cast<const Planet*>(object)->CanColonizePlanet(player->id);
        if (!open) {
            Star* const star = record ? GetStarObject(record->starIndex) : nullptr;
            // The star claimed for the lost target is given up again, but only if the claim is
            // still this player's own.
            if (star && star->ownerWord == player->id && star->claimed) StarSetOwner(star, 0, 0);
            player->colonyTarget = 0;
        }
        return 0;
    }
    // Fleet per world needs a world: a player on ships alone founds nothing this way.
    const int32_t worlds = PlayerWorldCount(player);
    // One colony at a time: a colony ship already under way blocks the next target.
    if (!d || worlds == 0 || PtrListCount(&player->colonyShips) > 0) return 0;
    const int32_t ships = PlayerStarshipCount(player);
    const bool eager = computer && tier != 0 && player->wealthy && ships > 0 && Random(7) == 0 && hostile == 0;
    const TechnologyItem* const colony = BestItem(player, "Col0");
    int32_t price = CostFor(player, colony);
    // Sets a floor of 3000 on the cash needed, so that a cheap ship does not drain the player. A
    // player with a single world is let off one time in three: at a price of 1800, cash of 2500 is
    // then enough.
    if (price < 3000 && (worlds > 1 || Random(3) != 0)) price = 3000;
    // One starship per world: the warship weight stops a player that has met no race at one more
    // ship than its worlds, so a higher ratio would never be reached.
    if (!eager && ships / worlds < 1) return 0;
    if (hostile != 0 || !(UnitFindArtifact(player, "InCo") != 0 || price < player->cash)) return 0;
    // A human player gets only the advice flag, and no target is chosen for them.
    if (manualColony) {
        ColonyAdviceFlag = 1;
        return 1;
    }
    return ChooseColonyTarget(player) != 0 ? 1 : 0;
}
