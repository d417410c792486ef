// Sentry: the common base of the space monsters that guard planets. A monster belongs to the
// pirates' side, stands in its planet's star system, picks targets and fires at them in the
// battle step, takes damage up to 100 percent and dies when the attack that defeated it ends.
// The kinds (monsters.h) give it movement, reach, damage factor, its strike and its drawing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

struct HitResult;
struct PlanetRecord;

class Sentry : public SpaceObject {
public:
    // Owner 0, kind flags 256; joins its planet's guard list unless a saved game is being rebuilt.
    Sentry(char kindLetter, int32_t planetIndex, int32_t x, int32_t y, const char* descriptionText);
    // Leaves its planet's guard list (the last one out clears the planet).
    ~Sentry() override;

    int32_t GetStarIndex() const override;
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t newX, int32_t newY) override {
        x = newX;
        y = newY;
    }
    const char* GetKindName() const override { return "Sentry"; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t elapsed, uint32_t periodStart) override;
    int32_t GetInfoText() override;
    int32_t IsCombatReady() const override { return IsStateNormal(this) ? 1 : 0; }
    int32_t GetCarriedCount() const override { return PtrListCount(&targets); }
    int32_t OnAttacked(AttackEvent* attack) override { return SentryOnAttacked(attack); }
    void ClearAttacker(AttackEvent* attack) override { SentryClearAttacker(attack); }
    // The monster's combat action: fire at the targets the target choice found.
    void SelfDestruct() override;
    int32_t GetCondition() const override { return 100 - damage; }
    void FillSaveHeader(uint8_t header[4]) const override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    int32_t IsHostileTo(const SpaceObject* other) const override;

    // The target choice of a combat step: the first qualifying object of the mobile list; returns
    // the number of targets.
    virtual int32_t GetComponentSetState();
    virtual int32_t InRange(const SpaceObject*) const { return 0; }
    // Percent of damage per point of hit damage; never 0.
    virtual int32_t DamageFactor() const { return 1; }
    virtual int32_t AttackRange() const { return 0; }
    // Caps a hit at what destroys an undamaged monster; returns the excess.
    int32_t AbsorbWithShields(HitResult* hit);

    int32_t SentryOnAttacked(AttackEvent* attack);
    void SentryClearAttacker(AttackEvent* attack);
    PlanetRecord* Record() const;
    // Whether the target choice would take o: the tests every kind shares.
    bool MayTarget(const SpaceObject* o) const;

    std::vector<std::string> descriptionLines;
    int32_t soundSet = 0;
    int32_t x, y;
    int32_t planetIndex;
    int32_t damage = 0;
    PtrList targets{};
};

// Guard lists of the planet records. Removing runs the watch once when the list empties.
void AddPlanetSentry(PlanetRecord* record, Sentry* sentry);
void RemovePlanetSentry(PlanetRecord* record, Sentry* sentry);
// The periodic watch of a planet: wakes the guards when an intruder comes near, clears the
// planet once they are all gone. Nothing for an unguarded or cleared planet.
void PlanetWatchSentries(int32_t planetIndex);
// The two steps of the watch, for the record's own kind descriptor.
void WatchPlanetForIntruders(int32_t planetIndex);
void SpawnSentries(int32_t planetIndex);
