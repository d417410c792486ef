// The standoff and the interstellar standoff in flight as space objects. Nothing launches them in
// play (their launchers never fire); they exist so that saved games holding them load, tick and
// answer the combat questions, and a launcher's component keeps a reference to one. The display,
// visibility and hostility routines here are the mines' too.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

class TechnologyItem;
class WeaponType;

class StandoffProjectile : public SpaceObject {
public:
    StandoffProjectile();
    ~StandoffProjectile() override;

    void UpdateDisplayState() override;
    int32_t GetStarIndex() const override { return star; }
    void SetStarIndex(int32_t value) override { star = static_cast<int16_t>(value); }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    // No sprite set is loaded for a standoff: nothing to hit, never on screen.
    int32_t HitTest(int32_t, int32_t, Rect*) override { return 0; }
    const char* GetName() const override { return standoffName; }
    const char* GetKindName() const override { return "Standoff"; }
    int32_t IsVessel() const override { return 1; }
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t elapsed, uint32_t periodStart) override;
    int32_t GetNavalRating() override { return 1200; }
    int32_t IsCombatReady() const override { return IsStateNormal(this) ? 1 : 0; }
    int32_t GetCarriedCount() const override { return PtrListCount(&objects); }
    int32_t OnAttacked(AttackEvent*) override { return 0; }
    void ClearAttacker(AttackEvent*) override {}
    int32_t IsVisibleTo(int32_t) const override { return 0; }
    int32_t GetComponentSetState() override { return 0; }
    int32_t GetCondition() const override { return 100; }
    int32_t GetRangeModifier() const override { return -15; }
    void BuildName() override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    int32_t IsHostileTo(const SpaceObject* other) const override;

    const WeaponType* type = nullptr;
    PtrList objects{};
    SpaceObject* object = nullptr;
    int32_t x = 0, y = 0;
    int16_t star = -1;
    int16_t reserved = 0;
    char standoffName[32] = {};
};

class BombProjectile : public SpaceObject {
public:
    BombProjectile();
    ~BombProjectile() override;

    void UpdateDisplayState() override;
    int32_t GetStarIndex() const override { return star; }
    void SetStarIndex(int32_t value) override { star = static_cast<int16_t>(value); }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    // No bomb sprites are loaded: nothing to hit, never on screen.
    int32_t HitTest(int32_t, int32_t, Rect*) override { return 0; }
    const char* GetName() const override { return "Interstellar Standoff"; }
    const char* GetKindName() const override { return "Bomb"; }
    int32_t IsVessel() const override { return 1; }
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t GetNavalRating() override { return 1200; }
    int32_t IsCombatReady() const override { return IsStateNormal(this) ? 1 : 0; }
    int32_t GetCarriedCount() const override { return PtrListCount(&objects); }
    int32_t OnAttacked(AttackEvent*) override { return 0; }
    void ClearAttacker(AttackEvent*) override {}
    int32_t IsVisibleTo(int32_t player) const override;
    int32_t GetComponentSetState() override { return 0; }
    int32_t GetCondition() const override { return 100; }
    int32_t GetRangeModifier() const override { return -15; }
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    int32_t IsHostileTo(const SpaceObject* other) const override;

    PtrList objects{};
    SpaceObject* object = nullptr;
    uint32_t reservedWord3 = 0;
    int32_t x = 0, y = 0;
    int16_t star = -1;
    int16_t reserved = 0;
};

// For the object section's letters 'm' and 'i'.
StandoffProjectile* CreateStandoffForLoad();
BombProjectile* CreateBombForLoad();

// Shared with the mines. Screen place and display state 3 when the object's box is in view.
void ProjectileUpdateDisplayState(SpaceObject* object);
// Shown to a player who knows the system and has units there, or whose ally has; always to no
// player (0); never below life state 2.
int32_t ProjectileIsVisibleTo(const SpaceObject* object, int32_t player);
int32_t ProjectileIsHostileTo(const SpaceObject* object, const SpaceObject* other);
// A saved star index: -1 or a star of the table.
bool IsSavedStarIndex(int32_t star);
// A saved type code of four bytes: empty, or a type whose class name is className; the type found.
bool LoadOrdnanceTypeRef(FieldReader& io, const char* className, const TechnologyItem** type);
