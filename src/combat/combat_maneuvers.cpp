#include "combat/combat_maneuvers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "combat/combat_situation.h"
#include "command/navigation/navigator.h"
#include "engine/binary_io.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "galaxy/space_object.h"
#include "galaxy/starship_experience.h"
#include "players/player_services.h"
#include "players/players.h"
#include "technology/component_set.h"

namespace {
struct RayDeleter {
    void operator()(RlsRay* ray) const { FreeRlsRay(ray); }
};
using OwnedRay = std::unique_ptr<RlsRay, RayDeleter>;
}  // namespace

const RlsRay* ManeuverArrows = nullptr;
const RlsRay* ManeuverFaintArrows = nullptr;
const RlsRay* ManeuverStartMark = nullptr;

namespace {
std::vector<std::unique_ptr<CombatManeuver>> gManeuvers;
std::vector<std::unique_ptr<ManeuverCriterion>> gCriteria;
std::vector<uint8_t> gWeightedCriteria;
int32_t gCriteriaManeuverCount = 0;    // M, fixed by the first criterion
std::vector<uint32_t> gChoiceWeights;  // M + 2
bool gArrowsLoaded = false;
OwnedRay gArrows, gFaintArrows, gStartMark;

constexpr int32_t StepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t StepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr const char* CriterionNames[9] = {"NUSF", "FUSF", "NUSR", "FUSR", "BLIN", "BLIN", "BLIN", "BLIN", "AWAY"};

// Criteria that apply set their multiplier and add the weights of one of their tables.
void Apply(ManeuverCriterion& c, int32_t multiplier, int32_t table) {
    c.multiplier = multiplier;
    AddCriterionWeights(c, table);
}

int32_t QuarterMask(const std::vector<uint8_t>& quarters) {
    int32_t mask = 0;
    for (const uint8_t q : quarters) mask |= 1 << (q & 3);
    return mask;
}

// Weapons only on the aft side: the ship fights stern first.
bool AftOnly(SpaceObject* ship) {
    const ComponentSet* const set = ship->componentSet.get();
    return set && set->weaponsPerSide[0] == 0 && set->weaponsPerSide[1] != 0;
}

bool Retreating() { return GetCombatSituation().retreatWeight != 0; }

void EvaluateNearFore(ManeuverCriterion& c, SpaceObject* ship) {
    if (!Retreating() && !AftOnly(ship)) Apply(c, 20, QuarterMask(GetCombatSituation().nearQuarters));
}

void EvaluateFarFore(ManeuverCriterion& c, SpaceObject* ship) {
    const CombatSituation& s = GetCombatSituation();
    if (!Retreating() && !AftOnly(ship) && s.farWeight != 0) Apply(c, s.farWeight, QuarterMask(s.farQuarters));
}

void EvaluateNearAft(ManeuverCriterion& c, SpaceObject* ship) {
    if (Retreating() || !AftOnly(ship)) return;
    if (ship->navigator) ship->navigator->rearAim = 1;
    Apply(c, 10, QuarterMask(GetCombatSituation().nearQuarters));
}

void EvaluateFarAft(ManeuverCriterion& c, SpaceObject* ship) {
    const CombatSituation& s = GetCombatSituation();
    if (!Retreating() && AftOnly(ship) && s.farWeight != 0) Apply(c, s.farWeight, QuarterMask(s.farQuarters));
}

void EvaluateHighResolution(ManeuverCriterion& c, SpaceObject*) {
    const CombatSituation& s = GetCombatSituation();
    if (!Retreating() && s.hiresWeight != 0) Apply(c, s.hiresWeight, s.targetQuarter + 1);
}

void EvaluateAttackTarget(ManeuverCriterion& c, SpaceObject*) {
    const CombatSituation& s = GetCombatSituation();
    if (s.attackTargetWeight != 0) Apply(c, s.attackTargetWeight, s.targetQuarter + 1);
}

void EvaluateFlock(ManeuverCriterion& c, SpaceObject*) {
    const CombatSituation& s = GetCombatSituation();
    if (!Retreating() && s.flocking && s.farWeight != 0) Apply(c, 1, s.flockDirection + 1);
}

void EvaluateAttackStrongest(ManeuverCriterion& c, SpaceObject*) {
    const CombatSituation& s = GetCombatSituation();
    if (!Retreating() && s.bestAttackScore != 0 && s.farWeight != 0) Apply(c, 10, s.attackDirection + 1);
}

void EvaluateAway(ManeuverCriterion& c, SpaceObject*) {
    const CombatSituation& s = GetCombatSituation();
    if (Retreating()) Apply(c, s.retreatWeight, s.awayDirection + 1);
}

constexpr CriterionEvaluate CriterionEvaluates[9] = {
    EvaluateNearFore,      EvaluateFarFore, EvaluateNearAft,         EvaluateFarAft, EvaluateHighResolution,
    EvaluateAttackTarget,  EvaluateFlock,   EvaluateAttackStrongest, EvaluateAway,
};

void DrawFrame(uint16_t* buffer, const RlsRay* ray, int32_t frame, int32_t x, int32_t y) {
    if (ray) DrawSprite(buffer, x, y, RlsRayFrame(ray, frame), 0);
}

// A ray of the data archive, or none when the archive lacks it or holds it as another type.
// The loaders run while start-up holds the archive open at their own entry, so the arrows are
// read through a second handle.
void LoadArrows() {
    gArrowsLoaded = true;
    if (ArchivePath.empty()) return;
    const ArchiveHandle archive(ArchivePath);
    if (!archive.IsOpen()) return;
    gArrows = OwnedRay(archive.Load<RlsRay>("ptr"));
    gFaintArrows = OwnedRay(archive.Load<RlsRay>("fptr"));
    gStartMark = OwnedRay(archive.Load<RlsRay>("sptr"));
    ManeuverArrows = gArrows.get();
    ManeuverFaintArrows = gFaintArrows.get();
    ManeuverStartMark = gStartMark.get();
}

// The next n bytes of the file, or a stop with the loader's message when they are not there.
std::vector<uint8_t> ReadBody(FileReader& reader, uint64_t n, const char* loader) {
    if (!reader.Has(n)) FatalError("%s: Unable to read file", loader);
    std::vector<uint8_t> body(static_cast<size_t>(n));
    if (!reader.Bytes(body.data(), body.size())) FatalError("%s: Unable to read file", loader);
    return body;
}
}  // namespace

CombatManeuver* CombatManeuverInit(std::unique_ptr<CombatManeuver> record, const int16_t facings[4],
                                   const int16_t directions[4], const int16_t lengths[4], uint8_t reserved) {
    if (!gArrowsLoaded) LoadArrows();
    for (int k = 0; k < 4; ++k) {
        record->facings[k] = facings[k];
        record->directions[k] = directions[k];
        record->lengths[k] = lengths[k];
        record->packedLegs[k] = static_cast<uint8_t>((facings[k] & 7) * 16 + (directions[k] & 7));
    }
    record->reserved = reserved;
    gManeuvers.push_back(std::move(record));
    return gManeuvers.back().get();
}

void ReadCombatManeuvers(FILE* file) {
    static const char* const Loader = "ReadCombatManeuvers";
    FileReader reader(file);
    const uint32_t count = reader.U32();
    if (reader.Failed()) FatalError("%s: Unable to read file", Loader);
    if (count < MinCombatManeuvers)
        FatalError("%s: %u maneuvers, at least %u needed", Loader, count, MinCombatManeuvers);
    // Every record is checked before the first is kept: a refused table adds nothing.
    const std::vector<uint8_t> body = ReadBody(reader, uint64_t{count} * CombatManeuverBytes, Loader);
    FieldReader fields(body);
    std::vector<CombatManeuver> records(count);
    for (uint32_t i = 0; i < count; ++i) {
        Fields(fields, records[i]);
        if (fields.Failed()) FatalError("%s: Bad leg in maneuver %u", Loader, i);
    }
    for (const CombatManeuver& r : records)
        CombatManeuverInit(std::make_unique<CombatManeuver>(), r.facings, r.directions, r.lengths, r.reserved);
}

void ReadManeuverCriterionWeights(FILE* file) {
    static const char* const Loader = "ReadManeuverCriterionWeights";
    FileReader reader(file);
    const uint32_t records = reader.U32();
    const uint32_t maneuvers = reader.U32();
    if (reader.Failed()) FatalError("%s: Unable to read file", Loader);
    if (maneuvers != static_cast<uint32_t>(CriteriaManeuverCount())) FatalError("Number of Maneuvers differs on Load");
    const uint64_t tableBytes = uint64_t{maneuvers} + 2;
    const uint64_t recordBytes = SituationNameBytes + ManeuverTableCount * tableBytes;
    const std::vector<uint8_t> body = ReadBody(reader, uint64_t{records} * recordBytes, Loader);
    for (uint32_t r = 0; r < records; ++r) {
        const uint8_t* const record = body.data() + r * recordBytes;
        if (!std::memchr(record, 0, SituationNameBytes)) FatalError("%s: Bad name in record %u", Loader, r);
    }
    for (uint32_t r = 0; r < records; ++r) {
        const uint8_t* const record = body.data() + r * recordBytes;
        const char* const name = reinterpret_cast<const char*>(record);
        std::vector<uint8_t> tables[ManeuverTableCount];
        for (int32_t k = 0; k < ManeuverTableCount; ++k) {
            const uint8_t* const table = record + SituationNameBytes + k * tableBytes;
            tables[k].resize(static_cast<size_t>(tableBytes));
            // Stored as the cube root of the weight: 0..6 become 0, 1, 8, 27, 64, 125, 216.
            for (size_t i = 0; i < tables[k].size(); ++i)
                tables[k][i] = static_cast<uint8_t>(uint32_t{table[i]} * table[i] * table[i]);
        }
        for (size_t c = 0; c < gCriteria.size(); ++c) {
            ManeuverCriterion& criterion = *gCriteria[c];
            if (std::strcmp(criterion.name, name) != 0) continue;
            gWeightedCriteria.push_back(static_cast<uint8_t>(c));
            for (int32_t k = 0; k < ManeuverTableCount; ++k) criterion.tables[k] = tables[k];
        }
    }
}

int32_t CountCombatManeuvers() { return static_cast<int32_t>(gManeuvers.size()); }

const CombatManeuver* GetCombatManeuver(int32_t i) {
    return i >= 0 && i < CountCombatManeuvers() ? gManeuvers[static_cast<size_t>(i)].get() : nullptr;
}

void InitManeuverCriterion(std::unique_ptr<ManeuverCriterion> criterion, const char* name) {
    if (gCriteria.empty()) {
        gCriteriaManeuverCount = CountCombatManeuvers();
        gChoiceWeights.assign(static_cast<size_t>(gCriteriaManeuverCount) + 2, 0);
    }
    std::strncpy(criterion->name, name, sizeof criterion->name - 1);
    criterion->multiplier = 0;
    gCriteria.push_back(std::move(criterion));
}

void CreateManeuverCriteria() {
    for (int32_t i = 0; i < 9; ++i) {
        auto criterion = std::make_unique<ManeuverCriterion>();
        criterion->evaluate = CriterionEvaluates[i];
        InitManeuverCriterion(std::move(criterion), CriterionNames[i]);
    }
}

void AddCriterionWeights(const ManeuverCriterion& criterion, int32_t k) {
    if (k < 1 || k > ManeuverTableCount) return;
    const std::vector<uint8_t>& table = criterion.tables[k - 1];
    const size_t n = std::min(table.size(), gChoiceWeights.size());
    for (size_t i = 0; i < n; ++i) gChoiceWeights[i] += uint32_t{table[i]} * static_cast<uint32_t>(criterion.multiplier);
}

std::vector<uint32_t>& ManeuverChoiceWeights() { return gChoiceWeights; }

int32_t ChooseCombatManeuver(SpaceObject* ship) {
    if (!ship) return 0;
    std::fill(gChoiceWeights.begin(), gChoiceWeights.end(), 0u);
    if (ship->navigator) ship->navigator->rearAim = 0;
    // The analysis remembers the combat target as the previous one and clears it.
    AnalyseCombatSituation(ship);
    for (const uint8_t index : gWeightedCriteria) {
        ManeuverCriterion& criterion = *gCriteria[index];
        criterion.multiplier = 0;
        if (criterion.evaluate) criterion.evaluate(criterion, ship);
    }
    return PickWeightedManeuver(ship);
}

int32_t PickWeightedManeuver(SpaceObject* ship) {
    // A saved experience level can be above the level count: never more choices than there are.
    const int32_t n = std::min(std::max(GetManeuverButtonCount(ship), 2), static_cast<int32_t>(gChoiceWeights.size()));
    int32_t choice = 0;
    if (n > 0) {
        uint64_t total = 0;
        while (total == 0) {
            for (int32_t i = 0; i < n; ++i) total += gChoiceWeights[static_cast<size_t>(i)];
            if (total == 0)
                for (int32_t i = 0; i < n; ++i) gChoiceWeights[static_cast<size_t>(i)] = 1;
        }
        const uint64_t r = static_cast<uint64_t>(Random(static_cast<int32_t>(std::min<uint64_t>(total, INT32_MAX))));
        uint64_t sum = 0;
        for (choice = 0; choice < n - 1; ++choice) {
            sum += gChoiceWeights[static_cast<size_t>(choice)];
            if (sum > r) break;
        }
    }
    // The chosen target stays in the situation: the order takes it along, the player's hook is
    // the player's own.
    return choice;
}

int32_t CountManeuverCriteria() { return static_cast<int32_t>(gCriteria.size()); }

const ManeuverCriterion* GetManeuverCriterion(int32_t i) {
    return i >= 0 && i < CountManeuverCriteria() ? gCriteria[static_cast<size_t>(i)].get() : nullptr;
}

const std::vector<uint8_t>& WeightedCriteria() { return gWeightedCriteria; }

int32_t CriteriaManeuverCount() { return gCriteria.empty() ? CountCombatManeuvers() : gCriteriaManeuverCount; }

void ReleaseCombatManeuvers() {
    gManeuvers.clear();
    gCriteria.clear();
    gWeightedCriteria.clear();
    gChoiceWeights.clear();
    gCriteriaManeuverCount = 0;
    ManeuverArrows = ManeuverFaintArrows = ManeuverStartMark = nullptr;
    gArrows.reset();
    gFaintArrows.reset();
    gStartMark.reset();
    gArrowsLoaded = false;
}

void DrawCombatManeuverIcon(const CombatManeuver* maneuver, uint16_t* buffer, const Rect* rect, uint16_t colour) {
    if (!maneuver) return;
    int32_t px[5] = {}, py[5] = {};
    for (int32_t leg = 0; leg < 4; ++leg) {
        const int32_t d = maneuver->directions[leg] & 7;
        // Diagonal steps are a pixel shorter on each axis, so every leg looks about as long.
        const int32_t length = (d & 1) ? 4 : 5;
        px[leg + 1] = px[leg] + StepX[d] * length;
        py[leg + 1] = py[leg] + StepY[d] * length;
    }
    int32_t minX = 0, minY = 0, maxX = -9999, maxY = -9999;
    for (int32_t k = 1; k <= 4; ++k) {
        if (px[k] < minX) minX = px[k];
        if (py[k] < minY) minY = py[k];
        if (px[k] > maxX) maxX = px[k];
        if (py[k] > maxY) maxY = py[k];
    }
    const int32_t width = rect->x1 - rect->x0 + 1;
    const int32_t height = rect->y1 - rect->y0 + 1;
    int32_t originX =
        minX == 0 ? rect->x0 + (width - (maxX - minX + 1)) / 2 : rect->x0 + (width - (maxX - minX + 5 + 1)) / 2 - minX;
    if (originX & 1) ++originX;
    int32_t originY =
        minY == 0 ? rect->y0 + (height - (maxY - minY + 1)) / 2 : rect->y1 - (height - (maxY - minY + 5 + 1)) / 2 - 1;
    if (!(originY & 1)) ++originY;

    if (colour == UiColours[DarkGrey]) DrawFrame(buffer, ManeuverFaintArrows, 0, originX, originY);
    else DrawFrame(buffer, ManeuverStartMark, 0, originX, originY);
    const RlsRay* const arrows = colour == UiColours[White] ? ManeuverArrows : ManeuverFaintArrows;
    for (int32_t k = 1; k <= 4; ++k)
        DrawFrame(buffer, arrows, maneuver->facings[k - 1] & 7, originX + px[k], originY + py[k]);
}
