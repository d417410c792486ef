#include "players/player_names.h"

#include "galaxy/race_names.h"
#include "galaxy/race_profiles.h"
#include "players/players.h"

const char* PlayerRaceName(const Player* player, int32_t form) {
    if (!player) return "";
    const RaceProfile* const profile = GetRaceProfile(player->raceProfile);
    return GetRaceName(profile ? profile->index : 0, form);
}
