/*
 * Holds the identity and environment choices of a new game and can record and put back the whole
 * set of settings. One template, SetupFields, walks the settings for both directions, so the
 * written and the read order cannot drift apart. The record lives in gSnapshot, which a restore
 * leaves in place, so it can be applied again.
 */
#include "shell/new_game_settings.h"

#include <cstring>
#include <vector>

#include "engine/field_io.h"
#include "galaxy/race_names.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/new_game_setup.h"
#include "shell/random_events.h"

int16_t FaceChoice = 0;
int16_t ShipIconChoice = 0;
int16_t ShipNameCategory = 0;
int8_t PlanetKillersAllowed = 1;
int8_t ChallengingPirates = 0;
int8_t ExcludeJumpTechs = 0;
uint8_t ReservedSetupBytes[2] = {};
int8_t GameSpeakerStyle = 0;

namespace {

// A value the game keeps behind a getter and a setter: written from the getter, read into a
// local and handed to the setter.
template <class Io, class T, class Get, class Set>
void Through(Io& io, Get get, Set set) {
    T value = static_cast<T>(get());
    io.Field(value);
    // The setter runs only on reading, so taking a snapshot changes no setting.
    if (Io::kReading) set(value);
}

// Every new-game setting, in the order a restore must apply them (the speaking style after the
// allowed styles it indexes).
template <class Io>
void SetupFields(Io& io) {
    for (int32_t dark = 0; dark < 2; ++dark) {
        uint16_t colours[PlayerColourChoices] = {};
        if (!Io::kReading) GetPlayerColourTable(colours, dark);
        FieldArray(io, colours);
        if (Io::kReading) SetPlayerColourTable(colours, dark);
    }
    io.Field(PlayerColourChoice);
    // These three are stored as button positions. A button not yet created is recorded as 0 and
    // ignores the restore.
    for (const auto choice : {GetAgesChoice(), GetCivilizationsChoice(), GetStarCountChoice()})
        Through<Io, int32_t>(
            io, [&] { return ChoiceIndex(choice); }, [&](int32_t v) { SetChoiceIndex(choice, v); });
    Through<Io, int32_t>(
        io, [] { return ComputerSkillTier(1); }, [](int32_t v) { SetComputerSkill(v); });
    io.Field(ChallengingPirates);
    io.Field(FaceChoice);
    io.Field(ShipIconChoice);
    io.Field(ShipNameCategory);
    io.Field(PlanetKillersAllowed);
    io.Field(WeaponsHeadstart);
    io.Field(TechnologyHeadstart);
    io.Field(ComputerWeaponsHeadstart);
    io.Field(ComputerTechnologyHeadstart);
    io.Field(ChosenAdvantage);
    io.Field(OpponentAdvantage);
    io.Field(GalaxyShape);
    io.Field(NoRandomEvents);
    FieldArray(io, ReservedSetupBytes);
    RaceNameBlock names = {};
    if (!Io::kReading) std::memcpy(names, RaceNameTable, sizeof names);
    io.Raw(names, sizeof names);
    if (Io::kReading) SetRaceNames(names, 0);
    // Read after SetRaceNames, so the recorded flag has the last word over anything that call
    // does.
    io.Field(RaceNamesCustomised);
    uint32_t styles = static_cast<uint32_t>(AllowedSpeakerStyles.size());
    io.Field(styles);
    // The count is checked before it sizes the list; a larger one ends the walk, leaving the
    // styles and the two settings after them as they were.
    if (!io.Check(styles <= SpeakerStyleCount)) return;
    AllowedSpeakerStyles.resize(styles);
    io.Raw(AllowedSpeakerStyles.data(), styles);
    io.Field(SpeakingStyleChoice);
    io.Field(ExcludeJumpTechs);
}

std::vector<uint8_t> gSnapshot;

}  // namespace

void SnapshotSetupSettings() {
    gSnapshot.clear();
    FieldWriter io(&gSnapshot);
    SetupFields(io);
}

void RestoreSetupSettings() {
    // Without an earlier snapshot a restore does nothing.
    if (gSnapshot.empty()) return;
    FieldReader io(gSnapshot);
    SetupFields(io);
}
