// Counted runs in saved records: a u32 count, then that many items of one width. Block readers
// whose data has no home yet in this build read such a run past without trusting its count;
// their writers put down the empty run.
#pragma once
#include <cstdint>

#include "engine/field_io.h"

inline void WriteEmptyRun(FieldWriter& io) {
    uint32_t count = 0;
    io.Field(count);
}

// False (and the reader failed) when the count is larger than the data left.
inline bool SkipCountedRun(FieldReader& io, uint32_t itemBytes) {
    uint32_t count = 0;
    io.Field(count);
    if (!io.Check(io.Has(static_cast<uint64_t>(count) * itemBytes))) return false;
    return io.Skip(static_cast<size_t>(count) * itemBytes);
}
