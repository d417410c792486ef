/*
 * Moves the player's settings between the globals that hold them and a binary file made of a
 * version byte and a fixed run of fields. Fields sets out that run once for reader and writer
 * alike, so both directions agree on the layout. Saving goes from GatherOptions through an
 * OptionsRecord to an atomic write; loading fills a record, with defaults where the file ends
 * early, and ApplyOptions checks it and sets the globals. LoadSounds has to follow a load, because
 * the volumes are stored as percentages and still need turning into levels.
 */
#include "shell/settings_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <system_error>
#include <vector>

#include "engine/app.h"
#include "engine/binary_io.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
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

// The race names of the file, once one was read or written.
RaceNameBlock gSavedRaceNames = {};
// While this is false the block above is all zeros, so GetSavedRaceNames hands out the built-in
// names instead of empty ones.
bool gHaveSavedRaceNames = false;

// Loading calls this after unterminated names have been replaced, and saving calls it after the
// commit, so a failed save leaves the earlier copy in place.
void KeepSavedRaceNames(const RaceNameBlock& names) {
    std::memcpy(gSavedRaceNames, names, sizeof gSavedRaceNames);
    gHaveSavedRaceNames = true;
}

const char* const SaveDefaultsHelp =
    "Makes your settings on the Game Options and the New Game Setup popups your defaults.\nThese defaults will be "
    "loaded whenever you run the Quorvane application.";

// The settings file after its version byte, field for field in file order; each field holds the
// value a file too short to have it gives.
struct OptionsRecord {
    RaceNameBlock raceNames = {};
    uint32_t colour = 0;
    uint8_t face = 0;
    uint8_t shipIcons = 0;
    // The initialiser sets the first element alone to 1 and the others to 0, so a file that ends
    // before this array allows just style 0.
    uint8_t styles[SpeakerStyleCount] = {1};
    uint8_t speakingStyle = 0;
    uint8_t planetKillers = 1;
    uint8_t skill = 0;
    uint8_t weapons = 0;
    uint8_t technology = 0;
    uint8_t computerWeapons = 0;
    uint8_t computerTechnology = 0;
    uint8_t advantage = 0;
    uint8_t softwarePointer = 0;
    uint8_t overallVolume = 100;
    uint8_t ambientVolume = 100;
    uint8_t civilizations = 0;
    uint8_t ages = 0;
    uint8_t stars = 0;
    uint8_t tips = 1;
    uint8_t randomEvents = 1;
    uint8_t galaxyShape = 3;
    uint8_t mainView = 1;
    uint8_t opponentAdvantage = 0;
    uint8_t researchPace = 1;
    uint8_t noRandomEvents = 0;
    uint8_t reservedSetup[2] = {};
    uint8_t controlLevel = 1;
    uint8_t opaqueButtons = 0;
    uint8_t hoverMenus = 0;
    uint8_t manualControl = 0;
    uint8_t dragFollowsMouse = 1;
    // This 0 is not applied when the file lacks the field: hasAutomations is then false and
    // DefaultAutomations keeps its current value.
    uint32_t automations = 0;
    uint8_t reservedOptions[2] = {};
    uint8_t challengingPirates = 0;
    uint8_t skin = 0;
    uint8_t shipNames = 0;
    uint8_t musicVolume = 100;
    uint8_t fxVolume = 100;
    uint8_t floatingText = 0;
    uint8_t softwareMusic = 0;
    // A second copy of randomEvents near the end of the file. Saving writes the same value to
    // both, and loading lets this one win.
    uint8_t randomEventsAgain = 0;
    uint8_t excludeJumpTechs = 0;
    // Not in the file: which of the fields that only apply when present were there.
    bool hasRaceNames = false;
    bool hasColour = false;
    bool hasAutomations = false;
    bool hasRandomEventsAgain = false;
};

// One field that a short file may lack: reading stops at the first missing one (the file is then
// damaged) and it and every later field keep their defaults. True when the field was there.
template <class Io, class T>
bool Optional(Io& io, T& v) {
    // The length check is compiled for a reader alone; a writer goes straight to Field and gets
    // true. On a missing field v is left untouched, which is what preserves the default from
    // OptionsRecord.
    if constexpr (Io::kReading) {
        if (!io.Has(sizeof v)) {
            io.Fail();
            return false;
        }
    }
    io.Field(v);
    return true;
}
// Goes element by element, so a file that ends inside the array keeps the elements it has and the
// defaults for the others.
template <class Io, class T, size_t N>
void OptionalArray(Io& io, T (&values)[N]) {
    for (T& v : values) Optional(io, v);
}

// The order of the calls here is the file layout, whatever the order of the members in
// OptionsRecord. Inserting, removing or widening a field shifts the meaning of the bytes after it
// in files already saved, so such a change needs a new OptionsVersion; ReadOptions then skips the
// old files instead of misreading them.
template <class Io>
void Fields(Io& io, OptionsRecord& r) {
    if constexpr (Io::kReading) {
        // The names are one raw block and do not pass through Optional, so their presence is
        // tested here: either the whole block is there or hasRaceNames stays false and
        // ApplyOptions leaves the current names alone.
        r.hasRaceNames = io.Has(sizeof r.raceNames);
        if (!r.hasRaceNames) io.Fail();
    }
    io.Raw(r.raceNames, sizeof r.raceNames);
    r.hasColour = Optional(io, r.colour);
    Optional(io, r.face);
    Optional(io, r.shipIcons);
    OptionalArray(io, r.styles);
    // One-byte fields are walked through a list of pointers, so the position in this list decides
    // the position in the file.
    for (uint8_t* v : {&r.speakingStyle,
                       &r.planetKillers,
                       &r.skill,
                       &r.weapons,
                       &r.technology,
                       &r.computerWeapons,
                       &r.computerTechnology,
                       &r.advantage,
                       &r.softwarePointer,
                       &r.overallVolume,
                       &r.ambientVolume,
                       &r.civilizations,
                       &r.ages,
                       &r.stars,
                       &r.tips,
                       &r.randomEvents,
                       &r.galaxyShape,
                       &r.mainView,
                       &r.opponentAdvantage,
                       &r.researchPace,
                       &r.noRandomEvents,
                       &r.reservedSetup[0],
                       &r.reservedSetup[1],
                       &r.controlLevel,
                       &r.opaqueButtons,
                       &r.hoverMenus,
                       &r.manualControl,
                       &r.dragFollowsMouse})
        Optional(io, *v);
    // Four bytes wide, so it cannot join the lists of byte pointers around it, and its presence
    // has to be remembered.
    r.hasAutomations = Optional(io, r.automations);
    for (uint8_t* v : {&r.reservedOptions[0], &r.reservedOptions[1], &r.challengingPirates, &r.skin, &r.shipNames,
                       &r.musicVolume, &r.fxVolume, &r.floatingText, &r.softwareMusic})
        Optional(io, *v);
    r.hasRandomEventsAgain = Optional(io, r.randomEventsAgain);
    Optional(io, r.excludeJumpTechs);
}

// The current settings as the file stores them.
OptionsRecord GatherOptions() {
    // The has flags stay false in a gathered record; they matter to ApplyOptions, which sees
    // records read from a file.
    OptionsRecord r;
    std::memcpy(r.raceNames, RaceNameTable, sizeof r.raceNames);
    r.colour = PlayerColour(1, -1);
    r.face = static_cast<uint8_t>(FaceChoice);
    r.shipIcons = static_cast<uint8_t>(ShipIconChoice);
    for (int32_t i = 0; i < SpeakerStyleCount; ++i) r.styles[i] = IsSpeakerStyleAllowed(i) ? 1 : 0;
    r.speakingStyle = static_cast<uint8_t>(SpeakingStyleChoice);
    r.planetKillers = static_cast<uint8_t>(PlanetKillersAllowed);
    r.skill = static_cast<uint8_t>(ComputerSkillTier(1));
    r.weapons = static_cast<uint8_t>(WeaponsHeadstart);
    r.technology = static_cast<uint8_t>(TechnologyHeadstart);
    r.computerWeapons = static_cast<uint8_t>(ComputerWeaponsHeadstart);
    r.computerTechnology = static_cast<uint8_t>(ComputerTechnologyHeadstart);
    r.advantage = static_cast<uint8_t>(ChosenAdvantage);
    r.softwarePointer = static_cast<uint8_t>(SoftwarePointer);
    r.overallVolume = OverallVolume;
    r.ambientVolume = AmbientVolume;
    r.civilizations = static_cast<uint8_t>(ChoiceIndex(GetCivilizationsChoice()));
    r.ages = static_cast<uint8_t>(ChoiceIndex(GetAgesChoice()));
    r.stars = static_cast<uint8_t>(ChoiceIndex(GetStarCountChoice()));
    r.tips = TipsOption;
    // The same function reads and sets: ReadOnlyArgument asks for the current value, while
    // ApplyOptions passes the value to store.
    r.randomEvents = static_cast<uint8_t>(RandomEventsEnabled(ReadOnlyArgument));
    r.galaxyShape = static_cast<uint8_t>(GalaxyShape);
    r.mainView = static_cast<uint8_t>(MainViewSetting);
    r.opponentAdvantage = static_cast<uint8_t>(OpponentAdvantage);
    r.researchPace = ResearchPace;
    r.noRandomEvents = NoRandomEvents;
    std::memcpy(r.reservedSetup, ReservedSetupBytes, sizeof r.reservedSetup);
    r.controlLevel = ControlLevel;
    r.opaqueButtons = static_cast<uint8_t>(OpaqueButtons);
    r.hoverMenus = HoverMenus;
    // A level of -1 is stored as the byte 255. ApplyOptions finds 255 & 3 = 3, which is not 0, and
    // casts 255 back to -1.
    r.manualControl = static_cast<uint8_t>(ManualControlLevel);
    r.dragFollowsMouse = DragFollowsMouse;
    r.automations = DefaultAutomations;
    std::memcpy(r.reservedOptions, ReservedOptionBytes, sizeof r.reservedOptions);
    r.challengingPirates = static_cast<uint8_t>(ChallengingPirates);
    r.skin = static_cast<uint8_t>(GetInterfaceSkin());
    r.shipNames = static_cast<uint8_t>(ShipNameCategory);
    r.musicVolume = MusicVolume;
    r.fxVolume = FxVolume;
    r.floatingText = FloatingTextHidden;
    r.softwareMusic = SoftwareMusicPlayback;
    r.randomEventsAgain = r.randomEvents;
    r.excludeJumpTechs = static_cast<uint8_t>(ExcludeJumpTechs);
    return r;
}

// A byte that must lie within lo..hi; anything else takes the fallback and marks the file damaged.
int32_t Ranged(uint8_t v, int32_t fallback, int32_t lo, int32_t hi, bool* damaged) {
    if (v >= lo && v <= hi) return v;
    *damaged = true;
    return fallback;
}

// Puts a record read from the file into effect, in the order the setters rely on; out-of-range
// values take their defaults and mark the file damaged.
void ApplyOptions(OptionsRecord& r, bool* damaged) {
    if (r.hasRaceNames) {
        // A field without its terminator would run into the next one wherever it is printed.
        for (int32_t i = 0; i < RaceNameFieldCount; ++i) {
            // The search stops at the field's own size, so it finds a terminator inside this field
            // or none at all.
            if (std::memchr(r.raceNames[i], '\0', RaceNameFieldSize)) continue;
            *damaged = true;
            // Clearing first and copying at most RaceNameFieldSize - 1 characters leaves the last
            // byte zero; strncpy adds no terminator when the source fills its limit.
            std::memset(r.raceNames[i], 0, RaceNameFieldSize);
            std::strncpy(r.raceNames[i], DefaultRaceName(i), RaceNameFieldSize - 1);
        }
        SetRaceNames(r.raceNames, 1);
        KeepSavedRaceNames(r.raceNames);
    }
    if (r.hasColour) {
        // Zero is accepted without being a player colour. The test uses all 32 bits before the
        // cast to 16, so 0x10000 is judged as itself and not as the 0 it would be cut down to.
        if (r.colour == 0 || IsPlayerColour(r.colour)) PlayerColourChoice = static_cast<uint16_t>(r.colour);
        else *damaged = true;
    }
    AssignPlayerColours(0);
    // The face and the icon set wrap round instead of counting as damage: a stored value equal to
    // FaceChoices becomes 0.
    FaceChoice = static_cast<int16_t>(r.face % FaceChoices);
    ShipIconChoice = static_cast<int16_t>(r.shipIcons % ShipIconSetCount());
    // Turns any non-zero byte into 1, so the setter receives plain 0 or 1 flags.
    for (uint8_t& style : r.styles) style = style != 0;
    SetAllowedSpeakerStyles(r.styles);
    const int32_t style = r.speakingStyle;
    // The choice is an index into AllowedSpeakerStyles, so it is checked after
    // SetAllowedSpeakerStyles has taken the flags from this same file. An index past the end
    // becomes 0.
    SpeakingStyleChoice = static_cast<int8_t>(style < static_cast<int32_t>(AllowedSpeakerStyles.size()) ? style : 0);
    // Compares the stored index with the one that took effect; a difference means it was replaced
    // above.
    if (style != SpeakingStyleChoice) *damaged = true;
    GameSpeakerStyle = SpeakingStyleChoice;
    PlanetKillersAllowed = static_cast<int8_t>(r.planetKillers);
    SetComputerSkill(Ranged(r.skill, 0, 0, 4, damaged));
    WeaponsHeadstart = static_cast<int8_t>(Ranged(r.weapons, 0, 0, WeaponFamilies - 1, damaged));
    TechnologyHeadstart = static_cast<int8_t>(Ranged(r.technology, 0, 0, TechnologyCategories - 1, damaged));
    ComputerWeaponsHeadstart = static_cast<int8_t>(Ranged(r.computerWeapons, 0, 0, 1, damaged));
    ComputerTechnologyHeadstart = static_cast<int8_t>(Ranged(r.computerTechnology, 0, 0, 1, damaged));
    ChosenAdvantage = static_cast<int8_t>(Ranged(r.advantage, 0, 0, Advantages - 1, damaged));
    ShowPointer(r.softwarePointer);
    // The volumes change just the percentages here. LoadOptions calls LoadSounds afterwards to
    // turn them into levels and switch sound on or off.
    OverallVolume = static_cast<uint8_t>(Ranged(r.overallVolume, 100, 0, 100, damaged));
    AmbientVolume = static_cast<uint8_t>(Ranged(r.ambientVolume, 100, 0, 100, damaged));
    UpdateNewGameLabels();
    SetChoiceIndex(GetCivilizationsChoice(), Ranged(r.civilizations, 0, 0, CivilizationChoices - 1, damaged));
    SetChoiceIndex(GetAgesChoice(), Ranged(r.ages, 0, 0, AgesChoices - 1, damaged));
    SetChoiceIndex(GetStarCountChoice(), Ranged(r.stars, 0, 0, StarCountChoices - 1, damaged));
    TipsOption = r.tips;
    RandomEventsEnabled(r.randomEvents);
    GalaxyShape = static_cast<int8_t>(Ranged(r.galaxyShape, 3, 0, GalaxyShapes - 1, damaged));
    MainViewSetting = r.mainView;
    // This field and the next are replaced silently: an opponentAdvantage of 7 becomes 0 and a
    // researchPace of 0 becomes 1, yet the file still counts as undamaged.
    OpponentAdvantage = static_cast<int8_t>(r.opponentAdvantage > 1 ? 0 : r.opponentAdvantage);
    ResearchPace = static_cast<uint8_t>(r.researchPace == 1 || r.researchPace == 2 ? r.researchPace : 1);
    NoRandomEvents = r.noRandomEvents;
    std::memcpy(ReservedSetupBytes, r.reservedSetup, sizeof r.reservedSetup);
    ControlLevel = r.controlLevel;
    // Opaque buttons are not applied: the first frame turns them on whatever was saved.
    HoverMenus = r.hoverMenus;
    // The low two bits decide: 0 or 4 gives -1, while 1, 2 or 3 is kept as it is.
    ManualControlLevel = static_cast<int8_t>((r.manualControl & 3) == 0 ? -1 : r.manualControl);
    DragFollowsMouse = r.dragFollowsMouse;
    // A file that ends before this field leaves the current automations in force instead of
    // switching them all off.
    if (r.hasAutomations) DefaultAutomations = r.automations;
    std::memcpy(ReservedOptionBytes, r.reservedOptions, sizeof r.reservedOptions);
    ChallengingPirates = static_cast<int8_t>(r.challengingPirates);
    SetInterfaceSkin(r.skin);
    ShipNameCategory = static_cast<int16_t>(Ranged(r.shipNames, 0, 0, ShipNameCategoryLabels - 1, damaged));
    MusicVolume = static_cast<uint8_t>(Ranged(r.musicVolume, 100, 0, 100, damaged));
    FxVolume = static_cast<uint8_t>(Ranged(r.fxVolume, 100, 0, 100, damaged));
    FloatingTextHidden = r.floatingText;
    SoftwareMusicPlayback = r.softwareMusic;
    // The later copy of the random-events setting wins; a file without it keeps the first copy.
    if (r.hasRandomEventsAgain) RandomEventsEnabled(r.randomEventsAgain);
    ExcludeJumpTechs = static_cast<int8_t>(r.excludeJumpTechs);
}

// Bytes of the file read at most: the version and the record (a longer file's rest is ignored).
constexpr size_t OptionsReadLimit = 4096;

// Replaces any progress text, so a failed save never looks like a finished one.
void ReportSaveFailure(const char* action) {
    TextBoxTimeout = 0;
    InfoMessage("Unable to %s Global Options file: options.dat", action);
}

}  // namespace

// Adds a slash unless the folder already ends in one, so "/opt/game" and "/opt/game/" both give
// "/opt/game/data". The empty test comes first because back() on an empty string is undefined.
std::string InstallSubfolder(const char* name) {
    const bool separator = !InstallFolder.empty() && InstallFolder.back() == '/';
    return InstallFolder + (separator ? "" : "/") + name;
}

std::string OptionsPath() { return InstallSubfolder("data/options.dat"); }

// The error_code overloads do not throw, and a folder that already exists is no error. A failure
// is not reported here; SaveOptions notices it when the file cannot be opened.
void EnsureGameFolders() {
    std::error_code error;
    std::filesystem::create_directories(InstallSubfolder("data"), error);
    std::filesystem::create_directories(InstallSubfolder("games"), error);
}

void RemoveStrayTemporaries() {
    // A write cut short (the program killed mid-save) leaves its temporary beside the file it
    // would have replaced; the file itself is whole, so the temporary only clutters the folder.
    const std::pair<const char*, const char*> kinds[] = {{"games", ".sav.tmp"}, {"data", ".dat.tmp"}};
    for (const auto& [folder, ending] : kinds) {
        std::error_code error;
        // A folder that is missing or unreadable sets error, which ends the loop before its first
        // pass.
        std::filesystem::directory_iterator it(InstallSubfolder(folder), error);
        // The iterator advances through increment(error), not ++, so a failure part-way ends the
        // walk instead of throwing.
        for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            const size_t n = std::strlen(ending);
            // The name must be longer than the ending, which also keeps the subtraction from
            // wrapping. For "slot.sav.tmp" (12 characters) and ".sav.tmp" (8) the comparison
            // starts at position 4. Directories with such a name are left alone.
            if (name.size() > n && name.compare(name.size() - n, n, ending) == 0 && it->is_regular_file(error)) {
                std::error_code ignored;
                // A file that cannot be removed stays where it is, and the walk goes on to the
                // next entry.
                std::filesystem::remove(it->path(), ignored);
            }
        }
    }
}

bool ReadOptions(FILE* file) {
    std::vector<uint8_t> bytes(OptionsReadLimit);
    // Shrinks the buffer to the bytes actually read, so the reader's length checks see the real
    // end of the file and not the zero padding.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    FieldReader io(bytes);
    uint8_t version = 0;
    // An empty file has no version byte and counts as damaged.
    if (!Optional(io, version)) return false;
    // Returns true because another version is not damage: no setting is touched and no message
    // appears.
    if (version != OptionsVersion) return true;
    OptionsRecord record;
    Fields(io, record);
    // Starts from the reader's verdict, and ApplyOptions can just add to it. A short file is still
    // applied, with defaults for what it lacks.
    bool damaged = io.Failed();
    ApplyOptions(record, &damaged);
    return !damaged;
}

// A file that cannot be opened is not reported; the settings in memory stay.
void LoadOptions() {
    if (FILE* const file = std::fopen(OptionsPath().c_str(), "rb")) {
        // Here sound means that the file was intact; it has nothing to do with audio.
        const bool sound = ReadOptions(file);
        std::fclose(file);
        if (!sound) {
            TextBoxTimeout = 0;
            InfoMessage("%s", OptionsCorruptText);
        }
    }
    // Runs whether or not a file was read, so the volumes in memory take effect in either case.
    LoadSounds();
}

// Failures are reported here even when silent is set, so callers need not show a message of their
// own.
bool SaveOptions(int32_t silent) {
    // Comes before the open, which would fail in a folder that does not exist.
    EnsureGameFolders();
    AtomicFile target(OptionsPath());
    FILE* const file = target.Open();
    if (!file) {
        ReportSaveFailure("open");
        return false;
    }
    // The progress text waits until the file is open, so a failed open shows its error alone.
    if (!silent) {
        ShowTextBox("Saving settings ...", "");
        SetTextBoxText(nullptr, nullptr);
        TextBoxTimeout = 10;
        PlayGameSound(SoundSave);
    }

    FieldWriter out(file);
    uint8_t version = OptionsVersion;
    out.Field(version);
    OptionsRecord record = GatherOptions();
    Fields(out, record);

    // Commit is told whether the writes succeeded, so that a half-written temporary does not
    // replace the good file.
    if (!target.Commit(!out.Failed())) {
        ReportSaveFailure("write");
        return false;
    }
    // Reached after a successful commit, so the kept names match what is now on disk.
    KeepSavedRaceNames(record.raceNames);
    return true;
}

void GetSavedRaceNames(RaceNameBlock& out) {
    if (gHaveSavedRaceNames) {
        std::memcpy(out, gSavedRaceNames, sizeof gSavedRaceNames);
        return;
    }
    // Same clear-and-copy as in ApplyOptions: each field ends up terminated and padded with zeros.
    for (int32_t i = 0; i < RaceNameFieldCount; ++i) {
        std::memset(out[i], 0, RaceNameFieldSize);
        std::strncpy(out[i], DefaultRaceName(i), RaceNameFieldSize - 1);
    }
}

// The result of SaveOptions can be ignored because it reports its own failures; passing 0 shows
// the progress text and plays the save sound.
uint32_t SaveDefaultsHandler::OnEvent(Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) ShowHelpText(SaveDefaultsHelp);
    else SaveOptions(0);
    return 0;
}
