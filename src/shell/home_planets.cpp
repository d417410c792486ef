/*
 * Picks a planet for a new civilization in two steps, first a star and then a live planet in its
 * system. Candidate stars are scored by the distance to their nearest existing home, and the
 * highest score wins, so homes spread out. The homes are read from the player table on each call,
 * so a home must be registered there before the next one is chosen. When random stars give no
 * planet, ordered scans of the whole star table take over.
 */
#include "shell/home_planets.h"

#include <algorithm>
#include <vector>

#include "engine/random.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/players.h"

namespace {

constexpr int32_t HomeTries = 12;
constexpr int32_t NeighbourParsecs = 4;
constexpr int32_t NoHomeYet = 99999;
// Random stars without a near neighbour do not count as tries; this bounds their draws.
constexpr int32_t DrawsPerStar = 8;
constexpr int32_t PlanetRounds = 8;

int32_t NearestNeighbour(int32_t s, int32_t count) {
    int32_t nearest = 9999;
    for (int32_t j = 0; j < count; ++j)
        if (j != s) nearest = std::min(nearest, StarDistance(s, j));
    return nearest;
}

// A star counts by its nearest home: homes at 3 and 10 give 3, homes at 5 and 6 give 5, so the
// second star is better. With no home at all the result stays NoHomeYet.
int32_t DistanceToHomes(int32_t s) {
    int32_t score = NoHomeYet;
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p) {
        const SpaceObject* const home = PlayerWorldAt(GetPlayer(p), 0);
        if (home) score = std::min(score, StarDistance(s, home->GetStarIndex()));
    }
    return score;
}

bool IsLivePlanet(const SpaceObject* o) { return IsStateNormal(o) && IsKind(o, "Planet"); }

bool IsType1(const SpaceObject* o) {
    const auto* const planet = dynamic_cast<const Planet*>(o);
    return planet && GetPlanetRecord(planet->planetIndex) && planet->Record().planetType == 1;
}

// The walk of a system's stationary list: none once a world is met; with preferType1 the first
// live type-1 planet, else a random one of the live planets before any world.
SpaceObject* PlanetOfSystem(const StarSystem* system, int32_t preferType1) {
    if (!system) return nullptr;
    std::vector<SpaceObject*> counted;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (IsKind(o, "World")) return nullptr;
        if (!IsLivePlanet(o)) continue;
        if (preferType1 && IsType1(o)) return o;
        counted.push_back(o);
    }
    if (counted.empty()) return nullptr;
    return counted[static_cast<size_t>(Random(static_cast<int32_t>(counted.size())))];
}

}  // namespace

int32_t ChooseHomeStar(int32_t star) {
    const int32_t count = GetStarTableCount();
    if (count <= 0) return -1;
    int32_t best = -1;
    int32_t bestScore = -99999;
    int32_t tries = HomeTries;
    // With 50 stars the limit is 8 x 50 + 12 = 412 draws, so a galaxy of isolated stars still ends
    // the loop.
    for (int32_t draws = 0; tries > 0 && draws < DrawsPerStar * count + HomeTries; ++draws) {
        const int32_t s = star >= 0 ? star : Random(count);
        // A star given by the caller skips the neighbour test, and no random number is drawn for
        // it.
        if (star < 0 && NearestNeighbour(s, count) > NeighbourParsecs) continue;
        const int32_t score = DistanceToHomes(s);
        if (score == NoHomeYet) return s;
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
        --tries;
    }
    return best;
}

SpaceObject* ChooseHomePlanet(int32_t preferType1, int32_t star) {
    for (int32_t round = 0; round < PlanetRounds; ++round) {
        const int32_t s = ChooseHomeStar(star);
        if (s < 0) break;
        if (SpaceObject* const planet = PlanetOfSystem(GetStarSystem(s), preferType1)) return planet;
    }
    const int32_t count = GetStarTableCount();
    // This scan ignores the star argument, so even a requested star gives way to the first free
    // system in table order.
    for (int32_t s = 0; s < count; ++s)
        if (SpaceObject* const planet = PlanetOfSystem(GetStarSystem(s), preferType1)) return planet;
    // The last resort drops both the free-system rule and the type-1 preference.
    for (int32_t s = 0; s < count; ++s) {
        const StarSystem* const system = GetStarSystem(s);
        for (int32_t i = 0; system && i < PtrListCount(&system->stationary); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (IsLivePlanet(o)) return o;
        }
    }
    return nullptr;
}
