// Blocks 2 and 9 of a saved game from whatever bytes the fuzzer makes, read over a small galaxy
// built in memory as a load would regenerate it: a refused block is fine, a crash, a read past
// the data, a leak or an object left in two lists is not.
#include <cstdlib>
#include <memory>

#include "../support/galaxy_fixture.h"
#include "command/navigation/navigator.h"
#include "engine/field_io.h"
#include "galaxy/galaxy_blocks.h"
#include "players/hail_state.h"

namespace {

SpaceObject* CreateUnit(const uint8_t header[4]) {
    if (header[2] >= SavedPlayerCount) return nullptr;
    auto* unit = new testgalaxy::TestUnit('s', static_cast<int8_t>(header[2]), -1, 0, 0);
    unit->navigator = std::make_unique<Navigator>();
    unit->hailState = std::make_unique<HailState>();
    return unit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLoadCreator('s', CreateUnit);
    testgalaxy::BuildGalaxy(2, {"Alpha", "Beta"});
    FieldReader io(data, size);
    if (LoadAllSpaceObjects(io) && LoadStarSystems(io)) {
        // Every object of the systems is live data the game may now walk.
        for (int32_t s = 0; s < GetStarCount(); ++s) {
            const StarSystem* const system = GetStarSystem(s);
            for (const PtrList* list : {&system->stationary, &system->mobile})
                for (int32_t i = 0; i < PtrListCount(list); ++i) {
                    const SpaceObject* const o = PtrListGetPtr<SpaceObject>(list, i);
                    if (!o || o->headingFrame < 0 || o->headingFrame > 43) std::abort();
                    (void)o->GetName();
                }
        }
    }
    testgalaxy::Teardown();
    return 0;
}
