// The built data against the pages that show it: every item the game looks up is in the
// archives with the type it wants, the title screen's hints stay readable over the chairs, the
// comms page's faces and pictures share their halves, the small portraits fit the diplomacy rows,
// and the help manual is whole and opens from F1 and the About popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/growable_arrays.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/rl_sprite.h"
#include "engine/virtual_keys.h"
#include "screens/main_view_page.h"
#include "screens/title_screen.h"
#include "support/headless.h"
#include "support/new_game_fixture.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();

// Items the game asks for that an issue still to come will author; each leaves this set when
// its data lands.
const std::set<std::string> Awaited = {};

std::set<std::pair<std::string, std::string>> gLookups;
void NoteLookup(const char* name, const char* type, bool) { gLookups.insert({name, type}); }

// The entry types of an archive by item name.
std::map<std::string, std::string> EntryTypes(const std::string& path) {
    std::map<std::string, std::string> types;
    const ArchiveHandle archive(path);
    for (const GaEntry& e : archive.Directory())
        types[std::string(e.name, strnlen(e.name, sizeof e.name))] = std::string(e.type, strnlen(e.type, sizeof e.type));
    return types;
}

TEST(BuiltData, EveryItemTheGameLooksUpIsInTheArchivesWithItsType) {
    SetArchiveLookupWatcher(NoteLookup);
    ASSERT_TRUE(testgame::BootCivilizationGame(3, 2024));
    ShowPage(MainViewPageId, -1);
    headless::StepFrames(30);
    ShowPage(StarMapPageId, -1);
    headless::StepFrames(4);
    DrawTitleScreen(FrameBuffer);
    SetArchiveLookupWatcher(nullptr);
    ASSERT_GT(gLookups.size(), 60u) << "the boot, a new game and its pages look up the archives' items";

    std::map<std::string, std::string> built = EntryTypes(Tree + "util.ga");
    for (const auto& [name, type] : EntryTypes(Tree + "demo.ga")) built[name] = type;
    std::set<std::string> missing;
    for (const auto& [name, type] : gLookups) {
        const auto it = built.find(name);
        if (it == built.end()) {
            missing.insert(name);
            continue;
        }
        EXPECT_EQ(it->second, type) << name;
    }
    EXPECT_EQ(missing, Awaited) << "an awaited item that is built now leaves the awaited set";
    testgame::EndStartedGame();
    Shutdown();
}

// The hints as the title screen words and places them (centred, shadowed), drawn alone on black.
void DrawHintsAlone(uint16_t* buffer, const Rect& inner) {
    const uint16_t white = UiColours[White];
    const Rect cursorHint = {inner.x0 + 4, inner.y1 - 32, inner.x1 - 4, inner.y1 - 16};
    DrawStringEx(buffer, &cursorHint, white, 2, 0,
                 "Press F9 if you can't see the cursor. Make it your default from the Game Options screen.", 1);
    const Rect helpHint = {inner.x0 + 4, inner.y1 - 48, inner.x1 - 4, inner.y1 - 32};
    DrawStringEx(buffer, &helpHint, white, 2, 0,
                 "Get help on almost anything by clicking on it with the Shift key held down", 1);
}

TEST(BuiltData, TheChairsCoverNoPixelOfTheTitleScreenHints) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    ASSERT_NE(MainViewPagePtr, nullptr);
    DrawTitleScreen(FrameBuffer);
    headless::DumpFrame("title_screen_hints");
    const std::vector<uint16_t> title(FrameBuffer, FrameBuffer + ScreenWidth * ScreenHeight);

    std::vector<uint16_t> alone(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    DrawHintsAlone(alone.data(), MainViewPagePtr->inner);
    int32_t textPixels = 0, covered = 0;
    for (size_t i = 0; i < alone.size(); ++i) {
        if (alone[i] == 0) continue;
        ++textPixels;
        covered += title[i] != alone[i];
    }
    EXPECT_GT(textPixels, 1000);
    EXPECT_EQ(covered, 0) << "hint pixels drawn over by something else";
    Shutdown();
}

struct Box {
    int32_t w = 0, h = 0;
};
Box BoxOf(const RLSprite* s) { return {s->box.x1 - s->box.x0 + 1, s->box.y1 - s->box.y0 + 1}; }

// The largest box over every frame of every ray of a family, or of a ray.
Box LargestFrame(const RlsRay* ray, Box largest = {}) {
    for (int32_t f = 0; f < static_cast<int32_t>(ray->frameCount); ++f)
        if (const RLSprite* s = RlsRayFrame(ray, f)) {
            largest.w = std::max(largest.w, BoxOf(s).w);
            largest.h = std::max(largest.h, BoxOf(s).h);
        }
    return largest;
}

TEST(BuiltData, FacesAndUnitPicturesShareACommsHalfAndPortraitsFitTheDiplomacyRow) {
    uitest::PrepareDrawing();
    const ArchiveHandle archive(Tree + "demo.ga");
    ASSERT_TRUE(archive.IsOpen());
    RLSprite* faces[3] = {};
    ASSERT_EQ(LoadArchiveItemAs("faces", faces, 3, archive.Directory().data(), archive.Count(), ScreenWidth,
                                archive.File()),
              1);
    RlsFamily* ships = archive.Load<RlsFamily>("ships1");
    RlsRay* plan = archive.Load<RlsRay>("plan");
    RLSprite* portraits[3] = {};
    ASSERT_EQ(LoadArchiveItemAs("sface", portraits, 3, archive.Directory().data(), archive.Count(), ScreenWidth,
                                archive.File()),
              1);
    ASSERT_NE(ships, nullptr);
    ASSERT_NE(plan, nullptr);

    Box icon;
    for (int32_t r = 0; r < ships->rays.count; ++r)
        if (const auto* ray = static_cast<const RlsRay*>(PtrArrayGetAt(&ships->rays, r))) icon = LargestFrame(ray, icon);
    const Box planet = LargestFrame(plan);
    // Each half of the comms page's portrait area is 225 x 118: the face at its lower left, the
    // ship icon or planet at its lower right, side by side.
    constexpr int32_t HalfWidth = 225, HalfHeight = 118;
    struct Pair {
        const char* what;
        Box right;
    } pairs[] = {{"ship icon", icon}, {"planet", planet}};
    for (RLSprite* face : faces) {
        ASSERT_NE(face, nullptr);
        const Box f = BoxOf(face);
        for (const Pair& p : pairs) {
            SCOPED_TRACE(p.what);
            EXPECT_LE(f.w + p.right.w, HalfWidth);
            EXPECT_LE(f.h, HalfHeight);
            EXPECT_LE(p.right.h, HalfHeight);
        }
    }
    // Ten small portraits two pixels apart, centred on a row 53 pixels into a 106-row area across
    // the page's 800 pixels.
    for (RLSprite* portrait : portraits) {
        ASSERT_NE(portrait, nullptr);
        const Box p = BoxOf(portrait);
        EXPECT_LE(10 * p.w + 9 * 2, ScreenWidth);
        EXPECT_GE(53 + portrait->box.y0, 0);
        EXPECT_LE(53 + portrait->box.y1, 105);
    }

    // A contact sheet to look at: the portraits, then each face with its widest ship and a planet.
    std::fill(FrameBuffer, FrameBuffer + ScreenWidth * ScreenHeight, uint16_t{0});
    for (int32_t i = 0; i < 10; ++i)
        DrawSprite(FrameBuffer, 400 - 5 * 26 + 1 + 26 * i + 12, 53, portraits[i % 3], 0);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t x0 = 10 + 260 * i, y0 = 130;
        DrawSprite(FrameBuffer, x0 + 48, y0 + 118 - 50, faces[i], 0);
        DrawSprite(FrameBuffer, x0 + 225 - 45, y0 + 118 - 45, RlsRayFrame(plan, i), 0);
        const RlsRay* hulls = nullptr;
        for (int32_t r = 0; r < ships->rays.count; ++r)
            if (const auto* ray = static_cast<const RlsRay*>(PtrArrayGetAt(&ships->rays, r))) hulls = ray;
        ASSERT_NE(hulls, nullptr);
        DrawSprite(FrameBuffer, x0 + 225 - icon.w / 2, y0 + 250 + 118 - icon.h / 2, RlsRayFrame(hulls, 4 * i), 0);
        DrawSprite(FrameBuffer, x0 + 48, y0 + 250 + 118 - 50, faces[i], 0);
    }
    headless::DumpFrame("portraits_and_comms_pairs");
    for (RLSprite* s : faces) FreeRLSprite(s);
    for (RLSprite* s : portraits) FreeRLSprite(s);
    FreeRlsFamily(ships);
    FreeRlsRay(plan);
}

std::string ReadManual() {
    std::ifstream in(Tree + "help.htm");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpManual, IsOneWholeFileNamingEveryKeyAndConsoleButton) {
    const std::string html = ReadManual();
    ASSERT_FALSE(html.empty()) << "the build installs help.htm";

    // Tags balance: every element but the void ones closes, in order.
    const std::set<std::string> voids = {"meta", "br", "hr", "img", "link", "!doctype"};
    std::vector<std::string> open;
    const std::regex tag("<(/?)([A-Za-z!][A-Za-z0-9]*)[^>]*>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[2];
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        if (voids.count(name)) continue;
        if ((*it)[1] == "") {
            open.push_back(name);
        } else {
            ASSERT_FALSE(open.empty()) << "</" << name << "> closes nothing";
            ASSERT_EQ(open.back(), name) << "</" << name << "> closes <" << open.back() << ">";
            open.pop_back();
        }
    }
    EXPECT_TRUE(open.empty());

    // Self-contained: no script, no picture, every link an anchor of the file.
    for (const char* banned : {"<script", "<img", "<iframe", "<object", "<link", "src=", "url("})
        EXPECT_EQ(html.find(banned), std::string::npos) << banned;
    std::set<std::string> ids;
    const std::regex id("id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    const std::regex href("href=\"([^\"]*)\"");
    int32_t links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        ++links;
        ASSERT_FALSE(target.empty());
        EXPECT_EQ(target[0], '#') << target << " leaves the file";
        EXPECT_TRUE(ids.count(target.substr(1))) << target << " names no anchor";
    }
    EXPECT_GT(links, 15);

    // Every key of the keyboard commands and every console button.
    for (const char* key : {"Tab", "F1", "F2", "F5", "F9", "Left", "Right", "Up", "Down", "Enter", "Esc", "Space",
                            "A", "B", "C", "D", "E", "F", "G", "H", "J", "L", "M", "N", "O", "P", "Q", "R", "S",
                            "T", "U", "V", "W", "X", "Ctrl", "Shift", "Alt"})
        EXPECT_NE(html.find(std::string("<kbd>") + key + "</kbd>"), std::string::npos) << key;
    for (const char* button : {"Solar View / Star Map", "Diplomacy", "Communications", "Research", "Finances",
                               "Graphs", "Best Planets", "Message Log", "Advisors", "Configuration / Production",
                               "Crew Mix / Training", "Artifacts", "Energy", "Weapons", "Navigation", "Focus Settings",
                               "Unit List"})
        EXPECT_NE(html.find(std::string("<tr><td>") + button + "</td>"), std::string::npos) << button;
}

TEST(HelpManual, OpensFromF1AndTheAboutPopupMinimisingTheGame) {
    ASSERT_TRUE(headless::BootGame());
    headless::StepFrames(2);
    const std::string manual = InstallFolder + "help.htm";

    const int before = PlatformTestMinimiseCount();
    uitest::Key(KeyF1);
    EXPECT_EQ(PlatformTestOpenedDocument(), manual);
    EXPECT_EQ(PlatformTestMinimiseCount(), before + 1);

    ShowPage(AboutPageId, -1);
    headless::StepFrames(2);
    uitest::Click(660, 27);  // "Help Manual"
    EXPECT_EQ(PlatformTestOpenedDocument(), manual);
    EXPECT_EQ(PlatformTestMinimiseCount(), before + 2);
    Shutdown();
}

}  // namespace
