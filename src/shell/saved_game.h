// Saved games: "/games/<name>.sav" under the installation folder, a header of new-game settings
// and the galaxy seed followed by the 18 blocks the modules write in one fixed order. Saving
// replaces the file atomically; loading checks the whole header before the running game is
// reset and brings that game back when a block is refused. The Save and Load popups, the quick
// save key and the autosave call it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "galaxy/race_names.h"
#include "players/speaker_styles.h"

class FieldReader;
class FieldWriter;

constexpr uint32_t SaveFileMagic = 2001;
// 8: the relations carry the personality word; 9: the world governors their training mix.
constexpr uint32_t SaveFileVersion = 9;
constexpr int32_t SaveHeaderReservedBytes = 96;
constexpr int32_t SaveBlockCount = 18;
// After the last block: the generator's 16 bits (older saves end without them).
constexpr size_t SaveGeneratorBytes = 2;

constexpr const char* SaveUnknownOriginText = "Invalid SAV file (unknown origin)";
constexpr const char* SaveOutdatedText = "Invalid SAV file (outdated version)";
constexpr const char* SaveCorruptText = "Corrupted save file, should delete";
constexpr const char* SaveOpenFailedText = "Unable to open Save Game file";
constexpr const char* SaveWriteFailedText = "Unable to write Save Game file";

// Kept from a load to the next save; zero in a game that was never loaded.
extern uint8_t SaveHeaderReserved[SaveHeaderReservedBytes];
// The header's later-age flag as last read; nothing else uses it.
extern uint16_t SaveLaterAgeFlag;
// Set while a load runs.
extern uint8_t LoadingGame;
// Tests make the n-th write step of a save fail (0 the open, then each write, then the commit);
// -1 in the game.
extern int32_t SaveWriteFaultAt;

// The header as it lies in the file.
struct SaveHeader {
    uint32_t magic = SaveFileMagic;
    uint32_t version = SaveFileVersion;
    uint8_t reserved[SaveHeaderReservedBytes] = {};
    uint32_t laterAge = 0;
    RaceNameBlock raceNames = {};
    uint32_t playerColour = 0;
    uint8_t face = 0;
    uint8_t shipIcons = 0;
    uint8_t styles[SpeakerStyleCount] = {};
    uint8_t speakingStyle = 0;
    uint8_t planetKillers = 0;
    uint8_t weaponsHeadstart = 0;
    uint8_t technologyHeadstart = 0;
    uint8_t computerWeaponsHeadstart = 0;
    uint8_t computerTechnologyHeadstart = 0;
    uint8_t chosenAdvantage = 0;
    uint8_t opponentAdvantage = 0;
    uint8_t noRandomEvents = 0;
    uint8_t reservedSettings[2] = {};
    uint8_t excludeJumpTechs = 0;
    uint8_t computerSkill = 0;
    uint8_t challengingPirates = 0;
    uint8_t civilizations = 0;
    uint8_t stars = 0;
    uint8_t ages = 0;
    uint32_t galaxySeed = 0;
    uint8_t galaxyShape = 0;
};

// One row of the block table: the module's writer and its reader (false refuses the file).
struct SaveBlock {
    int32_t number;
    const char* name;
    void (*save)(FieldWriter& io);
    bool (*load)(FieldReader& io);
};
extern const SaveBlock SaveBlocks[SaveBlockCount];

// Longest name a saved game may have; the Save popup's typed names are far shorter.
constexpr size_t SaveNameMaxLength = 200;
// A name that stays one file inside the games folder: not empty, bounded, no path separator,
// no "..", no leading dot and no control character.
bool IsSafeSaveName(const std::string& name);
std::string SaveGamePath(const std::string& name);
// Writes the whole file; false (with the error shown) when nothing was replaced. Only a
// successful save sets LastSaveDate and adds the name to SavedGameNames.
bool SaveGame(const std::string& name);
// Saves as SaveGame does without a word to the player, but the file is written on the background
// thread while the game goes on: the bytes are the game as it stands now. False when they could
// not be made (the error shown); else TakeBackgroundSave gives the outcome.
bool StartBackgroundSave(const std::string& name);
enum class BackgroundSave { None, Writing, Saved, Failed };
// The game counts as saved at once (LastSaveDate). The outcome of the background save, once,
// with the date it was made at: Saved has listed the name as SaveGame does, Failed has shown
// SaveGame's error and put LastSaveDate back. With wait it waits for the write to end; without,
// it is Writing until then.
BackgroundSave TakeBackgroundSave(bool wait, uint32_t* date);
// False when the file is missing (nothing happens) or refused (the game as it was, the error
// shown).
bool StartLoadGame(const std::string& name);

// The header and the 18 blocks of the running game, as the file holds them.
void WriteSavedGame(FieldWriter& io);
// The room the next save's bytes are made in (see FieldWriter): a little more than the last took.
size_t ExpectedSaveBytes();
// Reads and checks the header; null message when it is sound, else the game's message for it.
const char* ReadSaveHeader(FieldReader& io, SaveHeader* header);
// Resets the game and rebuilds it from a checked header and the blocks that follow it.
bool RebuildFromSave(const SaveHeader& header, FieldReader& io);
