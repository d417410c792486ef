/*
 * Shows the end of a game as a still picture under the top bar. DrawGameOverSummary paints the
 * picture into a buffer kept here and then leaves canvas mode 3, so the next selection of that
 * mode runs the callback, which copies the picture into the canvas's second buffer. The page
 * selects the mode before it draws, then copies the second buffer to the frame buffer and puts its
 * buttons on top. The page's constructor registers the callback and sets up the view the summary's
 * text is drawn through, so the page has to be built before a summary is drawn.
 */
#include "screens/game_over_page.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/race_names.h"
#include "galaxy/race_profiles.h"
#include "galaxy/stars.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "screens/main_view_page.h"
#include "screens/status_area.h"
#include "screens/title_screen.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "ui/button.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

constexpr int32_t GameOverCanvasMode = 3;
constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignLeft = 2;
const char* const GovernmentTitles[3] = {"Race", "Empire", "Federation"};

// The summary has a buffer of its own: the galaxy picture stays the Star Map's.
std::vector<uint16_t> gPicture;
// The page's view over its rectangle, and the view over the summary with the main view's one.
ClipView gPageView;
ClipView gSummaryView;
// The summary's view is made by the first summary; later ones only set its buffer again, so its
// rectangle stays the one the main view had then.
bool gSummaryViewMade = false;

class GameOverPage;
std::unique_ptr<GameOverPage> gPage;

// A view over a rectangle of a buffer that leaves the current and the screen's view as they were.
void MakeView(ClipView* view, const Rect& rect, uint16_t* buffer) {
    ClipView* const current = CurrentClipView;
    ClipView* const screen = ScreenClipView;
    ClipViewInitRect(view, &rect, buffer);
    CurrentClipView = current;
    ScreenClipView = screen;
}

// Null without a canvas or without a second buffer, so each caller tests the result before
// copying.
uint16_t* SecondBuffer() { return TheScreenCanvas ? TheScreenCanvas->secondBuffer : nullptr; }

// Runs whenever mode 3 becomes the canvas's mode: the summary goes under the page's rectangle of
// the second buffer, which the page copies to the screen every frame.
void GameOverCanvasCallback(int32_t);

// Open, Draw, Update and OnEvent call this first, which brings mode 3 back if something else
// selected another mode in between.
void SelectGameOverMode() {
    if (TheScreenCanvas) SelectCanvasMode(TheScreenCanvas, GameOverCanvasMode, 0);
}

// Covers the screen's full width and rows 0 to 543. It holds no picture itself, only the top bar's
// buttons, which live from Open to Close.
class GameOverPage : public Page {
public:
    explicit GameOverPage(int32_t pageId)
        : Page(pageId, PageKindFull, 0, 0, ScreenWidth - 1, 543, -1, 0, 0, 0, 0xFFFFFFFFu) {
        MakeView(&gPageView, outer, FrameBuffer);
        // Registered after the view is made, because the callback switches that view's buffer.
        if (TheScreenCanvas) SetCanvasModeCallback(TheScreenCanvas, GameOverCanvasMode, GameOverCanvasCallback);
    }
    ~GameOverPage() override {
        // The callback goes before the view it uses is released.
        if (TheScreenCanvas) SetCanvasModeCallback(TheScreenCanvas, GameOverCanvasMode, nullptr);
        ClipViewRelease(&gPageView);
    }

    void Open() override {
        // Selected before Draw so that the summary is already in the second buffer when the page
        // copies from it.
        SelectGameOverMode();
        // Frees what an earlier Open may have left, since the list is replaced on the next line.
        FreeButtonList(buttons);
        buttons = MakeTopBarButtons();
        if (IsPageShown(OverlayPageId)) CloseOverlay(OverlayPageId);
        Draw();
    }

    void Close() override {
        FreeButtonList(buttons);
        // Cleared along with the focus, so that neither a later Draw nor the focus refers to a
        // freed button.
        buttons = nullptr;
        SetFocusedButton(nullptr);
        // The next page finds a clean second buffer (the top bar's pictures blend over it), and
        // opening this page again copies the summary back.
        if (uint16_t* const second = SecondBuffer()) FillRect(second, &outer, 0);
        // Leaving the mode after the wipe is what makes the next selection count as a new one and
        // run the callback again.
        if (TheScreenCanvas) LeaveCanvasMode(TheScreenCanvas, GameOverCanvasMode);
    }

    // Repaints the whole rectangle each time: the picture first, then the hover tip, then the
    // buttons. Without a second buffer it copies straight from the summary; with neither, the old
    // pixels stay below the buttons.
    uint32_t Draw() override {
        CurrentClipView = &gPageView;
        SelectGameOverMode();
        // The copy below overwrites popups lying on this rectangle, so they have to draw
        // themselves again.
        MarkPopupsForRedraw();
        if (const uint16_t* const source = SecondBuffer()) CopyRect(FrameBuffer, source, &outer);
        else if (!gPicture.empty()) CopyRect(FrameBuffer, gPicture.data(), &outer);
        DrawHoverTip();
        for (Button* button = buttons; button; button = button->next) {
            RefreshButton(button, 1);
            DrawButton(button, 0);
        }
        AddDirtyRect(&outer);
        return 1;
    }

    uint32_t Update() override {
        CurrentClipView = &gPageView;
        SelectGameOverMode();
        return Draw();
    }

    // Key commands come first and end the handling. A right click closes the popups and overlays
    // but still goes on to the button under it, if there is one.
    uint32_t OnEvent(uint32_t type, Button* button) override {
        CurrentClipView = &gPageView;
        SelectGameOverMode();
        if (KeyCommand(type)) return 0;
        if (type == EventRightClick) {
            CloseModalPopup(0);
            CloseOverlays(nullptr);
        }
        return button ? ButtonEvent(button, type) : 0;
    }

    uint32_t OnHoverChange() override {
        CurrentClipView = &gPageView;
        return 0;
    }
};

// Copies only when the game is over and the buffer, the picture and the page all exist; otherwise
// the second buffer keeps its contents. The page's view points at the second buffer only during
// the copy and goes back to the frame buffer in either case.
void GameOverCanvasCallback(int32_t) {
    CurrentClipView = &gPageView;
    uint16_t* const second = SecondBuffer();
    ClipViewSetBuffer(&gPageView, second);
    if (IsGameOver() && second && !gPicture.empty() && gPage) CopyRect(second, gPicture.data(), &gPage->outer);
    ClipViewSetBuffer(&gPageView, FrameBuffer);
}

// A value outside 0 to 2 gives the first title.
const char* GovernmentTitle(int32_t government) {
    return government >= 0 && government < 3 ? GovernmentTitles[government] : GovernmentTitles[0];
}

// The race name of a player id's race profile, a civilization's profile being its id: the race
// of the face it was given, as in play.
const char* ProfileRaceName(int32_t profileIndex, int32_t form) {
    const RaceProfile* const profile = GetRaceProfile(profileIndex);
    return GetRaceName(profile ? profile->portrait : 0, form);
}

// A whole percentage, rounded down: 7 of 40 stars is 700 / 40 = 17. An empty star table gives 0
// rather than a division by zero.
int32_t OwnedGalaxyShare(int32_t playerId) {
    const int32_t stars = GetStarTableCount();
    if (stars <= 0) return 0;
    int32_t owned = 0;
    for (int32_t i = 0; i < stars; ++i)
        if (const Star* const star = GetStarObject(i); star && star->ownerWord == playerId) ++owned;
    return owned * 100 / stars;
}

// The attribute lets the compiler check the arguments against the format. Text beyond 199
// characters is cut off.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char line[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

}  // namespace

// Each push moves the row on before using it. A victory puts its results on rows 80, 120, 160 and
// 200, the table's headings on 240 and 260 and the first civilization on 280; a defeat has two
// result lines, so its headings are on 160 and 180 and its civilizations start at 200.
std::vector<SummaryLine> GameOverSummaryLines(uint32_t lost) {
    std::vector<SummaryLine> lines;
    const uint16_t white = UiColours[White];
    lines.push_back({40, PlayerColour(1, -1), true, "GAME OVER"});
    const Player* const human = GetPlayer(1);
    int32_t row = 80;
    // Without a player object there is nothing to ask, so a defeat uses the government and
    // technology share saved in the DestroyedHuman values.
    if (lost || !human) {
        lines.push_back({row, white, true,
                         Format("The %s %s has been destroyed in %s!", ProfileRaceName(1, 0),
                                GovernmentTitle(DestroyedHumanGovernment), CurrentDateText())});
        lines.push_back({row += 40, white, true,
                         Format("Had discovered %d%% of all possible Technologies", DestroyedHumanTechShare)});
    } else {
        lines.push_back({row, white, true,
                         Format("The %s %s has conquered the Galaxy in %s!", PlayerRaceName(human, 0),
                                GovernmentTitle(human->polityForm), CurrentDateText())});
        lines.push_back({row += 40, white, true,
                         Format("Discovered %d%% of all possible Technologies", DiscoveredTechnologyShare(human))});
        lines.push_back({row += 40, white, true, Format("Owns %d%% of the galaxy", OwnedGalaxyShare(1))});
        lines.push_back({row += 40, white, true, Format("Scores %d points", human->score)});
    }
    lines.push_back({row += 40, white, false,
                     "          Worlds     Cruisers   Destroyers   Frigates   Corvettes    Gunboats     Scouts"});
    lines.push_back({row += 20, white, false,
                     "        Built/Lost  Built/Lost  Built/Lost  Built/Lost  Built/Lost  Built/Lost  Built/Lost"});
    // Every civilization that took part, the defeated ones too.
    for (int32_t id = 1; id < GetPlayerIdLimit() && id < MaxPlayerIds; ++id) {
        const Player* const player = GetPlayer(id);
        // Seven pairs in the order of the heading's columns, built first and lost second. The
        // widths in the format below keep them under the headings, so both change together.
        const uint16_t(&c)[7][2] = BuiltLostTable[id];
        lines.push_back(
            {row += 20, PlayerColour(id, -1), false,
             Format("%-9s  %2d/%2d       %2d/%2d       %2d/%2d       %2d/%2d       %2d/%2d       %2d/%2d       %2d/%2d",
                    ProfileRaceName(player ? player->raceProfile : id, 1), c[0][0], c[0][1], c[1][0], c[1][1], c[2][0],
                    c[2][1], c[3][0], c[3][1], c[4][0], c[4][1], c[5][0], c[5][1], c[6][0], c[6][1])});
    }
    return lines;
}

uint16_t* GetGameOverPicture() { return gPicture.empty() ? nullptr : gPicture.data(); }

// Draws the status area into the summary's buffer, greys it and writes the text over it. The
// current view is restored at the end, since both steps replace it.
void DrawGameOverSummary(uint32_t lost) {
    const size_t pixels = static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight);
    if (pixels == 0) return;
    if (gPicture.size() != pixels) gPicture.assign(pixels, 0);
    ClipView* const previous = CurrentClipView;

    // The last view of the game, greyed.
    const Rect view = MainViewPagePtr ? MainViewPagePtr->outer : Rect{0, 0, ScreenWidth - 1, 543};
    if (!gSummaryViewMade) {
        MakeView(&gSummaryView, view, gPicture.data());
        gSummaryViewMade = true;
    }
    ClipViewSetBuffer(&gSummaryView, gPicture.data());
    CurrentClipView = &gSummaryView;
    DrawStatusArea();
    // Counts from the buffer's first pixel, which matches the view as long as it starts at 0,0 and
    // spans the screen's width.
    const size_t greyed = static_cast<size_t>(view.x1 + 1) * static_cast<size_t>(view.y1 + 1);
    for (size_t i = 0; i < greyed && i < pixels; ++i) {
        uint32_t red = 0, green = 0, blue = 0;
        UnpackPixel(gPicture[i], &red, &green, &blue);
        // Dividing the sum by 4 instead of 3 also darkens the picture, so the text stands out:
        // channels 120, 80 and 40 give 60, where their mean is 80.
        const int32_t grey = static_cast<int32_t>((red + green + blue) / 4);
        gPicture[i] = ToDisplayPixel(Rgb565(grey, grey, grey));
    }

    // The page's view is borrowed for the text and must point at the frame buffer again
    // afterwards, because the page draws its buttons through it.
    ClipViewSetBuffer(&gPageView, gPicture.data());
    CurrentClipView = &gPageView;
    for (const SummaryLine& line : GameOverSummaryLines(lost)) {
        const Rect band = {line.centred ? 0 : 86, line.row, ScreenWidth - 1, line.row};
        DrawStringEx(gPicture.data(), &band, line.colour, 3, line.centred ? AlignCentre : AlignLeft, line.text.c_str(),
                     1);
    }
    ClipViewSetBuffer(&gPageView, FrameBuffer);
    CurrentClipView = previous;
    // The next selection of the mode copies this summary.
    if (TheScreenCanvas) LeaveCanvasMode(TheScreenCanvas, GameOverCanvasMode);
}

void BuildGameOverPage() {
    if (!gPage) gPage = std::make_unique<GameOverPage>(GameOverPageId);
}
