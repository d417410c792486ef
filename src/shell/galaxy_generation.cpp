/*
 * Builds a galaxy from one seed and takes it down again. NewGame clears the old game, picks the
 * seed and calls GenerateGalaxy, which paints a nebula picture, looks for bright spots in it as
 * star places, thins them to the wanted count and maps them to grid cells, then creates stars,
 * suns, planets and wormholes. The random generator is reset to the seed between stages, so the
 * order and number of draws inside a stage decide its result, and one stage's draws do not shift
 * the next. ResetGalaxy must take apart objects before the tables they stand in.
 */
#include "shell/galaxy_generation.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>

#include "combat/mines.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/lines.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "engine/tga_image.h"
#include "engine/trig.h"
#include "galaxy/colony_ship.h"
#include "galaxy/freighter.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_settings.h"
#include "shell/saved_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "shell/star_planets.h"
#include "shell/tips.h"

int16_t GameShipIconSet = 0;
int16_t GameFace = 0;
int16_t GameShipNameCategory = 0;
// Does not include the one extra player that NewGame adds when it sets PlayerCount.
int32_t GameCivilizations = 2;

namespace {

// The part of the picture the looks draw into, both corners inclusive, and its centre.
constexpr int32_t ViewX0 = 30, ViewY0 = 33, ViewX1 = 540, ViewY1 = 513;
// The centre is (30 + 540) / 2 = 285 across and (33 + 513) / 2 = 273 down.
constexpr int32_t CentreX = (ViewX0 + ViewX1) >> 1, CentreY = (ViewY0 + ViewY1) >> 1;

// Set per pass: the sprite's box stays inside the picture for any dot in the view, so it can be
// drawn unclipped. A sprite from a damaged archive that does not is drawn clipped to the view.
bool gNebulaFits = false;

bool InView(int32_t x, int32_t y) { return x >= ViewX0 && x <= ViewX1 && y >= ViewY0 && y <= ViewY1; }

// More than the smallest galaxy: the looks grow.
bool MoreStars() { return TargetStarCount > 50; }

// Tests the sprite's box at the extreme corners of the view; if it fits there, it fits at the
// positions between. The picture must also hold a full screen of pixels, because the unclipped
// drawing checks nothing itself.
bool NebulaFits() {
    const RLSprite* s = NebulaSprite;
    return s && ViewX0 + s->box.x0 >= 0 && ViewY0 + s->box.y0 >= 0 && ViewX1 + s->box.x1 < ScreenWidth &&
           ViewY1 + s->box.y1 < ScreenHeight && GalaxyPicture.size() >= static_cast<size_t>(ScreenWidth) * ScreenHeight;
}

// A dot outside the view is dropped here, after the caller has made its random draws, so clipping
// does not change the random sequence.
void NebulaDot(int32_t x, int32_t y) {
    if (!InView(x, y) || !NebulaSprite) return;
    if (gNebulaFits)
        DrawSpriteAdditiveRuns(GalaxyPicture.data() + static_cast<ptrdiff_t>(y) * ScreenWidth + x, NebulaSprite, 1);
    else DrawSpriteAdditive(GalaxyPicture.data(), x, y, NebulaSprite, 1);
}

// Scatters dots around a centre by random angle and distance. The distance is drawn evenly from 0
// to r - 1, which packs the dots more densely near the middle, and each coordinate then shifts by
// -10 to 10. The sine and cosine are scaled by 128, hence the division.
void SplatDots(int32_t cx, int32_t cy, int32_t r, int32_t dots) {
    for (int32_t i = 0; i < dots; ++i) {
        const int32_t a = Random(360);
        const int32_t d = Random(r);
        const int32_t x = cx + d * CosDeg(a) / 128 + Random(21) - 10;
        const int32_t y = cy + d * SinDeg(a) / 128 + Random(21) - 10;
        NebulaDot(x, y);
    }
}

// The three variants differ in the number of dots: radius 40 gives 30 here, 120 for the dense one
// and 6 for the sparse one.
void SplatNebula(int32_t cx, int32_t cy, int32_t r) { SplatDots(cx, cy, r, 3 * r / 4); }
void SplatNebulaDense(int32_t cx, int32_t cy, int32_t r) { SplatDots(cx, cy, r, 3 * r); }
void SplatNebulaSparse(int32_t cx, int32_t cy, int32_t r) { SplatDots(cx, cy, r, std::max(2, r / 6)); }

// 1 when the arm was drawn, 0 when it left the view and came back.
int DrawSpiralArm(int32_t cx, int32_t cy, int32_t rot, int32_t scalePct, int32_t width, int32_t length) {
    // The scale is fixed point with 128 as one: 60 percent gives 60 * 128 / 100 = 76.
    const int32_t scale = scalePct * 128 / 100;
    // Sets how fast the arm tapers. Length 360 and width 40 give 360 / 20 = 18, so the blob size
    // is 20 at the start and 10 halfway along.
    int32_t div = length / (width / 2);
    if (div == 0) div = 1;
    int32_t outside = 0;
    for (int32_t t = 0; t < length;) {
        // The step t is both the angle in degrees and the measure of distance, which makes the
        // curve a spiral. At scale 76, step 360 lies 76 * 360 / 128 = 213 pixels from the centre.
        const int32_t a = WrapDegrees(t), rr = scale * t;
        const int32_t w = std::max(length < 361 ? 10 : 2, std::min(width, (length - t) / div));
        int32_t s = w + Random(w);
        s = s + Random(10);
        // One division by 128 removes the scale and the other the trigonometric factor. The point
        // is then turned by rot around the centre, so arms of one galaxy share a curve and differ
        // in rotation.
        const int32_t px = cx + rr * CosDeg(a) / 128 / 128, py = cy + rr * SinDeg(a) / 128 / 128;
        const int32_t cosR = CosDeg(rot), sinR = SinDeg(rot);
        const int32_t x = cx + ((px - cx) * cosR - (py - cy) * sinR) / 128;
        const int32_t y = cy + ((py - cy) * cosR + (px - cx) * sinR) / 128;
        if (InView(x, y)) {
            // An arm may run out of the view, but one that comes back would show a gap, so the
            // caller is told to try again. Blobs already painted stay in the picture.
            if (outside > 0) return 0;
            SplatNebula(x, y, s);
        } else {
            ++outside;
        }
        // Larger blobs allow longer steps; the minimum of 1 guarantees that the loop ends.
        t += std::max(1, s / 4 + Random(3));
    }
    return 1;
}

// Paints two streaks from the centre in opposite directions, with blobs that shrink towards the
// ends. Once a blob's size falls below half the width it is drawn sparsely, which makes the tips
// fade.
void DrawNebulaBar(int32_t cx, int32_t cy, int32_t length, int32_t width, int32_t angle) {
    int32_t div = length / width;
    if (div == 0) div = 1;
    for (const int32_t streak : {angle, WrapDegrees(angle + 180)})
        for (int32_t t = 0; t < length; t += std::max(1, width / 2)) {
            // 96 / 128 is three quarters of a pixel per step, so a length of 550 reaches about 412
            // pixels from the centre.
            const int32_t rr = 96 * t;
            const int32_t w = std::max(10, (length - t) / div);
            int32_t s = w + Random(w);
            s += Random(10);
            int32_t x = cx + rr * CosDeg(streak) / 128 / 128;
            x += Random(11) - 5;
            int32_t y = cy + rr * SinDeg(streak) / 128 / 128;
            y += Random(11) - 5;
            if (!InView(x, y)) continue;
            if (s < width / 2) SplatNebulaSparse(x, y, s);
            else SplatNebula(x, y, s);
        }
}

void DrawSpiralGalaxy() {
    // The result is unused but the draw advances the random sequence; without it the same seed
    // would give another picture.
    Random(360);
    if (Random(2) != 0) {
        for (int tries = 0; tries < 5; ++tries) {
            const int32_t rot = Random(360);
            int32_t length, width, scalePct;
            if (MoreStars()) {
                const int32_t k = Random(261);
                length = 100 + k;
                width = 60 + Random(41);
                // Longer arms get a smaller scale so that they stay near the view: k = 0 gives 250
                // percent for length 100, k = 100 gives 150 for length 200, and from k = 180 on it
                // stays at 70.
                scalePct = std::max(70, 250 - k);
            } else {
                const int32_t k = Random(201);
                length = 100 + k;
                width = 40 + Random(31);
                scalePct = std::max(70, 250 - k);
            }
            // The second arm is drawn only if the first succeeded. After five failed tries the
            // galaxy keeps whatever was painted.
            if (DrawSpiralArm(CentreX, CentreY, rot, scalePct, width, length) &&
                DrawSpiralArm(CentreX, CentreY, WrapDegrees(rot + 180), scalePct, width, length))
                return;
        }
        return;
    }
    // The other form has three arms, 120 degrees apart, with a fixed length of one full turn.
    for (int tries = 0; tries < 5; ++tries) {
        const int32_t rot = Random(360);
        const int32_t width = MoreStars() ? 30 + Random(70) : 20 + Random(41);
        const int32_t scalePct = MoreStars() ? 60 + Random(21) : 45 + Random(21);
        if (DrawSpiralArm(CentreX, CentreY, rot, scalePct, width, 360) &&
            DrawSpiralArm(CentreX, CentreY, WrapDegrees(rot + 120), scalePct, width, 360) &&
            DrawSpiralArm(CentreX, CentreY, WrapDegrees(rot + 240), scalePct, width, 360))
            return;
    }
}

void DrawRingGalaxy() {
    const int32_t R = MoreStars() ? 200 : 140;
    const int32_t base = 20 + Random(20);
    for (int32_t a = 0; a < 360;) {
        const int32_t s = base + Random(base);
        // Varies the size by -10 to 10. As s is at least 20, the result is at least 10 and stays a
        // valid radius.
        const int32_t s2 = s - Random(21) + 10;
        int32_t x = CentreX + R * CosDeg(a) / 128;
        x += Random(11) - 5;
        int32_t y = CentreY + R * SinDeg(a) / 128;
        y += Random(11) - 5;
        if (InView(x, y)) SplatNebula(x, y, s2);
        a += std::max(1, s2 / 4 + Random(3));
    }
    // With more than 100 stars the dense core is certain and no percentage is drawn; otherwise it
    // appears when the roll is below 20.
    if (TargetStarCount > 100 || RandomPercent() < 20) SplatNebulaDense(CentreX, CentreY, 50);
}

void DrawEllipticalGalaxy() {
    int32_t length = 550, width = 45 + Random(41);
    if (!MoreStars()) {
        length = 350;
        width = 35 + Random(41);
    }
    int32_t angle = 35 + Random(21);
    int32_t x2 = CentreX - 150 - Random(50);
    int32_t y2 = CentreY + Random(50) + 150;
    // Half of the time the bar is turned by 90 degrees and the place of the second, smaller bar
    // moves from below the centre to above it, with new draws.
    if (Random(2) != 0) {
        x2 = CentreX - 150 - Random(50);
        y2 = CentreY - 150 - Random(50);
        angle = WrapDegrees(angle + 90);
    }
    DrawNebulaBar(CentreX, CentreY, length, width, angle);
    // The draw is made only above 75 stars: at 100 stars two of three results give a second bar,
    // and at 150 the next test makes it certain.
    const bool second = TargetStarCount > 75 && Random(3) != 0;
    if (second || TargetStarCount > 100) {
        const int32_t length2 = 100 + Random(100);
        const int32_t width2 = 20 + Random(31);
        DrawNebulaBar(x2, y2, length2, width2, angle);
    }
}

// Walks outwards along a spiral that gains 120 pixels per turn, up to about 300 pixels from the
// centre, or 166 in the smallest galaxy. Half of the clusters are dense, three in eight normal and
// one in eight short bars.
void DrawClusteredGalaxy() {
    const int32_t n = MoreStars() ? 900 : 500;
    for (int32_t t = 0; t < n; t += 30 + Random(51)) {
        const int32_t a = WrapDegrees(t), d = t / 3;
        const int32_t x = CentreX + d * CosDeg(a) / 128, y = CentreY + d * SinDeg(a) / 128;
        if (!InView(x, y)) continue;
        const int32_t r = 20 + Random(50);
        if (Random(2) != 0) {
            SplatNebulaDense(x, y, r);
        } else if (Random(4) != 0) {
            SplatNebula(x, y, r);
        } else {
            const int32_t width = 20 + Random(11);
            const int32_t length = 60 + Random(41);
            DrawNebulaBar(x, y, length, width, a);
        }
    }
}

// Lit pixels of the 7 x 7 block from (x, y); too few count as none.
int32_t Density(const uint16_t* picture, int32_t x, int32_t y) {
    // Reads the picture without bounds checks, so the caller must keep the whole 7 x 7 block
    // inside it.
    int32_t lit = 0;
    for (int32_t j = 0; j < 7; ++j)
        for (int32_t i = 0; i < 7; ++i) lit += picture[static_cast<ptrdiff_t>(y + j) * ScreenWidth + x + i] != 0;
    return lit < 13 ? 0 : lit;
}

}  // namespace

std::vector<StarCandidate> FindStarCandidates(const uint16_t* picture) {
    std::vector<StarCandidate> found;
    for (int32_t y = 10; y <= 523; y += 13) {
        for (int32_t x = 7 + Random(7); x <= 526;) {
            const int32_t d = Density(picture, x, y);
            if (d == 0) {
                x += 3;
                continue;
            }
            if (d != 49 || RandomPercent() < 80) {
                int32_t best = d;
                // Moves right while the density does not fall. The limit is drawn anew at each
                // test, so the walk takes at least 2 steps, if the density allows, and at most 4.
                for (int32_t k = 0; k < Random(3) + 2;) {
                    const int32_t d2 = Density(picture, x + 7, y);
                    if (d2 < best) break;
                    x += 7;
                    best = d2;
                    ++k;
                }
            }
            const int32_t j = Random(3);
            found.push_back({static_cast<int16_t>(x + 3), static_cast<int16_t>(y + j)});
            // Leaves at least 48 pixels to the next search position, more than three cells, so
            // stars of one row get different cells.
            x += 48 + Random(2);
        }
    }
    return found;
}

std::vector<StarCandidate> DrawGalaxyPass(int pass, const uint16_t* background) {
    std::vector<StarCandidate> candidates;
    if (GalaxyPicture.empty()) return candidates;
    // Both passes restart from the seed before the shape is chosen, so a random shape comes out
    // the same in each.
    SetRandomSeed(GalaxySeed);
    const int32_t look = GalaxyShape == 4 ? Random(4) : GalaxyShape;
    if (pass == 1 && background) {
        ClipViewInitScreen(&GalaxyView, 0, 0, ScreenWidth - 1, 544, GalaxyPicture.data());
        DrawWrappedImage(GalaxyPicture.data(), background, 0, 0);
    }
    ClipViewInitScreen(&GalaxyView, ViewX0, ViewY0, ViewX1, ViewY1, GalaxyPicture.data());
    gNebulaFits = NebulaFits();
    switch (look) {
        case 0: DrawSpiralGalaxy(); break;
        case 1: DrawRingGalaxy(); break;
        case 2: DrawEllipticalGalaxy(); break;
        default: DrawClusteredGalaxy(); break;
    }
    // Candidates are read in pass 0 only, where the picture holds nothing but nebula; background
    // pixels would count as lit.
    if (pass == 0) candidates = FindStarCandidates(GalaxyPicture.data());
    ClipViewInitScreen(&GalaxyView, 0, 0, ScreenWidth - 1, 544, GalaxyPicture.data());
    return candidates;
}

std::vector<StarCandidate> DrawGalaxyPicture(const uint16_t* background) {
    // Both passes draw the same picture: same seed, same draws.
    if (GalaxyPicture.empty()) return {};
    // Must be cleared first: the nebula is added to what is there, and leftover pixels would
    // become star places.
    std::fill(GalaxyPicture.begin(), GalaxyPicture.end(), 0);
    std::vector<StarCandidate> candidates = DrawGalaxyPass(0, nullptr);
    DrawGalaxyPass(1, background);
    return candidates;
}

int32_t StarCountForChoice(int32_t index) {
    switch (index) {
        case 0: return 50;
        case 1: return 75;
        case 2: return 100;
        default: return 150;
    }
}

namespace {

constexpr int32_t PictureTries = 10;
constexpr int32_t PixelsPerCell = 13;

// At least TargetStarCount candidates, trying the next seeds; the stored seed stays as drawn.
std::vector<StarCandidate> FindEnoughCandidates(const uint16_t* background) {
    // The picture that remains may come from a later seed than the stored one: starting at 7, ten
    // tries use 7 to 16. Since the search is repeatable, the starting seed is enough to find it
    // again.
    const uint32_t seed = GalaxySeed;
    std::vector<StarCandidate> list;
    for (int32_t tries = PictureTries;;) {
        list = DrawGalaxyPicture(background);
        if (static_cast<int32_t>(list.size()) >= TargetStarCount || --tries == 0) break;
        ++GalaxySeed;
    }
    GalaxySeed = seed;
    // If the last picture is still short, the galaxy gets fewer stars, and the later stages rely
    // on this lowered count.
    if (static_cast<int32_t>(list.size()) < TargetStarCount) TargetStarCount = static_cast<int32_t>(list.size());
    return list;
}

// Marks surplus candidates with x = -1 and leaves them in the list, so the order of the others
// holds. Drawing a struck one again costs a draw but does not count.
void StrikeSurplus(std::vector<StarCandidate>& list) {
    const int32_t count = static_cast<int32_t>(list.size());
    for (int32_t excess = count - TargetStarCount; excess > 0;) {
        StarCandidate& c = list[static_cast<size_t>(Random(count))];
        if (c.x == -1) continue;
        c.x = -1;
        --excess;
    }
}

struct Cell {
    int32_t x, y;
};

// The cells of the stars in candidate order; a candidate beyond the grid is struck out.
std::vector<Cell> StarCells(std::vector<StarCandidate>& list) {
    // Cell i belongs to the i-th candidate that is not struck. GenerateGalaxy later skips
    // candidates by the same test, which keeps stars and cells in step, so a candidate beyond the
    // grid must be struck here too.
    std::vector<Cell> cells;
    for (StarCandidate& c : list) {
        if (c.x <= 0) continue;
        const Cell cell{c.x / PixelsPerCell, c.y / PixelsPerCell};
        if (cell.x < 0 || cell.x >= GalaxyGridSize || cell.y > GalaxyGridSize - 1) {
            c.x = -1;
            continue;
        }
        cells.push_back(cell);
    }
    return cells;
}

// Every cell the index of its nearest star, the first one on a tie.
void FillGrid(const std::vector<Cell>& stars) {
    ClearGalaxyGrid();
    // Compares squared distances in cells, which gives the same order as true distances without a
    // root. Without stars the cells get -1.
    int16_t filled[GalaxyGridSize * GalaxyGridSize];
    for (int32_t cx = 0; cx < GalaxyGridSize; ++cx)
        for (int32_t cy = 0; cy < GalaxyGridSize; ++cy) {
            int32_t best = -1, bestD = 0;
            for (size_t i = 0; i < stars.size(); ++i) {
                const int32_t dx = stars[i].x - cx, dy = stars[i].y - cy, d = dx * dx + dy * dy;
                if (best < 0 || d < bestD) {
                    best = static_cast<int32_t>(i);
                    bestD = d;
                }
            }
            filled[cx * GalaxyGridSize + cy] = static_cast<int16_t>(best);
        }
    std::copy(std::begin(filled), std::end(filled), GalaxyGrid);
}

}  // namespace

void GenerateGalaxy(const uint16_t* background) {
    SetRandomSeed(GalaxySeed);
    // Choice 1 means 2 civilizations, choice 2 means 3; choice 0 or one out of range draws 2 to 8.
    // The reseeding below keeps this optional draw from affecting later stages.
    const int32_t civilizationsChoice = ChoiceIndex(GetCivilizationsChoice());
    // "Random Civilizations" draws right after the first seeding, so a load draws the same.
    GameCivilizations =
        civilizationsChoice >= 1 && civilizationsChoice < CivilizationChoices ? civilizationsChoice + 1 : 2 + Random(7);
    TargetStarCount = StarCountForChoice(ChoiceIndex(GetStarCountChoice()));
    GameShipIconSet = ShipIconChoice;
    GameFace = FaceChoice;
    GameSpeakerStyle = SpeakingStyleChoice;
    GameShipNameCategory = ShipNameCategory;

    SetRandomSeed(GalaxySeed);
    AssignPlayerColours(0);
    SetRandomSeed(GalaxySeed);
    std::vector<StarCandidate> list = FindEnoughCandidates(background);

    SetRandomSeed(GalaxySeed);
    // Has to follow the candidate search, which may have lowered TargetStarCount.
    for (int32_t i = 0; i < TargetStarCount; ++i) StarRecordInit();
    SetRandomSeed(GalaxySeed);
    CreateStarSystems(TargetStarCount);
    SetRandomSeed(GalaxySeed);
    ShuffleStarOrder(GalaxySeed);
    SetRandomSeed(GalaxySeed);
    LoadShipIcons();
    ShuffleShipNames(GalaxySeed);
    SetRandomSeed(GalaxySeed);

    StrikeSurplus(list);
    const std::vector<Cell> cells = StarCells(list);
    FillGrid(cells);
    for (size_t i = 0; i < cells.size() && static_cast<int32_t>(i) < GetStarTableCount(); ++i) {
        StarRecord* const record = GetStarRecord(static_cast<int32_t>(i));
        // Places the star in the middle of its cell: for a cell size of 100, cell 2 gives 3 * 100
        // - 50 = 250.
        record->x = (cells[i].x + 1) * GetGalaxyCellSize() - GetGalaxyCellSize() / 2;
        record->y = (cells[i].y + 1) * GetGalaxyCellSize() - GetGalaxyCellSize() / 2;
    }

    SetRandomSeed(GalaxySeed);
    UnrevealedStarCount = GetStarTableCount();
    size_t next = 0;
    for (int32_t i = 0; i < GetStarTableCount(); ++i) {
        while (next < list.size() && list[next].x <= 0) ++next;
        if (next >= list.size()) break;
        const StarCandidate& c = list[next++];
        // The candidate's x already includes the 3 pixels to the middle of its 7-pixel block; its
        // y gets them here.
        new Star(i, c.x, c.y + 3);
        new Sun(i);
        const StarRecord* const record = GetStarRecord(i);
        StarSystemSetExtent(GetStarSystem(i), record->x, record->y);
        StarSystemSetOrigin(GetStarSystem(i), record->x, record->y);
    }

    SetRandomSeed(GalaxySeed);
    std::vector<int32_t> planets(static_cast<size_t>(GetStarTableCount()));
    int32_t total = 0;
    // Each star gets 1 to 4 planets. The counts are drawn before anything is created, because the
    // planet table needs its total size first.
    for (int32_t& n : planets) total += n = Random(4) + 1;
    CreatePlanetRecords(total);
    // first is the running index into the planet records: counts 2, 3 and 1 start at 0, 2 and 5.
    for (int32_t i = 0, first = 0; i < GetStarTableCount(); first += planets[static_cast<size_t>(i)], ++i)
        CreateStarPlanets(i, first, planets[static_cast<size_t>(i)]);

    SetRandomSeed(GalaxySeed);
    PlaceWormholes();
    SetRandomSeed(GalaxySeed);
}

void ResetGalaxy() {
    ClearWormholes();
    // Stays set until the systems, pending objects, pools and mines are gone, so code run by their
    // removal can tell a reset from normal play.
    GameResetting = 1;
    FlushRemoveList();
    DeletePendingObjects(0);
    DestroyStarSystems();
    // What the destroyed objects handed on (a world's cities) goes too, or the next game's
    // first save would hold objects of this one.
    for (int pass = 0; pass < 2; ++pass) {
        FlushRemoveList();
        DeletePendingObjects(0);
    }
    // Retired colony ships and freighters wait outside every system: only their pools hold them.
    DestroyColonyShipPool();
    DestroyFreighterPool();
    DestroyAllMines();
    GameResetting = 0;
    ClearStarTable();
    DestroyPlanetRecords();
    ClearRelics();
    ClearGalaxyGrid();
}

// Loads the background tile on the first call and keeps it. A failed attempt is remembered as
// well, so callers may get null each time and the archive is not read again. The static pointer
// owns the picture; callers must not free it.
const uint16_t* GalaxyBackground() {
    struct Free {
        void operator()(uint16_t* picture) const { FreeTgaPicture(picture); }
    };
    static std::unique_ptr<uint16_t, Free> tile;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const ArchiveHandle archive(ArchivePath);
        GaItemSize size;
        if (archive.IsOpen()) tile.reset(archive.Load<uint16_t>("bgtile", &size));
        // The wrapping fill reads 512 x 512 pixels.
        if (size.width != 512 || size.height != 512) tile.reset();
    }
    return tile.get();
}

void NewGame() {
    EndOfTime = 0;
    GameStarting = 1;
    ClearGameOverFlag();
    ResetForNewGame();
    // A load keeps the players until their block can rebuild them; a new game makes its own.
    DeleteAllPlayers();
    StopGameSounds();

    // A new game carries no reserved header bytes of a game loaded before it.
    std::memset(SaveHeaderReserved, 0, sizeof SaveHeaderReserved);
    SeedRandomFromTime();
    // The time-based seeding serves only this pick. The result lies between 5 and 12: a draw of
    // 3099 leaves 3 after the modulo and gives seed 8.
    GalaxySeed = 5 + static_cast<uint32_t>(Random(3100) % 8);
    ResearchPromptPending = 1;

    GenerateGalaxy(GalaxyBackground());
    PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);

    // Reseeding here makes Genesis start from the galaxy seed alone, whatever the generation drew.
    SetRandomSeed(GalaxySeed);
    Genesis();
    PlaceRelics();
    QueueTip(42, 1);
    QueueTip(22, 1);
    LastSaveDate = GetCurrentDate();
}
