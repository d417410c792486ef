/*
 * Keeps a world's people and cities in step. The world's population is the authority, and
 * WorldDistributePopulation adjusts the people in the cities to match it, closing emptied cities
 * and opening others as numbers grow. Retraining moves people between kinds inside that population
 * and leaves its total unchanged; WorldConvertPersonnel and WorldLoseSkills both go through
 * WorldRetrainPersonnel, which does the charging. City placement and the search for a free city
 * work from the same city list.
 */
#include "galaxy/world_personnel.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "players/upkeep_problems.h"
#include "technology/item_types.h"

namespace {

// Compares exact positions, and counts only vessels the given owner can see, so an unseen vessel
// does not make the spot look taken. A null system gives false.
bool VesselStandsAt(const StarSystem* system, int32_t owner, int32_t x, int32_t y) {
    if (!system) return false;
    for (const PtrList* list : {&system->mobile, &system->stationary})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            const SpaceObject* const o = PtrListGetPtr<SpaceObject>(list, i);
            if (!o || !o->IsVessel() || !o->IsVisibleTo(owner)) continue;
            int32_t ox = 0, oy = 0;
            o->GetPosition(&ox, &oy);
            if (ox == x && oy == y) return true;
        }
    return false;
}

// A draw that keeps clear of the other cities is nearly always found at once; this only bounds
// a world whose cities crowd every sector.
constexpr int32_t PlacementDraws = 256;

}  // namespace

// Null or empty when nobody is waiting. WorldConvertPersonnel moves these people into whichever
// world it is next called for.
Personnel* SpareCrew = nullptr;

void WorldAddCity(World* world, City* city) {
    if (world && city) PtrListAppendPtr(&world->cities, city);
}

// Takes the city off the list by its address; the city object itself is not deleted here.
void WorldRemoveCity(World* world, City* city) {
    if (world && city) PtrListRemoveValue(&world->cities, reinterpret_cast<uintptr_t>(city));
}

void WorldSetCityType(World* world, const CityType* type) {
    // Every city type takes the same component places, so the set keeps its size.
    if (world && type) world->cityLevel = static_cast<uint16_t>(type->level);
}

// The kind letter is tested first because the static_cast to World has no check of its own. Null
// tells the caller that nothing was installed.
SpaceObject* CityType::InstallOnUnit(SpaceObject* unit) const {
    if (!unit || unit->kindLetter != 'w') return nullptr;
    WorldSetCityType(static_cast<World*>(unit), this);
    return unit;
}

World* GetHostWorld(const City* city) { return city ? city->world : nullptr; }

// City i of n gets its own slice of the circle: with n 4 a slice is 90 degrees, and city 1 lands
// between 90 and 179. The radius varies from ring to ring + 39. If no draw is clear of the other
// cities, the last one stands, so x and y are set either way.
void WorldPlaceCity(const World* world, int32_t i, int32_t n, int32_t* x, int32_t* y) {
    const int32_t sector = 360 / std::max(n, 1);
    const int32_t ring = PlanetSpriteSize(world->PlanetType()) / 2 - 60;
    int32_t wx = 0, wy = 0;
    world->GetPosition(&wx, &wy);
    for (int32_t draw = 0; draw < PlacementDraws; ++draw) {
        const int32_t angle = WrapDegrees(i * sector + Random(sector));
        const int32_t r = ring + Random(40);
        *x = wx + r * CosDeg(angle) / 128;
        *y = wy + 2 * r * SinDeg(angle) / 128;
        bool clear = true;
        for (int32_t c = 0; clear && c < PtrListCount(&world->cities); ++c) {
            const City* const other = PtrListGetPtr<City>(&world->cities, c);
            int32_t distance = 0;
            GetDirectionDistance(other->x, other->y, *x, *y, &distance);
            clear = distance >= ring;
        }
        if (clear) return;
    }
}

// More than a count: a disrupted city is put back to normal on the way, and then counted.
int32_t WorldActiveCityCount(World* world) {
    int32_t active = 0;
    for (int32_t i = 0; world && i < PtrListCount(&world->cities); ++i) {
        City* const city = PtrListGetPtr<City>(&world->cities, i);
        if (city->lifeState == LifeDisrupted) city->lifeState = LifeNormal;
        if (city->lifeState == LifeNormal) ++active;
    }
    return active;
}

void WorldDistributePopulation(World* world) {
    PtrList* const cities = &world->cities;
    const int32_t n = PtrListCount(cities);
    const int32_t total = world->PopulationCount();
    int32_t held = 0;
    for (int32_t i = 0; i < n; ++i) held += PtrListGetPtr<City>(cities, i)->people;
    int32_t active = WorldActiveCityCount(world);
    if (total < held) {
        int32_t excess = held - total;
        // Cities above the even share give first, starting from the end of the list. With 30, 20
        // and 10 people and a total of 50, the share is 16 and the excess 10: the last city gives
        // nothing, the middle one 4 and the first the remaining 6, leaving 24, 16 and 10.
        const int32_t share = active ? total / active : total;
        int32_t rest = total - active * share;
        for (int32_t i = n - 1; i >= 0 && excess > 0; --i) {
            City* const city = PtrListGetPtr<City>(cities, i);
            if (city->lifeState != LifeNormal) continue;
            int32_t give = city->people - share;
            if (give == 0 && rest > 0) {
                give = 1;
                --rest;
            }
            give = std::min(give, excess);
            if (give <= 0) continue;
            city->people -= give;
            excess -= give;
            // An emptied city leaves play; the growth branch below can bring it back.
            if (city->people == 0) city->lifeState = LifeRemoved;
        }
    } else if (total > held) {
        int32_t deficit = total - held;
        // While fewer cities stand than the size rating, one is wanted for each started 50 people:
        // 120 people want 3, 100 want 2.
        int32_t wanted = active < WorldSizeRating(world) ? total / 50 : active;
        if (total % 50) ++wanted;
        wanted = std::max(wanted, 1);
        for (int32_t i = 0; i < n && wanted > active; ++i) {
            City* const city = PtrListGetPtr<City>(cities, i);
            if (city->lifeState == LifeNormal) continue;
            city->lifeState = LifeNormal;
            ++active;
        }
        // With no city standing there is nobody to hand the people to.
        if (active == 0) return;
        // Passes repeat until the deficit is gone. Two cities with 10 and 5 people and a total of
        // 25 have a share of 12 and a rest of 1: the first pass lifts both to 12, and the second
        // gives the odd one to the first city.
        const int32_t share = total / active;
        int32_t rest = total - active * share;
        while (deficit > 0) {
            int32_t given = 0;
            for (int32_t i = 0; i < n && deficit > 0; ++i) {
                City* const city = PtrListGetPtr<City>(cities, i);
                if (city->lifeState != LifeNormal) continue;
                int32_t take = share - city->people;
                if (take == 0 && rest > 0) {
                    take = 1;
                    --rest;
                }
                if (take > deficit) {
                    take = deficit;
                    rest = 0;
                }
                if (take <= 0) continue;
                city->people += take;
                deficit -= take;
                given += take;
            }
            // Every city is at or over its share: the first takes what is left.
            if (given == 0) {
                for (int32_t i = 0; i < n; ++i)
                    if (City* const city = PtrListGetPtr<City>(cities, i); city->lifeState == LifeNormal) {
                        city->people += deficit;
                        break;
                    }
                // A pass that gave nothing would repeat forever without this exit.
                break;
            }
        }
    }
}

// The price per person is 5, or less for a computer player when tier 0 is set: a
// ComputerSkillTier(1) of 3 gives 3, and it does not fall below 1.
int32_t WorldTrainingPrice(const Player* owner) {
    if (owner && !owner->human && ComputerSkillTier(0) != 0) return std::max(1, 5 - (ComputerSkillTier(1) - 1));
    return 5;
}

int32_t WorldRetrainPersonnel(World* world, int32_t fromKind, int32_t toKind, int32_t n) {
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner || fromKind < 0 || fromKind >= PersonnelKinds || toKind < 0 || toKind >= PersonnelKinds) return 0;
    // Nobody is paid for who is not there.
    n = std::min(n, world->population.count[fromKind]);
    if (n <= 0) return 0;
    if (toKind != PersonnelUnskilled) {
        const int32_t price = WorldTrainingPrice(owner);
        // Cuts the number to what the cash covers: 12 in cash at price 5 trains 2 of 4 people and
        // leaves 2. Debt counts as no cash.
        if (owner->cash < n * price) n = std::max(owner->cash, 0) / price;
        if (n <= 0) return 0;
        owner->cash -= n * price;
    }
    PersonnelRemove(&world->population, fromKind, n);
    PersonnelAdd(&world->population, toKind, n);
    return n;
}

void WorldConvertPersonnel(World* world, int32_t kind, int32_t wanted) {
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner || kind < 0 || kind >= PersonnelKinds) return;
    if (SpareCrew && PersonnelCount(SpareCrew, PersonnelAllKinds) > 0)
        PersonnelTransferFrom(&world->population, SpareCrew, 0);
    // Spare crew has already joined by now, so an owner without cash still receives them.
    if (owner->cash <= 0) return;
    // Measured after the spare crew joined, so they count toward the number wanted.
    int32_t need = wanted - world->population.count[kind];
    const int32_t price = kind == PersonnelUnskilled ? 0 : WorldTrainingPrice(owner);
    // Testing the price first avoids dividing by the zero price of the unskilled kind.
    if (price > 0 && owner->cash < need * price) need = owner->cash / price;
    if (need <= 0) return;
    InstantPopulation(world);
    for (const int32_t from : {4, 3, 2, 0, 1}) {
        if (need <= 0) break;
        // WorldRetrainPersonnel does not refuse equal kinds and would charge for people who
        // already have the skill.
        if (from == kind) continue;
        const int32_t m = std::min(world->population.count[from], need);
        // Subtracts the number actually moved, which can be smaller than m when cash runs short.
        if (m > 0) need -= WorldRetrainPersonnel(world, from, kind, m);
    }
}

SpaceObject* FindUnoccupiedObject(World* world) {
    const int32_t n = world ? PtrListCount(&world->cities) : 0;
    if (n == 0) return nullptr;
    const StarSystem* const system = GetStarSystem(world->GetStarIndex());
    // A random start varies the answer, and the remainder wraps the search round the list: with 4
    // cities and start 2 the order is 2, 3, 0, 1.
    const int32_t start = Random(n);
    for (int32_t i = 0; i < n; ++i) {
        City* const city = PtrListGetPtr<City>(&world->cities, (start + i) % n);
        if (!city || city->lifeState == LifeRemoved) continue;
        int32_t x = 0, y = 0;
        city->GetPosition(&x, &y);
        if (!VesselStandsAt(system, world->owner, x, y)) return city;
    }
    return nullptr;
}

void InstantPopulation(World* world) {
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (owner && world->PopulationCount() < 50) UseArtifactByCode(owner, world, "PoTo");
}

void WorldLoseSkills(World* world, int32_t n) {
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner) return;
    // The chance is in percent and halved again for a computer player: n 40 gives 20 for a human
    // and 10 otherwise.
    const int32_t chance = owner->human ? n >> 1 : n >> 2;
    if (RandomPercent() < chance) {
        const int32_t skilled = world->PopulationCount() - world->population.count[PersonnelUnskilled];
        // With 6 or more skilled people 2 to 5 lose their skill; with fewer, all of them do.
        int32_t loss = skilled >= 6 ? 2 + Random(4) : skilled;
        // The whole order is drawn first, whatever the loss leaves to take.
        bool used[PersonnelUnskilled] = {};
        int32_t order[PersonnelUnskilled] = {};
        // Redrawing used kinds makes a random order without repeats, so no skill is favoured. It
        // relies on the skilled kinds being numbered below PersonnelUnskilled.
        for (int32_t& kind : order) {
            kind = Random(PersonnelUnskilled);
            while (used[kind]) kind = Random(PersonnelUnskilled);
            used[kind] = true;
        }
        for (const int32_t kind : order)
            if (loss > 0) loss -= WorldRetrainPersonnel(world, kind, PersonnelUnskilled, loss);
        AddUpkeepProblem(owner, world, 0);
    } else if (IsDisrupted(world) && world->disruptionTicks == 0) {
        // Reached when the draw spares the skills: a disrupted world whose ticks have run out
        // returns to normal.
        world->lifeState = LifeNormal;
    }
}
