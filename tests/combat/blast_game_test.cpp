// A blast at the human's scout in the booted game, in view: the attack plays over the frames
// with its explosion and "Blast zone" label while the prompt cycle waits, the game is saved in
// the middle of it, loaded and the blast finished. The same save loaded twice and run for the
// same frames gives the same block 10 and the same units. The frames go to a PNG strip.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "combat/combat_log.h"
#include "combat/hit_labels.h"
#include "combat/shots_block.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "galaxy/unit_sprites.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/solar_view_nav.h"
#include "shell/attention_cycle.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "ui/page_manager.h"

namespace {

constexpr int32_t Crop = 96;

class BlastGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        FreeUnitSprites();
        FreeEffectSprites();
        headless::StepFrames(2);
        HideTextBox();
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        NebulaSprite = nebula.get();
        GalaxySeed = 0x5EED;
        GalaxyShape = 0;
        SetChoiceIndex(GetStarCountChoice(), 0);
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        ResearchSuspended = 1;                // no research prompt holds the date units
        StarshipUpdateDesignRecord(Scout());  // the design record the date units would build
        Scout()->awaitsConfiguration = 0;     // nor the scout's configuration
        if (!IsPageShown(4)) ShowPage(4, -1);
        FocusOnScout();
    }
    void TearDown() override {
        HideTextBox();
        ResearchSuspended = 0;
        ResetForNewGame();
        ClearFocusUnits();
        DeleteAllPlayers();
        ResetGalaxy();
        NebulaSprite = savedNebula;
        Shutdown();
    }
    Starship* Scout() { return static_cast<Starship*>(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0)); }
    void FocusOnScout() {
        CenterViewOnObject(Scout());
        headless::StepFrames(1);
    }
    // Frames until time runs between date units, the player passing over every prompt, so the
    // blast begins on a quiet frame.
    void RunToQuiet() {
        for (int32_t i = 0; i < 400 && (PromptState.state != PromptIdle || PromptWaiting); ++i) {
            HideTextBox();
            if (AttentionKind || PromptWaiting) AdvanceToNextPrompt(1);
            headless::StepFrames(1);
        }
        ASSERT_EQ(PromptState.state, PromptIdle);
    }
    // The square of the frame around the scout's screen point.
    void Snap(int32_t x, int32_t y) {
        for (int32_t r = 0; r < Crop; ++r)
            for (int32_t c = 0; c < Crop; ++c) {
                const int32_t sx = x - Crop / 2 + c, sy = y - Crop / 2 + r;
                const bool in = sx >= 0 && sy >= 0 && sx < ScreenWidth && sy < ScreenHeight;
                strip.push_back(in ? FrameBuffer[sy * ScreenWidth + sx] : 0);
            }
        ++snaps;
    }
    void WriteStrip(const std::string& name) {
        // The squares were taken one after another; lay them side by side.
        std::vector<uint16_t> image(static_cast<size_t>(Crop) * Crop * snaps);
        for (int32_t s = 0; s < snaps; ++s)
            for (int32_t r = 0; r < Crop; ++r)
                for (int32_t c = 0; c < Crop; ++c)
                    image[static_cast<size_t>(r) * Crop * snaps + s * Crop + c] =
                        strip[static_cast<size_t>(s) * Crop * Crop + r * Crop + c];
        const std::string path = name + ".png";
        ASSERT_TRUE(headless::WritePng565(path, image.data(), Crop * snaps, Crop, Crop * snaps));
        std::printf("strip: %s\n", path.c_str());
    }
    static std::vector<uint8_t> SaveBytes() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        return bytes;
    }
    static bool LoadBytes(const std::vector<uint8_t>& bytes) {
        FieldReader io(bytes);
        SaveHeader header;
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }
    static std::vector<uint8_t> Block10() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        SaveShots(io);
        return bytes;
    }
    static std::vector<int32_t> Conditions() {
        std::vector<int32_t> all;
        for (int32_t p = 0; p < GetPlayerIdLimit(); ++p)
            for (int32_t i = 0; GetPlayer(p) && i < PlayerStarshipCount(GetPlayer(p)); ++i) {
                const SpaceObject* const ship = PlayerStarshipAt(GetPlayer(p), i);
                all.push_back(ship->GetCondition());
                all.push_back(ship->lifeState);
                all.push_back(static_cast<int32_t>(ship->lastAttackId));
            }
        return all;
    }
    // One game frame (the attack steps in the combat phase of the prompt cycle), the square
    // taken where the scout is drawn now: the view may scroll.
    void Frame() {
        headless::StepFrames(1);
        Snap(Scout()->screenX, Scout()->screenY);
    }

    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
    std::vector<uint16_t> strip;
    int32_t snaps = 0;
};

TEST_F(BlastGame, ABlastAtTheScoutPlaysOutAcrossASaveAndLoad) {
    RunToQuiet();
    Starship* scout = Scout();
    ASSERT_TRUE(IsShownInView(scout));
    Snap(scout->screenX, scout->screenY);
    const std::vector<uint16_t> before(strip);

    ReportDamage(scout, 8, CauseBlast, nullptr);
    ASSERT_EQ(GetAttackCount(), 1);
    AttackEvent* const blast = GetAttackById(1);
    ASSERT_TRUE(blast->hit.flags & HitShownStepwise);
    EXPECT_EQ(GetAttackTarget(blast), scout);

    // The blast waits for the battle phase of the next date unit, then steps once a frame while
    // the prompts wait.
    int32_t frames = 0;
    while (GetAttackCount() > 0 && blast->stepCount < 4 && frames++ < 200) Frame();
    ASSERT_EQ(GetAttackCount(), 1);
    EXPECT_EQ(PromptState.state, PromptBattles);
    EXPECT_EQ(PromptWaiting, 1);
    ASSERT_GE(CombatLogLineCount(&CombatLog), 1);
    EXPECT_STREQ(CombatLogText(&CombatLog, CombatLogLineCount(&CombatLog) - 1, 0), "Blast zone");
    EXPECT_EQ(HitLabels[0].unit, scout);
    EXPECT_STREQ(HitLabels[0].text, CombatLogText(&CombatLog, CombatLogLineCount(&CombatLog) - 1, 2));
    // The explosion shows around the scout.
    int32_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += strip[strip.size() - before.size() + i] != before[i];
    EXPECT_GT(changed, 30);

    const std::vector<uint8_t> midway = SaveBytes();
    ASSERT_TRUE(LoadBytes(midway));
    FocusOnScout();
    scout = Scout();
    ASSERT_EQ(GetAttackCount(), 1);
    EXPECT_EQ(GetAttackTarget(GetAttackById(1)), scout);
    EXPECT_EQ(scout->lastAttackId, 1u);
    for (frames = 0; GetAttackCount() > 0 && frames < 200; ++frames) Frame();
    EXPECT_EQ(GetAttackCount(), 0);
    EXPECT_EQ(scout->lastAttackId, 0u);
    for (int32_t i = 0; i < 3; ++i) Frame();
    EXPECT_NE(PromptState.state, PromptBattles);
    WriteStrip("blast_at_the_scout");

    // Determinism: the midway save, twice, run for the same frames.
    std::vector<uint8_t> blocks[2];
    std::vector<int32_t> units[2];
    for (int32_t run = 0; run < 2; ++run) {
        ASSERT_TRUE(LoadBytes(midway));
        FocusOnScout();
        for (int32_t i = 0; i < 6; ++i) headless::StepFrames(1);
        blocks[run] = Block10();
        units[run] = Conditions();
    }
    EXPECT_EQ(blocks[0], blocks[1]);
    EXPECT_EQ(units[0], units[1]);
}

}  // namespace
