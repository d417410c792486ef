/*
 * Writes and reads back the pirate raids, the transmission log and the destination cache key as
 * flat runs of fields. Each loader takes its fields in exactly the order its saver wrote them, so
 * a change to one side needs the same change to the other. The raid and log loaders gather
 * everything into local lists, compare the repeated counts, and only then replace the live state;
 * a refused block returns false before that point. The cache key is a single global, read in
 * place.
 */
#include "players/player_blocks.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/field_io.h"
#include "engine/field_lists.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/hail_state.h"
#include "players/mission_destinations.h"
#include "players/pirate_raids.h"

namespace {

constexpr uint32_t CommsBlockMark = 2;

}  // namespace

namespace {

// Instantiated with both the writer and the reader, so the plain fields of a raid have one order
// for saving and loading. The object references are left out because saving and loading them take
// different calls.
template <class Io>
void SiteFields(Io& io, PirateRaid& site) {
    io.Field(site.monthsWithoutFreighter);
    io.Field(site.raidAge);
    io.Field(site.collectionYear);
    io.Raw(site.reserved, sizeof site.reserved);
    io.Field(site.star);
    io.Field(site.homeFlag);
}

}  // namespace

void SavePirateRaids(FieldWriter& io) {
    uint32_t sites = static_cast<uint32_t>(PirateRaidCount());
    io.Field(sites);
    for (int32_t n = 0; n < PirateRaidCount(); ++n) {
        PirateRaid& site = *PirateRaidAt(n);
        SiteFields(io, site);
        SaveObjectRef(io, site.freighter);
        SaveObjectRef(io, site.pirate.Get());
        SaveObjectRef(io, site.world);
    }
    uint32_t count = sites;
    uint16_t homes = static_cast<uint16_t>(PirateHomeSiteCount());
    io.Field(count);
    // The loader recounts the sites that have a freighter and refuses the block on a mismatch, so
    // this counter must agree with the freighter references written above.
    io.Field(PirateFreighterCount);
    io.Field(homes);
}

bool LoadPirateRaids(FieldReader& io) {
    constexpr uint32_t SiteBytes = 32;
    uint32_t sites = 0;
    io.Field(sites);
    // One site a star at most.
    if (!io.Check(sites <= static_cast<uint32_t>(GetStarCount()) && io.Has(static_cast<uint64_t>(sites) * SiteBytes)))
        return false;
    // Allocated only after the count has passed both limits, so a damaged count cannot ask for a
    // huge list.
    std::vector<PirateRaid> list(sites);
    uint32_t homeFlags = 0, freighted = 0;
    for (PirateRaid& site : list) {
        SiteFields(io, site);
        site.freighter = LoadObjectRefOfKind(io, "Freighter");
        SpaceObject* const pirate = LoadObjectRefOfKind(io, "Ship");
        site.pirate.Set(pirate);
        site.world = LoadObjectRefOfKind(io, "World");
        // Freighter and pirate may be missing, the world not; a pirate is one of the Dealer's
        // starships; every site lies on a star of the table.
        if (!io.Check(site.world && (!pirate || (pirate->owner == 0 && (pirate->kindFlags & (KindPirateShip | KindStarship)))) &&
                      site.star >= 0 && site.star < GetStarCount() && (site.homeFlag == 0 || site.homeFlag == 1)))
            return false;
        // The flag has just been checked to be 0 or 1, so the sum is the number of home sites:
        // flags 1, 0, 1 give 2.
        homeFlags += static_cast<uint32_t>(site.homeFlag);
        freighted += site.freighter ? 1 : 0;
    }
    uint32_t count = 0;
    uint16_t freighters = 0, homes = 0;
    io.Field(count);
    io.Field(freighters);
    io.Field(homes);
    if (!io.Check(count == sites && freighters == freighted && homes == homeFlags)) return false;
    // The sites stand in star order, one per star.
    if (!io.Check(ReplacePirateRaids(list))) return false;
    PirateFreighterCount = freighters;
    return true;
}

void SaveComms(FieldWriter& io) {
    int16_t firstShown = TransmissionLogTop();
    uint32_t lines = static_cast<uint32_t>(TransmissionLogCount());
    io.Field(firstShown);
    io.Field(lines);
    for (int32_t i = 0; i < TransmissionLogCount(); ++i) {
        const char* const text = TransmissionLogLine(i);
        // The length includes the terminating zero: "abc" is written as 4, followed by four bytes.
        uint32_t length = static_cast<uint32_t>(std::strlen(text)) + 1;
        io.Field(length);
        io.Raw(const_cast<char*>(text), length);
    }
    uint32_t colours = lines;
    io.Field(colours);
    for (int32_t i = 0; i < TransmissionLogCount(); ++i) {
        uint32_t colour = TransmissionLogColour(i);
        io.Field(colour);
    }
    uint32_t mark = CommsBlockMark;
    io.Field(mark);
}

bool LoadComms(FieldReader& io) {
    int16_t firstShown = 0;
    uint32_t lines = 0;
    io.Field(firstShown);
    io.Field(lines);
    if (!io.Check(lines <= TransmissionLogLimit)) return false;
    std::vector<std::string> texts(lines);
    for (std::string& text : texts) {
        uint32_t length = 0;
        io.Field(length);
        // Checked before the resize, so a length beyond the remaining data is refused without
        // allocating for it.
        if (!io.Check(io.Has(length))) return false;
        text.resize(length);
        if (length) io.Raw(text.data(), length);
        // The saved string holds its terminator; anything after a zero is dropped.
        text.resize(std::strlen(text.c_str()));
    }
    uint32_t colours = 0;
    io.Field(colours);
    if (!io.Check(colours == lines)) return false;
    std::vector<uint32_t> colourList(colours);
    for (uint32_t& colour : colourList) io.Field(colour);
    uint32_t mark = 0;
    io.Field(mark);
    // The first shown line must be an existing index: five lines allow 0 to 4, while an empty log
    // allows only 0.
    const int32_t topLimit = lines ? static_cast<int32_t>(lines) - 1 : 0;
    if (io.Failed() || !io.Check(firstShown >= 0 && firstShown <= topLimit)) return false;
    RestoreTransmissionLog(texts, colourList, firstShown);
    return true;
}

void SaveDestinationCacheKey(FieldWriter& io) { io.Field(DestinationCachedPlayer); }

// Only a cache key: any value is safe, the list is rebuilt on first use after a load anyway.
bool LoadDestinationCacheKey(FieldReader& io) {
    io.Field(DestinationCachedPlayer);
    return !io.Failed();
}
