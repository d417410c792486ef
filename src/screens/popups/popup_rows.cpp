#include "screens/popups/popup_rows.h"

#include "engine/clip_view.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "shell/key_commands.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page.h"
#include "ui/page_manager.h"

uint32_t PopupEvent(Page* page, uint32_t type, Button* button, const PopupEventRule& rule) {
    if (rule.screenView) MakeScreenViewCurrent();
    if (KeyCommand(type)) return 0;
    if (button) {
        const uint32_t handled = ButtonEvent(button, type);
        return rule.afterButton ? rule.afterButton(page, type, button, handled) : handled;
    }
    if (type == EventLeftClick && IsShiftDown()) {
        if (rule.help) ShowHelpText(rule.help);
    } else if (type == EventRightClick && rule.rightClickCloses) {
        CloseModalPopup(0);
        CloseOverlays(nullptr);
    }
    return rule.background ? rule.background(page, type) : 0;
}

uint32_t RedrawWhenShown(Page* page, uint32_t, Button*, uint32_t handled) {
    if (IsPageShown(page->id)) page->Draw();
    return handled;
}

uint32_t RedrawWhenModal(Page* page, uint32_t, Button*, uint32_t handled) {
    // The choices show at once; a page opened meanwhile draws itself.
    if (IsPageShown(page->id) && GetModalPopupId() == page->id) page->Draw();
    return handled;
}

void DrawPopupTitle(const Page* page, int32_t line, const char* text) {
    const Rect rect = {page->inner.x0, page->inner.y0 + 15 * line, page->inner.x1, page->inner.y0 + 15 * line + 14};
    DrawString(&rect, UiColours[Silver], 2, 0, text, 1);
}

void DrawPopupButtons(Page* page, bool refresh) {
    for (Button* button = page->buttons; button; button = button->next) {
        if (refresh) RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
}

Button** RestartButtons(Page* page) {
    FreeButtonList(page->buttons);
    page->buttons = nullptr;
    return &page->buttons;
}
