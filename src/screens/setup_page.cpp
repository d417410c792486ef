/*
 * Shared base for settings pages: a subclass paints only the picture, while this class paces the
 * redraws, lays the buttons over it and settles the settings on closing.
 */
#include "screens/setup_page.h"

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/new_game_settings.h"
#include "ui/page_manager.h"

SetupPage::SetupPage(int32_t pageId, const char* help)
    : Page(pageId, PageKindFull, 0, 0, ScreenWidth - 1, 543, -1, 0, 0, 0, 0xFFFFFFFFu), help_(help) {}

uint32_t SetupPage::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.help = help_, .rightClickCloses = true});
}

uint32_t SetupPage::Draw() {
    const uint32_t frame = GetFrameCount();
    // Set before the early return, so after a Draw in frame 10 Update waits until frame 11.
    nextUpdateFrame = frame + 1;
    // A second call within one frame draws nothing; frame 0 is exempt and draws each time.
    if (frame != 0 && frame <= lastDrawnFrame) return 0;
    lastDrawnFrame = frame;
    MakeScreenViewCurrent();
    MarkPopupsForRedraw();
    DrawPicture();
    DrawPopupButtons(this, true);
    AddDirtyRect(&outer);
    return 1;
}

uint32_t SetupPage::Update() {
    if (GetFrameCount() < nextUpdateFrame) return 0;
    nextUpdateFrame = GetFrameCount() + 1;
    return Draw();
}

void SetupPage::Close() {
    Page::Close();
    FrontEndOpen = 0;
    // Without a game the changes are the next game's settings; with one they are undone.
    if (IsGameInProgress()) RestoreSetupSettings();
}
