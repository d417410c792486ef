#include "players/player_names.h"

#include "galaxy/race_names.h"
#include "galaxy/race_profiles.h"
#include "players/players.h"

const char* PlayerRaceName(const Player* player, int32_t form) {
    if (!player) return "";
    // The race is the profile's portrait, the face the player was given.
    const RaceProfile* const profile = GetRaceProfile(player->raceProfile);
    return GetRaceName(profile ? profile->portrait : 0, form);
}
