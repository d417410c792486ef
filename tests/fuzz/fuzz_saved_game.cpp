// The saved-game reader from whatever bytes the fuzzer makes: the header check, then the
// rebuild from the blocks over a game with a few registered objects. A file that loads must
// leave every value the game indexes with inside its range; nothing may read past the data.
// An input whose first byte is a block number (1..18) runs that block's reader alone over the
// rest, with the game's technology table loaded, so the blocks of real new games (the seeds)
// reach the player, unit, attack and bridge readers without the galaxy of their seed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../support/stub_units.h"
#include "combat/attack_lists.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/trig.h"
#include "fuzz_abandon.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/race_names.h"
#include "galaxy/race_profiles.h"
#include "galaxy/ship_icons.h"
#include "galaxy/space_object.h"
#include "galaxy/wormholes.h"
#include "galaxy_for_load.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/bridge_blocks.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "support/test_paths.h"
#include "technology/technology.h"
#include "technology/type_catalogue.h"

namespace {

stubs::StubUnit gProbes[3];

bool ObjectListed(const SpaceObject* object) {
    return !object || PtrListIndexOf(&SpaceObjectList, reinterpret_cast<uintptr_t>(object)) > 1;
}

// Blocks 1, 6 and 12 over the regenerated galaxy: guards of kinds that exist, types and sizes of
// the tables, relics naming artifacts, profiles within the player slots, each wormhole end at its
// own index with its partner.
bool GalaxyBlocksInRange() {
    bool ok = true;
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
        const PlanetRecord* const r = GetPlanetRecord(i);
        ok = ok && (r->sentryKind == 0 || GetSentryKind(r->sentryTier, r->sentryKind - 1)) && r->planetType >= 0 &&
             r->planetType < PlanetTypes && r->sizeIndex >= 0 && r->sizeIndex < PlanetSizes;
    }
    for (int32_t age = 0; age < RelicAges; ++age) {
        ok = ok && RelicCount(age) <= RelicsPerAge;
        for (int32_t k = 0; age <= LastAge() && k < RelicCount(age); ++k) {
            const int32_t relic = TakeRelic(age, 1);
            ok = ok && relic >= 0 && relic < GetArtifactCount();
        }
    }
    ok = ok && RaceProfileCount() <= MaxSavedPlayers;
    for (int32_t i = 0; i < RaceProfileCount(); ++i)
        ok = ok && RaceProfilePortrait(GetRaceProfile(i)) >= 0 && RaceProfileShipIcons(i) < ShipIconSetCount();
    ok = ok && WormholeCount() % 2 == 0;
    for (int32_t i = 0; i < WormholeCount(); ++i) {
        const Wormhole* const end = GetWormholeEnd(i);
        ok = ok && end && end->kindLetter == 'h' && end->index == static_cast<uint32_t>(i) && WormholePartner(end);
    }
    return ok;
}

bool LoadedGameInRange() {
    bool ok = FramesPerSecond >= 1 && (SpeedStep == 1 || SpeedStep == 5 || SpeedStep == 10);
    ok = ok && AttentionKind < 7 && PromptState.state <= PromptDateUnit && PromptState.index >= 0 &&
         PromptState.index <= PromptQueueLength() && PromptQueueLength() <= PtrListCount(&SpaceObjectList);
    for (int32_t i = 0; i < PromptQueueLength(); ++i) ok = ok && ObjectListed(PromptQueueAt(i));
    ok = ok && ObjectListed(PromptState.object);
    ok = ok && TipCursor >= 0 && (TipCursor == 0 || TipCursor < static_cast<int32_t>(TipQueue.size()));
    for (const uint8_t tip : TipQueue) ok = ok && tip < TipStateCount;
    for (const uint8_t state : TipStates) ok = ok && state <= TipRead;
    ok =
        ok && FaceChoice >= 0 && FaceChoice < FaceChoices && ShipIconChoice >= 0 && ShipIconChoice < ShipIconSetCount();
    ok = ok && SpeakingStyleChoice >= 0 && SpeakingStyleChoice < static_cast<int32_t>(AllowedSpeakerStyles.size());
    ok = ok && ChoiceIndex(GetStarCountChoice()) < StarCountChoices && ChoiceIndex(GetAgesChoice()) < AgesChoices &&
         ChoiceIndex(GetCivilizationsChoice()) < CivilizationChoices && GalaxyShape >= 0 && GalaxyShape < GalaxyShapes;
    for (int32_t i = 0; i < RaceNameFieldCount; ++i) ok = ok && std::memchr(RaceNameTable[i], 0, RaceNameFieldSize);
    ok = ok && FreighterRouteMode <= 2 && StarNamesMode <= 1;
    return ok && GalaxyBlocksInRange();
}

void LoadTechTable() {
    BuildTrigTables();
    if (FILE* const table = std::fopen((TestSourceTree() + "data/tables/techs.txt").c_str(), "rb")) {
        LoadTechnologies(table);
        std::fclose(table);
        BuildTypeCatalogue();
    }
}

// Blocks whose readers keep nothing the next input could trip over, or that free it themselves;
// the object section has its own target (fuzz_galaxy_blocks).
bool ReadsAlone(uint8_t block) { return block >= 5 && block <= SaveBlockCount && block != 9 && block != 12; }

void ReadBlockAlone(uint8_t block, const uint8_t* data, size_t size) {
    FieldReader io(data, size);
    DeleteAllPlayers();
    try {
        SaveBlocks[block - 1].load(io);
    } catch (const fuzzabandon::Abandoned&) {}
    // Attacks read alone name the probes; the next input starts without them.
    ReleaseAttacks();
    DeleteAllPlayers();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzzabandon::Install();
        fuzzgalaxy::SetUp();
        for (stubs::StubUnit& probe : gProbes) AddSpaceObject(&probe);
        LoadTechTable();
        return true;
    }();
    (void)ready;
    if (size >= 1 && ReadsAlone(data[0])) {
        ReadBlockAlone(data[0], data + 1, size - 1);
        return 0;
    }
    FieldReader io(data, size);
    SaveHeader header;
    if (ReadSaveHeader(io, &header)) return 0;
    try {
        if (RebuildFromSave(header, io) && !LoadedGameInRange()) std::abort();
    } catch (const fuzzabandon::Abandoned&) {}
    // Nothing of the galaxy is left for the exit-time destructors to meet in any order.
    ResetForNewGame();
    return 0;
}
