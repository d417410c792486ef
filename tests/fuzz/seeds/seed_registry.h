// Seed corpora for the fuzz targets. Each seeds/*.cpp registers, for one target name, a maker
// that returns a few valid inputs built with the archive writers; fuzz_seeds writes them to
// corpus/<name>/ before ctest runs the targets.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using SeedList = std::vector<std::vector<uint8_t>>;

struct SeedMaker {
    std::string target;
    std::function<SeedList()> make;
};

std::vector<SeedMaker>& SeedMakers();

struct RegisterSeeds {
    RegisterSeeds(const char* target, std::function<SeedList()> make) {
        SeedMakers().push_back({target, std::move(make)});
    }
};

#define QUORVANE_SEEDS(target, fn) static RegisterSeeds seeds_##target(#target, fn)
