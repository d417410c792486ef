/*
 * Lays out the planets of a star on a small grid and, later, deals relics and guards over the
 * finished galaxy. CreateStarPlanets clears the shared grid, then draws for each planet a free
 * cell with a free orbit, a type not yet used at this star and a value, and at last names the
 * planets outward from the star. PlaceRelics reads the planet records and the players' worlds, so
 * both must exist before it runs. Results hang on the order of calls to the random generator:
 * adding or moving a draw changes what is drawn after it.
 */
#include "shell/star_planets.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/circles.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/players.h"
#include "shell/new_game_settings.h"
#include "technology/artifacts.h"
#include "technology/native_tasks.h"

int32_t PlanetTypeCounts[7] = {};

namespace {

// Indexed as gx * LayoutGridSize + gy. One grid serves all stars, so it shows just the star laid
// out last.
uint8_t gLayout[LayoutGridSize * LayoutGridSize];

constexpr int32_t MaxPlanetsPerStar = 4;
constexpr int32_t LayoutCellUnits = 512;
constexpr int32_t MaxOrbit = 112;
constexpr int32_t OrbitGap = 9;

// Type t appears as often as the pool gives it: 1 once, 2 four times ... 6 twelve times.
constexpr int32_t TypePoolSize = 41;
// The weights must add up to TypePoolSize (1 + 4 + 6 + 8 + 10 + 12 = 41). Type 0 has no weight and
// is never drawn.
constexpr int32_t TypeWeights[7] = {0, 1, 4, 6, 8, 10, 12};

// Walks the weights, taking each off the slot until the rest fits. Slot 12 becomes 11 after type
// 1, 7 after type 2 and 1 after type 3, which is below 8, so it gives type 4.
int32_t PoolType(int32_t slot) {
    for (int32_t type = 1; type < 7; ++type) {
        if (slot < TypeWeights[type]) return type;
        slot -= TypeWeights[type];
    }
    return 6;
}

const char* const Numerals[10] = {" I", " II", " III", " IV", " V", " VI", " VII", " VIII", " IX", " X"};

// Depends only on the distance from the star's cell (12, 12), so cells mirrored across the star
// share an orbit and cannot both hold planets.
int32_t OrbitOfCell(int32_t gx, int32_t gy) {
    const int32_t dx = (gx - 12) * 11, dy = (gy - 12) * 11;
    return IntSqrt(dx * dx + dy * dy) / 128;
}

// Tries the same 11 by 5 cells that CreateStarPlanets draws from. The two must stay in step, or
// its draw loop could wait for a cell that never comes.
bool AnyPlaceFree(const int32_t* radii, int32_t n) {
    for (int32_t gx = 2; gx <= 22; gx += 2)
        for (int32_t gy = 4; gy <= 20; gy += 4)
            if (!PlanetCellBlocked(gx, gy) && OrbitFree(OrbitOfCell(gx, gy), radii, n)) return true;
    return false;
}

constexpr int32_t MaxRelicsPerAge = 8;

// Whether a relic draw can give anything but the planet killer (with the same pool as the draw).
bool RelicOtherThan(int32_t killer) {
    const int32_t first = ArtifactGroupFirst(1);
    int32_t n = ArtifactGroupSize(1);
    if (!PlanetKillersAllowed) --n;
    for (int32_t i = 0; i < n; ++i) {
        const Artifact* const kind = GetArtifact(first + i);
        if (kind && kind->serial != killer && kind->Weight() > 0) return true;
    }
    return false;
}

// A relic of the group, redrawn while it is a planet killer beyond the limit; -1 when nothing
// else can come.
int32_t DrawRelic(int32_t killer, int32_t killerLimit, int32_t* killers) {
    for (;;) {
        const int32_t a = PickArtifactFromGroup(1);
        if (a < 0 || a != killer) return a;
        if (*killers < killerLimit) {
            ++*killers;
            return a;
        }
        // Past the limit a redraw helps only if another kind can come up; without this test the
        // loop could run for ever.
        if (!RelicOtherThan(killer)) return -1;
    }
}

}  // namespace

void PlaceRelics() {
    // No more planet killers than civilizations less one.
    const int32_t killerLimit = GetPlayerIdLimit() - 2;
    // Player ids start at 1, so an id limit of 4 means 3 civilizations: 6 relics an age and at
    // most 2 planet killers in all. From 4 civilizations on, the cap of 8 holds.
    const int32_t perAge = std::min(MaxRelicsPerAge, 2 * GetPlayerIdLimit() - 2);
    const Artifact* const killerKind = FindArtifactByName("KiPl");
    const int32_t killer = killerKind ? ArtifactSerial(killerKind) : -1;
    // Counted across all ages, not afresh for each.
    int32_t killers = 0;
    for (int32_t age = 0; age < RelicAges; ++age)
        for (int32_t i = 0; i < perAge; ++i) {
            const int32_t a = DrawRelic(killer, killerLimit, &killers);
            if (a < 0) break;
            DebugLog("^^^ %d age Grab bag relic: %s ^^^\n", age, GetArtifact(a)->Name());
            AddRelic(a, age);
        }

    // Home systems get no guards. Every planet of a system that holds a player's world counts,
    // the one under the world included.
    const int32_t records = GetPlanetRecordCount();
    std::vector<uint8_t> excluded(static_cast<size_t>(records), 0);
    std::vector<uint8_t> homeStar(static_cast<size_t>(GetStarTableCount()), 0);
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p)
        if (const Player* const player = GetPlayer(p))
            for (int32_t w = 0; w < PlayerWorldCount(player); ++w) {
                const SpaceObject* const world = PlayerWorldAt(player, w);
                const int32_t star = world ? world->GetStarIndex() : -1;
                if (star >= 0 && star < GetStarTableCount()) homeStar[static_cast<size_t>(star)] = 1;
            }
    // Planets whose excluded flag is still clear. It must drop with each flag set, because the
    // redraw below ends only while a clear one is left. With 40 planets, 15 of them in home
    // systems, 30 guards are wanted but 25 are placed.
    int32_t open = records;
    for (int32_t r = 0; r < records; ++r) {
        const int32_t star = GetPlanetRecord(r)->starIndex;
        if (star >= 0 && star < GetStarTableCount() && homeStar[static_cast<size_t>(star)]) {
            excluded[static_cast<size_t>(r)] = 1;
            --open;
        }
    }
    // When the home systems hold more than a quarter of the planets, the guards run out of
    // planets first.
    for (int32_t n = 3 * records / 4; n > 0 && open > 0; --n) {
        int32_t r = 0;
        do r = Random(records);
        while (excluded[static_cast<size_t>(r)]);
        excluded[static_cast<size_t>(r)] = 1;
        --open;
        AssignPlanetSentry(r);
    }
}

uint8_t LayoutCell(int32_t gx, int32_t gy) {
    if (gx < 0 || gx >= LayoutGridSize || gy < 0 || gy >= LayoutGridSize) return 0;
    return gLayout[gx * LayoutGridSize + gy];
}

// The window reaches two cells back but one ahead. The star at (12, 12) therefore blocks the
// places (12, 12) and (14, 12), while (10, 12), which looks at rows 8 to 11, stays free.
int32_t PlanetCellBlocked(int32_t gx, int32_t gy) {
    for (int32_t x = std::max(0, gx - 2); x <= std::min(23, gx + 1); ++x)
        for (int32_t y = std::max(0, gy - 2); y <= std::min(23, gy + 1); ++y)
            if (gLayout[x * LayoutGridSize + y]) return 1;
    return 0;
}

int32_t OrbitFree(int32_t radius, const int32_t* radii, int32_t n) {
    if (radius > MaxOrbit) return 0;
    for (int32_t i = 0; i < n; ++i)
        if (std::abs(radius - radii[i]) < OrbitGap) return 0;
    return 1;
}

void CreateStarPlanets(int32_t star, int32_t first, int32_t count) {
    // radii has room for MaxPlanetsPerStar entries, so a larger count must not get through.
    count = std::clamp(count, 0, MaxPlanetsPerStar);
    std::fill(std::begin(gLayout), std::end(gLayout), uint8_t{0});
    gLayout[12 * LayoutGridSize + 12] = 1;
    const StarSystem* const system = GetStarSystem(star);
    const int32_t cx = system ? system->extent[0] : 0, cy = system ? system->extent[1] : 0;
    const bool rich = Random(GetStarTableCount() / 4) == 0;

    int32_t radii[MaxPlanetsPerStar] = {};
    bool typeUsed[7] = {};
    std::vector<PlanetRecord*> byOrbit;
    for (int32_t p = 0; p < count; ++p) {
        PlanetRecord* const r = GetPlanetRecord(first + p);
        if (!r) return;
        r->starIndex = star;
        r->sizeIndex = static_cast<int16_t>(Random(6));
        r->hazard = static_cast<int16_t>(Random(3));
        int32_t gx = 0, gy = 0, radius = 0;
        // The draws stop only at a free place; a star without one keeps the planets it has.
        if (!AnyPlaceFree(radii, p)) break;
        for (;;) {
            gx = 2 + 2 * Random(11);
            gy = 4 + 4 * Random(5);
            if (PlanetCellBlocked(gx, gy)) continue;
            radius = OrbitOfCell(gx, gy);
            if (OrbitFree(radius, radii, p)) break;
        }
        int32_t type = 0;
        // Ends because at most 4 planets share the 6 types; a planet limit above 6 would make it
        // spin for ever.
        do type = PoolType(Random(TypePoolSize));
        while (typeUsed[type]);
        typeUsed[type] = true;
        r->planetType = static_cast<int16_t>(type);
        // The base is 1 to 3. A rich star makes 3 into 12, and the rare doubling on top gives 24,
        // the highest value.
        int32_t value = 1 + Random(3);
        if (rich) value *= 4;
        if (RandomPercent() < 2) value *= 2;
        r->yearlyValue = static_cast<int16_t>(value);
        // The type is never 0, so it also marks the cell as taken for PlanetCellBlocked.
        gLayout[gx * LayoutGridSize + gy] = static_cast<uint8_t>(type);
        ++PlanetTypeCounts[type];
        Planet* const planet = new Planet(first + p, 'p', 1, 0, 0);
        planet->SetPosition(cx + (gx - 12) * LayoutCellUnits, cy + (gy - 12) * LayoutCellUnits);
        r->orbitRadius = radius;
        radii[p] = radius;
        // Keeps the list sorted by orbit, so numerals follow distance and not the order of
        // creation: radii drawn as 60, 20, 90 are named II, I, III.
        const auto at = std::find_if(byOrbit.begin(), byOrbit.end(),
                                     [radius](const PlanetRecord* o) { return o->orbitRadius > radius; });
        byOrbit.insert(at, r);
    }
    for (size_t k = 0; k < byOrbit.size(); ++k)
        SetPlanetRecordName(byOrbit[k], (std::string(GetStarName(star)) + Numerals[k]).c_str());
}
