// Debris: what a destroyed unit leaves where it died, its money and maybe one artifact of its
// owner. It lies in the star system until a civilization's ship comes within 128 or a world
// stands under it; the finder takes the contents. Found debris waits in a pool for reuse.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

class FieldReader;
class FieldWriter;

// The debris lying in the galaxy, and the retired ones kept for reuse.
extern PtrList DebrisList;
extern PtrList DebrisPool;

class Debris : public SpaceObject {
public:
    // Out of play (life state 0, no star) and pooled.
    Debris();
    ~Debris() override;

    void UpdateDisplayState() override;
    int32_t GetStarIndex() const override { return star; }
    void SetStarIndex(int32_t value) override { star = value; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    void Draw(uint16_t* canvas, int32_t layer) override;
    int32_t HitTest(int32_t hx, int32_t hy, Rect* box) override;
    const char* GetName() const override { return "Debris"; }
    const char* GetKindName() const override { return "Debris"; }
    void Tick() override {}
    // A world beneath takes it; a ship near enough sees it, nearer still takes it.
    void PeriodicUpdate() override;
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t GetInfoText() override;
    int32_t IsTargetable() const override { return 0; }
    void HandleComponentEvent(AttackEvent*, int32_t) override {}
    void SelfDestruct() override {}
    void SetCombatTarget(SpaceObject*) override {}
    int32_t IsVisibleTo(int32_t player) const override;
    void FillSaveHeader(uint8_t header[4]) const override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    void Reset();
    void SetSeenBy(int32_t player);
    bool SeenBy(int32_t player) const { return player >= 0 && player < 32 && (seenBy >> player) & 1u; }

    int32_t x = 0, y = 0;
    int32_t star = -1;
    int32_t money = 0;
    int32_t artifact = 0;  // artifact registry index + 1; 0 for none
    uint32_t seenBy = 0;   // bit (1 << player id) per player that saw it
};

// Called by the commanders when their unit is destroyed; none when nothing could be made.
Debris* LeaveDebris(SpaceObject* unit, int32_t money);
// The finder takes the money (a starship only) and the artifact; the debris retires.
void FindDebris(Debris* debris, SpaceObject* finder);
// Out of play into the pool; nothing for none or one already pending deletion.
void RecycleDebris(Debris* debris);
int32_t DebrisCount();
Debris* GetDebris(int32_t i);
