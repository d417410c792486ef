// Listing the files of a folder by a wildcard pattern ("folder/*.sav"), for the music playlist
// and the saved-game lists. Patterns match without regard to case; the names come back exactly
// as they are on disk so that they can be opened again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Replaces `names` with the entries of the pattern's folder whose names match its last part
// ('*' any run, '?' any one character), in the order the file system reports them, without
// folder; with stripExtension each name is cut before its last '.'. Returns the count.
int32_t ListFiles(const char* pattern, std::vector<std::string>* names, int32_t stripExtension);

// Case-insensitive wildcard match of a whole name.
bool MatchesPattern(const char* pattern, const char* name);
