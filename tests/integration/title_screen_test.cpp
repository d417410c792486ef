// The title screen of the real game, booted headless from the built installation folder with the
// main view and the console built as the first frame builds them: splash, title picture, version
// text and the console's bridge picture, checked in the frame and written as a PNG to look at.
#include <gtest/gtest.h>

#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "screens/bridge_sprites.h"
#include "screens/console_page.h"
#include "screens/main_view_page.h"
#include "screens/popup_frame.h"
#include "support/headless.h"
#include "ui/page_manager.h"

namespace {

uint16_t At(int32_t x, int32_t y) { return FrameBuffer[static_cast<size_t>(y) * ScreenWidth + x]; }

// Where the title sprite puts opaque pixels when drawn alone at (79, 116).
std::vector<std::pair<int32_t, int32_t>> TitlePixels(std::vector<uint16_t>* colours) {
    const SplashPictureInfo* const splash = GetSplashPicture();
    std::vector<std::pair<int32_t, int32_t>> points;
    // Compare with the splash: where the frame differs inside the title's area, the title drew.
    for (int32_t y = 116; y < 486; y += 7)
        for (int32_t x = 79; x < 719; x += 7) {
            const uint16_t s = splash->pixels[static_cast<size_t>(y) * splash->width + x];
            if (At(x, y) != s) {
                points.emplace_back(x, y);
                colours->push_back(At(x, y));
            }
        }
    return points;
}

}  // namespace

TEST(TitleScreen, BootedGameShowsSplashTitleVersionAndConsole) {
    ASSERT_TRUE(headless::BootGame());
    ASSERT_EQ(headless::StepFrames(1), 1);  // the first frame builds the looks and the canvas
    ScreenCanvas canvas;
    if (!TheScreenCanvas) {
        ScreenCanvasInit(&canvas, FrameBuffer, ScreenWidth, ScreenHeight);
        TheScreenCanvas = &canvas;
    }
    MainViewPageInit(4);
    ConsolePageInit(5);
    ShowPage(5, -1);
    ASSERT_EQ(headless::StepFrames(3), 3);
    ASSERT_TRUE(IsPageShown(4));
    const std::string png = headless::DumpFrame("title_screen");
    SCOPED_TRACE(png);

    const SplashPictureInfo* const splash = GetSplashPicture();
    ASSERT_NE(splash, nullptr);
    ASSERT_GE(splash->width, ScreenWidth);
    ASSERT_GE(splash->height, 544);
    auto splashAt = [&](int32_t x, int32_t y) { return splash->pixels[static_cast<size_t>(y) * splash->width + x]; };

    // The splash outside the title, texts and chairs.
    for (const auto& [x, y] : {std::pair{10, 60}, {40, 300}, {760, 200}, {30, 520}, {780, 480}})
        EXPECT_EQ(At(x, y), splashAt(x, y)) << x << "," << y;

    // The title picture covers a good part of its box.
    std::vector<uint16_t> colours;
    const auto titlePoints = TitlePixels(&colours);
    EXPECT_GT(titlePoints.size(), 500u);

    // The version text: white, right-aligned in (4, 15) .. (795, 30), no shadow.
    int white = 0, other = 0, whiteLeft = 0;
    for (int32_t y = 15; y <= 30; ++y)
        for (int32_t x = 4; x <= 795; ++x) {
            if (At(x, y) == splashAt(x, y)) continue;
            if (At(x, y) == UiColours[White]) {
                ++white;
                if (x < 600) ++whiteLeft;
            } else {
                ++other;
            }
        }
    EXPECT_GT(white, 40);
    EXPECT_EQ(whiteLeft, 0);
    EXPECT_EQ(other, 0);

    // The console: the bridge picture along the bottom where no button lies.
    ASSERT_NE(BridgeSprites.bridge, nullptr);
    for (const auto& [x, y] : {std::pair{5, 590}, {430, 596}, {790, 545}})
        EXPECT_EQ(At(x, y), BridgeSprites.bridge[static_cast<size_t>(y - 544) * BridgeSprites.bridgeWidth + x])
            << x << "," << y;
    Shutdown();
}
