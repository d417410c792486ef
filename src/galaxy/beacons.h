// Beacons: the rally points that gather the units of one civilization sent to the same place.
// Each unit after the first gets its own point in a line, column or V around the rally point;
// the beacon shows as a pulsing mark to its owner and dissolves once its last unit arrived,
// changed its order or lost its drives. Navigation joins and leaves them; the date unit prunes.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

class FieldReader;
class FieldWriter;

constexpr int32_t BeaconReach = 40;  // a destination nearer than this joins the rally point
constexpr int32_t FormationSpacing = 40;

enum Formation : uint8_t { FormationLine = 0, FormationColumn = 1, FormationV = 2 };

// The beacons in use, and the retired ones kept for reuse.
extern PtrList BeaconList;
extern PtrList BeaconPool;

class Beacon : public SpaceObject {
public:
    // Owner 0, out of use (star -1), pooled.
    Beacon();
    ~Beacon() override;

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
    // The pulsing mark, in the main view's first layer.
    void Draw(uint16_t* canvas, int32_t layer) override;
    // A 41 x 23 box round the point, wholly inside the current view.
    int32_t HitTest(int32_t hx, int32_t hy, Rect* box) override;
    const char* GetKindName() const override { return "Beacon"; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    // One line per member; from ten members on, eight names and "And %d more".
    int32_t GetInfoText() override;
    int32_t NeedsTick() override { return 0; }
    int32_t IsTargetable() const override { return 0; }
    void HandleComponentEvent(AttackEvent*, int32_t) override {}
    void SelfDestruct() override {}
    void SetCombatTarget(SpaceObject*) override {}
    // Only its owner sees it.
    int32_t IsVisibleTo(int32_t player) const override;
    // "%s Beacon" after its star system.
    void BuildName() override;
    void FillSaveHeader(uint8_t header[4]) const override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    // Back to a fresh beacon out of use, in life state 5.
    void Reset();

    PtrList members{};        // the units, in joining order
    PtrList memberTargetX{};  // each member's formation point
    PtrList memberTargetY{};
    int32_t x = 0, y = 0;  // the rally point
    int32_t star = -1;
    int16_t heading = 0;  // degrees from the founder's position to the rally point
    uint8_t formation = FormationLine;
    uint8_t slotCount = 0;  // formation points handed out so far
};

// "Line Formation", "Column Formation", "V Formation"; any other index names the line.
const char* GetFormationName(int32_t formation);
// Whether the unit may belong to a beacon: a navigator on a Go to, Cruise or Jump order, not
// pending deletion, and drives when it has a component set.
bool IsBeaconCandidate(const SpaceObject* unit);
// The first beacon of the player whose rally point lies nearer than 40 to the point.
Beacon* FindBeaconNear(int32_t player, int32_t x, int32_t y);
// The unit joins its owner's beacon at its destination or founds one there; a unit that cannot
// belong to one leaves its old beacon. Navigation calls it as a move starts.
Beacon* JoinBeacon(SpaceObject* unit);
// The unit's formation point: a member gets its stored one back; others take the next slot.
void AssignFormationSlot(Beacon* beacon, SpaceObject* unit);
// Drops the members that stopped being candidates, changed their destination or arrived; the
// last one leaving dissolves the beacon. 1 while it lives on.
int32_t PruneBeacon(SpaceObject* beacon);
// The unit is gone: it is no member of the beacon any more (the beacon dissolves at its next
// prune when it was the last).
void DropBeaconMember(SpaceObject* beacon, const SpaceObject* unit);
// Once per date unit: every beacon pruned.
void UpdateBeacons();
// A civilization leaves the game: its beacons in use go to their first member's owner (the ships
// changed hands with it), the rest to nobody, so no beacon names a civilization that is gone.
void HandOverBeaconsOf(int32_t owner);
// The galaxy teardown: no beacon is in use any more, and the pooled ones go.
void ClearBeaconList();
// The object-section creator of 'b': an empty beacon in the pool until block 4 lists it.
SpaceObject* CreateBeaconForLoad(const uint8_t header[4]);
