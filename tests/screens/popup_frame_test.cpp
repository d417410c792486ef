// The popup frame: the splash background from a small test archive, and the Close and scroll
// buttons through the whole input chain of the headless engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "screens/popup_frame.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_manager.h"
#include "writers/ga_writer.h"
#include "writers/picture.h"
#include "writers/tga_writer.h"

namespace {

// The tests draw into the headless frame buffer and read pixels back, or build buttons and drive
// their events. The background tests turn on ArchivePath: one points it at an archive written here
// and compares each drawn pixel with the formula that made the picture, the other points it at
// nothing and expects black. The button tests go through a popup page with simulated clicks, or
// call a button's handler directly and watch two counters.
constexpr int32_t SplashW = 300;
constexpr int32_t SplashH = 200;

// Every pixel of the test splash tells its own position.
uint16_t SplashPixel(int32_t x, int32_t y) {
    // Scaling by 255 keeps both channels within eight bits: column 150 gives 127 and the last
    // column, 299, gives 254. Blue is constant, so red follows the column and green the row.
    return writers::PackRgb565(static_cast<uint32_t>(x * 255 / SplashW), static_cast<uint32_t>(y * 255 / SplashH), 90);
}

// A failed write is recorded with EXPECT because ASSERT cannot be used in a function that returns
// a value; the path comes back either way.
std::string WriteSplashArchive() {
    writers::Picture p(SplashW, SplashH);
    for (int32_t y = 0; y < SplashH; ++y)
        for (int32_t x = 0; x < SplashW; ++x) {
            const uint16_t c = SplashPixel(x, y);
            // The colour is packed first and then widened from its 5-6-5 bits, so the file holds
            // values whose low bits are zero. Red 31 becomes 248, and cutting it to five bits
            // again gives 31, which lets the test compare for exact equality.
            p.Set(x, y, static_cast<uint8_t>((c >> 11) << 3), static_cast<uint8_t>(((c >> 5) & 63) << 2),
                  static_cast<uint8_t>((c & 31) << 3));
        }
    writers::GaWriter archive;
    archive.AddEntry("ui", "splash", "tga", {writers::WriteTga(p)});
    const std::string path = ::testing::TempDir() + "popup_frame_test.ga";
    EXPECT_TRUE(archive.Write(path));
    return path;
}

// Both corners of the rectangle are inclusive. Positions are taken relative to its top left, so
// the picture's own corner is expected wherever the rectangle lies.
bool ShowsSplashCorner(const Rect& r) {
    for (int32_t y = r.y0; y <= r.y1; ++y)
        for (int32_t x = r.x0; x <= r.x1; ++x)
            if (uitest::Pixel(x, y) != SplashPixel(x - r.x0, y - r.y0)) return false;
    return true;
}

int gScrolls = 0;
// Minus one is neither of the directions used below, so a callback that never ran cannot pass for
// one.
int32_t gLastDirection = -1;
void CountScroll(int32_t direction) {
    ++gScrolls;
    gLastDirection = direction;
}

}  // namespace

TEST(PopupFrame, SplashBackgroundShowsThePictureCornerOrBlack) {
    uitest::PrepareDrawing();
    // The path has to be set before the first draw, which needs the picture.
    ArchivePath = WriteSplashArchive();
    uitest::ClearFrame(0xFFFF);
    const Rect a = {10, 20, 130, 90};
    // Same size as the first rectangle but elsewhere: the source must not shift with the target.
    const Rect b = {500, 300, 620, 370};
    DrawSplashBackground(FrameBuffer, &a);
    DrawSplashBackground(FrameBuffer, &b);
    EXPECT_TRUE(ShowsSplashCorner(a));
    EXPECT_TRUE(ShowsSplashCorner(b));
    EXPECT_EQ(uitest::Pixel(9, 20), 0xFFFF);

    // With inclusive corners, 0 to 300 is 301 columns.
    const Rect wide = {0, 0, SplashW, 50};     // one column wider than the picture
    const Rect tall = {400, 0, 420, SplashH};  // one row taller
    for (const Rect& r : {wide, tall}) {
        uitest::ClearFrame(0xFFFF);
        DrawSplashBackground(FrameBuffer, &r);
        // A rectangle the picture cannot cover turns black as a whole, not just in the missing
        // column or row: 301 * 51 pixels for the wide one.
        EXPECT_EQ(uitest::CountPixels(r, 0), (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1));
    }

    ArchivePath = ::testing::TempDir() + "no_such_archive.ga";
    EXPECT_NE(GetSplashPicture(), nullptr);  // kept for the run once loaded
}

TEST(PopupFrame, MissingArchiveGivesABlackBackground) {
    uitest::PrepareDrawing();
    ArchivePath = ::testing::TempDir() + "no_such_archive.ga";
    uitest::ClearFrame(0xFFFF);
    const Rect r = {10, 10, 40, 40};
    DrawSplashBackground(FrameBuffer, &r);
    EXPECT_EQ(uitest::CountPixels(r, 0), 31 * 31);
    EXPECT_EQ(GetSplashPicture(), nullptr);
}

TEST(PopupFrame, CloseButtonShowsHelpWithShiftAndOtherwiseNeedsAGame) {
    uitest::StartUi();
    uitest::TestPage popup(14, PageKindPopup, {400, 400, 700, 540}, UiColours[Navy]);
    Button* close = nullptr;
    popup.build = [&](uitest::TestPage& page) {
        // The page's build step creates the button, so the pointer is null until the popup has
        // been shown.
        close = page.AddButton(CreateButton(GetButtonLook(6), 410, 510, 200, 16));
        MakeCloseButton(close);
    };
    ShowPage(14, 0);
    uitest::Frames(2);
    ASSERT_EQ(GetModalPopupId(), 14);
    EXPECT_STREQ(close->labels[0].text, "Close");
    EXPECT_EQ(close->colours[0], UiColours[Aqua]);

    // No game is in progress: a plain click leaves the popup open.
    uitest::Click(450, 515);
    EXPECT_EQ(GetModalPopupId(), 14);
    EXPECT_FALSE(IsTextBoxShown());

    // Dark grey is the colour of an unavailable button; help has to come up even then.
    close->colours[0] = UiColours[DarkGrey];
    uitest::ShiftDown(true);
    uitest::Click(450, 515);
    // Shift is released at once so that it does not affect later input.
    uitest::ShiftDown(false);
    ASSERT_TRUE(IsTextBoxShown());
    EXPECT_STREQ(TextBox.body[0], "Removes the popup from the screen. You can also");
    EXPECT_STREQ(TextBox.body[1], "right click outside a popup to remove it.");
    EXPECT_EQ(GetModalPopupId(), 14);
}

TEST(PopupFrame, ScrollButtonsCallBackOnlyWhenAvailable) {
    uitest::PrepareDrawing();
    Button up{}, down{};
    MakeScrollButton(&up, CountScroll, 0, 0);
    // The last argument marks the button as unavailable: it turns grey and its clicks do not reach
    // the callback.
    MakeScrollButton(&down, CountScroll, 1, 1);
    EXPECT_STREQ(up.labels[0].text, "... Up ...");
    EXPECT_STREQ(down.labels[0].text, "... Down ...");
    EXPECT_EQ(down.colours[1], UiColours[DarkGrey]);

    EXPECT_EQ(up.handler->OnEvent(&up, EventLeftClick), 0u);
    EXPECT_EQ(gScrolls, 1);
    EXPECT_EQ(gLastDirection, 0);
    down.handler->OnEvent(&down, EventLeftClick);
    down.handler->OnEvent(&down, EventLeftPress);
    EXPECT_EQ(gScrolls, 1);

    // Setting up the same button again with 0 makes it live, and the direction it passes on is now
    // 1.
    MakeScrollButton(&down, CountScroll, 1, 0);
    down.handler->OnEvent(&down, EventLeftClick);
    EXPECT_EQ(gLastDirection, 1);
    EXPECT_EQ(gScrolls, 2);
}
