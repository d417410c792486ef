#include "players/player_blocks.h"

#include <vector>

#include "engine/field_io.h"
#include "engine/field_lists.h"

namespace {

constexpr uint32_t CommsBlockMark = 2;

}  // namespace

void SavePirateRaids(FieldWriter& io) {
    uint32_t sites = 0, siteCount = 0;
    uint16_t freighters = 0, homeSites = 0;
    io.Field(sites);
    io.Field(siteCount);
    io.Field(freighters);
    io.Field(homeSites);
}

bool LoadPirateRaids(FieldReader& io) {
    constexpr uint32_t SiteBytes = 32;
    return SkipCountedRun(io, SiteBytes) && io.Skip(4 + 2 + 2);
}

void SaveConversation(FieldWriter& io) {
    uint32_t weightSum = 0, accept = 0, node = 0, resume = 0;
    int16_t refuse = 0, counter = 0, conversation = -1, firstNonPirate = 2, statement = 0, chain = 0;
    uint32_t hailer = 0, hailed = 0, speaker = 0;
    io.Field(weightSum);
    io.Field(accept);
    io.Field(refuse);
    io.Field(counter);
    io.Field(conversation);
    io.Field(firstNonPirate);
    io.Field(node);
    io.Field(statement);
    io.Field(chain);
    io.Field(resume);
    io.Field(hailer);
    io.Field(hailed);
    io.Field(speaker);
}

bool LoadConversation(FieldReader& io) { return io.Skip(4 + 4 + 2 + 2 + 2 + 2 + 4 + 2 + 2 + 4 + 3 * 4); }

void SaveComms(FieldWriter& io) {
    int16_t firstShown = 0;
    uint32_t mark = CommsBlockMark;
    io.Field(firstShown);
    WriteEmptyRun(io);  // lines
    WriteEmptyRun(io);  // colours
    io.Field(mark);
}

bool LoadComms(FieldReader& io) {
    int16_t firstShown = 0;
    io.Field(firstShown);
    uint32_t lines = 0;
    io.Field(lines);
    // Each line is a counted string; every one is walked past with its length checked.
    for (uint32_t i = 0; i < lines && !io.Failed(); ++i) {
        uint32_t length = 0;
        io.Field(length);
        if (!io.Check(io.Has(length)) || !io.Skip(length)) return false;
    }
    uint32_t mark = 0;
    if (!SkipCountedRun(io, 4)) return false;
    io.Field(mark);
    return !io.Failed();
}

void SaveDestinationCacheKey(FieldWriter& io) {
    uint32_t cachedPlayer = 0;
    io.Field(cachedPlayer);
}

bool LoadDestinationCacheKey(FieldReader& io) { return io.Skip(4); }
