/*
 * Decides which spy missions a player may run, shows their labels and odds, carries them out, and
 * helps computer players choose one. SpyMissionExecute repeats the checks of SpyMissionPossible,
 * charges the cost, lets RollSpies sort the spies into outcomes, and passes the number of
 * successes to the effect for that kind. Losses and blame are settled after the effect. Relations
 * holds the state that outlasts a mission: spies, alert, pirate arming and pending ship sabotage,
 * all indexed by opponent id. Label and odds texts live in shared buffers, one per kind, which the
 * next call for that kind overwrites.
 */
#include "players/diplomacy_tally.h"
#include "players/espionage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

constexpr int32_t LabelBytes = 96;
constexpr int32_t OddsBytes = 8;
// Also the length of the label table and of the tally's spyMissions array, so all three must
// change together.
constexpr int32_t MaxSpyKinds = 8;
constexpr int32_t IncidentTrust = -360;

// Indexed by mission kind, so the order must follow the kind values. The last two entries are
// format strings that take a world name; the others are handed out as they stand.
const char* const kLabels[] = {"Steal resources", "Arm Pirates",          "Steal Technology", "Incite Unrest",
                               "Eliminate Enemy Spies", "Steal Artifacts", "Sabotage %s",      "Sabotage Starships over %s"};

// The module's text buffers: one label and one odds text per kind.
char gLabels[MaxSpyKinds][LabelBytes];
char gOdds[MaxSpyKinds][OddsBytes];

Relations* RelationsOf(const Player* player) { return player ? player->relations.get() : nullptr; }

// The relation lists grow only when something is stored, so an index past the end is normal and
// reads as 0.
int32_t ListAt(const std::vector<int32_t>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : 0;
}

// Grows the list with zeroes up to i and returns a pointer into it. The pointer is good only until
// the list is resized again, so callers write through it at once. Ids outside 0 to 255 get null.
int32_t* ListSlot(std::vector<int32_t>& list, int32_t i) {
    if (i < 0 || i > 255) return nullptr;
    if (i >= static_cast<int32_t>(list.size())) list.resize(static_cast<size_t>(i) + 1);
    return &list[static_cast<size_t>(i)];
}

// Gives null for an object that is not live, so callers need a single test for a missing or dead
// world.
World* LiveWorldOf(const Player* player, int32_t index) {
    World* const world = PlayerWorldObjectAt(player, index);
    return IsLiveObject(world) ? world : nullptr;
}

bool InPlay(int32_t id) { return GetPlayer(id) && CheckPlayerAlive(id); }

int32_t InstalledCount(const SpaceObject* unit) {
    return unit && unit->componentSet ? GetComponentCount(unit->componentSet.get()) : 0;
}

// A player without research, or a technology past the end of the list, reads as state 0.
uint8_t TechState(const Player* player, int32_t t) {
    if (!player || !player->research) return 0;
    const std::vector<uint8_t>& states = player->research->techStates;
    return t >= 0 && t < static_cast<int32_t>(states.size()) ? states[static_cast<size_t>(t)] : 0;
}

// The victim must have the technology, even if something newer has superseded it there, and the
// thief's own state must still be below discovered.
bool Stealable(const Player* thief, const Player* victim, int32_t t) {
    const uint8_t theirs = TechState(victim, t);
    return (theirs == TechDiscovered || theirs == TechSuperseded) && TechState(thief, t) < TechDiscovered;
}

void Post(const char* text, uint32_t colour, SpaceObject* object) {
    PostEventMessage(text, colour, UiColours[Grey], MessageNews, 0, 1, object);
}

uint32_t ColourOf(const Player* player) { return PlayerColour(player ? player->id : -1, -1); }

// The victim learns who sent the spies: it trusts the sender less and counts an incident.
void Attribute(const Player* player, Player* opponent) {
    Relations* const theirs = RelationsOf(opponent);
    if (!theirs) return;
    // The incident list is not grown here: a sender outside its range raises no count, but the
    // loss of trust below still applies.
    if (player->id >= 0 && player->id < static_cast<int32_t>(theirs->spyIncidents.size()))
        ++theirs->spyIncidents[static_cast<size_t>(player->id)];
    TrustChange(theirs, player->id, IncidentTrust);
}

// The world's shown name for the sabotage labels: "Colony " before it taken off.
const char* LabelName(const World* world) {
    if (!world) return "...";
    const char* const name = world->GetName();
    // Only names that begin with "Colony" are cut: "Colony Vega" becomes "Vega".
    if (std::strncmp(name, "Colony", 6) != 0) return name;
    // A name that is just "Colony" has nothing after it.
    return name + std::min<size_t>(7, std::strlen(name));
}

}  // namespace

// Also a gate for every mission, through SpyMissionPossible and SpyMissionExecute. A player who
// drops below 100 cash can therefore neither recruit nor use the spies already in place.
int32_t CanRecruitSpy(const Player* player, int32_t opponentId) {
    if (!player || player->id == 0 || player->spyLevel == 0 || player->cash < 100) return 0;
    if (opponentId == 0 || opponentId == player->id) return 0;
    const Player* const opponent = GetPlayer(opponentId);
    if (!opponent || !FirstWorldKnownTo(opponent, player->id)) return 0;
    return SpiesOn(RelationsOf(player), opponentId) <= MaxSpiesOnOpponent ? 1 : 0;
}

int32_t HasStealableTechnology(const Player* player, const Player* opponent) {
    // The last technology index is left out, here and in SpyStealTechnology. The two loops must
    // keep the same range, or a mission could be offered that finds nothing to steal.
    for (int32_t t = 0; t < GetTechnologyCount() - 1; ++t)
        if (Stealable(player, opponent, t)) return 1;
    return 0;
}

int32_t SpyMissionPossible(const Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex) {
    // The spy level opens the kinds in order: level 3 allows kinds 0, 1 and 2.
    if (!player || kind < 0 || kind >= player->spyLevel || kind >= MaxSpyKinds) return 0;
    const Relations* const mine = RelationsOf(player);
    const int32_t spies = SpiesOn(mine, opponentId);
    // A mission uses all the spies on the opponent, so its price grows with their number.
    if (spies == 0 || player->cash < SpyMissionCost * spies || !CanRecruitSpy(player, opponentId)) return 0;
    if (!InPlay(opponentId)) return 0;
    const Player* const opponent = GetPlayer(opponentId);
    // Kinds below SpySabotageWorld are aimed at the opponent as a whole. They ignore the caller's
    // index and take the spy chance from the opponent's first world, which must be live.
    if (kind < SpySabotageWorld) worldIndex = 0;
    const World* const world = LiveWorldOf(opponent, worldIndex);
    if (!world) return 0;
    switch (kind) {
        case SpyStealResources:
            // A human may always try. A computer player with 2 spies needs a victim holding at
            // least 400 and at least four times its own cash.
            return player->human || (opponent->cash >= 200 * spies && opponent->cash >= 4 * player->cash) ? 1 : 0;
        // Arming that has not yet run down to 0 must end before it can be bought again.
        case SpyArmPirates: return ListAt(mine->pirateArming, opponentId) == 0 ? 1 : 0;
        case SpyStealTech: return HasStealableTechnology(player, opponent);
        case SpyStealArtifact: return UnitArtifactCount(opponent) > 0 ? 1 : 0;
        // Sabotage leaves one component standing, so a world needs two before there is anything to
        // destroy.
        case SpySabotageWorld: return InstalledCount(world) >= 2 ? 1 : 0;
        // One strike on ships can be pending per opponent; a second would overwrite its count.
        case SpySabotageShips: return ListAt(mine->sabotageSpies, opponentId) == 0 ? 1 : 0;
        default: return 1;
    }
}

const char* SpyMissionLabel(const Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex) {
    if (kind < 0 || kind >= MaxSpyKinds) return "";
    char* const buffer = gLabels[kind];
    buffer[0] = '\0';
    if (!player || !InPlay(opponentId)) return buffer;
    // The fixed labels are returned directly and leave the buffer empty. Only the two sabotage
    // kinds need the world's name filled in.
    if (kind < SpySabotageWorld) return kLabels[kind];
    std::snprintf(buffer, LabelBytes, kLabels[kind], LabelName(PlayerWorldObjectAt(GetPlayer(opponentId), worldIndex)));
    return buffer;
}

const char* SpyMissionOdds(const Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex) {
    if (!player || kind < 0 || kind >= MaxSpyKinds) return "";
    char* const buffer = gOdds[kind];
    // Written first so that every early return below shows 0%.
    std::snprintf(buffer, OddsBytes, "0%%");
    const Relations* const mine = RelationsOf(player);
    const int32_t spies = SpiesOn(mine, opponentId);
    if (kind >= player->spyLevel || spies == 0 || !InPlay(opponentId)) return buffer;
    if (kind < SpySabotageWorld) worldIndex = 0;
    const World* const world = LiveWorldOf(GetPlayer(opponentId), worldIndex);
    if (!world || !SpyMissionPossible(player, kind, opponentId, worldIndex)) return buffer;
    const int32_t p = WorldSpyChance(world);
    // The chance that at least one spy succeeds. With p = 20 and 3 spies it is 1 - 0.8 * 0.8 * 0.8
    // = 0.488, shown as 48%. A single spy skips the floating-point step and shows p itself.
    int32_t odds = spies == 1 ? p : static_cast<int32_t>((1.0 - std::pow(1.0 - p / 100.0, spies)) * 100.0);
    // An opponent on alert cuts the shown figure to a quarter, so 48 becomes 12.
    if (ListAt(mine->spyAlert, opponentId) != 0) odds /= 4;
    std::snprintf(buffer, OddsBytes, "%d%%", odds);
    return buffer;
}

// Adds one outcome per spy to the counts already in roll. With chance 20, a roll below 20
// succeeds, 20 to 49 has no result, 50 to 84 is caught and 85 or more is exposed. When the sender
// is known, everything from 50 up is exposed. A chance above 50 leaves no room for a spy without
// result.
void RollSpies(const Player* player, int32_t spies, SpyRoll* roll, int32_t chance, int32_t stopAtFirst) {
    if (!roll) return;
    // With one race met in a two-civilization game the victim knows who sent them.
    const bool known = GetRacesMet(RelationsOf(player)) == 1 && GetPlayerIdLimit() == 3;
    for (int32_t i = 0; i < spies; ++i) {
        const int32_t r = RandomPercent();
        if (r < chance) {
            ++roll->successes;
            // The remaining spies are not rolled, so they cannot be caught either.
            if (stopAtFirst) return;
        } else if (r < 50) {
            ++roll->noResult;
        } else if (r < 85 && !known) {
            ++roll->caught;
        } else {
            ++roll->exposed;
        }
    }
}

int32_t SpyMissionExecute(Player* player, int32_t kind, int32_t opponentId, int32_t worldIndex) {
    if (!player || kind < 0 || kind >= player->spyLevel || kind >= MaxSpyKinds) return 0;
    Relations* const mine = RelationsOf(player);
    const int32_t spies = SpiesOn(mine, opponentId);
    if (spies <= 0 || player->cash < SpyMissionCost * spies || !CanRecruitSpy(player, opponentId)) return 0;
    if (!InPlay(opponentId)) return 0;
    Player* const opponent = GetPlayer(opponentId);
    if (kind < SpySabotageWorld) worldIndex = 0;
    World* const world = LiveWorldOf(opponent, worldIndex);
    // This check runs before anything changes, so a refused mission costs nothing and returns 0.
    if (!world || !SpyMissionPossible(player, kind, opponentId, worldIndex)) return 0;
    int32_t p = WorldSpyChance(world);
    // Integer division: on alert, a chance of 3 or less becomes 0 and the mission is refused
    // before any cash is taken.
    if (p != 0 && ListAt(mine->spyAlert, opponentId) != 0) p /= 4;
    if (p == 0) return 0;
    const int32_t cost = SpyMissionCost * spies;
    player->cash = std::max(0, player->cash - cost);
    ++Tally().spyMissions[kind];
    SpyRoll roll;
    RollSpies(player, spies, &roll, p, 0);
    // The same test as in RollSpies. Here it means that even a successful mission is blamed on the
    // player, since nobody else could have sent the spies.
    const bool known = GetRacesMet(mine) == 1 && GetPlayerIdLimit() == 3;
    bool attributed = false;
    // Run by the effects that the victim notices. The attributed flag is shared with the exposure
    // step further down, so one mission costs the player at most one incident and one loss of
    // trust.
    const auto scareAndAttribute = [&]() {
        world->sabotageMark = 1;
        if (known && !attributed) {
            Attribute(player, opponent);
            attributed = true;
        }
    };
    const int32_t s = roll.successes;
    char text[160];
    switch (kind) {
        case SpyStealResources:
            if (s > 0) {
                // The haul is at most a third of the victim's cash. With a cost of 200, a victim
                // with 900 loses the whole third, 300, because it is under twice the cost. A
                // victim with 9000 loses 400 plus a random part, up to 3000.
                const int32_t limit = opponent->cash / 3;
                const int32_t amount = limit <= 2 * cost ? limit : 2 * cost + Random(limit - 2 * cost + 1);
                const int32_t taken = std::min(amount, std::max(0, opponent->cash));
                opponent->cash -= taken;
                player->cash += taken;
                if (player->human) {
                    std::snprintf(text, sizeof text, "%s: Our spies steal $%d from %s!", CurrentDateText(), taken,
                                  PlayerRaceName(opponent, 1));
                    Post(text, ColourOf(opponent), world);
                } else if (opponent->human) {
                    std::snprintf(text, sizeof text, "%s: Spies steal $%d from %s!", CurrentDateText(), taken,
                                  world->GetName());
                    Post(text, UiColours[White], world);
                }
                scareAndAttribute();
            }
            break;
        case SpyArmPirates:
            if (s > 0) {
                // Each success is worth 5, so three spies getting through store 15. While the
                // entry is not 0, SpyMissionPossible refuses this kind for the opponent.
                if (int32_t* const arming = ListSlot(mine->pirateArming, opponentId)) *arming = 5 * s;
                if (player->human) {
                    std::snprintf(text, sizeof text, "%s: Our spies will help arm pirates in %s systems!",
                                  CurrentDateText(), PlayerRaceName(opponent, 0));
                    Post(text, ColourOf(opponent), nullptr);
                }
            }
            break;
        case SpyStealTech:
            // Stolen technology neither marks the world nor blames the player; only exposed spies
            // can do that for this kind.
            if (s > 0) SpyStealTechnology(player, opponent, s);
            break;
        case SpyInciteUnrest:
            if (s > 0) {
                // The change applies to the opponent as a player and not to the one world that
                // supplied the spy chance.
                ChangeTurmoil(opponent, -1000);
                if (player->human) {
                    std::snprintf(text, sizeof text, "%s: Our spies cause major unrest on %s worlds!", CurrentDateText(),
                                  PlayerRaceName(opponent, 0));
                    Post(text, ColourOf(opponent), world);
                } else if (opponent->human) {
                    std::snprintf(text, sizeof text, "%s: Enemy Spies cause major unrest on all our worlds!",
                                  CurrentDateText());
                    Post(text, UiColours[White], world);
                }
                scareAndAttribute();
            }
            break;
        case SpyEliminate:
            // The opponent is passed on only for the colour of the message; the spies removed are
            // those of every rival watching this player.
            if (s > 0) SpyEliminateSpies(player, opponent, s);
            break;
        case SpyStealArtifact:
            if (s > 0) {
                SpyStealArtifacts(player, opponent, s);
                scareAndAttribute();
            }
            break;
        case SpySabotageWorld:
            if (s > 0) {
                SpySabotageComponents(player, world, s);
                scareAndAttribute();
            }
            break;
        case SpySabotageShips:
            if (s > 0) {
                // Only the number of successes is noted here. No ship is harmed in this call, and
                // the entry blocks another such mission until it is cleared.
                if (int32_t* const pending = ListSlot(mine->sabotageSpies, opponentId)) *pending = s;
                scareAndAttribute();
            }
            break;
        default: break;
    }
    // A mission in which nobody succeeded, was caught or was exposed raises no alert. Otherwise
    // 120 is added each time, so two in a row reach 240, and any value other than 0 quarters the
    // chance of later missions. Arming pirates never raises it.
    const bool eventful = s > 0 || roll.caught > 0 || roll.exposed > 0;
    if (kind != SpyArmPirates && eventful)
        if (int32_t* const alert = ListSlot(mine->spyAlert, opponentId)) *alert += 120;
    // The failure message appears only when there is nothing else to report, so it does not come
    // together with news of lost spies.
    if (roll.noResult > 0 && !eventful && player->human) {
        std::snprintf(text, sizeof text, "%s: No success for our spies on %s!", CurrentDateText(), world->GetName());
        Post(text, ColourOf(opponent), world);
    }
    // Caught spies are lost without giving away their sender: the victim reads of unknown spies,
    // and neither trust nor incidents change.
    if (roll.caught > 0) {
        world->sabotageMark = 1;
        for (int32_t i = 0; i < roll.caught; ++i) RemoveSpy(mine, opponentId);
        const int32_t n = roll.caught;
        if (player->human) {
            if (n == 1) std::snprintf(text, sizeof text, "%s: 1 of our spies gets caught spying on %s!", CurrentDateText(), world->GetName());
            else std::snprintf(text, sizeof text, "%s: %d of our spies get caught spying on %s!", CurrentDateText(), n, world->GetName());
            Post(text, ColourOf(opponent), world);
        } else if (opponent->human) {
            if (n == 1) std::snprintf(text, sizeof text, "%s: 1 unknown spy gets caught spying on %s!", CurrentDateText(), world->GetName());
            else std::snprintf(text, sizeof text, "%s: %d unknown spies gets caught spying on %s!", CurrentDateText(), n, world->GetName());
            Post(text, UiColours[White], world);
        }
    }
    // Exposed spies are lost as well, but they name their sender. The blame is skipped if the
    // effect above has already placed it.
    if (roll.exposed > 0) {
        if (!attributed) {
            world->sabotageMark = 1;
            Attribute(player, opponent);
            attributed = true;
        }
        for (int32_t i = 0; i < roll.exposed; ++i) RemoveSpy(mine, opponentId);
        const int32_t x = roll.exposed;
        if (player->human) {
            if (x == 1) std::snprintf(text, sizeof text, "%s: 1 of our spies gets exposed on %s!", CurrentDateText(), world->GetName());
            else std::snprintf(text, sizeof text, "%s: %d of our spies get exposed on %s!", CurrentDateText(), x, world->GetName());
            Post(text, ColourOf(opponent), world);
        } else if (opponent->human) {
            if (x == 1)
                std::snprintf(text, sizeof text, "%s: 1 %s spy gets caught spying on %s!", CurrentDateText(),
                              PlayerRaceName(player, 0), world->GetName());
            else
                std::snprintf(text, sizeof text, "%s: %d %s spies gets caught spying on %s!", CurrentDateText(), x,
                              PlayerRaceName(player, 0), world->GetName());
            Post(text, UiColours[White], world);
        }
    }
    // Means that the mission was paid for and carried out, not that any spy succeeded.
    return 1;
}

void SpyStealTechnology(Player* player, Player* opponent, int32_t successes) {
    if (!player || !opponent || !player->research) return;
    std::vector<int32_t> candidates;
    for (int32_t t = 0; t < GetTechnologyCount() - 1; ++t)
        if (Stealable(player, opponent, t)) candidates.push_back(t);
    if (candidates.empty()) return;
    const auto count = static_cast<int32_t>(candidates.size());
    // Runs parallel to candidates, so that a technology already drawn is not stolen twice.
    std::vector<bool> taken(candidates.size(), false);
    int32_t n = std::min(successes, count);
    // Six repeated draws in a row end the search, and each fresh hit restores the six. With 3
    // candidates and 3 successes the last draw hits only one time in three, so fewer than n
    // technologies may be stolen.
    int32_t tries = 6;
    while (n > 0 && tries > 0) {
        const int32_t r = Random(count);
        if (taken[static_cast<size_t>(r)]) {
            --tries;
            continue;
        }
        taken[static_cast<size_t>(r)] = true;
        tries = 6;
        // Counted before the lookup, so a candidate that cannot be resolved still uses up a
        // success.
        --n;
        const Technology* const t = TechnologyByIndex(candidates[static_cast<size_t>(r)]);
        if (!t) continue;
        DiscoverTechnology(player->research.get(), t->code, 0, 1, 0);
        if (player->human) {
            char text[160];
            std::snprintf(text, sizeof text, "%s: Our spies steal %s from %s!", CurrentDateText(), t->name.c_str(),
                          PlayerRaceName(opponent, 1));
            Post(text, ColourOf(opponent), nullptr);
        }
    }
}

void SpyEliminateSpies(Player* player, Player* opponent, int32_t successes) {
    if (!player || !opponent) return;
    struct Spying {
        Player* other;
        int32_t spies;
    };
    // Holds the rivals in play that have spies on this player, with a working count for each that
    // falls as spies are removed.
    std::vector<Spying> listed;
    int32_t total = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const other = GetPlayer(id);
        if (!other || other == player || !InPlay(id)) continue;
        const int32_t n = SpiesOn(RelationsOf(other), player->id);
        if (n <= 0) continue;
        listed.push_back({other, n});
        total += n;
    }
    // Successes beyond the number of enemy spies are wasted: 5 successes against 3 spies remove 3.
    const int32_t m = std::min(successes, total);
    std::vector<int32_t> lost(static_cast<size_t>(GetPlayerIdLimit()), 0);
    for (int32_t i = 0; i < m && !listed.empty(); ++i) {
        // The draw is even among rivals, not among spies: a rival with 1 spy is hit as readily as
        // one with 9.
        const auto pick = static_cast<size_t>(Random(static_cast<int32_t>(listed.size())));
        Spying& entry = listed[pick];
        RemoveSpy(RelationsOf(entry.other), player->id);
        // Only human losses are counted, so the message loop below stays silent about computer
        // players.
        if (entry.other->human) ++lost[static_cast<size_t>(entry.other->id)];
        // A rival leaves the draw with its last spy. Erasing makes entry invalid, so this must
        // stay the last use of it in the loop.
        if (--entry.spies == 0) listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    char text[128];
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const int32_t n = lost[static_cast<size_t>(id)];
        if (n == 0) continue;
        if (n == 1) std::snprintf(text, sizeof text, "%s: 1 of our Spies was eliminated!", CurrentDateText());
        else std::snprintf(text, sizeof text, "%s: %d of our Spies were eliminated!", CurrentDateText(), n);
        Post(text, UiColours[White], nullptr);
    }
    if (m > 0 && player->human) {
        if (m == 1) std::snprintf(text, sizeof text, "%s: Our spies eliminate 1 enemy spy from our worlds!", CurrentDateText());
        else std::snprintf(text, sizeof text, "%s: Our spies eliminate %d enemy spies from our worlds!", CurrentDateText(), m);
        Post(text, ColourOf(opponent), nullptr);
    }
}

void SpyStealArtifacts(Player* player, Player* opponent, int32_t successes) {
    if (!player || !opponent) return;
    const int32_t a = UnitArtifactCount(opponent);
    if (a == 0) return;
    int32_t start = Random(a);
    const int32_t m = std::min(successes, a);
    for (int32_t i = 0; i < m; ++i) {
        int32_t position = start + i;
        // A place at or past the end of the shrinking list takes the first artifact.
        if (position >= UnitArtifactCount(opponent)) position = 0;
        // Cancels the growth of i, so the position stays put while the removal moves the next
        // artifact into it. With A B C D E and start 3, three thefts take D, then E, and then A,
        // because position 3 is past the end of the remaining three.
        if (start > 0) --start;
        // Read before the removal, which shifts the list and would put another artifact at this
        // position.
        const int32_t serial = (*opponent->artifacts)[static_cast<size_t>(position)];
        RemoveUnitArtifact(opponent, position);
        AddUnitArtifact(player, serial);
    }
    char text[128];
    if (player->human) {
        if (m == 1) std::snprintf(text, sizeof text, "%s: Our spies steal 1 artifact from %s!", CurrentDateText(), PlayerRaceName(opponent, 1));
        else std::snprintf(text, sizeof text, "%s: Our spies steal %d artifacts from %s!", CurrentDateText(), m, PlayerRaceName(opponent, 1));
        Post(text, ColourOf(player), nullptr);
    } else if (opponent->human) {
        std::snprintf(text, sizeof text, "%s: Spies steal %d of our artifacts!", CurrentDateText(), m);
        Post(text, UiColours[White], nullptr);
    }
}

void SpySabotageComponents(Player* player, World* world, int32_t successes) {
    if (!player || !world || !world->componentSet) return;
    // One component always stays, so a world with one or none is left alone and no message is
    // posted.
    const int32_t spare = InstalledCount(world) - 1;
    if (spare <= 0) return;
    // Each success destroys one component and luck may double that: 2 successes give 2 to 4, cut
    // to 3 on a world with 4 components.
    const int32_t n = std::min(successes + Random(successes + 1), spare);
    // The installed count is read anew in each round, since the range to draw from shrinks with
    // every removal.
    for (int32_t i = 0; i < n; ++i)
        RemoveComponent(world->componentSet.get(), Random(InstalledCount(world)), 0);
    const Player* const owner = GetPlayer(world->owner);
    char text[160];
    if (player->human) {
        if (n == 1) std::snprintf(text, sizeof text, "%s: Our spies destroy 1 component on %s!", CurrentDateText(), world->GetName());
        else std::snprintf(text, sizeof text, "%s: Our spies destroy %d components on %s!", CurrentDateText(), n, world->GetName());
        Post(text, ColourOf(player), world);
    } else if (owner && owner->human) {
        if (n == 1) std::snprintf(text, sizeof text, "%s: Spies destroy 1 component on %s!", CurrentDateText(), world->GetName());
        else std::snprintf(text, sizeof text, "%s: Spies destroy %d components on %s!", CurrentDateText(), n, world->GetName());
        Post(text, UiColours[White], world);
    }
}

namespace {

// Lists the owner's ships at the world that are standing still: stopped or holding position. A
// ship without a navigator counts as stopped. Ships with one or two components are passed over, so
// any ship in the list can lose at least two.
std::vector<SpaceObject*> SabotageTargets(const World* world) {
    std::vector<SpaceObject*> ships;
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    for (int32_t i = 0; i < PlayerStarshipCount(owner); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(owner, i);
        if (!IsLiveObject(ship) || GetPlanetBeneath(ship) != world || InstalledCount(ship) <= 2) continue;
        const int32_t order = ship->navigator ? ship->navigator->orderKind : NavOrderFullStop;
        if (order == NavOrderFullStop || order == NavOrderHoldPosition || order == NavOrderHoldPositionTimed)
            ships.push_back(ship);
    }
    return ships;
}

}  // namespace

// Uses the same list as the strike itself, so the two cannot disagree about which ships qualify.
int32_t WorldHasSabotageTargets(const World* world) { return SabotageTargets(world).empty() ? 0 : 1; }

int32_t SpySabotageStarship(Player* player, World* world, int32_t spies) {
    if (!player || !world) return 0;
    const std::vector<SpaceObject*> ships = SabotageTargets(world);
    // Nothing to hit still returns 1; 0 is kept for a missing player or world.
    if (ships.empty()) return 1;
    int32_t n = spies + Random(spies + 1);
    SpaceObject* const ship = ships[static_cast<size_t>(Random(static_cast<int32_t>(ships.size())))];
    // Capped so that one component remains. With 3 successes the draw gives 3 to 6, and a ship
    // with 5 components loses at most 4.
    n = std::min(n, InstalledCount(ship) - 1);
    for (int32_t i = 0; i < n; ++i) RemoveComponent(ship->componentSet.get(), Random(InstalledCount(ship)), 0);
    const Player* const owner = GetPlayer(ship->owner);
    char text[160];
    if (player->human) {
        std::snprintf(text, sizeof text, "%s: Our spies sabotage starship %s!", CurrentDateText(), ship->GetName());
        Post(text, ColourOf(player), ship);
    } else if (owner && owner->human) {
        std::snprintf(text, sizeof text, "%s: Spies sabotage our starship %s!", CurrentDateText(), ship->GetName());
        Post(text, UiColours[White], ship);
    }
    return 1;
}

// Returns the index of the world to strike, 0 for kinds that need no world, or -1 when the mission
// is not worth it. The wish to run it goes into weight, which is cleared first and may stay 0 even
// when the result is not negative, so a caller has to look at both.
int32_t AiChooseSpyMission(Player* player, int32_t opponentId, int32_t kind, int32_t* weight) {
    int32_t dummy = 0;
    int32_t& w = weight ? *weight : dummy;
    w = 0;
    if (!player || kind >= player->spyLevel) return 0;
    const Player* const opponent = GetPlayer(opponentId);
    if (!LiveWorldOf(opponent, 0)) return -1;
    const Relations* const mine = RelationsOf(player);
    const int32_t relation = GetRelation(mine, opponentId, 1);
    const bool hostile = relation < RelationNeutral;
    const bool atWar = relation == RelationAtWar;
    // Used below only as a yes or no. It is set when the computer skill tier is not 0 and this
    // player knows player 1, and player 1 either has an ally or is marked by its strength rank or
    // by assessment bits.
    int32_t leader = 0;
    const Player* const first = GetPlayer(1);
    if (ComputerSkillTier(0) != 0 && first && player->id != 1 && GetRelation(mine, 1, 0) != RelationUnknown) {
        leader = GetAllyId(RelationsOf(first));
        if (leader == 0 && (first->strengthRank != 0 || (ListAt(mine->assessment, 1) & 184) != 0)) leader = 1;
    }
    if (kind <= SpyStealArtifact) {
        if (!SpyMissionPossible(player, kind, opponentId, 0)) return -1;
        const int32_t cash = player->cash;
        bool ok = false;
        switch (kind) {
            case SpyStealResources:
                // With 3000 cash, both player 1 and the opponent must hold more than 6000. With
                // 5000, player 1 needs more than 8000 but the opponent more than 10000.
                ok = leader && first && (first->cash > 8000 || first->cash > 2 * cash) && opponent->cash > 2 * cash;
                if (ok) w = 1;
                break;
            case SpyArmPirates:
                ok = hostile && cash > 5000;
                if (ok) w = 3;
                break;
            case SpyStealTech:
                ok = hostile && cash > 4000 && (ListAt(mine->assessment, opponentId) & (8 | 16)) != 0;
                if (ok) w = 4;
                break;
            case SpyInciteUnrest: {
                const Relations* const theirs = RelationsOf(opponent);
                const int32_t theirAlly = GetAllyId(theirs);
                // Differing philosophies are tested first and give a weight of 1, or 2 if the
                // opponent has an ally. The second branch is reached only when that test fails and
                // gives 4 if the union candidate is the opponent or its ally.
                if (GetPhilosophy(mine) != GetPhilosophy(theirs) && cash > 5000) {
                    ok = true;
                    w = theirAlly ? 2 : 1;
                } else if (mine->unionCandidateId && cash > 6000 &&
                           (mine->unionCandidateId == opponentId || mine->unionCandidateId == theirAlly)) {
                    ok = true;
                    w = 4;
                }
                break;
            }
            case SpyEliminate:
                ok = cash > 7000;
                if (ok) w = 1;
                break;
            case SpyStealArtifact:
                ok = cash > 6000;
                if (ok) w = 3;
                break;
            default: break;
        }
        return ok ? 0 : -1;
    }
    // Only the two sabotage kinds go on from here, and only with more than 6000 cash.
    if ((kind != SpySabotageWorld && kind != SpySabotageShips) || player->cash <= 6000) return -1;
    int32_t best = -1;
    int32_t bestScore = 0;
    for (int32_t i = 0; i < PlayerWorldCount(opponent); ++i) {
        const World* const world = LiveWorldOf(opponent, i);
        // The first world is exempt from the seen test; the others count only if this player has
        // seen them.
        if (!world || (i > 0 && !WorldSeenBy(world, player->id))) continue;
        if (!SpyMissionPossible(player, kind, opponentId, i)) continue;
        const StarSystem* const system = GetStarSystem(world->GetStarIndex());
        const bool targeted = system && system->attackCount != 0;
        // The spy chance is the base for both kinds. For world sabotage, a chance of 30 with 5
        // components in a system under attack by a hostile player scores 45; for ships it stays
        // 30.
        int32_t score = WorldSpyChance(world);
        if (kind == SpySabotageWorld) score += InstalledCount(world) + (targeted && hostile ? 10 : 0);
        // The first possible world is taken whatever its score, and later ones must beat it, so
        // ties go to the lower index.
        if (best < 0 || score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best < 0) return -1;
    const StarSystem* const system = GetStarSystem(PlayerWorldObjectAt(opponent, best)->GetStarIndex());
    // Sabotage gets a weight only where the system has attacks against it. There, ships weigh one
    // more than the world: 10 against 9 at war, 6 against 5 when merely hostile.
    if (system && system->attackCount != 0) {
        if (kind == SpySabotageWorld) w = atWar ? 9 : hostile ? 5 : 0;
        else w = atWar ? 10 : hostile ? 6 : 0;
    }
    return best;
}

void RevealUnitToSpies(World* world) {
    if (!world) return;
    const int32_t owner = world->owner;
    const Player* const ownerPlayer = GetPlayer(owner);
    // Tier 0 switches off the unaided discovery below, tier 2 makes it certain once the other
    // conditions hold, and other tiers leave it to a roll under 60.
    const int32_t tier = ComputerSkillTier(0);
    const StarSystem* const system = GetStarSystem(world->GetStarIndex());
    for (int32_t p = 1; p < PlayerCount; ++p) {
        const Player* const watcher = GetPlayer(p);
        if (p == owner || !watcher) continue;
        const Relations* const mine = watcher->relations.get();
        // Any spy on the owner reveals the world without a roll, and the watcher's ally learns of
        // it too. The other route is then skipped for this watcher.
        if (SpiesOn(mine, owner) > 0) {
            WorldDiscoveredBy(world, p);
            if (const Player* const ally = AllyOf(mine)) WorldDiscoveredBy(world, ally->id);
            continue;
        }
        // A human's new worlds are noticed by the rivals that know where to look.
        if (ownerPlayer && ownerPlayer->human && PlayerWorldCount(ownerPlayer) > 1 && tier != 0 &&
            GetRelation(mine, owner, 0) != RelationUnknown && StarSystemKnownTo(system, p) &&
            (tier == 2 || RandomPercent() < 60))
            WorldDiscoveredBy(world, p);
    }
}
