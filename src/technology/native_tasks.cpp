/*
 * Builds the monster descriptors for native tasks and lets planets draw one at random. Each
 * descriptor adds itself to its tier's list when constructed, and the lookups read those lists.
 * CreateNativeTaskKinds must therefore run before AssignPlanetSentry, and only once, since a
 * second run would append duplicates.
 */
#include "technology/native_tasks.h"

#include <memory>

#include "engine/random.h"
#include "engine/strings.h"
#include "galaxy/planets.h"

namespace {

std::vector<std::unique_ptr<SentryKind>> gSentryKinds;
// Borrowed pointers into gSentryKinds. They stay valid as that vector grows, because the
// descriptors live on the heap.
std::vector<SentryKind*> gTierLists[SentryTierCount];

}  // namespace

// A tier out of range leaves the descriptor out of every list, so lookups cannot find it.
SentryKind::SentryKind(SentryClass cls, const char* goalText, int32_t kindTier) : monsterClass(cls), tier(kindTier) {
    SplitLines(goalText, &goalLines, 0);
    if (tier >= 0 && tier < SentryTierCount) gTierLists[tier].push_back(this);
}

void CreateNativeTaskKinds() {
    const struct {
        SentryClass cls;
        const char* text;
    } kinds[] = {
        {SentryClass::Storm, "Dissipate Storms for Natives"},
        {SentryClass::LightningStorm, "Dissipate Lightning Storms for Natives"},
        {SentryClass::PlagueMoss, "Remove Plague Moss for natives"},
        {SentryClass::SunflowerPatch, "Destroy Sunflower Patches"},
        {SentryClass::DefensiveDrone, "Destroy Defensive Drone"},
        {SentryClass::KillerSatellite, "Destroy Killer Satellites"},
        {SentryClass::PlasmaBug, "Destroy Plasma Bugs"},
        {SentryClass::RamFish, "Destroy Ram Fish"},
    };
    // With tiers in the inner loop, all three lists get the same order: index 0 is Storm in each.
    for (const auto& k : kinds)
        for (int32_t tier = 0; tier < SentryTierCount; ++tier)
            gSentryKinds.push_back(std::make_unique<SentryKind>(k.cls, k.text, tier));
}

int32_t SentryTierCountOf(int32_t tier) {
    return tier >= 0 && tier < SentryTierCount ? static_cast<int32_t>(gTierLists[tier].size()) : 0;
}

SentryKind* GetSentryKind(int32_t tier, int32_t index) {
    if (index < 0 || index >= SentryTierCountOf(tier)) return nullptr;
    return gTierLists[tier][static_cast<size_t>(index)];
}

void AssignPlanetSentry(int32_t planetIndex) {
    PlanetRecord* const record = GetPlanetRecord(planetIndex);
    if (!record) return;
    const int32_t tier = Random(SentryTierCount);
    record->sentryTier = static_cast<uint8_t>(tier);
    // Stored one higher than the list index, so entry 7 is kept as 8.
    record->sentryKind = static_cast<uint8_t>(Random(SentryTierCountOf(tier)) + 1);
}
