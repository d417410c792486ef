#include "screens/main_view_input.h"

#include "engine/input_events.h"
#include "players/players.h"
#include "screens/main_view_page.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

const char* const WelcomeHelp =
    "Welcome to Quorvane\n\nThe game features extensive in-game help. Remember\nto get help on everything "
    "(Shift+Click), including\nthe non-button areas of popups. The fact that you\nfound this message is a good "
    "start.\n\nEnjoy the game.";

const char* const SolarViewHelp =
    "The current solar view. Its name is show at the top-right of the screen.\n\nIf you hold the left mouse button "
    "down you can drag the view.\nAn overlay of the star system will appear to help guide you.\n\nLeft clicking "
    "here has a couple of functions depending on what's under the cursor:\n-it focuses on the unit under the "
    "cursor      \n-it 'hooks' the position/unit under the cursor\n\nYou can only focus on a world, starship, "
    "fighter or freighter. The Focus\ntext at the bottom-right of the screen changes and a flashing white X "
    "appears\nabove/below the unit in focus. If the unit already has the focus then it\nis hooked and the focus "
    "may go to the old focus unit (a useful shortcut).\n\nHooked positions/units may be used for targeting, "
    "navigation and a\nnumber of other commands that require a target/destination. A small flashing\ndisk will "
    "appear to mark this position. The hook position is usually set\nfor you based on the situation. You may "
    "want to change it when manually\nfiring at several possible targets or when choosing a planet to "
    "colonize.\n\nRight clicking over the solar view removes any popups on the screen.\n\nCursor-over-item text, "
    "component header explanations:        \nMISC (number of shots/crew), INTY (integrity), CHRG (charge).";

void ClosePopups() {
    CloseModalPopup(0);
    CloseOverlaysExcept(OverlayPageId);
}

}  // namespace

uint32_t MainViewInput(uint32_t type) {
    MainViewPage* const page = MainViewPagePtr;
    if (!GetPlayer(HumanPlayerId)) {
        if (type == EventLeftClick && IsShiftDown()) ShowHelpText(WelcomeHelp);
        else if (type == EventRightClick) ClosePopups();
        return 0;
    }
    if (!page) return 0;
    if (type == EventLeftClick) {
        if (IsShiftDown()) {
            ShowHelpText(SolarViewHelp);
            return 0;
        }
        page->dragging = 0;
        return 0;
    }
    if (type == EventRightClick && !page->dragging) {
        if (GetModalPopupId() || FrontEndOpen) ClosePopups();
        return 0;
    }
    if (type == EventLeftDrag) return 0;
    page->lastPointerX = MouseX;
    page->lastPointerY = MouseY;
    page->dragging = 0;
    page->hoveredObject = nullptr;
    return 0;
}

void ResetPicks() {
    MainViewPage* const page = MainViewPagePtr;
    if (!page) return;
    PtrListClear(&page->pickLists[0]);
    PtrListClear(&page->pickLists[1]);
    page->pickPosition = 0;
}
