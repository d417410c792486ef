// One watched attack per direct-fire kind, its shot drawn frame by frame while the real attack
// stepping runs it, into a strip (a row per kind, a column per frame) written as
// "weapon_shots.png" for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/combat_effects.h"
#include "engine/engine_config.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "support/headless.h"
#include "support/test_canvas.h"
#include "weapon_fixture.h"
#include "support/test_paths.h"

namespace {

using weapontest::Gunship;
using weapontest::Weapon;

constexpr int32_t CellW = 240, CellH = 100, Frames = 22;
constexpr const char* Kinds[] = {"LaBe", "+iBe", "PlBo", "RaWa", "PrSg", "+aGu", "MaCa", "DfFi", "NuRa"};
constexpr int32_t KindCount = static_cast<int32_t>(std::size(Kinds));
// The shooter stands at screen (80, 60), its target at (180, 60).
constexpr int32_t ShooterX = 80, TargetX = 180, GroundY = 60;

class ShotStrip : public weapontest::Mounted {
protected:
    void SetUp() override {
        Mounted::SetUp();
        savedPath = ArchivePath;
        ArchivePath = TestInstallTree() + "demo.ga";
        FreeEffectSprites();
        GetStarSystem(0)->viewOrigin[0] = GetStarSystem(0)->viewOrigin[1] = 0;
        savedCentre[0] = ViewCentreX;
        savedCentre[1] = ViewCentreY;
        ViewCentreX = ViewCentreY = 0;
        SetRandomSeed(29);
    }
    void TearDown() override {
        FreeEffectSprites();
        ArchivePath = savedPath;
        ViewCentreX = savedCentre[0];
        ViewCentreY = savedCentre[1];
        Mounted::TearDown();
    }

    // Fires the kind from a fresh pair and draws its shot each frame; returns the frames drawn.
    std::vector<std::vector<uint16_t>> Shoot(const char* code) {
        Gunship* const shooter = Ship(1, ShooterX, 2 * GroundY, true);
        Gunship* const target = Ship(2, TargetX, 2 * GroundY, true);
        shooter->headingFrame = 44;  // drawn on its ground point
        Component* const c = Arm(shooter, code);
        c->set->bearing = 0;
        std::vector<std::vector<uint16_t>> frames;
        if (!Open(c, target)) return frames;
        AttackEvent* const attack = GetAttackById(shooter->lastAttackId);
        const WeaponType* const weapon = ComponentWeaponType(*c);
        for (int32_t f = 0; f < Frames && GetAttackCount() > 0; ++f) {
            canvas.Fill(0);
            weapon->StartShotEffect(canvas.Buffer(), *c, attack);
            frames.push_back(canvas.pixels);
            StepBattle(nullptr);
        }
        return frames;
    }
    static int32_t Lit(const std::vector<uint16_t>& frame, int32_t x0, int32_t x1) {
        int32_t n = 0;
        for (int32_t y = 0; y < CellH; ++y)
            for (int32_t x = x0; x < x1; ++x) n += frame[static_cast<size_t>(y) * CellW + x] != 0;
        return n;
    }

    std::string savedPath;
    int32_t savedCentre[2] = {};
    testcanvas::Canvas canvas{CellW, CellH};
};

TEST_F(ShotStrip, EveryKindDrawsItsShotAndADeathRayCracklesAroundTheShooter) {
    std::vector<uint16_t> strip(static_cast<size_t>(CellW) * Frames * CellH * KindCount, 0);
    const int32_t stride = CellW * Frames;
    for (int32_t k = 0; k < KindCount; ++k) {
        const auto frames = Shoot(Kinds[k]);
        ASSERT_FALSE(frames.empty()) << Kinds[k];
        int32_t lit = 0, behind = 0;
        for (size_t f = 0; f < frames.size(); ++f) {
            lit += Lit(frames[f], 0, CellW);
            behind = std::max(behind, Lit(frames[f], 0, ShooterX - 10));
            for (int32_t y = 0; y < CellH; ++y)
                std::copy_n(&frames[f][static_cast<size_t>(y) * CellW], CellW,
                            &strip[static_cast<size_t>(k * CellH + y) * stride + f * CellW]);
        }
        EXPECT_GT(lit, 0) << Kinds[k];
        const std::string kind = Kinds[k];
        // Only the rays (three bolts at random around the shooter) and the wave's ring reach
        // behind the shooter; every other shot goes toward the target alone.
        if (kind == "NuRa" || kind == "RaWa") EXPECT_GT(behind, 0) << kind;
        else EXPECT_EQ(behind, 0) << kind;
        ReleaseAttacks();
    }
    EXPECT_TRUE(headless::WritePng565("weapon_shots.png", strip.data(), stride, CellH * KindCount, stride));
}

}  // namespace
