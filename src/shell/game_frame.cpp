// GameFrame and the exit path: the first frame builds what needs the display, then every frame
// keeps the music going, feeds the input to the text box or the pages, updates the game, measures
// itself and presents.
#include <algorithm>

#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/music.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "screens/screen_pages.h"
#include "shell/calendar.h"
#include "shell/frame_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/type_catalogue.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

ScreenCanvas gScreenCanvas;
ClipView gScreenView;

void BuildFirstFrame() {
    FirstFrame = 0;
    OpaqueButtons = 1;
    ScreenCanvasInit(&gScreenCanvas, FrameBuffer, ScreenWidth, ScreenHeight);
    TheScreenCanvas = &gScreenCanvas;
    ClipViewInitScreen(&gScreenView, 0, 0, ScreenWidth - 1, ScreenHeight - 1, FrameBuffer);
    MusicOpenDevice();
    SetMusicChannelCallback(GameMusicChannelCallback);
    NewGameSetupInit();
    BuildTypeCatalogue();
    CreateButtonLooks();
    BuildScreenPages();
    // The screens' aspect: ellipses 65/128 as high as wide.
    DrawPolyCircle(nullptr, 100, 100, 1, 0, 128, 65);
    ShowPage(ConsolePageId, -1);
    AppliedSoftwarePointer = SoftwarePointer;
    LastShiftDown = IsShiftDown() ? 1 : 0;
    SnapshotSetupSettings();
    SeedRandomFromTime();
    BuildMusicPlaylist("divided", &MusicPlaylist);
    for (const std::string& name : MusicPlaylist) MusicPlayTrack(name, 0, 1, 0);
    LoadSounds();
    if (!MusicPlaylist.empty()) MusicRequest = 2;
}

void MusicUpkeep() {
    if (!IsMusicDeviceOpen() || !MusicChannelEnabled(0, MusicReadOnly)) return;
    const int32_t tracks = MusicChannelTrackCount(0);
    if (tracks == 0 || FrameCount < NextMusicCheckFrame) return;
    if (MusicIsTrackPlaying(0, CurrentMusicTrack)) {
        NextMusicCheckFrame = FrameCount + 30 * FramesPerSecond;
        return;
    }
    CurrentMusicTrack = CurrentMusicTrack + 1 >= tracks ? 0 : CurrentMusicTrack + 1;
    MusicStartTrack(0, CurrentMusicTrack, MusicKeepVolume);
    NextMusicCheckFrame = FrameCount + 60 * FramesPerSecond;
}

// Only a click, a right click or the release of a key other than Shift answers the text box.
bool DismissesTextBox(const InputEvent& event) {
    return event.type == EventLeftClick || event.type == EventRightClick ||
           (event.type == EventKeyUp && event.key != KeyShift);
}

void TextBoxEvent(const InputEvent& event) {
    if (TipsPopupMode) {
        TipsPopupEvent(event.type, event.key);
        return;
    }
    if (!DismissesTextBox(event)) return;
    const bool quit = ExitConfirmPending && !(event.type == EventKeyUp && event.key == KeyEscape);
    ExitConfirmPending = 0;
    HideTextBox();
    if (quit) GameExit();
}

void PageEvent(const InputEvent& event) {
    const uint8_t shift = IsShiftDown() ? 1 : 0;
    if (shift != LastShiftDown) {
        // Help mode (Shift+click) shows the game's own pointer.
        if (!AppliedSoftwarePointer) ShowPointer(shift);
        LastShiftDown = shift;
    }
    DispatchPageMouse(event);
}

void MeasureFrame() {
    const uint32_t updateMs = GetTimeMs() - FrameStats.frameStart;
    FrameStats.totalMs += updateMs;
    FrameStats.longestMs = std::max(FrameStats.longestMs, updateMs);
    if (FrameStats.framesLeft > 0) return;
    FramePeriodMs = FrameStats.longestMs + static_cast<uint32_t>(PresentTimeMax);
    FrameStats.longestMs = 0;
    FrameStats.totalMs = 0;
    FrameStats.framesLeft = 10;
}

bool UnsavedGameOpensSavePopup() {
    SettleAutosave(true);
    if (!IsGameInProgress() || IsPageShown(SaveGamePageId) || GetCurrentDate() == LastSaveDate) return false;
    ShowPage(SaveGamePageId, -1);
    return true;
}

}  // namespace

void GameFrame() {
    if (FirstFrame) BuildFirstFrame();

    --FrameStats.framesLeft;
    FrameStats.frameStart = GetTimeMs();
    MusicUpkeep();
    if (MusicRequest == 0 && MusicMayPlay()) MusicRequest = 1;
    if (TipNoticeCountdown > 0) --TipNoticeCountdown;
    if (ButtonLayer.tooltipCountdown > 0) --ButtonLayer.tooltipCountdown;
    // The translator ticks ten times a second: every frame at 10 fps, even frames otherwise.
    if (FramesPerSecond == 10 || (FrameCount & 1) == 0) TranslateInput(InputTick, DevicePointer, 0);

    // A box shown at the start of the frame takes every event of the frame, even after it closes.
    const bool boxShown = TextBoxCountDown() != 0;
    while (const InputEvent* popped = PopInputEvent()) {
        const InputEvent event = *popped;
        MouseX = static_cast<int16_t>(PositionX(event.position));
        MouseY = static_cast<int16_t>(PositionY(event.position));
        LastKeyCode = event.key;
        if (boxShown) TextBoxEvent(event);
        else PageEvent(event);
    }
    UpdateShownPages();
    GameUpdate();
    MeasureFrame();
    AppFrame();
}

void GameExit() {
    if (UnsavedGameOpensSavePopup()) return;
    MusicClose();
    AppRequestQuit();
}

void ConfirmExit() {
    if (UnsavedGameOpensSavePopup()) return;
    ExitConfirmPending = 1;
    TextBoxTimeout = 0;
    ShowTextBox("Press the Esc key to cancel", "Do you really wish to exit the game?");
    SetTextBoxText("Do you really wish to exit the game?", "--- Press any other key to exit ----");
}

void ToggleSoftwarePointer() {
    ShowPointer(SoftwarePointer ? 0 : 1);
    AppliedSoftwarePointer = SoftwarePointer;
}

void GameMusicChannelCallback(int32_t channel) {
    if (channel == 0) MusicStartTrack(0, 0, MusicKeepVolume);
}
