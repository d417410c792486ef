// The game booted headless from the built installation folder: fonts, pictures, sounds and music
// from the real archives, the first frame's looks, and what stops the game when its data file is
// missing or changes its fonts when the player's own fonts are there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/music.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/sound.h"
#include "engine/vfont.h"
#include "shell/calendar.h"
#include "shell/frame_state.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "support/byte_file.h"
#include "support/headless.h"
#include "ui/button_looks.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

const std::string Installed = TestInstallTree();

bool Playing(SoundBuffer* sound) { return sound && (GetSampleStatus(sound) & SampleStatusPlaying); }

int LoadedSounds() {
    int n = 0;
    for (SoundBuffer* sound : SoundTable) n += sound != nullptr;
    return n;
}

// An installation folder of its own: the built archives, plus whatever a test adds.
class OwnInstall {
public:
    explicit OwnInstall(bool withDemo) {
        folder_ = fs::temp_directory_path() / ("qv_install_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(Installed + "util.ga", folder_ / "util.ga");
        if (withDemo) fs::copy_file(Installed + "demo.ga", folder_ / "demo.ga");
    }
    ~OwnInstall() { fs::remove_all(folder_); }
    std::string Path() const { return folder_.string() + "/"; }

    // Copies the bytes of an archive item (from its offset to the next entry's) into a file.
    void ExtractItem(const char* item, const char* fileName) const {
        FILE* const archive = OpenArchive(Installed + "demo.ga");
        ASSERT_NE(archive, nullptr);
        std::vector<GaEntry> directory;
        const int32_t count = LoadGAheader(archive, &directory);
        int32_t index = -1;
        for (int32_t i = 0; i < count; ++i)
            if (std::string(directory[i].name, strnlen(directory[i].name, sizeof directory[i].name)) == item) index = i;
        ASSERT_GE(index, 0);
        ASSERT_LT(index + 1, count);
        const uint32_t start = directory[index].offset;
        std::vector<char> bytes(directory[index + 1].offset - start);
        std::fseek(archive, start, SEEK_SET);
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), archive), bytes.size());
        CloseArchive(archive);
        std::ofstream(folder_ / fileName, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path folder_;
};

bool BootFrom(const OwnInstall& install) {
    PlatformSetTestMode(true);
    PlatformSetTestInstallFolder(install.Path());
    RegisterGame();
    return Startup() == 1;
}

TEST(ShellBoot, StartsFromTheBuiltArchives) {
    ASSERT_TRUE(headless::BootGame());

    // Two separately loaded "tiny" fonts and outlines in slots 0 and 1; the archive's own fonts
    // in 2 and 3.
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_NE(FontSlots[slot], nullptr) << slot;
        EXPECT_NE(OutlineFontSlots[slot], nullptr) << slot;
    }
    EXPECT_NE(FontSlots[0], FontSlots[1]);
    EXPECT_NE(OutlineFontSlots[0], OutlineFontSlots[1]);
    EXPECT_EQ(FontSlots[0]->glyphWidth, FontSlots[1]->glyphWidth);
    EXPECT_NE(FontSlots[2], FontSlots[3]);
    EXPECT_EQ(TinyFontWidth, FontSlots[1]->glyphWidth);
    EXPECT_EQ(TinyFont0Width, FontSlots[0]->glyphWidth);
    EXPECT_EQ(StdFontWidth, FontSlots[2]->glyphWidth);
    EXPECT_NE(TipSprite, nullptr);
    EXPECT_FALSE(IsGameInProgress());
    EXPECT_STREQ(CurrentDateText(), "2200.01");
    EXPECT_TRUE(fs::is_directory(Installed + "data"));
    EXPECT_TRUE(fs::is_directory(Installed + "games"));

    ASSERT_EQ(headless::StepFrames(1), 1);
    EXPECT_EQ(FirstFrame, 0);
    EXPECT_EQ(OpaqueButtons, 1u);
    EXPECT_EQ(ClockPaused, 1u);  // no game yet

    // The looks of the first frame, with the colours they were built with.
    const uint16_t charcoal = UiColours[Charcoal], white = UiColours[White];
    for (const int32_t id : {6, 7, 9, 11, 12, 16, 17}) {
        const auto* look = dynamic_cast<TwoColourLook*>(GetButtonLook(id));
        ASSERT_NE(look, nullptr) << id;
        EXPECT_EQ(look->colourA, charcoal) << id;
        EXPECT_EQ(look->colourB, white) << id;
    }
    const auto* slider = dynamic_cast<SliderLook*>(GetButtonLook(15));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->barBackground, 0);
    EXPECT_EQ(slider->barFill, white);
    EXPECT_EQ(slider->frame, charcoal);
    EXPECT_EQ(slider->hoveredFrame, white);
    for (const int32_t id : {18, 19, 20}) EXPECT_NE(GetButtonLook(id), nullptr) << id;

    // Sound on, every sound of the table from the archive, the ambient loop going.
    EXPECT_TRUE(IsSoundOn());
    EXPECT_EQ(LoadedSounds(), GameSoundCount);
    EXPECT_TRUE(Playing(SoundTable[SoundAmbient]));

    // The playlist from the music folder; the first music check, at frame 5, starts track 0.
    ASSERT_FALSE(MusicPlaylist.empty());
    EXPECT_EQ(MusicRequest, 2u);
    EXPECT_EQ(MusicChannelTrackCount(0), static_cast<int32_t>(MusicPlaylist.size()));
    headless::StepFrames(6);
    EXPECT_EQ(CurrentMusicTrack, 0);
    EXPECT_EQ(MusicIsTrackPlaying(0, 0), 1);
    EXPECT_EQ(NextMusicCheckFrame, 5u + 60u * FramesPerSecond);
    headless::DumpFrame("shell_boot_first_frames");

    // Quitting with no game: the music stops and the program ends after the next frame.
    GameExit();
    EXPECT_FALSE(IsMusicDeviceOpen());
    headless::StepFrames(2);
    EXPECT_TRUE(QuitMessagePosted());
    Shutdown();
}

TEST(ShellBoot, OverallVolumeSwitchesSoundOffAndBackOn) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(1);
    ASSERT_EQ(LoadedSounds(), GameSoundCount);

    OverallVolume = 0;
    LoadSounds();
    EXPECT_FALSE(IsSoundOn());
    EXPECT_EQ(LoadedSounds(), 0);

    OverallVolume = 100;
    LoadSounds();
    EXPECT_TRUE(IsSoundOn());
    EXPECT_EQ(LoadedSounds(), GameSoundCount);
    EXPECT_TRUE(Playing(SoundTable[SoundAmbient]));

    // The master volume follows the band of the overall volume, and reads back as it was set.
    OverallVolume = 50;
    LoadSounds();
    uint16_t left = 0, right = 0;
    ASSERT_TRUE(GetWaveOutVolume(&left, &right));
    EXPECT_EQ(left, 0x7FFF);
    OverallVolume = 1;
    ReadOverallVolume();
    EXPECT_EQ(OverallVolume, 50);

    AmbientVolume = 0;
    StopGameSounds();
    for (SoundBuffer* sound : SoundTable) EXPECT_FALSE(Playing(sound));
    Shutdown();
}

TEST(ShellBoot, MissingGameDataFileStopsTheGame) {
    const OwnInstall install(false);
    EXPECT_EQ(testfiles::FatalMessage([&] { BootFrom(install); }), "Unable to find game data file");
}

TEST(ShellBoot, OneOverrideFontAloneKeepsTheArchiveFonts) {
    const OwnInstall install(true);
    install.ExtractItem("std", "font.vft");
    ASSERT_TRUE(BootFrom(install));
    EXPECT_NE(FontSlots[2], FontSlots[3]);
    EXPECT_NE(OutlineFontSlots[2], OutlineFontSlots[3]);
    Shutdown();
}

TEST(ShellBoot, BothOverrideFontsReplaceTheStandardAndFatFonts) {
    const OwnInstall install(true);
    install.ExtractItem("fat", "font.vft");
    install.ExtractItem("fato", "fonto.vft");
    ASSERT_TRUE(BootFrom(install));
    ASSERT_NE(FontSlots[2], nullptr);
    EXPECT_EQ(FontSlots[2], FontSlots[3]);
    EXPECT_EQ(OutlineFontSlots[2], OutlineFontSlots[3]);
    EXPECT_NE(OutlineFontSlots[2], nullptr);
    EXPECT_NE(OutlineFontSlots[2], FontSlots[2]);
    EXPECT_EQ(StdFontWidth, FontSlots[2]->glyphWidth);
    Shutdown();
}

}  // namespace
