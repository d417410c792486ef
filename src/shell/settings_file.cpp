#include "shell/settings_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/app.h"
#include "engine/binary_io.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/messages.h"
#include "engine/text_box.h"
#include "galaxy/race_names.h"
#include "galaxy/ship_icons.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/view_settings.h"
#include "shell/game_options.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/random_events.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/skin.h"

uint8_t ReservedOptionBytes[2] = {};
SaveDefaultsHandler TheSaveDefaultsHandler;

namespace {

const char* const SaveDefaultsHelp =
    "Makes your settings on the Game Options and the New Game Setup popups your defaults.\nThese defaults will be "
    "loaded whenever you run the Quorvane application.";

// Reads the fields in order. A field past the end of the file takes its default, and so does a
// value out of its range; either way the file counts as damaged.
class OptionsReader {
public:
    explicit OptionsReader(FILE* file) : in_(file) {}

    bool Has(uint64_t n) {
        if (in_.Has(n)) return true;
        damaged_ = true;
        return false;
    }
    // The byte, or none at the end of the file.
    bool Byte(uint8_t* value) {
        if (!Has(1)) return false;
        *value = in_.U8();
        return true;
    }
    int32_t Raw(int32_t fallback) {
        uint8_t v = 0;
        return Byte(&v) ? v : fallback;
    }
    // A byte that must lie within lo..hi.
    int32_t Ranged(int32_t fallback, int32_t lo, int32_t hi) {
        uint8_t v = 0;
        if (!Byte(&v)) return fallback;
        if (v < lo || v > hi) {
            damaged_ = true;
            return fallback;
        }
        return v;
    }
    bool U32(uint32_t* value) {
        if (!Has(4)) return false;
        *value = in_.U32();
        return true;
    }
    bool Bytes(void* out, size_t n) {
        if (!Has(n)) return false;
        in_.Bytes(out, n);
        return true;
    }
    void MarkDamaged() { damaged_ = true; }
    bool Damaged() const { return damaged_; }

private:
    FileReader in_;
    bool damaged_ = false;
};

uint8_t Volume(OptionsReader& in) { return static_cast<uint8_t>(in.Ranged(100, 0, 100)); }

void ReadRaceNames(OptionsReader& in) {
    RaceNameBlock block;
    if (!in.Bytes(block, sizeof block)) return;
    // A field without its terminator would run into the next one wherever it is printed.
    for (int32_t i = 0; i < RaceNameFieldCount; ++i) {
        if (std::memchr(block[i], '\0', RaceNameFieldSize)) continue;
        in.MarkDamaged();
        std::memset(block[i], 0, RaceNameFieldSize);
        std::strncpy(block[i], DefaultRaceName(i), RaceNameFieldSize - 1);
    }
    SetRaceNames(block, 1);
}

void ReadFields(OptionsReader& in) {
    ReadRaceNames(in);

    uint32_t colour = 0;
    if (in.U32(&colour)) {
        if (colour == 0 || IsPlayerColour(colour)) PlayerColourChoice = static_cast<uint16_t>(colour);
        else in.MarkDamaged();
    }
    AssignPlayerColours(0);
    uint8_t b = 0;
    FaceChoice = static_cast<int16_t>(in.Byte(&b) ? b % FaceChoices : 0);
    ShipIconChoice = static_cast<int16_t>(in.Byte(&b) ? b % ShipIconSetCount() : 0);

    uint8_t styles[SpeakerStyleCount];
    for (int32_t s = 0; s < SpeakerStyleCount; ++s) styles[s] = in.Byte(&b) ? (b != 0) : (s == 0);
    SetAllowedSpeakerStyles(styles);
    const int32_t style = in.Raw(0);
    SpeakingStyleChoice = static_cast<int8_t>(style < static_cast<int32_t>(AllowedSpeakerStyles.size()) ? style : 0);
    if (style != SpeakingStyleChoice) in.MarkDamaged();
    GameSpeakerStyle = SpeakingStyleChoice;
    PlanetKillersAllowed = static_cast<int8_t>(in.Raw(1));
    SetComputerSkill(in.Ranged(0, 0, 4));
    WeaponsHeadstart = static_cast<int8_t>(in.Ranged(0, 0, WeaponFamilies - 1));
    TechnologyHeadstart = static_cast<int8_t>(in.Ranged(0, 0, TechnologyCategories - 1));
    ComputerWeaponsHeadstart = static_cast<int8_t>(in.Ranged(0, 0, 1));
    ComputerTechnologyHeadstart = static_cast<int8_t>(in.Ranged(0, 0, 1));
    ChosenAdvantage = static_cast<int8_t>(in.Ranged(0, 0, Advantages - 1));
    ShowPointer(in.Raw(0));
    OverallVolume = Volume(in);
    AmbientVolume = Volume(in);
    UpdateNewGameLabels();
    SetChoiceIndex(GetCivilizationsChoice(), in.Ranged(0, 0, CivilizationChoices - 1));
    SetChoiceIndex(GetAgesChoice(), in.Ranged(0, 0, AgesChoices - 1));
    SetChoiceIndex(GetStarCountChoice(), in.Ranged(0, 0, StarCountChoices - 1));
    TipsOption = static_cast<uint8_t>(in.Raw(1));
    RandomEventsEnabled(in.Raw(1));
    GalaxyShape = static_cast<int8_t>(in.Ranged(3, 0, GalaxyShapes - 1));
    MainViewSetting = static_cast<uint32_t>(in.Raw(1));
    const int32_t opponent = in.Raw(0);
    OpponentAdvantage = static_cast<int8_t>(opponent > 1 ? 0 : opponent);
    const int32_t pace = in.Raw(1);
    ResearchPace = static_cast<uint8_t>(pace == 1 || pace == 2 ? pace : 1);
    NoRandomEvents = static_cast<uint8_t>(in.Raw(0));
    ReservedSetupBytes[0] = static_cast<uint8_t>(in.Raw(0));
    ReservedSetupBytes[1] = static_cast<uint8_t>(in.Raw(0));
    ControlLevel = static_cast<uint8_t>(in.Raw(1));
    in.Raw(0);  // opaque buttons: the first frame turns them on whatever was saved
    HoverMenus = static_cast<uint8_t>(in.Raw(0));
    const int32_t manual = in.Raw(-1);
    ManualControlLevel = static_cast<int8_t>((manual & 3) == 0 ? -1 : manual);
    DragFollowsMouse = static_cast<uint8_t>(in.Raw(1));
    uint32_t automations = 0;
    if (in.U32(&automations)) DefaultAutomations = automations;
    ReservedOptionBytes[0] = static_cast<uint8_t>(in.Raw(0));
    ReservedOptionBytes[1] = static_cast<uint8_t>(in.Raw(0));
    ChallengingPirates = static_cast<int8_t>(in.Raw(0));
    SetInterfaceSkin(in.Raw(0));
    ShipNameCategory = static_cast<int16_t>(in.Ranged(0, 0, ShipNameCategoryLabels - 1));
    MusicVolume = Volume(in);
    FxVolume = Volume(in);
    FloatingTextHidden = static_cast<uint8_t>(in.Raw(0));
    SoftwareMusicPlayback = static_cast<uint8_t>(in.Raw(0));
    // The later copy of the random-events setting wins; a file without it keeps the first copy.
    uint8_t randomEvents = 0;
    if (in.Byte(&randomEvents)) RandomEventsEnabled(randomEvents);
    ExcludeJumpTechs = static_cast<int8_t>(in.Raw(0));
}

// Replaces any progress text, so a failed save never looks like a finished one.
void ReportSaveFailure(const char* action) {
    TextBoxTimeout = 0;
    InfoMessage("Unable to %s Global Options file: options.dat", action);
}

}  // namespace

std::string InstallSubfolder(const char* name) {
    const bool separator = !InstallFolder.empty() && InstallFolder.back() == '/';
    return InstallFolder + (separator ? "" : "/") + name;
}

std::string OptionsPath() { return InstallSubfolder("data/options.dat"); }

void EnsureGameFolders() {
    std::error_code error;
    std::filesystem::create_directories(InstallSubfolder("data"), error);
    std::filesystem::create_directories(InstallSubfolder("games"), error);
}

bool ReadOptions(FILE* file) {
    OptionsReader in(file);
    uint8_t version = 0;
    if (!in.Byte(&version)) in.MarkDamaged();
    else if (version == OptionsVersion) ReadFields(in);
    return !in.Damaged();
}

void LoadOptions() {
    if (FILE* const file = std::fopen(OptionsPath().c_str(), "rb")) {
        const bool sound = ReadOptions(file);
        std::fclose(file);
        if (!sound) {
            TextBoxTimeout = 0;
            InfoMessage("%s", OptionsCorruptText);
        }
    }
    LoadSounds();
}

bool SaveOptions(int32_t silent) {
    EnsureGameFolders();
    AtomicFile target(OptionsPath());
    FILE* const file = target.Open();
    if (!file) {
        ReportSaveFailure("open");
        return false;
    }
    if (!silent) {
        ShowTextBox("Saving settings ...", "");
        SetTextBoxText(nullptr, nullptr);
        TextBoxTimeout = 10;
        PlayGameSound(SoundSave);
    }

    FileWriter out(file);
    out.U8(OptionsVersion);
    for (int32_t race = 0; race < RaceCount; ++race) {
        out.Bytes(GetRaceName(race, 0), RaceNameFieldSize);
        out.Bytes(GetRaceName(race, 1), RaceNameFieldSize);
    }
    out.U32(PlayerColour(1, -1));
    out.U8(static_cast<uint32_t>(FaceChoice));
    out.U8(static_cast<uint32_t>(ShipIconChoice));
    for (int32_t s = 0; s < SpeakerStyleCount; ++s) out.U8(IsSpeakerStyleAllowed(s) ? 1 : 0);
    out.U8(static_cast<uint32_t>(SpeakingStyleChoice));
    out.U8(static_cast<uint32_t>(PlanetKillersAllowed));
    out.U8(static_cast<uint32_t>(ComputerSkillTier(1)));
    out.U8(static_cast<uint32_t>(WeaponsHeadstart));
    out.U8(static_cast<uint32_t>(TechnologyHeadstart));
    out.U8(static_cast<uint32_t>(ComputerWeaponsHeadstart));
    out.U8(static_cast<uint32_t>(ComputerTechnologyHeadstart));
    out.U8(static_cast<uint32_t>(ChosenAdvantage));
    out.U8(SoftwarePointer);
    out.U8(OverallVolume);
    out.U8(AmbientVolume);
    out.U8(static_cast<uint32_t>(ChoiceIndex(GetCivilizationsChoice())));
    out.U8(static_cast<uint32_t>(ChoiceIndex(GetAgesChoice())));
    out.U8(static_cast<uint32_t>(ChoiceIndex(GetStarCountChoice())));
    out.U8(TipsOption);
    out.U8(static_cast<uint32_t>(RandomEventsEnabled(ReadOnlyArgument)));
    out.U8(static_cast<uint32_t>(GalaxyShape));
    out.U8(MainViewSetting);
    out.U8(static_cast<uint32_t>(OpponentAdvantage));
    out.U8(ResearchPace);
    out.U8(NoRandomEvents);
    out.U8(ReservedSetupBytes[0]);
    out.U8(ReservedSetupBytes[1]);
    out.U8(ControlLevel);
    out.U8(OpaqueButtons);
    out.U8(HoverMenus);
    out.U8(static_cast<uint32_t>(ManualControlLevel));
    out.U8(DragFollowsMouse);
    out.U32(DefaultAutomations);
    out.U8(ReservedOptionBytes[0]);
    out.U8(ReservedOptionBytes[1]);
    out.U8(static_cast<uint32_t>(ChallengingPirates));
    out.U8(static_cast<uint32_t>(GetInterfaceSkin()));
    out.U8(static_cast<uint32_t>(ShipNameCategory));
    out.U8(MusicVolume);
    out.U8(FxVolume);
    out.U8(FloatingTextHidden);
    out.U8(SoftwareMusicPlayback);
    out.U8(static_cast<uint32_t>(RandomEventsEnabled(ReadOnlyArgument)));
    out.U8(static_cast<uint32_t>(ExcludeJumpTechs));

    if (!target.Commit(!out.Failed())) {
        ReportSaveFailure("write");
        return false;
    }
    return true;
}

uint32_t SaveDefaultsHandler::OnEvent(Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) ShowHelpText(SaveDefaultsHelp);
    else SaveOptions(0);
    return 0;
}
