/*
 * Lists real files in a temporary folder through a wildcard path, then tests the matcher alone on
 * name pairs. The last argument of ListFiles decides whether names come back without their
 * extension (1) or whole (0).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/file_list.h"

namespace {

// Takes a copy and sorts it, because a folder's listing order is not fixed; expected lists must be
// in byte order, capitals first.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FileList, MatchesWithoutCaseAndReturnsNamesAsOnDisk) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv_list_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "games");
    for (const char* name : {"Autosave.sav", "Quick.SAV", "notes.txt", "saved.sav.bak", "two.dots.sav"})
        std::fclose(std::fopen((folder / "games" / name).c_str(), "w"));

    const std::string pattern = folder.string() + "//games/*.sav";
    // The old element must vanish, which shows that the list is replaced and not appended to.
    std::vector<std::string> names = {"stale"};
    EXPECT_EQ(ListFiles(pattern.c_str(), &names, 1), 3);
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"Autosave", "Quick", "two.dots"}));
    EXPECT_EQ(ListFiles(pattern.c_str(), &names, 0), 3);
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"Autosave.sav", "Quick.SAV", "two.dots.sav"}));
    // The listed names open as they are.
    for (const std::string& name : names) {
        FILE* f = std::fopen((folder / "games" / name).c_str(), "r");
        EXPECT_NE(f, nullptr) << name;
        if (f) std::fclose(f);
    }

    // No match returns 0 and also empties the three names left from the call before.
    EXPECT_EQ(ListFiles((folder.string() + "/games/*.ogg").c_str(), &names, 0), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(ListFiles((folder.string() + "/missing/*.sav").c_str(), &names, 0), 0);
    std::filesystem::remove_all(folder);
}

TEST(FileList, WildcardMatching) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.sav", "Quick.SAV", true}, {"*.sav", "a.sav.bak", false},
        {"*", "anything", true},      {"q?ick.*", "QUICK.sav", true},
        {"*.ogg", "ogg", false},      {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},   {"", "x", false},
    };
    // The dot in a pattern is literal, so "*.ogg" rejects "ogg", and the whole name must be used
    // up, so "*.sav" rejects "a.sav.bak".
    for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}
