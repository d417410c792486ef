/*
 * Builds two inputs of counted lists: 2 with 7 and 9, then 3 with "abc"; and two zero counts.
 */
#include "seeds/seed_registry.h"
#include "writers/byte_buffer.h"

namespace {
SeedList ContainerSeeds() {
    writers::ByteBuffer lists;
    lists.U32(2);
    lists.U32(7);
    lists.U32(9);
    lists.U32(3);
    lists.Bytes("abc", 3);
    writers::ByteBuffer empty;
    empty.U32(0);
    empty.U32(0);
    return {lists.Data(), empty.Data()};
}
}  // namespace

QUORVANE_SEEDS(containers, ContainerSeeds);
