/*
 * Runs each registered maker and writes its inputs as seed0, seed1 and so on in a folder named
 * after the target; it returns 2 for wrong arguments and 1 at the first failed write.
 */
#include <cstdio>
#include <filesystem>

#include "seeds/seed_registry.h"
#include "writers/byte_buffer.h"

std::vector<SeedMaker>& SeedMakers() {
    // Registrations run during static initialisation, in no fixed order across source files, so
    // the list must come to life on first call.
    static std::vector<SeedMaker> makers;
    return makers;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (const SeedMaker& m : SeedMakers()) {
        const fs::path dir = fs::path(argv[1]) / m.target;
        fs::create_directories(dir);
        int n = 0;
        for (const auto& seed : m.make()) {
            const std::string file = (dir / ("seed" + std::to_string(n++))).string();
            if (!writers::WriteFileAtomic(file, seed)) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
        }
    }
    return 0;
}
