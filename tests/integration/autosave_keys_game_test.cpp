// The autosave and the keys that move the view, in a booted game played for 310 date units: the
// autosave's conditions as a table (a waiting message, no attack, no damage queued, 300 units
// since the last save, a load counting as a save, a failed one not repeated), and Up, Down, B,
// O and F2 on the real main screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "combat/attack_lists.h"
#include "command/commander.h"
#include "command/missions.h"
#include "engine/background_work.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/news.h"
#include "screens/view_settings.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "technology/item_types.h"

namespace {

class AutosaveKeysGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(2, 77));
        ResearchSuspended = 1;
        LastSaveDate = 0;
        for (int guard = 0; guard < 20000 && GetCurrentDate() < 310; ++guard) {
            battle::PassHumanPrompts();
            headless::StepFrames(1);
        }
        ASSERT_GE(GetCurrentDate(), 310u);
        battle::PassHumanPrompts();
        ClearEventLine();
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        // The pointer away from the edges, where it would scroll the view.
        uitest::Move(400, 300);
    }
    void TearDown() override {
        SaveWriteFaultAt = -1;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    static bool AutosaveOnDisk() { return std::filesystem::exists(SaveGamePath("Autosave")); }
    static void WaitingMessage() { PostEventMessage("A waiting message", 0xFFFF, 0, MessageQueued, 0, 0, nullptr); }
    void PressKey(uint32_t key) {
        HideTextBox();
        uitest::Key(key);
        headless::StepFrames(1);
    }
    Player* human = nullptr;
};

TEST_F(AutosaveKeysGame, AutosavesOnlyWhenAMessageWaitsInAQuietMoment300UnitsOn) {
    struct Row {
        const char* name;
        bool message, attack, damage;
        uint32_t sinceSave;
        bool saves;
    };
    const Row rows[] = {
        {"waiting message, 300 units", true, false, false, 300, true},
        {"no message", false, false, false, 300, false},
        {"attack in progress", true, true, false, 300, false},
        {"damage queued", true, false, true, 300, false},
        {"299 units", true, false, false, 299, false},
        {"the whole game", true, false, false, 310, true},
    };
    SpaceObject* const unit = PlayerWorldAt(human, 0);
    ASSERT_NE(unit, nullptr);
    for (const Row& row : rows) {
        std::filesystem::remove(SaveGamePath("Autosave"));
        SavedGameNames.clear();
        HideTextBox();
        ClearEventLine();
        const uint32_t now = GetCurrentDate();
        LastSaveDate = now - row.sinceSave;
        AttackEvent* const attack = row.attack ? NewAttackEvent(unit, unit, 0, 0, 0, nullptr) : nullptr;
        if (row.damage) PtrListAppendPtr(&QueuedDamageList, NewDamageSource(unit, 1, 0, nullptr));
        if (row.message) WaitingMessage();
        headless::StepFrames(1);
        // The file is written beside the game.
        FinishBackgroundWork();
        EXPECT_EQ(AutosaveOnDisk(), row.saves) << row.name;
        EXPECT_EQ(SavedGameNames, row.saves ? std::vector<std::string>{"Autosave"} : std::vector<std::string>{})
            << row.name;
        EXPECT_EQ(LastSaveDate, row.saves ? now : now - row.sinceSave) << row.name;
        // The autosave shows no text box.
        EXPECT_FALSE(IsTextBoxShown()) << row.name;
        if (row.saves) {
            // Listed once, and not again while the date stands.
            headless::StepFrames(2);
            EXPECT_EQ(SavedGameNames, std::vector<std::string>{"Autosave"}) << row.name;
        }
        if (attack) ReleaseAttackEvent(attack);
        if (row.damage) {
            ReleaseDamageSource(PtrListGetPtr<DamageSource>(&QueuedDamageList, 0));
            PtrListRemoveAt(&QueuedDamageList, 0);
        }
    }
}

TEST_F(AutosaveKeysGame, ALoadCountsAsASaveAndAFailedAutosaveReportsOnce) {
    ASSERT_TRUE(SaveGame("Base"));
    HideTextBox();
    ASSERT_TRUE(StartLoadGame("Base"));
    HideTextBox();
    CloseModalPopup(0);
    // A game saved long ago and loaded now: no autosave at its first waiting message.
    EXPECT_EQ(LastSaveDate, GetCurrentDate());
    ClearEventLine();
    WaitingMessage();
    headless::StepFrames(1);
    EXPECT_FALSE(AutosaveOnDisk());

    // The write fails: one error, on the frame after the write ends, the last save's date put
    // back, the name listed all the same, no new try for 300 units.
    ClearEventLine();
    const uint32_t lastSave = GetCurrentDate() - 300;
    LastSaveDate = lastSave;
    SavedGameNames.clear();
    SaveWriteFaultAt = 0;
    WaitingMessage();
    headless::StepFrames(1);
    FinishBackgroundWork();
    EXPECT_FALSE(IsTextBoxShown());
    headless::StepFrames(1);
    EXPECT_TRUE(IsTextBoxShown());
    EXPECT_STREQ(TextBox.body[0], SaveWriteFailedText);
    EXPECT_EQ(LastSaveDate, lastSave);
    EXPECT_EQ(SavedGameNames, std::vector<std::string>{"Autosave"});
    HideTextBox();
    headless::StepFrames(3);
    EXPECT_FALSE(IsTextBoxShown()) << "the failed autosave tried again";
    EXPECT_FALSE(AutosaveOnDisk());
}

// What reads or replaces the saves waits for the autosave's write: a load at once gets the new
// file, and a save of the same name does not write beside it.
TEST_F(AutosaveKeysGame, ALoadOrASaveRightAfterTheAutosaveWaitsForItsFile) {
    ClearEventLine();
    LastSaveDate = GetCurrentDate() - 300;
    WaitingMessage();
    headless::StepFrames(1);
    const uint32_t first = GetCurrentDate();
    ASSERT_EQ(LastSaveDate, first);
    // The next file told apart by its date.
    FinishBackgroundWork();
    ClearEventLine();
    headless::StepFrames(1);
    const uint32_t second = first + 20;
    CurrentDate.currentDate = second;

    // The second autosave is still being written when the load asks for its file.
    ClearEventLine();
    LastSaveDate = second - 300;
    WaitingMessage();
    headless::StepFrames(1);
    ASSERT_EQ(LastSaveDate, second);
    ASSERT_TRUE(StartLoadGame("Autosave"));
    HideTextBox();
    CloseModalPopup(0);
    EXPECT_EQ(GetCurrentDate(), second);

    // A save of the autosave's name made while it is written: one whole file, no temporary left.
    headless::StepFrames(1);
    ClearEventLine();
    LastSaveDate = second - 300;
    WaitingMessage();
    headless::StepFrames(1);
    ASSERT_TRUE(SaveGame("Autosave"));
    HideTextBox();
    FinishBackgroundWork();
    std::vector<uint8_t> file, now;
    ASSERT_TRUE(ReadWholeFile(SaveGamePath("Autosave"), &file));
    FieldWriter io(&now);
    WriteSavedGame(io);
    EXPECT_EQ(file, now);
    EXPECT_FALSE(std::filesystem::exists(SaveGamePath("Autosave") + ".tmp"));
}

TEST_F(AutosaveKeysGame, UpDownWrapOverTheUnitCycleAndCentreTheView) {
    // Paused: no date unit moves the focus on its own while the keys are pressed.
    GamePaused(1);
    const int32_t count = PtrListCount(&human->unitCycle);
    ASSERT_GE(count, 2);
    SpaceObject* const first = PtrListGetPtr<SpaceObject>(&human->unitCycle, 0);
    SpaceObject* const last = PtrListGetPtr<SpaceObject>(&human->unitCycle, count - 1);
    SetFocusUnit(first);
    CurrentStarSystem = (first->GetStarIndex() + 1) % (GetStarCount() - 1);
    PressKey(KeyUp);
    EXPECT_EQ(GetFocusUnit(), last);
    EXPECT_EQ(CurrentStarSystem, last->GetStarIndex());
    headless::DumpFrame("keys_up_to_last");
    PressKey(KeyDown);
    EXPECT_EQ(GetFocusUnit(), first);
    EXPECT_EQ(CurrentStarSystem, first->GetStarIndex());
}

TEST_F(AutosaveKeysGame, BSendsTheFocusShipHomeUnlessOnItsWay) {
    GamePaused(1);
    SpaceObject* ship = nullptr;
    for (int32_t i = 0; i < PlayerStarshipCount(human) && !ship; ++i) {
        SpaceObject* const s = PlayerStarshipAt(human, i);
        if (s && IsStateNormal(s) && s->commander && s->commander->mission != MissionHome &&
            !IsStranded(s, s))
            ship = s;
    }
    ASSERT_NE(ship, nullptr);
    SetFocusUnit(ship);
    ASSERT_EQ(GetFocusUnit(), ship);
    // The order goes out: the ship leaves its combat stance (a ship at home ends the errand at once).
    SetCombatMode(ship, 2);
    PressKey(LetterKey('B'));
    EXPECT_EQ(GetCombatMode(ship), 1);
    // A ship already on its way home is left as it is.
    ship->commander->mission = MissionHome;
    SetCombatMode(ship, 2);
    PressKey(LetterKey('B'));
    EXPECT_EQ(GetCombatMode(ship), 2);
    EXPECT_EQ(ship->commander->pendingMission, MissionNone);
    ship->commander->mission = MissionNone;
}

TEST_F(AutosaveKeysGame, OFlipsTheShownSystemAndF2CentresOnTheFocusOffTheStarMap) {
    GamePaused(1);
    SpaceObject* const focus = GetFocusUnit();
    ASSERT_NE(focus, nullptr);
    CenterViewOnObject(focus);
    StarSystem* const shown = GetStarSystem(CurrentStarSystem);
    const uint8_t before = shown->orientation;
    PressKey(LetterKey('O'));
    EXPECT_EQ(shown->orientation, 1 - before);
    headless::DumpFrame("keys_o_flipped");
    PressKey(LetterKey('O'));
    EXPECT_EQ(shown->orientation, before);

    // Off the star map: the view follows the focus again, and is on it at once.
    CurrentStarSystem = (focus->GetStarIndex() + 1) % (GetStarCount() - 1);
    AutoCenterOnFocus = 0;
    PressKey(KeyF2);
    EXPECT_EQ(AutoCenterOnFocus, 1);
    EXPECT_EQ(CurrentStarSystem, focus->GetStarIndex());
    headless::DumpFrame("keys_f2_centred");

    // On the star map F2 only switches the map's own centring.
    if (GetPage(StarMapPageId)) {
        ShowPage(StarMapPageId, -1);
        const uint8_t mapCentre = StarMapAutoCenter;
        AutoCenterOnFocus = 0;
        PressKey(KeyF2);
        EXPECT_EQ(StarMapAutoCenter, 1 - mapCentre);
        EXPECT_EQ(AutoCenterOnFocus, 0);
    }
}

// Left and Right step the maneuver of the ship waiting for its orders over its maneuver buttons,
// wrapping; the maneuver's variant stays when it is 0, 1 or 2.
TEST_F(AutosaveKeysGame, LeftAndRightStepTheWaitingShipsManeuverAndWrap) {
    GamePaused(1);
    Starship* ship = nullptr;
    for (int32_t i = 0; i < PlayerStarshipCount(human) && !ship; ++i) ship = AsStarship(PlayerStarshipAt(human, i));
    ASSERT_TRUE(ship && ship->navigator);
    ship->experienceLevel = 1;  // four maneuver buttons
    Navigator* const n = ship->navigator.get();
    PromptState.state = PromptOrders;
    PromptState.ordersWaiting = 1;
    ClearPromptQueue();
    AppendToPromptQueue(ship);
    PromptState.index = 0;
    ASSERT_EQ(GetPromptUnitState3(), ship);
    struct Row {
        int32_t from;
        int16_t variant;
        uint32_t key;
        int32_t to;
        int16_t variantAfter;
    };
    const Row rows[] = {
        {0, 1, KeyLeft, 3, 1},
        {3, 5, KeyRight, 0, 0},
        {1, 2, KeyRight, 2, 2},
        {2, 0, KeyLeft, 1, 0},
    };
    for (const Row& row : rows) {
        n->orderKind = NavOrderCombatManeuver;
        n->destination.x = row.from;
        n->destination.param = row.variant;
        n->requestedKind = NavOrderFullStop;
        PressKey(row.key);
        EXPECT_EQ(n->requestedKind, NavOrderCombatManeuver) << row.from;
        EXPECT_EQ(n->requested.x, row.to) << row.from;
        EXPECT_EQ(n->requested.param, row.variantAfter) << row.from;
    }
    // A ship whose order is no maneuver is left alone.
    n->orderKind = NavOrderGoTo;
    n->requestedKind = NavOrderFullStop;
    PressKey(KeyLeft);
    EXPECT_EQ(n->requestedKind, NavOrderFullStop);
    PromptState.state = PromptIdle;
    PromptState.ordersWaiting = 0;
}

// The reset before a new game ends every ship's mission while the galaxy still stands: the
// targets they had registered are all given back (and the sanitizers see nothing freed read).
TEST_F(AutosaveKeysGame, TheResetEndsEveryMissionBeforeTheGalaxyGoes) {
    const auto entries = [](const Player* p) {
        size_t n = 0;
        if (p && p->missionTargets)
            for (const auto& bucket : p->missionTargets->buckets) n += bucket.size();
        return n;
    };
    size_t before = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) before += entries(GetPlayer(id));
    ASSERT_GT(before, 0u) << "no ship was on a mission";
    ResetForNewGame();
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) EXPECT_EQ(entries(GetPlayer(id)), 0u) << "player " << id;
}

}  // namespace
