// The Game Options page of the booted game, driven by real clicks and keys: the volume sliders,
// the switches and cycles, the automation bits and combat control of a running game, the race
// names and their resets, the speaking styles, and Make/Load Defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/sound.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/race_names.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/game_options_page.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/settings_file.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

namespace {

// Exercises the options page by clicking its controls and comparing labels, colours and slider
// positions with the globals behind them. Most tests run without a game; StartGame adds a real one
// where changes must reach units or be undone on closing. Settings are plain globals that the page
// reads when it draws, so a frame is stepped after a change made outside the page before its
// labels are checked. The defaults file is written to the temporary install folder set up by the
// fixture.
constexpr int32_t SliderY = 219;
// Race rows are 15 pixels apart from y 86, with 7 added to land inside the row: race 2 gives 86 +
// 30 + 7 = 123. The singular and plural fields share the row and differ in x.
int32_t NameY(int32_t race) { return 86 + 15 * race + 7; }
constexpr int32_t SingularX = 550;
constexpr int32_t PluralX = 690;
// Same 15-pixel spacing as the names, from y 314: style 0 is at 321 and style 1 at 336.
int32_t SpeakerY(int32_t style) { return 314 + 15 * style + 7; }

// Boots the game for each test and tracks whether a game was started on top of it, because that
// needs its own ending before Shutdown.
class GameOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ASSERT_TRUE(headless::UseTempInstallFolder());
        uitest::Move(20, 500);
    }
    void TearDown() override {
        CloseModalPopup(0);
        // The started game is ended after the popups close and before the folder and the booted
        // game go away.
        if (inGame) testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    void StartGame() {
        ASSERT_TRUE(testgame::StartBootedGame(2, 0x0915));
        // Set only after the start succeeded, since a failed assertion leaves this function early;
        // TearDown then does not try to end a game that never began.
        inGame = true;
        // With time stopped the game does not move on while frames are stepped for the clicks.
        TimeStopped = 1;
    }
    static void Open() {
        ShowPage(GameOptionsPageId, -1);
        uitest::Frames(2);
        ASSERT_TRUE(IsPageShown(GameOptionsPageId));
    }
    // First button of the page that holds the point. A page that is not there gives an empty loop
    // and so a null result.
    static Button* At(int32_t x, int32_t y) {
        const Page* const page = GetPage(GameOptionsPageId);
        for (Button* b = page ? page->buttons : nullptr; b; b = b->next)
            if (PointInRect(&b->rect, {static_cast<int16_t>(x), static_cast<int16_t>(y)})) return b;
        return nullptr;
    }
    static std::string Label(int32_t x, int32_t y, int32_t slot = 0) {
        const Button* const b = At(x, y);
        return b && b->labels[slot].text ? b->labels[slot].text : "<none>";
    }
    static void ShiftClick(int32_t x, int32_t y) {
        uitest::ShiftDown(true);
        uitest::Click(x, y);
        uitest::ShiftDown(false);
    }
    // Reads the message and closes the box in one step, so each call consumes what is shown: a
    // second call without new help returns an empty string, and the next click is not met by an
    // open box.
    static std::string Help() {
        const std::string text = TextBox.shown ? TextBox.body[0] : "";
        HideTextBox();
        uitest::Frames(1);
        return text;
    }
    // Return is sent after the letters, so one call both types and commits the entry.
    static void Type(const std::string& letters) {
        for (const char c : letters) uitest::Key(LetterKey(c));
        uitest::Key(KeyReturn);
    }

    bool inGame = false;
};

TEST_F(GameOptions, EachSliderSetsItsOwnVolumeFromMuteToMax) {
    struct Slider {
        const char* name;
        int32_t x, y;
        uint8_t* volume;
        const char* help;
    };
    Open();
    for (const Slider& s : {Slider{"overall", 143, SliderY, &OverallVolume, "Sets the overall sound volume level"},
                            Slider{"music", 341, SliderY, &MusicVolume, "Sets the music sound volume level."},
                            Slider{"ambient", 143, SliderY + 29, &AmbientVolume, "Sets the ambient (background)"},
                            Slider{"effects", 341, SliderY + 29, &FxVolume, "Sets the sound effects volume level."}}) {
        SCOPED_TRACE(s.name);
        // All four start at 100 so that a slider that writes to the wrong volume can be noticed
        // below.
        OverallVolume = AmbientVolume = MusicVolume = FxVolume = 100;
        LoadSounds();
        uitest::Frames(1);
        struct Point {
            int32_t x;
            int32_t volume;
        };
        // The bar's inner left edge is position 0; 34 is the middle; the right end is 68.
        for (const Point& p : {Point{s.x + 3 + 34, 50}, Point{s.x + 75, 100}, Point{s.x, 0}, Point{s.x + 3 + 17, 25}}) {
            // The position is the click's x less the inner left edge, s.x + 3, held between 0 and
            // 68. Position 34 gives 34 * 100 / 68 = 50 and 17 gives 25. A click at s.x + 75 is
            // position 72 and is held at 68, so 100; a click at s.x is -3 and is held at 0.
            uitest::Click(p.x, s.y);
            EXPECT_EQ(*s.volume, p.volume) << p.x;
            uitest::Frames(1);
            // The reverse conversion: a volume of 50 puts the slider at 34, and 25 puts it at 17.
            EXPECT_EQ(At(s.x + 5, s.y)->userValue, p.volume * 68 / 100);
        }
        // Counts the volumes other than this slider's own that are still at 100; there must be
        // three.
        int others = 0;
        for (uint8_t* v : {&OverallVolume, &AmbientVolume, &MusicVolume, &FxVolume}) others += v != s.volume && *v == 100;
        EXPECT_EQ(others, 3);
        ShiftClick(s.x + 10, s.y);
        // A search from the end limited to index 0 is a prefix test, so the expected text may be
        // just the beginning of the help.
        EXPECT_EQ(Help().rfind(s.help, 0), 0u);
        // The last point clicked left 25. The Shift click lies at position 7, which would have set
        // 10, so an unchanged 25 shows that help does not move the slider.
        EXPECT_EQ(*s.volume, 25);
    }

    // A volume changed elsewhere moves its slider at the next drawing; so does the overall
    // volume of the mixer.
    OverallVolume = AmbientVolume = MusicVolume = FxVolume = 100;
    LoadSounds();
    uitest::Frames(1);
    MusicVolume = 25;
    LoadSounds();
    // 0x7FFF is half of the full 0xFFFF on both channels, so the overall volume becomes 50 and its
    // slider 34.
    SetWaveOutVolume(0x7FFF, 0x7FFF);
    uitest::Frames(1);
    EXPECT_EQ(At(341 + 5, SliderY)->userValue, 17);
    EXPECT_EQ(OverallVolume, 50);
    EXPECT_EQ(At(143 + 5, SliderY)->userValue, 34);
}

TEST_F(GameOptions, SwitchesAndCyclesRelabelTheirButtons) {
    // Known starting values, set before the page opens, because the expected labels below depend
    // on them.
    ManualControlLevel = -1;
    ResearchPace = 1;
    DragFollowsMouse = 1;
    SoftwareMusicPlayback = 0;
    Open();
    const std::string png = headless::DumpFrame("options_switches");
    SCOPED_TRACE(png);

    // Manual combat: maneuvering and firing, maneuvering only, firing only, and round again.
    std::vector<std::string> manual;
    std::vector<int32_t> levels;
    for (int i = 0; i < 4; ++i) {
        // Labels are read before each click and levels after it, so the two lists are one step
        // apart: level 1 reads "maneuvering only", 2 "firing only" and 3 both. The starting -1
        // reads like 3 and, like 3, steps to 1.
        manual.push_back(Label(242, 362));
        uitest::Click(242, 362);
        levels.push_back(ManualControlLevel);
    }
    EXPECT_EQ(manual, (std::vector<std::string>{"Manual starship combat means control of maneuvering and firing",
                                                "Manual starship combat means control of maneuvering only",
                                                "Manual starship combat means control of firing only",
                                                "Manual starship combat means control of maneuvering and firing"}));
    EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3, 1}));
    ManualControlLevel = 0;
    // A level of 0 steps to 3, not to 1 as the other end of the cycle does.
    uitest::Click(242, 362);
    EXPECT_EQ(ManualControlLevel, 3);

    struct Toggle {
        const char* name;
        int32_t x, y;
        const char* before;
        const char* after;
        uint32_t afterColour;
    };
    for (const Toggle& t :
         {Toggle{"research pace", 342, 322, "Normal Research Speed", "Slow Research Speed", UiColours[Yellow]},
          Toggle{"drag direction", 142, 382, "Drag view", "Drag world", 0},
          Toggle{"music playback", 342, 382, "Use hardware for music playback", "Use software for music playback", 0}}) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(Label(t.x, t.y), t.before);
        uitest::Click(t.x, t.y);
        EXPECT_EQ(Label(t.x, t.y), t.after);
        EXPECT_EQ(At(t.x, t.y)->colours[0], t.afterColour);
        uitest::Click(t.x, t.y);
        EXPECT_EQ(Label(t.x, t.y), t.before);
        // The third click leaves each toggle in its "after" state, which the three checks below
        // the loop read from the globals.
        uitest::Click(t.x, t.y);
    }
    EXPECT_EQ(ResearchPace, 2);
    EXPECT_EQ(DragFollowsMouse, 0);
    EXPECT_EQ(SoftwareMusicPlayback, 1);

    // Tips switched on: every queued tip counts as seen.
    SetTipsOption(0);
    TipQueue = {3, 7};
    // Tips 3 and 7 are marked as queued to match the queue; switching tips on must turn both
    // states into TipRead.
    TipStates[3] = TipStates[7] = TipQueued;
    uitest::Frames(1);
    EXPECT_EQ(Label(142, 322), "Help Tips Inactive");
    uitest::Click(142, 322);
    EXPECT_EQ(TipsOption, 1);
    EXPECT_EQ(TipStates[3], TipRead);
    EXPECT_EQ(TipStates[7], TipRead);
    EXPECT_EQ(Label(142, 322), "Help Tips Active");

    // F9 and the pointer button switch the same setting; the label follows either.
    const uint32_t pointer = SoftwarePointer;
    uitest::Click(242, 342);
    EXPECT_NE(SoftwarePointer, pointer);
    EXPECT_EQ(Label(242, 342), SoftwarePointer ? "Using Software Cursor" : "Using Hardware Cursor");
    // Slot 2 carries the shortcut key's name beside the label in slot 0.
    EXPECT_EQ(Label(242, 342, 2), "F9");
    uitest::Key(KeyF9);
    uitest::Frames(1);
    // Two switches, one by button and one by key, bring the setting back to where it started,
    // whichever value that was.
    EXPECT_EQ(SoftwarePointer, pointer);
    EXPECT_EQ(Label(242, 342), pointer ? "Using Software Cursor" : "Using Hardware Cursor");

    // The page's own help, and a right click that leaves it shown.
    ShiftClick(460, 470);
    EXPECT_EQ(Help().rfind("This screen allows you to change the game environment.", 0), 0u);
    uitest::Click(460, 470, true);
    EXPECT_TRUE(IsPageShown(GameOptionsPageId));
}

TEST_F(GameOptions, InAGameAutomationsAndCombatControlReachTheHumansUnitsOnly) {
    StartGame();
    Player* const human = GetPlayer(1);
    Player* const computer = GetPlayer(2);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    const uint32_t defaults = DefaultAutomations;
    // 0x41 is bits 64 and 1. Bit 1 is one of the three switched below and bit 64 is not, so the
    // test sees both a change and a bit left alone.
    human->automationBits = 0x41;
    const uint32_t computerBits = computer->automationBits;
    Open();
    struct Automation {
        int32_t y;
        uint32_t bit;
        const char* on;
        const char* off;
    };
    for (const Automation& a :
         {Automation{98, 1, "Automatically use artifacts at appropriate times", "Manually use artifacts"},
          Automation{118, 2, "Auto build Freighter Routes, Age Labs and Federation Laws",
                     "Manually build Freighter Routes, Age Labs and Federation Laws"},
          Automation{138, 8, "Auto handle Basic Informant/Spy Coverage",
                     "Manually handle Basic Informant/Spy Coverage"}}) {
        SCOPED_TRACE(a.bit);
        const uint32_t before = DefaultAutomations;
        const uint32_t humanBefore = human->automationBits;
        uitest::Click(244, a.y);
        // The same bit must flip in the defaults for later games and in the human player's own
        // bits; the label and colour follow the defaults, with yellow for manual.
        EXPECT_EQ(DefaultAutomations, before ^ a.bit);
        EXPECT_EQ(human->automationBits, humanBefore ^ a.bit);
        const bool on = (DefaultAutomations & a.bit) != 0;
        EXPECT_EQ(Label(244, a.y), on ? a.on : a.off);
        EXPECT_EQ(At(244, a.y)->colours[0], on ? 0u : UiColours[Yellow]);
    }
    // The three switches together are 1 + 2 + 8 = 11. For the human, 0x41 ^ 11 is 0x4A: bit 1 goes
    // off, bits 2 and 8 come on.
    EXPECT_EQ(DefaultAutomations, defaults ^ 11u);
    EXPECT_EQ(human->automationBits, 0x41u ^ 11u);  // bits 16 and 64 stay
    EXPECT_EQ(computer->automationBits, computerBits);

    // Combat control goes to every live commanded world and starship of player 1.
    std::vector<SpaceObject*> units;
    for (const PtrList* list : {&human->worlds, &human->starships})
        for (int32_t i = 0; i < PtrListCount(list); ++i) units.push_back(PtrListGetPtr<SpaceObject>(list, i));
    // Guards against an empty list, which would let the loops over the units pass without checking
    // a thing.
    ASSERT_GE(units.size(), 2u);
    for (SpaceObject* unit : units) ASSERT_NE(unit->commander, nullptr);
    // Recorded before the first click, so that the end of the test can show that three changes
    // left the computer's starships as they were.
    std::vector<int32_t> computerModes;
    for (int32_t i = 0; i < PlayerStarshipCount(computer); ++i)
        computerModes.push_back(GetCombatMode(PlayerStarshipAt(computer, i)));
    ControlLevel = 1;
    uitest::Frames(1);
    EXPECT_EQ(Label(244, 78), "By default, let starship captains/world governors handle combat");
    // From level 1 the first click gives 0 and the second 1 again. Each click must also reach
    // every unit in the list, not just the default for new ones.
    for (const uint8_t level : {0, 1}) {
        uitest::Click(244, 78);
        EXPECT_EQ(ControlLevel, level);
        for (SpaceObject* unit : units) EXPECT_EQ(GetCombatMode(unit), level) << unit->GetName();
    }
    EXPECT_EQ(Label(244, 78), "By default, let starship captains/world governors handle combat");
    uitest::Click(244, 78);
    // Level 0 means that the player handles combat, level 1 that captains and governors do.
    EXPECT_EQ(Label(244, 78), "By default, I'll handle combat");
    for (int32_t i = 0; i < PlayerStarshipCount(computer); ++i)
        EXPECT_EQ(GetCombatMode(PlayerStarshipAt(computer, i)), computerModes[static_cast<size_t>(i)]);
}

TEST_F(GameOptions, TypedNamesResetsAndTheDefaultsFile) {
    ResetRaceNames();
    Open();
    // Copied into strings, because the names are changed later and the originals are compared
    // after the reset.
    const std::string originalSingular = GetRaceName(2, 0);
    const std::string originalPlural = GetRaceName(2, 1);

    // A singular gives its plural; the input capitalises it.
    uitest::Click(SingularX, NameY(2));
    ASSERT_TRUE(IsTextInputActive());
    // The singular takes 8 letters and the plural 9, which leaves room for the "s" that a singular
    // adds.
    EXPECT_EQ(TextInput.maximumLength, 8);
    Type("ZORK");
    EXPECT_STREQ(GetRaceName(2, 0), "Zork");
    EXPECT_STREQ(GetRaceName(2, 1), "Zorks");
    EXPECT_EQ(Label(SingularX, NameY(2)), "Zork");
    // A plural alone changes only the plural.
    uitest::Click(PluralX, NameY(2));
    EXPECT_EQ(TextInput.maximumLength, 9);
    Type("ZORKEN");
    EXPECT_STREQ(GetRaceName(2, 0), "Zork");
    EXPECT_STREQ(GetRaceName(2, 1), "Zorken");
    // An empty entry and Esc leave the field.
    uitest::Click(SingularX, NameY(2));
    // Return on an empty input keeps the old name instead of clearing it.
    uitest::Key(KeyReturn);
    uitest::Click(SingularX, NameY(2));
    // A letter is typed first so that Esc has something to throw away; had it been committed, the
    // name would be "Q".
    uitest::Key(LetterKey('Q'));
    uitest::Key(KeyEscape);
    EXPECT_FALSE(IsTextInputActive());
    EXPECT_STREQ(GetRaceName(2, 0), "Zork");
    EXPECT_STREQ(GetRaceName(2, 1), "Zorken");

    // "Make Defaults" keeps them in options.dat.
    uitest::Click(89, 442);
    EXPECT_TRUE(std::filesystem::exists(OptionsPath()));
    HideTextBox();
    uitest::Frames(1);
    uitest::Click(622, 258);  // "Reset to Originals"
    // Going back to the originals leaves the saved defaults alone, so the next button can still
    // bring "Zork" back.
    EXPECT_EQ(GetRaceName(2, 0), originalSingular);
    EXPECT_EQ(GetRaceName(2, 1), originalPlural);
    uitest::Click(622, 243);  // "Reset to Saved Defaults"
    EXPECT_STREQ(GetRaceName(2, 0), "Zork");
    EXPECT_STREQ(GetRaceName(2, 1), "Zorken");

    // "Load Defaults" reads the file back and the page shows what it read.
    ResearchPace = 2;
    // Saves again, this time with the slow pace. Pace and names are then both moved away from what
    // was saved, so that loading has something to restore.
    uitest::Click(89, 442);
    HideTextBox();
    uitest::Frames(1);
    uitest::Click(342, 322);
    ASSERT_EQ(ResearchPace, 1);
    uitest::Click(622, 258);
    uitest::Click(184, 442);
    EXPECT_EQ(ResearchPace, 2);
    EXPECT_STREQ(GetRaceName(2, 0), "Zork");
    HideTextBox();
    uitest::Frames(1);
    // Loading must leave the page open with its labels redrawn from the values just read.
    EXPECT_TRUE(IsPageShown(GameOptionsPageId));
    EXPECT_EQ(Label(342, 322), "Slow Research Speed");
    EXPECT_EQ(Label(SingularX, NameY(2)), "Zork");
}

TEST_F(GameOptions, TheLastAllowedSpeakingStyleCannotBeExcluded) {
    const uint8_t all[SpeakerStyleCount] = {1, 1, 1, 1, 1};
    SetAllowedSpeakerStyles(all);
    Open();
    // Excludes every style but the last. An excluded style gets an "X" in slot 1 and a red colour,
    // and drops out of the allowed list.
    for (int32_t style = 0; style < SpeakerStyleCount - 1; ++style) {
        uitest::Click(622, SpeakerY(style));
        EXPECT_EQ(Label(622, SpeakerY(style), 1), "X");
        EXPECT_EQ(At(622, SpeakerY(style))->colours[0], UiColours[Red]);
    }
    // The braces make a list holding the one style number, not a list of that length.
    EXPECT_EQ(AllowedSpeakerStyles, std::vector<uint8_t>{SpeakerStyleCount - 1});
    const int32_t last = SpeakerStyleCount - 1;
    EXPECT_EQ(Label(622, SpeakerY(last)), SpeakerStyleNames[last]);
    uitest::Click(622, SpeakerY(last));
    // The click on the only style left must change nothing: it stays selected, has no "X" and
    // remains the list's sole entry.
    EXPECT_EQ(At(622, SpeakerY(last))->selected, 1);
    EXPECT_EQ(Label(622, SpeakerY(last), 1), " ");
    EXPECT_EQ(AllowedSpeakerStyles, std::vector<uint8_t>{SpeakerStyleCount - 1});
    // Allowed again, a style joins the list in its place.
    uitest::Click(622, SpeakerY(1));
    // The list is kept in style order, so style 1 goes before the last style although it was
    // allowed later.
    EXPECT_EQ(AllowedSpeakerStyles, (std::vector<uint8_t>{1, SpeakerStyleCount - 1}));
}

TEST_F(GameOptions, ARunningGameGetsItsNamesAndStylesBackWhenThePageCloses) {
    StartGame();
    const std::string singular = GetRaceName(0, 0);
    // A copy, since the list itself changes while the page is open. At least two styles are
    // needed, because the last allowed one cannot be excluded.
    const std::vector<uint8_t> styles = AllowedSpeakerStyles;
    ASSERT_GE(styles.size(), 2u);
    Open();
    EXPECT_EQ(FrontEndOpen, 1);
    uitest::Click(SingularX, NameY(0));
    Type("ZORK");
    uitest::Click(622, SpeakerY(styles[0]));
    // Changes take effect at once while the page is open; it is the closing that puts the game's
    // own names and styles back.
    EXPECT_STREQ(GetRaceName(0, 0), "Zork");
    EXPECT_NE(AllowedSpeakerStyles, styles);

    // Made the defaults and loaded back during the game: the page's own close gives the game's
    // names back before it opens again.
    uitest::Click(89, 442);
    HideTextBox();
    uitest::Frames(1);
    uitest::Click(184, 442);
    HideTextBox();
    uitest::Frames(1);
    EXPECT_TRUE(IsPageShown(GameOptionsPageId));
    // The typed "ZORK" went into the defaults, yet the running game shows its own name again after
    // loading them.
    EXPECT_EQ(Label(SingularX, NameY(0)), singular);

    // Loading has already restored the name, so it is changed once more to give "Done" something
    // to undo.
    uitest::Click(SingularX, NameY(0));
    Type("ZORK");
    uitest::Click(400, 442);  // "Done"
    EXPECT_FALSE(IsPageShown(GameOptionsPageId));
    EXPECT_TRUE(IsPageShown(MainViewPageId));
    // FrontEndOpen returns to 0 when the page gives way to the main view, as it was set to 1 on
    // opening.
    EXPECT_EQ(FrontEndOpen, 0);
    EXPECT_EQ(GetRaceName(0, 0), singular);
    EXPECT_EQ(AllowedSpeakerStyles, styles);
}

}  // namespace
