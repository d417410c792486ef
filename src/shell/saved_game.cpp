#include "shell/saved_game.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "combat/shots_block.h"
#include "engine/background_work.h"
#include "engine/binary_io.h"
#include "engine/display.h"
#include "engine/field_io.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/colony_ship.h"
#include "galaxy/freighter.h"
#include "galaxy/galaxy_blocks.h"
#include "galaxy/galaxy_list_blocks.h"
#include "galaxy/object_save.h"
#include "galaxy/ship_icons.h"
#include "players/finance_report.h"
#include "players/pirate_raids.h"
#include "players/player_blocks.h"
#include "players/player_colours.h"
#include "players/player_save.h"
#include "players/players.h"
#include "screens/bridge_blocks.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_globals_block.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/random_events.h"
#include "shell/settings_file.h"
#include "shell/sound_table.h"
#include "technology/technology_blocks.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

uint8_t SaveHeaderReserved[SaveHeaderReservedBytes] = {};
uint16_t SaveLaterAgeFlag = 0;
uint8_t LoadingGame = 0;
int32_t SaveWriteFaultAt = -1;

const SaveBlock SaveBlocks[SaveBlockCount] = {
    {1, "planet records", SavePlanetRecords, LoadPlanetRecords},
    {2, "space objects", SaveAllSpaceObjects, LoadAllSpaceObjects},
    {3, "debris", SaveDebrisList, LoadDebrisList},
    {4, "beacons", SaveBeaconList, LoadBeaconList},
    {5, "game globals", SaveGameGlobals, LoadGameGlobals},
    {6, "race profiles", RaceProfilesSave, RaceProfilesLoad},
    {7, "players", SavePlayers, LoadPlayers},
    {8, "pirate raids", SavePirateRaids, LoadPirateRaids},
    {9, "star systems", SaveStarSystems, LoadStarSystems},
    {10, "shots", SaveShots, LoadShots},
    {11, "component flag", SaveComponentGlobalFlag, LoadComponentGlobalFlag},
    {12, "wormholes", SaveWormholeList, LoadWormholeList},
    {13, "conversation", SaveConversation, LoadConversation},
    {14, "communications", SaveComms, LoadComms},
    {15, "destination cache", SaveDestinationCacheKey, LoadDestinationCacheKey},
    {16, "bridge", SaveBridgeState, LoadBridgeState},
    {17, "star map", SaveStarMap, LoadStarMap},
    {18, "discovery stamps", SaveTechDiscoveryStamps, LoadTechDiscoveryStamps},
};

namespace {

constexpr size_t WriteChunkBytes = 4096;
constexpr size_t WriteBufferBytes = 65536;
constexpr const char* AutosaveName = "Autosave";
// The last save's size: the next one is made in room for a little more, so it is not copied
// as it grows.
size_t gLastSaveBytes = 0;

// The background save in hand: the state is set by the writer's thread when its write ends.
struct BackgroundSaveInHand {
    std::atomic<BackgroundSave> state{BackgroundSave::None};
    uint32_t date = 0;
    uint32_t previousSaveDate = 0;
    std::string name;
};
BackgroundSaveInHand gBackground;

template <class Io>
void HeaderFields(Io& io, SaveHeader& h) {
    io.Field(h.magic);
    io.Field(h.version);
    io.Raw(h.reserved, sizeof h.reserved);
    io.Field(h.laterAge);
    io.Raw(h.raceNames, sizeof h.raceNames);
    io.Field(h.playerColour);
    io.Field(h.face);
    io.Field(h.shipIcons);
    for (uint8_t& style : h.styles) io.Field(style);
    io.Field(h.speakingStyle);
    io.Field(h.planetKillers);
    io.Field(h.weaponsHeadstart);
    io.Field(h.technologyHeadstart);
    io.Field(h.computerWeaponsHeadstart);
    io.Field(h.computerTechnologyHeadstart);
    io.Field(h.chosenAdvantage);
    io.Field(h.opponentAdvantage);
    io.Field(h.noRandomEvents);
    io.Raw(h.reservedSettings, sizeof h.reservedSettings);
    io.Field(h.excludeJumpTechs);
    io.Field(h.computerSkill);
    io.Field(h.challengingPirates);
    io.Field(h.civilizations);
    io.Field(h.stars);
    io.Field(h.ages);
    io.Field(h.galaxySeed);
    io.Field(h.galaxyShape);
}

int32_t AllowedStyleCount(const SaveHeader& h) {
    const int32_t allowed = static_cast<int32_t>(
        std::count_if(std::begin(h.styles), std::end(h.styles), [](uint8_t flag) { return flag != 0; }));
    return std::max(allowed, 1);  // style 0 stays allowed when none is
}

bool Flag(uint8_t v) { return v <= 1; }

// The settings the game indexes or branches on; face and ship icons are taken modulo their
// counts instead, the colour and the later-age flag as they come.
bool HeaderInRange(const SaveHeader& h) {
    return std::all_of(std::begin(h.styles), std::end(h.styles), Flag) && h.speakingStyle < AllowedStyleCount(h) &&
           Flag(h.planetKillers) && h.weaponsHeadstart < WeaponFamilies &&
           h.technologyHeadstart < TechnologyCategories && Flag(h.computerWeaponsHeadstart) &&
           Flag(h.computerTechnologyHeadstart) && h.chosenAdvantage < Advantages && Flag(h.opponentAdvantage) &&
           Flag(h.noRandomEvents) && Flag(h.excludeJumpTechs) && h.computerSkill <= 4 && Flag(h.challengingPirates) &&
           h.civilizations < CivilizationChoices && h.stars < StarCountChoices && h.galaxyShape < GalaxyShapes;
}

SaveHeader CollectHeader() {
    SaveHeader h;
    std::memcpy(h.reserved, SaveHeaderReserved, sizeof h.reserved);
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (const Player* const player = GetPlayer(id); player && player->age >= 2) h.laterAge = 1;
    for (int32_t race = 0; race < RaceCount; ++race) {
        std::memcpy(h.raceNames[2 * race], GetRaceName(race, 0), RaceNameFieldSize);
        std::memcpy(h.raceNames[2 * race + 1], GetRaceName(race, 1), RaceNameFieldSize);
    }
    h.playerColour = PlayerColour(1, -1);
    h.face = static_cast<uint8_t>(FaceChoice);
    h.shipIcons = static_cast<uint8_t>(ShipIconChoice);
    for (int32_t s = 0; s < SpeakerStyleCount; ++s) h.styles[s] = IsSpeakerStyleAllowed(s) ? 1 : 0;
    h.speakingStyle = static_cast<uint8_t>(SpeakingStyleChoice);
    h.planetKillers = static_cast<uint8_t>(PlanetKillersAllowed);
    h.weaponsHeadstart = static_cast<uint8_t>(WeaponsHeadstart);
    h.technologyHeadstart = static_cast<uint8_t>(TechnologyHeadstart);
    h.computerWeaponsHeadstart = static_cast<uint8_t>(ComputerWeaponsHeadstart);
    h.computerTechnologyHeadstart = static_cast<uint8_t>(ComputerTechnologyHeadstart);
    h.chosenAdvantage = static_cast<uint8_t>(ChosenAdvantage);
    h.opponentAdvantage = static_cast<uint8_t>(OpponentAdvantage);
    h.noRandomEvents = RandomEventsEnabled(-99) ? 0 : 1;
    std::memcpy(h.reservedSettings, ReservedSetupBytes, sizeof h.reservedSettings);
    h.excludeJumpTechs = static_cast<uint8_t>(ExcludeJumpTechs);
    h.computerSkill = static_cast<uint8_t>(ComputerSkillTier(1));
    h.challengingPirates = static_cast<uint8_t>(ChallengingPirates);
    h.civilizations = static_cast<uint8_t>(ChoiceIndex(GetCivilizationsChoice()));
    h.stars = static_cast<uint8_t>(ChoiceIndex(GetStarCountChoice()));
    h.ages = static_cast<uint8_t>(ChoiceIndex(GetAgesChoice()));
    h.galaxySeed = GalaxySeed;
    h.galaxyShape = static_cast<uint8_t>(GalaxyShape);
    return h;
}

void ApplyHeader(const SaveHeader& h) {
    std::memcpy(SaveHeaderReserved, h.reserved, sizeof SaveHeaderReserved);
    SaveLaterAgeFlag = static_cast<uint16_t>(h.laterAge);
    SetRaceNames(h.raceNames, 1);  // every field gets its terminator
    PlayerColourChoice = static_cast<uint16_t>(h.playerColour);
    FaceChoice = static_cast<int16_t>(h.face % FaceChoices);
    ShipIconChoice = static_cast<int16_t>(h.shipIcons % ShipIconSetCount());
    SetAllowedSpeakerStyles(h.styles);
    SpeakingStyleChoice = static_cast<int8_t>(h.speakingStyle);
    GameSpeakerStyle = SpeakingStyleChoice;
    PlanetKillersAllowed = static_cast<int8_t>(h.planetKillers);
    WeaponsHeadstart = static_cast<int8_t>(h.weaponsHeadstart);
    TechnologyHeadstart = static_cast<int8_t>(h.technologyHeadstart);
    ComputerWeaponsHeadstart = static_cast<int8_t>(h.computerWeaponsHeadstart);
    ComputerTechnologyHeadstart = static_cast<int8_t>(h.computerTechnologyHeadstart);
    ChosenAdvantage = static_cast<int8_t>(h.chosenAdvantage);
    OpponentAdvantage = static_cast<int8_t>(h.opponentAdvantage);
    NoRandomEvents = h.noRandomEvents;
    RandomEventsEnabled(h.noRandomEvents ? 0 : 1);
    std::memcpy(ReservedSetupBytes, h.reservedSettings, sizeof ReservedSetupBytes);
    ExcludeJumpTechs = static_cast<int8_t>(h.excludeJumpTechs);
    SetComputerSkill(h.computerSkill);
    ChallengingPirates = static_cast<int8_t>(h.challengingPirates);
    UpdateNewGameLabels();
    SetChoiceIndex(GetCivilizationsChoice(), h.civilizations);
    SetChoiceIndex(GetStarCountChoice(), h.stars);
    SetChoiceIndex(GetAgesChoice(), h.ages < AgesChoices ? h.ages : 0);
    GalaxySeed = h.galaxySeed;
    GalaxyShape = static_cast<int8_t>(h.galaxyShape);
}

// Open, every chunk and the commit are the steps a test can make fail.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    int32_t step = 0;
    const auto stepFails = [&step] { return step++ == SaveWriteFaultAt; };
    // The chunks pass through one large buffer, a few writes to the file in place of one each.
    // It goes after the file's close, so it is made first.
    std::vector<char> buffer(WriteBufferBytes);
    AtomicFile target(path);
    if (stepFails() || !target.Open()) return false;
    FILE* const file = target.Open();
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    bool ok = true;
    for (size_t at = 0; at < bytes.size() && ok; at += WriteChunkBytes) {
        const size_t n = std::min(WriteChunkBytes, bytes.size() - at);
        ok = !stepFails() && std::fwrite(bytes.data() + at, 1, n, file) == n;
    }
    if (stepFails()) ok = false;
    return target.Commit(ok);
}

// The whole file in memory; false when a block could not be written.
bool MakeSaveBytes(std::vector<uint8_t>* bytes) {
    FieldWriter io(bytes, ExpectedSaveBytes());
    WriteSavedGame(io);
    io.Finish();
    return !io.Failed();
}

void ShowSaveError(const char* text) {
    TextBoxTimeout = 0;
    InfoMessage("%s", text);
}

bool IsPlainName(const std::string& name) { return IsSafeSaveName(name); }

bool ReadBlocks(FieldReader& io) {
    bool objectsRead = false;
    for (const SaveBlock& block : SaveBlocks) {
        if (!block.load(io) || io.Failed()) {
            // The objects block 2 made and no later block filed yet go with the refused game.
            if (objectsRead) AdoptUnownedObjects();
            return false;
        }
        objectsRead = objectsRead || block.number == 2;
    }
    return true;
}

}  // namespace

bool IsSafeSaveName(const std::string& name) {
    if (name.empty() || name.size() > SaveNameMaxLength || name[0] == '.') return false;
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string SaveGamePath(const std::string& name) { return InstallSubfolder("games/") + name + ".sav"; }

size_t ExpectedSaveBytes() { return gLastSaveBytes + gLastSaveBytes / 8; }

void WriteSavedGame(FieldWriter& io) {
    const size_t start = io.Written();
    SaveHeader header = CollectHeader();
    HeaderFields(io, header);
    for (const SaveBlock& block : SaveBlocks) block.save(io);
    // The generator goes last: the galaxy regenerated from its seed leaves it elsewhere, and a
    // loaded game must draw on as the saved one would have. Older saves end before it.
    uint16_t generator = static_cast<uint16_t>(RandomSeed & 0xFFFFu);
    io.Field(generator);
    gLastSaveBytes = io.Written() - start;
}

const char* ReadSaveHeader(FieldReader& io, SaveHeader* header) {
    HeaderFields(io, *header);
    if (io.Position() >= 4 && header->magic != SaveFileMagic) return SaveUnknownOriginText;
    if (io.Position() >= 8 && header->version != SaveFileVersion) return SaveOutdatedText;
    if (io.Failed() || !HeaderInRange(*header)) return SaveCorruptText;
    return nullptr;
}

bool RebuildFromSave(const SaveHeader& header, FieldReader& io) {
    ResetForNewGame();
    DeleteAllPlayers();
    ClearPirateRaids();
    ApplyHeader(header);
    // The galaxy comes back from the seed and the set-up; the blocks hold what changed since.
    // Its picture is drawn as a new game's is, over the star-field background.
    GenerateGalaxy(GalaxyBackground());
    // The loaded civilian ships sit in their pools until the whole file is taken, so a refused
    // file's ships go with the pools at the reset.
    if (!ReadBlocks(io) || !CheckLoadedObjectOwners()) return false;
    uint16_t generator = 0;
    const bool generatorSaved = io.Remaining() >= SaveGeneratorBytes;
    if (generatorSaved) io.Field(generator);
    if (!SettleLoadedColonyShips() || !SettleLoadedFreighters()) return false;
    // Last, so that nothing the rebuild draws moves it on.
    if (generatorSaved) SetRandomSeed(generator);
    // As the game stood when saved: starting until its first date unit has passed, whatever the
    // game played before the load had come to.
    GameStarting = GetCurrentDate() == 0 ? 1 : 0;
    SkipCleanupOnce = 1;
    // The game as loaded is the one on disk: no autosave for 300 units, no offer to save it unchanged.
    LastSaveDate = GetCurrentDate();
    // The year's tallies are not saved: the report comes back without its table.
    BuildFinanceReport(FinanceNoTable, 0, 0, 0, 0, 0, 0);
    return true;
}

bool SaveGame(const std::string& name) {
    // An autosave still being written ends first: this save may replace the same file.
    SettleAutosave(true);
    if (!IsPlainName(name)) {
        ShowSaveError(SaveOpenFailedText);
        return false;
    }
    EnsureGameFolders();
    const bool autosave = name == AutosaveName;
    if (!autosave) {
        ShowTextBox("Saving game ...", "");
        SetTextBoxText(nullptr, nullptr);
        PlayGameSound(SoundSave);
        TextBoxTimeout = 10;
    }
    std::vector<uint8_t> bytes;
    if (!MakeSaveBytes(&bytes) || !WriteFileAtomically(SaveGamePath(name), bytes)) {
        ShowSaveError(SaveWriteFailedText);
        return false;
    }
    LastSaveDate = GetCurrentDate();
    if (std::find(SavedGameNames.begin(), SavedGameNames.end(), name) == SavedGameNames.end())
        SavedGameNames.push_back(name);
    return true;
}

bool StartBackgroundSave(const std::string& name) {
    if (!IsPlainName(name)) {
        ShowSaveError(SaveOpenFailedText);
        return false;
    }
    EnsureGameFolders();
    std::vector<uint8_t> bytes;
    if (!MakeSaveBytes(&bytes)) {
        ShowSaveError(SaveWriteFailedText);
        return false;
    }
    // Counted as saved while the file is written, as the synchronous save would have; a failure
    // puts the last save's date back.
    gBackground.date = GetCurrentDate();
    gBackground.previousSaveDate = LastSaveDate;
    LastSaveDate = gBackground.date;
    gBackground.name = name;
    gBackground.state.store(BackgroundSave::Writing);
    RunInBackground([path = SaveGamePath(name), bytes = std::move(bytes)] {
        const bool ok = WriteFileAtomically(path, bytes);
        gBackground.state.store(ok ? BackgroundSave::Saved : BackgroundSave::Failed);
    });
    return true;
}

BackgroundSave TakeBackgroundSave(bool wait, uint32_t* date) {
    if (gBackground.state.load() == BackgroundSave::None) return BackgroundSave::None;
    if (wait) FinishBackgroundWork();
    const BackgroundSave outcome = gBackground.state.load();
    if (outcome == BackgroundSave::Writing) return outcome;
    gBackground.state.store(BackgroundSave::None);
    if (date) *date = gBackground.date;
    if (outcome == BackgroundSave::Failed) {
        LastSaveDate = gBackground.previousSaveDate;
        ShowSaveError(SaveWriteFailedText);
    } else if (std::find(SavedGameNames.begin(), SavedGameNames.end(), gBackground.name) == SavedGameNames.end()) {
        SavedGameNames.push_back(gBackground.name);
    }
    return outcome;
}

bool StartLoadGame(const std::string& name) {
    // The file may be the one the autosave is writing.
    SettleAutosave(true);
    std::vector<uint8_t> bytes;
    if (!IsPlainName(name) || !ReadWholeFile(SaveGamePath(name), &bytes)) return false;

    FieldReader io(bytes);
    SaveHeader header;
    if (const char* const refused = ReadSaveHeader(io, &header)) {
        ShowSaveError(refused);
        return false;
    }

    // The running game in memory, to come back when a block is refused after the reset.
    std::vector<uint8_t> previous;
    const bool hadGame = IsGameInProgress();
    if (hadGame) {
        FieldWriter snapshot(&previous, ExpectedSaveBytes());
        WriteSavedGame(snapshot);
        snapshot.Finish();
    }

    LoadingGame = 1;
    ShowTextBox("Loading game ...", "");
    SetTextBoxText(nullptr, nullptr);
    TextBoxTimeout = 5;
    Present();

    const bool loaded = RebuildFromSave(header, io);
    if (!loaded) {
        FieldReader back(previous);
        SaveHeader previousHeader;
        if (!hadGame || ReadSaveHeader(back, &previousHeader) || !RebuildFromSave(previousHeader, back))
            ResetForNewGame();
        ShowSaveError(SaveCorruptText);
    }
    // The loaded game's set-up is the one a New Game page open over it puts back when it closes.
    if (loaded) {
        SnapshotSetupSettings();
        RecoverLostView();
    }
    // Still loading while the pages open: the main view waits for the next frame to draw.
    ShowPage(ConsolePageId, -1);
    LoadingGame = 0;
    return loaded;
}
