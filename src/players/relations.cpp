#include "players/relations.h"

#include "galaxy/space_object.h"

int32_t GetRelation(const Relations* relations, int32_t player, int32_t) {
    if (!relations || player < 0 || player >= RelationSlots) return RelationUnknown;
    return relations->level[player];
}

void EncounterUnit(Relations* relations, const SpaceObject* unit, const SpaceObject*) {
    if (!relations || !unit || unit->owner < 0 || unit->owner >= RelationSlots) return;
    if (relations->level[unit->owner] == RelationUnknown) relations->level[unit->owner] = RelationRival;
}

// Proposals come with diplomacy; until then a meeting changes nothing more.
void AiDiplomacyTurn(Relations*, int32_t) {}
