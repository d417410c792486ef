// The settings file: a full round trip of every field, defaults for a short file, range checks
// on damaged values (reported, never fatal), atomic writing with its failure reported, and the
// game's folders created when missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/text_box.h"
#include "galaxy/race_names.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/view_settings.h"
#include "shell/game_options.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/random_events.h"
#include "shell/settings_file.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Byte offsets of the fields after the 241 bytes of version and race names.
constexpr size_t NamesEnd = 1 + 240;
// Each offset is the one before it plus the bytes that lie between, so a field added or widened
// shifts the offsets after it. The 241 bytes of version and names are followed by four more before
// the face byte, which puts FaceAt at 245.
constexpr size_t FaceAt = NamesEnd + 4;
constexpr size_t StylesAt = FaceAt + 2;
// Five flag bytes, one per speaking style, start at 247, and two more bytes follow them, so the
// skill byte lies at 254.
constexpr size_t SkillAt = StylesAt + 5 + 2;
constexpr size_t WeaponsAt = SkillAt + 1;
constexpr size_t OverallAt = WeaponsAt + 6;
constexpr size_t StarsAt = OverallAt + 4;
constexpr size_t ShapeAt = StarsAt + 3;
constexpr size_t OpponentAt = ShapeAt + 2;
constexpr size_t PaceAt = OpponentAt + 1;
constexpr size_t ManualAt = PaceAt + 7;
constexpr size_t NamesCategoryAt = ManualAt + 10;
// The ship name category at 288 and the six bytes after it close the file, which makes 295 bytes.
// The round trip compares this sum with a real save, so a change of layout shows up there first.
constexpr size_t FileSize = NamesCategoryAt + 7;

// Gives each test an empty install folder of its own and removes it afterwards. The settings
// themselves are globals that outlive a test, so a test has to set any value it depends on.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestMode(true);
        PlatformCreateWindow("Test", 800, 600, false);
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, which is why the folder is cleared before it is created.
        folder = fs::temp_directory_path() / ("qv_options_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // File paths are built by appending straight to this string, so it has to end in a slash.
        InstallFolder = folder.string() + "/";
        ArchivePath = TestInstallTree() + "demo.ga";
        UpdateNewGameLabels();
    }
    void TearDown() override {
        HideTextBox();
        // The round trip leaves its own number in this global, and without the reset later tests
        // in the same process would start from it.
        DefaultAutomations = StartingAutomations;
        fs::remove_all(folder);
    }

    // A missing or unreadable file gives an empty vector rather than an error, so callers that
    // need content check the size.
    std::vector<uint8_t> Saved() {
        std::ifstream in(OptionsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The data folder has to be made first because a file stream does not create folders. Opening
    // truncates an older file, and the stream closes on return, so a load that follows sees
    // exactly these bytes.
    void Write(const std::vector<uint8_t>& bytes) {
        fs::create_directories(folder / "data");
        std::ofstream out(OptionsPath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Looks at the message now on screen, whichever call put it there. A test that loads more than
    // once must hide the box before a load that is expected to stay silent.
    bool ReportedCorrupt() const { return TextBox.shown && std::strcmp(TextBox.body[0], OptionsCorruptText) == 0; }

    fs::path folder;
};

// Works in five steps: save known values, overwrite the globals, load, compare, then save again
// and compare the bytes. The second save also catches a field that is written from one place and
// read into another.
TEST_F(SettingsFileTest, RoundTripKeepsEverySetting) {
    ASSERT_TRUE(SaveOptions(1));  // the defaults, to know the file's layout
    EXPECT_EQ(Saved().size(), FileSize);

    std::strcpy(GetRaceName(3, 1), "Quillfolk");
    AssignPlayerColours(0);
    CyclePlayerColour(1);
    // The colour is taken from the game after the cycling step instead of being written as a
    // number, so the test does not depend on the order of the colour table.
    const uint16_t colour = PlayerColour(1, -1);
    FaceChoice = 2;
    ShipIconChoice = 1;
    const uint8_t styles[SpeakerStyleCount] = {1, 0, 1, 1, 0};
    SetAllowedSpeakerStyles(styles);
    SpeakingStyleChoice = 2;
    PlanetKillersAllowed = 0;
    SetComputerSkill(3);
    WeaponsHeadstart = 9;
    TechnologyHeadstart = 4;
    ComputerWeaponsHeadstart = 1;
    ComputerTechnologyHeadstart = 1;
    ChosenAdvantage = 5;
    OverallVolume = 80;
    AmbientVolume = 0;
    SetChoiceIndex(GetCivilizationsChoice(), 7);
    SetChoiceIndex(GetAgesChoice(), 9);
    SetChoiceIndex(GetStarCountChoice(), 3);
    TipsOption = 0;
    RandomEventsEnabled(0);
    GalaxyShape = 4;
    MainViewSetting = 0;
    OpponentAdvantage = 1;
    ResearchPace = 2;
    NoRandomEvents = 1;
    ReservedSetupBytes[0] = 7;
    ReservedSetupBytes[1] = 8;
    ControlLevel = 0;
    HoverMenus = 1;
    ManualControlLevel = 2;
    DragFollowsMouse = 0;
    // This value has bits set in all four bytes, so a field stored in fewer than 32 bits would
    // come back different.
    DefaultAutomations = 0x0BADF00D;
    // These two bytes and the two reserved set-up bytes hold four different numbers, so a read
    // that mixes them up is noticed.
    ReservedOptionBytes[0] = 5;
    ReservedOptionBytes[1] = 6;
    ChallengingPirates = 1;
    ShipNameCategory = 8;
    MusicVolume = 40;
    FxVolume = 60;
    FloatingTextHidden = 1;
    SoftwareMusicPlayback = 1;
    ExcludeJumpTechs = 1;
    ASSERT_TRUE(SaveOptions(1));
    const std::vector<uint8_t> written = Saved();

    // Everything back to other values, then read.
    ResetRaceNames();
    PlayerColourChoice = 0;
    // The plain values set from here on differ from the saved ones. With an equal value, a field
    // that the load skips would still pass.
    FaceChoice = ShipIconChoice = ShipNameCategory = 0;
    const uint8_t all[SpeakerStyleCount] = {1, 1, 1, 1, 1};
    SetAllowedSpeakerStyles(all);
    SpeakingStyleChoice = 0;
    PlanetKillersAllowed = 1;
    SetComputerSkill(0);
    WeaponsHeadstart = TechnologyHeadstart = ComputerWeaponsHeadstart = ComputerTechnologyHeadstart = 0;
    ChosenAdvantage = OpponentAdvantage = 0;
    OverallVolume = AmbientVolume = MusicVolume = FxVolume = 100;
    SetChoiceIndex(GetCivilizationsChoice(), 0);
    SetChoiceIndex(GetAgesChoice(), 0);
    SetChoiceIndex(GetStarCountChoice(), 0);
    TipsOption = 1;
    RandomEventsEnabled(1);
    GalaxyShape = 3;
    MainViewSetting = 1;
    ResearchPace = 1;
    NoRandomEvents = 0;
    ReservedSetupBytes[0] = ReservedSetupBytes[1] = ReservedOptionBytes[0] = ReservedOptionBytes[1] = 0;
    ControlLevel = 1;
    HoverMenus = 0;
    ManualControlLevel = -1;
    DragFollowsMouse = 1;
    DefaultAutomations = 0;
    ChallengingPirates = 0;
    FloatingTextHidden = SoftwareMusicPlayback = 0;
    ExcludeJumpTechs = 0;
    LoadOptions();

    // A complete file must load without a message. This also needs the save before it to leave the
    // box down, unlike SaveOptions(0), which puts up a message.
    EXPECT_FALSE(TextBox.shown);
    EXPECT_STREQ(GetRaceName(3, 1), "Quillfolk");
    EXPECT_EQ(PlayerColour(1, -1), colour);
    EXPECT_EQ(FaceChoice, 2);
    EXPECT_EQ(ShipIconChoice, 1);
    // The file holds one flag per style while the game keeps the numbers of the allowed ones:
    // flags 1, 0, 1, 1, 0 become the list 0, 2, 3.
    EXPECT_EQ(AllowedSpeakerStyles, (std::vector<uint8_t>{0, 2, 3}));
    EXPECT_EQ(SpeakingStyleChoice, 2);
    EXPECT_EQ(GameSpeakerStyle, 2);
    EXPECT_EQ(PlanetKillersAllowed, 0);
    EXPECT_EQ(ComputerSkillTier(1), 3);
    EXPECT_EQ(WeaponsHeadstart, 9);
    EXPECT_EQ(TechnologyHeadstart, 4);
    EXPECT_EQ(ComputerWeaponsHeadstart, 1);
    EXPECT_EQ(ComputerTechnologyHeadstart, 1);
    EXPECT_EQ(ChosenAdvantage, 5);
    EXPECT_EQ(OverallVolume, 80);
    EXPECT_EQ(AmbientVolume, 0);
    EXPECT_EQ(ChoiceIndex(GetCivilizationsChoice()), 7);
    EXPECT_EQ(ChoiceIndex(GetAgesChoice()), 9);
    EXPECT_EQ(ChoiceIndex(GetStarCountChoice()), 3);
    EXPECT_EQ(TipsOption, 0);
    // Passing 0 or 1 sets the switch, while -99 is used here to read it without changing it.
    EXPECT_EQ(RandomEventsEnabled(-99), 0);
    EXPECT_EQ(GalaxyShape, 4);
    EXPECT_EQ(MainViewSetting, 0u);
    EXPECT_EQ(OpponentAdvantage, 1);
    EXPECT_EQ(ResearchPace, 2);
    EXPECT_EQ(NoRandomEvents, 1);
    EXPECT_EQ(ReservedSetupBytes[0], 7);
    EXPECT_EQ(ReservedSetupBytes[1], 8);
    EXPECT_EQ(ControlLevel, 0);
    EXPECT_EQ(HoverMenus, 1);
    EXPECT_EQ(ManualControlLevel, 2);
    EXPECT_EQ(DragFollowsMouse, 0);
    EXPECT_EQ(DefaultAutomations, 0x0BADF00Du);
    EXPECT_EQ(ReservedOptionBytes[0], 5);
    EXPECT_EQ(ReservedOptionBytes[1], 6);
    EXPECT_EQ(ChallengingPirates, 1);
    EXPECT_EQ(ShipNameCategory, 8);
    EXPECT_EQ(MusicVolume, 40);
    EXPECT_EQ(FxVolume, 60);
    EXPECT_EQ(FloatingTextHidden, 1);
    EXPECT_EQ(SoftwareMusicPlayback, 1);
    EXPECT_EQ(ExcludeJumpTechs, 1);

    // Written again, the same bytes, except the opaque-buttons byte, which is never read back.
    OpaqueButtons = 0;
    ASSERT_TRUE(SaveOptions(1));
    const std::vector<uint8_t> again = Saved();
    // The loop below indexes both vectors by the size of the newer one, so a difference in size
    // has to end the test here.
    ASSERT_EQ(again.size(), written.size());
    size_t differing = 0;
    for (size_t i = 0; i < again.size(); ++i) differing += again[i] != written[i];
    EXPECT_LE(differing, 1u);
}

TEST_F(SettingsFileTest, VersionAndRaceNamesOnlyGiveDefaultsAndAreReported) {
    std::vector<uint8_t> bytes(NamesEnd, 0);
    bytes[0] = OptionsVersion;
    // Names lie in slots of 12 bytes, two per race, so race 2 form 0 is slot 2 * 2 + 0 = 4 and
    // starts at byte 49. The zero fill supplies the terminator after the eight letters.
    std::memcpy(&bytes[1 + 12 * 4], "Brannoch", 8);
    Write(bytes);
    // Values other than the defaults, so that the defaults checked below must come from the load.
    WeaponsHeadstart = 3;
    OverallVolume = 20;
    GalaxyShape = 1;
    ManualControlLevel = 1;
    LoadOptions();

    EXPECT_TRUE(ReportedCorrupt());
    EXPECT_STREQ(GetRaceName(2, 0), "Brannoch");
    // With no flags in the file the list still holds style 0 and is not left empty.
    EXPECT_EQ(AllowedSpeakerStyles, (std::vector<uint8_t>{0}));
    EXPECT_EQ(WeaponsHeadstart, 0);
    EXPECT_EQ(OverallVolume, 100);
    EXPECT_EQ(GalaxyShape, 3);
    EXPECT_EQ(ManualControlLevel, -1);
    EXPECT_EQ(PlanetKillersAllowed, 1);
    EXPECT_EQ(TipsOption, 1);
    EXPECT_EQ(ResearchPace, 1);
    EXPECT_EQ(DragFollowsMouse, 1);
    // The one copy of the random-events setting the file reached (none) keeps its default of on.
    EXPECT_EQ(RandomEventsEnabled(-99), 1);
}

TEST_F(SettingsFileTest, OutOfRangeValuesTakeTheirDefaults) {
    std::strcpy(GetRaceName(2, 1), "Custom");
    ASSERT_TRUE(SaveOptions(1));
    const std::vector<uint8_t> good = Saved();
    const struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        // True where the load must also report the file as corrupt. The false rows are put back to
        // a default without a message.
        bool damaged;
    } cases[] = {
        {"research pace 3", PaceAt, 3, false},
        {"opponent advantage 2", OpponentAt, 2, false},
        {"manual control 4", ManualAt, 4, false},
        {"face 5", FaceAt, 5, false},
        {"stars choice 9", StarsAt, 9, true},
        {"galaxy shape 7", ShapeAt, 7, true},
        {"weapons headstart 12", WeaponsAt, 12, true},
        {"skill 9", SkillAt, 9, true},
        {"overall volume 150", OverallAt, 150, true},
        {"ship names 20", NamesCategoryAt, 20, true},
        {"race name without terminator", 1 + 12 * 5, 'x', true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.at] = c.value;
        // One changed byte would only turn the name into "xustom", which still ends in a zero.
        // Filling all 12 bytes leaves the slot without a terminator.
        if (c.at == 1 + 12 * 5) std::memset(&bytes[c.at], 'x', 12);
        Write(bytes);
        // Without this the message from a damaged row would still be up and count against the next
        // one.
        HideTextBox();
        LoadOptions();
        EXPECT_EQ(ReportedCorrupt(), c.damaged) << c.what;
    }
    // The unterminated name is the last row, so its result is what remains. Race 2 form 1 is slot
    // 5 and falls back to default name 5, not to the "Custom" of the good file.
    EXPECT_STREQ(GetRaceName(2, 1), DefaultRaceName(5));

    // Ten bad values in one file show that a rejected field does not stop the later ones from
    // being read and checked.
    std::vector<uint8_t> bytes = good;
    bytes[PaceAt] = 3;
    bytes[OpponentAt] = 2;
    bytes[ManualAt] = 4;
    bytes[FaceAt] = 5;
    bytes[StarsAt] = 9;
    bytes[ShapeAt] = 7;
    bytes[WeaponsAt] = 12;
    bytes[SkillAt] = 9;
    bytes[OverallAt] = 150;
    bytes[NamesCategoryAt] = 20;
    Write(bytes);
    SetChoiceIndex(GetStarCountChoice(), 2);
    LoadOptions();
    // The replacement is particular to the field and often not 0: pace goes to 1, manual control
    // to -1, face to 2, shape to 3 and volume to 100.
    EXPECT_EQ(ResearchPace, 1);
    EXPECT_EQ(OpponentAdvantage, 0);
    EXPECT_EQ(ManualControlLevel, -1);
    EXPECT_EQ(FaceChoice, 2);
    EXPECT_EQ(ChoiceIndex(GetStarCountChoice()), 0);
    EXPECT_EQ(GalaxyShape, 3);
    EXPECT_EQ(WeaponsHeadstart, 0);
    EXPECT_EQ(ComputerSkillTier(1), 0);
    EXPECT_EQ(OverallVolume, 100);
    EXPECT_EQ(ShipNameCategory, 0);
}

TEST_F(SettingsFileTest, FileCutInsideTheRaceNamesIsReportedAndChangesNothing) {
    // A hundred bytes hold the version, eight whole name slots and three bytes of the ninth. The
    // first name is complete in the file, yet the game must keep its default.
    std::vector<uint8_t> bytes(100, 'z');
    bytes[0] = OptionsVersion;
    Write(bytes);
    LoadOptions();
    EXPECT_TRUE(ReportedCorrupt());
    EXPECT_STREQ(GetRaceName(0, 0), DefaultRaceName(0));

    // Another version byte: kept silently, nothing read.
    bytes[0] = 17;
    Write(bytes);
    HideTextBox();
    LoadOptions();
    EXPECT_FALSE(TextBox.shown);

    // An empty file lacks even the version byte and is reported like a cut one, unlike the foreign
    // version above. The box was down before this load, so the message is new.
    Write({});
    LoadOptions();
    EXPECT_TRUE(ReportedCorrupt());
}

TEST_F(SettingsFileTest, SavingCreatesTheFoldersAndReportsFailure) {
    EXPECT_FALSE(fs::exists(folder / "data"));
    ASSERT_TRUE(SaveOptions(0));
    EXPECT_TRUE(fs::is_directory(folder / "data"));
    EXPECT_TRUE(fs::is_directory(folder / "games"));
    EXPECT_STREQ(TextBox.body[0], "Saving settings ...");
    EXPECT_EQ(TextBoxTimeout, 10);
    EXPECT_EQ(fs::directory_iterator(folder / "data")->path().filename(), "options.dat");

    // The file's place taken by a folder: nothing is written, and the player is told.
    HideTextBox();
    const std::vector<uint8_t> before = Saved();
    // The file must go first, because create_directories fails where a regular file has the name.
    fs::remove(OptionsPath());
    fs::create_directories(OptionsPath());
    // A folder with something in it cannot be deleted by a plain remove, so the save has no simple
    // way to clear the place for its file.
    fs::create_directories(fs::path(OptionsPath()) / "inside");
    EXPECT_FALSE(SaveOptions(0));
    EXPECT_TRUE(TextBox.shown);
    EXPECT_STREQ(TextBox.body[0], "Unable to write Global Options file: options.dat");
    EXPECT_EQ(TextBoxTimeout, 0);
    EXPECT_TRUE(fs::is_directory(OptionsPath()));
    EXPECT_FALSE(before.empty());
}

// Both events return 0, so the file on disk is what tells them apart. Event 64 has to come first,
// since a file written by event 4 would hide a wrong write.
TEST_F(SettingsFileTest, MakeDefaultsButtonSavesOnClickOnly) {
    Button button;
    EXPECT_EQ(TheSaveDefaultsHandler.OnEvent(&button, 64), 0u);
    EXPECT_FALSE(fs::exists(OptionsPath()));
    EXPECT_EQ(TheSaveDefaultsHandler.OnEvent(&button, 4), 0u);
    EXPECT_TRUE(fs::exists(OptionsPath()));
}

}  // namespace
