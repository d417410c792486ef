/*
 * Implements the common base of the objects that populate star systems: registration, hits and
 * timers, contact scanning, naming, special abilities, saving and loading. The periodic update
 * rebuilds the contact list through the battle step, and the tick condenses that list into
 * hadContacts, which widens the range of the next scan and decides whether a battle warning is
 * new. The component set, navigator, commander, hail state and ability list are optional parts, so
 * code tests for them before use. Saving and loading walk the same sequence of fields and parts
 * and have to be changed together.
 */
#include "galaxy/space_object.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "combat/attack_lists.h"
#include "combat/attack_rules.h"
#include "combat/combat_effects.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/field_io.h"
#include "engine/fonts.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/object_save.h"
#include "galaxy/race_names.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/hail_state.h"
#include "players/player_colours.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "screens/star_map_state.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component_checks.h"
#include "technology/components/condition.h"
#include "technology/weapon_set.h"

// One buffer shared by all objects: DrawInfoTextAt reads it straight after GetInfoText has
// returned the line count, so the text must be used before another object is asked.
char InfoTextLines[InfoTextLineCount][InfoTextLineSize] = {};
// Date and star of the latest battle contact are shared by all units, so that several ships
// arriving together raise one message and not one each.
uint32_t BattleWarningDate = 0;
int32_t BattleWarningStar = -1;
// 21 is binary 010101, the value 1 in each of the three two-bit thresholds. For weapons that
// selects 50 percent from ShotsLeftThresholds.
uint8_t ReplacementOptions = 21;

namespace {

constexpr int32_t ShotsLeftThresholds[4] = {25, 50, 75, 100};
constexpr int32_t IntegrityThresholds[4] = {50, 75, 90, 100};
constexpr int32_t BattleRange = 500;
// Applies once hadContacts is set. A unit takes up an enemy below 500 but holds on to it until
// 1000, so a fight does not flicker on and off at the edge.
constexpr int32_t AlertBattleRange = 1000;
// Limits monsters even when the alert range is in force: at a distance of 700 an alerted unit
// lists an enemy ship but not a monster.
constexpr int32_t MonsterRange = 550;

bool IsMonster(const SpaceObject* o) { return (o->kindFlags & KindMonsterMask) != 0; }

// Takes the pointer by reference so that the holder's own field is cleared.
void DropIfDead(SpaceObject*& target) {
    if (target && !IsLiveObject(target)) target = nullptr;
}

// The replacement thresholds share one byte, two bits each.
int32_t ThresholdPair(int32_t shift, int32_t value) {
    // The value -99 only reads. Otherwise the two bits are replaced and the rest kept: storing 3
    // at shift 2 turns 21 (010101) into 29 (011101) and returns 3. Higher bits of the value are
    // cut off.
    if (value != -99)
        ReplacementOptions = static_cast<uint8_t>((ReplacementOptions & ~(3 << shift)) | ((value & 3) << shift));
    return (ReplacementOptions >> shift) & 3;
}

// The fields from contactKinds to unitFlags, then the words after them, as they are saved.
template <class Io>
void BaseFields(Io& io, SpaceObject& o) {
    // Save and Load both run through this list, so adding, moving or resizing an entry changes the
    // saved format and makes earlier saves read wrongly.
    io.Field(o.contactKinds);
    io.Field(o.lastAttackId);
    io.Field(o.recentHits);
    io.Field(o.hitFlash);
    io.Field(o.disruptionTicks);
    io.Field(o.lifeState);
    io.Field(o.pooled);
    io.Field(o.stealthBits);
    io.Field(o.sensorBits);
    io.Field(o.routeMark);
    io.Field(o.hadContacts);
    io.Field(o.kindLetter);
    io.Field(o.screenX);
    io.Field(o.screenY);
    io.Field(o.sortY);
    io.Field(o.reservedWord);
    io.Raw(o.reservedBytes, sizeof o.reservedBytes);
    io.Field(o.displayState);
    io.Field(o.hitEffects);
    io.Field(o.owner);
    io.Field(o.portrait);
    io.Field(o.stance);
    io.Field(o.hiddenFromViewer);
    io.Field(o.selectionColour);
    io.Field(o.reservedWord2);
    io.Field(o.unitFlags);
    io.Field(o.commanderWord);
    io.Field(o.kindFlags);
    io.Field(o.headingFrame);
    io.Field(o.turnDirection);
}

// Player ids a file may name: the header's player count bounds them.
bool ValidOwner(int32_t owner) { return owner >= 0 && owner < SavedPlayerCount; }

// Written as a 32-bit word ahead of each optional part; Load reads the same width back.
uint32_t Presence(bool present) { return present ? 1u : 0u; }

}  // namespace

int32_t DistanceToObject(int32_t x, int32_t y, const SpaceObject* o) {
    int32_t ox = 0, oy = 0, distance = 0;
    o->GetPosition(&ox, &oy);
    GetDirectionDistance(x, y, ox, oy, &distance);
    return distance;
}

int32_t DistanceBetween(const SpaceObject* a, const SpaceObject* b) {
    int32_t ax = 0, ay = 0;
    a->GetPosition(&ax, &ay);
    return DistanceToObject(ax, ay, b);
}

// The destructor undoes the registration made here. The contact list has to be initialised before
// anything counts or clears it.
SpaceObject::SpaceObject(char letter, int8_t ownerId) : serial(TakeObjectSerial()), kindLetter(letter), owner(ownerId) {
    RegisterObject(this);
    PtrListInit(&contacts, 8);
    LoadFacesAndRaceNames();
}

// The parts go first, while the object is still registered and its contact list still valid. The
// other modules then drop their pointers to it, and the registry entry goes before the list memory
// is freed.
SpaceObject::~SpaceObject() {
    if (abilities) ByteArrayFree(abilities.get());
    abilities.reset();
    hailState.reset();
    navigator.reset();
    commander.reset();
    componentSet.reset();
    lifeState = LifeDestroyed;
    name.reset();
    ForgetSpaceObject(this);
    ForgetAttackObject(this);
    ForgetHookedObject(this);
    UnregisterObject(this);
    PtrListFree(&contacts);
}

// Serves both ends of an attack. For the attacker it fires the weapon and returns 1 on success;
// for a target it records the hit, applies the damage and returns 0.
int32_t SpaceObject::OnAttacked(AttackEvent* attack) {
    lastAttackId = GetAttackId(attack);
    // The unit's own attack: its firing weapon fires it.
    if (attack->attacker == this) return componentSet && ComponentFire(componentSet.get(), attack) ? 1 : 0;
    hitEffects = 0;
    // Tick counts this down by one per call, so the flash lasts eight ticks unless another hit
    // restarts it.
    hitFlash = 8;
    HitResultDamage(&attack->hit, attack->hit.initialDamage);
    if (attack->hit.result == HitLanded) attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(0));
    return 0;
}

void SpaceObject::InterceptIncomingShot(AttackEvent* attack) {
    // The leading :: selects the free function. Without it the name would resolve to this method,
    // which does not take these arguments.
    if (componentSet) ::InterceptIncomingShot(componentSet.get(), attack);
}

// More than a getter: a set that holds anything is passed to RetargetWeapons, whose result is
// returned. A missing or empty set gives 0.
int32_t SpaceObject::GetComponentSetState() {
    if (!componentSet || (componentSet->installed == 0 && componentSet->extras.empty())) return 0;
    return RetargetWeapons(componentSet.get());
}

int32_t SpaceObject::IsAt(int32_t x, int32_t y) const {
    int32_t ox, oy;
    GetPosition(&ox, &oy);
    return ox == x && oy == y;
}

// Yields 0 for an object the human player cannot see or that fails the hit test, and 3 otherwise.
// When the object is not visible, the old screen coordinates stay as they were.
void SpaceObject::UpdateDisplayState() {
    if (!IsVisibleTo(HumanPlayerId)) {
        displayState = 0;
        return;
    }
    // The screen fields first receive the position inside the system and are then converted in
    // place. Without a system they keep the unconverted values.
    GetPosition(&screenX, &screenY);
    if (const StarSystem* system = GetStarSystem(GetStarIndex())) StarSystemToScreen(system, &screenX, &screenY);
    sortY = screenY;
    Rect box{};
    displayState = HitTest(screenX, screenY, &box) ? 3 : 0;
}

// Below LifeHidden an object is visible to nobody. Above that, the answer depends only on whether
// the player knows the star system, not on distance or stealth.
int32_t SpaceObject::IsVisibleTo(int32_t player) const {
    if (lifeState < LifeHidden) return 0;
    return StarSystemKnownTo(GetStarSystem(GetStarIndex()), player);
}

void SpaceObject::Tick() {
    // Below limbo nothing advances any more: neither the hit timers nor the movement nor the
    // components.
    if (lifeState < LifeLimbo) return;
    if (recentHits) --recentHits;
    if (hitFlash) --hitFlash;
    if (navigator) {
        NavigatorCommitMove(navigator.get());
        // Dropped before the object is really deleted, so that the navigator does not steer by a
        // dangling pointer.
        if (navigator->target && IsPendingDelete(navigator->target)) navigator->target = nullptr;
    }
    // PeriodicUpdate empties the contacts of a disrupted unit. Taking that over here would cost
    // the unit its alert range and announce the same battle again after recovery.
    if (lifeState != LifeDisrupted) hadContacts = static_cast<int8_t>(HasContacts(0));
    if (disruptionTicks) {
        if (navigator) navigator->target = nullptr;
        --disruptionTicks;
        // A unit still drifting fast stays disrupted until it has slowed down.
        if (disruptionTicks == 0 && navigator && navigator->knockBackSpeed > 20) disruptionTicks = 1;
        if (disruptionTicks == 0) {
            // A unit that went into limbo meanwhile stays there; the end of a disruption must not
            // bring it back to normal life.
            if (lifeState != LifeLimbo) lifeState = LifeNormal;
            if (navigator) navigator->driftX = navigator->driftY = 0;
        }
    }
    if (componentSet) UpdateComponents(componentSet.get());
}

// Stale targets and old contacts are removed before the state test, so a unit that is not in its
// normal state ends up with an empty contact list. CombatThink comes last because it needs the
// contacts and the inBattle mark of this pass.
void SpaceObject::PeriodicUpdate() {
    if (commander) {
        DropIfDead(commander->pendingTarget.object);
        DropIfDead(commander->destination.object);
    }
    PtrListClear(&contacts);
    contactKinds = 0;
    // A unit that has since come over to this owner is no longer someone to hail.
    if (hailState && hailState->hailedUnit && hailState->hailedUnit->owner == owner) hailState->hailedUnit = nullptr;
    if (navigator) NavigatorTrackTarget(navigator.get());
    if (!IsStateNormal(this)) return;
    SpaceObjectBattleStep(this);

    const Player* const player = GetPlayer(owner);
    const bool warns = kindLetter == 'w' || kindLetter == 's' || kindLetter == 'r' || kindLetter == 'i';
    // hadContacts still holds the result of the last tick while the list is fresh, so the pair is
    // true only on the step from no contact to contact.
    if (!hadContacts && HasContacts(0) && player && player->human && warns) {
        // The letter 'i' warns for any contact, the others only if something besides monsters is
        // near. Except for 'w', a navigator is required and must not be under way.
        const bool due = (kindLetter == 'i' || (contactKinds & ~static_cast<uint32_t>(KindMonsterMask)) != 0) &&
                         (kindLetter == 'w' || (navigator && navigator->cruiseStage != CruiseStageUnderWay));
        if (due) {
            const uint32_t now = GetCurrentDate();
            const int32_t star = GetStarIndex();
            if (now - BattleWarningDate > 10 || star != BattleWarningStar) {
                BattleWarningStar = star;
                PlayGameSound(SoundMessage);
                char text[160];
                std::snprintf(text, sizeof text, "%s: %s about to enter battle in the %s system", CurrentDateText(),
                              GetName(), StarSystemName(GetStarSystem(star)));
                PostEventMessage(text, PlayerColour(owner, -1), UiColours[Grey], 1, 0, 1, this);
            }
            // Refreshed even when no message was posted, so continuing contacts extend the
            // silence. At one star, a warning at 100 and contacts at 108 and 116 give one message;
            // the next needs a date of 127 or later.
            BattleWarningDate = now;
        }
    }
    if (commander) commander->CombatThink(this);
}

void SpaceObject::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    if (turnDirection) {
        // Advances by twice SpeedStep per call and is held to 0..43, the same range Load accepts
        // for a saved heading.
        int32_t frame = headingFrame + turnDirection * 2 * static_cast<int32_t>(SpeedStep);
        if (frame < 0) frame = 0;
        if (frame >= 44) frame = 43;
        headingFrame = static_cast<int16_t>(frame);
    }
    if (lifeState >= LifeLimbo && componentSet) UpdateComponentsTargeting(componentSet.get(), elapsed, periodStart);
}

int32_t SpaceObject::GetCondition() const { return componentSet ? UnitCondition(componentSet.get()) : 100; }

// Objects in limbo or below are left alone. A second disruption draws a new duration, replacing
// what was left of the first, and Tick counts it down and restores the normal state.
void SpaceObject::Disrupt(int32_t direction, int32_t speed) {
    if (lifeState <= LifeLimbo) return;
    lifeState = LifeDisrupted;
    disruptionTicks = static_cast<int8_t>(5 + Random(6));
    if (navigator) NavigatorDisrupt(navigator.get(), direction, speed);
    if (componentSet) DisruptComponents(componentSet.get());
}

void SpaceObject::SlowDown() {
    if (navigator) NavigatorSlowDown(navigator.get());
}

// With live zero this only asks whether the list has entries, which may include units that can no
// longer be attacked.
int32_t SpaceObject::HasContacts(int32_t live) {
    if (live) return CountLiveContacts();
    return PtrListCount(&contacts) > 0 ? 1 : 0;
}

// One attackable contact is enough to return the whole list length: five contacts of which one may
// be attacked give 5, and none that may be attacked gives 0.
int32_t SpaceObject::CountLiveContacts() {
    const int32_t n = PtrListCount(&contacts);
    for (int32_t i = 0; i < n; ++i)
        if (UnitMayAttack(this, PtrListGetPtr<SpaceObject>(&contacts, i))) return n;
    return 0;
}

void SpaceObject::FillSaveHeader(uint8_t header[4]) const {
    header[0] = static_cast<uint8_t>(kindLetter);
    header[1] = header[2] = header[3] = 0;
}

// Load reads back in exactly this order: base fields, name, contacts, object beneath, then the
// optional parts, each behind its presence word.
void SpaceObject::Save(FieldWriter& io) {
    BaseFields(io, *this);
    // The length includes the NUL, so a name of four letters is stored as 5. A missing and an
    // empty name are both stored as 0.
    uint32_t length = name && name[0] ? static_cast<uint32_t>(std::strlen(name.get()) + 1) : 0;
    io.Field(length);
    if (length) io.Raw(name.get(), length);
    SaveObjectRefList(io, &contacts);
    SaveObjectRef(io, objectBeneath);
    uint32_t present = Presence(componentSet != nullptr);
    io.Field(present);
    if (present) ComponentSetSave(io, *componentSet);
    present = Presence(navigator != nullptr);
    io.Field(present);
    if (present) SaveNavigator(io, *navigator);
    present = Presence(commander != nullptr);
    io.Field(present);
    if (present) commander->Save(io);
    present = Presence(hailState != nullptr);
    io.Field(present);
    if (present) SaveHailState(io, *hailState);
    present = Presence(abilities != nullptr);
    io.Field(present);
    if (present) {
        uint32_t count = static_cast<uint32_t>(ByteArrayCount(abilities.get()));
        io.Field(count);
        for (uint32_t i = 0; i < count; ++i) {
            int8_t id = static_cast<int8_t>(ByteArrayGetAt(abilities.get(), static_cast<int32_t>(i)));
            io.Field(id);
        }
    }
}

// Fills an object that already exists with the parts its class gives it. It stops at the first
// check that fails and leaves what was read until then in place, so an object is usable only after
// a true return.
bool SpaceObject::Load(FieldReader& io) {
    // Remembered here because BaseFields overwrites both fields with the values from the file.
    const char letter = kindLetter;
    const int8_t wasPooled = pooled;
    BaseFields(io, *this);
    // The letter chose the class, and the class whether a pool owns the object: a body that says
    // otherwise is not this object's.
    if (!io.Check(kindLetter == letter && pooled == wasPooled)) return false;
    if (!io.Check(lifeState >= LifeDestroyed && lifeState <= LifeNormal)) return false;
    if (!io.Check(headingFrame >= 0 && headingFrame <= 43)) return false;
    if (!io.Check(ValidOwner(owner) && portrait >= 0 && portrait < SavedPlayerCount)) return false;
    uint32_t length = 0;
    io.Field(length);
    // At most 31 characters and their NUL, whatever buffer the class keeps.
    if (!io.Check(length <= static_cast<uint32_t>(NameBufferSize) && io.Has(length))) return false;
    if (length == 0) {
        name.reset();
        // The capacity goes with the buffer; SetName sets both again when it next allocates.
        nameCapacity = 0;
    } else {
        char text[NameBufferSize] = {};
        io.Raw(text, length);
        // The stored length counts a NUL; text without one there is not a name.
        if (!io.Check(text[length - 1] == '\0' && std::strlen(text) + 1 == length)) return false;
        SetName(text);
    }
    if (!LoadObjectRefList(io, &contacts)) return false;
    objectBeneath = LoadObjectRef(io);
    uint32_t present = 0;
    // A part can only be read into one the creator made.
    io.Field(present);
    // The check short-circuits, so the part's loader is not called when the object has no such
    // part. The sections below follow the same pattern.
    if (present && !(io.Check(componentSet != nullptr) && ComponentSetLoad(io, *componentSet))) return false;
    io.Field(present);
    if (present && !(io.Check(navigator != nullptr) && LoadNavigator(io, *navigator))) return false;
    io.Field(present);
    if (present && !(io.Check(commander != nullptr) && commander->Load(io))) return false;
    io.Field(present);
    if (present && !(io.Check(hailState != nullptr) && LoadHailState(io, *hailState))) return false;
    io.Field(present);
    if (present) {
        uint32_t count = 0;
        io.Field(count);
        // Each id takes one byte, so the count can be compared directly with the bytes that
        // remain.
        if (!io.Check(io.Has(count))) return false;
        if (!abilities) {
            abilities = std::make_unique<ByteArray>();
            ByteArrayInit(abilities.get(), 16);
        }
        // The saved list replaces abilities the creator may have given, which would otherwise
        // appear twice.
        ByteArrayClear(abilities.get());
        for (uint32_t i = 0; i < count; ++i) {
            int8_t id = 0;
            io.Field(id);
            // An id the special-ability list does not hold would be looked up and read.
            if (!io.Check(GetSpecialAbility(id) != nullptr)) return false;
            ByteArrayAppend(abilities.get(), id);
        }
    }
    // Magazines are checked last: the unit's abilities may double them.
    return !io.Failed() && (!componentSet || WeaponMagazinesHold(*componentSet));
}

void SpaceObject::SetTurnDirection(int32_t right) {
    // Asking again for the current direction must not restart the turn at its first frame, or
    // repeated calls would hold the heading still.
    if ((turnDirection == 1 && right) || (turnDirection == -1 && !right)) return;
    turnDirection = right ? 1 : -1;
    headingFrame = right ? 0 : 20;
}

// The old index is read and the object taken out of its system before the index changes. Either
// star may have no system, in which case that half is skipped.
void SpaceObject::SpaceObjectChangeStar(int32_t newStar) {
    const int32_t oldStar = GetStarIndex();
    if (StarSystem* from = GetStarSystem(oldStar)) StarSystemRemoveObject(from, this);
    SetStarIndex(newStar);
    if (StarSystem* to = GetStarSystem(newStar)) StarSystemAddObject(to, this);
    // A unit its owner lists (and so counts as present) takes the presence along: starships,
    // freighters and colony ships alike.
    Player* const player = owner != 0 ? GetPlayer(owner) : nullptr;
    // For an unchanged star the object is only taken out and added again; moving the presence
    // would have no meaning.
    if (!player || oldStar == newStar) return;
    const auto listed = [this](const PtrList& list) {
        return PtrListIndexOf(&list, reinterpret_cast<uintptr_t>(this)) > 0;
    };
    if (listed(player->starships) || listed(player->freighters) || listed(player->colonyShips))
        PlayerPresenceMove(player, oldStar, newStar);
    // The Star Map's selection follows the hooked object into its new system.
    const Player* const human = GetPlayer(HumanPlayerId);
    if (player && human && human->hook.object == this && oldStar != newStar)
        if (Star* const star = GetStarObject(newStar)) SetSystemSelection(star);
}

void SpaceObject::UpdateObjectBeneath() {
    Destination place;
    GetPosition(&place.x, &place.y);
    place.star = GetStarIndex();
    objectBeneath = FindObjectAt(GetStarSystem(place.star), place, owner, 1);
}

void SpaceObject::GetDestination(Destination* destination) const {
    if (!destination) return;
    // With a navigator the answer is its goal; without one the unit is its own destination, at its
    // present place and with no target object.
    if (navigator) {
        NavDestinationOf(navigator.get(), *destination);
        return;
    }
    destination->object = nullptr;
    GetPosition(&destination->x, &destination->y);
    destination->star = GetStarIndex();
}

void SpaceObject::DrawInfoTextAt(uint16_t* canvas, int32_t x, int32_t y) {
    const int32_t n = GetInfoText();
    if (n <= 0) return;
    int32_t h = 0;
    StringWidth(3, "A", &h);
    const int32_t pitch = 2 * h + 2;
    // Centres the block on y. For a letter height of 10 and three lines the pitch is 22, and the
    // lines start at y-33, y-11 and y+11.
    int32_t top = y - n * pitch / 2;
    // Starts with no width at the centre and grows with every line drawn, so the frame fits the
    // widest text.
    Rect all{x, top, x, top};
    for (int32_t i = 0; i < n && i < InfoTextLineCount; ++i, top += pitch) {
        const int32_t width = StringWidth(3, InfoTextLines[i]);
        const Rect band{x - width / 2, top, x + width / 2, top + h + 1};
        DrawStringEx(canvas, &band, i == 0 ? PlayerColour(owner, -1) : UiColours[White], 3, 0, InfoTextLines[i]);
        all.x0 = std::min(all.x0, band.x0);
        all.x1 = std::max(all.x1, band.x1);
        all.y1 = band.y1;
    }
    Rect frame{all.x0 - 8, all.y0 - 4, all.x1 + 8, all.y1 + 4};
    DrawRectOutline(canvas, &frame, UiColours[Yellow], 0);
    frame = {frame.x0 + 1, frame.y0 + 1, frame.x1 - 1, frame.y1 - 1};
    DrawRectOutline(canvas, &frame, UiColours[White], 0);
}

// The buffer is allocated once and then reused. Clearing it first and copying at most capacity - 1
// characters keeps it terminated and cuts longer text; null gives an empty name. Text that points
// into this same buffer would be wiped before the copy.
void SpaceObject::SetName(const char* text) {
    if (!name) {
        nameCapacity = NameBufferSize;
        name = std::make_unique<char[]>(nameCapacity);
    }
    std::memset(name.get(), 0, nameCapacity);
    std::strncpy(name.get(), text ? text : "", nameCapacity - 1);
}

// Covers the transient marks only: life state, owner, name, contacts and the optional parts keep
// their values. Note that stance starts at 1, not 0.
void SpaceObject::SpaceObjectResetState() {
    objectBeneath = nullptr;
    disruptionTicks = hitEffects = sensorBits = stealthBits = 0;
    recentHits = hitFlash = 0;
    hadContacts = hiddenFromViewer = 0;
    commanderWord = 0;
    headingFrame = turnDirection = 0;
    displayState = 0;
    selectionColour = 0;
    stance = 1;
}

// Accepts a pointer to an object that may already be gone, because the registry is consulted
// before any field is read.
bool IsLiveObject(const SpaceObject* object) {
    // The registry is asked once: the pending-delete test would ask it again for the same object.
    // The life state, read once the object is known to exist, spares most dying objects the scan
    // of the deletion list.
    return IsExistingObject(object) && object->lifeState >= LifeLimbo && object->lifeState <= LifeNormal &&
           !OnDeleteList(object);
}

bool IsKind(const SpaceObject* object, const char* kindName) {
    if (!object) return false;
    // The first letter tells most kinds apart without the call: the targeting asks this per frame.
    const char* const name = object->GetKindName();
    return name[0] == kindName[0] && std::strcmp(name, kindName) == 0;
}

// Only b is tested for being alive; a must be null or an object the caller knows to exist.
int32_t AreMutuallyHostile(const SpaceObject* a, const SpaceObject* b) {
    if (!a || !IsLiveObject(b)) return 0;
    // The hostility tests only read (the attack memo aside, which answers as they would), so
    // the second is needed only when the first holds.
    return a->IsHostileTo(b) && b->IsHostileTo(a) ? 1 : 0;
}

// Each of the two stealth bits must be matched by the same sensor bit. Stealth 12 against sensors
// 4 leaves bit 8 uncovered and returns 1. A null observer has no sensors.
int32_t IsBlockedAgainst(const SpaceObject* object, const SpaceObject* observer) {
    if (!object) return 0;
    const int32_t sensors = observer ? observer->sensorBits : 0;
    for (const int32_t bit : {4, 8})
        if ((object->stealthBits & bit) && !(sensors & bit)) return 1;
    return 0;
}

// The bits 1 and 2 do not block but cost the amount once each. Stealth 3 against sensors 1 with an
// amount of 10 gives -10; without sensors it is -20.
int32_t RestrictionPenalty(const SpaceObject* shooter, const SpaceObject* target, int32_t amount) {
    if (!shooter || !target) return 0;
    int32_t penalty = 0;
    for (const int32_t bit : {1, 2})
        if ((target->stealthBits & bit) && !(shooter->sensorBits & bit)) penalty -= amount;
    return penalty;
}

// Gives a * c / b, rounded toward zero. The product is formed in 64 bits: 100000 * 50000 would
// overflow 32 bits, yet divided by 100000 the result is simply 50000.
int32_t ScaleRatio(int32_t a, int32_t b, int32_t c) {
    if (b == 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(a) * c / b);
}

// Outmatched means that one and a half times s is still below the weighted sum. For a=100, b=60,
// c=70 the sum is 70: s=40 gives 60 and returns 1, s=50 gives 75 and returns 0 with a ratio of 7,
// in tenths of the sum. The ratio pointer may be null.
int32_t IsOutmatched(int32_t s, int32_t a, int32_t b, int32_t c, int32_t* ratio) {
    const int32_t sum = a / 2 + b / 6 + c / 7;
    if (s + (s >> 1) < sum) {
        if (ratio) *ratio = 0;
        return 1;
    }
    if (ratio) *ratio = s == 0 || sum == 0 ? 0 : 10 * s / sum;
    return 0;
}

void SpaceObjectBattleStep(SpaceObject* object) {
    PtrListClear(&object->contacts);
    object->contactKinds = 0;
    if (object->navigator) object->navigator->inBattle = 0;
    const StarSystem* const system = GetStarSystem(object->GetStarIndex());

    // This kind does not scan the system: its one possible contact is the navigator's target, if
    // that is in the same system and in range.
    if (object->kindLetter == 'i') {
        SpaceObject* const target = object->navigator ? object->navigator->target : nullptr;
        if (target && system && target->GetStarIndex() == object->GetStarIndex() &&
            DistanceBetween(object, target) < (object->hadContacts ? AlertBattleRange : BattleRange))
            PtrListAppendPtr(&object->contacts, target);
        return;
    }
    // The contacts were cleared above, so a unit that leaves here counts as having met nobody.
    if (!system || IsDisrupted(object) || !object->componentSet || !object->IsCombatReady()) return;

    Player* const player = object->owner != 0 ? GetPlayer(object->owner) : nullptr;
    Relations* const relations = player ? player->relations.get() : nullptr;
    const int32_t range = object->hadContacts ? AlertBattleRange : BattleRange;
    bool tips = AreTipsOn() && player && player->human && (object->kindFlags & KindStarship) && object->navigator &&
                object->navigator->orderKind == NavOrderCombatManeuver;
    int32_t counted = 0;
    const SpaceObject* pirate = nullptr;

    for (const PtrList* list : {&system->mobile, &system->stationary}) {
        const bool stationary = list == &system->stationary;
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            SpaceObject* const candidate = PtrListGetPtr<SpaceObject>(list, i);
            // A unit of the same owner is neither met nor attacked (no hostility test holds
            // against its own side): most of a system's units are passed over here.
            if (!candidate || candidate == object || candidate->owner == object->owner) continue;
            // A first meeting needs a side still unknown to this owner and a live unit of a real
            // player. It is tested apart from mayAttack, since a unit can be met without being a
            // contact, or be both.
            const bool encounter =
                relations && IsStateLive(candidate) && candidate->owner != 0 &&
                GetRelation(relations, candidate->owner, 0) == RelationUnknown && DefaultMayAttack(object, candidate);
            const bool mayAttack = UnitMayAttack(object, candidate) != 0;
            if (!encounter && !mayAttack) continue;
            const int32_t distance = DistanceBetween(object, candidate);
            if (distance >= range) continue;
            if (mayAttack && (!IsMonster(candidate) || distance < MonsterRange)) {
                PtrListAppendPtr(&object->contacts, candidate);
                object->contactKinds |= candidate->kindFlags;
                // Vessels, and cities among the stationary objects, put the navigator into battle;
                // other contacts are listed without that mark.
                if (object->navigator && (candidate->IsVessel() || (stationary && (candidate->kindFlags & KindCity))))
                    object->navigator->inBattle = 1;
                if (tips) {
                    if (IsMonster(candidate)) {
                        QueueTip(106, 1);
                        // One monster ends the tips for this scan, including the ones after the
                        // loop.
                        tips = false;
                    } else if (!stationary) {
                        ++counted;
                        if (!pirate && (candidate->kindFlags & KindPirateShip)) pirate = candidate;
                    }
                }
            }
            if (encounter) {
                Player* const other = GetPlayer(candidate->owner);
                // A side without a player record cannot be met: the scan ends with it.
                if (!other) return;
                // The meeting is entered on both sides, each in its own relations, before either
                // side takes its diplomacy turn.
                EncounterUnit(relations, candidate, object);
                if (other->relations) EncounterUnit(other->relations.get(), object, candidate);
                AiDiplomacyTurn(relations, candidate->owner);
                if (other->relations) AiDiplomacyTurn(other->relations.get(), object->owner);
            }
        }
    }
    if (!tips) return;
    // Two or more mobile contacts take precedence, so the pirate tip is queued only when this
    // condition fails.
    if (counted >= 2 && AutoCenterOnFocus && (object->contactKinds & ~static_cast<uint32_t>(KindMonsterMask)))
        QueueTip(104, 1);
    else if (pirate && object->commander && object->commanderWord) QueueTip(17, 1);
}

// Keeps the ids ascending, which UnitHasSpecialAbility relies on. Adding 3 to 2, 5 gives 2, 3, 5.
// An id already held is entered a second time and counts twice in UnitSpecialAbilityCount.
void UnitAddSpecialAbility(SpaceObject* unit, int32_t id) {
    if (!unit->abilities) {
        unit->abilities = std::make_unique<ByteArray>();
        ByteArrayInit(unit->abilities.get(), 8);
    }
    ByteArray* const list = unit->abilities.get();
    for (int32_t i = 0; i < ByteArrayCount(list); ++i)
        if (ByteArrayGetAt(list, i) > id) {
            ByteArrayInsertAt(list, id, i);
            return;
        }
    ByteArrayAppend(list, id);
}

int32_t UnitHoldsAbility(const SpaceObject* unit, const char* code) {
    // Looked up by the text itself, no string made for it: the repairs and the targeting ask per tick.
    static std::map<std::string, int32_t, std::less<>> indices;
    // Most units hold no ability at all: they are answered without a lookup.
    if (!unit || !unit->abilities || ByteArrayCount(unit->abilities.get()) == 0) return 0;
    auto found = indices.find(std::string_view(code));
    if (found == indices.end()) {
        const int32_t id = FindSpecialAbility(code);
        // Not remembered while the registry does not know the code yet.
        if (id < 0) return 0;
        // The entry stays for the rest of the program, so a code must keep its id once it has been
        // found.
        found = indices.emplace(code, id).first;
    }
    return UnitHasSpecialAbility(unit, found->second) ? 1 : 0;
}

// The first id larger than the wanted one ends the search, as the list is ascending. The unit must
// not be null here, unlike in UnitHoldsAbility.
int32_t UnitHasSpecialAbility(const SpaceObject* unit, int32_t id) {
    if (!unit->abilities) return 0;
    for (int32_t i = 0; i < ByteArrayCount(unit->abilities.get()); ++i) {
        const int32_t held = ByteArrayGetAt(unit->abilities.get(), i);
        if (held == id) return 1;
        if (held > id) return 0;
    }
    return 0;
}

int32_t UnitSpecialAbilityCount(const SpaceObject* unit) {
    return unit->abilities ? ByteArrayCount(unit->abilities.get()) : 0;
}

// A unit without a list gives -1, an index outside the list gives 0. Callers should keep the index
// below UnitSpecialAbilityCount.
int32_t UnitGetSpecialAbility(const SpaceObject* unit, int32_t index) {
    if (!unit->abilities) return -1;
    if (index < 0 || index >= ByteArrayCount(unit->abilities.get())) return 0;
    return ByteArrayGetAt(unit->abilities.get(), index);
}

// The three settings occupy bits 0-1, 2-3 and 4-5 of ReplacementOptions. Each call returns the
// value in force, after storing the new one unless it was -99.
int32_t ReplaceItemThreshold(int32_t value) { return ThresholdPair(0, value); }
int32_t ReplaceWeaponThreshold(int32_t value) { return ThresholdPair(2, value); }
int32_t ReplaceArmorThreshold(int32_t value) { return ThresholdPair(4, value); }
int32_t ShotsLeftThresholdPercent() { return ShotsLeftThresholds[ReplaceWeaponThreshold(-99)]; }
// The mask keeps the index inside the table: 5 becomes 1 and gives 75.
int32_t IntegrityThresholdPercent(int32_t index) { return IntegrityThresholds[index & 3]; }

// Repeats the initial values given at the top of the file, so a changed default has to be entered
// in both places.
void ResetSpaceObjectGlobals() {
    ReplacementOptions = 21;
    BattleWarningDate = 0;
    BattleWarningStar = -1;
}
