/*
 * Connects the main view's page callbacks to DrawStatusArea, which paints, and to MainViewInput,
 * which takes events the popups and buttons leave over. Open restarts picking and rebuilds the top
 * menu before drawing, Draw drops a running drag or hover, and Update repaints only on a frame
 * that is due. OnEvent, Draw and Update make MainViewClip the current clip view before passing
 * work on. Once the game is over, Open, Draw and Update show the Game Over page instead.
 */
#include "screens/main_view_page.h"

#include <memory>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "screens/bridge_sprites.h"
#include "screens/log_popup.h"
#include "screens/main_view_input.h"
#include "screens/message_log.h"
#include "screens/popups/popup_rows.h"
#include "screens/status_area.h"
#include "screens/view_state.h"
#include "screens/top_menu.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/saved_game.h"
#include "shell/shared_buttons.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

ClipView MainViewClip;
MainViewPage* MainViewPagePtr = nullptr;
std::vector<int32_t> DepthBuckets;
int32_t ViewCentreX = 0;
int32_t ViewCentreY = 0;
int32_t LastMapPage = 4;

namespace {

std::unique_ptr<MainViewPage> gMainView;

// The top menu's first button starts the strip.
constexpr int32_t TopRightStripLeft = 647;

}  // namespace

MainViewPage::MainViewPage(int32_t pageId)
    : Page(pageId, PageKindFull, 0, 0, ScreenWidth - 1, 543, -1, 0, 0, 0, 0xFFFFFFFFu) {
    PtrListInit(&pickLists[0], 0);
    PtrListInit(&pickLists[1], 0);
    MainViewPagePtr = this;
    ClipViewInitRect(&MainViewClip, &outer, FrameBuffer);
    if (DepthBuckets.empty()) DepthBuckets.assign(static_cast<size_t>(ScreenWidth), 0);
    lastPointerX = MouseX;
    lastPointerY = MouseY;
    // The added 1 makes the right and bottom edges exclusive before halving: rows 0 to 543 give (0
    // + 1 + 543) >> 1 = 272.
    ViewCentreX = (outer.x0 + 1 + outer.x1) >> 1;
    ViewCentreY = (outer.y0 + 1 + outer.y1) >> 1;
    ResetPicks();
    LoadBridgeSprites();
}

MainViewPage::~MainViewPage() {
    PtrListFree(&pickLists[0]);
    PtrListFree(&pickLists[1]);
    ClipViewRelease(&MainViewClip);
    // The global is cleared only while it still names this page, so a page built later keeps its
    // own entry.
    if (MainViewPagePtr == this) MainViewPagePtr = nullptr;
}

uint32_t MainViewPage::OnEvent(uint32_t type, Button* button) {
    CurrentClipView = &MainViewClip;
    return PopupEvent(this, type, button, {.background = [](Page*, uint32_t type) { return MainViewInput(type); }});
}

void MainViewPage::Open() {
    if (IsGameOver()) {
        ShowPage(GameOverPageId, -1);
        return;
    }
    LastMapPage = 4;
    lastPointerX = MouseX;
    lastPointerY = MouseY;
    // Drawn again this frame; at frame 0 the count must not wrap round and block every picture.
    lastDrawnFrame = GetFrameCount() ? GetFrameCount() - 1 : 0;
    hoverRequest = 0;
    ResetPicks();
    // The old buttons must be freed and the head nulled first, because the new ones are linked in
    // through the address of that head.
    FreeButtonList(buttons);
    buttons = nullptr;
    Button** tail = &buttons;
    AppendTopMenuButtons(tail);
    // A game being loaded is drawn by the next frame, in the frame's own order: drawing sets the
    // objects' saved screen places, and the load gives them back as they were saved.
    if (LoadingGame) {
        nextUpdateFrame = 0;
        return;
    }
    Draw();
}

void MainViewPage::Close() {
    Page::Close();
    ResetPicks();
}

uint32_t MainViewPage::Draw() {
    if (IsGameOver()) {
        SystemOverlayShown = 0;
        ShowPage(GameOverPageId, -1);
        return 1;
    }
    CurrentClipView = &MainViewClip;
    dragging = 0;
    rotating = 0;
    hoveredObject = nullptr;
    hoverRequest = 0;
    nextUpdateFrame = GetFrameCount() + 1;
    DrawStatusArea();
    return 1;
}

uint32_t MainViewPage::Update() {
    if (IsGameOver()) {
        ShowPage(GameOverPageId, -1);
        return 1;
    }
    CurrentClipView = &MainViewClip;
    // While a drag runs, the last pointer position is left alone; otherwise it follows the mouse,
    // so a new drag starts from the pointer's current place.
    if (!dragging) {
        lastPointerX = MouseX;
        lastPointerY = MouseY;
    }
    return UpdateDueThisFrame() ? DrawStatusArea() : 0;
}

uint32_t MainViewPage::OnHoverChange() { return HoverIntoClip(MainViewClip); }

void MainViewPage::Reset() {
    CurrentStarSystem = 0;
    hoveredObject = nullptr;
    hoverRequest = 0;
    dragging = 0;
    rotating = 0;
    AttackLogShown = 0;
    ResetPicks();
    ClearEventLine();
    MessageLogReset();
    lastDrawnFrame = 0;
    nextUpdateFrame = 0;
    SystemOverlayShown = 1;
    ResetEdgeScroll();
}

int32_t TopRightTextLeft() { return TopRightStripLeft; }

MainViewPage* MainViewPageInit(int32_t id) {
    // Later calls return the page already built and ignore their id.
    if (!gMainView) gMainView = std::make_unique<MainViewPage>(id);
    return gMainView.get();
}
