/*
 * Implements the standoff and bomb objects in space, with shared functions for screen placement,
 * visibility and hostility that the class methods delegate to. Loading starts from a creator
 * chosen by the first header byte and registered during static initialisation. The new object then
 * reads its fields in the order Save wrote them, and the load is refused if the star index or a
 * stored string is not valid.
 */
#include "combat/projectiles.h"

#include <algorithm>
#include <cstring>

#include "combat/weapon_type.h"
#include "command/navigation/navigator.h"
#include "engine/field_io.h"
#include "engine/clip_view.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/game.h"
#include "technology/technology_item.h"

namespace {

// The letter is the one the StandoffProjectile constructor gives its base; a header starting with
// another byte yields null.
SpaceObject* StandoffFromHeader(const uint8_t header[4]) {
    return header[0] == 'm' ? CreateStandoffForLoad() : nullptr;
}
SpaceObject* BombFromHeader(const uint8_t header[4]) { return header[0] == 'i' ? CreateBombForLoad() : nullptr; }

struct RegisterProjectileLoaders {
    RegisterProjectileLoaders() {
        SetLoadCreator('m', StandoffFromHeader);
        SetLoadCreator('i', BombFromHeader);
    }
} gRegisterProjectileLoaders;

}  // namespace

// With 50 stars this accepts -1, for no star, and 0 to 49.
bool IsSavedStarIndex(int32_t star) { return star == -1 || (star >= 0 && star < GetStarTableCount()); }

// The output is nulled before the first check, so a refused reference leaves null. A true result
// can also come with null, for an object that has no type.
bool LoadOrdnanceTypeRef(FieldReader& io, const char* className, const TechnologyItem** type) {
    // The fifth byte stays zero, so the four raw bytes can be used as a string.
    char code[5] = {};
    io.Raw(code, 4);
    *type = nullptr;
    // This has to come before the bytes are examined: code starts zeroed, so an unread buffer
    // would pass for an object without a type.
    if (io.Failed()) return false;
    static const char empty[4] = {};
    // A pooled object keeps no type: four zero bytes.
    if (std::memcmp(code, empty, 4) == 0) return true;
    // The item found must have the expected class and the very code that was read, so a lookup
    // that returned some other item is refused.
    const TechnologyItem* const found = FindTechnologyItem(code);
    if (!io.Check(found && IsClass(found, className) && std::strncmp(found->Code(), code, 4) == 0)) return false;
    *type = found;
    return true;
}

// An object the human player cannot see leaves early, keeping its old screen coordinates.
void ProjectileUpdateDisplayState(SpaceObject* object) {
    if (!object->IsVisibleTo(HumanPlayerId)) {
        object->displayState = 0;
        return;
    }
    int32_t sx = 0, sy = 0;
    object->GetPosition(&sx, &sy);
    if (const StarSystem* const system = GetStarSystem(object->GetStarIndex())) StarSystemToScreen(system, &sx, &sy);
    object->screenX = sx;
    // sortY keeps the height before the heading offset is taken off: with sy 200 and an offset of
    // 15, sortY is 200 and screenY 185. HitTest then needs the finished screenY.
    object->sortY = sy;
    object->screenY = sy - object->MirroredHeading();
    Rect box{};
    object->displayState = object->HitTest(object->screenX, object->screenY, &box) ? 3 : 0;
}

// Player 0 sees whatever has reached LifeHidden. Others must know the system themselves; an ally's
// tally there can stand in for their own, but not for that knowledge.
int32_t ProjectileIsVisibleTo(const SpaceObject* object, int32_t player) {
    if (object->lifeState < LifeHidden) return 0;
    if (player == 0) return 1;
    const StarSystem* const system = GetStarSystem(object->GetStarIndex());
    if (!system || !StarSystemKnownTo(system, player)) return 0;
    if (GetSystemTallyA(system, player) != 0) return 1;
    const Player* const p = GetPlayer(player);
    const int32_t ally = p && p->relations ? GetAllyId(p->relations.get()) : 0;
    return ally > 0 && GetPlayer(ally) && GetSystemTallyA(system, ally) != 0 ? 1 : 0;
}

// Judged from the owner's side only, so the answer need not be the same in reverse. An object
// whose owner has no Player is hostile to nobody.
int32_t ProjectileIsHostileTo(const SpaceObject* object, const SpaceObject* other) {
    if (object->lifeState < LifeDisrupted || !other || other->lifeState < LifeDisrupted) return 0;
    if (object->owner == other->owner) return 0;
    const Player* const owner = GetPlayer(object->owner);
    return owner ? IsHostileUnit(owner, other) : 0;
}

StandoffProjectile::StandoffProjectile() : SpaceObject('m', 0) { PtrListInit(&objects, 8); }

StandoffProjectile::~StandoffProjectile() { PtrListFree(&objects); }

void StandoffProjectile::UpdateDisplayState() { ProjectileUpdateDisplayState(this); }

void StandoffProjectile::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    // The class builds no navigator: without one there is nothing to steer.
    if (navigator) NavigatorSteer(navigator.get(), static_cast<int32_t>(elapsed), static_cast<int32_t>(periodStart));
    // The base movement follows the steering, and runs without a navigator too.
    SpaceObject::MoveStep(elapsed, periodStart);
}

// Drops the last character, so "Fusion Standoffs" becomes "Fusion Standoff". The test on n stops
// an empty name from wrapping the unsigned length, and the cleared buffer with its last byte left
// alone guarantees a terminator.
void StandoffProjectile::BuildName() {
    std::memset(standoffName, 0, sizeof standoffName);
    if (!type) return;
    const char* const full = type->Name(-1);
    const size_t n = std::strlen(full);
    std::strncpy(standoffName, full, std::min<size_t>(n ? n - 1 : 0, sizeof standoffName - 1));
}

// Load reads these in the same order, so a field added or moved here must change there too.
void StandoffProjectile::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    SaveTechnologyItemRef(io, type ? type->Code() : nullptr);
    SaveObjectRefList(io, &objects);
    SaveObjectRef(io, object);
    io.Field(x);
    io.Field(y);
    io.Field(star);
    io.Field(reserved);
    io.Raw(standoffName, sizeof standoffName);
}

bool StandoffProjectile::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    const TechnologyItem* found = nullptr;
    if (!LoadOrdnanceTypeRef(io, "Standoff", &found)) return false;
    type = AsWeaponType(found);
    if (!LoadObjectRefList(io, &objects)) return false;
    object = LoadObjectRef(io);
    io.Field(x);
    io.Field(y);
    io.Field(star);
    io.Field(reserved);
    io.Raw(standoffName, sizeof standoffName);
    // The name must contain a zero byte, or reading it as a string would run past the array.
    return io.Check(IsSavedStarIndex(star) && std::memchr(standoffName, 0, sizeof standoffName) != nullptr);
}

int32_t StandoffProjectile::IsHostileTo(const SpaceObject* other) const { return ProjectileIsHostileTo(this, other); }

BombProjectile::BombProjectile() : SpaceObject('i', 0) { PtrListInit(&objects, 8); }

BombProjectile::~BombProjectile() { PtrListFree(&objects); }

void BombProjectile::UpdateDisplayState() { ProjectileUpdateDisplayState(this); }

int32_t BombProjectile::IsVisibleTo(int32_t player) const { return ProjectileIsVisibleTo(this, player); }

void BombProjectile::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    SaveObjectRefList(io, &objects);
    SaveObjectRef(io, object);
    io.Field(reservedWord3);
    io.Field(x);
    io.Field(y);
    io.Field(star);
    io.Field(reserved);
}

// The single fields are read without separate tests; the closing check covers the star index,
// which must be -1 or a real star.
bool BombProjectile::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    if (!LoadObjectRefList(io, &objects)) return false;
    object = LoadObjectRef(io);
    io.Field(reservedWord3);
    io.Field(x);
    io.Field(y);
    io.Field(star);
    io.Field(reserved);
    return io.Check(IsSavedStarIndex(star));
}

int32_t BombProjectile::IsHostileTo(const SpaceObject* other) const { return ProjectileIsHostileTo(this, other); }

// Both creators return a plain new object, which the caller must take over.
StandoffProjectile* CreateStandoffForLoad() { return new StandoffProjectile(); }
BombProjectile* CreateBombForLoad() { return new BombProjectile(); }
