#include "screens/popups/popup_rows.h"

#include "engine/clip_view.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "shell/key_commands.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page.h"

uint32_t InfoPopupEvent(uint32_t type, Button* button, const char* helpText) {
    MakeScreenViewCurrent();
    if (KeyCommand(type)) return 0;
    if (button) return ButtonEvent(button, type);
    if (type == EventLeftClick && IsShiftDown() && helpText) ShowHelpText(helpText);
    return 0;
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
