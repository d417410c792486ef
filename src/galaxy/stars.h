// The star table (one record per star: galaxy position, environment, its Star and Sun), the Star
// (the star's marker on the galaxy map, in the galaxy record) and the Sun (the centre of its own
// solar view), star names and their shuffled order, distances in parsecs and the star drawing.
// Galaxy generation fills the table; the map, navigation, trade and combat read it.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"

class Star;
class Sun;

struct StarRecord {
    int32_t x = 0, y = 0;  // galaxy coordinates; one grid cell is 16384 units
    uint16_t recordIndex = 0;
    uint8_t reserved = 0;
    uint8_t environment = 0;  // 0 Atmosphere, 1 Gravity, 2 Radiation
    Star* star = nullptr;     // owned by the galaxy record's list
    Sun* sun = nullptr;       // owned by its own system's list
};

class Star : public SpaceObject {
public:
    // A star index outside the table becomes 0; (x, y) is its point on the galaxy map.
    Star(int32_t starIndex, int32_t x, int32_t y);
    ~Star() override;

    int32_t GetStarIndex() const override;
    void GetPosition(int32_t* x, int32_t* y) const override;
    // Pass 1 draws the marker without an alert.
    void Draw(uint16_t* canvas, int32_t pass) override;
    // The marker at its map point with an alert (1 attack fire, 2 raid bones), dimmed unless it
    // passes the Star Map's highlight filter, and its name while selectionColour is not 0.
    void DrawOnMap(uint16_t* canvas, int32_t alert);
    // No filter, a star whose name begins with the filter letter, or for '1' the system of one of
    // the human's important destinations.
    int32_t PassesMapFilter() const;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;
    const char* GetKindName() const override { return "Star"; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    int32_t NeedsTick() override { return 0; }
    int32_t IsTargetable() const override { return 0; }
    int32_t IsVisibleTo(int32_t) const override { return 1; }
    void FillSaveHeader(uint8_t header[4]) const override;
    // Only the two words; the base part is not saved.
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    uint32_t starIndex = 0;
    int16_t ownerWord = 0;  // the player that owns the system or collects its income
    int16_t claimed = 0;    // a freighter route claims the star
};

class Sun : public SpaceObject {
public:
    explicit Sun(int32_t starIndex);
    ~Sun() override;

    int32_t IsAt(int32_t x, int32_t y) const override;
    int32_t GetStarIndex() const override;
    void SetStarIndex(int32_t star) override;
    void GetPosition(int32_t* x, int32_t* y) const override;
    void Draw(uint16_t* canvas, int32_t pass) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;
    const char* GetKindName() const override { return "Sun"; }
    int32_t IsStationary() const override { return 1; }
    int32_t IsCelestialBody() const override { return 1; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    int32_t NeedsTick() override { return 0; }
    int32_t IsTargetable() const override { return 0; }
    int32_t IsVisibleTo(int32_t) const override { return 1; }
    int32_t GetInfoText() override;
    void FillSaveHeader(uint8_t header[4]) const override;
    // Suns are not saved.
    void Save(FieldWriter&) override {}
    bool Load(FieldReader&) override { return true; }

    uint32_t starIndex = 0;
};

// Adds a record for the next star (its index is the count so far).
void StarRecordInit();
// Counts the last record out (the reset before the next game).
void DecStarCount();
void ClearStarTable();
int32_t GetStarTableCount();
// None outside the table.
StarRecord* GetStarRecord(int32_t index);
Star* GetStarObject(int32_t index);
Sun* GetSunObject(int32_t index);
void StarSetOwner(Star* star, int32_t owner, int32_t claimed);
// max(dx, dy) + min(dx, dy) / 2 in whole grid cells; at least 1 for two different stars.
int32_t StarDistance(int32_t a, int32_t b);
// The same for two stars whose records are already at hand.
int32_t StarDistance(const StarRecord& a, int32_t aIndex, const StarRecord& b, int32_t bIndex);
// The name a star shows; a negative index reads entry 0, and a star beyond the names a valid one.
const char* GetStarName(int32_t starIndex);
int32_t StarNameCount();
// Replaces the star names (normally the archive's "starnms"), each star its own name in order.
void SetStarNames(const char* const* names, int32_t count);
// Seeds the generator and draws which name each star shows; name 0 goes to one of stars 0..49.
void ShuffleStarOrder(uint32_t seed);
// The name index star i shows.
int32_t StarNameOrderAt(int32_t i);
// Loads the star sprites and names from the data archive once.
void LoadStarSprites();
void FreeStarSprites();
uint8_t GetStarLook(const SpaceObject* sun);
const char* EnvironmentName(const SpaceObject* sun);
// Draws a star record's marker at (x, y); returns its box, none when nothing was drawn.
const Rect* DrawStar(uint16_t* canvas, int32_t starIndex, int32_t x, int32_t y, uint16_t colour, int32_t outline,
                     int32_t mode);
