#include "command/mission_targets.h"

#include "engine/field_io.h"
#include "galaxy/object_refs.h"

namespace {

constexpr uint8_t FirstTargetKind = 2;
constexpr uint8_t LastTargetKind = 8;
// key, kind, padding, assault date and the unit count.
constexpr uint32_t EntryMinimumBytes = 4 + 1 + 3 + 4 + 4;

}  // namespace

MissionTargetEntry::MissionTargetEntry() { PtrListInit(&units, 8); }
MissionTargetEntry::~MissionTargetEntry() { PtrListFree(&units); }
MissionTargetEntry::MissionTargetEntry(MissionTargetEntry&& other) noexcept
    : key(other.key), kind(other.kind), assaultDate(other.assaultDate), units(other.units) {
    other.units = PtrList{};
}

void SaveMissionTargets(FieldWriter& io, MissionTargetTable& table) {
    for (auto& bucket : table.buckets) {
        uint32_t count = static_cast<uint32_t>(bucket.size());
        io.Field(count);
        for (MissionTargetEntry& entry : bucket) {
            io.Field(entry.key);
            io.Field(entry.kind);
            uint8_t padding[3] = {};
            io.Raw(padding, sizeof padding);
            io.Field(entry.assaultDate);
            SaveObjectRefList(io, &entry.units);
        }
    }
}

bool LoadMissionTargets(FieldReader& io, MissionTargetTable& table) {
    for (auto& bucket : table.buckets) {
        uint32_t count = 0;
        io.Field(count);
        if (!io.Check(io.Has(static_cast<uint64_t>(count) * EntryMinimumBytes))) return false;
        if (count == 0) continue;
        bucket.clear();
        bucket.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            MissionTargetEntry& entry = bucket.emplace_back();
            io.Field(entry.key);
            io.Field(entry.kind);
            uint8_t padding[3] = {};
            io.Raw(padding, sizeof padding);
            io.Field(entry.assaultDate);
            if (!io.Check(entry.key != -1 && entry.kind >= FirstTargetKind && entry.kind <= LastTargetKind))
                return false;
            if (!LoadObjectRefList(io, &entry.units) || !io.Check(PtrListCount(&entry.units) > 0)) return false;
        }
    }
    return !io.Failed();
}
