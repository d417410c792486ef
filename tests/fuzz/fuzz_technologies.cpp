// The "techs" table from whatever bytes the fuzzer makes: loaded, then every record walked the
// way research and the screens walk it, then forgotten for the next input.
#include <cstdio>

#include "engine/trig.h"
#include "fuzz_abandon.h"
#include "technology/technology.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        BuildTrigTables();
        fuzzabandon::Install();
        ready = true;
    }
    FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    if (!f) return 0;
    try {
        LoadTechnologies(f);
        for (Technology* t = FirstTechnology(); t; t = NextTechnology()) {
            (void)ResearchCostFor(t);
            (void)CategoryColour(t->category.c_str());
            (void)TechnologyAgeName(t, 1);
            for (const std::string& e : t->makesObsolete) (void)TechChainContains(t->code, e.c_str());
            for (const std::string& r : t->required) (void)FindTechnology(r.c_str());
        }
    } catch (const fuzzabandon::Abandoned&) {}
    std::fclose(f);
    ClearTechnologies();
    return 0;
}
