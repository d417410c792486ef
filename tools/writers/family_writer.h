// Writer of RlsFamily files ("shp" items): rays addressed by slot number plus a list of names, in
// the exact bytes RlsFamilyLoad reads. Used by the archive builder and the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// slotTable: for each slot the first slot showing the same ray (its own number starts a ray).
// rays: RlsRay files (see ray_writer.h), one for every ray the loader reads, in slot order: for a
// table in the usual order, one for each slot whose byte is its own number. Throws when the count
// does not match the table, a name holds the name key byte or is too long, or there are more than
// 52 slots.
std::vector<uint8_t> WriteRlsFamily(const std::vector<uint8_t>& slotTable,
                                    const std::vector<std::vector<uint8_t>>& rays,
                                    const std::vector<std::string>& names);

// How many rays the loader reads for a slot table.
size_t RlsFamilyRayCount(const std::vector<uint8_t>& slotTable);

}  // namespace writers
