/*
 * Lists a folder's entries whose names match a wildcard, ignoring case. ListFiles splits the
 * pattern at its last slash and passes the final part to MatchesPattern for each entry; subfolders
 * are not filtered out.
 */
#include "engine/file_list.h"

#include <dirent.h>

#include <cctype>
#include <cstring>

namespace {

// The cast matters because tolower is undefined for negative char values.
char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool MatchesPattern(const char* pattern, const char* name) {
    // Iterative matching with one back-track point: linear in practice, no recursion on hostile
    // patterns.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Folded(*pattern) == Folded(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // The last star takes one more character and matching restarts after it. For "*.sav"
            // on "a.b.sav", the first dot fits, "s" fails against "b", and the star grows until
            // ".sav" lines up.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

int32_t ListFiles(const char* pattern, std::vector<std::string>* names, int32_t stripExtension) {
    if (!names) return 0;
    names->clear();
    if (!pattern) return 0;
    const char* const slash = std::strrchr(pattern, '/');
    const std::string folder = slash ? std::string(pattern, static_cast<size_t>(slash - pattern) + 1) : "./";
    const char* const wildcard = slash ? slash + 1 : pattern;

    DIR* const dir = opendir(folder.c_str());
    if (!dir) return 0;
    while (const dirent* entry = readdir(dir)) {
        const char* const name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (!MatchesPattern(wildcard, name)) continue;
        std::string listed(name);
        if (stripExtension) {
            // "game.01.sav" becomes "game.01"; a name without a dot stays whole.
            const size_t dot = listed.rfind('.');
            if (dot != std::string::npos) listed.resize(dot);
        }
        names->push_back(std::move(listed));
    }
    closedir(dir);
    return static_cast<int32_t>(names->size());
}
