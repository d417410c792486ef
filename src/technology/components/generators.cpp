// Generators, computers, sensors, stealth and cloaks: energy, sensor value, range bonus, sight
// and hiding. Their sums in the set always equal those of the active components, so every change
// of a component's inactive flag goes through SetInactive.
#include <algorithm>

#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"
#include "technology/item_types.h"

namespace {

// Once this holds, the component has a set and a unit, which the callers below use without testing
// again.
bool RunsFailureStep(const Component& c, int32_t phase) {
    const SpaceObject* const unit = ComponentUnit(c);
    return phase == 0 && c.set && unit && IsStateNormal(unit);
}

// The failure of the last update is over; a new failure switches the component off for this one.
void FailureStep(const TechnologyItem& type, Component& c) {
    // Both switches go through the type, so its sums leave and return together with the flag.
    type.SetInactive(c, c.failed);
    if (ComponentFailureCheck(c, 0)) type.SetInactive(c, 1);
}

// The same step for types whose state feeds no sum in the set: the flag alone is written.
void FailureStepDirect(Component& c) {
    c.inactive = c.failed;
    if (ComponentFailureCheck(c, 0)) c.inactive = 1;
}

// The sum is formed in 32 bits and cut back to the 16-bit field.
int16_t Add16(int16_t a, int32_t b) { return static_cast<int16_t>(a + b); }

}  // namespace

// Generators.

void GeneratorType::OnInstall(Component& c) const {
    ComponentSet* const set = c.set;
    if (!set) return;
    c.inactive = 0;
    // Storage and output are added here directly, because the flag is simply set to 0 and
    // SetInactive would see no change.
    set->energyCapacity = Add16(set->energyCapacity, GeneratorStorage());
    set->energyGeneration = Add16(set->energyGeneration, GeneratorOutput());
    set->energyAvailable = set->energyStored + set->energyGeneration;
    ++set->generators;
}

void GeneratorType::OnRemove(Component& c) const {
    ComponentSet* const set = c.set;
    if (!set) return;
    set->energyCapacity = Add16(set->energyCapacity, -GeneratorStorage());
    // A generator that is off has already had its output taken out by SetInactive; taking it again
    // would leave the sum too low.
    if (!c.inactive) set->energyGeneration = Add16(set->energyGeneration, -GeneratorOutput());
    // Keeps the stored energy within the smaller capacity, a rule ComponentSetValuesHold tests. It
    // must precede the next line: with 80 stored and 50 capacity left, the available energy starts
    // from 50.
    if (set->energyCapacity < set->energyStored) set->energyStored = set->energyCapacity;
    set->energyAvailable = set->energyStored + set->energyGeneration;
    --set->generators;
}

void GeneratorType::SetInactive(Component& c, int32_t flag) const {
    flag = flag ? 1 : 0;
    ComponentSet* const set = c.set;
    // The output moves only on a real change, so repeating a call neither adds nor removes it
    // twice.
    if (flag != c.inactive) {
        if (set) set->energyGeneration = Add16(set->energyGeneration, flag ? -GeneratorOutput() : GeneratorOutput());
        c.inactive = static_cast<uint8_t>(flag);
    }
    // Runs even when the flag did not change, so each call sets the available energy afresh.
    if (set) set->energyAvailable = set->energyStored + set->energyGeneration;
}

void GeneratorType::Update(Component& c, int32_t phase) const {
    if (RunsFailureStep(c, phase)) FailureStep(*this, c);
}

int32_t GeneratorType::AbsorbDamage(Component& c, int32_t hits) const {
    return TakeComponentDamage(*this, c, hits, false);
}

// Computers.

void ComputerType::SetInactive(Component& c, int32_t flag) const {
    flag = flag ? 1 : 0;
    // Leaving early on an unchanged flag is what keeps the sensor value and range bonus from being
    // counted twice.
    if (flag == c.inactive) return;
    if (ComponentSet* const set = c.set) {
        const int32_t sign = flag ? -1 : 1;
        set->sensorValue += sign * ComputerSensorValue();
        set->rangeBonus = Add16(set->rangeBonus, sign * ComputerRangeBonus());
    }
    c.inactive = static_cast<uint8_t>(flag);
}

void ComputerType::OnInstall(Component& c) const {
    ComponentSet* const set = c.set;
    if (!set) return;
    // Starting from off makes the call below add this computer's values exactly once.
    c.inactive = 1;
    SetInactive(c, 0);
    // Counts installed computers, running or not, as the recount in component_checks.cpp does.
    ++set->computers;
    // Comes after SetInactive so that the sensor value used for the sight already includes this
    // computer; only owner 1 has systems revealed here.
    SpaceObject* const unit = set->unit;
    if (!c.inactive && unit && unit->owner == 1)
        RevealInSight(GetStarSystem(unit->GetStarIndex()), set->sensorValue);
}

void ComputerType::OnRemove(Component& c) const {
    // Takes the values out if the computer was running and does nothing if it was already off.
    SetInactive(c, 1);
    if (c.set) --c.set->computers;
}

void ComputerType::Update(Component& c, int32_t phase) const {
    if (RunsFailureStep(c, phase)) FailureStep(*this, c);
}

int32_t ComputerType::AbsorbDamage(Component& c, int32_t hits) const {
    return TakeComponentDamage(*this, c, hits, false);
}

// Sensors and detectors.

void SensorType::SetInactive(Component& c, int32_t flag) const {
    flag = flag ? 1 : 0;
    if (flag == c.inactive) return;
    if (ComponentSet* const set = c.set) {
        SpaceObject* const unit = set->unit;
        const int32_t sign = flag ? -1 : 1;
        if (unit) {
            // This clears the bits even where another sensor on the unit gives them too; that
            // sensor's next update sets them again.
            if (flag) unit->sensorBits = static_cast<int8_t>(unit->sensorBits & ~SensorBitsGiven());
            else unit->sensorBits = static_cast<int8_t>(unit->sensorBits | SensorBitsGiven());
        }
        set->sensorValue += sign * SensorValueGiven();
        set->rangeBonus = Add16(set->rangeBonus, sign * SensorRangeBonus());
    }
    c.inactive = static_cast<uint8_t>(flag);
}

void SensorType::OnInstall(Component& c) const {
    if (!c.set) return;
    c.inactive = 1;
    SetInactive(c, 0);
}

void SensorType::OnRemove(Component& c) const { SetInactive(c, 1); }

void SensorType::Update(Component& c, int32_t phase) const {
    if (!RunsFailureStep(c, phase)) return;
    FailureStep(*this, c);
    SpaceObject* const unit = ComponentUnit(c);
    // Restores bits that another sensor cleared on going off, which is why it runs at every update
    // and not just on a change.
    if (!c.inactive) unit->sensorBits = static_cast<int8_t>(unit->sensorBits | SensorBitsGiven());
}

int32_t SensorType::AbsorbDamage(Component& c, int32_t hits) const {
    return TakeComponentDamage(*this, c, hits, false);
}

// Stealth: a world cannot hide.

void StealthType::OnInstall(Component& c) const {
    SpaceObject* const unit = ComponentUnit(c);
    if (!unit) return;
    if (unit->IsCelestialBody()) {
        // Left off for good on a celestial body, since Update returns there before it can touch
        // the flag.
        c.inactive = 1;
        return;
    }
    c.inactive = 0;
    unit->stealthBits = static_cast<int8_t>(unit->stealthBits | StealthBitsGiven());
}

// The bits go at the next update.
void StealthType::OnRemove(Component& c) const { c.inactive = 1; }

void StealthType::Update(Component& c, int32_t phase) const {
    if (!RunsFailureStep(c, phase)) return;
    SpaceObject* const unit = ComponentUnit(c);
    if (unit->IsCelestialBody()) return;
    FailureStepDirect(c);
    // The bits are given anew at each update while the component works, so a failed or removed one
    // simply stops giving them.
    if (!c.inactive) unit->stealthBits = static_cast<int8_t>(unit->stealthBits | StealthBitsGiven());
}

int32_t StealthType::AbsorbDamage(Component& c, int32_t hits) const {
    // A failure sets the flag directly, because no sum in the set depends on it.
    return TakeComponentDamage(*this, c, hits, true);
}

// Cloaks.

void CloakType::OnInstall(Component& c) const {
    // Only the number of installed cloaks is kept; the inactive flag plays no part, so install and
    // remove must come in pairs.
    if (c.set) ++c.set->cloaks;
}

void CloakType::OnRemove(Component& c) const {
    if (c.set) --c.set->cloaks;
}

// As with stealth, a failure only sets the flag; the cloak count stays as it was.
int32_t CloakType::AbsorbDamage(Component& c, int32_t hits) const { return TakeComponentDamage(*this, c, hits, true); }
