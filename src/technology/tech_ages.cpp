/*
 * Looks up an age's display text in two parallel tables indexed by the age.
 */
#include "technology/tech_ages.h"

namespace {
const char* const ShortAgeNames[TechAgeCount] = {"Atomic", "Fusion", "Anti-matter", "Singularity"};
const char* const LongAgeNames[TechAgeCount] = {"Atomic Age", "Fusion Age", "Anti-matter Age", "Singularity Age"};
}  // namespace

const char* AgeName(int32_t age, int32_t longForm) {
    // Guards both array reads; age 4 is already out of range.
    if (age < 0 || age >= TechAgeCount) return "";
    return longForm ? LongAgeNames[age] : ShortAgeNames[age];
}
