// The combat items of the built data archive: the effect families, the maneuver arrows and the
// two combat tables, read through the real loaders (the tables through the game's own start-up),
// checked against what the effects and the maneuver choice rely on, and drawn on contact sheets
// for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "combat/combat_maneuvers.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/rl_sprite.h"
#include "engine/tga_image.h"
#include "engine/trig.h"
#include "support/headless.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();

struct Side {
    int lo, hi;  // a frame's width and height both lie in lo..hi
};

// One effect family: frames per set and the size of each set's frames.
struct Family {
    const char* name;
    std::vector<int> frames;
    std::vector<Side> sides;  // one per set, or one for all
    bool additive = false;
};

std::vector<Family> Families() {
    std::vector<int> oneEach(11, 1);
    return {
        {"bang", {10, 16, 32, 16}, {{24, 24}, {48, 48}, {48, 130}, {56, 56}}},
        {"hot", {8}, {{16, 16}}},
        {"shield", {2}, {{5, 16}}},
        {"armor", {2}, {{5, 16}}},
        {"bolts", oneEach, {{7, 12}}, true},
        {"light", {1}, {{12, 20}}, true},
        {"smoke", {1, 1, 1}, {{5, 5}}},
        {"apod", {1, 1, 1, 1}, {{8, 8}}},
        {"ringxpl", {1}, {{4, 12}}},
    };
}

struct Archive {
    FILE* file = nullptr;
    std::vector<GaEntry> dir;
    Archive() : file(OpenArchive(Tree + "demo.ga")) {
        if (file) LoadGAheader(file, &dir);
    }
    ~Archive() {
        if (file) CloseArchive(file);
    }
    int Find(const std::string& name) const {
        for (size_t i = 0; i < dir.size(); ++i)
            if (std::string(dir[i].name, strnlen(dir[i].name, 8)) == name) return static_cast<int>(i);
        return -1;
    }
    std::string Type(int index) const { return std::string(dir[index].type, strnlen(dir[index].type, 4)); }
    // The family of an "shp" entry, or none when the entry is missing or of another type.
    RlsFamily* LoadFamily(const std::string& name) const {
        const int index = Find(name);
        if (index < 0 || Type(index) != "shp") return nullptr;
        void* item = nullptr;
        LoadArchiveEntry(index, &item, 1, dir.data(), static_cast<int32_t>(dir.size()), ScreenWidth, file, nullptr);
        return static_cast<RlsFamily*>(item);
    }
};

const RlsRay* Set(const RlsFamily* family, int set) {
    return static_cast<const RlsRay*>(PtrArrayGetAt(&family->rays, set));
}

int Width(const RLSprite* s) { return s->box.x1 - s->box.x0 + 1; }
int Height(const RLSprite* s) { return s->box.y1 - s->box.y0 + 1; }

class CombatArchive : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(headless::BootGame()); }
    void TearDown() override {
        for (RlsFamily* f : families_) FreeRlsFamily(f);
        Shutdown();
    }
    RlsFamily* Load(const std::string& name) {
        RlsFamily* f = archive_.LoadFamily(name);
        if (f) families_.push_back(f);
        return f;
    }
    Archive archive_;
    std::vector<RlsFamily*> families_;
};

}  // namespace

TEST_F(CombatArchive, EffectsAndTablesLoadThroughTheRealLoaders) {
    ASSERT_NE(archive_.file, nullptr);
    for (const Family& want : Families()) {
        SCOPED_TRACE(want.name);
        RlsFamily* family = Load(want.name);
        ASSERT_NE(family, nullptr) << "an \"shp\" item";
        const int sets = static_cast<int>(want.frames.size());
        EXPECT_EQ(Set(family, sets), nullptr) << "no set beyond the table";
        for (int set = 0; set < sets; ++set) {
            const RlsRay* ray = Set(family, set);
            ASSERT_NE(ray, nullptr) << "set " << set;
            ASSERT_EQ(ray->frameCount, static_cast<uint32_t>(want.frames[set])) << "set " << set;
            const Side side = want.sides.size() == 1 ? want.sides[0] : want.sides[set];
            for (int f = 0; f < want.frames[set]; ++f) {
                const RLSprite* s = RlsRayFrame(ray, f);
                ASSERT_NE(s, nullptr);
                EXPECT_GE(std::min(Width(s), Height(s)), side.lo) << set << "/" << f;
                EXPECT_LE(std::max(Width(s), Height(s)), side.hi) << set << "/" << f;
                // Effects are drawn at a point: the hot spot is the frame's centre.
                EXPECT_EQ(s->hotX, Width(s) / 2) << set << "/" << f;
                EXPECT_EQ(s->hotY, Height(s) / 2) << set << "/" << f;
            }
            EXPECT_FALSE(RlsRayFrame(ray, 0)->runs.empty()) << "set " << set << " starts visible";
        }
    }
    // The lengths the units count on: ships and Ram Fish vanish below 26 frames left, small
    // monsters below 11; a killer satellite adds frames 14..0; the impact ends within the flash.
    const RlsFamily* bang = families_[0];
    EXPECT_GT(Set(bang, 2)->frameCount, 26u);
    EXPECT_GE(Set(bang, 3)->frameCount, 15u);
    EXPECT_GT(Set(bang, 1)->frameCount, 11u);
    EXPECT_LE(Set(families_[1], 0)->frameCount, Set(bang, 0)->frameCount);
    EXPECT_EQ(Width(RlsRayFrame(Set(bang, 2), 0)), 130);
    EXPECT_EQ(Height(RlsRayFrame(Set(bang, 2), 0)), 90);
    for (const char* impact : {"shield", "armor"}) {
        const RlsRay* ray = Set(families_[impact[0] == 's' ? 2 : 3], 0);
        EXPECT_EQ(Width(RlsRayFrame(ray, 0)), 16) << impact << ": the flash";
        EXPECT_EQ(Width(RlsRayFrame(ray, 1)), 5) << impact << ": a spark";
    }

    // Start-up read the tables through the loaders it registered, and the arrows with them.
    ASSERT_NE(ManeuverArrows, nullptr);
    ASSERT_NE(ManeuverFaintArrows, nullptr);
    ASSERT_NE(ManeuverStartMark, nullptr);
    EXPECT_EQ(ManeuverArrows->frameCount, 8u);
    EXPECT_EQ(ManeuverFaintArrows->frameCount, 8u);
    EXPECT_EQ(ManeuverStartMark->frameCount, 1u);
    ASSERT_EQ(CountCombatManeuvers(), 26) << "12 experience levels";
    for (int i = 0; i < 26; ++i) {
        const CombatManeuver* m = GetCombatManeuver(i);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(m->facings[k] >= 0 && m->facings[k] <= 7) << i;
            EXPECT_TRUE(m->directions[k] >= 0 && m->directions[k] <= 7) << i;
            EXPECT_TRUE(m->lengths[k] > 0 && m->lengths[k] <= 32) << i << ": within close range";
            EXPECT_EQ(m->packedLegs[k], m->facings[k] * 16 + m->directions[k]);
        }
    }
    // Tier 0 flies only the first two: one toward the enemy, one away.
    EXPECT_EQ(GetCombatManeuver(0)->directions[0], 0);
    EXPECT_EQ(GetCombatManeuver(1)->directions[0], 4);

    ASSERT_EQ(CountManeuverCriteria(), 9);
    const char* const names[9] = {"NUSF", "FUSF", "NUSR", "FUSR", "BLIN", "BLIN", "BLIN", "BLIN", "AWAY"};
    EXPECT_EQ(WeightedCriteria(), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "six records, in their order";
    const std::set<int> cubes = {0, 1, 8, 27, 64, 125, 216};
    std::vector<bool> weighed(28, false);
    for (int c = 0; c < 9; ++c) {
        const ManeuverCriterion* criterion = GetManeuverCriterion(c);
        EXPECT_STREQ(criterion->name, names[c]);
        ASSERT_TRUE(criterion->HasTables()) << names[c];
        for (const std::vector<uint8_t>& table : criterion->tables) {
            ASSERT_EQ(table.size(), 28u) << names[c];
            for (size_t i = 0; i < table.size(); ++i) {
                EXPECT_EQ(cubes.count(table[i]), 1u) << names[c] << " " << i << ": a stored 0..6, cubed";
                if (table[i]) weighed[i] = true;
            }
        }
    }
    for (int i = 0; i < 28; ++i) EXPECT_TRUE(weighed[i]) << "choice " << i << " is never drawn";
    // The fore criterion with something dead ahead favours ending bow-on; the aft one stern-on.
    const std::vector<uint8_t>& ahead = GetManeuverCriterion(0)->tables[0];
    const std::vector<uint8_t>& aheadAft = GetManeuverCriterion(2)->tables[0];
    EXPECT_GT(ahead[0], ahead[7]) << "advance before break away";
    EXPECT_GT(aheadAft[7], aheadAft[0]);
    // Moving away from something ahead: falling back beats advancing.
    const std::vector<uint8_t>& away = GetManeuverCriterion(8)->tables[0];
    EXPECT_GT(away[1], away[0]);
}

// Contact sheets: every set frame by frame on black and on the solar view's background, wave
// rings of radius 55 from the ring sprites, and the 26 maneuver icons in a 30 x 30 button, white
// and dark grey. The icons must keep to their button.
TEST_F(CombatArchive, ContactSheetsShowEveryEffectAndManeuverIcon) {
    ASSERT_NE(archive_.file, nullptr);
    ClipView screen;
    ClipViewInitScreen(&screen, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
    uint16_t* tile = nullptr;
    GaItemSize tileSize;
    ASSERT_EQ(LoadArchiveItemAs("bgtile", &tile, 1, archive_.dir.data(), static_cast<int32_t>(archive_.dir.size()),
                                ScreenWidth, archive_.file, &tileSize),
              1);
    const size_t frameBytes = static_cast<size_t>(ScreenWidth) * ScreenHeight * 2;
    auto background = [&](bool onTile) {
        if (onTile) DrawWrappedImage(FrameBuffer, tile, 0, 0);
        else std::memset(FrameBuffer, 0, frameBytes);
    };
    auto draw = [](const RLSprite* s, int x, int y, bool additive) {
        if (additive) DrawSpriteAdditive(FrameBuffer, x, y, s, 1);
        else DrawSprite(FrameBuffer, x, y, s, 0);
    };

    std::vector<const RlsFamily*> loaded;
    for (const Family& want : Families()) {
        loaded.push_back(Load(want.name));
        ASSERT_NE(loaded.back(), nullptr) << want.name;
    }
    for (bool onTile : {false, true}) {
        int page = 0, x = 4, y = 4, rowHeight = 0;
        background(onTile);
        auto dump = [&] {
            headless::DumpFrame(std::string("combat_effects_") + (onTile ? "tile_" : "black_") +
                                std::to_string(page++));
            background(onTile);
            x = y = 4;
            rowHeight = 0;
        };
        const std::vector<Family> families = Families();
        for (size_t k = 0; k < families.size(); ++k) {
            for (int set = 0; set < static_cast<int>(families[k].frames.size()); ++set) {
                const RlsRay* ray = Set(loaded[k], set);
                int w = 0, h = 0;
                for (uint32_t f = 0; f < ray->frameCount; ++f) {
                    w = std::max(w, Width(RlsRayFrame(ray, f)) + 4);
                    h = std::max(h, Height(RlsRayFrame(ray, f)) + 4);
                }
                // A set of one frame goes beside the last; an animation starts a row of its own.
                if (ray->frameCount > 1 && x > 4) {
                    x = 4;
                    y += rowHeight;
                    rowHeight = 0;
                }
                for (uint32_t f = 0; f < ray->frameCount; ++f) {
                    if (x + w > ScreenWidth) {
                        x = 4;
                        y += rowHeight;
                        rowHeight = 0;
                    }
                    if (y + h > ScreenHeight) dump();
                    draw(RlsRayFrame(ray, f), x + w / 2, y + h / 2, families[k].additive);
                    x += w;
                    rowHeight = std::max(rowHeight, h);
                }
            }
        }
        dump();
    }

    // Wave rings: n = r / 6 + 6 copies on an ellipse r wide and r / 2 high, in the five ring sets.
    const RlsFamily* bolts = loaded[4];
    for (bool onTile : {false, true}) {
        background(onTile);
        const int ringSets[5] = {10, 0, 3, 2, 1};
        for (int k = 0; k < 5; ++k) {
            const int cx = 80 + k * 160, cy = 150, r = 55, n = r / 6 + 6;
            for (int i = 0; i < n; ++i) {
                const int angle = i * (360 / n);
                draw(RlsRayFrame(Set(bolts, ringSets[k]), 0), cx + r * CosDeg(angle) / 128,
                     cy + r / 2 * SinDeg(angle) / 128, true);
            }
        }
        headless::DumpFrame(onTile ? "combat_rings_tile" : "combat_rings_black");
    }

    // The maneuver icons as look 9 draws them: bright for White, faint for DarkGrey.
    std::memset(FrameBuffer, 0, frameBytes);
    for (int row = 0; row < 2; ++row) {
        const uint16_t colour = UiColours[row ? DarkGrey : White];
        for (int i = 0; i < 26; ++i) {
            const int x0 = 10 + (i % 13) * 40, y0 = 10 + (row * 2 + i / 13) * 40;
            const Rect button{x0, y0, x0 + 29, y0 + 29};
            DrawCombatManeuverIcon(GetCombatManeuver(i), FrameBuffer, &button, colour);
            int inside = 0, outside = 0;
            for (int y = y0 - 5; y <= y0 + 34; ++y)
                for (int x = x0 - 5; x <= x0 + 34; ++x) {
                    if (!FrameBuffer[y * ScreenWidth + x]) continue;
                    const bool in = x >= button.x0 && x <= button.x1 && y >= button.y0 && y <= button.y1;
                    ++(in ? inside : outside);
                }
            EXPECT_GT(inside, 5) << "maneuver " << i << " shows its arrows";
            EXPECT_EQ(outside, 0) << "maneuver " << i << " keeps to its button";
        }
    }
    headless::DumpFrame("combat_maneuver_icons");
    FreeTgaPicture(tile);
    ClipViewRelease(&screen);
}
