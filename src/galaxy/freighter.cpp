/*
 * Runs civilian freighters that visit the planets of a route star and return to their home world,
 * over and over. AllocFreighter takes a ship from FreighterPool or makes one, links it to its
 * system and owner and places it. From then on PeriodicUpdate steps through routeState, moving on
 * only while the navigator is at full stop; its steps give cruise orders, and MoveStep carries
 * them out. The planetSlots array holds the stops still to make, with -1 for a spent or empty
 * slot. RetireFreighter returns the ship to the pool, where loaded freighters also start.
 */
#include "galaxy/freighter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/missions.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "galaxy/world_personnel.h"
#include "players/world_routes.h"
#include "players/attack_detection.h"
#include "players/pirate_raids.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/code_registry.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

PtrList FreighterPool;

namespace {

constexpr int32_t FreighterTypes = 10;
const int32_t AgeFactorTable[4] = {10, 5, 3, 2};

std::unique_ptr<RlsRay, void (*)(RlsRay*)> gRay{nullptr, FreeRlsRay};
bool gRayPending = true;

void LoadFreighterSprites() {
    if (!gRayPending) return;
    // Cleared before the attempt, so the archive is tried once; if it does not open, Ray() returns
    // null from then on.
    gRayPending = false;
    GalaxyArchive archive;
    if (archive.IsOpen()) gRay.reset(archive.Ray("freight"));
}

uintptr_t Key(const SpaceObject* o) { return reinterpret_cast<uintptr_t>(o); }

// The centre of a star system in galaxy coordinates.
void SystemCentre(int32_t star, int32_t* x, int32_t* y) {
    *x = *y = 0;
    // An unknown star leaves the centre at 0, 0 instead of unset.
    if (const StarRecord* const record = GetStarRecord(star)) {
        *x = record->x;
        *y = record->y;
    }
}

// A loaded freighter starts in the pool: one in play leaves it once the whole file is taken.
SpaceObject* NewFreighterForLoad(const uint8_t header[4]) {
    if (header[0] != 'r') return nullptr;
    auto* const freighter = new Freighter();
    // Loading may be the first use of the pool, so it is set up here if needed.
    if (!FreighterPool.items) PtrListInit(&FreighterPool, 8);
    PtrListAppend(&FreighterPool, Key(freighter));
    return freighter;
}

struct RegisterFreighterLoader {
    RegisterFreighterLoader() { SetLoadCreator('r', NewFreighterForLoad); }
} gRegisterFreighterLoader;

// 124 bytes after the base part with the embedded drive, then the home world and the drive code.
template <class Io>
void FreighterFields(Io& io, Freighter& f) {
    // Save and Load share this list, so its order is the saved layout. The drive, home world and
    // drive code have their own save calls and must keep their places around it.
    io.Field(f.x);
    io.Field(f.y);
    io.Field(f.type);
    io.Field(f.spare);
    io.Field(f.starIndex);
    io.Field(f.homeRoute);
    io.Field(f.routeStar);
    io.Field(f.returning);
    io.Field(f.routeState);
    io.Field(f.routeTimer);
    FieldArray(io, f.planetSlots);
    io.Field(f.spare2);
}

bool StarHolds(int32_t star) { return star == -1 || (star >= 0 && star < GetStarTableCount()); }

}  // namespace

Freighter::Freighter() : CivilianShip('r', KindFreighter) {
    LoadFreighterSprites();
}

Freighter::~Freighter() {
    // Systems delete their objects in list order: a site's world may go after its freighter.
    ForgetSiteFreighter(this);
    if (owner > 0)
        if (Player* const player = GetPlayer(owner)) PlayerRemoveFreighter(player, this);
    if (FreighterPool.items) PtrListRemoveValue(&FreighterPool, Key(this));
}

const int32_t* Freighter::AgeFactors() const { return AgeFactorTable; }
const RlsRay* Freighter::Ray() const { return gRay.get(); }

void Freighter::SetNumber(int32_t typeIndex) {
    type = static_cast<int16_t>(typeIndex);
    BuildName();
}

// Types count from 0 but are shown from 1, so type 0 reads "Type-1". The star's name is the one at
// the time of the call, so starIndex must be set first; AllocFreighter does so.
void Freighter::BuildName() {
    char text[NameBufferSize];
    std::snprintf(text, sizeof text, "Type-%d Freighter %s", type + 1, StarSystemName(GetStarSystem(starIndex)));
    SetName(text);
}

// Fills the slots with the first live planets in the system's stationary list, up to
// FreighterPlanetSlots, and leaves the rest at -1. Without a system every slot stays -1, which
// FreighterRestart reads as nothing to visit.
void Freighter::PickPlanets() {
    std::fill(std::begin(planetSlots), std::end(planetSlots), int16_t{-1});
    const StarSystem* const system = GetStarSystem(routeStar);
    int32_t n = 0;
    for (int32_t i = 0; system && i < PtrListCount(&system->stationary) && n < FreighterPlanetSlots; ++i) {
        const auto* const object = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!object || object->lifeState != LifeNormal || !IsKind(object, "Planet")) continue;
        planetSlots[n++] = static_cast<const Planet*>(object)->planetIndex;
    }
}

void Freighter::CruiseTo(int32_t px, int32_t py, int32_t star) {
    Destination place;
    place.x = px;
    place.y = py;
    place.star = star;
    SetNavOrder(navigator.get(), NavOrderCruiseTo, place);
}

void Freighter::GoToPlanet(int32_t slot) {
    const PlanetRecord* const record = GetPlanetRecord(planetSlots[slot]);
    if (record) CruiseTo(record->x, record->y, routeStar);
    // The slot is spent even when the planet record is missing; otherwise FreighterNextPlanet
    // would pick the same slot again and again.
    planetSlots[slot] = -1;
    // Set while the ship is still under way. The FreighterAtPlanet step runs only once the
    // navigator has stopped, so the wait begins on arrival.
    routeState = FreighterAtPlanet;
}

// Heads for an unoccupied object found for the home world, or else for a random point near that
// world, up to 100 off in x and 200 in y. Without a live home world the ship is ordered to its own
// position and waits there.
void Freighter::GoHome() {
    int32_t hx = 0, hy = 0;
    int32_t star = routeStar;
    if (IsLiveObject(homeWorld)) {
        star = homeWorld->GetStarIndex();
        if (SpaceObject* const spot = FindUnoccupiedObject(homeWorld)) {
            spot->GetPosition(&hx, &hy);
        } else {
            homeWorld->GetPosition(&hx, &hy);
            hx += Random(200) - 100;
            hy += Random(400) - 200;
        }
    } else {
        hx = x;
        hy = y;
    }
    // Random(n) yields 0 to n - 1, so the stay lasts 20 to 30 updates.
    routeTimer = static_cast<int16_t>(Random(11) + 20);
    CruiseTo(hx, hy, star);
    routeState = FreighterAtHome;
}

void Freighter::PeriodicUpdate() {
    recentHits = 0;
    if (lifeState < LifeLimbo) return;
    // While an order is still being flown the route does not advance; only the check for leaving
    // the home system runs.
    if (navigator->orderKind == NavOrderFullStop) {
        switch (routeState) {
            case FreighterNextPlanet: {
                const int16_t* const next = std::find_if(std::begin(planetSlots), std::end(planetSlots),
                                                         [](int16_t slot) { return slot != -1; });
                // No stops remain, so the next update sends the ship home.
                if (next == std::end(planetSlots)) {
                    routeState = FreighterGoHome;
                    break;
                }
                routeTimer = static_cast<int16_t>(Random(11) + 25);
                GoToPlanet(static_cast<int32_t>(next - planetSlots));
                break;
            }
            case FreighterAtPlanet:
                if (routeTimer > 0) {
                    --routeTimer;
                    break;
                }
                if (Player* const player = GetPlayer(owner)) {
                    const StarSystem* const system = GetStarSystem(routeStar);
                    // Each set bit is the id of an attacking player: a mask with bits 1 and 3
                    // reports raids by players 1 and 3. Bit 0 is skipped, and the loop stops at
                    // 32, the width of the mask.
                    const uint32_t raiders = system ? system->attackerMask : 0;
                    for (int32_t p = 1; raiders && p < GetPlayerIdLimit() && p < 32; ++p)
                        if ((raiders >> p) & 1u) DetectAttack(player, p, MissionRaid, routeStar, 0, 0, 0);
                }
                routeState = FreighterNextPlanet;
                break;
            case FreighterGoHome: GoHome(); break;
            case FreighterAtHome:
                stance = 1;
                if (routeTimer > 0) --routeTimer;
                else routeState = FreighterRestart;
                break;
            case FreighterRestart:
                PickPlanets();
                // With no live planet at the route star the ship goes home again with a new wait,
                // and so looks once more later.
                if (planetSlots[0] == -1) {
                    GoHome();
                    break;
                }
                routeTimer = static_cast<int16_t>(Random(11) + 20);
                GoToPlanet(0);
                // Arms the check below for a route outside the home system.
                if (!homeRoute) returning = 1;
                break;
            default: routeState = FreighterNextPlanet; break;
        }
    } else if (returning && IsLiveObject(homeWorld)) {
        int32_t cx = 0, cy = 0, d = 0;
        SystemCentre(homeWorld->GetStarIndex(), &cx, &cy);
        GetDirectionDistance(x, y, cx, cy, &d);
        // Measured from the centre of the home system, not from the route star. Clearing the flag
        // makes the report once per restarted route.
        if (d > FreighterPlacementDistance) {
            PirateRaidFreighterStrayed(routeStar);
            returning = 0;
        }
    }
    // The stray check may have retired it.
    if (lifeState >= LifeLimbo) SpaceObject::PeriodicUpdate();
}

// Checks first whether the site still stands, because removing it may retire this freighter; the
// life state is therefore read again before anything else is touched.
void Freighter::Tick() {
    if (lifeState < LifeLimbo) return;
    StarSystem* const system = GetStarSystem(routeStar);
    // A home system of one planet holds no freighter: its site goes, and the freighter with it.
    if (homeRoute && system && system->planetCount == 1) {
        if (auto* const world = dynamic_cast<World*>(system->world); IsLiveObject(world)) world->raidSite = 0;
        PirateRaidRemove(routeStar, nullptr);
        if (lifeState < LifeLimbo) return;
    }
    // The drive recovers one point of damage a tick, down to 0.
    if (drive.damage > 0) --drive.damage;
    SpaceObject::Tick();
    // Away from its route star the freighter is kept at stance 1, whatever it was given before.
    if (starIndex != routeStar && stance != 1) stance = 1;
}

void Freighter::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    NavigatorSteer(navigator.get(), static_cast<int32_t>(elapsed), static_cast<int32_t>(periodStart));
}

int32_t Freighter::GetInfoText() {
    std::snprintf(InfoTextLines[0], InfoTextLineSize, "Integrity: %d%%", GetCondition());
    std::snprintf(InfoTextLines[1], InfoTextLineSize, "Able to travel up to %d parsecs", FreighterRange(type));
    return 2;
}

// Reports a raid to the owner only when the freighter is at its route star, the owner's relation
// with the attacker is not unknown, and the attacking unit is a starship on a raid mission. Other
// attacks pass without a report from here.
void Freighter::NoteAttacker(const AttackEvent* attack, int32_t attacker) {
    Player* const player = GetPlayer(owner);
    const SpaceObject* const unit = attack ? attack->attacker : nullptr;
    if (!player || !player->relations || starIndex != routeStar || !unit || !unit->commander) return;
    if (GetRelation(player->relations.get(), attacker, 0) == RelationUnknown) return;
    if ((unit->kindFlags & KindStarship) && unit->commander->mission == MissionRaid)
        DetectAttack(player, attacker, MissionRaid, routeStar, 0, 0, 0);
}

// The base call comes first because the test depends on the life state it leaves. Moving from
// LifeHidden to LifeBeingDestroyed keeps the route's loss from being handled again by a later
// call.
void Freighter::ClearAttacker(AttackEvent* attack) {
    SpaceObject::ClearAttacker(attack);
    if (lifeState != LifeHidden) return;
    lifeState = LifeBeingDestroyed;
    Player* const player = GetPlayer(owner);
    // A freighter working its home system, or one without a player, has no outside route to give
    // up.
    if (homeRoute || !player) return;
    DestroyFreighterRoute(player, attack ? attack->attacker : nullptr, routeStar);
    if (IsLiveObject(homeWorld)) WorldReleaseStarSystem(homeWorld, routeStar, nullptr);
    // The system's timer gets a random 300 to 1200.
    if (StarSystem* const system = GetStarSystem(routeStar)) StarSystemStartTimer(system, 300 + Random(901));
}

void Freighter::Draw(uint16_t* canvas, int32_t mode) { DrawShip(canvas, mode, nullptr); }

void Freighter::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    ComponentSave(io, drive);
    FreighterFields(io, *this);
    SaveObjectRef(io, homeWorld);
    SaveCodeRef(io, driveCode);
}

bool Freighter::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    if (!ComponentLoad(io, drive)) return false;
    FreighterFields(io, *this);
    // Kept in a local until the check below has confirmed that it is a World or null; only then is
    // the static_cast valid.
    SpaceObject* const home = LoadObjectRef(io);
    char code[5];
    LoadCodeRef(io, code);
    std::memcpy(driveCode, code, sizeof driveCode);
    bool slotsHold = true;
    // A slot may be -1 or a planet record index; anything else would send GoToPlanet to a record
    // that does not exist.
    for (const int16_t slot : planetSlots) slotsHold = slotsHold && slot >= -1 && slot < GetPlanetRecordCount();
    if (!io.Check(type >= 0 && type < FreighterTypes && StarHolds(starIndex) && StarHolds(routeStar) && slotsHold &&
                  routeState >= FreighterNextPlanet && routeState <= FreighterRestart && routeTimer >= 0 &&
                  (!home || IsKind(home, "World")) && EmbeddedDriveHolds(drive) && DriveCodeHolds(driveCode)))
        return false;
    homeWorld = static_cast<World*>(home);
    return !io.Failed();
}

Freighter* AllocFreighter(int32_t routeStar, World* homeWorld, int32_t typeIndex) {
    if (!homeWorld) return nullptr;
    Freighter* freighter = nullptr;
    if (PtrListCount(&FreighterPool) > 0) {
        // Only the first pool entry is tried. One still pending deletion must not return to play,
        // so a new freighter is made instead.
        auto* const first = PtrListGetPtr<Freighter>(&FreighterPool, 0);
        if (first && !IsPendingDelete(first)) {
            first->ResetShip();
            first->homeWorld = nullptr;
            first->routeState = FreighterNextPlanet;
            first->homeRoute = first->returning = 0;
            first->routeTimer = 10;
            first->routeStar = -1;
            PtrListRemoveAt(&FreighterPool, 0);
            freighter = first;
        }
    }
    if (!freighter) freighter = new Freighter();
    freighter->lifeState = LifeNormal;
    // Star, owner and type are set before the calls below, which use them to enter the system,
    // join the owner's list and build the name.
    freighter->routeStar = static_cast<int16_t>(routeStar);
    freighter->starIndex = static_cast<int16_t>(routeStar);
    freighter->homeWorld = homeWorld;
    freighter->owner = homeWorld->owner;
    freighter->portrait = homeWorld->portrait;
    freighter->type = static_cast<int16_t>(typeIndex);
    StarSystemAddObject(GetStarSystem(routeStar), freighter);
    if (Player* const player = GetPlayer(freighter->owner)) PlayerAddFreighter(player, freighter);
    freighter->BuildName();
    freighter->homeRoute = homeWorld->GetStarIndex() == routeStar ? 1 : 0;
    freighter->PickPlanets();
    // Without a first planet the ship is still returned, but this call gives it no starting place
    // and fits no drive.
    if (const PlanetRecord* const first = GetPlanetRecord(freighter->planetSlots[0]);
        first && freighter->planetSlots[0] != -1) {
        int32_t hx = 0, hy = 0, cx = 0, cy = 0;
        homeWorld->GetPosition(&hx, &hy);
        SystemCentre(routeStar, &cx, &cy);
        const int32_t a = Atan2Deg(first->x, first->y, hx, hy);
        // Puts the ship on a circle of FreighterPlacementDistance around the system's centre. The
        // cosine and sine are scaled by 128, so the product is formed before the division: a
        // cosine of 64 moves it half that distance along x.
        freighter->x = cx + FreighterPlacementDistance * CosDeg(a) / 128;
        freighter->y = cy + FreighterPlacementDistance * SinDeg(a) / 128;
        Navigator* const n = freighter->navigator.get();
        // The navigator's next point and both headings must agree with the new place, or a reused
        // ship would start from values left by its last trip.
        n->nextX = freighter->x;
        n->nextY = freighter->y;
        n->heading = n->desiredHeading = DegreesToAngle(a);
        freighter->FitDrive();
    }
    return freighter;
}

// A second call for a ship already retired and awaiting deletion does nothing. The owner's list is
// left while the owner is still known.
void RetireFreighter(Freighter* freighter) {
    if (!freighter || (IsPendingDelete(freighter) && freighter->lifeState == LifeRemoved)) return;
    if (Player* const player = GetPlayer(freighter->owner)) PlayerRemoveFreighter(player, freighter);
    // A pooled freighter works for nobody; its world may go before it is reused.
    freighter->homeWorld = nullptr;
    RetireCivilianShip(freighter, &FreighterPool);
}

// The type is clamped to 0 to 9, so the code is always "Fr" and one digit. Type 12 looks up "Fr9",
// and if that item is not found the range is 4 + 9 = 13.
int32_t FreighterRange(int32_t typeIndex) {
    char code[8];
    std::snprintf(code, sizeof code, "Fr%d", std::clamp(typeIndex, 0, FreighterTypes - 1));
    const auto* const type = dynamic_cast<const FreighterType*>(FindTechnologyItem(code));
    return type ? type->range : 4 + std::clamp(typeIndex, 0, FreighterTypes - 1);
}

Freighter* AsFreighter(SpaceObject* object) {
    return object && object->kindLetter == 'r' ? dynamic_cast<Freighter*>(object) : nullptr;
}

void DestroyFreighterPool() {
    // Each ship leaves the list before it is deleted, so the loop always takes entry 0 and ends
    // when the pool is empty. ForgetSpaceObject must come before the delete, while the object
    // still exists.
    while (PtrListCount(&FreighterPool) > 0) {
        auto* const freighter = PtrListGetPtr<Freighter>(&FreighterPool, 0);
        PtrListRemoveAt(&FreighterPool, 0);
        ForgetSpaceObject(freighter);
        delete freighter;
    }
}

// To be called only after the whole saved game has loaded, since until then every loaded
// freighter, in play or not, sits in the pool.
bool SettleLoadedFreighters() { return SettleLoadedPool(&FreighterPool); }
