// Combat maneuvers: pre-set paths of up to four legs that ships fly in battle, their arrow icons
// on the maneuver buttons, and the weighting criteria with their tables that computer-run ships
// choose by. Start-up reads both tables from the data archive; the navigator and the maneuver
// buttons read the maneuvers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class SpaceObject;
struct Rect;
struct RlsRay;
struct ManeuverCriterion;

// A criterion's one operation: sets its multiplier and adds its weights when it applies.
using CriterionEvaluate = void (*)(ManeuverCriterion& criterion, SpaceObject* ship);

struct CombatManeuver {
    int16_t facings[4] = {};     // facing at the end of each leg, direction index 0..7
    int16_t directions[4] = {};  // direction of each leg's move, 0 ahead, clockwise
    int16_t lengths[4] = {};     // in quarters of the navigator's length unit
    uint8_t reserved = 0;
    uint8_t packedLegs[4] = {};  // facing x 16 + direction
};

// One stored maneuver record of a "man" table, 25 bytes (the packed legs are not stored).
template <class Io>
void Fields(Io& io, CombatManeuver& m) {
    for (int16_t& f : m.facings) io.Field(f);
    for (int16_t& d : m.directions) io.Field(d);
    for (int16_t& l : m.lengths) io.Field(l);
    io.Field(m.reserved);
    // They index the arrow sets, the screen steps and a nibble of the packed byte.
    for (int k = 0; k < 4; ++k)
        io.Check(m.facings[k] >= 0 && m.facings[k] <= 7 && m.directions[k] >= 0 && m.directions[k] <= 7);
}

constexpr uint32_t CombatManeuverBytes = 25;
// Fewer would leave the experience levels, which divide by the count, without a step.
constexpr uint32_t MinCombatManeuvers = 4;
constexpr int32_t ManeuverTableCount = 15;
constexpr uint32_t SituationNameBytes = 5;

// A weighting criterion: its tables come from the "sit" records of its name. Table k (1..15)
// holds one weight per choice: the maneuvers, then Full Stop and Rotate to New Heading.
struct ManeuverCriterion {
    CriterionEvaluate evaluate = nullptr;
    int32_t multiplier = 0;
    std::vector<uint8_t> tables[ManeuverTableCount];  // empty until loaded; tables[k - 1] is table k
    char name[8] = {};

    bool HasTables() const { return !tables[0].empty(); }
};

// The arrow pictures by facing ("ptr" bright, "fptr" faint) and the start mark ("sptr"); loaded
// from the data archive with the first maneuver. While none are there an icon draws nothing.
extern const RlsRay* ManeuverArrows;
extern const RlsRay* ManeuverFaintArrows;
extern const RlsRay* ManeuverStartMark;

// The "man" loader: u32 count, then count records of 25 bytes. A count below 4, a record cut
// short or a facing or direction outside 0..7 stops the game with the loader's message.
void ReadCombatManeuvers(FILE* file);
// The "sit" loader: u32 record count, u32 maneuver count (must match the loaded maneuvers), then
// records of a 5-byte name and 15 tables of count + 2 bytes, each weight stored cubed.
void ReadManeuverCriterionWeights(FILE* file);

// Fills the record (the packed legs too), appends it to the maneuvers, which own it from then on,
// and returns it. The first one loads the arrow pictures.
CombatManeuver* CombatManeuverInit(std::unique_ptr<CombatManeuver> record, const int16_t facings[4],
                                   const int16_t directions[4], const int16_t lengths[4], uint8_t reserved);
int32_t CountCombatManeuvers();
// None for an index out of range.
const CombatManeuver* GetCombatManeuver(int32_t i);

// Names the criterion and registers it; the first one fixes the maneuver count the tables must
// have and allocates the choice weights.
void InitManeuverCriterion(std::unique_ptr<ManeuverCriterion> criterion, const char* name);
// The nine criteria in their order: NUSF, FUSF, NUSR, FUSR, four named BLIN, AWAY.
void CreateManeuverCriteria();
int32_t CountManeuverCriteria();
const ManeuverCriterion* GetManeuverCriterion(int32_t i);
// The indices of the criteria that received tables, in the order the records matched them.
const std::vector<uint8_t>& WeightedCriteria();
// The maneuver count the weight tables are checked against.
int32_t CriteriaManeuverCount();

// Leg i's move and facing in degrees from the starting heading, and its length in map units for
// the length unit L (a quarter of the navigator's).
inline int32_t ManeuverLegDirection(const CombatManeuver& m, int32_t i) { return 45 * (m.directions[i] & 7); }
inline int32_t ManeuverLegFacing(const CombatManeuver& m, int32_t i) { return 45 * (m.facings[i] & 7); }
inline int32_t ManeuverLegLength(const CombatManeuver& m, int32_t i, int32_t unit) { return m.lengths[i] * unit; }

// The choices: a maneuver index below the count, the count for Full Stop, one more for Rotate to
// New Heading. The situation is analysed, every weighted criterion adds its weights, and one of
// the ship's choices is drawn by weight.
int32_t ChooseCombatManeuver(SpaceObject* ship);
// Draws among the first GetManeuverButtonCount choices (at most all of them); the analysis's
// target goes on the player's hook, or the hook is cleared.
int32_t PickWeightedManeuver(SpaceObject* ship);
// W[i] += table k [i] x the criterion's multiplier; nothing for a table the criterion lacks.
void AddCriterionWeights(const ManeuverCriterion& criterion, int32_t k);
// The choice weights W, one per choice.
std::vector<uint32_t>& ManeuverChoiceWeights();

// Frees the maneuvers, criteria, tables, choice weights and arrows (end of run).
void ReleaseCombatManeuvers();

// Draws the maneuver as a chain of arrows fitted into the rectangle: bright arrows for White,
// faint ones for any other colour, and a faint start for DarkGrey (an unavailable maneuver).
void DrawCombatManeuverIcon(const CombatManeuver* maneuver, uint16_t* buffer, const Rect* rect, uint16_t colour);
