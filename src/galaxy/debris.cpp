/*
 * Turns a destroyed unit into a pickup in a star system, gives its contents to whoever reaches it,
 * and keeps the object for reuse. LeaveDebris takes an object from DebrisPool or makes one, fills
 * it and enters it in DebrisList and in its system. PeriodicUpdate then looks for a world beneath
 * or a ship nearby and hands the finder to FindDebris, which ends in RecycleDebris and so back in
 * the pool. The seenBy mask links the parts: the update sets its bits, and visibility, display
 * state and drawing depend on them.
 */
#include "galaxy/debris.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "players/mission_destinations.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "technology/artifacts.h"

PtrList DebrisList;
PtrList DebrisPool;

namespace {

constexpr int32_t SeeDistance = 1000;
constexpr int32_t TakeDistance = 128;
// 0xFFFF in resourcesAboard marks a ship that leaves no debris money.
constexpr int32_t MaxMoneyAboard = 0xFFFE;

std::unique_ptr<RlsRay, void (*)(RlsRay*)> gRay{nullptr, FreeRlsRay};
// Cleared before the archive is opened, so a failed load is not tried again for each new debris;
// gRay then stays null and CurrentFrame returns null.
bool gRayPending = true;

void LoadDebrisSprites() {
    if (!gRayPending) return;
    gRayPending = false;
    GalaxyArchive archive;
    if (archive.IsOpen()) gRay.reset(archive.Ray("debris"));
}

const RLSprite* CurrentFrame() {
    // Eight frames in a loop. At 20 frames per second each is held for 4 counts, otherwise for 2:
    // count 13 gives frame 3 in the first case and 6 in the second.
    const uint32_t t = GetFrameCount();
    const uint32_t frame = GetFramesPerSecond() == 20 ? (t >> 2) & 7 : (t >> 1) & 7;
    return gRay ? RlsRayFrame(gRay.get(), static_cast<int32_t>(frame)) : nullptr;
}

uintptr_t Key(const Debris* d) { return reinterpret_cast<uintptr_t>(d); }
bool Holds(const PtrList* list, const Debris* d) { return list->items && PtrListIndexOf(list, Key(d)) > 0; }

// May be called repeatedly, since a list that already has items is left alone. The constructor,
// LeaveDebris and RecycleDebris call it because any of them may be the first to need the lists.
void InitLists() {
    if (!DebrisList.items) PtrListInit(&DebrisList, 8);
    if (!DebrisPool.items) PtrListInit(&DebrisPool, 8);
}

// A loaded debris starts in the pool: the debris block takes those lying in play out of it, and
// one a refused file made stays there for reuse instead of being lost.
SpaceObject* CreateDebrisForLoad(const uint8_t header[4]) {
    if (header[0] != 'd') return nullptr;
    auto* const debris = new Debris();
    PtrListAppendPtr(&DebrisPool, debris);
    return debris;
}

struct RegisterDebrisLoader {
    RegisterDebrisLoader() { SetLoadCreator('d', CreateDebrisForLoad); }
} gRegisterDebrisLoader;

// Save and Load both run this one list, so its order is the layout in the saved game; moving or
// inserting a field changes how existing saves are read.
template <class Io>
void DebrisFields(Io& io, Debris& d) {
    io.Field(d.x);
    io.Field(d.y);
    io.Field(d.star);
    io.Field(d.money);
    io.Field(d.artifact);
    io.Field(d.seenBy);
}

}  // namespace

// Starts retired but does not enter the pool itself: the loader appends it there, while
// LeaveDebris puts it straight into play.
Debris::Debris() : SpaceObject('d', 0) {
    LoadDebrisSprites();
    InitLists();
    Reset();
    lifeState = LifeRemoved;
    pooled = 1;
}

Debris::~Debris() {
    if (star != -1) StarSystemRemoveObject(GetStarSystem(star), this);
    PtrListRemoveValue(&DebrisPool, Key(this));
    PtrListRemoveValue(&DebrisList, Key(this));
}

// Clears place and contents only. It forgets the star without leaving that system, so the object
// must already be out of it, and life state and list membership are left to the caller.
void Debris::Reset() {
    x = y = 0;
    star = -1;
    owner = 0;
    money = 0;
    artifact = 0;
    seenBy = 0;
}

// Ids outside 0 to 31 have no bit in the mask and are ignored. Player 3 sets bit value 8.
void Debris::SetSeenBy(int32_t player) {
    if (player >= 0 && player < 32) seenBy |= 1u << player;
    TouchDestinationList();
}

Debris* LeaveDebris(SpaceObject* unit, int32_t money) {
    if (!unit) return nullptr;
    InitLists();
    Debris* debris = nullptr;
    // Only the first pool entry is considered; if it is still pending deletion a new object is
    // made, even when later entries are free.
    if (PtrListCount(&DebrisPool) > 0) {
        Debris* const first = PtrListGetPtr<Debris>(&DebrisPool, 0);
        // Still on the pending-deletion list: the deletion pass must not meet it in play.
        if (first && !IsPendingDelete(first)) {
            first->Reset();
            PtrListRemoveAt(&DebrisPool, 0);
            debris = first;
        }
    }
    if (!debris) debris = new Debris();
    if (!Holds(&DebrisList, debris)) PtrListAppendPtr(&DebrisList, debris);
    // The assignment drops bits from an earlier use and starts with player 0's bit; a dead unit of
    // player 3 then gives 1 + 8 = 9.
    debris->seenBy = 1;
    debris->SetSeenBy(unit->owner);
    const int32_t star = unit->GetStarIndex();
    StarSystem* const system = GetStarSystem(star);
    // With its bit set here, player 1 gets no discovery message from PeriodicUpdate for this
    // debris.
    if (unit->owner != 1 && system && GetSystemTallyA(system, 1) > 0) debris->SetSeenBy(1);
    debris->money = money;
    debris->lifeState = LifeNormal;
    debris->star = star;
    unit->GetPosition(&debris->x, &debris->y);
    StarSystemAddObject(system, debris);
    // Where the unit died: the planet it orbited (a city or dock stands for its world).
    debris->objectBeneath = unit->IsCelestialBody() ? unit : unit->objectBeneath;
    debris->objectBeneath = GetPlanetBeneath(debris);
    Player* const player = GetPlayer(unit->owner);
    if (const int32_t count = UnitArtifactCount(player); count > 0) {
        const int32_t i = Random(count);
        const int32_t serial = (*player->artifacts)[static_cast<size_t>(i)];
        RemovePlayerArtifact(player, i);
        // Stored one higher so that 0 can mean none: serial 0 becomes 1, and FindDebris subtracts
        // the 1 again.
        debris->artifact = serial + 1;
    }
    return debris;
}

// Only a starship can take the money; with any other finder, such as a world, it is lost when the
// debris retires. The artifact goes to the finder's owner in either case.
void FindDebris(Debris* debris, SpaceObject* finder) {
    if (!debris || !finder) return;
    const int32_t money = debris->money;
    const int32_t artifact = debris->artifact;
    const bool ship = finder->kindFlags == KindStarship;
    if (ship && money != 0) {
        Starship* const s = static_cast<Starship*>(finder);
        // Added up in 32 bits and capped before the 16-bit store, which would otherwise wrap:
        // 65000 aboard plus 1000 found is 66000 and is stored as 65534.
        const int32_t total = s->resourcesAboard + money;
        s->resourcesAboard = static_cast<uint16_t>(total > MaxMoneyAboard ? MaxMoneyAboard : total);
    }
    Player* const player = GetPlayer(finder->owner);
    if (artifact != 0) GivePlayerArtifact(player, artifact - 1);
    RecycleDebris(debris);
    if (!player || !player->human) return;
    char text[EventLineTextSize];
    if (ship && money != 0 && artifact != 0)
        std::snprintf(text, sizeof text, "%s: %s finds $%d and an artifact in debris", CurrentDateText(),
                      finder->GetName(), money);
    else if (ship && money != 0)
        std::snprintf(text, sizeof text, "%s: %s finds $%d in debris", CurrentDateText(), finder->GetName(), money);
    else if (artifact != 0)
        std::snprintf(text, sizeof text, "%s: %s finds an artifact in debris", CurrentDateText(), finder->GetName());
    else return;  // nothing the finder could take: no line claiming an artifact
    PostEventMessage(text, PlayerColour(finder->owner, -1), UiColours[Grey], 1, 0, 1, finder);
}

// Takes the debris out of its system and out of DebrisList, and leaves it both queued for deletion
// and in the pool. That is why LeaveDebris tests IsPendingDelete before reusing it, and why a
// second call here returns at once.
void RecycleDebris(Debris* debris) {
    if (!debris || IsPendingDelete(debris)) return;
    InitLists();
    if (debris->star != -1) StarSystemRemoveObject(GetStarSystem(debris->star), debris);
    debris->lifeState = LifeRemoved;
    TouchDestinationList();
    AddToDeleteList(debris);
    AddToRemoveList(debris);
    if (!Holds(&DebrisPool, debris)) PtrListAppendPtr(&DebrisPool, debris);
    PtrListRemoveValue(&DebrisList, Key(debris));
}

// An owned world beneath takes precedence over ships. Otherwise the system's mobile objects are
// tried in list order, and the first owned ship within TakeDistance wins, even if a later one is
// nearer.
void Debris::PeriodicUpdate() {
    // Retired debris waits in the pool.
    if (lifeState != LifeNormal) return;
    SpaceObject* const beneath = objectBeneath;
    if (IsLiveObject(beneath) && beneath->owner != 0 && std::strcmp(beneath->GetKindName(), "World") == 0) {
        FindDebris(this, beneath);
        return;
    }
    StarSystem* const system = GetStarSystem(star);
    if (!system) return;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || !IsStateNormal(o) || o->owner == 0 || std::strcmp(o->GetKindName(), "Ship") != 0) continue;
        int32_t ox = 0, oy = 0;
        o->GetPosition(&ox, &oy);
        int32_t d = 0;
        GetDirectionDistance(x, y, ox, oy, &d);
        // A ship of player 1 at distance 600 marks the debris and announces it once; the next pass
        // finds the bit set and stays silent. At distance 100 the bit is set without this message,
        // because the find follows at once.
        if (d < SeeDistance && !SeenBy(o->owner)) {
            SetSeenBy(o->owner);
            if (o->owner == 1 && d > TakeDistance) {
                char text[EventLineTextSize];
                std::snprintf(text, sizeof text, "%s: %s discovers some debris in %s system", CurrentDateText(),
                              o->GetName(), GetStarName(star));
                PlayGameSound(SoundMessage);
                QueueEventMessage(text, PlayerColour(o->owner, -1), UiColours[Grey], 0, 1, o);
            }
        }
        if (d < TakeDistance) {
            FindDebris(this, o);
            // FindDebris has retired this object and taken it out of the system, so the loop must
            // not go on.
            return;
        }
    }
}

// The star system must be known to the player, and player 0 sees nothing. After that the player's
// own sighting counts, or that of its ally.
int32_t Debris::IsVisibleTo(int32_t player) const {
    if (lifeState < LifeHidden || player == 0 || !StarSystemKnownTo(GetStarSystem(star), player)) return 0;
    if (SeenBy(player)) return 1;
    const Player* const p = GetPlayer(player);
    if (!p || !p->relations) return 0;
    const int32_t ally = GetAllyId(p->relations.get());
    return ally > 0 && GetPlayer(ally) && SeenBy(ally) ? 1 : 0;
}

int32_t Debris::GetInfoText() {
    if (money == 0) std::snprintf(InfoTextLines[0], InfoTextLineSize, "Contains an artifact");
    else if (artifact == 0) std::snprintf(InfoTextLines[0], InfoTextLineSize, "Contains $%d", money);
    else std::snprintf(InfoTextLines[0], InfoTextLineSize, "Contains $%d and an artifact", money);
    return 1;
}

// The stored screen point is the spot on the ground, and sortY uses it too, while visibility is
// tested at the raised height where Draw puts the sprite.
void Debris::UpdateDisplayState() {
    if (!IsVisibleTo(HumanPlayerId)) {
        displayState = 0;
        return;
    }
    int32_t sx = x, sy = y;
    if (const StarSystem* const system = GetStarSystem(star)) StarSystemToScreen(system, &sx, &sy);
    screenX = sx;
    screenY = sy;
    sortY = sy;
    Rect box{};
    displayState = HitTest(sx, sy - MirroredHeading(), &box) ? 3 : 0;
}

int32_t Debris::HitTest(int32_t hx, int32_t hy, Rect* box) {
    const RLSprite* const sprite = CurrentFrame();
    return sprite ? SpriteBoxVisible(hx, hy, sprite, box) : 0;
}

void Debris::Draw(uint16_t* canvas, int32_t layer) {
    if (layer != 1 || !IsVisibleTo(HumanPlayerId)) return;
    const int32_t raised = screenY - MirroredHeading();
    int32_t x0 = screenX, y0 = raised, x1 = screenX, y1 = screenY;
    // The stem joins the raised sprite to its ground point and is drawn first, so the sprite
    // covers its upper end. A stem clipped away entirely does not stop the sprite.
    if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawVLine(canvas, x0, y0, y1, PlayerColour(owner, -1), 0);
    if (const RLSprite* const sprite = CurrentFrame()) DrawSprite(canvas, screenX, raised, sprite, 0);
}

void Debris::FillSaveHeader(uint8_t header[4]) const {
    header[0] = 'd';
    header[1] = header[2] = header[3] = 0;
}

void Debris::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    DebrisFields(io, *this);
}

bool Debris::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    DebrisFields(io, *this);
    // An artifact equal to the registry count is valid because the field is index plus one: with
    // 40 artifacts, 40 means index 39. The star table and artifact registry must be filled before
    // this runs.
    if (!io.Check((star == -1 || (star >= 0 && star < GetStarTableCount())) &&
                  (artifact == 0 || (artifact > 0 && artifact <= GetArtifactCount())) && money >= 0 &&
                  money <= MaxMoneyAboard))
        return false;
    return true;
}

int32_t DebrisCount() { return PtrListCount(&DebrisList); }

Debris* GetDebris(int32_t i) {
    if (i < 0 || i >= DebrisCount()) return nullptr;
    return PtrListGetPtr<Debris>(&DebrisList, i);
}
