/*
 * Presents a patterned frame buffer to the platform's back surface in test mode and compares what
 * arrives there. The fixture brings up the platform, window and pixel format, then points the
 * global frame buffer at memory the test owns; teardown undoes this in reverse. The tests cover
 * row pitch, frames shown without copying, the software pointer drawn over the picture, timing
 * statistics and release. Time is virtual and moves only when a test advances it, so measured
 * durations come out as 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/trig.h"

namespace {

// A window and back surface in test mode, with a frame buffer the test owns and fills with a pattern.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenWidth(800);
        SetScreenHeight(600);
        PlatformSetTestMode(true);
        ASSERT_TRUE(PlatformInit());
        ASSERT_TRUE(PlatformCreateWindow("Display test", 800, 600, false));
        SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
        BuildUiColours();
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = Pattern(i);
        FrameBuffer = frame.data();
    }
    void TearDown() override {
        // The global is cleared before the fixture's vector is freed, so no later test sees a
        // dangling frame buffer.
        FrameBuffer = nullptr;
        PlatformDestroyWindow();
        PlatformQuit();
    }
    // The multiplication scatters the values so that neighbouring pixels and rows differ. The OR
    // sets the lowest bit of red, green and blue in 565, so no pattern pixel is 0 and a black
    // pointer outline always stands out.
    static uint16_t Pattern(size_t i) { return static_cast<uint16_t>(i * 2654435761u >> 7) | 0x0821; }
    // The pitch is in bytes and may exceed the 1600 of a row: with 1700, pixel (2, 1) lies at 1700
    // + 4 = 1704.
    uint16_t Presented(int x, int y) const {
        int pitch = 0;
        const uint8_t* p = PlatformBackSurfacePixels(&pitch);
        uint16_t v;
        std::memcpy(&v, p + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 2, 2);
        return v;
    }
    // Moves the system pointer the way a real mouse would.
    static void PointerTo(int x, int y) { PlatformWarpPointer(x, y); }
    std::vector<uint16_t> frame = std::vector<uint16_t>(800 * 600);
};

}  // namespace

TEST_F(DisplayTest, PresentCopiesEveryRowWhateverThePitch) {
    // 1600 is exactly 800 pixels of two bytes, while the other two leave 100 and 448 bytes of
    // padding after each row. Only the first 1600 bytes of a row are compared below.
    for (int pitch : {1600, 1700, 2048}) {
        PlatformSetBackSurfacePitch(pitch);
        Present();
        int got = 0;
        ASSERT_NE(PlatformBackSurfacePixels(&got), nullptr);
        ASSERT_EQ(got, pitch);
        for (int y = 0; y < 600; ++y)
            for (int x : {0, 1, 399, 798, 799})
                ASSERT_EQ(Presented(x, y), frame[y * 800 + x]) << pitch << ": " << x << "," << y;
        const uint8_t* surface = PlatformBackSurfacePixels(nullptr);
        for (int y = 0; y < 600; ++y)
            ASSERT_EQ(std::memcmp(surface + static_cast<size_t>(y) * pitch, &frame[y * 800], 1600), 0) << y;
    }
}

// Shown in place, the presented frame is the frame buffer itself: a lock or the display's release
// must leave the back surface holding a picture of its own again.
TEST_F(DisplayTest, AFrameShownInPlaceGivesWayToALockAndOutlivesTheRelease) {
    Present();
    EXPECT_EQ(PlatformBackSurfacePixels(nullptr), reinterpret_cast<const uint8_t*>(frame.data()));
    // Clearing needs a surface with memory of its own; if it still shared the frame buffer, the
    // colour would land in the game's picture, which the check on frame rules out.
    EXPECT_EQ(ClearBackSurface(0x1234), 1);
    EXPECT_EQ(Presented(10, 10), 0x1234);
    EXPECT_EQ(frame[10 * 800 + 10], Pattern(10 * 800 + 10));
    Present();
    EXPECT_EQ(Presented(10, 10), Pattern(10 * 800 + 10));
    ReleaseDisplay();
    // The release sets the global to null, so it is put back. Changing a frame pixel afterwards
    // shows that the surface holds a copy, since it still presents the old value.
    FrameBuffer = frame.data();
    frame[10 * 800 + 10] = 0x4321;
    EXPECT_NE(PlatformBackSurfacePixels(nullptr), reinterpret_cast<const uint8_t*>(frame.data()));
    EXPECT_EQ(Presented(10, 10), Pattern(10 * 800 + 10));
    EXPECT_EQ(Presented(799, 599), Pattern(599 * 800 + 799));
}

TEST_F(DisplayTest, PointerNearTheCornerSavesAndRestoresItsTenByTen) {
    // From (790, 590) only 10 columns and 10 rows remain on screen, so the saved area is cut to
    // that size. A wrong clip would save or restore beyond the end of the buffer.
    PointerTo(790, 590);
    int x = -1, y = -1;
    PlatformPointerPosition(&x, &y);
    ASSERT_EQ(x, 790);
    ASSERT_EQ(y, 590);
    ShowPointer(1);
    Present();
    EXPECT_EQ(PointerSave.x0, 790);
    EXPECT_EQ(PointerSave.y0, 590);
    EXPECT_EQ(PointerSave.width, 10);
    EXPECT_EQ(PointerSave.height, 10);
    // The frame buffer is back as it was; the picture differs only under the pointer.
    for (size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(frame[i], Pattern(i)) << i;
    int changed = 0;
    for (int py = 0; py < 600; ++py)
        for (int px = 0; px < 800; ++px)
            if (Presented(px, py) != frame[py * 800 + px]) {
                ASSERT_TRUE(px >= 790 && py >= 590) << px << "," << py;
                ++changed;
            }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(Presented(790, 590), 0);       // outline tip
    EXPECT_EQ(Presented(791, 593), 0xFFFF);  // body
    // Inside the saved area but outside the pointer's shape, so the frame shows through.
    EXPECT_EQ(Presented(795, 590), frame[590 * 800 + 795]);

    // Off: nothing is drawn over the frame.
    ShowPointer(0);
    Present();
    EXPECT_EQ(Presented(790, 590), frame[590 * 800 + 790]);
}

TEST_F(DisplayTest, ShiftAddsTheQuestionMark) {
    PointerTo(100, 100);
    ShowPointer(1);
    Present();
    // Without Shift this spot is plain frame; with Shift the same pixel turns white below.
    EXPECT_EQ(Presented(100 + 12, 100 + 11), frame[111 * 800 + 112]);
    EXPECT_EQ(Presented(101, 103), 0xFFFF);
    ShiftDown = 1;
    Present();
    EXPECT_EQ(Presented(112, 111), 0xFFFF);
    EXPECT_EQ(Presented(112, 113), 0);
    EXPECT_EQ(Presented(111, 103), 0xFFFF);
    // The saved area has to take in the question mark as well, or its pixels would stay behind in
    // the frame buffer.
    EXPECT_EQ(PointerSave.width, 17);
    EXPECT_EQ(PointerSave.height, 19);
    for (size_t i = 0; i < frame.size(); ++i) ASSERT_EQ(frame[i], Pattern(i)) << i;
}

TEST_F(DisplayTest, StatisticsArePublishedEveryTenthPresent) {
    // A real average is never negative, so -1 shows that nothing has been published yet. In later
    // blocks the 0 from the block before is still standing.
    PresentTimeAvg = -1;
    PresentTimeMax = -1;
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < 9; ++i) {
            Present();
            ASSERT_EQ(PresentTimeAvg, block == 0 ? -1.0f : 0.0f) << block << "/" << i;
        }
        Present();
        EXPECT_EQ(PresentTimeAvg, 0.0f);
        EXPECT_EQ(PresentTimeMax, 0.0f);
        EXPECT_EQ(PresentCounter, 10);
        // The published value would again be 0, so a different marker is needed to see the next
        // publication happen on the tenth present and not sooner.
        PresentTimeAvg = -2;
        PresentTimeMax = -2;
        for (int i = 0; i < 9; ++i) Present();
        EXPECT_EQ(PresentTimeAvg, -2.0f);
        Present();
        EXPECT_EQ(PresentTimeAvg, 0.0f);
    }
    // Without a frame buffer a present still counts.
    FrameBuffer = nullptr;
    // The counter runs down from 10 and is refilled when the statistics are published, so one more
    // present lowers it by one.
    const int32_t before = PresentCounter;
    Present();
    EXPECT_EQ(PresentCounter, before - 1);
}

TEST_F(DisplayTest, ShowPointerSwitchesTheSystemPointer) {
    // The result is -1 while the software pointer is on and 0 when it is off. Repeated calls do
    // not add up, so a single call with 0 brings the system pointer back.
    EXPECT_EQ(ShowPointer(1), -1);
    EXPECT_EQ(ShowPointer(1), -1);
    EXPECT_EQ(SoftwarePointer, 1u);
    EXPECT_FALSE(PlatformSystemPointerShown());
    EXPECT_EQ(ShowPointer(0), 0);
    EXPECT_EQ(SoftwarePointer, 0u);
    EXPECT_TRUE(PlatformSystemPointerShown());
}

TEST_F(DisplayTest, FormatAnalysisAndReleaseKeepThePlatformLayout) {
    // These are 555 masks, set so that the 565 found afterwards must come from the analysis and
    // not from what was stored before.
    SetPixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(AnalysePixelFormat(), 565u);
    EXPECT_EQ(PixelFormat.formatCode, 565u);
    EXPECT_EQ(GetScreenWidth(), 800);
    PlatformAdvanceVirtualTime(25);
    const uint32_t t = GetTimeMs();
    PlatformAdvanceVirtualTime(5);
    EXPECT_EQ(GetTimeMs() - t, 5u);
    EXPECT_EQ(ClearBackSurface(0x1234), 1);
    EXPECT_EQ(Presented(799, 599), 0x1234);
    EXPECT_EQ(RestoreSurfaces(), 1);
    EXPECT_EQ(FlipOrBlit(), 1);
    ReleaseDisplay();
    EXPECT_EQ(FrameBuffer, nullptr);
}

TEST(DisplayInit, WithoutABackSurfaceItFailsBeforeTouchingTheGame) {
    PlatformSetTestMode(true);
    // The platform is started but no window is created, so there is no back surface and
    // initialisation has to fail.
    ASSERT_TRUE(PlatformInit());
    testing::internal::CaptureStderr();
    EXPECT_EQ(DisplayInit(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to create background surface"), std::string::npos);
    EXPECT_EQ(FrameBuffer, nullptr);
    // Sines are scaled by 128, so 30 degrees gives 64.
    EXPECT_EQ(SinTable[30], 64);  // the tables come first
    PlatformQuit();
}
