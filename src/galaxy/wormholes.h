// Wormholes: the pairs of linked ends placed once per galaxy from the galaxy seed (ends 2k and
// 2k + 1 of WormholeList are pair k), what each player knows of each end, and the list the
// saved-game object section numbers after the stars. Galaxy generation places them; navigation,
// the map and the info box read them.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

extern PtrList WormholeList;

class Wormhole : public SpaceObject {
public:
    // Stands off a random celestial body of the star's system; the pirates (player 0) know it.
    explicit Wormhole(int32_t starIndex);
    ~Wormhole() override;

    int32_t GetStarIndex() const override { return star; }
    void GetPosition(int32_t* outX, int32_t* outY) const override;
    const char* GetKindName() const override { return "Worm"; }
    int32_t IsStationary() const override { return 1; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    int32_t NeedsTick() override { return 0; }
    int32_t IsTargetable() const override { return 0; }
    int32_t IsVisibleTo(int32_t player) const override;
    // The ring of dots, spinning, at the screen position.
    void Draw(uint16_t* canvas, int32_t mode) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;
    int32_t GetInfoText() override;
    void BuildName() override;
    void FillSaveHeader(uint8_t header[4]) const override;
    // Only the own fields: the end itself is regenerated from the seed.
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    int32_t x = 0, y = 0;
    int32_t star = 0;
    uint16_t seen = 1;              // bit per player that knows the end exists
    uint16_t destinationKnown = 1;  // bit per player that knows where it leads
    uint32_t index = 0;             // in WormholeList; the partner is index ^ 1
};

int32_t WormholeCount();
// None out of range.
SpaceObject* GetWormhole(int32_t index);
Wormhole* GetWormholeEnd(int32_t index);
// Empties the list, deleting the ends (they leave their systems).
void ClearWormholes();
// Empties the list and draws 0..3 pairs (0..4 from 75 stars) between stars 6..25 parsecs apart,
// each end more than 5 parsecs from every other end. A pair no star fits is given up.
void PlaceWormholes();
// Block 12: the list as object references. The galaxy rebuilt from the seed has placed the ends
// already; a read refuses anything but those ends, each at its own index.
void SaveWormholeList(FieldWriter& io);
bool LoadWormholeList(FieldReader& io);
Wormhole* WormholePartner(const Wormhole* end);
// 0 for player < 0; else the player's seen bit.
int32_t WormholeKnownTo(const Wormhole* end, int32_t player);
// A player who now knows where this end leads has its wormhole flag set.
void WormholeMarkSeen(Wormhole* end, int32_t player);
// Learning where one end leads teaches both ends of the pair.
void WormholeMarkDestinationKnown(Wormhole* end, int32_t player);
int32_t WormholeDestinationKnown(const Wormhole* end, int32_t player);
// 0 no wormhole in the unit's star system, 1 its owner does not know it, 2 known but not where
// it leads, 3 known with its destination; the system's first wormhole of the list comes back
// through the out argument (none for 0).
int32_t WormholeStatusForUnit(const SpaceObject* unit, Wormhole** out);
// The end's place on the galaxy map: its star's map position.
void WormholeEndPosition(const Wormhole* end, int32_t* x, int32_t* y);
