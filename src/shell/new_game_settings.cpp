#include "shell/new_game_settings.h"

#include <cstring>
#include <vector>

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

struct SetupSnapshot {
    uint16_t colours[PlayerColourChoices] = {};
    uint16_t darkColours[PlayerColourChoices] = {};
    uint16_t colourChoice = 0;
    int32_t ages = 0, civilizations = 0, stars = 0;
    int32_t skill = 0;
    int8_t pirates = 0;
    int16_t face = 0, icons = 0, shipNames = 0;
    int8_t style = 0;
    int8_t killers = 0;
    int8_t weapons = 0, technology = 0, computerWeapons = 0, computerTechnology = 0;
    int8_t advantage = 0, opponentAdvantage = 0;
    int8_t shape = 0;
    uint8_t noRandomEvents = 0;
    uint8_t reserved[2] = {};
    RaceNameBlock raceNames = {};
    uint8_t raceNamesCustomised = 0;
    std::vector<uint8_t> allowedStyles;
    int8_t excludeJump = 0;
};

SetupSnapshot gSnapshot;

}  // namespace

void SnapshotSetupSettings() {
    SetupSnapshot& s = gSnapshot;
    GetPlayerColourTable(s.colours, 0);
    GetPlayerColourTable(s.darkColours, 1);
    s.colourChoice = PlayerColourChoice;
    s.ages = ChoiceIndex(GetAgesChoice());
    s.civilizations = ChoiceIndex(GetCivilizationsChoice());
    s.stars = ChoiceIndex(GetStarCountChoice());
    s.skill = ComputerSkillTier(1);
    s.pirates = ChallengingPirates;
    s.face = FaceChoice;
    s.icons = ShipIconChoice;
    s.style = SpeakingStyleChoice;
    s.shipNames = ShipNameCategory;
    s.killers = PlanetKillersAllowed;
    s.weapons = WeaponsHeadstart;
    s.technology = TechnologyHeadstart;
    s.computerWeapons = ComputerWeaponsHeadstart;
    s.computerTechnology = ComputerTechnologyHeadstart;
    s.advantage = ChosenAdvantage;
    s.opponentAdvantage = OpponentAdvantage;
    s.shape = GalaxyShape;
    s.noRandomEvents = NoRandomEvents;
    std::memcpy(s.reserved, ReservedSetupBytes, sizeof s.reserved);
    std::memcpy(s.raceNames, RaceNameTable, sizeof s.raceNames);
    s.raceNamesCustomised = RaceNamesCustomised;
    s.allowedStyles = AllowedSpeakerStyles;
    s.excludeJump = ExcludeJumpTechs;
}

void RestoreSetupSettings() {
    const SetupSnapshot& s = gSnapshot;
    SetPlayerColourTable(s.colours, 0);
    SetPlayerColourTable(s.darkColours, 1);
    PlayerColourChoice = s.colourChoice;
    SetChoiceIndex(GetAgesChoice(), s.ages);
    SetChoiceIndex(GetCivilizationsChoice(), s.civilizations);
    SetChoiceIndex(GetStarCountChoice(), s.stars);
    SetComputerSkill(s.skill);
    ChallengingPirates = s.pirates;
    FaceChoice = s.face;
    ShipIconChoice = s.icons;
    ShipNameCategory = s.shipNames;
    PlanetKillersAllowed = s.killers;
    WeaponsHeadstart = s.weapons;
    TechnologyHeadstart = s.technology;
    ComputerWeaponsHeadstart = s.computerWeapons;
    ComputerTechnologyHeadstart = s.computerTechnology;
    ChosenAdvantage = s.advantage;
    OpponentAdvantage = s.opponentAdvantage;
    GalaxyShape = s.shape;
    NoRandomEvents = s.noRandomEvents;
    std::memcpy(ReservedSetupBytes, s.reserved, sizeof s.reserved);
    SetRaceNames(s.raceNames, 0);
    RaceNamesCustomised = s.raceNamesCustomised;
    AllowedSpeakerStyles = s.allowedStyles;
    SpeakingStyleChoice = s.style;
    ExcludeJumpTechs = s.excludeJump;
}
