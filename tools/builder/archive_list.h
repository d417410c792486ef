// The --list mode: prints an archive's directory (groups, items, types, item counts, bytes) with
// what each item holds (picture and frame sizes, font cells, sound lengths), for people
// debugging data. The directory is read with the engine's own reader.
#pragma once
#include <cstdio>
#include <string>

namespace builder {

// Returns the process exit status: 0, or 1 when the archive cannot be opened.
int ListArchive(const std::string& path, FILE* out);

}  // namespace builder
