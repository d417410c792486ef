// The game's own lookups by name over an archive whose entries hold valid data of another type:
// each must stop with the item, the type found and the type wanted, before any loader reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "screens/bridge_sprites.h"
#include "screens/popup_frame.h"
#include "screens/title_screen.h"
#include "shell/game.h"
#include "support/byte_file.h"
#include "support/ui_harness.h"
#include "writers/ga_writer.h"
#include "writers/picture.h"
#include "writers/ray_writer.h"
#include "writers/rls_writer.h"

namespace {

// Each test builds a small archive in the temporary folder, points the global ArchivePath at it,
// then runs a real game lookup and compares the whole fatal message. Sprite and Ray supply
// well-formed bodies, so a mismatch comes from the entry's name or type rather than from damaged
// data.
std::vector<uint8_t> Sprite() {
    writers::Picture picture(4, 3);
    picture.Fill(200, 200, 200);
    return writers::WriteRLSprite(picture, 0, 0);
}

std::vector<uint8_t> Ray() { return writers::WriteRlsRay({Sprite(), Sprite()}); }

struct WrongItem {
    const char* name;
    // Must be the type that body really encodes, and differ from the type the lookup asks for.
    const char* storedAs;
    std::vector<uint8_t> body;
    std::function<void()> lookup;
    const char* message;
};

TEST(ArchiveLookups, WronglyTypedItemsStopWithTheirNameAndBothTypes) {
    uitest::PrepareDrawing();
    const std::vector<WrongItem> rows = {
        {"chair", "rls", Sprite(), [] { LoadBridgeSprites(); }, "Archive item chair is \"rls\", not \"sh\""},
        {"bmask", "rls", Sprite(), [] { LoadConsoleSprites(); }, "Archive item bmask is \"rls\", not \"sh\""},
        {"title", "sh", Ray(), [] { DrawTitleScreen(FrameBuffer); }, "Archive item title is \"sh\", not \"rls\""},
        {"splash", "rls", Sprite(), [] { GetSplashPicture(); }, "Archive item splash is \"rls\", not \"tga\""},
        {"tiny", "sh", Ray(), [] { GameLoadResources(); }, "Archive item tiny is \"sh\", not \"vft\""},
    };
    for (const WrongItem& row : rows) {
        // A fresh writer per row keeps the archive to one entry; for the first row that is chair,
        // stored as rls in wrong_chair.ga.
        writers::GaWriter writer;
        writer.AddRaw("test", row.name, row.storedAs, row.body);
        ArchivePath = ::testing::TempDir() + "wrong_" + row.name + ".ga";
        // Asserted, because a lookup without its archive would fail for an unrelated reason.
        ASSERT_TRUE(writer.Write(ArchivePath));
        EXPECT_EQ(testfiles::FatalMessage(row.lookup), row.message) << row.name;
    }
}

TEST(ArchiveLookups, MissingTitleInAnOpenArchiveStopsOnceNamingArchiveAndItem) {
    uitest::PrepareDrawing();
    writers::GaWriter writer;
    // The entry has the type the title lookup wants, rls, so only the name can make it fail.
    writer.AddRaw("test", "other", "rls", Sprite());
    ArchivePath = ::testing::TempDir() + "no_title.ga";
    ASSERT_TRUE(writer.Write(ArchivePath));
    EXPECT_EQ(testfiles::FatalMessage([] { DrawTitleScreen(FrameBuffer); }),
              "Unable to load \"title\" from " + ArchivePath);
}

}  // namespace
