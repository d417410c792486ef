// Planet records and the Planet object: one record per planet of the galaxy, built by galaxy
// generation from the seed, holding what outlives whatever stands on the planet (type, size,
// hazard, value, scans, guards, name, orbit), the uncolonised Planet standing on it, and the four
// relic grab bags by technology age. Generation, the overviews, colonisation and worlds use them.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

constexpr int32_t PlanetTypes = 7;  // 0 dead, 1..6 the planet classes
constexpr int32_t PlanetSizes = 6;
constexpr int32_t PlanetHazards = 3;
constexpr int32_t PlanetNameSize = 16;
constexpr int32_t RelicAges = 4;
constexpr int32_t RelicsPerAge = 8;  // twice the civilizations, at most 8

struct PlanetRecord {
    int32_t starIndex = 0;
    int32_t x = 0, y = 0;
    uint32_t lastCollectYear = 0;
    uint32_t scannedBy = 0;  // bit per player
    uint8_t sentryKind = 0;  // 0 none, k + 1 the tier list's entry k
    uint8_t sentryTier = 0;
    uint8_t sentriesTriggered = 0;
    uint8_t sentriesAwake = 0;
    uint8_t sentriesCleared = 0;
    uint8_t spare = 0;
    int16_t spare2 = 0;
    int16_t planetType = 0;
    int16_t yearlyValue = 0;
    int16_t sizeIndex = 0;
    int16_t hazard = 0;
    int32_t orbitRadius = 0;        // overview pixels from the star
    SpaceObject* object = nullptr;  // the Planet or World standing on it; owned by its star system
    char name[PlanetNameSize] = {};
    int32_t index = 0;
    PtrList sentries{};  // the guards of the planet
};

class Planet : public SpaceObject {
public:
    // An index outside the table becomes 0. A placed planet enters and leaves its star system
    // itself; restoring makes a dead placeholder that does not touch the record.
    Planet(int32_t planetIndex, char kindLetter, int32_t placed, int8_t owner, int32_t restoring);
    ~Planet() override;

    int32_t IsAt(int32_t x, int32_t y) const override;
    int32_t GetStarIndex() const override;
    void SetStarIndex(int32_t star) override;
    void GetPosition(int32_t* x, int32_t* y) const override;
    void SetPosition(int32_t x, int32_t y) override;
    const char* GetName() const override;
    const char* GetKindName() const override { return "Planet"; }
    int32_t IsStationary() const override { return 1; }
    int32_t IsCelestialBody() const override { return 1; }
    void Tick() override {}
    // Watches the planet's guards.
    void PeriodicUpdate() override;
    int32_t GetInfoText() override;
    // The planet's sprite in the main view (planet_draw.cpp).
    void Draw(uint16_t* canvas, int32_t pass) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;
    int32_t IsTargetable() const override { return 0; }
    void FillSaveHeader(uint8_t header[4]) const override;
    // A planet has no saved body: generation rebuilds it.
    void Save(FieldWriter&) override {}
    bool Load(FieldReader&) override { return true; }

    PlanetRecord& Record() const;
    // The player may found a world here: a living planet type, a known system without a world,
    // no cool-down while the planet lives, unowned or the player's, and (for a player with
    // research) within colony range of one of the player's live worlds.
    bool CanColonizePlanet(int32_t player) const;

    int16_t planetIndex = 0;
    int16_t placed = 0;
};

// Saved-game load, after the objects are read: a regenerated planet a loaded world displaced and
// that the file did not name as a dead planet goes now, before it could be saved.
void DropDisplacedPlanets();

// Makes count zeroed records, indexed in order; the old table goes first.
void CreatePlanetRecords(int32_t count);
// Frees the table (the objects on it belong to their star systems).
void DestroyPlanetRecords();
int32_t GetPlanetRecordCount();
// None out of range.
PlanetRecord* GetPlanetRecord(int32_t index);
// Copies text (cut to 15 characters) when given; returns the name.
const char* SetPlanetRecordName(PlanetRecord* record, const char* text);

const char* PlanetSizeName(int32_t size);
const char* PlanetHazardName(int32_t hazard);
char PlanetTypeLetter(int32_t planetType);
// The planet's extent in position units: 256, 240 for types 5 and 6.
int32_t PlanetSpriteSize(int32_t planetType);
// Player 0 always knows; value -99 reads, 0 clears, anything else sets the player's scan bit.
bool PlanetKnownTo(PlanetRecord* record, int32_t player, int32_t value);

// A tier 0..2 with kind 0 (no guards) or kind k + 1 of a tier list that has an entry k.
bool PlanetGuardExists(int32_t tier, int32_t kind);

// The changing part of a record as block 1 saves it (22 bytes); the rest comes from the seed.
// A read refuses a guard, type or size the game does not have.
template <class Io>
void Fields(Io& io, PlanetRecord& r) {
    io.Field(r.lastCollectYear);
    io.Field(r.scannedBy);
    io.Field(r.sentryKind);
    io.Field(r.sentryTier);
    io.Field(r.sentriesTriggered);
    io.Field(r.sentriesAwake);
    io.Field(r.sentriesCleared);
    io.Field(r.spare);
    io.Field(r.spare2);
    io.Field(r.planetType);
    io.Field(r.yearlyValue);
    io.Field(r.sizeIndex);
    io.Check(PlanetGuardExists(r.sentryTier, r.sentryKind) && r.planetType >= 0 && r.planetType < PlanetTypes &&
             r.sizeIndex >= 0 && r.sizeIndex < PlanetSizes);
}

// Block 1: every record of the regenerated table, then the four relic lists. A relic must name
// an artifact, and an age holds at most RelicsPerAge of them.
void SavePlanetRecords(FieldWriter& io);
bool LoadPlanetRecords(FieldReader& io);

// Relics: one list of artifact indexes per age; ages above the game's last age keep nothing.
void AddRelic(int32_t artifactIndex, int32_t age);
// -1 for an age out of range or an empty list; else the first entry, removed when asked.
int32_t TakeRelic(int32_t age, int32_t remove);
int32_t RelicCount(int32_t age);
void ClearRelics();
