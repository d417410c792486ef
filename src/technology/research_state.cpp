/*
 * Keeps what a civilization knows as one state byte per technology and per item, and moves those
 * bytes on as discoveries are made. DiscoverTechnology is the centre: it marks the technology,
 * opens those it leads to, hands out and retires items, posts the news and lastly drops the
 * finished project. UpdateAvailableTechnologies instead walks the table to open the technologies
 * of the player's current age. Lookups by code check the serial against the vectors before a byte
 * is touched. The open count has to follow each change into or out of the available state.
 */
#include "technology/research_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/tech_abilities.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/component_candidates.h"
#include "technology/item_types.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

int32_t PlayerAge(const ResearchState* research) {
    const Player* const player = GetPlayer(research->playerId);
    return player ? player->age : 0;
}

// Null for an empty or unknown code and for a serial outside techStates, so a caller may index
// techStates with the result's serial without another check.
Technology* TechnologyOf(const ResearchState* research, const char* code) {
    Technology* const t = code && *code ? FindTechnology(code) : nullptr;
    if (!t || t->serial < 0 || t->serial >= static_cast<int32_t>(research->techStates.size())) return nullptr;
    return t;
}

TechnologyItem* ItemOf(const ResearchState* research, const char* code) {
    TechnologyItem* const item = code && *code ? FindTechnologyItem(code) : nullptr;
    if (!item || item->serial < 0 || item->serial >= static_cast<int32_t>(research->itemStates.size())) return nullptr;
    return item;
}

// Relies on the order of the enum: superseded (3) and obsolete (4) meet a requirement just as
// discovered (2) does, so a replaced technology does not block those built on it.
bool MetForPrerequisite(uint8_t state) { return state >= TechDiscovered; }

// Asking for the unknown state keeps a technology that is already open from being opened, and
// counted, a second time.
bool Unlockable(const ResearchState* research, const Technology* t) {
    return research->techStates[t->serial] == TechUnknown && RequirementsDiscovered(research, t);
}

// Needs the new discovery's state to be written already, or its followers would still find a
// requirement unmet. Followers of earlier ages open too; those of a later age are passed over and
// wait for the pass that opens that age.
void MakeLeadsToAvailable(ResearchState* research, const std::vector<std::string>& codes) {
    const int32_t age = PlayerAge(research);
    for (const std::string& code : codes) {
        const Technology* const t = TechnologyOf(research, code.c_str());
        if (!t || t->age > age || !Unlockable(research, t)) continue;
        research->techStates[t->serial] = TechAvailable;
        ++research->availableCount;
    }
}

void ApplyGivesAndObsoletes(ResearchState* research, const Technology* t) {
    bool withdrawn = false;
    for (const std::string& code : t->gives) {
        const TechnologyItem* const item = ItemOf(research, code.c_str());
        // Only an unknown item is given. One that was made obsolete earlier is not brought back,
        // even when a technology that gives it is discovered later.
        if (!item || research->itemStates[item->serial] != ItemUnknown) continue;
        research->itemStates[item->serial] = ItemKnown;
        ++research->itemsVersion;
        UpdateComponentCandidates(research, item->serial, 1);
    }
    for (const std::string& code : t->makesObsolete) {
        const TechnologyItem* const item = ItemOf(research, code.c_str());
        if (!item) continue;
        // For an item whose name begins with "Adv " the technology of the same code keeps its
        // state; the item itself still becomes obsolete below.
        if (std::strncmp(item->Name(-1), "Adv ", 4) != 0) {
            if (const Technology* const old = TechnologyOf(research, code.c_str())) {
                uint8_t& state = research->techStates[old->serial];
                if (state == TechAvailable) {
                    --research->availableCount;
                    withdrawn = true;
                }
                // Has to read the item's state before it is overwritten below. An item the player
                // had gained makes its technology superseded, one never gained makes it obsolete;
                // after the write the item would hold 3 and the answer would be superseded every
                // time.
                state = research->itemStates[item->serial] != ItemUnknown ? TechSuperseded : TechObsolete;
            }
        }
        research->itemStates[item->serial] = ItemObsolete;
        ++research->itemsVersion;
        UpdateComponentCandidates(research, item->serial, 0);
        // A technology that supersedes its own item is an ability: the units get it now.
        if (code == t->code) InstallOnAllUnits(GetPlayer(research->playerId), t->code, nullptr);
    }
    if (withdrawn) ++research->stateVersion;
}

// The news of a discovery by the human player.
void PostDiscoveryNews(ResearchState* research, const Technology* t, int32_t breakthrough, int32_t external) {
    const Player* const player = GetPlayer(research->playerId);
    if (!player || !player->human || t->value < 0 || GameStarting) return;
    const std::string_view code = t->code;
    if (t->category == "Spy") QueueTip(6, 1);
    else if (code == "Ram") QueueTip(21, 1);
    else if (code == "AsPo" || code == "TAPo") QueueTip(19, 1);
    // Decides whether the text asks for a new project. It does not when the technology came from
    // outside, when another project is running or when nothing is open to research. The open count
    // must therefore already include what this discovery opened.
    bool continues = external || (research->project && research->project != t);
    if (research->availableCount == 0) continues = true;
    char text[EventLineTextSize];
    const char* const form = breakthrough ? (continues ? "%s: Breakthrough researching %s"
                                                       : "%s: Breakthrough researching %s, pick a new research project")
                                          : (continues ? "%s: Finished researching %s"
                                                       : "%s: Finished researching %s, pick a new research project");
    std::snprintf(text, sizeof text, form, CurrentDateText(), t->name.c_str());
    QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 35, continues ? 1 : 2, nullptr);
    PlayGameSound(14);  // "tada"
}

}  // namespace

std::vector<uint32_t> TechDiscoveryStamps;

void ResetTechDiscoveryStamps() { TechDiscoveryStamps.assign(static_cast<size_t>(GetTechnologyCount()), 0); }

ResearchState::ResearchState(int32_t id)
    : playerId(id),
      techStates(static_cast<size_t>(GetTechnologyCount()), 0),
      itemStates(static_cast<size_t>(GetTechnologyItemCount()), 0),
      storedProgress(static_cast<size_t>(GetTechnologyCount()), 0) {
    // The stamps are shared by all players, so they are reset only when their size does not fit
    // the table; otherwise a later player's record would wipe the dates of earlier ones.
    if (TechDiscoveryStamps.size() != techStates.size()) ResetTechDiscoveryStamps();
    stateVersion = static_cast<uint32_t>(id * 10);
    if (const Player* const player = GetPlayer(id)) {
        const int32_t skill = ComputerSkillTier(1);
        if (player->human ? skill == 4 : skill == 0) wisdomBase = static_cast<int16_t>(wisdomBase + 20);
    }
    // Halved after the bonus: above 75 in the star table, 50 becomes 25 and 70 becomes 35. A
    // smaller base makes the same wisdom a higher percentage.
    if (GetStarTableCount() > 75) wisdomBase = static_cast<int16_t>(wisdomBase >> 1);
    // One draw sets both values, mirrored around 36, so they add up to 72: r = 10 gives 46 and 26.
    const int32_t r = id == 1 ? Random(13) : Random(19) + 6;
    personalityA = static_cast<int16_t>(36 + r);
    personalityB = static_cast<int16_t>(36 - r);
    spareA = static_cast<int16_t>(id == 1 ? 0 : -24);
    PtrListInit(&candidatesA, 8);
    PtrListInit(&obsoleteTypes, 8);
    PtrListInit(&candidatesB, 8);
    PtrListInit(&candidatesC, 8);
    PtrListInit(&shieldCandidates, 8);
}

ResearchState::~ResearchState() {
    PtrListFree(&candidatesA);
    PtrListFree(&candidatesB);
    PtrListFree(&candidatesC);
    PtrListFree(&shieldCandidates);
    PtrListFree(&obsoleteTypes);
}

int32_t TechnologyStateOf(const ResearchState* research, const char* code) {
    const Technology* const t = research ? TechnologyOf(research, code) : nullptr;
    return t ? research->techStates[t->serial] : 0;
}

int32_t ItemStateOf(const ResearchState* research, const char* code) {
    const TechnologyItem* const item = research ? ItemOf(research, code) : nullptr;
    return item ? research->itemStates[item->serial] : 0;
}

// Changes the state byte and the open count, nothing more: no followers open, no items are given
// and stateVersion stays. DiscoverTechnology does the whole job.
void SetTechnologyStateOf(ResearchState* research, const char* code, uint8_t state) {
    const Technology* const t = research ? TechnologyOf(research, code) : nullptr;
    if (!t) return;
    // The count of technologies open to research follows the state.
    uint8_t& now = research->techStates[t->serial];
    if (now == TechAvailable && state != TechAvailable) --research->availableCount;
    if (now != TechAvailable && state == TechAvailable) ++research->availableCount;
    now = state;
}

// Leaves itemsVersion and the candidate lists as they are.
void SetItemStateOf(ResearchState* research, const char* code, uint8_t state) {
    if (const TechnologyItem* const item = research ? ItemOf(research, code) : nullptr)
        research->itemStates[item->serial] = state;
}

// An obsolete item (3) still counts as known.
int32_t KnowsTechnologyItemCode(const ResearchState* research, const char* code) {
    return ItemStateOf(research, code) >= ItemKnown ? 1 : 0;
}

int32_t WisdomPercent(const ResearchState* research, int32_t planetRecordCount) {
    if (!research) return 0;
    // Whole-number division: base 50 with 10 records gives 5, and wisdom 3 is then 60 percent.
    // With one record 50 / 100 is 0, so the test below returns 0 instead of dividing by it.
    const int32_t divisor = research->wisdomBase * planetRecordCount / 100;
    if (divisor == 0) return 0;
    const int32_t p = research->wisdom * 100 / divisor;
    return p < 0 ? 0 : (p > 100 ? 100 : p);
}

void UpdateAvailableTechnologies(ResearchState* research) {
    if (!research) return;
    const int32_t age = PlayerAge(research);
    research->ageDiscoveries = 0;
    // The table's last record is never opened by this pass.
    const int32_t last = static_cast<int32_t>(research->techStates.size()) - 1;
    for (int32_t i = 0; i < last; ++i) {
        const Technology* const t = TechnologyByIndex(i);
        if (!t) continue;
        uint8_t& state = research->techStates[i];
        if ((state == TechDiscovered || state == TechSuperseded) && t->age == age) ++research->ageDiscoveries;
        // Opening a technology here cannot meet another's requirement, since available ranks below
        // discovered, so the order of the table does not matter. Only the exact age is opened.
        if (state == TechUnknown && t->age == age && Unlockable(research, t)) {
            state = TechAvailable;
            ++research->availableCount;
        }
    }
    ++research->stateVersion;
    // While a game is loading, the wisdom and the explored marks are not reset.
    if (LoadingGame) return;
    // Entering an age: wisdom must be found again, and only systems with one's own world stay explored.
    research->wisdom = 0;
    research->wisdomTotal = 0;
    for (int32_t i = 0; i + 1 < GetStarCount(); ++i) {
        StarSystem* const system = GetStarSystem(i);
        const bool own = system && system->world && system->world->owner == research->playerId;
        StarSystemExploredBy(system, research->playerId, own ? 1 : 0);
    }
}

void DiscoverTechnology(ResearchState* research, const char* code, int32_t breakthrough, int32_t external,
                        int32_t stateToSet) {
    if (!research || !code || !*code) return;
    Player* const player = GetPlayer(research->playerId);
    if (!player) return;
    Technology* const t = TechnologyOf(research, code);
    if (!t) return;
    uint8_t& state = research->techStates[t->serial];
    // Only the discovered state ends the call. A superseded or obsolete technology keeps its state
    // and is not counted, but its group, followers and items are still handled below.
    if (state == TechDiscovered) return;
    if (state == TechAvailable) --research->availableCount;
    bool counts = false;
    if (state < TechDiscovered) {
        // Values 0 to 2 all mean an ordinary discovery. With 3 or 4 the technology takes that
        // state without being counted or stamped, yet it meets requirements and still opens its
        // followers.
        if (stateToSet < TechSuperseded) {
            state = TechDiscovered;
            ++research->discoveredCount;
            // The added 1 keeps a discovery on date 0 apart from the 0 that means never.
            if (t->serial < static_cast<int32_t>(TechDiscoveryStamps.size()))
                TechDiscoveryStamps[t->serial] = GetCurrentDate() + 1;
            counts = true;
        } else {
            state = static_cast<uint8_t>(stateToSet);
        }
        const TechnologyItem* const item = FindTechnologyItem(t->code);
        // Level and range change together and only upwards, so an older design discovered late
        // does not replace a better one. The cast gives null for a missing item or one of another
        // type.
        if (const auto* const freighter =
                t->category == "Freighter" ? dynamic_cast<const FreighterType*>(item) : nullptr;
            freighter && freighter->design > player->bestFreighterLevel) {
            player->bestFreighterLevel = static_cast<int16_t>(freighter->design);
            player->routeRange = static_cast<uint8_t>(freighter->range);
        }
        if (const auto* const colony = t->category == "Colony" ? dynamic_cast<const ColonyShipType*>(item) : nullptr;
            colony && colony->design > player->bestColonyLevel) {
            player->bestColonyLevel = static_cast<int16_t>(colony->design);
            player->colonyRange = static_cast<uint8_t>(colony->range);
        }
        if (t->category == "Spy" && std::strlen(t->code) > 3) {
            // The level is the number after the third character of the code; the length test makes
            // sure something stands there.
            const int32_t level = std::atoi(t->code + 3);
            if (level > player->spyLevel) player->spyLevel = static_cast<int16_t>(level);
        }
    }
    // Researching a '+' technology uses up an advanced-research artifact.
    if (counts && !external && research->researchArtifacts > 0 && research->project == t && std::strchr(t->code, '+')) {
        if (const int32_t position = UnitFindArtifact(player, "Upgr")) RemoveUnitArtifact(player, position - 1);
    }
    // The count was raised above, so with a baseline of 5 the sixth discovery is the first to add
    // to the age.
    if (counts && t->value >= 0 && t->age == player->age && research->discoveredCount > research->baseline) {
        ++research->ageDiscoveries;
        if (research->ageDiscoveries == 15 && player->human && player->age < LastAge()) QueueTip(7, 1);
    }
    // The first discovery in a group fixes its place: the high bit marks it as fixed, the low bits
    // hold the counter. Starting from 0, a discovery in group 3 stores 0x80 there and groups 1 and
    // 2, still open, both take 1. A discovery in group 1 then stores 0x81, and group 2 moves on to
    // 2.
    if (t->group > 0 && t->group <= 12 && !(research->groupOrder[t->group - 1] & 0x80)) {
        research->groupOrder[t->group - 1] = static_cast<uint8_t>(research->groupCounter | 0x80);
        ++research->groupCounter;
        for (int32_t g = 0; g < 2; ++g)
            if (!(research->groupOrder[g] & 0x80))
                research->groupOrder[g] = static_cast<uint8_t>(research->groupCounter);
    }
    if (t->value >= 0) {
        MakeLeadsToAvailable(research, t->leadsTo);
        ApplyGivesAndObsoletes(research, t);
        PostDiscoveryNews(research, t, breakthrough, external);
    }
    // Also clears the project when the same technology arrived from outside, so
    // NeedsResearchProject can ask for another.
    if (research->project == t) research->project = nullptr;
    ++research->stateVersion;
    InvalidatePlayerTradeLists(player);
}

int32_t NeedsResearchProject(const ResearchState* research) {
    if (!research || research->project) return 0;
    for (const uint8_t state : research->techStates)
        if (state == TechAvailable) return 1;
    return 0;
}

bool RequirementsDiscovered(const ResearchState* research, const Technology* t) {
    for (const std::string& code : t->required) {
        const Technology* const r = TechnologyOf(research, code.c_str());
        if (r && !MetForPrerequisite(research->techStates[r->serial])) return false;
    }
    return true;
}

int32_t PrerequisitesDiscovered(const ResearchState* research, int32_t index) {
    if (!research || index < 0 || index >= static_cast<int32_t>(research->techStates.size())) return 0;
    const Technology* const t = TechnologyByIndex(index);
    return t && Unlockable(research, t) ? 1 : 0;
}

// Below the baseline the unsigned difference wraps and the cast makes it negative: 3 discovered
// against 5 gives -2.
int32_t GetResearchCounterDelta(const ResearchState* research) {
    return research ? static_cast<int32_t>(research->discoveredCount - research->baseline) : 0;
}
