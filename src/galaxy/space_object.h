// SpaceObject: the base of everything placed in a star system (stars, suns, planets, worlds, ships,
// monsters, ordnance), with the state they share, the owned parts of units and the base bodies of
// the virtual operations: the date-unit tick, the battle step with its warning, steering, the info
// box, special abilities. Every class of the galaxy model derives from it.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/growable_arrays.h"

class Commander;
struct AttackEvent;
class FieldReader;
class FieldWriter;
struct Component;
struct ComponentSet;
struct Destination;
struct HailState;
struct HitResult;
struct Navigator;
struct Rect;

// Life states; live means LifeLimbo and above.
enum LifeState : int8_t {
    LifeDestroyed = -1,
    LifeRemoved = 0,
    LifeBeingDestroyed = 1,
    LifeHidden = 2,
    LifeLimbo = 3,
    LifeDisrupted = 4,
    LifeNormal = 5,
};

enum KindFlag : uint32_t {
    KindCity = 1,
    KindFreighter = 4,
    KindMine = 8,
    KindSunflower = 32,
    KindLightningStorm = 64,
    KindStorm = 128,
    KindOtherMonster = 256,
    KindPirateShip = 512,
    KindStarship = 1024,
    KindWorld = 2048,
    KindColonyShip = 4096,
    KindMonsterMask = 0x1E0,
};

constexpr int32_t InfoTextLineCount = 24;
constexpr int32_t InfoTextLineSize = 64;
constexpr int32_t NameBufferSize = 32;

class SpaceObject {
public:
    SpaceObject(char kindLetter, int8_t owner);
    // Frees the parts and takes the object off both deletion lists and out of the object list.
    virtual ~SpaceObject();
    SpaceObject(const SpaceObject&) = delete;
    SpaceObject& operator=(const SpaceObject&) = delete;

    virtual int32_t IsAt(int32_t x, int32_t y) const;
    virtual void UpdateDisplayState();
    virtual int32_t GetStarIndex() const = 0;
    virtual void SetStarIndex(int32_t) {}
    virtual void GetPosition(int32_t* x, int32_t* y) const {
        *x = 0;
        *y = 0;
    }
    virtual void SetPosition(int32_t, int32_t) {}
    virtual void Draw(uint16_t*, int32_t) {}
    // Whether the picture at that screen point lies in the current view, with its box.
    virtual int32_t HitTest(int32_t, int32_t, Rect*) { return 0; }
    virtual const char* GetName() const { return name ? name.get() : ""; }
    virtual const char* GetKindName() const { return ""; }
    virtual int32_t IsStationary() const { return 0; }
    virtual int32_t IsCelestialBody() const { return 0; }
    virtual int32_t IsVessel() const { return 0; }
    // Once per date unit, before any object's periodic update.
    virtual void Tick();
    virtual void PeriodicUpdate();
    // Every frame between date units: game time since the unit started, and its start time.
    virtual void MoveStep(uint32_t elapsed, uint32_t periodStart);
    // Stronger units come first when the prompt queue is sorted.
    virtual int32_t GetNavalRating() { return 0; }
    // Writes the object's lines into InfoTextLines; returns their number.
    virtual int32_t GetInfoText() { return 0; }
    virtual const char* GetMissionText() { return ""; }
    // Whether the object takes part in the date unit's tick.
    virtual int32_t NeedsTick() { return 1; }
    virtual int32_t IsTargetable() const { return 1; }
    virtual int32_t IsCombatReady() const { return 0; }
    virtual int32_t GetCarriedCount() const { return 0; }
    // An attack reaching the object: the attacker's own attack fires, anyone else's lands on it.
    virtual int32_t OnAttacked(AttackEvent* attack);
    // One step of the object's part in an attack in progress.
    virtual void HandleComponentEvent(AttackEvent*, int32_t /*final*/) {}
    virtual void ClearAttacker(AttackEvent*) { lastAttackId = 0; }
    virtual void SelfDestruct() {}
    virtual void SetCombatTarget(SpaceObject*) {}
    // The unit's defences try to stop an attack aimed at it.
    virtual void InterceptIncomingShot(AttackEvent* attack);
    // The weapons retargeted: the number of objects they may aim at.
    virtual int32_t GetComponentSetState();
    // The part of the hit the object's shields and armor could not take any more.
    virtual int32_t AbsorbWithShields(HitResult*) { return 0; }
    virtual int32_t IsVisibleTo(int32_t player) const;
    // Percent: a unit with components is as whole as they are.
    virtual int32_t GetCondition() const;
    virtual int32_t GetRangeModifier() const { return 0; }
    // The drive built into the hull of a unit without a component set (colony ships, freighters).
    virtual Component* GetEmbeddedComponent() { return nullptr; }
    virtual void Disrupt(int32_t direction, int32_t speed);
    virtual void SlowDown();
    virtual int32_t HasContacts(int32_t live);
    virtual void BuildName() {}
    virtual void FillSaveHeader(uint8_t header[4]) const;
    // A class that saves more calls the base first; a load returns false when it refuses the data.
    virtual void Save(FieldWriter& io);
    virtual bool Load(FieldReader& io);
    virtual int32_t IsHostileTo(const SpaceObject*) const { return 0; }

    // 44 - headingFrame: how far the sprite is drawn above its ground point.
    int32_t MirroredHeading() const { return 44 - headingFrame; }
    void SetTurnDirection(int32_t right);
    // Moves the object from the system of GetStarIndex into newStar's.
    void SpaceObjectChangeStar(int32_t newStar);
    void UpdateObjectBeneath();
    // Where the unit is going: its navigator's destination, else its own place without an object.
    void GetDestination(Destination* destination) const;
    // The number of contacts when at least one may be attacked, else 0.
    int32_t CountLiveContacts();
    void DrawInfoTextAt(uint16_t* canvas, int32_t x, int32_t y);
    // Replaces the name; text longer than the name buffer is cut.
    void SetName(const char* text);
    // Frees the parts and the name for a pooled object that is reused.
    void SpaceObjectResetState();

    // Given at construction, never reused in this run: the key under which lists that outlive a
    // unit (mission targets) find it again. Not saved; a loaded object gets a new one.
    const uint32_t serial;
    PtrList contacts{};
    SpaceObject* objectBeneath = nullptr;
    std::unique_ptr<ComponentSet> componentSet;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<Commander> commander;
    std::unique_ptr<HailState> hailState;
    // From here to unitFlags the fields are saved in this order.
    uint32_t contactKinds = 0;
    uint32_t lastAttackId = 0;
    int16_t recentHits = 0;
    int16_t hitFlash = 0;
    int8_t disruptionTicks = 0;
    int8_t lifeState = LifeNormal;
    // Recycled through a pool instead of being deleted.
    int8_t pooled = 0;
    int8_t stealthBits = 0;
    int8_t sensorBits = 0;
    int8_t routeMark = 0;
    int8_t hadContacts = 0;
    char kindLetter;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t sortY = 0;
    uint32_t reservedWord = 0;
    uint8_t reservedBytes[32] = {};
    uint8_t displayState = 0;
    int8_t hitEffects = 0;
    int8_t owner;
    int8_t portrait = 0;
    int8_t stance = 1;
    int8_t hiddenFromViewer = 0;
    uint16_t selectionColour = 0;
    uint32_t reservedWord2 = 0;
    uint32_t unitFlags = 0;
    // Owned; at least NameBufferSize bytes once set.
    std::unique_ptr<char[]> name;
    size_t nameCapacity = 0;
    // Ability ids in ascending order; made on first use.
    std::unique_ptr<ByteArray> abilities;
    uint32_t commanderWord = 0;
    uint32_t kindFlags = 0;
    int16_t headingFrame = 0;
    int16_t turnDirection = 0;
};

// Written by GetInfoText, drawn by DrawInfoTextAt.
extern char InfoTextLines[InfoTextLineCount][InfoTextLineSize];
// The date and star of the last "about to enter battle" warning.
extern uint32_t BattleWarningDate;
extern int32_t BattleWarningStar;
// Three 2-bit threshold indexes of automatic replacement: items, weapons by shots, armor.
extern uint8_t ReplacementOptions;

// Not null, still existing, not pending deletion, and in life state 3 to 5.
bool IsLiveObject(const SpaceObject* object);
inline bool IsStateNormal(const SpaceObject* o) { return o->lifeState == LifeNormal; }
inline bool IsStateLive(const SpaceObject* o) { return o->lifeState >= LifeLimbo && o->lifeState <= LifeNormal; }
inline bool IsDisrupted(const SpaceObject* o) { return o->lifeState == LifeDisrupted; }
inline uint32_t GetKindFlags(const SpaceObject* o) { return o->kindFlags; }
inline uint32_t HasUnitFlags(const SpaceObject* o, uint32_t mask) { return o->unitFlags & mask; }
bool IsKind(const SpaceObject* object, const char* kindName);
// Map distance from a point to the object's position, and between two objects.
int32_t DistanceToObject(int32_t x, int32_t y, const SpaceObject* o);
int32_t DistanceBetween(const SpaceObject* a, const SpaceObject* b);

// Both hostile to each other; 0 unless b is live.
int32_t AreMutuallyHostile(const SpaceObject* a, const SpaceObject* b);
// Cloaked (bits 4, 8) against an observer that lacks the matching sensors; observer may be none.
int32_t IsBlockedAgainst(const SpaceObject* object, const SpaceObject* observer);
int32_t RestrictionPenalty(const SpaceObject* shooter, const SpaceObject* target, int32_t amount);
// a x c / b, truncated toward zero; 0 for b = 0.
int32_t ScaleRatio(int32_t a, int32_t b, int32_t c);
int32_t IsOutmatched(int32_t s, int32_t a, int32_t b, int32_t c, int32_t* ratio);

// Fills contacts with what the object finds in range (also called by navigation).
void SpaceObjectBattleStep(SpaceObject* object);

void UnitAddSpecialAbility(SpaceObject* unit, int32_t id);
int32_t UnitHasSpecialAbility(const SpaceObject* unit, int32_t id);
// Whether the unit holds the special ability with that code; its index is remembered once the
// registry knows it.
int32_t UnitHoldsAbility(const SpaceObject* unit, const char* code);
int32_t UnitSpecialAbilityCount(const SpaceObject* unit);
int32_t UnitGetSpecialAbility(const SpaceObject* unit, int32_t index);

// value -99 reads; otherwise stores value & 3. Each returns its pair.
int32_t ReplaceItemThreshold(int32_t value);
int32_t ReplaceWeaponThreshold(int32_t value);
int32_t ReplaceArmorThreshold(int32_t value);
int32_t ShotsLeftThresholdPercent();
int32_t IntegrityThresholdPercent(int32_t index);
// The new-game reset of the thresholds and the battle warning.
void ResetSpaceObjectGlobals();
