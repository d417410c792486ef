// The settings file "/data/options.dat" under the installation folder: the player's defaults for
// race names, new-game choices, interface options, volumes and automations, read at start-up and
// by Load Defaults, written by Make Defaults. A damaged file is reported and the game goes on.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "galaxy/race_names.h"
#include "ui/button_handler.h"

constexpr uint8_t OptionsVersion = 234;
constexpr const char* OptionsCorruptText = "Corrupted options data file (options.dat), should delete";

// Two bytes of the file that nothing else uses; written back as read.
extern uint8_t ReservedOptionBytes[2];

// The installation folder's subfolder (e.g. "data/"), and the settings file's path.
std::string InstallSubfolder(const char* name);
std::string OptionsPath();
// Creates the "data/" and "games/" folders when they are missing.
void EnsureGameFolders();
// At start: the temporaries of writes cut short, in "games/" and "data/", go.
void RemoveStrayTemporaries();

// Reads the settings from the file's position: false when the file was short or held a value
// out of range (those fields took their defaults). Another version byte keeps every setting.
bool ReadOptions(FILE* file);
// Reads the file when it exists and carries the version byte; fields it lacks or holds out of
// range take their defaults. Then applies the sound settings.
void LoadOptions();
// Writes the file atomically; silent 0 shows the progress text. False when nothing was written.
bool SaveOptions(int32_t silent);
// The race names the settings file holds, as last read or written; the built-in names while no
// file has been read or written. "Reset to Saved Defaults" puts them back.
void GetSavedRaceNames(RaceNameBlock& out);

// The Game Options page's "Make Defaults" button: a click saves, Shift+click shows its help.
class SaveDefaultsHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};
extern SaveDefaultsHandler TheSaveDefaultsHandler;
