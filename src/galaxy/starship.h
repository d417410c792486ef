// Starship: the space object of every warship, explorer and transport of the civilizations and
// the pirates. Holds the record, the hull-class tables, construction with the first crew mix,
// naming and hull upsizing. Worlds build them, the pirates fit them, artifacts give them.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"

class Player;

constexpr int32_t HullClassCount = 6;
constexpr int32_t CrewKinds = 5;  // Scientists, Engineers, Security, Navy, Unskilled
constexpr int32_t DesignSlots = 20;

extern const char* const HullClassNames[HullClassCount];
extern const int32_t HullCrewCapacity[HullClassCount];
extern const int32_t HullComponentPlaces[HullClassCount];

class Starship : public SpaceObject {
public:
    // A ship in star's system, empty of components: whoever builds it installs them. The name
    // "Pirate" makes a pirate ship; a hull class of 6 or more becomes a Cruiser.
    Starship(const char* shipName, int8_t owner, int32_t star, int32_t x, int32_t y, int32_t hullClass,
             uint16_t iconValue, uint8_t portrait);
    ~Starship() override;

    int32_t GetStarIndex() const override { return starIndex; }
    void SetStarIndex(int32_t star) override { starIndex = star; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    const char* GetKindName() const override { return "Ship"; }
    int32_t IsVessel() const override { return 1; }
    int32_t IsCombatReady() const override { return lifeState == LifeNormal ? 1 : 0; }
    int32_t GetRangeModifier() const override { return hullClass - 8; }
    // The saved form (starship_save.cpp): the header carries the hull class and owner.
    void FillSaveHeader(uint8_t header[4]) const override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    // Drawing in the solar view (starship_draw.cpp).
    int32_t IsVisibleTo(int32_t player) const override;
    void UpdateDisplayState() override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;
    void Draw(uint16_t* canvas, int32_t pass) override;
    // The units on the component set's target list.
    int32_t GetCarriedCount() const override;
    // Combat and capture (starship_combat.cpp).
    int32_t OnAttacked(AttackEvent* attack) override;
    void ClearAttacker(AttackEvent* attack) override;
    void SelfDestruct() override;
    // An armed self-destruct keeps the ship in the battle stage with nothing in range.
    int32_t GetComponentSetState() override;
    int32_t AbsorbWithShields(HitResult* hit) override;
    int32_t IsHostileTo(const SpaceObject* other) const override;
    void SetCombatTarget(SpaceObject* target) override;
    void MoveStep(uint32_t elapsed, uint32_t periodStart) override;
    void HandleComponentEvent(AttackEvent* attack, int32_t final) override;
    // End of combat and capture.

    // --- The date unit (starship.cpp): repairs, arrival at an own world, crew requests; the
    // battle step, limbo, combat maneuvers, departure, the design record.
    void Tick() override;
    void PeriodicUpdate() override;
    int32_t GetNavalRating() override;
    // --- end of the date unit

    // --- Drawing and texts (starship_draw.cpp, starship_texts.cpp) ---
    // The status lines of the information area and the popups, into InfoTextLines.
    int32_t GetInfoText() override;
    // The current or pending mission (StarshipMissionText mode 0).
    const char* GetMissionText() override;
    char missionText[64] = {};
    // --- end of drawing and texts ---

    // The hull-class name before the name ("Pirate" before it for pirates); cut to the buffer.
    void NameStarship(const char* text);
    // One class larger, two more component places and the new crew capacity; nothing for a Cruiser.
    void StarshipUpsizeHull();
    // All Unskilled; a computer player above the easiest tier with more than 2000 money makes
    // part of the crew skilled.
    void StarshipInitCrewMix();
    // A computer player's artifacts for a new ship: best components, then experience.
    void SpendArtifactsOnNewShip(Player* player);

    int32_t crewCapacity = 0;
    int32_t crew[CrewKinds] = {};
    SpaceObject* lastPlanetBeneath = nullptr;  // not owned
    uint8_t crewMix[CrewKinds] = {};
    uint8_t departureStage = 0;
    int32_t scanStart = 0;  // game time less one when the scan beneath began; 0 none
    uint8_t designTypes[DesignSlots] = {};
    uint8_t designMounts[DesignSlots] = {};
    uint8_t designCount = 0;
    uint8_t designFreeSpace = DesignSlots;
    int8_t fleetNumber = 0;
    uint8_t awaitsConfiguration = 0;
    uint8_t crewAdvicePending = 0;
    uint8_t crewAdvised = 0;  // the crew advice was posted once already
    uint16_t resourcesAboard = 0;
    int32_t x = 0, y = 0;
    int32_t designStamp = -1;
    int32_t starIndex = -1;
    int16_t hullClass = 0;
    int16_t iconValue = 0;
    uint16_t selfDestructArmed = 0;
    uint16_t combatExperience = 0;
    int16_t experienceLevel = 0;
    char ordinalText[8] = {};
};

inline int16_t StarshipHullClass(const Starship* ship) { return ship->hullClass; }

// Makes a starship owned by the object list.
Starship* StarshipInit(const char* name, int8_t owner, int32_t star, int32_t x, int32_t y, int32_t hullClass,
                       uint16_t iconValue, uint8_t portrait);

// The object as a starship when its kind flags say it is one.
Starship* AsStarship(SpaceObject* object);

// Orders a player gives a ship of its own from the unit popups (starship_orders.cpp).
// "%d%s" of fleet number + 1, kept in the ship; empty outside 1..99.
const char* OrdinalText(Starship* ship);
// The hull class, a blank and the text; an empty text keeps the old name.
void StarshipSetName(Starship* ship, const char* text);
// Scraps a live ship into a "World": the crew joins its people, the components it has room for
// move over, the resources aboard are paid to the owner, and the ship leaves play.
void StarshipDisbandAtWorld(Starship* ship, SpaceObject* world);
// A human player's ship over one of its owner's worlds asks to stay there: without a mission it is
// sent home, on a mission it stops where it is.
void StarshipDockRequest(Starship* ship);

// The owner could not pay the ship's upkeep in full (unpaid 0..100 percent): a crew member may
// leave, and a ship in limbo loses a component and at last is given up.
void StarshipUpkeep(Starship* ship, int32_t unpaid);
// Degrees per steering step: 15 less 2 per hull class, doubled by unit flag 0x10000.
int32_t StarshipTurnRate(const Starship* ship);
