// Contact sheets of the galaxy's pictures, drawn with the engine's own sprite and mask routines
// over the solar view's star background: ship families in every direction, planets of every
// type, faces, cities, docks, monsters and the galaxy map of a small and a large galaxy. The
// PNGs are for people to look at; the checks are where the pictures land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "engine/tga_image.h"
#include "shell/galaxy_generation.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"

namespace {

// One row for each t of the overview discs, as red, green and blue from 0 to 255. The values are
// not frame buffer pixels: they go through Rgb565 and then ToDisplayPixel before a mask is drawn
// with them.
const uint16_t PlanetColours[7][3] = {{94, 60, 43},    {83, 101, 204}, {227, 145, 97}, {180, 175, 170},
                                      {193, 169, 103}, {97, 226, 142}, {252, 207, 170}};

// Boots the game and keeps its archive open, so that a test can fetch pictures by name, draw them
// straight into FrameBuffer and dump the frame as a sheet. Whatever Load hands out belongs to the
// fixture until TearDown, so tests must not free it themselves.
class GalaxyArt : public ::testing::Test {
protected:
    // The order matters: FrameBuffer is handed to the clip view only after the boot and one frame,
    // and Load needs both the open archive and its directory. A failed ASSERT leaves at once and
    // skips the test body, but TearDown still runs, which is why it tests archive_ before closing
    // it.
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        ASSERT_EQ(headless::StepFrames(1), 1);
        archive_ = OpenArchive(ArchivePath);
        ASSERT_NE(archive_, nullptr);
        LoadGAheader(archive_, &dir_);
        ClipViewInitScreen(&screen_, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
        GaItemSize size;
        background_ = Load<uint16_t>("bgtile", 1, &size)[0];
        ASSERT_NE(background_, nullptr);
    }
    // The pictures are freed in the order they were loaded, while the engine is still up; Shutdown
    // comes last.
    void TearDown() override {
        for (auto& free : frees_) free();
        if (archive_) CloseArchive(archive_);
        Shutdown();
    }

    // Reads the named item as count objects of T and returns exactly count pointers. A failed load
    // is only an EXPECT, so the test goes on and the entries may still be null; callers must check
    // a pointer before they read through it.
    template <class T>
    std::vector<T*> Load(const char* name, int count, GaItemSize* size = nullptr) {
        std::vector<T*> items(count, nullptr);
        EXPECT_EQ(LoadArchiveItemAs(name, items.data(), count, dir_.data(), static_cast<int32_t>(dir_.size()),
                                    ScreenWidth, archive_, size),
                  1)
            << name;
        // The free routine is chosen by T at compile time. A plain if would not build, because
        // each branch would have to accept every T. Any type not listed, such as the uint16_t
        // background, is freed as a TGA picture. Each closure copies the pointer, so it stays
        // valid after the returned vector is gone.
        for (T* item : items) {
            if constexpr (std::is_same_v<T, RLSprite>) frees_.push_back([item] { FreeRLSprite(item); });
            else if constexpr (std::is_same_v<T, RLMask>) frees_.push_back([item] { FreeRLMask(item); });
            else if constexpr (std::is_same_v<T, RlsRay>) frees_.push_back([item] { FreeRlsRay(item); });
            else if constexpr (std::is_same_v<T, RlsFamily>) frees_.push_back([item] { FreeRlsFamily(item); });
            else frees_.push_back([item] { FreeTgaPicture(item); });
        }
        return items;
    }

    // Every sheet is drawn into the same FrameBuffer, so this must come before a new sheet's first
    // picture or the previous sheet would show through.
    void Backdrop() {
        ClipViewInitScreen(&screen_, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
        DrawWrappedImage(FrameBuffer, background_, 0, 0);
    }

    // Draws the sprite with its hot spot at (x, y) and expects all of it on the sheet.
    void Place(const RLSprite* s, int x, int y) {
        // An ASSERT in a helper leaves only the helper: after a null sprite the calling test
        // carries on with its next picture.
        ASSERT_NE(s, nullptr);
        const Rect* box = DrawSprite(FrameBuffer, x, y, s, 0);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->x0, 0);
        EXPECT_GE(box->y0, 0);
        // Box corners are inclusive, so the last x1 that passes is ScreenWidth - 1; the same holds
        // for y1 and the height.
        EXPECT_LT(box->x1, ScreenWidth);
        EXPECT_LT(box->y1, ScreenHeight);
    }

    void Label(int x, int y, const char* text) {
        const Rect r{x, y, x + 200, y + 12};
        DrawString(&r, UiColours[White], 2, -1, text, 1);
    }

    FILE* archive_ = nullptr;
    std::vector<GaEntry> dir_;
    ClipView screen_;
    uint16_t* background_ = nullptr;
    // Clean-up calls for TearDown. Load queues one for each picture, and the galaxy map test adds
    // its own for the name table, which Load cannot free.
    std::vector<std::function<void()>> frees_;
};

}  // namespace

// Each family's cruiser in its 16 directions on a grid of New Game icon buttons (140 x 105),
// with the five smaller hulls facing east beside it.
TEST_F(GalaxyArt, ShipFamiliesInEveryDirection) {
    for (const char* family : {"ships1", "ships2", "ships3"}) {
        RlsFamily* icons = Load<RlsFamily>(family, 1)[0];
        ASSERT_NE(icons, nullptr);
        Backdrop();
        const auto* cruiser = static_cast<const RlsRay*>(PtrArrayGetAt(&icons->rays, 5));
        ASSERT_NE(cruiser, nullptr);
        for (int d = 0; d < 16; ++d) {
            // Hot spots lie near the middle of 140 x 105 cells, four to a row. Direction 6 is
            // column 2, row 1, so it lands at (350, 159). The grid ends at x = 560, which leaves
            // room for the hulls at 680.
            const int cx = 70 + 140 * (d % 4), cy = 54 + 105 * (d / 4);
            const RLSprite* s = RlsRayFrame(cruiser, d);
            Place(s, cx, cy);
            // The icon fits its button.
            EXPECT_LE(SpriteBox.x1 - SpriteBox.x0 + 1, 140) << family << " " << d;
            // SpriteBox is read as the box of the sprite Place has just drawn, so nothing else may
            // be drawn in between. The + 1 is for the inclusive corners: 0 to 104 is 105 rows.
            EXPECT_LE(SpriteBox.y1 - SpriteBox.y0 + 1, 105) << family << " " << d;
            char number[8];
            std::snprintf(number, sizeof number, "%d", d);
            Label(cx - 66, cy - 50, number);
        }
        // Frame 4 faces east, frame 12 west: their boxes are wider than tall and mirror each other.
        const RLSprite* east = RlsRayFrame(cruiser, 4);
        const RLSprite* west = RlsRayFrame(cruiser, 12);
        EXPECT_GT(east->box.x1 - east->box.x0, east->box.y1 - east->box.y0);
        // Boxes are relative to the hot spot, so if east reaches 60 to the right, west should
        // reach about -60 to the left; two pixels of difference are allowed.
        EXPECT_NEAR(east->box.x1, -west->box.x0, 2);
        for (int hull = 0; hull < 5; ++hull) {
            const auto* ray = static_cast<const RlsRay*>(PtrArrayGetAt(&icons->rays, hull));
            ASSERT_NE(ray, nullptr);
            Place(RlsRayFrame(ray, 4), 680, 40 + 110 * hull);
        }
        headless::DumpFrame(std::string("galaxy_art_") + family);
    }
}

TEST_F(GalaxyArt, PlanetsOfEveryTypeAndTheSun) {
    const std::vector<RLSprite*> worlds = Load<RLSprite>("world", 7);
    Backdrop();
    // Six worlds fill a 3 x 2 grid; world 4 lands at (400, 440). The seventh has no room here and
    // goes on the next sheet.
    for (int t = 0; t < 6; ++t) Place(worlds[t], 136 + 264 * (t % 3), 140 + 300 * (t / 3));
    headless::DumpFrame("galaxy_art_worlds");

    Backdrop();
    Place(worlds[6], 140, 140);
    Place(Load<RLSprite>("sun", 1)[0], 140, 430);
    const RlsRay* plan = Load<RlsRay>("plan", 1)[0];
    // Here t counts from 1 while frames and cells count from 0: t = 5 shows frame 4 at (430, 170).
    for (int t = 1; t <= 6; ++t) Place(RlsRayFrame(plan, t - 1), 330 + 100 * ((t - 1) % 3), 70 + 100 * ((t - 1) / 3));
    // The overview discs in the type colours with their outlines, large and small.
    const RLMask* disc = Load<RLMask>("planet", 1)[0];
    const RLMask* ring = Load<RLMask>("planeto", 1)[0];
    const RLMask* smallDisc = Load<RLMask>("splan", 1)[0];
    const RLMask* smallRing = Load<RLMask>("splano", 1)[0];
    for (int t = 0; t < 7; ++t) {
        // Converted once and kept, because the same value is compared with the raw FrameBuffer
        // pixel below.
        const uint16_t colour = ToDisplayPixel(Rgb565(PlanetColours[t][0], PlanetColours[t][1], PlanetColours[t][2]));
        ASSERT_NE(DrawRLMask(FrameBuffer, 330 + 30 * t, 300, disc, colour), nullptr);
        ASSERT_NE(DrawRLMask(FrameBuffer, 330 + 30 * t, 300, ring, 0), nullptr);
        ASSERT_NE(DrawRLMask(FrameBuffer, 330 + 30 * t, 330, smallDisc, colour), nullptr);
        ASSERT_NE(DrawRLMask(FrameBuffer, 330 + 30 * t, 330, smallRing, 0), nullptr);
        // The outline rings the disc: the disc's centre keeps its colour.
        EXPECT_EQ(FrameBuffer[300 * ScreenWidth + 330 + 30 * t], colour) << t;
        // Five pixels right of the centre must be outline colour 0, which pins the size of the
        // ring: for t = 2 the centre is at x = 390 and the ring is tested at 395.
        EXPECT_EQ(FrameBuffer[300 * ScreenWidth + 330 + 30 * t + 5], 0) << t;
    }
    // The star marks at map size.
    const char* marks[] = {"star", "starout", "starsha", "starbx", "starci"};
    for (int k = 0; k < 5; ++k)
        ASSERT_NE(DrawRLMask(FrameBuffer, 330 + 30 * k, 380, Load<RLMask>(marks[k], 1)[0],
                             UiColours[k == 0 ? Yellow : White]),
                  nullptr);
    Place(Load<RLSprite>("starfir", 1)[0], 500, 375);
    Place(Load<RLSprite>("bones", 1)[0], 530, 380);
    headless::DumpFrame("galaxy_art_planets_and_sun");
}

TEST_F(GalaxyArt, FacesCitiesDocksUnitsAndMonsters) {
    Backdrop();
    const std::vector<RLSprite*> faces = Load<RLSprite>("faces", 3);
    for (int i = 0; i < 3; ++i) Place(faces[i], 10 + 48 + 200 * i, 10 + 50);  // drawn by their centres
    const std::vector<RLMask*> cities = Load<RLMask>("city", 4);
    const std::vector<RLMask*> outlines = Load<RLMask>("ocity", 4);
    for (int level = 0; level < 4; ++level) {
        // The city goes down first and its outline second at the same spot, so the outline's
        // pixels end up on top.
        ASSERT_NE(
            DrawRLMask(FrameBuffer, 640 + 40 * (level % 2), 30 + 40 * (level / 2), cities[level], UiColours[Aqua]),
            nullptr);
        ASSERT_NE(DrawRLMask(FrameBuffer, 640 + 40 * (level % 2), 30 + 40 * (level / 2), outlines[level], 0), nullptr);
    }
    const std::vector<RLSprite*> docks = Load<RLSprite>("port", 4);
    for (int type = 0; type < 4; ++type) Place(docks[type], 50 + 80 * type, 170);
    const std::vector<RLSprite*> crew = Load<RLSprite>("pop", 5);
    for (int kind = 0; kind < 5; ++kind) Place(crew[kind], 360 + 14 * kind, 160);
    const std::vector<RLMask*> hammers = Load<RLMask>("hammer", 3);
    const std::vector<RLMask*> hammerRims = Load<RLMask>("hammero", 3);
    for (int f = 0; f < 3; ++f) {
        DrawRLMask(FrameBuffer, 450 + 16 * f, 166, hammers[f], UiColours[Silver]);
        DrawRLMask(FrameBuffer, 450 + 16 * f, 166, hammerRims[f], 0);
    }
    const RlsRay* rays[] = {Load<RlsRay>("colony", 1)[0], Load<RlsRay>("freight", 1)[0], Load<RlsRay>("drone", 1)[0],
                            Load<RlsRay>("ram", 1)[0]};
    // Only the even directions are shown, eight to a row. The fourth row is shifted by 10 pixels,
    // so its last picture (d = 14) is at (540, 430).
    for (int r = 0; r < 4; ++r)
        for (int d = 0; d < 16; d += 2)
            Place(RlsRayFrame(rays[r], d), 40 + 70 * (d / 2) + (r == 3 ? 10 : 0), 250 + 60 * r);
    const std::vector<RlsRay*> shuttle = Load<RlsRay>("shuttle", 4);
    // Quarter turns only: d / 4 gives columns 0 to 3, and each of the four shuttle rays has its
    // own row.
    for (int q = 0; q < 4; ++q)
        for (int d = 0; d < 16; d += 4) Place(RlsRayFrame(shuttle[q], d), 620 + 22 * (d / 4), 250 + 24 * q);
    const RlsRay* debris = Load<RlsRay>("debris", 1)[0];
    for (int f = 0; f < 8; ++f) Place(RlsRayFrame(debris, f), 620 + 22 * (f % 4), 370 + 30 * (f / 4));
    const RlsRay* jump = Load<RlsRay>("jump", 1)[0];
    for (int f = 0; f < 10; ++f) Place(RlsRayFrame(jump, f), 30 + 44 * f, 500);
    Place(Load<RLSprite>("ring", 1)[0], 500, 500);
    const char* monsters[] = {"tornad", "acloud", "bug", "ksat", "moss", "flower"};
    for (int m = 0; m < 6; ++m) Place(Load<RLSprite>(monsters[m], 1)[0], 50 + 90 * m, 560);
    const RlsRay* abug = Load<RlsRay>("abug", 1)[0];
    Place(RlsRayFrame(abug, 0), 600, 560);
    Place(RlsRayFrame(abug, 1), 640, 560);
    const std::vector<RLMask*> clouds = Load<RLMask>("cloud", 2);
    DrawRLMask(FrameBuffer, 720, 500, clouds[0], UiColours[Grey]);
    DrawRLMask(FrameBuffer, 720, 560, clouds[1], UiColours[Grey]);
    headless::DumpFrame("galaxy_art_units_and_monsters");
}

// The star map of a 50- and a 150-star galaxy: the second pass over the star background, with
// a star mark and a name at each place the search found.
TEST_F(GalaxyArt, GalaxyPicturesOfFiftyAndHundredFiftyStars) {
    const RLMask* star = Load<RLMask>("star", 1)[0];
    const RLMask* outline = Load<RLMask>("starout", 1)[0];
    void* item = nullptr;
    // Loaded without Load because the item is a table of strings, which needs FreeArchiveStrings;
    // Load would queue the picture routine for it.
    ASSERT_EQ(LoadArchiveItem("starnms", &item, 1, dir_.data(), static_cast<int32_t>(dir_.size()), ScreenWidth,
                              archive_, nullptr),
              1);
    char** names = static_cast<char**>(item);
    frees_.push_back([names] { FreeArchiveStrings(names); });
    for (const auto& [look, stars] : {std::pair{0, 50}, std::pair{1, 150}}) {
        GalaxyShape = static_cast<int8_t>(look);
        TargetStarCount = stars;
        GalaxySeed = 7;
        // The look, star count and seed reach the drawing through the globals set above, so they
        // must be set before this call.
        std::vector<StarCandidate> found = DrawGalaxyPicture(background_);
        // This has to be fatal: with fewer places than stars, the unsigned subtraction below would
        // wrap to a huge excess and the loop would not end.
        ASSERT_GE(found.size(), static_cast<size_t>(stars));
        // The surplus struck out at random, as generation does.
        SetRandomSeed(GalaxySeed);
        for (size_t excess = found.size() - stars; excess > 0;) {
            StarCandidate& c = found[Random(static_cast<int32_t>(found.size()))];
            // Struck places are only marked with x = -1, so the indices stay put while drawing
            // lots. Hitting a marked one again does not lower excess: with 53 places for 50 stars,
            // the loop runs until three different ones are struck.
            if (c.x >= 0) c.x = -1, --excess;
        }
        // Removal keeps the order of the rest and leaves exactly stars entries, so the loop below
        // can index found up to stars.
        found.erase(std::remove_if(found.begin(), found.end(), [](const StarCandidate& c) { return c.x < 0; }),
                    found.end());
        ClipViewInitScreen(&screen_, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
        // Copies the top 545 rows at two bytes a pixel; the rows below keep what the frame buffer
        // already held. The leading :: names the global picture.
        std::memcpy(FrameBuffer, ::GalaxyPicture.data(), static_cast<size_t>(545) * ScreenWidth * 2);
        for (int i = 0; i < stars; ++i) {
            const int x = found[i].x, y = found[i].y + 3;
            DrawRLMask(FrameBuffer, x, y, star, UiColours[Yellow]);
            DrawRLMask(FrameBuffer, x, y, outline, UiColours[White]);
            // Names 5 pixels right of the star's box, as the map shows them.
            if (stars == 50) {
                // The outline's right edge is relative to the star's hot spot: an edge at 4 would
                // start the name at x + 9. The box runs six pixels above and below the mark's y,
                // which centres the name on it.
                const Rect r{x + outline->box.x1 + 5, y - 6, x + outline->box.x1 + 90, y + 6};
                DrawString(&r, UiColours[Grey], 2, -1, names[i], 1);
            }
        }
        headless::DumpFrame("galaxy_art_map_" + std::to_string(stars));
    }
}
