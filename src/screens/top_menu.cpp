/*
 * Connects the picture buttons at the top right to their pages. One handler without fields serves
 * the buttons passed to MakeTopMenuButton and tells them apart by the menu number in userValue,
 * which selects the page to open or close. AppendTopMenuButtons places four buttons and gives the
 * first three this handler; the fourth goes to AttachMinimizeHandler.
 */
#include "screens/top_menu.h"

#include "engine/input_events.h"
#include "screens/bridge_sprites.h"
#include "engine/sound.h"
#include "shell/game.h"
#include "shell/shared_buttons.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

const char* const TopMenuHelp[3] = {
    "Allows you to change how things are viewed on either the main view or the Star Map.",
    "Handles general game related functions such as Save and Quit.",
    "Calls up the help menu from which you can call up the help manual.",
};

class TopMenuHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        const intptr_t menu = button->userValue;
        if (menu < 0 || menu > 2) return 0;
        // Shift turns the click into a help request, handled before the sound and the page so that
        // neither follows.
        if (IsShiftDown()) {
            ShowHelpText(TopMenuHelp[menu]);
            return 0;
        }
        PlaySample(SoundTable[SoundTick], 0);
        int32_t page = AboutPageId;
        // Menu 0 needs a running game, while menus 1 and 2 open without one; menu 2 keeps the page
        // set above.
        if (menu == 0) {
            if (!IsGameInProgress()) return 0;
            page = ViewOptionsPageId;
        } else if (menu == 1) {
            page = GameMenuPageId;
        }
        // A page that is not built opens nothing, so the button does not light up for it.
        if (!GetPage(page)) return 0;
        // The same button toggles: a click while its page is shown closes the popup and unlights
        // the button.
        if (!IsPageShown(page)) {
            ShowPage(page, -1);
            button->selected = 1;
        } else {
            CloseModalPopup(0);
            button->selected = 0;
        }
        return 1;
    }
    uint32_t Refresh(Button*) override { return 0; }
};

}  // namespace

void MakeTopMenuButton(Button* button, int32_t menu) {
    static TopMenuHandler handler;
    button->handler = &handler;
    button->userValue = menu;
}

void AppendTopMenuButtons(Button**& tail) {
    struct Place {
        int32_t x, width;
    };
    // Left edge and width: 647 + 60 = 707, so the next picture starts at 708 without overlap.
    constexpr Place places[4] = {{647, 60}, {708, 57}, {767, 15}, {784, 15}};
    for (int32_t i = 0; i < 4; ++i) {
        Button* const button = AppendButton(tail, GetButtonLook(18), places[i].x, 0, places[i].width, 14);
        button->labelKind = LabelMask;  // the plain picture
        button->labels[0].sprite = GetTopButtonSprite(i);
        if (i < 3) MakeTopMenuButton(button, i);
        else AttachMinimizeHandler(button);
    }
}
