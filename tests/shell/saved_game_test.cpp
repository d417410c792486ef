// Saved games in the booted game: a save and load gives the game back, a refused file (wrong
// origin, old version, a hostile header or block-5 value) leaves the running game as it was, and
// a failed write leaves the old file and the save bookkeeping untouched.
#include <gtest/gtest.h>

#include "engine/binary_io.h"

#include "engine/virtual_keys.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/race_names.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/message_log.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/save_strings.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "support/galaxy_fixture.h"
#include "support/headless.h"
#include "support/stub_units.h"
#include "support/ui_pictures.h"
#include "technology/technology.h"

namespace {

// Where the block-5 fields lie in a file whose prompt queue holds two objects and whose tip queue
// holds three tips: after the 381-byte header and blocks 1 to 4 as the running game writes them.
size_t Block5() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    for (int32_t i = 0; i < 4; ++i) SaveBlocks[i].save(io);
    return 381 + bytes.size();
}
size_t SpeedStepAt() { return Block5(); }
// Block 7 (the players) after the header and blocks 1 to 6.
size_t Block7At() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    for (int32_t i = 0; i < 6; ++i) SaveBlocks[i].save(io);
    return 381 + bytes.size();
}
size_t FramesPerSecondAt() { return Block5() + 16; }
size_t AttentionKindAt() { return Block5() + 38; }
size_t PromptObjectAt() { return Block5() + 51; }
size_t QueueCountAt() { return Block5() + 55; }
size_t QueueFirstAt() { return QueueCountAt() + 4; }
size_t TipCursorAt() { return Block5() + 34; }
size_t TipCountAt() { return QueueFirstAt() + 2 * 4; }
size_t TipFirstAt() { return TipCountAt() + 4; }
size_t TipStatesAt() { return TipFirstAt() + 3; }
size_t PromptIndexAt() { return TipStatesAt() + 115 + 6 * 4 + 4 + 4; }
size_t PromptStageAt() { return PromptIndexAt() + 4 + 7; }

class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ASSERT_TRUE(headless::UseTempInstallFolder());
        dealer = std::make_unique<stubs::StubPlayer>(0, 0);
        human = std::make_unique<stubs::StubPlayer>(1);
        // The galaxy of the saved seed and look, as a load regenerates it: its first two suns
        // stand in the prompt queue. A small nebula keeps each regeneration quick.
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        NebulaSprite = nebula.get();
        GalaxySeed = 0xC0FFEE;
        GalaxyShape = 1;
        SetChoiceIndex(GetStarCountChoice(), 0);
        GenerateGalaxy(nullptr);
        BuildObjectList(0);
        units[0] = PtrListGetPtr<SpaceObject>(&SpaceObjectList, 1);
        units[1] = PtrListGetPtr<SpaceObject>(&SpaceObjectList, 2);
        ASSERT_NE(units[1], nullptr);
        MakeGameState();
    }
    void TearDown() override {
        headless::RemoveTempInstallFolder();
        ResetGalaxy();
        testgalaxy::Teardown();
        NebulaSprite = savedNebula;
        human.reset();
        dealer.reset();
        DeleteAllPlayers();
        Shutdown();
    }

    // A game with a date, a stopped prompt cycle over two units, three tips and set-up choices.
    void MakeGameState() {
        CurrentDate.currentDate = 377;
        CurrentDate.yearCount = 6;
        GameTime = 7540;
        PromptState.state = PromptOrders;
        PromptState.index = 1;
        PromptState.ordersWaiting = 1;
        PromptState.object = units[1];
        ClearPromptQueue();
        AppendToPromptQueue(units[0]);
        AppendToPromptQueue(units[1]);
        QueueTip(4, 0);
        QueueTip(22, 0);
        QueueTip(8, 0);
        TipStates[22] = TipRead;
        AttentionKind = 3;
        GalaxySeed = 0xC0FFEE;
        GalaxyShape = 1;
        FaceChoice = 2;
        WeaponsHeadstart = 7;
        ComputerSkill = 3;
        std::strcpy(GetRaceName(4, 1), "Elevenchars");  // fills its field with the terminator
    }

    std::vector<uint8_t> SavedBytes(const std::string& name) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(SaveGamePath(name), &bytes));
        return bytes;
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* const file = std::fopen(SaveGamePath(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    static void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::string ShownText() const { return TextBox.shown ? TextBox.body[0] : ""; }

    std::unique_ptr<stubs::StubPlayer> dealer;
    std::unique_ptr<stubs::StubPlayer> human;
    SpaceObject* units[2] = {};
    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
};

TEST_F(SavedGameTest, SaveThenLoadGivesTheGameBack) {
    const std::string date = CurrentDateText();
    ASSERT_TRUE(SaveGame("Round"));
    EXPECT_EQ(LastSaveDate, 377u);
    EXPECT_EQ(ShownText(), "Saving game ...");

    // Everything changes before the load.
    ResetTipStates();
    ClearTipQueue();
    ClearPromptState();
    ClearPromptQueue();
    CurrentDate.currentDate = 5;
    GalaxySeed = 1;
    FaceChoice = 0;
    WeaponsHeadstart = 0;
    ComputerSkill = 0;
    std::strcpy(GetRaceName(4, 1), "Other");

    ASSERT_TRUE(StartLoadGame("Round"));
    EXPECT_STREQ(CurrentDateText(), date.c_str());
    EXPECT_EQ(GameTime, 7540u);
    EXPECT_EQ(PromptState.state, PromptOrders);
    EXPECT_EQ(PromptState.index, 1);
    EXPECT_EQ(PromptState.ordersWaiting, 1);
    // The load rebuilt the galaxy: the queue names the new planets of the same records.
    EXPECT_EQ(GetPromptObject(), GetPlanetRecord(1)->object);
    ASSERT_EQ(PromptQueueLength(), 2);
    EXPECT_EQ(PromptQueueAt(0), GetPlanetRecord(0)->object);
    EXPECT_EQ(TipQueue, (std::vector<uint8_t>{4, 22, 8}));
    EXPECT_EQ(TipCursor, 2);
    EXPECT_EQ(TipStates[4], TipQueued);
    EXPECT_EQ(TipStates[22], TipRead);
    EXPECT_EQ(TipStates[5], TipNew);
    EXPECT_EQ(AttentionKind, 3);
    EXPECT_EQ(GalaxySeed, 0xC0FFEEu);
    EXPECT_EQ(GalaxyShape, 1);
    EXPECT_EQ(FaceChoice, 2);
    EXPECT_EQ(WeaponsHeadstart, 7);
    EXPECT_EQ(ComputerSkillTier(1), 3);
    EXPECT_STREQ(GetRaceName(4, 1), "Elevenchars");
    EXPECT_EQ(SkipCleanupOnce, 1);
    EXPECT_EQ(LoadingGame, 0);
}

// The generator's 16 bits close the file and come back with the game; a file of the older
// layout, which ends before them, loads with the generator its regenerated galaxy left.
TEST_F(SavedGameTest, TheGeneratorComesBackAndAnOlderSaveWithoutItStillLoads) {
    SetRandomSeed(0x1234ABCD);
    ASSERT_TRUE(SaveGame("Drawn"));
    std::vector<uint8_t> bytes = SavedBytes("Drawn");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xCD);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xAB);
    SetRandomSeed(7);
    ASSERT_TRUE(StartLoadGame("Drawn"));
    EXPECT_EQ(RandomSeed, 0xABCDu);

    bytes.resize(bytes.size() - 2);
    WriteBytes("Older", bytes);
    SetRandomSeed(7);
    ASSERT_TRUE(StartLoadGame("Older"));
    EXPECT_STREQ(CurrentDateText(), "2206.04");
    const uint32_t regenerated = RandomSeed;
    SetRandomSeed(7);
    ASSERT_TRUE(StartLoadGame("Older"));
    EXPECT_EQ(RandomSeed, regenerated);
    EXPECT_NE(RandomSeed, 0xABCDu);
}

TEST_F(SavedGameTest, AutosaveAndQuickWriteTheSameFormatOnlyAutosaveSilently) {
    ASSERT_TRUE(SaveGame("Quick"));
    EXPECT_TRUE(TextBox.shown);
    HideTextBox();
    ASSERT_TRUE(SaveGame("Autosave"));
    EXPECT_FALSE(TextBox.shown);
    EXPECT_EQ(SavedBytes("Quick"), SavedBytes("Autosave"));
    EXPECT_EQ(SavedGameNames, (std::vector<std::string>{"Quick", "Autosave"}));
}

// A file refused for its header or its shell state: the message, and the running game as it was.
TEST_F(SavedGameTest, RefusedFilesLeaveTheRunningGame) {
    ClearEventLine();
    ASSERT_TRUE(SaveGame("Good"));
    const std::vector<uint8_t> good = SavedBytes("Good");
    // Block 16 of an empty event line is 3,645 bytes; block 17's two bytes and block 18's stamp
    // per technology follow it.
    const size_t bridgeAt = good.size() - 4 * static_cast<size_t>(GetTechnologyCount()) - 2 - 3645;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width;  // 1 or 4 bytes; 0 cuts the file there
        const char* message;
    };
    const Case cases[] = {
        {"another magic", 0, 1999, 4, SaveUnknownOriginText},
        {"version 6", 4, 6, 4, SaveOutdatedText},
        {"version 7, whose relations lack the personality", 4, 7, 4, SaveOutdatedText},
        {"cut inside the race names", 200, 0, 0, SaveCorruptText},
        {"galaxy shape 5", 380, 5, 1, SaveCorruptText},
        {"computer skill 5", 371, 5, 1, SaveCorruptText},
        {"pirates flag 2", 372, 2, 1, SaveCorruptText},
        {"civilizations choice 8", 373, 8, 1, SaveCorruptText},
        {"weapons headstart 10", 361, 10, 1, SaveCorruptText},
        {"speaking style past the allowed ones", 359, 5, 1, SaveCorruptText},
        {"speed step 3", SpeedStepAt(), 3, 4, SaveCorruptText},
        {"attention kind 7", AttentionKindAt(), 7, 1, SaveCorruptText},
        {"prompt object past the object list", PromptObjectAt(), 60000, 4, SaveCorruptText},
        {"prompt queue longer than the object list", QueueCountAt(), 1000, 4, SaveCorruptText},
        {"prompt queue entry past the object list", QueueFirstAt(), 60000, 4, SaveCorruptText},
        {"tip cursor outside the tip queue", TipCursorAt(), 3, 1, SaveCorruptText},
        {"tip number 115", TipFirstAt(), 115, 1, SaveCorruptText},
        {"tip state 3", TipStatesAt() + 7, 3, 1, SaveCorruptText},
        {"prompt index past the queue", PromptIndexAt(), 3, 4, SaveCorruptText},
        {"prompt state 5", PromptStageAt(), 5, 1, SaveCorruptText},
        {"cut inside block 5", PromptIndexAt(), 0, 0, SaveCorruptText},
        {"star system shown past the table", bridgeAt, 60000, 4, SaveCorruptText},
        {"eleven player slots", Block7At(), 11, 4, SaveCorruptText},
        {"a player slot flag of 2", Block7At() + 4, 2, 4, SaveCorruptText},
        {"player 1 without the Dealer", Block7At() + 4, 0, 4, SaveCorruptText},
        {"a research piece for the Dealer", Block7At() + 8, 1, 4, SaveCorruptText},
        {"cut inside the players", Block7At() + 30, 0, 0, SaveCorruptText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        if (c.width == 0) bytes.resize(c.at);
        else if (c.width == 1) bytes[c.at] = static_cast<uint8_t>(c.value);
        else PutU32(bytes, c.at, c.value);
        WriteBytes("Bad", bytes);
        HideTextBox();
        CurrentDate.currentDate = 999;
        EXPECT_FALSE(StartLoadGame("Bad"));
        EXPECT_EQ(ShownText(), c.message);
        EXPECT_EQ(CurrentDate.currentDate, 999u);
        EXPECT_EQ(PromptQueueLength(), 2);
        EXPECT_EQ(TipQueue.size(), 3u);
        EXPECT_EQ(GalaxySeed, 0xC0FFEEu);
        EXPECT_EQ(SpeedStep == 1 || SpeedStep == 5 || SpeedStep == 10, true);
        EXPECT_EQ(AttentionKind, 3);
        EXPECT_TRUE(IsGameInProgress());
        ASSERT_NE(GetPlayer(1), nullptr);
        EXPECT_EQ(GetPlayer(1)->human, 1);
    }
}

TEST_F(SavedGameTest, ZeroFramesPerSecondLoadsAsOne) {
    ASSERT_TRUE(SaveGame("Slow"));
    std::vector<uint8_t> bytes = SavedBytes("Slow");
    PutU32(bytes, FramesPerSecondAt(), 0);
    WriteBytes("Slow", bytes);
    ASSERT_TRUE(StartLoadGame("Slow"));
    EXPECT_EQ(FramesPerSecond, 1u);
}

TEST_F(SavedGameTest, MissingFileLoadsNothing) {
    HideTextBox();
    EXPECT_FALSE(StartLoadGame("Nowhere"));
    EXPECT_FALSE(TextBox.shown);
    EXPECT_EQ(CurrentDate.currentDate, 377u);
}

// Each step of the write (open, every chunk, the commit) fails in turn.
TEST_F(SavedGameTest, FailedWriteKeepsTheOldFileAndTheBookkeeping) {
    ASSERT_TRUE(SaveGame("Kept"));
    const std::vector<uint8_t> old = SavedBytes("Kept");
    const uint32_t savedAt = LastSaveDate;
    const std::vector<std::string> names = SavedGameNames;
    CurrentDate.currentDate = 400;
    GalaxySeed = 42;
    int32_t step = 0;
    for (;; ++step) {
        SaveWriteFaultAt = step;
        HideTextBox();
        if (SaveGame("Kept")) break;
        SCOPED_TRACE(step);
        EXPECT_EQ(SavedBytes("Kept"), old);
        EXPECT_EQ(LastSaveDate, savedAt);
        EXPECT_EQ(SavedGameNames, names);
        EXPECT_EQ(ShownText(), SaveWriteFailedText);
        EXPECT_FALSE(SaveGame("Fresh"));
        EXPECT_FALSE(std::filesystem::exists(SaveGamePath("Fresh")));
    }
    SaveWriteFaultAt = -1;
    EXPECT_GT(step, 3);  // open, several chunks, commit
    EXPECT_EQ(LastSaveDate, 400u);
    EXPECT_NE(SavedBytes("Kept"), old);
    // No temporary file is left behind.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(InstallFolder + "games"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// The bytes reach the disk before the rename: a failed file sync keeps the old file and leaves no
// temporary one; a failed folder sync (the new name may not be on disk yet) is reported too.
TEST_F(SavedGameTest, FailedSyncsAreReportedAndAFailedFileSyncKeepsTheOldFile) {
    ASSERT_TRUE(SaveGame("Kept"));
    const std::vector<uint8_t> old = SavedBytes("Kept");
    const uint32_t savedAt = LastSaveDate;
    CurrentDate.currentDate = 400;
    GalaxySeed = 42;
    HideTextBox();
    AtomicSyncFaultAt = AtomicSyncFileFault;
    EXPECT_FALSE(SaveGame("Kept"));
    EXPECT_EQ(ShownText(), SaveWriteFailedText);
    EXPECT_EQ(SavedBytes("Kept"), old);
    EXPECT_EQ(LastSaveDate, savedAt);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(InstallFolder + "games"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "a temporary file was left";

    HideTextBox();
    AtomicSyncFaultAt = AtomicSyncFolderFault;
    EXPECT_FALSE(SaveGame("Kept"));
    EXPECT_EQ(ShownText(), SaveWriteFailedText);
    EXPECT_EQ(LastSaveDate, savedAt);
    AtomicSyncFaultAt = AtomicSyncNoFault;
    HideTextBox();
    EXPECT_TRUE(SaveGame("Kept"));
    EXPECT_EQ(LastSaveDate, 400u);
}

TEST_F(SavedGameTest, NamesThatLeaveTheGamesFolderAreRefused) {
    for (const char* name : {"", "../escape", "sub/dir", ".hidden"}) {
        SCOPED_TRACE(name);
        HideTextBox();
        EXPECT_FALSE(SaveGame(name));
        EXPECT_EQ(ShownText(), SaveOpenFailedText);
        EXPECT_FALSE(StartLoadGame(name));
    }
    EXPECT_TRUE(SavedGameNames.empty());
}

TEST(SaveStringTest, NoTextIsFourZeroBytesAndTextsKeepTheirTerminator) {
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    WriteSaveString(out, nullptr, 0);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
    WriteSaveString(out, "Kin", 0);
    EXPECT_EQ(bytes.size(), 4u + 4u + 4u);
    bytes.push_back(9);  // a length running past the end
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back('x');

    FieldReader in(bytes);
    EXPECT_EQ(ReadSaveString(in), nullptr);
    EXPECT_FALSE(in.Failed());
    const auto text = ReadSaveString(in);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "Kin");
    EXPECT_EQ(ReadSaveString(in), nullptr);
    EXPECT_TRUE(in.Failed());
}

}  // namespace
