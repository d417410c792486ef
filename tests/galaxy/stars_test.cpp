/*
 * Checks star distances, names and drawing against small galaxies that each test builds through
 * the testgalaxy helpers. The drawing test writes an archive of plain shapes to the temporary
 * directory, loads the sprites from it and then builds a galaxy without giving names, so that
 * names and pictures both come from the archive; after drawing, it samples single pixels of a
 * canvas. Galaxy, sprites and ArchivePath are shared by the whole process, so the fixture resets
 * them after each test.
 */
#include "galaxy/stars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "engine/vfont.h"
#include "players/player_colours.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "support/galaxy_fixture.h"
#include "support/headless.h"
#include "support/test_canvas.h"
#include "support/test_fonts.h"
#include "writers/ga_writer.h"
#include "writers/picture.h"
#include "writers/ray_writer.h"
#include "writers/rlm_writer.h"
#include "writers/rls_writer.h"
#include "writers/txt_writer.h"

using testgalaxy::AddUnit;
using testgalaxy::TestPlayer;

namespace {

std::vector<std::string> Names(int32_t n) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; ++i) names.push_back("Star" + std::to_string(i));
    return names;
}

class StarsTest : public ::testing::Test {
protected:
    void TearDown() override {
        testgalaxy::Teardown();
        FreeStarSprites();
        ArchivePath.clear();
    }
};

TEST_F(StarsTest, DistanceInParsecs) {
    testgalaxy::BuildGalaxy(4);
    struct Case {
        int32_t dx, dy;  // in grid cells, plus a part of a cell
        int32_t parsecs;
    };
    // The expected values agree with the straight-line distance in cells of 16384, rounded to the
    // nearest whole: 3 x 1 is about 3.16 and gives 3, 3 x 2 is about 3.6 and gives 4. Two stars in
    // the same cell, 100 units apart on each axis, still count as 1.
    const Case cases[] = {{0, 0, 1}, {3, 1, 3}, {3, 2, 4}, {1, 5, 5}};
    for (const Case& c : cases) {
        GetStarRecord(1)->x = GetStarRecord(0)->x + c.dx * 16384 + 100;
        GetStarRecord(1)->y = GetStarRecord(0)->y + c.dy * 16384 + 100;
        EXPECT_EQ(StarDistance(0, 1), c.parsecs) << c.dx << " x " << c.dy;
        EXPECT_EQ(StarDistance(1, 0), c.parsecs);
    }
    // A star is at distance 0 from itself, so the minimum of 1 holds between different stars.
    EXPECT_EQ(StarDistance(2, 2), 0);
}

TEST_F(StarsTest, ShuffledNamesKeepTheirBandsAndFollowTheSeed) {
    testgalaxy::BuildGalaxy(1, Names(150));
    for (const uint32_t seed : {1u, 77u, 4242u, 65535u}) {
        ShuffleStarOrder(seed);
        std::vector<int32_t> order;
        for (int32_t i = 0; i < 150; ++i) order.push_back(StarNameOrderAt(i));
        int32_t nameZeroAt = -1;
        for (int32_t i = 0; i < 150; ++i) {
            // The -1 from above survives if name 0 is missing, and the EXPECT_GE below then
            // reports it.
            if (order[static_cast<size_t>(i)] == 0) nameZeroAt = i;
            // Names 100 to 149 stay on stars 100 to 149, and the lower ones stay below.
            EXPECT_EQ(order[static_cast<size_t>(i)] >= 100, i >= 100) << "seed " << seed << " star " << i;
        }
        EXPECT_GE(nameZeroAt, 0);
        EXPECT_LT(nameZeroAt, 50);
        // A set drops duplicates, so 150 entries mean that no name is given to two stars.
        EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), 150u);
        // Shuffling an already shuffled table with the same seed must give the same order, so the
        // result may not build on the previous one.
        ShuffleStarOrder(seed);
        for (int32_t i = 0; i < 150; ++i) EXPECT_EQ(StarNameOrderAt(i), order[static_cast<size_t>(i)]);
    }
}

TEST_F(StarsTest, StarsAndSunsTakeTheirNamesAndAValidOneWhenNamesRunShort) {
    testgalaxy::BuildGalaxy(6, {"Aldo", "Brin", "Cass"});
    // A negative index still finds a name: -4 gives that of star 0.
    EXPECT_STREQ(GetStarName(-4), "Aldo");
    EXPECT_STREQ(GetStarObject(1)->GetName(), "Brin");
    EXPECT_STREQ(GetSunObject(2)->GetName(), "Cass");
    // Stars 3 to 5 are beyond the three names given; which name they get is left open, but it may
    // not be empty.
    for (int32_t i = 3; i < 6; ++i) EXPECT_STRNE(GetStarName(i), "") << i;
    // A star index beyond the table becomes star 0.
    auto* stray = new Star(99, 0, 0);
    EXPECT_EQ(stray->starIndex, 0u);
    EXPECT_EQ(GetStarObject(0), stray);
    EXPECT_EQ(GetSunObject(3)->GetStarIndex(), 3);
    EXPECT_EQ(GetStarObject(3)->GetStarIndex(), 6);  // the galaxy record
    EXPECT_STREQ(StarSystemName(GetStarSystem(6)), "Galaxy");
    EXPECT_STREQ(StarSystemName(GetStarSystem(2)), "Cass");
}

// A small archive of star sprites drawn as plain shapes.
std::string WriteStarArchive() {
    // A side of 2r + 1 pixels gives the disk a true centre pixel at (r, r).
    const auto disk = [](int32_t r) {
        writers::Picture p(2 * r + 1, 2 * r + 1);
        for (int32_t y = 0; y <= 2 * r; ++y)
            for (int32_t x = 0; x <= 2 * r; ++x)
                if ((x - r) * (x - r) + (y - r) * (y - r) <= r * r) p.Set(x, y, 255, 255, 255);
        return p;
    };
    // Clears the inside of a disk and leaves a rim: for r = 7, squared distances below 36 are
    // cleared, so offsets 6 and 7 on the middle row remain.
    const auto ring = [&](int32_t r) {
        writers::Picture p = disk(r);
        for (int32_t y = 0; y <= 2 * r; ++y)
            for (int32_t x = 0; x <= 2 * r; ++x)
                if ((x - r) * (x - r) + (y - r) * (y - r) < (r - 1) * (r - 1)) p.Set(x, y, 0, 0, 0, 0);
        return p;
    };
    writers::Picture sun(41, 41);
    for (int32_t y = 0; y < 41; ++y)
        for (int32_t x = 0; x < 41; ++x) {
            const int32_t d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            // At the rim d is 400 and green is 255 - 133 = 122, so the cast to a byte cannot wrap.
            if (d <= 400) sun.Set(x, y, 255, static_cast<uint8_t>(255 - d / 3), 60);
        }
    writers::Picture fire(9, 3);
    fire.Fill(255, 120, 0);
    writers::GaWriter ga;
    ga.AddEntry("star", "star", "rlm", {writers::WriteRLMask(disk(5), 5, 5)});
    ga.AddEntry("star", "starout", "rlm", {writers::WriteRLMask(ring(7), 7, 7)});
    ga.AddEntry("star", "starsha", "rlm", {writers::WriteRLMask(ring(6), 5, 5)});
    ga.AddEntry("star", "starbx", "rlm", {writers::WriteRLMask(ring(3), 3, 3)});
    ga.AddEntry("star", "starci", "rlm", {writers::WriteRLMask(ring(10), 10, 10)});
    ga.AddEntry("star", "sun", "rls", {writers::WriteRLSprite(sun, 20, 20)});
    ga.AddEntry("star", "starfir", "sh", {writers::WriteRlsRay({writers::WriteRLSprite(fire, 4, 1)})});
    ga.AddEntry("star", "bones", "sh", {writers::WriteRlsRay({writers::WriteRLSprite(fire, 4, 1)})});
    ga.AddEntry("star", "starnms", "txt", {writers::WriteArchiveStrings({"Orla", "Pell", "Quin", "Rask", ""})});
    const std::string path = ::testing::TempDir() + "stars_test.ga";
    // EXPECT is needed here because a fatal ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(ga.Write(path));
    return path;
}

TEST_F(StarsTest, DrawsStarsOfEachKindAndASun) {
    testcanvas::Canvas canvas(800, 600);
    canvas.Fill(0);
    BuildUiColours();
    AssignPlayerColours(1);
    Vfont* const font = testfonts::LoadPatternFont(5, 7, 800);
    SetFontSlot(1, font);
    ArchivePath = WriteStarArchive();
    LoadStarSprites();
    testgalaxy::BuildGalaxy(4);
    EXPECT_STREQ(GetStarName(0), "Orla");
    TestPlayer human(1, true), rival(2);
    HumanPlayerId = 1;
    for (int32_t i = 0; i < 4; ++i) MarkStarRevealed(GetStarSystem(i));
    // 0 unknown; 1 known and explored, owned by the rival; 2 known with the player's ship; 3 disputed.
    StarSetOwner(GetStarObject(1), 2, 0);
    for (const int32_t star : {1, 2, 3}) StarSystemDiscover(GetStarSystem(star), 1);
    StarSystemExploredBy(GetStarSystem(1), 1, 1);
    AddUnit('s', 1, 2, 0, 0);
    // Player 1 owns star 3 while player 2 is present there and the system's timer runs, which
    // makes it the disputed one.
    StarSetOwner(GetStarObject(3), 1, 0);
    StarSystemSetPresent(GetStarSystem(3), 2);
    CurrentDate.currentDate = 10;
    StarSystemStartTimer(GetStarSystem(3), 5);

    for (int32_t i = 0; i < 4; ++i) GetStarObject(i)->Draw(canvas.Buffer(), 1);
    Sun* const sun = GetSunObject(0);
    // State and position are set by hand, so the sun's pixel can be checked at a fixed place.
    sun->displayState = 3;
    sun->screenX = 600;
    sun->screenY = 400;
    sun->Draw(canvas.Buffer(), 1);
    const std::string png = ::testing::TempDir() + "stars_and_sun.png";
    ASSERT_TRUE(headless::WritePng565(png, canvas.Buffer(), 800, 600, 800));
    std::printf("picture: %s\n", png.c_str());

    // Reads relative to the star's own screen position, so the checks do not depend on where the
    // map puts it.
    const auto at = [&](int32_t star, int32_t dx, int32_t dy) {
        const Star* s = GetStarObject(star);
        return canvas.At(s->screenX + dx, s->screenY + dy);
    };
    EXPECT_EQ(at(0, 0, 0), UiColours[DarkGrey]);  // unknown: the plain disk
    EXPECT_EQ(at(1, 0, 0), PlayerColour(2, -1));  // the owner's colour
    EXPECT_EQ(at(2, 0, 0), UiColours[Grey]);      // a box filled with the star colour
    EXPECT_EQ(at(2, 7, 0), UiColours[White]);     // its outline
    EXPECT_EQ(at(2, 8, 0), 0);                    // and the dark edge around it
    EXPECT_EQ(at(3, 7, 0), UiColours[Aqua]);      // disputed
    EXPECT_NE(canvas.At(600, 400), 0);            // the sun
    ReleaseLoadedFonts();
}

}  // namespace
