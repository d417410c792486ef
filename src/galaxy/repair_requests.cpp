/*
 * Compares the average condition of each requested component category with a threshold and clears
 * the commander's request bits for those that reach it.
 */
#include "galaxy/repair_requests.h"

#include "command/commander.h"
#include "galaxy/space_object.h"
#include "technology/components/condition.h"

namespace {

constexpr int32_t AllSides = -1;
constexpr int32_t FrontSide = 0;
constexpr int32_t WholeEnough = 30;

}  // namespace

void ClearSatisfiedRepairRequests(SpaceObject* unit) {
    Commander* const commander = unit ? unit->commander.get() : nullptr;
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!commander || !set) return;
    // Styles outside 0..2 are clamped, which keeps the threshold below between 30 and 20: style 1
    // gives 25, style 2 gives 20.
    const int32_t style = commander->playStyle < 0 ? 0 : (commander->playStyle > 2 ? 2 : commander->playStyle);
    const int32_t t = WholeEnough - 5 * style;
    const auto clearWhen = [&](uint32_t bit, bool whole) {
        if (whole) ClearRequestBits(commander, bit);
    };
    // One sound form of protection is enough: armor at the threshold clears the request even with
    // the shield at 0. The shield is measured on its front side alone.
    if (TestRequestBits(commander, RequestProtection))
        clearWhen(RequestProtection, AverageComponentCondition(set, "Armor", AllSides) >= t ||
                                         AverageComponentCondition(set, "Shield", FrontSide) >= t ||
                                         AverageComponentCondition(set, "Cloak", AllSides) >= t);
    if (TestRequestBits(commander, RequestWeapons))
        clearWhen(RequestWeapons, AverageComponentCondition(set, "Weapon", AllSides) >= t);
    // The play style has no say here: at style 2 an average of 25 clears a weapons request but
    // leaves one for drives standing.
    if (TestRequestBits(commander, RequestDrives))
        clearWhen(RequestDrives, AverageComponentCondition(set, "Drive", AllSides) >= WholeEnough);
    if (TestRequestBits(commander, RequestGenerators))
        clearWhen(RequestGenerators, AverageComponentCondition(set, "Generator", AllSides) >= WholeEnough);
    if (TestRequestBits(commander, RequestComputers))
        clearWhen(RequestComputers, AverageComponentCondition(set, "Computer", AllSides) >= t);
}
