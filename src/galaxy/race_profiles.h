// Race profiles: how each civilization's race looks and names things (portrait, ship icon set,
// ship-name list), found by the race byte of players and space objects and saved as block 6;
// and two small tools the players' attack notes use: a pool of recycled value lists with the
// save form of a list of lists, and two 16-bit values packed into one list entry.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;

struct RaceProfile {
    uint8_t spare = 0;
    uint8_t index = 0;
    uint8_t portrait = 0;
    uint8_t nameList = 0;
    uint8_t spare2[3] = {};
    uint8_t shipIcons = 0;
};

// The 8 saved bytes of a profile.
template <class Io>
void Fields(Io& io, RaceProfile& r) {
    io.Field(r.spare);
    io.Field(r.index);
    io.Field(r.portrait);
    io.Field(r.nameList);
    io.Raw(r.spare2, sizeof r.spare2);
    io.Field(r.shipIcons);
}

// Fills a profile and registers it at index, growing the registry; none for an index below 0.
RaceProfile* RaceProfileCreate(int32_t index, int32_t portrait, int32_t shipIcons, int32_t spare, int32_t nameList);
// Takes the profile out of the registry (later ones move down) and deletes it.
void RaceProfileDestroy(RaceProfile* profile);
void ClearRaceProfiles();
int32_t RaceProfileCount();
// None out of range.
RaceProfile* GetRaceProfile(int32_t index);
int32_t RaceProfilePortrait(const RaceProfile* profile);
int32_t RaceProfileShipIcons(int32_t index);
int32_t RaceProfileByte3(int32_t index);

// Block 6: the count, then each profile. A load refuses more profiles than player slots, and a
// portrait, name list or icon set the game does not have.
void RaceProfilesSave(FieldWriter& io);
bool RaceProfilesLoad(FieldReader& io);

// An empty list: the last one given back, else a new one. Pooled lists are kept for the run.
PtrList* ListPoolTake();
// Gives a list back once; it keeps its storage.
void ListPoolGive(PtrList* list);
// A list of value lists: u32 count, then each list as u32 count and its values.
void SaveListOfLists(FieldWriter& io, const PtrList* lists);
// Empties lists (its inner lists go back to the pool) and reads it; false refuses the data.
bool LoadListOfLists(FieldReader& io, PtrList* lists);

int32_t PackShorts(int32_t low, int32_t high);
// Both halves sign-extended.
void UnpackShorts(int32_t value, int32_t* low, int32_t* high);
