/*
 * Keeps the writable race-name table and the face sprites, both fed from defaults that can change
 * while the game runs. The table is filled with the built-in names during static initialisation.
 * The first request for a face, or a direct call to the loader, reads the archive once and refills
 * the table unless the customised flag is up. Freeing the faces arms that load again.
 */
#include "galaxy/race_names.h"

#include <cstring>
#include <string>

#include "engine/rl_sprite.h"
#include "galaxy/galaxy_archive.h"

namespace {

// Singular and plural alternate, so race r owns entries 2r and 2r + 1: race 3 in the plural is
// entry 7, "Draviks".
const char* const BuiltInRaceNames[RaceNameFieldCount] = {
    "Orvani",  "Orvani",   "Keth",   "Kethi",   "Solmari", "Solmari",  "Dravik", "Draviks", "Ulunne",  "Ulunnes",
    "Pashkar", "Pashkari", "Zenthi", "Zenthis", "Morwen",  "Morwenne", "Tiraxi", "Tiraxi",  "Velquor", "Velquori",
};

// The archive's defaults, once loaded; the built-in names stand in for a missing entry.
std::string gDefaultNames[RaceNameFieldCount];
bool gHaveArchiveNames = false;
RLSprite* gFaces[FaceCount] = {};
RLSprite* gSmallFaces[FaceCount] = {};
uint8_t gFacesPending = 1;

const char* DefaultText(int32_t field) {
    return gHaveArchiveNames ? gDefaultNames[field].c_str() : BuiltInRaceNames[field];
}

}  // namespace

RaceNameBlock RaceNameTable = {};
uint8_t RaceNamesCustomised = 0;

namespace {
// The table holds the built-in names before anything else runs.
const bool gTableFilled = [] {
    ResetRaceNames();
    return true;
}();
}  // namespace

char* RaceNameField(int32_t race, int32_t plural) {
    if (race < 0 || race >= RaceCount) race = 0;
    return RaceNameTable[2 * race + (plural ? 1 : 0)];
}

char* GetRaceName(int32_t race, int32_t form) { return RaceNameField(race, form); }

const char* DefaultRaceName(int32_t field) {
    return field >= 0 && field < RaceNameFieldCount ? DefaultText(field) : "";
}

void SetRaceNames(const RaceNameBlock& block, int32_t customised) {
    std::memcpy(RaceNameTable, block, sizeof RaceNameTable);
    // A field always ends inside itself, whatever the block held.
    for (auto& field : RaceNameTable) field[RaceNameFieldSize - 1] = '\0';
    // A zero argument leaves the flag as it was, so names set earlier by the player still count as
    // customised; ResetRaceNames is what lowers it.
    if (customised) RaceNamesCustomised = 1;
}

void ResetRaceNames() {
    for (int32_t i = 0; i < RaceNameFieldCount; ++i) {
        // strncpy writes at most 11 bytes and adds no terminator when it cuts, so the zero in the
        // twelfth byte comes from this clear.
        std::memset(RaceNameTable[i], 0, RaceNameFieldSize);
        // A longer default is cut to the field.
        std::strncpy(RaceNameTable[i], DefaultText(i), RaceNameFieldSize - 1);
    }
    RaceNamesCustomised = 0;
}

void LoadFacesAndRaceNames() {
    if (!gFacesPending) return;
    // Lowered before the archive is tried, so a failed open is not repeated at every face request.
    gFacesPending = 0;
    GalaxyArchive archive;
    if (!archive.IsOpen()) return;
    const std::vector<RLSprite*> faces = archive.Sprites("faces", FaceCount);
    for (size_t i = 0; i < faces.size(); ++i) gFaces[i] = faces[i];
    const std::vector<RLSprite*> small = archive.Sprites("sface", FaceCount);
    for (size_t i = 0; i < small.size(); ++i) gSmallFaces[i] = small[i];
    if (char** names = archive.Strings("racenms")) {
        int32_t count = 0;
        while (count < RaceNameFieldCount && names[count]) ++count;
        // A short list is not the table's: the built-in names stay the defaults.
        if (count == RaceNameFieldCount) {
            for (int32_t i = 0; i < RaceNameFieldCount; ++i) gDefaultNames[i] = names[i];
            gHaveArchiveNames = true;
        }
        // The strings were copied into gDefaultNames above, so nothing points into the archive's
        // list any more.
        FreeArchiveStrings(names);
    }
    // Runs even when the archive gave no full list; the table then simply gets the built-in names
    // again.
    if (!RaceNamesCustomised) ResetRaceNames();
}

RLSprite* GetFaceSprite(int32_t index) {
    LoadFacesAndRaceNames();
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 2 after adding 3.
    return gFaces[((index % FaceCount) + FaceCount) % FaceCount];
}

RLSprite* GetSmallFaceSprite(int32_t index) {
    LoadFacesAndRaceNames();
    return gSmallFaces[((index % FaceCount) + FaceCount) % FaceCount];
}

void DrawFaceSprite(uint16_t* canvas, int32_t x, int32_t y, int32_t index) {
    if (const RLSprite* face = GetFaceSprite(index)) DrawSprite(canvas, x, y, face, 0);
}

void FreeFacesAndRaceNames() {
    for (RLSprite** set : {gFaces, gSmallFaces})
        for (int32_t i = 0; i < FaceCount; ++i) {
            if (set[i]) FreeRLSprite(set[i]);
            set[i] = nullptr;
        }
    gHaveArchiveNames = false;
    gFacesPending = 1;
}
