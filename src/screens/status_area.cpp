#include "screens/status_area.h"

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/rl_sprite.h"
#include "players/players.h"
#include "screens/bridge_sprites.h"
#include "screens/main_view_page.h"
#include "screens/title_screen.h"
#include "shell/game_update.h"
#include "ui/button.h"
#include "ui/page_manager.h"

int32_t CurrentStarSystem = 0;
uint8_t AutoCenterOnFocus = 1;
uint8_t SystemOverlayShown = 1;
int16_t FlyoverInfoShown = 1;
uint32_t LastEdgeScrollFrame = 0;

uint32_t DrawStatusArea() {
    MainViewPage* const page = MainViewPagePtr;
    if (!page) return 0;
    const uint32_t frame = GetFrameCount();
    if (!IsGameOver() && frame != 0 && frame <= page->lastDrawnFrame) return 0;
    page->lastDrawnFrame = frame;
    MarkPopupsForRedraw();
    if (GetPlayerIdLimit() == 0) {
        DrawTitleScreen(FrameBuffer);
        return 1;
    }
    // The solar view of a running game is drawn under these.
    for (Button* button = page->buttons; button; button = button->next) {
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    DrawBridgeChairs(FrameBuffer);
    AddDirtyRect(&page->outer);
    return 1;
}
