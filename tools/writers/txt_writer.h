// Writer of "txt" archive items: a counted list of NUL-terminated strings, in the exact bytes
// LoadArchiveStrings reads (an empty string comes back as a null entry). Used by the archive
// builder and the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// Throws for a string holding a NUL or longer than 259 characters.
std::vector<uint8_t> WriteArchiveStrings(const std::vector<std::string>& strings);

}  // namespace writers
