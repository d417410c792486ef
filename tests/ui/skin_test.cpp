/*
 * Checks skin loading and drawing by writing a small archive, loading it and counting pixels in
 * the frame. The test skin gives each piece its own marker colour, so the count of a marker is the
 * number of times that piece was drawn, and the count of the backdrop shows what was left
 * untouched. ArchivePath has to be set before a load, and the frame is cleared between draws whose
 * counts must not add up.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/messages.h"
#include "support/byte_file.h"
#include "support/ui_harness.h"
#include "support/ui_pictures.h"
#include "ui/skin.h"

using uitest::CountPixels;
using uitest::SkinMarker;

namespace {

constexpr uint16_t Backdrop = 0x0821;
const Rect Screen = {0, 0, 799, 599};

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::PrepareDrawing();
        uitest::ClearFrame(Backdrop);
        // Named after the running test, so tests do not overwrite each other's archive.
        path_ =
            ::testing::TempDir() + "skin_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ga";
    }
    // The type is that of the skin entry in the archive; another one makes the load fail.
    void LoadSkin(const std::string& type = "sh") {
        ASSERT_TRUE(uitest::WriteSkinArchive(path_, type));
        ArchivePath = path_;
        LoadInterfaceSkin();
    }
    int Pieces(int32_t piece) { return CountPixels(Screen, SkinMarker(piece)); }
    std::string path_;
};

}  // namespace

TEST_F(SkinTest, BorderPiecesFollowTheWidth) {
    LoadSkin();
    ASSERT_EQ(InterfaceSkin.count, 1);
    const Rect wide = {100, 100, 375, 241};  // 276 = 18 x 15 + 6 wide, 142 = 9 x 15 + 7 high
    DrawSkinBorder(FrameBuffer, &wide);
    EXPECT_EQ(Pieces(SkinTop), 18);
    EXPECT_EQ(Pieces(SkinBottom), 18);
    EXPECT_EQ(Pieces(SkinLeft), 9);
    EXPECT_EQ(Pieces(SkinRight), 9);
    for (int32_t corner : {SkinTopLeft, SkinTopRight, SkinBottomRight, SkinBottomLeft, SkinFillerLeft, SkinFillerRight})
        EXPECT_EQ(Pieces(corner), 1) << corner;
    // The corners sit on the grid: hot spots 5 pixels outside the rectangle.
    EXPECT_EQ(uitest::Pixel(95, 95), SkinMarker(SkinTopLeft));
    EXPECT_EQ(uitest::Pixel(380, 246), SkinMarker(SkinBottomRight));
    // The 7 rows left over in the height call for a filler on each side, here 8 rows above the
    // corner's hot spot at 246.
    EXPECT_EQ(uitest::Pixel(380, 238), SkinMarker(SkinFillerRight));

    uitest::ClearFrame(Backdrop);
    const Rect narrow = {100, 100, 374, 240};  // 275 wide: no border at all
    DrawSkinBorder(FrameBuffer, &narrow);
    EXPECT_EQ(CountPixels(Screen, Backdrop), 800 * 600);

    // 141 is 9 x 15 + 6, one row short of needing fillers. The narrow call drew nothing, so these
    // counts come from this border alone.
    const Rect even = {100, 100, 375, 240};  // 141 high: no fillers
    DrawSkinBorder(FrameBuffer, &even);
    EXPECT_EQ(Pieces(SkinFillerLeft) + Pieces(SkinFillerRight), 0);
    EXPECT_EQ(Pieces(SkinTop), 18);
}

TEST_F(SkinTest, BackgroundTilesWholeTilesOnly) {
    LoadSkin();
    TileSkinBackground(FrameBuffer, 200, 200, 349, 299);  // 150 x 100
    // Tiles are 15 x 15: 10 across and 6 down fill 150 x 90.
    EXPECT_EQ(Pieces(SkinBackground), 60);
    EXPECT_EQ(CountPixels({200, 200, 349, 289}, Backdrop), 0);
    EXPECT_EQ(CountPixels({200, 290, 349, 299}, Backdrop), 150 * 10);  // the last 10 rows stay
    EXPECT_EQ(CountPixels({350, 200, 799, 599}, Backdrop), 450 * 400);

    uitest::ClearFrame(Backdrop);
    // An uneven height only loses its last rows, but an uneven width stops the whole call, though
    // ten tiles would fit.
    const Rect odd = {200, 200, 350, 299};  // 151 wide: no tiles
    TileSkinBackgroundRect(FrameBuffer, &odd);
    EXPECT_EQ(CountPixels(Screen, Backdrop), 800 * 600);
}

TEST_F(SkinTest, WithoutASkinNothingIsDrawn) {
    ArchivePath = path_ + ".missing";
    InterfaceSkinInit();
    EXPECT_EQ(InterfaceSkin.count, 0);
    // Both sizes would draw with a skin loaded: 276 wide suits the border, and 270 is 18 whole
    // tiles. Only the missing skin explains the empty frame.
    const Rect wide = {100, 100, 375, 241};
    DrawSkinBorder(FrameBuffer, &wide);
    TileSkinBackground(FrameBuffer, 100, 100, 369, 240);
    EXPECT_EQ(CountPixels(Screen, Backdrop), 800 * 600);
    SetInterfaceSkin(0);  // nothing can be chosen
    EXPECT_EQ(GetInterfaceSkin(), 0);

    // An archive without the entry is the same.
    writers::GaWriter archive;
    archive.AddRaw("ui", "other", "txt", {0, 0, 0, 0});
    ASSERT_TRUE(archive.Write(path_));
    ArchivePath = path_;
    LoadInterfaceSkin();
    EXPECT_EQ(InterfaceSkin.count, 0);
}

TEST_F(SkinTest, OnlyALoadedSkinCanBeChosen) {
    LoadSkin();
    // One skin is loaded, so 0 is the only valid index; a request past either end keeps the
    // current choice.
    SetInterfaceSkin(1);
    EXPECT_EQ(GetInterfaceSkin(), 0);
    SetInterfaceSkin(-1);
    EXPECT_EQ(GetInterfaceSkin(), 0);
}

TEST_F(SkinTest, ASkinEntryThatIsNoRayIsADamagedArchive) {
    EXPECT_EQ(testfiles::FatalMessage([this] { LoadSkin("rls"); }), "LoadInterfaceSkin: skin is not a ray");
    // The failed load must not leave a skin counted as usable.
    EXPECT_EQ(InterfaceSkin.count, 0);
}
