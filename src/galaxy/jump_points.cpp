/*
 * Puts jump flashes and jump gates into star systems, draws them and carries them through saved
 * games. A jump point enters play through NewJumpPoint and leaves through RetireJumpPoint into
 * RecycledJumpPoints, to be reused once it is no longer pending deletion. A gate and its world
 * point at each other, so the gate's constructor, destructor and Load update the world's side as
 * well. A star of -1 means no star system.
 */
#include "galaxy/jump_points.h"

#include <cstdio>
#include <memory>

#include "command/destination.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/saved_game.h"

PtrList RecycledJumpPoints;

namespace {

constexpr int32_t JumpFrames = 10;
constexpr int32_t GateNameSize = 32;

// "jump" (the flash, 10 frames) and "ring" (the gate), loaded once when first needed.
struct JumpSprites {
    std::unique_ptr<RlsRay, void (*)(RlsRay*)> jump{nullptr, FreeRlsRay};
    std::unique_ptr<RLSprite, void (*)(RLSprite*)> ring{nullptr, FreeRLSprite};
    bool pending = true;
};
JumpSprites gSprites;

void LoadJumpSprites() {
    if (!gSprites.pending) return;
    // Cleared before the archive is opened, so a failed attempt is not repeated; the sprites then
    // stay null, which the drawing and hit tests have to allow for.
    gSprites.pending = false;
    GalaxyArchive archive;
    if (!archive.IsOpen()) return;
    gSprites.jump.reset(archive.Ray("jump"));
    gSprites.ring.reset(archive.Sprite("ring"));
}

bool InPool(const JumpPoint* point) {
    return PtrListIndexOf(&RecycledJumpPoints, reinterpret_cast<uintptr_t>(point)) > 0;
}

SpaceObject* CreateJumpPointForLoad(const uint8_t[4]) { return new JumpPoint(); }
// No world yet: the saved body names it.
SpaceObject* CreateJumpGateForLoad(const uint8_t[4]) {
    // With LoadingGame raised, the constructor returns before it links, counts or places the gate.
    // The earlier value is put back because a load may already be running.
    const uint8_t wasLoading = LoadingGame;
    LoadingGame = 1;
    auto* const gate = new JumpGate(nullptr);
    LoadingGame = wasLoading;
    return gate;
}

// The file-scope object registers both creators during static initialisation, under the same
// letters that the FillSaveHeader methods write.
struct RegisterJumpLoaders {
    RegisterJumpLoaders() {
        SetLoadCreator('j', CreateJumpPointForLoad);
        SetLoadCreator('g', CreateJumpGateForLoad);
    }
} gRegisterJumpLoaders;

// One template serves writing and reading, so the field order cannot differ between them.
template <class Io>
void PointFields(Io& io, JumpPoint& p) {
    io.Field(p.date);
    io.Field(p.x);
    io.Field(p.y);
    io.Field(p.star);
}

template <class Io>
void GateFields(Io& io, JumpGate& g) {
    io.Field(g.x);
    io.Field(g.y);
    io.Field(g.stamp);
    io.Field(g.star);
}

}  // namespace

JumpPoint::JumpPoint() : SpaceObject('j', 0) {
    LoadJumpSprites();
    // The first point made sets up the pool. The constructor does not add the point to it;
    // RetireJumpPoint does.
    if (RecycledJumpPoints.items == nullptr) PtrListInit(&RecycledJumpPoints, 8);
    Reset();
    lifeState = LifeRemoved;
    pooled = 1;
}

JumpPoint::~JumpPoint() {
    if (star >= 0) StarSystemRemoveObject(GetStarSystem(star), this);
    PtrListRemoveValue(&RecycledJumpPoints, reinterpret_cast<uintptr_t>(this));
}

void JumpPoint::Reset() {
    date = 0;
    x = y = 0;
    star = -1;
    owner = 0;
}

void JumpPoint::FillSaveHeader(uint8_t header[4]) const {
    header[0] = 'j';
    header[1] = header[2] = header[3] = 0;
}

void JumpPoint::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    PointFields(io, *this);
}

bool JumpPoint::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    PointFields(io, *this);
    // A point in play stands in a star system of the galaxy; one out of play in none.
    return io.Check(star == -1 || (star >= 0 && star < GetStarTableCount()));
}

JumpPoint* NewJumpPoint(const Destination& destination) {
    JumpPoint* point = nullptr;
    // Only the first entry is tried: if it is still pending deletion, a new point is made even
    // when later ones are free.
    if (PtrListCount(&RecycledJumpPoints) > 0) {
        JumpPoint* const first = PtrListGetPtr<JumpPoint>(&RecycledJumpPoints, 0);
        // Still on the pending-deletion list: the deletion pass must not meet it in play.
        if (first && !IsPendingDelete(first)) {
            // Retirement leaves the old values in the point, and owner is not set again below.
            first->Reset();
            PtrListRemoveAt(&RecycledJumpPoints, 0);
            point = first;
        }
    }
    if (!point) point = new JumpPoint();
    point->date = GetCurrentDate();
    point->lifeState = LifeNormal;
    point->star = static_cast<int16_t>(destination.star);
    point->x = destination.x;
    point->y = destination.y;
    StarSystemAddObject(GetStarSystem(point->star), point);
    return point;
}

void RetireJumpPoint(JumpPoint* point) {
    // A second call before the deletion pass finds the point pending and does nothing, so it is
    // not unlinked or queued twice.
    if (!point || IsPendingDelete(point)) return;
    if (point->star >= 0) StarSystemRemoveObject(GetStarSystem(point->star), point);
    point->lifeState = LifeRemoved;
    AddToDeleteList(point);
    AddToRemoveList(point);
    if (!InPool(point)) PtrListAppendPtr(&RecycledJumpPoints, point);
}

const RLSprite* GetJumpSprite(int32_t frame) {
    LoadJumpSprites();
    return RlsRayFrame(gSprites.jump.get(), frame);
}

void JumpPoint::Draw(uint16_t* canvas, int32_t mode) {
    // A point dated 40 shows on date units 40 and 41 and is gone from 42.
    if (mode != 1 || displayState != 3 || GetCurrentDate() > date + 1) return;
    DrawSprite(canvas, screenX, screenY, GetJumpSprite(JumpBlinkFrame(date)), 0);
}

int32_t JumpPoint::HitTest(int32_t hx, int32_t hy, Rect* box) {
    const RLSprite* const sprite = GetJumpSprite(JumpBlinkFrame(date));
    return sprite ? SpriteBoxVisible(hx, hy, sprite, box) : 0;
}

void JumpGate::Draw(uint16_t* canvas, int32_t mode) {
    if (mode == 1 && displayState == 3 && gSprites.ring) DrawSprite(canvas, screenX, screenY, gSprites.ring.get(), 0);
}

int32_t JumpGate::HitTest(int32_t hx, int32_t hy, Rect* box) {
    return gSprites.ring ? SpriteBoxVisible(hx, hy, gSprites.ring.get(), box) : 0;
}

// The time since the date unit began is halved and wrapped to 0..9: 26 gives 13, then frame 3. On
// the point's second date unit the count is mirrored, so the same moment gives 9 - 3 = 6.
int32_t JumpBlinkFrame(uint32_t date) {
    uint32_t f = (GameTime - CurrentDate.periodStartTime) >> 1;
    if (f > JumpFrames - 1) f %= JumpFrames;
    return static_cast<int32_t>(date + 1 == GetCurrentDate() ? JumpFrames - 1 - f : f);
}

JumpGate::JumpGate(World* builder) : SpaceObject('g', 0) {
    LoadJumpSprites();
    if (LoadingGame || !builder) return;
    world = builder;
    SetWorldJumpGate(world, this);
    // Set before BuildName, which takes the gate's name from this star.
    star = world->GetStarIndex();
    BuildName();
    world->GetPosition(&x, &y);
    // The two signs are drawn separately, giving four possible places: a world at (1000, 1000)
    // gets a gate at x 800 or 1200 and y 600 or 1400.
    x += Random(2) != 0 ? 200 : -200;
    y += Random(2) != 0 ? 400 : -400;
    owner = world->owner;
    if (Player* const player = GetPlayer(owner)) ++player->jumpGateCount;
    StarSystemAddObject(GetStarSystem(star), this);
}

JumpGate::~JumpGate() {
    if (world) ClearWorldJumpGate(world);
    if (Player* const player = GetPlayer(owner); player && player->jumpGateCount > 0) --player->jumpGateCount;
    if (star >= 0) StarSystemRemoveObject(GetStarSystem(star), this);
}

int32_t JumpGate::IsVisibleTo(int32_t player) const {
    // The range test keeps the shift below within 0..15; player 5 reads bit 5 of discoveredMask.
    // Knowing the star system is not enough, the world itself must be discovered too.
    if (lifeState < LifeHidden || !world || player < 0 || player > 15) return 0;
    return StarSystemKnownTo(GetStarSystem(star), player) && ((world->discoveredMask >> player) & 1);
}

void JumpGate::BuildName() {
    char text[GateNameSize];
    std::snprintf(text, sizeof text, "%s Jump Gate", GetStarName(star));
    SetName(text);
}

void JumpGate::FillSaveHeader(uint8_t header[4]) const {
    header[0] = 'g';
    header[1] = header[2] = header[3] = 0;
}

void JumpGate::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    SaveObjectRef(io, world);
    GateFields(io, *this);
}

bool JumpGate::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    // Reads in Save's order: base, world reference, then fields. The world is linked only after
    // the star passes its check, so a gate refused there is not attached to it.
    SpaceObject* const builder = LoadObjectRefOfKind(io, "World");
    GateFields(io, *this);
    if (!io.Check(star == -1 || (star >= 0 && star < GetStarTableCount()))) return false;
    world = static_cast<World*>(builder);
    if (world) SetWorldJumpGate(world, this);
    return !io.Failed();
}

JumpGate* CreateJumpGateAtWorld(World* world) { return world ? new JumpGate(world) : nullptr; }

void JumpGateStamp(JumpGate* gate) {
    if (gate) gate->stamp = GetCurrentDate();
}

// Sets only the world's side of the link; the gate's own world pointer is the caller's to set.
void SetWorldJumpGate(World* world, JumpGate* gate) {
    if (world) world->jumpGate = gate;
}

void ClearWorldJumpGate(World* world) {
    if (world) world->jumpGate = nullptr;
}
