// The starship's saved body: the base part, the crew, the last planet beneath, then the two runs
// of its own fields. Loading makes the ship from its header with every part the base load fills.
#include <cstring>

#include "command/ship_captain.h"

#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "galaxy/starship_experience.h"

namespace {

constexpr uint8_t MaxDepartureStage = 8;

// The crew as the saved personnel record: five counts and the capacity.
template <class Io>
void CrewFields(Io& io, Starship& s) {
    int64_t total = 0;
    for (int32_t& n : s.crew) {
        io.Field(n);
        io.Check(n >= 0);
        total += n;
    }
    io.Field(s.crewCapacity);
    io.Check(s.crewCapacity >= 0 && total <= s.crewCapacity);
}

// 70 bytes.
template <class Io>
void BlockA(Io& io, Starship& s) {
    ReservedBytes(io, 1);
    FieldArray(io, s.crewMix);
    io.Field(s.departureStage);
    ReservedBytes(io, 1);
    io.Field(s.scanStart);
    ReservedBytes(io, 4);
    FieldArray(io, s.designTypes);
    FieldArray(io, s.designMounts);
    io.Field(s.designCount);
    io.Field(s.designFreeSpace);
    io.Field(s.fleetNumber);
    io.Field(s.awaitsConfiguration);
    ReservedBytes(io, 3);
    io.Field(s.crewAdvicePending);
    io.Field(s.resourcesAboard);
    ReservedBytes(io, 2);
    ReservedBytes(io, 2);
}

// 28 bytes.
template <class Io>
void BlockB(Io& io, Starship& s) {
    io.Field(s.x);
    io.Field(s.y);
    io.Field(s.designStamp);
    io.Field(s.starIndex);
    io.Field(s.hullClass);
    io.Field(s.iconValue);
    ReservedBytes(io, 2);
    io.Field(s.selfDestructArmed);
    io.Field(s.combatExperience);
    io.Field(s.experienceLevel);
}

// A ship of the header's hull class (6 and above a Cruiser) and owner, outside every system and
// list: the blocks read later file it.
SpaceObject* NewStarshipForLoad(const uint8_t header[4]) {
    const auto hull = static_cast<int8_t>(header[1]);
    const auto owner = static_cast<int8_t>(header[2]);
    if (hull < 0 || owner < 0 || owner >= SavedPlayerCount) return nullptr;
    auto* const ship = new Starship(nullptr, owner, -1, 0, 0, hull, 0, 0);
    ship->starIndex = 0;
    return ship;
}

struct RegisterStarshipLoader {
    RegisterStarshipLoader() { SetLoadCreator('s', NewStarshipForLoad); }
} gRegisterStarshipLoader;

}  // namespace

void Starship::FillSaveHeader(uint8_t header[4]) const {
    header[0] = static_cast<uint8_t>(kindLetter);
    header[1] = static_cast<uint8_t>(hullClass);
    header[2] = static_cast<uint8_t>(owner);
    header[3] = 0;
}

void Starship::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    CrewFields(io, *this);
    ObjectRefField(io, lastPlanetBeneath);
    BlockA(io, *this);
    BlockB(io, *this);
}

bool Starship::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    CrewFields(io, *this);
    lastPlanetBeneath = LoadObjectRef(io);
    const int16_t madeClass = hullClass;
    BlockA(io, *this);
    BlockB(io, *this);
    // The parts were made for the header's class; a body of another class does not fit them.
    if (!io.Check(hullClass == madeClass && DesignRecordHolds(this))) return false;
    // The crew percentages divide by the hull's capacity, the departure steps and experience
    // levels index tables, and the planet beneath is read as a planet.
    const bool beneathHolds =
        !lastPlanetBeneath || IsKind(lastPlanetBeneath, "Planet") || IsKind(lastPlanetBeneath, "World");
    if (!io.Check(hullClass >= 0 && hullClass < HullClassCount && crewCapacity == HullCrewCapacity[hullClass] &&
                  departureStage <= MaxDepartureStage && combatExperience <= CombatExperienceCap && beneathHolds))
        return false;
    // The header's owner chose the captain: a pirate's piece belongs to the pirates alone, and
    // a pirate is only whole with its piece (it gives the home star).
    const auto* const pirate = dynamic_cast<const PirateCaptain*>(commander.get());
    if (!io.Check((owner == 0) == (pirate != nullptr) && (!pirate || pirate->homeStar >= 0))) return false;
    if (awaitsConfiguration > 1) awaitsConfiguration = 0;
    return !io.Failed();
}
