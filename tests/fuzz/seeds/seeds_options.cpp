#include "seeds/seed_registry.h"
#include "writers/byte_buffer.h"

namespace {

// A whole settings file of the current layout: version 234, the race names, then every field.
std::vector<uint8_t> OptionsFile(uint8_t fill) {
    writers::ByteBuffer b;
    b.U8(234);
    for (int i = 0; i < 20; ++i) b.FixedText(i % 2 ? "Folk" : "Kin", 12);
    b.U32(0);                                  // player colour: none chosen
    b.U8(1);                                   // face
    b.U8(2);                                   // ship icons
    for (int s = 0; s < 5; ++s) b.U8(s != 1);  // allowed speaking styles
    for (int i = 0; i < 28; ++i) b.U8(fill);   // style .. ambient volume, choices, options
    b.U32(0x00010203);                         // automations
    for (int i = 0; i < 11; ++i) b.U8(fill);   // reserved .. exclude jump techs
    return b.Data();
}

SeedList OptionsSeeds() {
    std::vector<uint8_t> cut = OptionsFile(1);
    cut.resize(241);
    return {OptionsFile(0), OptionsFile(1), cut};
}

}  // namespace

QUORVANE_SEEDS(options, OptionsSeeds);
