/*
 * Holds a small craft's crew, place and home, rates it by its crew and leaves combat decisions to
 * its commander. The constructors only fill in fields; entering a star system or a player's list
 * is up to the caller, while the destructor leaves both. Save and Load run the same sequence of
 * parts, and the creator registered for the letter 'f' supplies the empty object that Load fills.
 */
#include "galaxy/fighter.h"

#include <cstring>

#include "command/commander.h"
#include "command/fire_target.h"
#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/hostility.h"
#include "players/player_services.h"
#include "players/players.h"

namespace {

constexpr uint32_t FighterKindFlags = 2;

SpaceObject* CreateFighterForLoad(const uint8_t header[4]) { return header[0] == 'f' ? new Fighter() : nullptr; }

struct RegisterFighterLoader {
    RegisterFighterLoader() { SetLoadCreator('f', CreateFighterForLoad); }
} gRegisterFighterLoader;

// Shared by Save and Load, so the order here is the saved layout, reserved bytes included.
template <class Io>
void PlaceFields(Io& io, Fighter& f) {
    io.Field(f.x);
    io.Field(f.y);
    io.Field(f.star);
    io.Field(f.bay);
    FieldArray(io, f.reserved);
}

}  // namespace

Fighter::Fighter() : SpaceObject('f', 0) { kindFlags = FighterKindFlags; }

Fighter::Fighter(int8_t ownerId, SpaceObject* motherUnit, int32_t starIndex, int32_t px, int32_t py)
    : SpaceObject('f', ownerId), home(motherUnit), x(px), y(py), star(starIndex) {
    kindFlags = FighterKindFlags;
}

Fighter::~Fighter() {
    StarSystemRemoveObject(GetStarSystem(star), this);
    if (owner > 0)
        if (Player* const player = GetPlayer(owner)) PlayerRemoveFighter(player, this);
}

// The life state is read after the base update, so a change to LifeHidden made there reaches the
// commander in the same call.
void Fighter::PeriodicUpdate() {
    recentHits = 0;
    SpaceObject::PeriodicUpdate();
    if (lifeState == LifeHidden && commander) commander->OnUnitDestroyed(this);
}

// Comes to 20 points for each point of output: 7 gives 1400 / 10 = 140.
int32_t Fighter::GetNavalRating() { return PersonnelOutput(&crew, 3) * 200 / 10; }

int32_t Fighter::GetCondition() const { return PersonnelCount(&crew, 5) * 10; }

// Destroys nothing itself: it runs a combat turn through the commander, and without a commander
// does nothing.
void Fighter::SelfDestruct() {
    if (commander) CommanderCombatTurn(this);
}

// Both units must be at least LifeDisrupted and have different owners; an owner without a player
// record is hostile to nobody.
int32_t Fighter::IsHostileTo(const SpaceObject* other) const {
    if (lifeState < LifeDisrupted || !other || other->lifeState < LifeDisrupted || other->owner == owner) return 0;
    const Player* const player = GetPlayer(owner);
    return player ? IsHostileUnit(player, other) : 0;
}

void Fighter::FillSaveHeader(uint8_t header[4]) const {
    header[0] = 'f';
    header[1] = header[2] = header[3] = 0;
}

void Fighter::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    Fields(io, crew);
    PlaceFields(io, *this);
    SaveObjectRef(io, home);
}

bool Fighter::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    crew = Personnel{};
    Fields(io, crew);
    PlaceFields(io, *this);
    home = LoadObjectRef(io);
    // A star of -1 is accepted as no place. Failed() also rejects a fighter whose earlier fields
    // could not be read.
    return io.Check(star == -1 || (star >= 0 && star < GetStarTableCount())) && !io.Failed();
}

// The static_cast relies on both the letter and the kind name matching.
Fighter* AsFighter(SpaceObject* object) {
    return object && object->kindLetter == 'f' && std::strcmp(object->GetKindName(), "Fighter") == 0
               ? static_cast<Fighter*>(object)
               : nullptr;
}
