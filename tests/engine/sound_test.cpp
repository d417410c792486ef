/*
 * Builds WAVE images in memory, passes them to the parser and the loader, and plays them on the
 * real-time mixer to check status and position. Loader tests mostly hand the bytes over as archive
 * items, a length followed by the wave, in a temporary file. SetSoundEnabled is the shared switch
 * behind them: test mode is set before it, loading needs it on, and tests switch it off again
 * because others expect to start with SoundOn at 0. Positions move on the mixer's own thread, so
 * playback tests poll and compare against limits, not exact values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/messages.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_audio.h"
#include "engine/sound.h"
#include "support/byte_file.h"
#include "writers/byte_buffer.h"
#include "writers/wave_writer.h"

namespace {

using writers::WaveBuilder;

std::vector<uint8_t> Tone(uint32_t rate, uint16_t channels, uint32_t ms) {
    return writers::PcmWave(channels, rate, 16, writers::ToneSamples16(rate, channels, ms, 440.0));
}

// An open file holding the bytes, positioned at the start, as the archive hands items over.
struct MemoryFile {
    explicit MemoryFile(const std::vector<uint8_t>& bytes) : file(std::tmpfile()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Besides returning to the start, the rewind is what C requires between writing to a
        // stream and reading from it.
        std::rewind(file);
    }
    // Closing a file made by tmpfile also deletes it.
    ~MemoryFile() { std::fclose(file); }
    FILE* file;
};

// Polls until the condition holds; the mixer runs on its own thread in real time.
bool WaitFor(const std::function<bool()>& condition) {
    // Waits at least five seconds in all before giving up, so a slow machine delays a test instead
    // of failing it.
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, since the condition may have come true during the final sleep.
    return condition();
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetTestMode(true);
        SetSoundEnabled(1);
        // A fatal failure in SetUp keeps the test body from running, so tests do not go on without
        // a device.
        ASSERT_EQ(SoundOn, 1u);
    }
    void TearDown() override { SetSoundEnabled(0); }

    // The item's file is closed on return, so playback cannot depend on it. The result is null for
    // a refused wave, which callers must check before playing.
    SoundBuffer* LoadItem(const std::vector<uint8_t>& wave) {
        MemoryFile item(writers::WaveItem(wave));
        return LoadWave("test", item.file);
    }
};

struct ParseCase {
    const char* name;
    std::vector<uint8_t> image;
    int result;
    uint32_t sampleBytes;
};

TEST(ParseWave, ChunkLayouts) {
    const std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint8_t> riffTooLong = writers::PcmWave(1, 22050, 16, samples);
    // Byte 4 is the low byte of the RIFF size, so the header now claims one byte more than the
    // image has.
    riffTooLong[4] += 1;
    std::vector<uint8_t> dataTooLong = writers::PcmWave(1, 22050, 16, samples);
    // The data chunk's length is the four bytes just before the samples, and this raises its
    // lowest byte from 8 to 9.
    dataTooLong[dataTooLong.size() - samples.size() - 4] += 1;
    std::vector<uint8_t> notWave = writers::PcmWave(1, 22050, 16, samples);
    notWave[8] = 'X';

    // RIFF pads a chunk of odd length to an even one, so after the 3-byte chunk the data is found
    // only if the pad byte is skipped. A 14-byte fmt chunk ends after the block alignment and is
    // accepted; at 12 bytes that field is missing too.
    const ParseCase cases[] = {
        {"plain", writers::PcmWave(1, 22050, 16, samples), 1, 8},
        {"chunk before fmt, odd chunk before data",
         WaveBuilder().Chunk("LIST", {9, 9, 9, 9}).Format(1, 22050, 16).Chunk("junk", {7, 7, 7}).Data(samples).Bytes(),
         1, 8},
        {"data before fmt", WaveBuilder().Data(samples).Format(1, 22050, 16).Bytes(), 1, 8},
        {"short fmt form", WaveBuilder().Format(1, 22050, 16, 14).Data(samples).Bytes(), 1, 8},
        {"12-byte fmt", WaveBuilder().Format(1, 22050, 16, 12).Data(samples).Bytes(), 0, 0},
        {"no data", WaveBuilder().Format(1, 22050, 16).Bytes(), 0, 0},
        {"RIFF size beyond the data", riffTooLong, 0, 0},
        {"chunk size beyond the data", dataTooLong, 0, 0},
        {"not WAVE", notWave, 0, 0},
        {"too short", {'R', 'I', 'F', 'F', 4, 0, 0, 0}, 0, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        WaveFormat format;
        const uint8_t* found = nullptr;
        // Starting from 99 shows that a refusal sets the count to 0 and does not merely leave it
        // alone.
        uint32_t bytes = 99;
        ASSERT_EQ(ParseWave(c.image.data(), c.image.size(), &format, &found, &bytes), c.result);
        EXPECT_EQ(bytes, c.sampleBytes);
        if (!c.result) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.samplesPerSec, 22050u);
        // One channel of 16 bits takes two bytes per frame.
        EXPECT_EQ(format.blockAlign, 2);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(found, found + bytes), samples);
    }
}

TEST_F(SoundTest, LoadsPlayableFormatsAndRefusesOthers) {
    // 0x80 is the middle value of unsigned 8-bit samples, so this is silence.
    const auto samples8 = std::vector<uint8_t>(4000, 0x80);
    const auto short16 = writers::ToneSamples16(22050, 1, 100, 440.0);
    // The refused 24-bit and six-channel waves hold exactly 100 frames, 300 / 3 and 1200 / 12
    // bytes, so their size is not the reason. The last case has two bytes where a 16-bit stereo
    // frame needs four.
    struct Case {
        const char* name;
        std::vector<uint8_t> wave;
        bool loads;
    } const cases[] = {
        {"16-bit stereo at device rate", Tone(22050, 2, 100), true},
        {"8-bit mono 11025", writers::PcmWave(1, 11025, 8, samples8), true},
        {"16-bit mono 44100", Tone(44100, 1, 100), true},
        {"short fmt form", WaveBuilder().Format(1, 22050, 16, 14).Data(short16).Bytes(), true},
        {"12-byte fmt", WaveBuilder().Format(1, 22050, 16, 12).Data(short16).Bytes(), false},
        {"24-bit", writers::PcmWave(1, 22050, 24, std::vector<uint8_t>(300, 0)), false},
        {"six channels", writers::PcmWave(6, 22050, 16, std::vector<uint8_t>(1200, 0)), false},
        {"rate below 100", writers::PcmWave(1, 50, 16, short16), false},
        {"no whole sample", writers::PcmWave(2, 22050, 16, {1, 2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadItem(c.wave) != nullptr, c.loads);
    }
    std::vector<uint8_t> floatWave = Tone(22050, 1, 100);
    // The format tag follows the 12-byte RIFF header and the 8-byte chunk header, hence index 20.
    floatWave[20] = 3;  // IEEE float format tag
    EXPECT_EQ(LoadItem(floatWave), nullptr);
}

TEST_F(SoundTest, ArchiveItemsAreReadInTurnAndAShortItemIsRefused) {
    writers::ByteBuffer archive;
    archive.Bytes(writers::WaveItem(Tone(22050, 1, 50)));
    archive.Bytes(writers::WaveItem(Tone(22050, 2, 50)));
    MemoryFile file(archive.Data());
    EXPECT_NE(LoadWave("first", file.file), nullptr);
    // This succeeds only if the first load left the file exactly at the end of its item.
    EXPECT_NE(LoadWave("second", file.file), nullptr);

    // A length beyond the end of the file.
    std::vector<uint8_t> item = writers::WaveItem(Tone(22050, 1, 50));
    item[0] += 1;
    MemoryFile truncated(item);
    EXPECT_EQ(LoadWave("short", truncated.file), nullptr);
    // The length claims almost 4 GB with four bytes behind it, and must lead to a refusal.
    MemoryFile huge(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 'R', 'I', 'F', 'F'});
    EXPECT_EQ(LoadWave("huge", huge.file), nullptr);
}

TEST_F(SoundTest, LoadsByFileNameAndAMissingFileIsFatal) {
    const std::string path = ::testing::TempDir() + "sound_by_name.wav";
    // A named file holds the plain wave, without the length that comes before an archive item.
    ASSERT_TRUE(writers::WriteFileAtomic(path, Tone(22050, 1, 50)));
    EXPECT_NE(LoadWave(path.c_str(), nullptr), nullptr);
    std::filesystem::remove(path);

    // A missing file ends in a fatal message, unlike bad contents, which just give null.
    EXPECT_EQ(testfiles::FatalMessage([&] { LoadWave(path.c_str(), nullptr); }), "LoadWave: Unable to open file");
}

TEST_F(SoundTest, OneShotPlayedAgainRestartsFromTheBeginning) {
    SoundBuffer* const sound = LoadItem(Tone(22050, 1, 3000));
    ASSERT_NE(sound, nullptr);
    PlaySample(sound, 0);
    EXPECT_EQ(GetSampleStatus(sound), SampleStatusPlaying);
    // Getting past 600 first means that a lower position after the next call can only come from a
    // restart. The three-second tone leaves plenty of time before the one-shot would end.
    ASSERT_TRUE(WaitFor([&] { return GetSamplePosition(sound) >= 600; }));
    PlaySample(sound, 0);
    EXPECT_LT(GetSamplePosition(sound), 600u);
    EXPECT_EQ(GetSampleStatus(sound), SampleStatusPlaying);

    // Stopped part-way, a one-shot still starts again from the top.
    ASSERT_TRUE(WaitFor([&] { return GetSamplePosition(sound) >= 600; }));
    StopSample(sound);
    EXPECT_EQ(GetSampleStatus(sound), 0u);
    PlaySample(sound, 0);
    EXPECT_LT(GetSamplePosition(sound), 600u);
    EXPECT_EQ(GetSampleStatus(sound), SampleStatusPlaying);
}

TEST_F(SoundTest, StoppedLoopResumesWhereItStopped) {
    SoundBuffer* const sound = LoadItem(Tone(22050, 2, 3000));
    ASSERT_NE(sound, nullptr);
    PlaySample(sound, 1);
    EXPECT_EQ(GetSampleStatus(sound), SampleStatusPlaying | SampleStatusLooping);
    ASSERT_TRUE(WaitFor([&] { return GetSamplePosition(sound) >= 600; }));
    StopSample(sound);
    EXPECT_EQ(GetSampleStatus(sound), 0u);
    const uint32_t stoppedAt = GetSamplePosition(sound);
    // Long enough for a sound that was still playing to move on, so an unchanged position proves
    // the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(GetSamplePosition(sound), stoppedAt);

    PlaySample(sound, 1);
    // The mixer may already have advanced, so the position is at least the old one; a restart
    // would put it below.
    EXPECT_GE(GetSamplePosition(sound), stoppedAt);
    EXPECT_EQ(GetSampleStatus(sound), SampleStatusPlaying | SampleStatusLooping);

    // Played once, the same sound starts from the beginning and no longer loops.
    PlaySample(sound, 0);
    EXPECT_LT(GetSamplePosition(sound), stoppedAt);
    EXPECT_EQ(GetSampleStatus(sound), SampleStatusPlaying);
}

TEST_F(SoundTest, LoopingSoundWrapsAndOneShotEnds) {
    SoundBuffer* const loop = LoadItem(Tone(22050, 1, 150));
    SoundBuffer* const once = LoadItem(Tone(22050, 1, 150));
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(once, nullptr);
    PlaySample(loop, 1);
    PlaySample(once, 0);
    // Both tones last 150 ms and the loop was started first, so by the time the one-shot has ended
    // the loop has come to its own end and must have wrapped.
    ASSERT_TRUE(WaitFor([&] { return GetSampleStatus(once) == 0; }));
    EXPECT_EQ(GetSampleStatus(loop), SampleStatusPlaying | SampleStatusLooping);
    // Neither extreme of volume may stop the loop or clear its flags.
    SetSampleVolume(loop, -10000);
    SetSampleVolume(loop, 500);  // above full is held at full
    EXPECT_EQ(GetSampleStatus(loop), SampleStatusPlaying | SampleStatusLooping);
}

TEST(SoundOff, NothingLoadsAndNothingPlays) {
    PlatformSetTestMode(true);
    // This suite does not use the fixture, so sound is off unless an earlier test left it on.
    ASSERT_EQ(SoundOn, 0u);
    const std::vector<uint8_t> item = writers::WaveItem(Tone(22050, 1, 50));
    MemoryFile file(item);
    EXPECT_EQ(LoadWave("off", file.file), nullptr);
    EXPECT_EQ(std::ftell(file.file), 0);  // nothing was read
    PlaySample(nullptr, 1);
    EXPECT_EQ(GetSampleStatus(nullptr), 0u);

    // Switched off after loading: the sound's handle reports nothing and plays nothing.
    SetSoundEnabled(1);
    std::rewind(file.file);
    SoundBuffer* const sound = LoadWave("on", file.file);
    ASSERT_NE(sound, nullptr);
    PlaySample(sound, 1);
    SetSoundEnabled(0);
    EXPECT_EQ(SoundOn, 0u);
    // Back at the start, the item is complete, so the refusal comes from the switch and not from
    // the end of the file.
    std::rewind(file.file);
    EXPECT_EQ(LoadWave("off again", file.file), nullptr);
    EXPECT_EQ(GetSampleStatus(nullptr), 0u);
}

TEST(SoundOff, NoDeviceShowsOneMessageAndStaysOff) {
    PlatformSetTestMode(true);
    // SDL picks its audio driver by this variable, and an unknown name makes its start-up fail. It
    // has to be set before sound is switched on.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    SetSoundEnabled(1);
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SoundOn, 0u);
    const size_t first = output.find("Failed to initialize");
    ASSERT_NE(first, std::string::npos) << output;
    // Searching again from one past the first match finds a repeat, so this proves that the
    // message appears once.
    EXPECT_EQ(output.find("Failed to initialize", first + 1), std::string::npos);
    MemoryFile file(writers::WaveItem(Tone(22050, 1, 50)));
    EXPECT_EQ(LoadWave("none", file.file), nullptr);
    SetSoundEnabled(0);  // already off: nothing
    EXPECT_EQ(SoundOn, 0u);
}

TEST(MasterGain, RestoredWhenSoundIsSwitchedOffAndScalesEachSide) {
    PlatformSetTestMode(true);
    uint16_t left = 0, right = 0;
    ASSERT_EQ(GetWaveOutVolume(&left, &right), 1);
    EXPECT_EQ(left, SavedWaveOutVolume[0]);
    EXPECT_EQ(right, SavedWaveOutVolume[1]);

    SetSoundEnabled(1);
    // Full gain is 0xFFFF, so these are about a half on the left and a quarter on the right; the
    // different values would reveal swapped sides.
    ASSERT_EQ(SetWaveOutVolume(0x7FFF, 0x3FFF), 1);
    GetWaveOutVolume(&left, &right);
    EXPECT_EQ(left, 0x7FFF);
    EXPECT_EQ(right, 0x3FFF);
    int16_t frames[] = {20000, 20000, -32768, 32767};
    // The count is in stereo frames, not samples: two frames cover the four interleaved values,
    // left first.
    PlatformApplyMasterGain(frames, 2);
    // The product is divided as an integer and truncated toward zero: the left 20000 becomes 9999,
    // the right one 4999, and -32768 becomes -16383.
    EXPECT_EQ(frames[0], 20000 * 0x7FFF / 0xFFFF);
    EXPECT_EQ(frames[1], 20000 * 0x3FFF / 0xFFFF);
    EXPECT_EQ(frames[2], -32768 * 0x7FFF / 0xFFFF);
    EXPECT_EQ(frames[3], 32767 * 0x3FFF / 0xFFFF);

    SetSoundEnabled(0);
    // Switching off must undo the gain set above, so both sides are read back and compared with
    // the saved values.
    GetWaveOutVolume(&left, &right);
    EXPECT_EQ(left, SavedWaveOutVolume[0]);
    EXPECT_EQ(right, SavedWaveOutVolume[1]);
    EXPECT_EQ(left, 0xFFFF);
}

}  // namespace
