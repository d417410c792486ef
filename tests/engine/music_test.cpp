/*
 * Tests the music code in two layers: building a shuffled playlist from a folder, which needs no
 * audio device, and playing real streams on an open one. Both fixtures give the test its own
 * installation folder, which the engine finds through the global InstallFolder. Playlist tests
 * recompute the expected order from the same seed and the same directory listing. Stream tests
 * write a generated tone into the folder, build the playlist from it, add its entries as tracks of
 * channel 0 and then poll or query the playing state by channel and track number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/music.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "writers/byte_buffer.h"
#include "writers/ogg_writer.h"

namespace {

namespace fs = std::filesystem;

// A fresh installation folder with a music folder holding the given files.
class MusicFolderTest : public ::testing::Test {
protected:
    // The suite and test names make the folder unique to one test, and removing it first clears
    // what an interrupted run left behind. InstallFolder needs the trailing slash added here,
    // since the path itself has none.
    void SetUp() override {
        PlatformSetTestMode(true);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(::testing::TempDir()) / (std::string("music_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "music");
        InstallFolder = root_.string() + "/";
    }
    // Music is closed before the folder goes, so that no stream still has one of its files open.
    void TearDown() override {
        MusicClose();
        fs::remove_all(root_);
    }

    // The one-byte default is enough for a file to be listed, but it is not playable Ogg data;
    // stream tests pass real bytes.
    void AddFile(const std::string& name, const std::vector<uint8_t>& bytes = {'x'}) {
        ASSERT_TRUE(writers::WriteFileAtomic((root_ / "music" / name).string(), bytes));
    }

    // The lower-case names in the order the file system lists them.
    std::vector<std::string> Listing() const {
        // Directory order is unspecified, so the expected playlist has to start from this listing
        // and not from the order in which files were added. Names are lowered before the extension
        // check, which is why "Zeta.OGG" counts, while a folder called "folder.ogg" does not.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "music")) {
            std::string name = entry.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (!entry.is_directory() && name.size() >= 4 && name.ends_with(".ogg")) names.push_back(name);
        }
        return names;
    }

    fs::path root_;
};

// The playlist the shared generator makes from a seed: every draw fills one free slot, and the
// preferred file's slot is swapped to the front.
std::vector<std::string> ExpectedPlaylist(const std::vector<std::string>& files, size_t preferred, uint32_t seed) {
    // Reseeds the shared generator, so a caller that needs the current RandomSeed must save it
    // first. order[slot] holds a file index, with -1 for a free slot. With three files and draws
    // 2, 2, 0, 1, file 0 takes slot 2, file 1 is redrawn into slot 0 and file 2 takes slot 1,
    // giving {1, 2, 0}. If file 0 is preferred, swapping slots 0 and 2 gives {0, 2, 1}.
    SetRandomSeed(seed);
    const int32_t n = static_cast<int32_t>(files.size());
    std::vector<int32_t> order(files.size(), -1);
    int32_t preferredSlot = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t r = Random(n);
        while (order[r] != -1) r = Random(n);
        order[r] = i;
        if (static_cast<size_t>(i) == preferred) preferredSlot = r;
    }
    std::swap(order[0], order[preferredSlot]);
    std::vector<std::string> list;
    for (const int32_t i : order) list.push_back(files[i]);
    return list;
}

TEST_F(MusicFolderTest, PreferredTrackFirstRestShuffledBySharedGenerator) {
    AddFile("Alpha.ogg");
    AddFile("divided1.ogg");
    AddFile("Zeta.OGG");
    AddFile("notes.txt");
    fs::create_directories(root_ / "music" / "folder.ogg");
    const std::vector<std::string> files = Listing();
    ASSERT_EQ(files.size(), 3u);
    const size_t preferred = std::find(files.begin(), files.end(), "divided1.ogg") - files.begin();

    for (const uint32_t seed : {1u, 1963u, 40000u, 65535u}) {
        SCOPED_TRACE(seed);
        // The old entry must disappear, which shows that the list is replaced and not appended to.
        std::vector<std::string> list = {"stale"};
        SetRandomSeed(seed);
        BuildMusicPlaylist("Divided", &list);
        // Saved before ExpectedPlaylist reseeds. Equal seeds afterwards mean both shuffles used
        // the generator equally, redraws included, so later random numbers stay in step too.
        const uint32_t seedAfter = RandomSeed;
        EXPECT_EQ(list, ExpectedPlaylist(files, preferred, seed));
        EXPECT_EQ(RandomSeed, seedAfter);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0], "divided1.ogg");
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, (std::vector<std::string>{"alpha.ogg", "divided1.ogg", "zeta.ogg"}));
    }
    EXPECT_EQ(MusicTrackCount(), 3);
    EXPECT_EQ(MusicEnabled, 1u);
}

TEST_F(MusicFolderTest, WithoutAMatchTheFirstListedFileLeads) {
    AddFile("one.ogg");
    AddFile("two.ogg");
    AddFile("three.ogg");
    AddFile("four.ogg");
    const std::vector<std::string> files = Listing();
    for (const uint32_t seed : {7u, 300u, 9999u}) {
        SetRandomSeed(seed);
        std::vector<std::string> list;
        BuildMusicPlaylist("divided", &list);
        // Nothing matches "divided", so index 0 acts as the preferred file and is still swapped to
        // the front after the shuffle.
        EXPECT_EQ(list, ExpectedPlaylist(files, 0, seed));
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0], files[0]);
    }
}

TEST_F(MusicFolderTest, EmptyOrMissingFolderClearsMusicEnabled) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        if (missing) fs::remove_all(root_ / "music");
        // Switched on again for both rounds, because the first round leaves MusicEnabled at 0 and
        // the second would then prove nothing.
        SetMusicEnabled(1);
        std::vector<std::string> list = {"stale"};
        BuildMusicPlaylist("divided", &list);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(MusicTrackCount(), 0);
        EXPECT_EQ(MusicEnabled, 0u);
    }
}

TEST_F(MusicFolderTest, MayPlayNeedsSoundMusicAndNoQuit) {
    SetMusicEnabled(1);
    EXPECT_EQ(MusicMayPlay(), 0);  // sound is off
    SetSoundEnabled(1);
    EXPECT_EQ(MusicMayPlay(), 1);
    QuitRequested = 1;
    EXPECT_EQ(MusicMayPlay(), 0);
    // QuitRequested is global, so it is put back before the last check; otherwise the 0 expected
    // there could come from the quit and not from the music switch.
    QuitRequested = 0;
    SetMusicEnabled(0);
    EXPECT_EQ(MusicMayPlay(), 0);
    SetSoundEnabled(0);
}

TEST_F(MusicFolderTest, ClosedDeviceDoesNothing) {
    AddFile("a.ogg");
    EXPECT_EQ(MusicPlayTrack("a.ogg", 0, 1, 0), 0);  // the track is kept, without a stream
    EXPECT_EQ(MusicChannelTrackCount(0), 1);
    MusicStartTrack(0, 0, 1.0f);
    EXPECT_EQ(MusicIsTrackPlaying(0, 0), 0);
    EXPECT_EQ(MusicChannelVolume(0, 0.3f), 0.0f);
    EXPECT_EQ(MusicChannelEnabled(0, 1), 0);
    MusicPause();
    EXPECT_EQ(MusicPaused, 0);
    // Channel 3 is refused with -1, unlike the missing stream above, which still yields a valid
    // track index.
    EXPECT_EQ(MusicPlayTrack("a.ogg", 3, 1, 0), -1);
}

// Streams need real Ogg Vorbis files, which the writer makes when the encoder is there.
class MusicStreamTest : public MusicFolderTest {
protected:
    void SetUp() override {
        MusicFolderTest::SetUp();
        // Skipping here keeps the test body from running, but TearDown still runs, so it must cope
        // with a device that was not opened.
        if (!writers::OggEncoderAvailable()) GTEST_SKIP() << "no Ogg Vorbis encoder in this build";
        tone_ = writers::OggTone(22050, 1, 4000, 330.0);
        ASSERT_FALSE(tone_.empty());
        MusicOpenDevice();
        ASSERT_TRUE(IsMusicDeviceOpen());
    }

    // Tracks 0..n-1 of channel 0 from the playlist, as the game's first frame adds them.
    void AddTracks(const std::vector<std::string>& names) {
        // The files must exist before the playlist is built, since it comes from the folder.
        // Playlist order is shuffled, so with several names a track number does not tell which
        // file it plays.
        for (const std::string& name : names) AddFile(name, tone_);
        BuildMusicPlaylist("", &playlist_);
        for (const std::string& name : playlist_) MusicPlayTrack(name, 0, 1, 0);
    }

    // Polls for about five seconds at most, 1000 tries 5 ms apart, and checks once more after the
    // last sleep. Playback moves on in real time, so a fixed delay would be either slow or
    // unreliable.
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 1000; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    std::vector<uint8_t> tone_;
    std::vector<std::string> playlist_;
};

TEST_F(MusicStreamTest, MixedCaseFileIsOpenedByItsRealName) {
    AddTracks({"Alpha.OGG"});
    ASSERT_EQ(playlist_, std::vector<std::string>{"alpha.ogg"});
    EXPECT_EQ(MusicChannelTrackCount(0), 1);
    MusicStartTrack(0, 0, MusicKeepVolume);
    EXPECT_EQ(MusicIsTrackPlaying(0, 0), 1);
    MusicStopChannel(-1, -1);
    EXPECT_EQ(MusicIsTrackPlaying(0, 0), 0);

    // A file that is not Ogg leaves the track without a stream: it never plays.
    AddFile("broken.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
    const int32_t broken = MusicPlayTrack("broken.ogg", 0, 1, 0);
    // The unreadable file still takes the next index, 1, so the numbers of tracks added after it
    // would not shift.
    EXPECT_EQ(broken, 1);
    MusicStartTrack(0, broken, 1.0f);
    EXPECT_EQ(MusicIsTrackPlaying(0, broken), 0);
}

TEST_F(MusicStreamTest, PauseAndResumeKeepThePosition) {
    AddTracks({"a.ogg", "b.ogg", "c.ogg", "d.ogg"});
    ASSERT_EQ(MusicChannelTrackCount(0), 4);
    MusicStartTrack(0, 3, 0.8f);
    ASSERT_EQ(MusicIsTrackPlaying(0, 3), 1);
    // Playing well past the start first makes a restart from 0 distinguishable from a true resume.
    ASSERT_TRUE(WaitFor([] { return MusicTrackPosition(0, 3) >= 400; }));

    MusicPause();
    EXPECT_EQ(MusicPaused, 1);
    EXPECT_EQ(MusicIsTrackPlaying(0, 3), 0);
    const uint32_t pausedAt = MusicTrackPosition(0, 3);
    EXPECT_GE(pausedAt, 400u);
    // Long enough for a stream that had not really stopped to show a changed position.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    MusicPause();  // a second deactivation saves nothing new
    EXPECT_EQ(MusicTrackPosition(0, 3), pausedAt);

    MusicResume();
    EXPECT_EQ(MusicPaused, 0);
    EXPECT_EQ(MusicIsTrackPlaying(0, 3), 1);
    // The tolerance is added on the left because the positions are unsigned: subtracting 10 from a
    // small value would wrap.
    EXPECT_GE(MusicTrackPosition(0, 3) + 10, pausedAt);  // decoder rounding, not a restart
    for (int32_t t = 0; t < 3; ++t) EXPECT_EQ(MusicIsTrackPlaying(0, t), 0);
    EXPECT_FLOAT_EQ(MusicChannelVolume(0, MusicKeepVolume), 0.8f);
}

// Kept outside the test so that the callback lambda can write to it without a capture.
int32_t gCallbackChannel = -1;

TEST_F(MusicStreamTest, SwitchingChannelOffStopsItAndOnCallsTheGame) {
    AddTracks({"a.ogg", "b.ogg"});
    SetMusicChannelCallback([](int32_t channel) {
        gCallbackChannel = channel;
        // Starts track 0 although track 1 was playing before, so the later check can tell the
        // callback's work from an automatic restart of the old track.
        MusicStartTrack(channel, 0, MusicKeepVolume);
    });
    MusicStartTrack(0, 1, MusicKeepVolume);
    ASSERT_EQ(MusicIsTrackPlaying(0, 1), 1);
    EXPECT_EQ(MusicChannelEnabled(0, 0), 0);
    EXPECT_EQ(MusicIsTrackPlaying(0, 1), 0);
    MusicStartTrack(0, 1, MusicKeepVolume);  // a channel that is off plays nothing
    EXPECT_EQ(MusicIsTrackPlaying(0, 1), 0);
    EXPECT_EQ(MusicChannelEnabled(0, MusicReadOnly), 0);

    EXPECT_EQ(MusicChannelEnabled(0, 1), 1);
    EXPECT_EQ(gCallbackChannel, 0);
    EXPECT_EQ(MusicIsTrackPlaying(0, 0), 1);
    // The callback is global and would otherwise remain installed for later tests.
    SetMusicChannelCallback(nullptr);

    MusicClose();
    EXPECT_FALSE(IsMusicDeviceOpen());
    EXPECT_EQ(MusicChannelTrackCount(0), 0);
    EXPECT_EQ(MusicIsTrackPlaying(0, 0), 0);
}

TEST_F(MusicStreamTest, ATrackThatEndsStopsAndStartsAgainFromTheTop) {
    // Replaces the fixture's longer tone before AddTracks writes it to disk, so that the track
    // ends within the waiting time.
    tone_ = writers::OggTone(22050, 1, 300, 330.0);
    AddTracks({"short.ogg"});
    MusicStartTrack(0, 0, MusicKeepVolume);
    ASSERT_TRUE(WaitFor([] { return MusicIsTrackPlaying(0, 0) == 0; }));
    EXPECT_EQ(MusicTrackPosition(0, 0), 0u);
    MusicStartTrack(0, 0, MusicKeepVolume);
    EXPECT_EQ(MusicIsTrackPlaying(0, 0), 1);
}

}  // namespace
