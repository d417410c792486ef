#include "engine/field_io.h"
#include "engine/random.h"
#include "galaxy/planets.h"
#include "galaxy/race_profiles.h"
#include "galaxy/wormholes.h"
#include "galaxy_for_load.h"
#include "seeds/seed_registry.h"
#include "shell/galaxy_generation.h"
#include "shell/new_game.h"
#include "shell/saved_game.h"
#include "technology/native_tasks.h"
#include "writers/byte_buffer.h"

namespace {

void Zeros(writers::ByteBuffer& b, size_t n) {
    for (size_t i = 0; i < n; ++i) b.U8(0);
}

// A saved game of a fresh game without a galaxy: the header, then the 18 blocks in their empty
// state, with the given prompt queue of object numbers and tip queue in block 5.
std::vector<uint8_t> SavedGame(const std::vector<uint32_t>& queue, const std::vector<uint8_t>& tips) {
    writers::ByteBuffer b;
    b.U32(2001);
    b.U32(7);
    Zeros(b, 96 + 4);
    for (int i = 0; i < 20; ++i) b.FixedText(i % 2 ? "Folk" : "Kin", 12);
    b.U32(0);                                  // player colour
    b.U8(1);                                   // face
    b.U8(2);                                   // ship icons
    for (int s = 0; s < 5; ++s) b.U8(s != 1);  // speaking styles
    Zeros(b, 1 + 1 + 5 + 1 + 1 + 2 + 1 + 1 + 1 + 3);
    b.U32(12345);  // galaxy seed
    b.U8(3);       // galaxy shape

    Zeros(b, 16);  // 1: the four relic lists
    b.U32(1);      // 2: entry 0 only
    Zeros(b, 4 + 2 + 4 + 4);
    Zeros(b, 4 + 4);  // 3, 4
    // 5: engine clock, then the shell's state.
    b.U32(5);  // speed step
    b.U32(2200);
    b.U32(0);
    b.U32(100);
    b.U32(20);  // frames per second
    b.U32(100);
    b.U32(100);
    b.U32(0);  // research popup code
    b.U8(1);   // clutter
    b.U8(0);
    b.U16(tips.empty() ? 0 : static_cast<uint32_t>(tips.size() - 1));
    b.U16(0);
    Zeros(b, 3 + 2 + 8);
    b.U32(queue.empty() ? 0 : queue[0]);  // prompt object
    b.U32(static_cast<uint32_t>(queue.size()));
    for (uint32_t ref : queue) b.U32(ref);
    b.U32(static_cast<uint32_t>(tips.size()));
    for (uint8_t tip : tips) b.U8(tip);
    for (int t = 0; t < 115; ++t) b.U8(0);
    for (int i = 0; i < 6; ++i) b.U32(static_cast<uint32_t>(i * 5));
    b.U32(0);  // random events
    b.U32(1);
    b.U32(0);     // prompt index
    Zeros(b, 8);  // flags .. prompt state
    b.U32(60);
    Zeros(b, 2);
    b.U32(0);  // 6
    b.U32(0);  // 7: no player slots, then the tables
    Zeros(b, 22624 + 448 + 12 + 4 + 448 + 4);
    Zeros(b, 12);        // 8
    b.U32(0);            // 9
    b.U32(0xFFFFFFFFu);  // 10: combat log head, then the rest
    Zeros(b, 1612 - 4 + 4 + 4 + 4 + 40 + 40 + 40 + 320 + 1 + 4 + 40 + 12);
    Zeros(b, 4 + 4 + 40);  // 11, 12, 13
    Zeros(b, 2 + 4 + 4);   // 14: no lines, no colours
    b.U32(2);              //     and the block mark
    b.U32(0);              // 15
    // 16: bridge words, no event-line text, then a reset message log and its references.
    Zeros(b, 4 + 2 + 1);
    b.U8(1);
    Zeros(b, 4 + 4 + 4 + 4 + 1 + 4 + 4 + 4 + 4);
    b.U32(1);
    b.U32(0);
    b.U32(15);
    b.U32(0);
    Zeros(b, 1536 + 32 + 32 + 16 + 16 + 16 + 64 + 64);
    b.U32(15);
    b.U32(0);
    b.U32(16);
    Zeros(b, 1536 + 32 + 16 + 64 + 64 + 16);
    b.U32(16);
    Zeros(b, 64 + 4);
    Zeros(b, 2);  // 17
    return b.Data();
}

// A saved game of a generated galaxy of the given look and stars, with guards on some planets,
// relics of every age, two race profiles and, when the galaxy has any, a wormhole known to
// player 1: blocks 1, 6 and 12 with something in them.
std::vector<uint8_t> GeneratedGame(uint32_t seed, int32_t look, int32_t stars) {
    GalaxySeed = seed;
    GalaxyShape = static_cast<int8_t>(look);
    SetChoiceIndex(GetStarCountChoice(), stars);
    SetChoiceIndex(GetAgesChoice(), 0);
    GenerateGalaxy(nullptr);
    SetRandomSeed(seed);
    for (int32_t r = 0; r < GetPlanetRecordCount(); r += 3) AssignPlanetSentry(r);
    for (int32_t age = 0; age < RelicAges; ++age)
        for (int32_t k = 0; k <= age; ++k) AddRelic((age * 7 + k) % GetArtifactCount(), age);
    RaceProfileCreate(0, 1, 2, 0, 3);
    RaceProfileCreate(1, 2, 0, 0, 5);
    if (WormholeCount() > 0) WormholeMarkDestinationKnown(GetWormholeEnd(0), 1);
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    WriteSavedGame(io);
    ResetForNewGame();
    return bytes;
}

SeedList SavedGameSeeds() {
    std::vector<uint8_t> cut = SavedGame({}, {});
    cut.resize(300);
    fuzzgalaxy::SetUp();
    SeedList seeds = {SavedGame({}, {}), SavedGame({1, 2, 3}, {4, 22, 8}), cut};
    // Block 17's two bytes out of their ranges, in a whole file and read alone.
    std::vector<uint8_t> starMapModes = SavedGame({}, {});
    starMapModes[starMapModes.size() - 2] = 7;
    starMapModes[starMapModes.size() - 1] = 3;
    seeds.push_back(starMapModes);
    seeds.push_back({17, 9, 5});
    seeds.push_back({17, 1});
    seeds.push_back(GeneratedGame(7, 1, 0));
    seeds.push_back(GeneratedGame(11, 2, 1));
    return seeds;
}

}  // namespace

QUORVANE_SEEDS(saved_game, SavedGameSeeds);
