// The saved form of a player's Relations, inside the player's piece of block 7. A load reads into
// the record RelationsInit built for the game's player slots.
#pragma once

class FieldReader;
class FieldWriter;
struct Relations;

void RelationsSave(FieldWriter& io, Relations& relations);
// False refuses the piece.
bool RelationsLoad(FieldReader& io, Relations& relations);
