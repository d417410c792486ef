#include "shell/game.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_maneuvers.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/music.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "engine/vfont.h"
#include "players/conversations.h"
#include "players/pirate_raids.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/prompts.h"
#include "shell/random_events.h"
#include "shell/settings_file.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/technology.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/skin.h"

int32_t HumanPlayerId = 1;
int32_t TinyFontWidth = 0;
int32_t TinyFont0Width = 0;
int32_t StdFontWidth = 0;

namespace {

std::unique_ptr<Game> gGame;

bool CanOpen(const std::string& path) {
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// One fresh object per call: two slots loaded this way never share a font.
Vfont* LoadArchiveFont(const char* name, const ArchiveHandle& archive) { return archive.Load<Vfont>(name); }

void LoadFonts(const ArchiveHandle& archive) {
    SetFontSlot(1, LoadArchiveFont("tiny", archive));
    TinyFontWidth = GlyphWidth;
    SetFontSlot(0, LoadArchiveFont("tiny", archive));
    TinyFont0Width = GlyphWidth;

    const std::string fontFile = InstallFolder + "font.vft";
    const std::string outlineFile = InstallFolder + "fonto.vft";
    // The player's own fonts replace the standard and fat fonts only as a pair.
    if (CanOpen(outlineFile) && CanOpen(fontFile)) {
        Vfont* const font = LoadVfont(fontFile.c_str(), ScreenWidth, nullptr);
        SetFontSlot(2, font);
        SetFontSlot(3, font);
        StdFontWidth = GlyphWidth;
        Vfont* const outline = LoadVfont(outlineFile.c_str(), ScreenWidth, nullptr);
        SetFontSlotOutline(3, outline);
        SetFontSlotOutline(2, outline);
    } else {
        SetFontSlot(2, LoadArchiveFont("std", archive));
        StdFontWidth = GlyphWidth;
        SetFontSlot(3, LoadArchiveFont("fat", archive));
        SetFontSlotOutline(3, LoadArchiveFont("fato", archive));
        SetFontSlotOutline(2, LoadArchiveFont("stdo", archive));
    }
    SetFontSlotOutline(0, LoadArchiveFont("tinyo", archive));
    SetFontSlotOutline(1, LoadArchiveFont("tinyo", archive));
}

// Items whose whole work is their loader's: they fill their own tables. Each must be of its
// table's type, or its loader would read another kind of data.
void LoadTableItem(const char* name, const char* type, const ArchiveHandle& archive) {
    const int32_t index = FindArchiveItem(name, archive.Directory().data(), archive.Count());
    NoteArchiveLookup(name, type, index >= 0);
    if (index < 0) return;
    CheckArchiveItemType(archive.Directory()[index], type);
    void* none = nullptr;
    LoadArchiveEntry(index, &none, 1, archive.Directory().data(), archive.Count(), ScreenWidth, archive.File(),
                     nullptr);
}

}  // namespace

Game::Game() {
    AppInit(20, 0);
    GameInit();
}

void Game::ResetCounters() { GameInit(); }
void Game::CountFrame() { GameTick(); }
void Game::Frame() { GameFrame(); }
void Game::RequestQuit() { GameExit(); }

namespace {
void PlayButtonSoundFromTable(ButtonSound sound) { PlayGameSound(sound == ButtonSoundClick ? SoundClick : SoundTick); }
}  // namespace

void RegisterGame() {
    RegisterGameHooks({GameConfigure, GameCreate, GameLoadResources, GameDestroy});
    PlayButtonSound = PlayButtonSoundFromTable;
    DrawManeuverIcon = DrawCombatManeuverIcon;
}

void GameConfigure() {
    WindowTitle = "Quorvane";
    SetScreenWidth(800);
    SetScreenHeight(600);
    SetMusicEnabled(0);
    FullScreen = 1;
    IconId = 101;
    VersionText = "Version 3.5";
}

void GameCreate() {
    DebugLogOn = 0;
    DebugLogReopen = 0;
    ArchivePath = InstallFolder + "demo.ga";
    gGame = std::make_unique<Game>();
    TheApp = gGame.get();
}

void GameDestroy() {
    // Units and systems first, then the players, then the tables they read: the star records
    // and the race profiles outlive everything that points into them.
    ResetForNewGame();
    DeleteAllPlayers();
    ClearPirateRaids();
    TheApp = nullptr;
    gGame.reset();
}

void GameLoadResources() {
    BuildTrigTables();
    RegisterGaLoaderHook("man", ReadCombatManeuvers);
    RegisterGaLoaderHook("sit", ReadManeuverCriterionWeights);
    RegisterTechnologyLoader();
    RegisterDialogLoader();
    {
        const ArchiveHandle archive(ArchivePath);
        if (!archive.IsOpen()) FatalError("Unable to find game data file");
        LoadFonts(archive);
        LoadTableItem("manu", "man", archive);
        LoadTableItem("dialog", "dia", archive);
        TipSprite = archive.Load<RLSprite>("tip");
        // The criteria take the maneuver count now; "situ" then fills their tables.
        CreateManeuverCriteria();
        LoadTableItem("situ", "sit", archive);
        LoadTableItem("techs", "tec", archive);
    }

    InterfaceSkinInit();
    EnsureGameFolders();
    RemoveStrayTemporaries();
    LoadOptions();
    AssignPlayerColours(1);
}

void GameInit() {
    CurrentDate.yearlyUpdateDate = 60;
    AppResetCounters();
    // The frame count is the game's clock as well (saved with it; scans and landings time by it):
    // a new game starts it at 0, as a load restores it.
    FrameCount = 0;
    CalendarStartYear = 2200;
    CurrentDate.yearCount = 0;
    CurrentDate.currentDate = 0;
    CurrentDate.periodStartTime = GameTime;
    CurrentDate.nextDateUnitTime = GameTime + FramesPerSecond;
    RandomEventMask = 0;
    CurrentDate.nextMonthDate = 5;
    CurrentDate.nextYearDate = 60;
    ClearPromptState();
    ClearPromptQueue();
    ResetTipStates();
    CurrentDate.randomEventChance = 0;
    ClearTipQueue();
    FocusReturnUnit = nullptr;
}

bool IsGameInProgress() { return !GameOverFlag && GetPlayerIdLimit() > 0; }
