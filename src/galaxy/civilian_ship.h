// CivilianShip: what colony ships and freighters share. Each flies on an embedded drive whose
// damage field is the hull's damage, is drawn from its own picture ray, dies at 1000 damage and is
// kept in a pool when it leaves play instead of being deleted. colony_ship.cpp and freighter.cpp
// derive from it.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"
#include "technology/components/component.h"

struct RlsRay;

constexpr int32_t CivilianShipDamageLimit = 1000;

class CivilianShip : public SpaceObject {
public:
    // Out of play (life state 0, star -1), pooled, with a navigator.
    CivilianShip(char letter, uint32_t flags);
    ~CivilianShip() override;

    void UpdateDisplayState() override;
    int32_t GetStarIndex() const override { return starIndex; }
    // A ship in its owner's list takes the owner's presence along, so the system it enters is in
    // play at the next date unit.
    void SetStarIndex(int32_t value) override;
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    int32_t HitTest(int32_t hx, int32_t hy, Rect* box) override;
    int32_t IsVessel() const override { return 1; }
    int32_t GetNavalRating() override { return 0; }
    int32_t IsCombatReady() const override { return 0; }
    // The owner's age decides how hard a hit lands; 1000 damage kills.
    int32_t OnAttacked(AttackEvent* attack) override;
    // A dying ship drifts for the first steps of its explosion.
    void HandleComponentEvent(AttackEvent* attack, int32_t final) override;
    int32_t IsVisibleTo(int32_t player) const override;
    // Integrity in percent; 1 while anything is left.
    int32_t GetCondition() const override;
    int32_t GetRangeModifier() const override { return 0; }
    Component* GetEmbeddedComponent() override { return &drive; }
    // Never hostile to pirate-commanded units or to anything while not in play.
    int32_t IsHostileTo(const SpaceObject* other) const override;

    // The owner's best drive: the navigator's speeds and the embedded part's type.
    void FitDrive();
    // Back to the state of a fresh ship (out of play, no owner), the navigator kept.
    void ResetShip();
    // Mode 1: the line down to the ground point, the picture and the hit; modes 3 and 4 a dot.
    void DrawShip(uint16_t* canvas, int32_t mode, const int32_t* shuttleStart);
    // Age factors of the hits: per technology age 0..3.
    virtual const int32_t* AgeFactors() const = 0;
    virtual const RlsRay* Ray() const = 0;
    // With a live attacker player and damage: what else the owner notes (freighters: a raid).
    virtual void NoteAttacker(const AttackEvent*, int32_t /*attacker*/) {}

    Component drive{};
    int32_t x = 0, y = 0;
    int16_t starIndex = -1;
    char driveCode[5] = {};
};

// Takes a ship out of play into its pool: off its system, out of its owner's list, onto both
// deletion lists (the pool keeps it alive).
void RetireCivilianShip(CivilianShip* ship, PtrList* pool);
// After a whole saved game has loaded: the pool's ships in play leave it. False when one in play
// is in no system's list (nothing would ever delete it).
bool SettleLoadedPool(PtrList* pool);
// The saved drive code: empty, or the code of a drive type.
bool DriveCodeHolds(const char* code);
// The embedded part: empty, or a drive.
bool EmbeddedDriveHolds(const Component& drive);
