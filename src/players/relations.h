// Relations: what one player knows of and feels toward each other player. The battle step asks
// whether two players have met and tells them when they do; diplomacy builds on it.
#pragma once
#include <cstdint>

class FieldReader;
class FieldWriter;
class SpaceObject;

constexpr int32_t RelationSlots = 16;
enum RelationLevel : int8_t { RelationUnknown = 0, RelationRival = 1 };

struct Relations {
    int8_t level[RelationSlots] = {};
};

// The relation toward a player; Unknown for an id outside the table.
int32_t GetRelation(const Relations* relations, int32_t player, int32_t unused);
// The first meeting with the owner of unit: Unknown becomes Rival.
void EncounterUnit(Relations* relations, const SpaceObject* unit, const SpaceObject* other);
// A computer player's proposals toward the opponent.
void AiDiplomacyTurn(Relations* relations, int32_t opponent);
