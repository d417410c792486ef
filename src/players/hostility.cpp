#include "players/hostility.h"

#include "galaxy/space_object.h"
#include "players/players.h"
#include "players/relations.h"

int32_t IsHostileUnit(const Player* player, const SpaceObject* unit) {
    if (!player || !IsLiveObject(unit) || unit->lifeState == LifeLimbo || unit->owner == player->id) return 0;
    if (!player->relations || unit->owner == 0) return 1;
    return GetRelation(player->relations.get(), unit->owner, 1) < RelationNeutral ? 1 : 0;
}

void FirstEncounter(Relations* relations, int32_t player) {
    if (!relations || GetRelation(relations, player, 0) != RelationUnknown) return;
    SetRelation(relations, player, RelationRival);
    if (GetRelation(relations, player, 0) == RelationRival) ++relations->racesMet;
}
