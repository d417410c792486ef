/*
 * Generates galaxies from a seed and a few choices and checks that equal inputs give equal
 * results, as saved games depend on it. Generate resets the global galaxy, sets the seed, shape
 * and choices, runs the generator and copies the outcome into a snapshot. Two snapshots can be
 * compared part by part, or one can be hashed and held against a table of pinned values. Further
 * tests check the rules of the layout: who owns a grid cell, how orbits and names are given, and
 * what remains when no star finds a place. The picture must be set up before a galaxy is generated
 * from it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/wormholes.h"
#include "shell/galaxy_generation.h"
#include "shell/galaxy_grid.h"
#include "shell/new_game_setup.h"
#include "shell/star_planets.h"
#include "support/headless.h"
#include "support/picture_setup.h"
#include "ui/button_handler.h"

namespace {

// Everything of a galaxy that a saved game relies on being regenerated alike.
struct GalaxySnapshot {
    std::vector<int16_t> grid;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, std::string>>
        stars;  // x, y, look, map x, y, name
    // In order: star index, x, y, type, yearly value, size, hazard, orbit radius and name.
    // Snapshot fills the tuple and Hash unpacks it by position, so the three must change together.
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, std::string>>
        planets;
    std::vector<std::tuple<int32_t, int32_t, int32_t, uint32_t>> wormholes;
    int32_t civilizations = 0;
    // Takes part in the comparison but not in the hash.
    uint32_t seed = 0;

    // The default compares every member, so a new field is compared at once; Hash has to be
    // extended by hand.
    bool operator==(const GalaxySnapshot&) const = default;
};

GalaxySnapshot Snapshot() {
    GalaxySnapshot s;
    s.grid.assign(GalaxyGrid, GalaxyGrid + GalaxyGridSize * GalaxyGridSize);
    for (int32_t i = 0; i < GetStarTableCount(); ++i) {
        const StarRecord* const r = GetStarRecord(i);
        // A record without a star object gets -1 for both map coordinates, so the lack of one is
        // compared and hashed too.
        s.stars.emplace_back(r->x, r->y, r->environment, r->star ? r->star->screenX : -1,
                             r->star ? r->star->screenY : -1, GetStarName(i));
    }
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
        const PlanetRecord* const p = GetPlanetRecord(i);
        s.planets.emplace_back(p->starIndex, p->x, p->y, p->planetType, p->yearlyValue, p->sizeIndex, p->hazard,
                               p->orbitRadius, p->name);
    }
    for (int32_t i = 0; i < WormholeCount(); ++i) {
        const Wormhole* const w = GetWormholeEnd(i);
        s.wormholes.emplace_back(w->star, w->x, w->y, w->index);
    }
    s.civilizations = GameCivilizations;
    s.seed = GalaxySeed;
    return s;
}

// This is the 32-bit FNV-1a scheme: each byte is mixed in by exclusive or, then multiplied. The
// result depends on the order of the bytes, so reordering the loops or fields below would change
// the pinned values.
uint32_t Hash(const GalaxySnapshot& s) {
    uint32_t h = 2166136261u;
    const auto mix = [&h](int64_t v) {
        // Takes the low 32 bits, lowest byte first, by shifting, so the machine's byte order has
        // no effect. A -1 goes in as four bytes of 255.
        for (int k = 0; k < 4; ++k) h = (h ^ static_cast<uint8_t>(v >> (8 * k))) * 16777619u;
    };
    const auto text = [&h](const std::string& t) {
        for (char c : t) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        // The closing byte marks where a name ends; without it "ab" followed by "c" would hash
        // like "a" followed by "bc".
        h = (h ^ 0xFFu) * 16777619u;
    };
    for (int16_t c : s.grid) mix(c);
    for (const auto& [x, y, look, mx, my, name] : s.stars) {
        mix(x), mix(y), mix(look), mix(mx), mix(my);
        text(name);
    }
    for (const auto& [star, x, y, type, value, size, hazard, orbit, name] : s.planets) {
        mix(star), mix(x), mix(y), mix(type), mix(value), mix(size), mix(hazard), mix(orbit);
        text(name);
    }
    for (const auto& [star, x, y, index] : s.wormholes) mix(star), mix(x), mix(y), mix(index);
    mix(s.civilizations);
    return h;
}

// The real picture set-up and archive without a whole boot; the star names come from it too.
class Generation : public ::testing::Test {
protected:
    void SetUp() override {
        picturesetup::SetUpGalaxyPicture();
        ASSERT_NE(NebulaSprite, nullptr);
        savedSprite_ = NebulaSprite;
    }
    void TearDown() override {
        // The galaxy is cleared first, then the sprite comes back, because some tests set it to
        // null and it is shared by those that follow.
        ResetGalaxy();
        NebulaSprite = savedSprite_;
    }

    // The stars and civilizations arguments are indices of the choices on offer, not counts:
    // civilizations choice 3 gives 4 players, and choice 0 leaves the number to the seed.
    static GalaxySnapshot Generate(uint32_t seed, int32_t look, int32_t stars, int32_t civilizations = 1,
                                   const uint16_t* background = nullptr) {
        // The reset comes before the settings, so nothing it clears can undo them.
        ResetGalaxy();
        GalaxySeed = seed;
        GalaxyShape = static_cast<int8_t>(look);
        SetChoiceIndex(GetStarCountChoice(), stars);
        SetChoiceIndex(GetCivilizationsChoice(), civilizations);
        GenerateGalaxy(background);
        return Snapshot();
    }

    // If SetUp stops at its assertion, TearDown still runs and writes back this null, which is
    // what the sprite was then.
    RLSprite* savedSprite_ = nullptr;
};

class EveryCase : public Generation, public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

// Hashes of the galaxies by seed 5..12, look 0..4 and stars choice 0..3. A change here breaks
// every saved game: their galaxies are regenerated from the seed.
const uint32_t PinnedHashes[8][5][4] = {
#include "galaxy_generation_hashes.inc"
};

TEST_P(EveryCase, RegeneratesTheSameGalaxyAndMatchesItsPin) {
    const auto [seed, look, stars] = GetParam();
    const GalaxySnapshot first = Generate(static_cast<uint32_t>(seed), look, stars);
    // The second run follows a full galaxy, so anything the reset leaves behind that affects the
    // generator shows up as a difference.
    const GalaxySnapshot second = Generate(static_cast<uint32_t>(seed), look, stars);
    // The parts are compared one by one so that a failure tells which of them changed, which the
    // hash can't.
    EXPECT_EQ(first.grid, second.grid);
    EXPECT_EQ(first.stars, second.stars);
    EXPECT_EQ(first.planets, second.planets);
    EXPECT_EQ(first.wormholes, second.wormholes);
    EXPECT_EQ(first.seed, static_cast<uint32_t>(seed));
    // Two empty galaxies would also be equal.
    EXPECT_GT(first.stars.size(), 0u);
    // The table begins at seed 5, so seed 12 reads row 7, the last one.
    EXPECT_EQ(Hash(first), PinnedHashes[seed - 5][look][stars]);
}

// Range leaves out its end: seeds 5 to 12, looks 0 to 4 and star choices 0 to 3, which makes 8 * 5
// * 4 = 160 cases and fills the table exactly.
INSTANTIATE_TEST_SUITE_P(Seeds, EveryCase,
                         ::testing::Combine(::testing::Range(5, 13), ::testing::Range(0, 5), ::testing::Range(0, 4)));

TEST_F(Generation, RandomCivilizationsAreDrawnFromTheSeed) {
    // The count comes before the picture: a galaxy without nebulae shows it quickly.
    NebulaSprite = nullptr;
    std::set<int32_t> seen;
    for (uint32_t seed = 5; seed < 20; ++seed) {
        Generate(seed, 0, 0, 0);
        const int32_t n = GameCivilizations;
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 8);
        seen.insert(n);
        Generate(seed, 0, 0, 0);
        EXPECT_EQ(GameCivilizations, n);
    }
    // A fixed count would pass the range checks above; more than three different values among 15
    // seeds show that it varies.
    EXPECT_GT(seen.size(), 3u);
    Generate(5, 0, 0, 3);
    EXPECT_EQ(GameCivilizations, 4);
}

TEST_F(Generation, StarsStandAtCellCentresAndOwnTheirCells) {
    Generate(7, 0, 1);
    ASSERT_EQ(GetStarTableCount(), 75);
    EXPECT_EQ(GetStarCount(), 76);
    EXPECT_EQ(UnrevealedStarCount, 75);
    for (int32_t i = 0; i < GetStarTableCount(); ++i) {
        const StarRecord* const r = GetStarRecord(i);
        // A cell is 16384 units wide, so a remainder of 8192 is its middle.
        EXPECT_EQ(r->x % 16384, 8192);
        EXPECT_EQ(r->y % 16384, 8192);
        EXPECT_EQ(GetGalaxyGridCell(r->x, r->y), i);
        EXPECT_EQ(GetStarSystem(i)->extent[0], r->x);
        EXPECT_EQ(GetStarSystem(i)->extent[1], r->y);
    }
    // No cell may keep -1: each of the 45 * 45 belongs to one of the 75 stars.
    for (int16_t cell : std::vector<int16_t>(GalaxyGrid, GalaxyGrid + 45 * 45)) {
        EXPECT_GE(cell, 0);
        EXPECT_LT(cell, 75);
    }
}

TEST_F(Generation, TooFewPlacesTryTenPicturesAndKeepTheSeed) {
    // Without the nebula nothing is dense: every picture gives no candidate.
    NebulaSprite = nullptr;
    ResetGalaxy();
    GalaxySeed = 9;
    SetChoiceIndex(GetStarCountChoice(), 0);
    GenerateGalaxy(nullptr);
    EXPECT_EQ(GalaxySeed, 9u);
    EXPECT_EQ(TargetStarCount, 0);
    EXPECT_EQ(GetStarTableCount(), 0);
    EXPECT_EQ(GetPlanetRecordCount(), 0);
    EXPECT_EQ(WormholeCount(), 0);
    EXPECT_EQ(GetGalaxyGridCell(8192, 8192), -1);
}

TEST(GalaxyGrid, CellsOutsideTheGridAreNone) {
    ClearGalaxyGrid();
    // The column comes first: x 57344 is in column 3 and y 122880 in row 7, so the index is 3 * 45
    // + 7 = 142.
    GalaxyGrid[3 * 45 + 7] = 5;
    const struct {
        int32_t x, y, cell;
    } cases[] = {
        {3 * 16384 + 8192, 7 * 16384 + 8192, 5},
        {57344, 122880, 5},
        {-1, 0, -1},
        {0, -1, -1},
        {45 * 16384, 0, -1},
        {0, 45 * 16384, -1},
        {45 * 16384 - 1, 45 * 16384 - 1, -1},
    };
    // The cases at -1 matter because integer division rounds towards zero and would put them in
    // cell 0. The last case is inside the grid, but its cell is empty.
    for (const auto& c : cases) EXPECT_EQ(GetGalaxyGridCell(c.x, c.y), c.cell) << c.x << "," << c.y;
    ClearGalaxyGrid();
}

TEST_F(Generation, PlanetsOfAStarHaveDistinctTypesFreeOrbitsAndRomanNames) {
    Generate(11, 2, 3);
    int32_t fourPlanetStars = 0;
    for (int32_t star = 0, first = 0; star < GetStarTableCount(); ++star) {
        std::vector<const PlanetRecord*> own;
        // Relies on the planet records being grouped by star in ascending order; a record out of
        // place leaves some star with none and fails the check below.
        for (int32_t i = first; i < GetPlanetRecordCount() && GetPlanetRecord(i)->starIndex == star; ++i)
            own.push_back(GetPlanetRecord(i));
        ASSERT_GE(own.size(), 1u);
        ASSERT_LE(own.size(), 4u);
        first += static_cast<int32_t>(own.size());
        std::set<int32_t> types;
        const StarRecord* const s = GetStarRecord(star);
        for (const PlanetRecord* p : own) {
            types.insert(p->planetType);
            EXPECT_GE(p->planetType, 1);
            EXPECT_LE(p->orbitRadius, 112);
            // The star's cell and the one right of it are never a planet's.
            const int32_t gx = (p->x - s->x) / 512 + 12, gy = (p->y - s->y) / 512 + 12;
            EXPECT_FALSE(gx == 12 && gy == 12);
            EXPECT_FALSE(gx == 14 && gy == 12);
            EXPECT_EQ(p->object->GetStarIndex(), star);
            int32_t rank = 0;
            for (const PlanetRecord* q : own) {
                if (q != p) EXPECT_GE(std::abs(q->orbitRadius - p->orbitRadius), 9);
                // The rank is the number of the star's planets that lie further in, with the lower
                // index first on a tie. Two planets further in give rank 2 and the numeral III.
                if (q->orbitRadius < p->orbitRadius || (q->orbitRadius == p->orbitRadius && q->index < p->index))
                    ++rank;
            }
            const char* const numerals[] = {" I", " II", " III", " IV"};
            // Names are kept to 15 characters, so a long star name can lose part of its numeral.
            EXPECT_EQ(std::string(p->name), (std::string(GetStarName(star)) + numerals[rank]).substr(0, 15));
        }
        EXPECT_EQ(types.size(), own.size());
        if (own.size() == 4) ++fourPlanetStars;
    }
    // Makes sure that the fourth numeral was really put to the test.
    EXPECT_GT(fourPlanetStars, 0);
}

}  // namespace

namespace {

// The map of each look with its stars (white) and wormhole ends (aqua) over the picture and its
// star field, for people to look at; the check is that no two stars share a cell and that the
// star field changes nothing of the galaxy.
TEST_F(Generation, EveryLookRendersWithOneStarACell) {
    ASSERT_NE(GalaxyBackground(), nullptr);
    for (int32_t look = 0; look < GalaxyShapes; ++look) {
        const GalaxySnapshot plain = Generate(8, look, 2);
        EXPECT_EQ(Generate(8, look, 2, 1, GalaxyBackground()), plain) << look;
        std::vector<uint16_t> frame(::GalaxyPicture);
        std::set<int32_t> cells;
        // Writes a square of three by three pixels without a bounds check, so the point must lie
        // at least one pixel inside the frame of 800 by 600.
        const auto dot = [&frame](int32_t x, int32_t y, uint16_t colour) {
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) frame[static_cast<size_t>((y + dy) * 800 + x + dx)] = colour;
        };
        for (int32_t i = 0; i < GetStarTableCount(); ++i) {
            const StarRecord* const r = GetStarRecord(i);
            // Shifting by 14 divides by 16384. The insert reports false for a cell that is already
            // taken.
            EXPECT_TRUE(cells.insert((r->x >> 14) * 45 + (r->y >> 14)).second) << look << " star " << i;
            dot(r->star->screenX, r->star->screenY, 0xFFFF);
        }
        for (int32_t i = 0; i < WormholeCount(); ++i) {
            const Star* const s = GetStarObject(GetWormholeEnd(i)->star);
            dot(s->screenX, s->screenY, 0x07FF);
        }
        headless::WritePng565("galaxy_look_" + std::to_string(look) + ".png", frame.data(), 800, 600, 800);
    }
}

}  // namespace
