#include "support/test_paths.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The folder of the build that made this program: its CMakeCache.txt stands there.
std::string BuildFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "./";
    std::string exe(path, static_cast<size_t>(n));
    std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
    // The test programs live one folder below the build's top.
    for (int up = 0; up < 3; ++up) {
        if (std::ifstream(folder + "CMakeCache.txt")) return folder;
        folder += "../";
    }
    return "./";
}

}  // namespace

const std::string& TestInstallTree() {
    static const std::string tree = BuildFolder() + "install/";
    return tree;
}

const std::string& TestSourceTree() {
    static const std::string tree = [] {
        std::ifstream cache(BuildFolder() + "CMakeCache.txt");
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; std::getline(cache, line);)
            if (line.rfind(key, 0) == 0) return line.substr(key.size()) + "/";
        std::fprintf(stderr, "test paths: no source folder in the build's CMakeCache.txt\n");
        return std::string("./");
    }();
    return tree;
}
