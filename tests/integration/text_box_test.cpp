/*
 * Checks how long a text box stays over the picture, with a bare engine and a small app in place
 * of the game. Each step runs the app's frame, which fills FrameBuffer with one colour, counts the
 * box down and presents; the test then reads the back surface, not FrameBuffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/text_box.h"
#include "support/headless.h"
#include "support/test_fonts.h"

namespace {

// Not zero, so the box's black inside can be told from it.
constexpr uint16_t Backdrop = 0x0841;

// Draws a plain backdrop every frame, runs the text box's timeout step and presents, the way
// the game's frame does.
class BackdropApp : public App {
public:
    // Ends one below the timeout, because the call that hides the box returns zero and is not
    // counted.
    int framesWithBox = 0;
    void Frame() override {
        for (int32_t i = 0; i < ScreenWidth * ScreenHeight; ++i) FrameBuffer[i] = Backdrop;
        if (TextBoxCountDown()) ++framesWithBox;
        AppFrame();
    }
};

// The presented picture, as the back surface holds it.
std::vector<uint16_t> Presented() {
    int pitch = 0;
    const uint8_t* pixels = PlatformBackSurfacePixels(&pitch);
    std::vector<uint16_t> out(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    // An empty result means there was no surface to read; the test asserts against it before
    // indexing.
    if (!pixels) return {};
    // Copied row by row because pitch is in bytes and may be larger than a row of pixels.
    for (int y = 0; y < ScreenHeight; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * ScreenWidth], pixels + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(ScreenWidth) * 2);
    return out;
}

int CountColour(const std::vector<uint16_t>& pixels, uint16_t colour) {
    int n = 0;
    for (uint16_t p : pixels) n += p == colour;
    return n;
}

}  // namespace

TEST(TextBoxOverFrame, ShownOverThePresentedFrameUntilItsTimeout) {
    SetScreenHeight(600);
    SetScreenWidth(800);
    std::vector<uint16_t> frame(800 * 600, 0);
    FrameBuffer = frame.data();
    BuildUiColours();
    BackdropApp app;
    headless::StartBareEngine(&app);
    SetFontSlot(2, testfonts::LoadPatternFont(8, 10, ScreenWidth));
    SetFontSlot(3, testfonts::LoadPatternFont(8, 12, ScreenWidth));

    ShowTextBox("Saving game ...", nullptr);
    SetTextBoxText(nullptr, nullptr);
    TextBoxTimeout = 10;
    Rect box;
    ASSERT_TRUE(TextBoxLayout(&box));

    ASSERT_EQ(headless::StepFrames(1), 1);
    std::vector<uint16_t> shown = Presented();
    ASSERT_FALSE(shown.empty());
    if (CountColour(shown, UiColours[White]) == 0) headless::DumpFrame("text_box_missing");
    EXPECT_EQ(shown[static_cast<size_t>(box.y0) * 800 + box.x0 + 2], UiColours[White]);
    EXPECT_EQ(shown[static_cast<size_t>(box.y1) * 800 + box.x0 + 2], UiColours[DarkGrey]);
    EXPECT_EQ(shown[static_cast<size_t>(box.y0 + 5) * 800 + box.x0 + 2], 0);  // the box's black inside
    EXPECT_GT(CountColour(shown, UiColours[White]), 2 * (box.x1 - box.x0));   // edges plus the text
    EXPECT_EQ(shown[10], Backdrop);

    // One frame has run already, so these make nine of the ten and the box must still be up.
    headless::StepFrames(8);
    EXPECT_TRUE(IsTextBoxShown());
    headless::StepFrames(1);  // the tenth frame
    EXPECT_FALSE(IsTextBoxShown());
    EXPECT_EQ(app.framesWithBox, 9);
    EXPECT_EQ(CountColour(Presented(), Backdrop), 800 * 600);

    // FrameBuffer points into the local vector, so it is cleared before that memory goes.
    FrameBuffer = nullptr;
    PlatformDestroyWindow();
    PlatformQuit();
}
