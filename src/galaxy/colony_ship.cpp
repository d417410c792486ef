/*
 * Flies colony ships from launch to founding. LaunchColonyShip takes colonists from a world and
 * SpawnColonyShip reuses a pooled ship or makes one, then sets its star's owner to claim the
 * target. PeriodicUpdate steers the ship to its planet, holds it there for the landing steps and
 * founds a world, after which RetireColonyShip puts the ship back in ColonyShipPool. A ship that
 * is shot down takes the other way out, through ClearAttacker. Loaded ships all start in the pool,
 * and SettleLoadedColonyShips must run after the whole load to take those in play out of it.
 */
#include "galaxy/colony_ship.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "combat/attacks.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "engine/pixel_format.h"
#include "galaxy/build_queue.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "technology/code_registry.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

// Holds retired ships for reuse and, during a load, every ship read. The list is set up on first
// use, so its items pointer may still be null.
PtrList ColonyShipPool;

namespace {

constexpr int32_t SoundShuttle = 29;  // "sshuttl"
constexpr int32_t ColonistsPerShip = 50;
constexpr int32_t ColonyTypes = 10;
// Indexed by the owner's age, 0 to 3; later ages take less damage from the same hit.
const int32_t AgeFactorTable[4] = {10, 7, 4, 2};

std::unique_ptr<RlsRay, void (*)(RlsRay*)> gRay{nullptr, FreeRlsRay};
bool gRayPending = true;

void LoadColonySprites() {
    if (!gRayPending) return;
    // Cleared before the attempt, so the archive is tried once only. If it does not open, gRay
    // stays null and the ships are simply not pictured.
    gRayPending = false;
    GalaxyArchive archive;
    if (archive.IsOpen()) gRay.reset(archive.Ray("colony"));
}

uintptr_t Key(const SpaceObject* o) { return reinterpret_cast<uintptr_t>(o); }

const ColonyShipType* TypeOf(int32_t typeIndex) {
    char code[8];
    // Clamping keeps the code between Col0 and Col9, which also fits the buffer: an index of 12
    // looks up Col9.
    std::snprintf(code, sizeof code, "Col%d", std::clamp(typeIndex, 0, ColonyTypes - 1));
    return dynamic_cast<const ColonyShipType*>(FindTechnologyItem(code));
}

// Gives null both for a planet number without a record and for a record without an object, so
// callers test one result.
SpaceObject* TargetObject(int32_t planet) {
    const PlanetRecord* const record = GetPlanetRecord(planet);
    return record ? record->object : nullptr;
}

// The ship starts in the pool: one in play leaves it once the whole file is taken.
SpaceObject* CreateColonyShipForLoad(const uint8_t header[4]) {
    if (header[0] != 'C') return nullptr;
    auto* const ship = new ColonyShip();
    if (!ColonyShipPool.items) PtrListInit(&ColonyShipPool, 8);
    PtrListAppend(&ColonyShipPool, Key(ship));
    return ship;
}

// The constructor of this static object registers the loader during static initialisation, before
// any game can be loaded.
struct RegisterColonyShipLoader {
    RegisterColonyShipLoader() { SetLoadCreator('C', CreateColonyShipForLoad); }
} gRegisterColonyShipLoader;

// 116 bytes after the base part, then the drive code.
template <class Io>
void ColonyFields(Io& io, ColonyShip& s) {
    io.Field(s.x);
    io.Field(s.y);
    io.Field(s.colonyType);
    io.Field(s.starIndex);
    io.Field(s.targetPlanet);
    ReservedBytes(io, 2);
    io.Field(s.arrivalTime);
    io.Field(s.spare[0]);
    io.Field(s.spare[1]);
}

}  // namespace

ColonyShip::ColonyShip() : CivilianShip('C', KindColonyShip) {
    // BuildName formats into 64 characters too, so the longest name it can make fits here.
    name = std::make_unique<char[]>(64);
    nameCapacity = 64;
    LoadColonySprites();
}

// Runs before the base destructor unlinks the ship from its system. Leaving the owner's list and
// the pool here means neither keeps a pointer to a deleted ship.
ColonyShip::~ColonyShip() {
    if (owner > 0)
        if (Player* const player = GetPlayer(owner)) PlayerRemoveColonyShip(player, this);
    if (ColonyShipPool.items) PtrListRemoveValue(&ColonyShipPool, Key(this));
}

const int32_t* ColonyShip::AgeFactors() const { return AgeFactorTable; }
const RlsRay* ColonyShip::Ray() const { return gRay.get(); }

void ColonyShip::SetType(int32_t typeIndex) {
    colonyType = static_cast<int16_t>(typeIndex);
    BuildName();
}

void ColonyShip::BuildName() {
    const SpaceObject* const target = TargetObject(targetPlanet);
    char text[64];
    std::snprintf(text, sizeof text, "Colony Ship %s", target ? target->GetName() : "");
    SetName(text);
}

void ColonyShip::Tick() {
    // Repairs one point a tick, so 300 damage takes 300 ticks to mend.
    if (drive.damage > 0) --drive.damage;
    SpaceObject::Tick();
}

void ColonyShip::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    // Steering comes before the base movement, so the step uses the course just worked out.
    NavigatorSteer(navigator.get(), static_cast<int32_t>(elapsed), static_cast<int32_t>(periodStart));
    SpaceObject::MoveStep(elapsed, periodStart);
}

// Works as a small state machine: a ship under way only gets the base update, one stopped
// elsewhere is sent on again, one stopped over its target goes through the landing steps, and when
// those are over it founds its colony and retires.
void ColonyShip::PeriodicUpdate() {
    recentHits = 0;
    if (lifeState != LifeNormal) return;
    if (navigator->orderKind != NavOrderFullStop) {
        SpaceObject::PeriodicUpdate();
        return;
    }
    SpaceObject* const target = TargetObject(targetPlanet);
    SpaceObject* const here = GetPlanetBeneath(this);
    // A stopped ship that is not above its target gets a new course each time; with no target
    // object it just waits.
    if (!target || here != target) {
        if (target) SetCourseToObject(this, target);
        SpaceObject::PeriodicUpdate();
        return;
    }
    const int32_t now = static_cast<int32_t>(GameTime) - 1;
    // An arrivalTime of 0 means the landing has not begun. If now is 500 on the first pass,
    // elapsed is 0 and arrivalTime becomes 500; when now is 503, elapsed is 3 and is compared with
    // ColonyLandingSteps.
    const int32_t elapsed = arrivalTime == 0 ? 0 : now - arrivalTime;
    Destination place;
    GetPosition(&place.x, &place.y);
    place.star = starIndex;
    Player* const player = GetPlayer(owner);
    if (elapsed <= ColonyLandingSteps) {
        // The first pass holds with a parameter of 2 and later ones with 1.
        place.param = static_cast<int16_t>(elapsed == 0 ? 2 : 1);
        if (elapsed == 0) {
            arrivalTime = now;
            if (player && IsShownInView(this)) PlayGameSound(SoundShuttle);
        }
        SetNavOrder(navigator.get(), NavOrderHoldPositionTimed, place);
        SpaceObject::PeriodicUpdate();
        return;
    }
    if (!player) return;
    Destination hook;
    hook.object = target;
    hook.serial = 1;
    target->GetPosition(&hook.x, &hook.y);
    hook.star = target->GetStarIndex();
    SetHook(player, hook);
    auto* const planet = dynamic_cast<Planet*>(target);
    const bool wasFocus = player->focusUnit == this;
    // The planet is tested again on landing, because another colony may have been founded there
    // during the voyage.
    if (!planet || !planet->CanColonizePlanet(owner)) {
        if (player->human) SetFocusUnit((target->kindFlags & KindWorld) ? target : FirstLiveUnit());
    } else {
        Star* const star = GetStarObject(planet->Record().starIndex);
        // Gives up the claim made at launch before the new world is created, but only if the star
        // is still this owner's and marked as claimed.
        if (star && star->ownerWord == owner && star->claimed) StarSetOwner(star, 0, 0);
        auto* const world = new World(owner, portrait, targetPlanet, 0, 0);
        if (const char* code = BestGeneratorCode(player)) AddComponentByCode(world->componentSet.get(), code, 0, 0, 0);
        if (const char* code = BestComputerCode(player)) AddComponentByCode(world->componentSet.get(), code, 0, 0, 0);
        PersonnelAdd(&world->population, PersonnelUnskilled, ColonistsPerShip);
        // The people were added as one lump, so they are shared out again after the change, as
        // LaunchColonyShip does after taking people away.
        WorldDistributePopulation(world);
        place.param = 1;
        SetNavOrder(navigator.get(), NavOrderHoldPositionTimed, place);
        if (player->human) {
            char text[128];
            std::snprintf(text, sizeof text, "%s: %s founded!", CurrentDateText(), world->GetName());
            QueueEventMessage(text, PlayerColour(owner, -1), UiColours[Grey], 0, 1, world);
            // The focus moves to the new world only if the player was watching this ship;
            // otherwise their view is left alone.
            if (wasFocus) SetFocusUnit(world);
        }
    }
    // The state must not be LifeRemoved yet, or RetireColonyShip could take the ship for one
    // already retired and return early.
    lifeState = LifeBeingDestroyed;
    RetireColonyShip(this);
}

int32_t ColonyShip::GetInfoText() {
    std::snprintf(InfoTextLines[0], InfoTextLineSize, "Integrity: %d%%", GetCondition());
    // Types count from 0 inside and from 1 on screen, so colonyType 0 reads as Type-1.
    std::snprintf(InfoTextLines[1], InfoTextLineSize, "Type-%d", colonyType + 1);
    std::snprintf(InfoTextLines[2], InfoTextLineSize, "Able to travel up to %d parsecs", ColonyShipRange(colonyType));
    return 3;
}

void ColonyShip::ClearAttacker(AttackEvent* attack) {
    SpaceObject::ClearAttacker(attack);
    // Only a ship that OnAttacked has brought to the damage limit goes on from here; a survivor
    // merely drops the attack.
    if (lifeState != LifeHidden) return;
    // The claim is the ship's only while the star is still its owner's.
    if (const PlanetRecord* const record = GetPlanetRecord(targetPlanet))
        if (Star* const star = GetStarObject(record->starIndex); star && star->ownerWord == owner)
            StarSetOwner(star, 0, 0);
    lifeState = LifeBeingDestroyed;
    RetireColonyShip(this);
}

// Passing arrivalTime is what makes DrawShip draw the shuttle and, in mode 0, the navigator's
// overlay.
void ColonyShip::Draw(uint16_t* canvas, int32_t mode) { DrawShip(canvas, mode, &arrivalTime); }

void ColonyShip::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    ComponentSave(io, drive);
    ColonyFields(io, *this);
    SaveCodeRef(io, driveCode);
}

bool ColonyShip::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    if (!ComponentLoad(io, drive)) return false;
    ColonyFields(io, *this);
    char code[5];
    LoadCodeRef(io, code);
    std::memcpy(driveCode, code, sizeof driveCode);
    // A star of -1 is accepted because retired ships in the pool have none.
    const bool starHolds = starIndex == -1 || (starIndex >= 0 && starIndex < GetStarTableCount());
    // Indexes are checked against the current tables here because later lookups use them, and a
    // false result refuses the ship.
    if (!io.Check(colonyType >= 0 && colonyType < ColonyTypes && starHolds && targetPlanet >= 0 &&
                  targetPlanet < GetPlanetRecordCount() && EmbeddedDriveHolds(drive) && DriveCodeHolds(driveCode)))
        return false;
    return !io.Failed();
}

// The colony-ship item types live with the ships they launch.
const char* ColonyShipType::Name(int32_t) const {
    // The text lives in one static buffer, so the next call overwrites it; copy it if it must
    // last.
    static char text[64];
    const PlanetRecord* const record = GetPlanetRecord(ItemContextArg);
    if (!record) return "Colony Ship";
    std::snprintf(text, sizeof text, "Colony Ship to %s", record->name);
    return text;
}

int32_t ColonyShipType::Cost() const { return ColonyShipCost(ItemContextValue); }

SpaceObject* ColonyShipType::InstallOnUnit(SpaceObject* unit) const {
    // The letter test is what makes the static cast valid. This form takes colonists from the
    // world, while InstallOnUnitAt launches without taking any.
    return unit && unit->kindLetter == 'w' ? LaunchColonyShip(static_cast<World*>(unit), 0) : nullptr;
}

SpaceObject* ColonyShipType::InstallOnUnitAt(SpaceObject* unit, int32_t) const {
    return unit && unit->kindLetter == 'w' ? LaunchColonyShip(static_cast<World*>(unit), 1) : nullptr;
}

ColonyShip* LaunchColonyShip(World* world, int32_t withoutColonists) {
    if (!world) return nullptr;
    const int32_t planet = ItemContextArg;
    SpaceObject* const target = TargetObject(planet);
    auto* const bare = dynamic_cast<Planet*>(target);
    // All refusals come before anyone leaves the world, so a failed launch costs no colonists.
    if (!IsLiveObject(target) || !bare || !bare->CanColonizePlanet(world->owner)) return nullptr;
    const Player* const player = GetPlayer(world->owner);
    if (!player) return nullptr;
    if (!withoutColonists) {
        Personnel* const people = &world->population;
        // One is always held back: a count of 30 lets 29 go, a count of 200 lets 50 go, and a
        // count of 1 gives 0, which ends the loop at once.
        int32_t leaving = std::min(PersonnelCount(people, 5) - 1, ColonistsPerShip);
        static const int32_t order[] = {PersonnelUnskilled, 1, 0, 2, 3};
        // Unskilled people go first and the other kinds only make up the shortfall: to send 50
        // with 35 unskilled, 15 come from the kinds after them.
        for (const int32_t kind : order) {
            if (leaving <= 0) break;
            const int32_t taken = std::min(leaving, PersonnelCount(people, kind));
            PersonnelRemove(people, kind, taken);
            leaving -= taken;
        }
        WorldDistributePopulation(world);
    }
    return SpawnColonyShip(world, planet, player->bestColonyLevel);
}

ColonyShip* SpawnColonyShip(World* world, int32_t targetPlanet, int32_t typeIndex) {
    ColonyShip* ship = nullptr;
    if (PtrListCount(&ColonyShipPool) > 0) {
        auto* const first = PtrListGetPtr<ColonyShip>(&ColonyShipPool, 0);
        // Only the first pooled ship is considered. While it still waits for deletion it cannot be
        // reused, so a new ship is made instead.
        if (first && !IsPendingDelete(first)) {
            first->ResetShip();
            PtrListRemoveAt(&ColonyShipPool, 0);
            ship = first;
        }
    }
    if (!ship) ship = new ColonyShip();
    ship->lifeState = LifeNormal;
    ship->targetPlanet = static_cast<int16_t>(targetPlanet);
    ship->owner = world->owner;
    ship->portrait = world->portrait;
    int32_t wx = 0, wy = 0;
    world->GetPosition(&wx, &wy);
    ship->x = wx + Random(200) - 100;
    ship->y = wy + Random(200) - 100;
    Navigator* const n = ship->navigator.get();
    n->heading = n->desiredHeading = DegreesToAngle(Random(360));
    // Has to follow the owner, whose technology picks the drive.
    ship->FitDrive();
    n->nextX = ship->x;
    n->nextY = ship->y;
    ship->starIndex = static_cast<int16_t>(world->GetStarIndex());
    ship->colonyType = static_cast<int16_t>(typeIndex);
    StarSystemAddObject(GetStarSystem(ship->starIndex), ship);
    if (Player* const player = GetPlayer(ship->owner)) PlayerAddColonyShip(player, ship);
    // Has to follow targetPlanet, since the name is built from the target.
    ship->BuildName();
    // CivilianShip::ResetShip does not clear this. An old date left on a reused ship would make
    // PeriodicUpdate treat the landing as already over.
    ship->arrivalTime = 0;
    ship->spare[0] = ship->spare[1] = 0;
    if (const PlanetRecord* const record = GetPlanetRecord(targetPlanet)) {
        DropRouteToStar(record->starIndex);
        // Claims the star for the voyage; ClearAttacker and the founding step give it back.
        StarSetOwner(GetStarObject(record->starIndex), ship->owner, 0);
    }
    return ship;
}

void RetireColonyShip(ColonyShip* ship) {
    // Repeats the base guard so that a second call does not clear the player's colonyTarget, which
    // may by then belong to another ship.
    if (!ship || (IsPendingDelete(ship) && ship->lifeState == LifeRemoved)) return;
    if (Player* const player = GetPlayer(ship->owner)) {
        PlayerRemoveColonyShip(player, ship);
        player->colonyTarget = 0;
    }
    RetireCivilianShip(ship, &ColonyShipPool);
}

int32_t ColonyShipCost(int32_t playerId) {
    const Player* const player = GetPlayer(playerId);
    if (!player) return 0;
    // Worlds owned and colony ships queued both raise the price: 3 worlds with 2 queued make 5, so
    // 5 * 5 * 200 + 2000 is 7000, while a count of 0 costs 2000.
    int32_t n = PlayerWorldCount(player);
    int32_t found = 0;
    const char* const code = BestTechOfKind(player, "Col0", &found);
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    for (int32_t i = 0; item && i < PlayerWorldCount(player); ++i) {
        auto* const world = dynamic_cast<const World*>(PlayerWorldAt(player, i));
        if (IsLiveObject(world)) n += CountQueuedItems(world, item, 0, 0, 0);
    }
    return n * n * 200 + 2000;
}

int32_t ColonyShipRange(int32_t typeIndex) {
    const ColonyShipType* const type = TypeOf(typeIndex);
    // Without a type item the range falls back to 6 plus the clamped index, so index 3 gives 9.
    return type ? type->range : 6 + std::clamp(typeIndex, 0, ColonyTypes - 1);
}

ColonyShip* AsColonyShip(SpaceObject* object) {
    return object && object->kindLetter == 'C' ? dynamic_cast<ColonyShip*>(object) : nullptr;
}

void DestroyColonyShipPool() {
    while (PtrListCount(&ColonyShipPool) > 0) {
        auto* const ship = PtrListGetPtr<ColonyShip>(&ColonyShipPool, 0);
        // Taken off the list before deletion, so each pass shortens the pool and the destructor
        // finds no entry left to remove.
        PtrListRemoveAt(&ColonyShipPool, 0);
        ForgetSpaceObject(ship);
        delete ship;
    }
}

bool SettleLoadedColonyShips() { return SettleLoadedPool(&ColonyShipPool); }
