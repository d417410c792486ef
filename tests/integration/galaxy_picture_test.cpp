#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "shell/galaxy_generation.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/picture_setup.h"
#include "writers/picture.h"
#include "writers/rls_writer.h"

namespace {

const int StarCounts[4] = {50, 75, 100, 150};

// The real game after its first frame: the galaxy picture exists and "nebs" is loaded.
class GalaxyPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        ASSERT_EQ(headless::StepFrames(1), 1);
        ASSERT_NE(NebulaSprite, nullptr);
    }
    void TearDown() override { Shutdown(); }
};

// Only what the picture needs: the screen's size and pixels, the angle tables and the game's
// own set-up of the picture and "nebs" from the built archive (a whole boot would cost more than
// the picture, 128 times).
class PictureOnly : public ::testing::Test {
protected:
    void SetUp() override {
        picturesetup::SetUpGalaxyPicture();
        ASSERT_NE(NebulaSprite, nullptr);
    }
};

class EveryLook : public PictureOnly, public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

uint32_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

}  // namespace

// Every galaxy a new game can draw (each look, each seed 5..12 the seed draw gives, each star
// choice) has a dense place for every star on its first picture. One picture a test: each takes
// a few seconds in the sanitizer build.
TEST_P(EveryLook, HasACandidateForEveryStar) {
    const auto [look, stars, seed] = GetParam();
    GalaxyShape = static_cast<int8_t>(look);
    TargetStarCount = StarCounts[stars];
    GalaxySeed = static_cast<uint32_t>(seed);
    std::fill(::GalaxyPicture.begin(), ::GalaxyPicture.end(), 0);
    const std::vector<StarCandidate> candidates = DrawGalaxyPass(0, nullptr);
    EXPECT_GE(candidates.size(), static_cast<size_t>(TargetStarCount));
}

INSTANTIATE_TEST_SUITE_P(LooksStarsAndSeeds, EveryLook,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 4), ::testing::Range(5, 13)));

// Every load redraws the galaxy from "nebs": its bytes and shape are part of the saved games.
TEST_F(GalaxyPicture, NebulaSpriteIsPinned) {
    const RLSprite* s = NebulaSprite;
    EXPECT_GE(s->box.x0, -30);
    EXPECT_GE(s->box.y0, -33);
    // Drawn unclipped at any dot of the view (30..540, 33..513) of an 800 x 600 picture.
    EXPECT_LE(540 + s->box.x1, 799);
    EXPECT_LE(513 + s->box.y1, 599);
    EXPECT_TRUE(s->blends.empty()) << "the additive path draws runs only";
    ASSERT_FALSE(s->pixels.empty());
    for (uint16_t p : s->pixels) {
        EXPECT_NE(p, 0) << "every pixel lights the picture";
        EXPECT_LE(p >> 11, 40 >> 3) << "dim";
        EXPECT_LE((p >> 5) & 63, 40 >> 2) << "dim";
        EXPECT_LE(p & 31, 40 >> 3) << "dim";
    }

    FILE* archive = OpenArchive(ArchivePath);
    ASSERT_NE(archive, nullptr);
    std::vector<GaEntry> dir;
    const int32_t count = LoadGAheader(archive, &dir);
    int32_t index = -1;
    for (int32_t i = 0; i < count; ++i)
        if (std::string(dir[i].name) == "nebs") index = i;
    ASSERT_GE(index, 0);
    EXPECT_EQ(std::string(dir[index].type), "rls");
    // The item's bytes run to the next entry or to the directory at the end.
    std::fseek(archive, 0, SEEK_END);
    uint32_t end = static_cast<uint32_t>(std::ftell(archive)) - static_cast<uint32_t>(count) * GaEntryBytes;
    for (const GaEntry& e : dir)
        if (e.offset > dir[index].offset && e.offset < end) end = e.offset;
    std::vector<uint8_t> bytes(end - dir[index].offset);
    std::fseek(archive, dir[index].offset, SEEK_SET);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), archive), bytes.size());
    CloseArchive(archive);
    EXPECT_EQ(Fnv1a(bytes), 2259937113u) << std::hex << "changing \"nebs\" moves the stars of every saved game";
}

// A damaged archive's "nebs" too big to draw unclipped is drawn inside the view instead of
// writing past the picture.
TEST_F(PictureOnly, OversizedNebulaStaysInsideTheView) {
    writers::Picture big(100, 100);
    big.Fill(0, 0, 64);
    const std::vector<uint8_t> bytes = writers::WriteRLSprite(big, 50, 50);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::rewind(file);
    RLSprite* const shipped = NebulaSprite;
    NebulaSprite = LoadRLSprite("nebs", ScreenWidth, file);
    std::fclose(file);
    ASSERT_NE(NebulaSprite, nullptr);
    GalaxyShape = 3;
    TargetStarCount = 150;
    GalaxySeed = 5;
    std::fill(::GalaxyPicture.begin(), ::GalaxyPicture.end(), 0);
    EXPECT_FALSE(DrawGalaxyPass(0, nullptr).empty());
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (x < 30 || x > 540 || y < 33 || y > 513) ASSERT_EQ(::GalaxyPicture[y * 800 + x], 0) << x << ", " << y;
    FreeRLSprite(NebulaSprite);
    NebulaSprite = shipped;
}
