#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "support/headless.h"

namespace {

uint16_t PresentedAt(int x, int y) {
    int pitch = 0;
    const uint8_t* p = PlatformBackSurfacePixels(&pitch);
    uint16_t v;
    std::memcpy(&v, p + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 2, 2);
    return v;
}

int CountPresented(int x0, int y0, int x1, int y1, uint16_t colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += PresentedAt(x, y) == colour;
    return n;
}

}  // namespace

// Boots the game, draws a test card with every primitive through the current clip view, presents
// it and checks the picture the platform was handed.
TEST(Drawing, EveryPrimitiveReachesThePresentedFrame) {
    ASSERT_TRUE(headless::BootGame());
    ASSERT_NE(FrameBuffer, nullptr);
    // The display set-up has built what drawing needs.
    EXPECT_EQ(PixelFormat.formatCode, 565u);
    EXPECT_EQ(UiColours[Yellow], Rgb565(255, 255, 0));
    EXPECT_EQ(SinTable[90], 128);
    EXPECT_EQ(IntSqrt(100), 1280);

    ClipView screen;
    ClipViewInitScreen(&screen, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
    uint16_t* const fb = CurrentClipView->buffer;

    // Background: a wrapping starfield image in the top band.
    std::vector<uint16_t> stars(512 * 512, Rgb565(0, 0, 40));
    SetRandomSeed(11);
    for (int i = 0; i < 900; ++i) stars[static_cast<size_t>(Random(512)) * 512 + Random(512)] = UiColours[Silver];
    ClipView band;
    ClipViewInit(&band, 0, 0, ScreenWidth - 1, 199, FrameBuffer);
    DrawWrappedImage(fb, stars.data(), 300, 40);
    ClipViewRelease(&band);
    ASSERT_EQ(CurrentClipView, &screen);

    FillBox(fb, 20, 220, 179, 379, UiColours[Navy]);
    const Rect frame{20, 220, 179, 379};
    DrawRectOutline(fb, &frame, UiColours[Yellow], 0);
    DrawLineUnclipped(fb, 30, 230, 170, 370, UiColours[White]);
    DrawLineAA(fb, 30, 370, 170, 240, UiColours[Aqua]);
    DrawBlendLine(fb, 30, 300, 170, 260, UiColours[Red]);
    DrawPatternLine(fb, 30, 250, 170, 250, UiColours[Lime], 3);
    const uint16_t speckle[3] = {UiColours[Red], UiColours[Yellow], UiColours[Apricot]};
    DrawBrokenLine(fb, 30, 350, 170, 350, speckle, 3);
    DrawZigzagLine(fb, 200, 230, 380, 370, UiColours[Fuchsia]);
    DrawHLine(fb, 200, 390, 380, UiColours[Grey], 0);
    DrawVLine(fb, 390, 220, 390, UiColours[Grey], 0);

    DrawPolyCircle(nullptr, 0, 0, 0, 0, 1, 1);  // round circles
    DrawPolyCircle(fb, 500, 300, 80, UiColours[Green], 0, KeepAspect);
    DrawPolyCircleAA(fb, 500, 300, 60, UiColours[Teal], 0, KeepAspect);
    DrawCircleDots(fb, 500, 300, 40, UiColours[White], 0);
    DrawPolyArc(fb, 500, 300, 95, 270, 90, UiColours[Yellow], 0, KeepAspect);
    DrawPolyRingArc(fb, 500, 300, 100, 115, 90, 120, UiColours[Apricot], 0, KeepAspect);
    DrawArcDots(fb, 500, 300, 30, 0, 180, UiColours[Rose]);
    DrawEllipse(fb, 690, 300, 90, 40, UiColours[Parchment]);
    DrawPolyCircleDashed(fb, 690, 300, 60, speckle, 2, 128, 65);  // the game's slanted aspect

    // A circle crossing a small view is cut at its edges.
    ClipView window;
    ClipViewInit(&window, 600, 420, 779, 579, FrameBuffer);
    FillBox(fb, 600, 420, 779, 579, UiColours[Charcoal]);
    DrawPolyCircle(fb, 600, 500, 100, UiColours[White], 1, 1);
    DrawPolyCircleFine(fb, 780, 580, 50, UiColours[Lime], 0, KeepAspect);
    ClipViewRelease(&window);

    const std::vector<uint16_t> drawn(FrameBuffer, FrameBuffer + ScreenWidth * ScreenHeight);
    Present();
    ASSERT_NE(PlatformBackSurfacePixels(nullptr), nullptr);
    headless::WritePng565("drawing_test_card.png", FrameBuffer, ScreenWidth, ScreenHeight, ScreenWidth);

    // The whole frame arrived unchanged.
    int pitch = 0;
    const uint8_t* surface = PlatformBackSurfacePixels(&pitch);
    for (int y = 0; y < ScreenHeight; ++y)
        ASSERT_EQ(std::memcmp(surface + static_cast<size_t>(y) * pitch, &drawn[static_cast<size_t>(y) * ScreenWidth],
                              static_cast<size_t>(FrameRowBytes)),
                  0)
            << "row " << y;

    // Starfield: column 0 shows image column 300, column 212 image column 0.
    EXPECT_EQ(PresentedAt(0, 0), stars[40 * 512 + 300]);
    EXPECT_EQ(PresentedAt(212, 5), stars[45 * 512 + 0]);
    EXPECT_EQ(PresentedAt(10, 200), 0);  // below the band nothing was drawn
    // Box, frame and lines.
    EXPECT_EQ(PresentedAt(20, 220), UiColours[Yellow]);
    EXPECT_EQ(PresentedAt(179, 300), UiColours[Yellow]);
    EXPECT_EQ(PresentedAt(100, 300), UiColours[White]);
    EXPECT_EQ(PresentedAt(30, 250), UiColours[Lime]);
    EXPECT_EQ(PresentedAt(31, 250), UiColours[Navy]);
    EXPECT_EQ(PresentedAt(34, 250), UiColours[Lime]);
    EXPECT_EQ(PresentedAt(300, 390), UiColours[Grey]);
    EXPECT_GT(CountPresented(200, 225, 385, 375, UiColours[Fuchsia]), 150);
    EXPECT_GT(CountPresented(25, 345, 175, 355, UiColours[Apricot]), 10);
    // Circles: the polygon passes through its vertex at angle 0; dots have black right neighbours.
    EXPECT_EQ(PresentedAt(580, 300), UiColours[Green]);
    EXPECT_EQ(PresentedAt(540, 300), UiColours[White]);
    EXPECT_EQ(PresentedAt(541, 300), 0);
    EXPECT_EQ(PresentedAt(500, 300), UiColours[Yellow]);  // the pie slice's radii meet at the centre
    EXPECT_EQ(PresentedAt(780, 300), UiColours[Parchment]);
    EXPECT_EQ(PresentedAt(690, 260), UiColours[Parchment]);
    // The clipped circles stay inside their view.
    EXPECT_EQ(PresentedAt(700, 500), UiColours[White]);
    EXPECT_EQ(PresentedAt(700, 420), UiColours[Charcoal]);
    EXPECT_EQ(CountPresented(600, 580, 799, 599, UiColours[White]), 0);
    EXPECT_EQ(CountPresented(780, 420, 799, 599, UiColours[Lime]), 0);
    EXPECT_GT(CountPresented(600, 420, 779, 579, UiColours[Lime]), 20);

    Shutdown();
}
