#include "galaxy/world_personnel.h"

#include <algorithm>

#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/player_artifacts.h"
#include "players/players.h"

namespace {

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

}  // namespace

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
    if (!owner || kind < 0 || kind >= PersonnelKinds || owner->cash <= 0) return;
    int32_t need = wanted - world->population.count[kind];
    const int32_t price = kind == PersonnelUnskilled ? 0 : WorldTrainingPrice(owner);
    if (price > 0 && owner->cash < need * price) need = owner->cash / price;
    if (need <= 0) return;
    if (world->PopulationCount() < 50) UseArtifactByCode(owner, world, "PoTo");
    for (const int32_t from : {4, 3, 2, 0, 1}) {
        if (need <= 0) break;
        if (from == kind) continue;
        const int32_t m = std::min(world->population.count[from], need);
        if (m > 0) need -= WorldRetrainPersonnel(world, from, kind, m);
    }
}

SpaceObject* FindUnoccupiedObject(World* world) {
    const int32_t n = world ? PtrListCount(&world->cities) : 0;
    if (n == 0) return nullptr;
    const StarSystem* const system = GetStarSystem(world->GetStarIndex());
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
