// Counted runs of plain values for field lists: a u32 count, then the values at their own width.
// A reader refuses a count the bytes left cannot hold before it sizes anything.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/field_io.h"

template <class Io, class T>
bool VectorField(Io& io, std::vector<T>& values) {
    static_assert(sizeof(T) <= 4);
    uint32_t count = static_cast<uint32_t>(values.size());
    io.Field(count);
    if constexpr (Io::kReading) {
        if (!io.Check(io.Has(static_cast<uint64_t>(count) * sizeof(T)))) return false;
        values.assign(count, T{});
    }
    for (T& v : values) io.Field(v);
    return !io.Failed();
}

// Bytes the record does not keep: written as zeros, read past.
template <class Io>
void ReservedBytes(Io& io, size_t n) {
    uint8_t bytes[8] = {};  // only a reader writes into them
    for (size_t done = 0; done < n;) {
        const size_t k = n - done < sizeof bytes ? n - done : sizeof bytes;
        io.Raw(bytes, k);
        done += k;
    }
}

// A run the record does not keep: written empty, read past with its count checked.
template <class Io>
bool DroppedRun(Io& io, uint32_t itemBytes) {
    uint32_t count = 0;
    io.Field(count);
    if constexpr (Io::kReading) {
        if (!io.Check(io.Has(static_cast<uint64_t>(count) * itemBytes))) return false;
        io.Skip(static_cast<size_t>(count) * itemBytes);
    }
    return !io.Failed();
}
