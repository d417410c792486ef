/*
 * Keeps, for a player's relations with each opponent, the star systems and technologies that could
 * change hands, a recommended pick for each side, and the current selections. RefreshTradeLists
 * drives the work: it compares stored stamps with the players' item versions and the galaxy change
 * count, and rebuilds only what is out of date. Rebuilding refills the lists, recomputes the
 * recommendations and replaces selections that no longer hold. Systems are stored as star index
 * plus one in a byte, so 0 means none. The two value functions at the end are independent of these
 * lists and only price an exchange.
 */
#include "players/trade_lists.h"

#include <algorithm>

#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/player_save.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

// Starting value for a search for the lowest score. A system scoring this much or more is never
// recommended.
constexpr int32_t NoScore = 99999;

// The Federation law item and its technology, looked up once.
int32_t gFederationItem = -1;
int32_t gFederationTech = -1;

// Reads past the end give a zero, null or empty list and never grow the vector, so an opponent
// without an entry reads as having nothing. The result is a copy, which for nested lists means the
// whole inner list.
template <class T>
T At(const std::vector<T>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : T{};
}

// Write access that grows the list on demand: index 5 on an empty list creates six zeroed entries.
// Growth may move the storage, so a pointer from an earlier call on the same list must not be kept
// across another call. Indexes outside 0 to 255 give null.
template <class T>
T* Slot(std::vector<T>& list, int32_t i) {
    if (i < 0 || i > 255) return nullptr;
    if (i >= static_cast<int32_t>(list.size())) list.resize(static_cast<size_t>(i) + 1);
    return &list[static_cast<size_t>(i)];
}

Player* Owner(const Relations* relations) { return relations ? GetPlayer(relations->ownerId) : nullptr; }

// The trust list sets how many player ids are walked. The loops over opponents start at 1, so id 0
// is never treated as one.
int32_t OpponentLimit(const Relations* relations) { return static_cast<int32_t>(relations->trust.size()); }

// An obsolete technology counts as not known, as does an index outside the player's table.
bool Knows(const Player* player, int32_t techIndex) {
    if (!player || !player->research) return false;
    const std::vector<uint8_t>& states = player->research->techStates;
    if (techIndex < 0 || techIndex >= static_cast<int32_t>(states.size())) return false;
    const uint8_t state = states[static_cast<size_t>(techIndex)];
    return state >= TechDiscovered && state != TechObsolete;
}

// A player without research gives 0, which equals a stamp that was never written, so no rebuild is
// triggered for it.
int32_t KnownItems(const Player* player) {
    return player && player->research ? static_cast<int32_t>(player->research->itemsVersion) : 0;
}

// Compares pointers, not codes, and returns -1 for null or for a technology outside the table.
int32_t TechIndexOf(const Technology* t) {
    for (int32_t i = 0; t && i < GetTechnologyCount(); ++i)
        if (TechnologyByIndex(i) == t) return i;
    return -1;
}

// The lists hold technology indexes as bytes. The test for a negative index comes first because -1
// would otherwise turn into 255 and could match an entry.
bool InList(const std::vector<uint8_t>& list, int32_t techIndex) {
    return techIndex >= 0 && std::find(list.begin(), list.end(), static_cast<uint8_t>(techIndex)) != list.end();
}

// Searches again on each call until both values are found, so calling it before the technology
// data is loaded does no lasting harm.
void FindFederationTech() {
    if (gFederationItem >= 0 && gFederationTech >= 0) return;
    const TechnologyItem* const item = FindTechnologyItem("Fed");
    if (!item) return;
    gFederationItem = item->serial;
    gFederationTech = TechIndexOf(item->technology);
}

// Answers false until FindFederationTech has succeeded, so that must run first.
bool KnowsFederation(const Player* player) {
    return gFederationItem >= 0 && player && player->research &&
           KnowsTechnologyItemCode(player->research.get(), "Fed");
}

// Keeps the list in ascending level, with a newcomer placed before entries of the same level:
// adding level 4 to levels 2, 4, 4 puts it second. RebuildTechLists depends on this order to hold
// back the most advanced entries at the end.
void InsertTechByLevel(std::vector<uint8_t>& list, int32_t t, int32_t& minLevel, int32_t& maxLevel) {
    const int32_t level = TechnologyLevel(TechnologyByIndex(t));
    minLevel = std::min(minLevel, level);
    maxLevel = std::max(maxLevel, level);
    const auto at = std::find_if(list.begin(), list.end(),
                                 [level](uint8_t e) { return TechnologyLevel(TechnologyByIndex(e)) >= level; });
    list.insert(at, static_cast<uint8_t>(t));
}

// A selected system stays while it is still owner's and controlled by a world in another system.
bool SelectionHolds(int32_t starPlusOne, int32_t owner) {
    const StarSystem* const system = GetStarSystem(starPlusOne - 1);
    if (starPlusOne <= 0 || !system || StarSystemOwner(system) != owner) return false;
    const SpaceObject* const world = GetSystemWorld(system);
    return world && world->GetStarIndex() != starPlusOne - 1;
}

// The selection's Star while the system is owner's and has no world of its own, else cleared.
Star* SelectedStar(uint8_t* selection, int32_t owner) {
    if (!selection || *selection == 0) return nullptr;
    const StarSystem* const system = GetStarSystem(*selection - 1);
    Star* const star = GetStarObject(*selection - 1);
    if (system && star && StarSystemOwner(system) == owner && !system->hasWorld) return star;
    *selection = 0;
    return nullptr;
}

World* NormalWorldAt(const Player* player, int32_t i) {
    World* const world = PlayerWorldObjectAt(player, i);
    return world && world->lifeState == LifeNormal ? world : nullptr;
}

}  // namespace

// Appends without looking for duplicates; the rebuild clears the lists first and visits each
// controlled system in turn.
void AddOfferableSystem(Relations* relations, int32_t opp, int32_t starPlusOne) {
    if (auto* list = relations ? Slot(relations->offerableSystems, opp) : nullptr)
        list->push_back(static_cast<uint8_t>(starPlusOne));
}

void AddWantedSystem(Relations* relations, int32_t opp, int32_t starPlusOne) {
    if (auto* list = relations ? Slot(relations->wantedSystems, opp) : nullptr)
        list->push_back(static_cast<uint8_t>(starPlusOne));
}

// Tests the bounds itself instead of using Slot, so clearing never creates an entry.
void ClearOfferableSystems(Relations* relations, int32_t opp) {
    if (relations && opp >= 0 && opp < static_cast<int32_t>(relations->offerableSystems.size()))
        relations->offerableSystems[static_cast<size_t>(opp)].clear();
}

void ClearWantedSystems(Relations* relations, int32_t opp) {
    if (relations && opp >= 0 && opp < static_cast<int32_t>(relations->wantedSystems.size()))
        relations->wantedSystems[static_cast<size_t>(opp)].clear();
}

// Returns star index plus one, or 0 when there is no such entry.
int32_t OfferableSystemAt(const Relations* relations, int32_t opp, int32_t i) {
    return relations ? At(At(relations->offerableSystems, opp), i) : 0;
}

int32_t WantedSystemAt(const Relations* relations, int32_t opp, int32_t i) {
    return relations ? At(At(relations->wantedSystems, opp), i) : 0;
}

int32_t OfferableSystemCount(const Relations* relations, int32_t opp) {
    return relations ? static_cast<int32_t>(At(relations->offerableSystems, opp).size()) : 0;
}

int32_t WantedSystemCount(const Relations* relations, int32_t opp) {
    return relations ? static_cast<int32_t>(At(relations->wantedSystems, opp).size()) : 0;
}

// On a tie the first world in the player's list wins. Without a normal world the result is null
// and the distance 0, the same distance as for a world in the system itself, so callers must test
// the pointer before they use the distance.
World* NearestNormalWorld(int32_t playerId, int32_t star, int32_t* outDistance) {
    if (outDistance) *outDistance = 0;
    const Player* const player = GetPlayer(playerId);
    World* best = nullptr;
    int32_t bestDistance = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const world = NormalWorldAt(player, i);
        if (!world) continue;
        const int32_t d = world->GetStarIndex() == star ? 0 : StarDistance(world->GetStarIndex(), star);
        if (!best || d < bestDistance) {
            best = world;
            bestDistance = d;
        }
    }
    if (outDistance && best) *outDistance = bestDistance;
    return best;
}

void RefreshTradeLists(Relations* relations) {
    Player* const owner = Owner(relations);
    if (!owner) return;
    const int32_t self = relations->ownerId;
    const int32_t ownCount = KnownItems(owner);
    // The owner's own version is kept in the slot of its own id. If it changed, every known
    // opponent's lists are rebuilt, since each compares both sides; otherwise only opponents whose
    // own version moved are.
    const bool ownChanged = ownCount != At(relations->knownItemsStamp, self);
    if (ownChanged)
        if (int32_t* const stamp = Slot(relations->knownItemsStamp, self)) *stamp = ownCount;
    for (int32_t j = 1; j < OpponentLimit(relations); ++j) {
        const Player* const other = GetPlayer(j);
        // Skipping an unmet player leaves its stamp alone, so the comparison is still open when
        // contact is made.
        if (j == self || !other || GetRelation(relations, j, 0) == RelationUnknown) continue;
        const int32_t count = KnownItems(other);
        if (!ownChanged && count == At(relations->knownItemsStamp, j)) continue;
        if (int32_t* const stamp = Slot(relations->knownItemsStamp, j)) *stamp = count;
        RebuildTechLists(relations, j);
    }
    // System lists depend on the galaxy, not on research, so they have a separate counter and are
    // rebuilt at most once per change.
    if (owner->seenGalaxyChangeCount == GalaxyChangeCount) return;
    owner->seenGalaxyChangeCount = GalaxyChangeCount;
    RebuildOfferableSystems(relations);
    int32_t systems = 0;
    // Counted once here because RebuildWantedSystems compares the same total with each opponent's.
    for (int32_t i = 0; i < PlayerWorldCount(owner); ++i) systems += WorldControlledSystemCount(NormalWorldAt(owner, i));
    for (int32_t j = 1; j < OpponentLimit(relations); ++j) {
        if (j == self || !GetPlayer(j) || GetRelation(relations, j, 0) == RelationUnknown) continue;
        RebuildWantedSystems(relations, j, systems);
    }
}

void RebuildOfferableSystems(Relations* relations) {
    const Player* const owner = Owner(relations);
    if (!owner) return;
    const int32_t self = relations->ownerId;
    // Clears every list, including those of players the loop below will skip, so no old entries
    // linger for them.
    for (std::vector<uint8_t>& list : relations->offerableSystems) list.clear();
    const int32_t limit = OpponentLimit(relations);
    std::vector<int32_t> best(static_cast<size_t>(limit), NoScore);
    for (int32_t j = 1; j < limit; ++j)
        if (uint8_t* const r = Slot(relations->recommendedOfferedSystem, j)) *r = 0;
    for (int32_t w = 0; w < PlayerWorldCount(owner); ++w) {
        const World* const world = NormalWorldAt(owner, w);
        if (!world) continue;
        for (int32_t c = 0; c < WorldControlledSystemCount(world); ++c) {
            const Star* const star = WorldStarSystemStar(world, c);
            // A missing star or system ends the whole rebuild; lists and recommendations keep what
            // was gathered up to then.
            if (!star) return;
            const auto s = static_cast<int32_t>(star->starIndex);
            StarSystem* const system = GetStarSystem(s);
            if (!system) return;
            system->disputeMask = 0;
            int32_t ownDistance = 0;
            NearestNormalWorld(self, s, &ownDistance);
            const int32_t value = StarSystemValue(system, 1, 0);
            for (int32_t j = 1; j < limit; ++j) {
                const Player* const other = GetPlayer(j);
                if (j == self || GetRelation(relations, j, 0) == RelationUnknown || !other || PlayerWorldCount(other) == 0)
                    continue;
                int32_t d = 0;
                // Distance 0 means the opponent already has a normal world in that system, so it
                // is no candidate. The upper limit is the opponent's route range, because the
                // opponent would be the one to reach it.
                if (!NearestNormalWorld(j, s, &d) || d <= 0 || d > other->routeRange) continue;
                // Only a strictly nearer opponent is marked: with the owner at distance 3, one at
                // 2 is marked and one at 3 is not.
                if (d < ownDistance) StarSystemSetPresent(system, j);
                AddOfferableSystem(relations, j, s + 1);
                // The lowest score wins, so the owner parts with cheap systems first and distance
                // matters little. Value 2 at distance 30 scores 130 and beats value 3 at distance
                // 5, which scores 155.
                const int32_t score = ownDistance + value * 50;
                // A system the opponent does not know stays in the offerable list but is not
                // recommended.
                if (score < best[static_cast<size_t>(j)] && StarSystemKnownTo(system, j)) {
                    best[static_cast<size_t>(j)] = score;
                    *Slot(relations->recommendedOfferedSystem, j) = static_cast<uint8_t>(s + 1);
                }
            }
            for (int32_t j = 1; j < limit; ++j) {
                uint8_t* const offered = Slot(relations->offeredSystem, j);
                // A selection that still holds is kept; otherwise the recommendation as it stands
                // at this point takes its place, which may be 0.
                if (*offered && SelectionHolds(*offered, self)) continue;
                *offered = At(relations->recommendedOfferedSystem, j);
            }
        }
    }
}

// The mirror image of the offerable side: looks through the opponent's systems for ones the owner
// knows and can reach, then rates how far the opponent is ahead in territory. ownerSystemCount is
// the number of systems controlled by the owner's normal worlds.
void RebuildWantedSystems(Relations* relations, int32_t opp, int32_t ownerSystemCount) {
    const Player* const owner = Owner(relations);
    const Player* const other = GetPlayer(opp);
    if (!owner || !other || opp < 0 || opp > 255) return;
    const int32_t self = relations->ownerId;
    int32_t total = 0;
    int32_t best = NoScore;
    *Slot(relations->recommendedWantedSystem, opp) = 0;
    ClearWantedSystems(relations, opp);
    // Turns false at a missing star or system. That stops both loops and leaves the selection and
    // the territory lead as they were, since the total would be too low.
    bool complete = true;
    for (int32_t w = 0; w < PlayerWorldCount(other) && complete; ++w) {
        const World* const world = NormalWorldAt(other, w);
        if (!world) continue;
        // Counts all systems of the world, even those the owner does not know, because the total
        // serves the territory comparison.
        total += WorldControlledSystemCount(world);
        for (int32_t c = 0; c < WorldControlledSystemCount(world); ++c) {
            const Star* const star = WorldStarSystemStar(world, c);
            StarSystem* const system = star ? GetStarSystem(static_cast<int32_t>(star->starIndex)) : nullptr;
            if (!system) {
                complete = false;
                break;
            }
            const auto s = static_cast<int32_t>(star->starIndex);
            if (!StarSystemKnownTo(system, self)) continue;
            int32_t d = 0;
            if (!NearestNormalWorld(self, s, &d) || d <= 0 || d > owner->routeRange) continue;
            AddWantedSystem(relations, opp, s + 1);
            // Here nearness and value weigh the same, and the lowest score wins: distance 10 with
            // value 4 scores 6 and beats distance 7 with value 0.
            const int32_t score = d - StarSystemValue(system, 1, 0);
            if (score < best) {
                best = score;
                *Slot(relations->recommendedWantedSystem, opp) = static_cast<uint8_t>(s + 1);
            }
        }
    }
    if (!complete) return;
    uint8_t* const wanted = Slot(relations->wantedSystem, opp);
    if (!(*wanted && SelectionHolds(*wanted, opp))) *wanted = At(relations->recommendedWantedSystem, opp);
    const int32_t n = ownerSystemCount;
    // The lead is measured in quarters of the owner's own count. With 12 systems q is 3: an
    // opponent with 22 gives lead 3, with 21 gives 2, with 16 gives 1 and with 15 gives 0. With 4
    // to 7 systems the lead is at most 1 and needs two systems more; below 4 it is always 0.
    const int32_t q = n / 4;
    int32_t lead = 0;
    if (q > 1) {
        lead = n < total - 3 * q ? 3 : n < total - 2 * q ? 2 : n < total - q ? 1 : 0;
    } else if (q == 1) {
        lead = n < total - 1 ? 1 : 0;
    }
    *Slot(relations->territoryLead, opp) = static_cast<uint8_t>(lead);
}

// Compares what the two players know, fills both lists by level, then picks a recommended exchange
// partly at random, so two runs on the same state may recommend different technologies. Selections
// are adjusted last, against the new lists.
void RebuildTechLists(Relations* relations, int32_t opp) {
    const Player* const owner = Owner(relations);
    const Player* const other = GetPlayer(opp);
    if (!owner || !other || opp < 0 || opp > 255) return;
    // These references stay valid because each points into a different list; another Slot call on
    // one of those lists could move it.
    std::vector<uint8_t>& offerable = *Slot(relations->offerableTechs, opp);
    std::vector<uint8_t>& wanted = *Slot(relations->wantedTechs, opp);
    offerable.clear();
    wanted.clear();
    int32_t& offerMin = *Slot(relations->offerableTechMin, opp);
    int32_t& offerMax = *Slot(relations->offerableTechMax, opp);
    int32_t& wantMin = *Slot(relations->wantedTechMin, opp);
    int32_t& wantMax = *Slot(relations->wantedTechMax, opp);
    // An empty list keeps minimum 9999 and maximum 0, so its minimum lies above its maximum.
    offerMin = wantMin = 9999;
    offerMax = wantMax = 0;
    const Technology*& recommendedOffer = *Slot(relations->recommendedOfferedTech, opp);
    const Technology*& recommendedWant = *Slot(relations->recommendedWantedTech, opp);
    recommendedOffer = recommendedWant = nullptr;
    const int32_t status = GetRelation(relations, opp, 0);
    // Without an alliance, spies or skill tier 0 the owner has no view of the opponent's
    // knowledge: lists and recommendations stay empty, and the current selections are left
    // untouched.
    if (status != RelationAlly && SpiesOn(relations, opp) == 0 && ComputerSkillTier(0) != 0) return;
    for (int32_t t = 0; t < GetTechnologyCount() - 1; ++t) {
        const bool mine = Knows(owner, t);
        const bool theirs = Knows(other, t);
        if (mine && !theirs) InsertTechByLevel(offerable, t, offerMin, offerMax);
        if (theirs && !mine) InsertTechByLevel(wanted, t, wantMin, wantMax);
    }
    // Has to come before the KnowsFederation calls, which answer false until the item is found.
    FindFederationTech();
    const bool trustedAlly = relations->allyId == opp && TrustPercent(relations, opp) > 85;
    const Relations* const theirRelations = other->relations.get();
    // Either side's federation bit is enough.
    const bool federating = trustedAlly && (HasFederationBit(relations, opp) ||
                                            HasFederationBit(theirRelations, relations->ownerId));
    const bool friendly = status == RelationAlly || TrustPercent(relations, opp) >= 76;
    // Number of highest-level entries held back at the end of each list. With 10 entries a
    // friendly opponent leaves 6 to draw from, any other only 2.
    const int32_t reserve = friendly ? 4 : 8;
    const bool ownFed = KnowsFederation(owner);
    const bool oppFed = KnowsFederation(other);
    const Technology* want = nullptr;
    const Technology* const federationTech = TechnologyByIndex(gFederationTech);
    // A trusted ally that has Federation is asked for it directly, without a draw and without
    // regard to the reserve.
    if (trustedAlly && oppFed && !ownFed && federationTech) {
        want = federationTech;
    } else if (const int32_t k = static_cast<int32_t>(wanted.size()) - reserve; k > 0) {
        want = TechnologyByIndex(wanted[static_cast<size_t>(Random(k))]);
    }
    // When the owner has Federation and the trusted ally lacks it, no exchange is recommended at
    // all; both recommendations stay null.
    if (!(trustedAlly && ownFed && !oppFed)) {
        int32_t k = static_cast<int32_t>(offerable.size()) - reserve;
        // For Federation the reserve is waived if it would leave nothing to offer: 3 offerable
        // entries less 4 gives -1, so all 3 become available.
        if (trustedAlly && want && want == federationTech && k <= 0) k = static_cast<int32_t>(offerable.size());
        if (k >= 1 && (want || federating)) {
            int32_t tries = std::min(k, 4);
            // One draw in ten allows an offer one level above the wanted technology. For a wanted
            // level 5, level 6 then passes, since 6 - 1 is not above 5.
            const int32_t slack = Random(10) == 0 ? 1 : 0;
            const Technology* accepted = nullptr;
            while (tries > 0) {
                const Technology* const pick = TechnologyByIndex(offerable[static_cast<size_t>(Random(k))]);
                // The federating test must come first: only then can want be null here, and its
                // level is not read.
                if (!federating && TechnologyLevel(pick) - slack > TechnologyLevel(want)) {
                    --tries;
                    continue;
                }
                accepted = pick;
                break;
            }
            // If no draw was acceptable, the wanted technology is dropped too, so it is never
            // recommended without something in return. While federating, an offer may stand alone.
            if (accepted) {
                recommendedOffer = accepted;
                if (want) recommendedWant = want;
            }
        }
    }
    const Technology*& offered = *Slot(relations->offeredTech, opp);
    // An empty offer stays empty; only one that has left the list is replaced.
    if (offered && !InList(offerable, TechIndexOf(offered))) offered = recommendedOffer;
    const Technology*& selectedWant = *Slot(relations->wantedTech, opp);
    const int32_t wantIndex = TechIndexOf(selectedWant);
    // Unlike the offer, an empty choice is filled with the recommendation. A selected technology
    // missing from the technology table is kept.
    if (!(selectedWant && (wantIndex < 0 || InList(wanted, wantIndex)))) selectedWant = recommendedWant;
}

// Stores the value unchecked; OfferedStarSystem tests it when it is read. Passing 0 clears the
// selection.
void SetOfferedSystem(Relations* relations, int32_t opp, int32_t starPlusOne) {
    if (uint8_t* const s = relations ? Slot(relations->offeredSystem, opp) : nullptr) *s = static_cast<uint8_t>(starPlusOne);
}

void SetWantedSystem(Relations* relations, int32_t opp, int32_t starPlusOne) {
    if (uint8_t* const s = relations ? Slot(relations->wantedSystem, opp) : nullptr) *s = static_cast<uint8_t>(starPlusOne);
}

void ClearOfferedSystem(Relations* relations, int32_t opp) { SetOfferedSystem(relations, opp, 0); }
void ClearWantedSystem(Relations* relations, int32_t opp) { SetWantedSystem(relations, opp, 0); }

// Reading can write: a selection that no longer holds is reset to none, which is why relations is
// not const.
Star* OfferedStarSystem(Relations* relations, int32_t opp) {
    return relations ? SelectedStar(Slot(relations->offeredSystem, opp), relations->ownerId) : nullptr;
}

// The system must belong to the opponent here, so opp is passed as the expected owner.
Star* WantedStarSystem(Relations* relations, int32_t opp) {
    return relations ? SelectedStar(Slot(relations->wantedSystem, opp), opp) : nullptr;
}

// Returned as stored, with no check that it can still be offered; RebuildTechLists does that.
const Technology* OfferedTech(const Relations* relations, int32_t opp) {
    return relations ? At(relations->offeredTech, opp) : nullptr;
}

const Technology* WantedTech(const Relations* relations, int32_t opp) {
    return relations ? At(relations->wantedTech, opp) : nullptr;
}

// Gives 1 if only the owner knows the technology, -1 if only the opponent does, and 0 if both or
// neither do or a player is missing.
int32_t TechStanding(const Relations* relations, int32_t opp, int32_t techIndex) {
    const Player* const owner = Owner(relations);
    const Player* const other = GetPlayer(opp);
    if (!owner || !other) return 0;
    const bool mine = Knows(owner, techIndex);
    const bool theirs = Knows(other, techIndex);
    return mine && !theirs ? 1 : theirs && !mine ? -1 : 0;
}

int32_t TechStandingByCode(const Relations* relations, int32_t opp, const char* code) {
    const Technology* const t = code ? FindTechnology(code) : nullptr;
    return t ? TechStanding(relations, opp, TechIndexOf(t)) : 0;
}

// Null clears the choice. A technology the owner cannot offer is refused and the previous choice
// stays.
void SelectOfferedTech(Relations* relations, int32_t opp, const Technology* tech) {
    const Technology** const slot = relations ? Slot(relations->offeredTech, opp) : nullptr;
    if (!slot) return;
    if (!tech) *slot = nullptr;
    else if (TechStandingByCode(relations, opp, tech->code) == 1) *slot = tech;
}

// Same rule from the other side: only a technology that the opponent knows and the owner lacks is
// accepted.
void SelectWantedTech(Relations* relations, int32_t opp, const Technology* tech) {
    const Technology** const slot = relations ? Slot(relations->wantedTech, opp) : nullptr;
    if (!slot) return;
    if (!tech) *slot = nullptr;
    else if (TechStandingByCode(relations, opp, tech->code) == -1) *slot = tech;
}

// Bit 1 of which copies the offered side and bit 2 the wanted side, so 3 does both. An empty
// recommendation clears the selection.
void ApplyTechRecommendations(Relations* relations, int32_t opp, int32_t which) {
    if (!relations || opp < 0 || opp > 255) return;
    if (which & 1) *Slot(relations->offeredTech, opp) = At(relations->recommendedOfferedTech, opp);
    if (which & 2) *Slot(relations->wantedTech, opp) = At(relations->recommendedWantedTech, opp);
}

void ApplySystemRecommendations(Relations* relations, int32_t opp, int32_t which) {
    if (!relations || opp < 0 || opp > 255) return;
    if (which & 1) *Slot(relations->offeredSystem, opp) = At(relations->recommendedOfferedSystem, opp);
    if (which & 2) *Slot(relations->wantedSystem, opp) = At(relations->recommendedWantedSystem, opp);
}

namespace {

// 25 toward a stranger, rival or enemy, 10 toward an ally, 20 otherwise.
int32_t RelationWeight(int32_t playerX, int32_t playerY) {
    const Player* const x = GetPlayer(playerX);
    const int32_t r = x ? GetRelation(x->relations.get(), playerY, 0) : 0;
    return r < RelationNeutral ? 25 : r == RelationAlly ? 10 : 20;
}

// No star counts as value 0, which lets one-sided transfers be priced.
int32_t SystemValueOf(const Star* star) {
    StarSystem* const system = star ? GetStarSystem(static_cast<int32_t>(star->starIndex)) : nullptr;
    return system ? StarSystemValue(system, 1, 0) : 0;
}

}  // namespace

// Positive when the received system is worth more than the given one. Giving value 3 for value 5
// at weight 20 yields 2 * 20 * 5 = 200. A one-sided transfer counts double: receiving value 5 for
// nothing yields 5 * 20 * 10 = 1000.
int32_t StarSystemTradeValue(const Star* given, const Star* received, int32_t playerX, int32_t playerY) {
    const int32_t a = SystemValueOf(given);
    const int32_t b = SystemValueOf(received);
    return (b - a) * RelationWeight(playerX, playerY) * (given && received ? 5 : 10);
}

// Works on technology levels with factors twice those for systems: level 4 for level 6 with an
// ally gives 2 * 10 * 10 = 200.
int32_t TechTradeValue(const Technology* given, const Technology* received, int32_t playerX, int32_t playerY) {
    const int32_t a = TechnologyLevel(given);
    const int32_t b = TechnologyLevel(received);
    return (b - a) * RelationWeight(playerX, playerY) * (given && received ? 10 : 20);
}
