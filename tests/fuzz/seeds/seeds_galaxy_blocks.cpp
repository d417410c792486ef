#include "seeds/seed_registry.h"
#include "writers/byte_buffer.h"

namespace {

// Blocks 2 and 9 of the fuzz target's galaxy: two stars (suns 1-2, stars 3-4), and with a unit
// a ship ('s', owner 2) in star 1's system that carries a navigator and a hail.
void UnitBody(writers::ByteBuffer& b) {
    b.U32(0);  // contact kinds
    b.U32(0);  // last attack
    b.U16(0);  // recent hits
    b.U16(0);  // hit flash
    b.U8(0);   // disruption
    b.U8(5);   // life state
    b.U8(0);   // pooled
    for (int i = 0; i < 4; ++i) b.U8(0);
    b.U8('s');  // kind letter
    for (int i = 0; i < 4; ++i) b.U32(0);
    for (int i = 0; i < 32; ++i) b.U8(0);
    b.U8(0);  // display state
    b.U8(0);  // hit effects
    b.U8(2);  // owner
    b.U8(1);  // portrait
    b.U8(1);  // stance
    b.U8(0);
    b.U16(0);  // selection colour
    b.U32(0);
    b.U32(0);     // unit flags
    b.U32(0);     // commander word
    b.U32(1024);  // kind flags
    b.U16(12);    // heading frame
    b.U16(0);
    b.U32(6);
    b.Bytes("Wisp5", 6);
    b.U32(1);  // one contact: star 3
    b.U32(3);
    b.U32(1);  // beneath: sun 1
    b.U32(1);  // component set
    for (int i = 0; i < 4; ++i) b.U32(i);
    b.U32(1);  // navigator: target, destination, order, state, drift
    b.U32(0);
    b.U32(5);
    for (int i = 0; i < 3; ++i) b.U32(0);
    b.U32(static_cast<uint32_t>(-1));
    b.U32(0);
    b.U8(0);
    b.U8(0);
    for (int i = 0; i < 3; ++i) b.U32(0);
    b.U32(0);  // no commander
    b.U32(1);  // hail: the star
    b.U32(4);
    b.U32(1);  // abilities
    b.U32(2);
    b.U8(3);
    b.U8(9);
    b.U32(1);  // the unit's star
}

std::vector<uint8_t> Blocks(bool withUnit) {
    writers::ByteBuffer b;
    b.U32(withUnit ? 6 : 5);
    for (const char letter : {'u', 'u', 't', 't'})
        for (int star = 0; star < 1; ++star) b.U8(letter), b.U8(0), b.U16(0);
    // Fix the star indexes of the second sun and star.
    std::vector<uint8_t> bytes = b.Data();
    bytes[4 + 4 + 2] = 1;
    bytes[4 + 12 + 2] = 1;
    writers::ByteBuffer r;
    r.Bytes(bytes);
    if (withUnit) r.U8('s'), r.U8(2), r.U8(2), r.U8(0);
    r.U16(2), r.U16(1);  // star 3: owner 2, claimed
    r.U16(0), r.U16(0);
    if (withUnit) UnitBody(r);
    r.U32(21);  // replacement options
    r.U16(0);   // names not customised
    r.U32(0);   // removal list
    r.U32(withUnit ? 1 : 0);
    if (withUnit) r.U32(5);
    // Block 9: two systems and the galaxy record.
    for (int system = 0; system < 3; ++system) {
        r.U32(system == 2 ? 3 : 0);  // focus
        r.U32(0);
        if (system < 2) r.U32(1), r.U32(1 + system);
        else r.U32(0);
        if (system == 2) r.U32(2), r.U32(3), r.U32(4);
        else if (system == 1 && withUnit) r.U32(1), r.U32(5);
        else r.U32(0);
        r.U16(0), r.U32(0), r.U8(1), r.U8(0), r.U8(0), r.U8(0);
        r.I32(0), r.I32(0), r.U32(1), r.U16(6), r.U16(0);
        r.U8(0), r.U8(0), r.U8(0), r.U8(0), r.U32(2), r.U32(0);
        r.U32(3), r.U32(0), r.U32(0), r.U32(1);  // ship counts
        r.U32(0);                                // presence counts
        r.U32(0);                                // world
    }
    r.U32(0);
    return r.Data();
}

SeedList GalaxyBlockSeeds() {
    std::vector<uint8_t> cut = Blocks(true);
    cut.resize(cut.size() / 2);
    return {Blocks(false), Blocks(true), cut};
}

}  // namespace

QUORVANE_SEEDS(galaxy_blocks, GalaxyBlockSeeds);
