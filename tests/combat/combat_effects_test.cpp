// The effect drawings over the built archive's sprite sets: what an attack shows at which frame,
// and the guards of the shot routines.
#include "combat/combat_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixture.h"
#include "engine/engine_config.h"
#include "engine/random.h"
#include "support/test_canvas.h"
#include "support/test_paths.h"

namespace {

using combattest::CombatUnit;

class Effects : public combattest::Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        savedPath = ArchivePath;
        ArchivePath = TestInstallTree() + "demo.ga";
        FreeEffectSprites();
        // System point (200, 150) shows at screen (200, 75); the ship is drawn at (200, 150).
        GetStarSystem(0)->viewOrigin[0] = GetStarSystem(0)->viewOrigin[1] = 0;
        savedCentre[0] = ViewCentreX;
        savedCentre[1] = ViewCentreY;
        ViewCentreX = ViewCentreY = 0;
        ship = Unit(1, 200, 150, true);
        ship->UpdateDisplayState();
        source.object = ship;
        source.damage = 10;
        attack.damageSource = &source;
    }
    void TearDown() override {
        FreeEffectSprites();
        ArchivePath = savedPath;
        ViewCentreX = savedCentre[0];
        ViewCentreY = savedCentre[1];
        Battle::TearDown();
    }
    std::vector<uint16_t> Drawn(int32_t kind, int32_t frame) {
        canvas.Pattern();
        attack.effectKind = static_cast<int8_t>(kind);
        attack.effectFrame = static_cast<int16_t>(frame);
        StartAttackEffect(&attack, canvas.Buffer());
        return canvas.pixels;
    }
    std::vector<uint16_t> Background() {
        canvas.Pattern();
        return canvas.pixels;
    }

    std::string savedPath;
    int32_t savedCentre[2] = {};
    testcanvas::Canvas canvas{400, 300};
    CombatUnit* ship = nullptr;
    DamageSource source;
    AttackEvent attack;
};

TEST_F(Effects, TheEffectKindAndFramePickWhatIsDrawn) {
    ASSERT_EQ(GetEffectFrameCount(0), 10);
    const std::vector<uint16_t> background = Background();
    EXPECT_EQ(Drawn(0, 3), background);
    // Frame 0 and 1 both show the first picture; later frames differ; past the set nothing.
    const std::vector<uint16_t> first = Drawn(1, 0);
    EXPECT_NE(first, background);
    EXPECT_EQ(Drawn(1, 1), first);
    EXPECT_NE(Drawn(1, 5), first);
    EXPECT_EQ(Drawn(1, GetEffectFrameCount(0) + 1), background);
    // Every kind with a starter draws something at frame 1.
    for (int32_t kind = 1; kind <= 10; ++kind) EXPECT_NE(Drawn(kind, 1), background) << kind;
    EXPECT_EQ(Drawn(11, 1), background);
}

TEST_F(Effects, AClippedShotLineShowsNoHitSprites) {
    const std::vector<uint16_t> background = Background();
    const int32_t hit[3] = {0x7BEF, 2, 1};
    const int32_t miss[3] = {0x7BEF, 2, 0};
    const auto line = [&](const int32_t* palette, int32_t x1) {
        canvas.Pattern();
        DrawShotLine(canvas.Buffer(), 20, 150, x1, 150, palette, 3);
        return canvas.pixels;
    };
    EXPECT_NE(line(miss, 600), background);
    EXPECT_EQ(line(hit, 600), line(miss, 600));
    EXPECT_NE(line(hit, 300), line(miss, 300));
}

// A lightning beam draws a new goal for its jitter at every pixel and, past a length of 1 (where
// Random draws nothing), one for the glow of each pixel in view.
TEST_F(Effects, ABeamLineDrawsTwiceForEveryPixel) {
    const std::vector<uint16_t> background = Background();
    const struct {
        int32_t length, draws;
    } cases[] = {{0, 1}, {1, 2}, {2, 6}, {100, 202}};
    for (const auto& [length, expected] : cases) {
        canvas.Pattern();
        SetRandomSeed(777);
        DrawBeamLine(canvas.Buffer(), 50, 100, 50 + length, 100, 0xFFFF, 0x7BEF, 0, 0);
        const uint32_t after = RandomSeed;
        SetRandomSeed(777);
        int32_t draws = 0;
        while (RandomSeed != after && draws < 1000) {
            NextRandom();
            ++draws;
        }
        EXPECT_EQ(draws, expected) << length;
        EXPECT_NE(canvas.pixels, background) << length;
    }
}

TEST_F(Effects, BoltSpritesBeyondTheTenSetsDrawNothing) {
    const std::vector<uint16_t> background = Background();
    for (const int32_t index : {11, -11, 40}) {
        canvas.Pattern();
        DrawBoltSprite(canvas.Buffer(), 100, 100, index);
        EXPECT_EQ(canvas.pixels, background) << index;
    }
    for (const int32_t index : {10, -10, 0}) {
        canvas.Pattern();
        DrawBoltSprite(canvas.Buffer(), 100, 100, index);
        EXPECT_NE(canvas.pixels, background) << index;
    }
}

TEST_F(Effects, AMissingArchiveDrawsNothing) {
    FreeEffectSprites();
    ArchivePath = "/nonexistent/demo.ga";
    const std::vector<uint16_t> background = Background();
    EXPECT_EQ(Drawn(1, 1), background);
    EXPECT_EQ(GetEffectFrameCount(0), 0);
    EXPECT_EQ(GetEffectSprite(0), nullptr);
}

}  // namespace
