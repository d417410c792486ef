// Mines: the small armed objects a player lays around the planets of a system it owns. Each
// guards one planet, drifts near it, chases a hostile starship there and explodes on it when it
// comes within the blast, catching everything else in reach, unless a friend is too near. Mines
// are recycled through a pool and follow their system's owner. The mine types lay them when
// built; the world and player code give them away or clear them with the system.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

class MineType;
struct RLSprite;

class Mine : public SpaceObject {
public:
    // Out of play (life state 0, no star) and pooled, with its own navigator.
    Mine();
    ~Mine() override;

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
    void Draw(uint16_t* canvas, int32_t pass) override;
    int32_t HitTest(int32_t hx, int32_t hy, Rect* box) override;
    const char* GetName() const override { return mineName; }
    const char* GetKindName() const override { return "Mine"; }
    int32_t IsVessel() const override { return 1; }
    void PeriodicUpdate() override;
    void MoveStep(uint32_t elapsed, uint32_t periodStart) override;
    int32_t GetNavalRating() override { return 1200; }
    int32_t GetInfoText() override;
    int32_t IsCombatReady() const override { return IsStateNormal(this) ? 1 : 0; }
    int32_t GetCarriedCount() const override { return PtrListCount(&blast); }
    int32_t OnAttacked(AttackEvent* attack) override;
    void HandleComponentEvent(AttackEvent*, int32_t) override {}
    void ClearAttacker(AttackEvent* attack) override;
    // The mine's combat turn.
    void SelfDestruct() override;
    int32_t IsVisibleTo(int32_t player) const override;
    int32_t GetComponentSetState() override { return PtrListCount(&blast); }
    int32_t GetCondition() const override { return IsStateLive(this) ? 100 : 0; }
    int32_t GetRangeModifier() const override { return -25; }
    // Clears the build-target star, then the plain type name less its last character.
    void BuildName() override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    int32_t IsHostileTo(const SpaceObject* other) const override;

    // Back to the state of a pooled mine.
    void Reset();
    // The chosen target: the navigator's target object.
    SpaceObject* Target() const;

    int32_t planetRecord = 0;
    const MineType* type = nullptr;
    PtrList guarded{};  // the friends at the guarded planet, not owned
    PtrList blast{};    // the hostile objects the blast would catch, not owned
    int32_t x = 0, y = 0;
    char mineName[32] = {};
    int32_t star = -1;
};

// The retired mines, reused by NewMine.
extern PtrList MinePool;

// A mine of the type laid at the planet record's planet.
Mine* NewMine(const MineType* type, int32_t planetRecord);
// Moves the mine to a random point near the planet, in its system and under its owner; the star.
int32_t PlaceMineNear(Mine* mine, int32_t planetRecord);
// Out of play into the pool; nothing for none or a mine pending deletion.
void DestroyMine(Mine* mine);
// The galaxy teardown: every mine goes, the pooled ones and any a refused load made.
void DestroyAllMines();
// The mine type's install at a world: lays or upgrades the mines of the build-target system; the
// number of planets left over.
int32_t LayMines(SpaceObject* world);
// Whether the player may lay (or upgrade) mines in that system now.
bool LayMinesInSystem(int32_t star, int32_t player);
// Every live mine of the system goes to the new owner, presence counts with it.
void ChangeMinesOwner(int32_t star, int32_t owner);
// Every live mine of the system leaves play into the pool.
void RemoveMinesOfSystem(int32_t star);
// The date unit's look around: friends, victims, the target, the drift.
void MinePeriodicUpdate(Mine* mine);
Mine* CreateMineForLoad();
// Loaded from the data archive on first use; none when it lacks the entry.
const RLSprite* GetMineSprite();
