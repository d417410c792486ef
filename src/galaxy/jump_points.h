// Jump points and jump gates: the short-lived flash where a unit starts or ends a hyperspace jump,
// taken from a pool by navigation and given back afterwards, and the gates worlds build, between
// which their owner's units travel. Wormholes, the third way in, live in wormholes.h.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

struct Destination;
struct RLSprite;
struct RlsRay;
class World;

// Retired jump points waiting to be handed out again.
extern PtrList RecycledJumpPoints;

class JumpPoint : public SpaceObject {
public:
    // Out of play (life state 0, no star) and pooled.
    JumpPoint();
    ~JumpPoint() override;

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
    // The flash while today is its date or the next one.
    void Draw(uint16_t* canvas, int32_t mode) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;
    const char* GetName() const override { return "Jump Point"; }
    const char* GetKindName() const override { return "Jump"; }
    int32_t IsStationary() const override { return 1; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t NeedsTick() override { return 0; }
    int32_t IsTargetable() const override { return 0; }
    void FillSaveHeader(uint8_t header[4]) const override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    // Date 0, place 0, out of play, owner 0.
    void Reset();

    uint32_t date = 0;  // the date unit it was put in place
    int32_t x = 0, y = 0;
    int16_t star = -1;
};

// A jump point in play at the destination's place and star: the pool's first entry once its
// deletion pass is over, else a new one.
JumpPoint* NewJumpPoint(const Destination& destination);
// Out of play into the pool; nothing for none or one already pending deletion.
void RetireJumpPoint(JumpPoint* point);
// Frame 0..9 of the jump flash: opening on the point's first date unit, closing on its second.
int32_t JumpBlinkFrame(uint32_t date);
// Frame 0..9 of "jump"; none while the archive lacks it.
const RLSprite* GetJumpSprite(int32_t frame);

class JumpGate : public SpaceObject {
public:
    // Next to its world, owned by the world's owner, counted for it and in the world's system.
    // While a saved game is loaded it stays bare for its saved body to fill.
    explicit JumpGate(World* builder);
    ~JumpGate() override;

    int32_t GetStarIndex() const override { return star; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void Draw(uint16_t* canvas, int32_t mode) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;
    const char* GetKindName() const override { return "Gate"; }
    int32_t IsStationary() const override { return 1; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t GetInfoText() override { return 0; }
    int32_t NeedsTick() override { return 0; }
    int32_t IsTargetable() const override { return 0; }
    int32_t IsVisibleTo(int32_t player) const override;
    void BuildName() override;
    void FillSaveHeader(uint8_t header[4]) const override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    World* world = nullptr;  // not owned; its jump gate points back
    int32_t x = 0, y = 0;
    uint32_t stamp = 0;  // the date unit a unit last passed
    int32_t star = -1;
};

// Makes the gate of a world (the jump-gate type installs it).
JumpGate* CreateJumpGateAtWorld(World* world);
// A unit passed today.
void JumpGateStamp(JumpGate* gate);
void SetWorldJumpGate(World* world, JumpGate* gate);
void ClearWorldJumpGate(World* world);
