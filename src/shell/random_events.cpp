/*
 * Draws a random event, chooses the civilization it strikes and carries out its effect.
 * ChooseRandomEvent ranks the players by strength, picks one with a chance weighted by strength,
 * and takes a kind from DrawRandomEventKind, which uses RandomEventMask to avoid repeats. Kinds
 * below FirstWindfallKind are misfortunes aimed at the strong; the rest mirror the pick towards
 * the weak. ApplyRandomEvent then changes the player's cash, worlds, ships or relations and
 * reports to the human player. An event that finds no suitable target ends without effect or
 * message, yet its kind stays used.
 */
#include "shell/random_events.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "engine/app.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_combat.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "galaxy/world_economy.h"
#include "players/federation.h"
#include "players/player_colours.h"
#include "players/player_facts.h"
#include "players/player_names.h"
#include "players/relations.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/sound_table.h"

// Bit k is set once kind k has been drawn. The mask goes back to 0 when the bits of all kinds are
// set, so a kind does not return before the others have had their turn.
uint32_t RandomEventMask = 0;
uint8_t NoRandomEvents = 0;

namespace {
int8_t gRandomEvents = 1;
// One bit for each kind, from bit 0 up: 13 kinds would give 8191. The shift needs fewer than 32
// kinds.
constexpr uint32_t AllKinds = (1u << RandomEventKinds) - 1;
}  // namespace

// Reads and writes the switch in one call: ReadOnlyArgument leaves it alone, another value is
// stored as a signed byte. ChooseRandomEvent does not look at it, so the switch takes effect where
// a caller tests it.
int32_t RandomEventsEnabled(int32_t value) {
    if (value != ReadOnlyArgument) gRandomEvents = static_cast<int8_t>(value);
    return gRandomEvents;
}

int32_t DrawRandomEventKind() {
    // Emptying a full mask first guarantees at least one free kind for the draw below.
    if ((RandomEventMask & AllKinds) == AllKinds) RandomEventMask = 0;
    int32_t free = 0;
    for (int32_t k = 0; k < RandomEventKinds; ++k)
        if (!(RandomEventMask & (1u << k))) ++free;
    int32_t j = Random(free);
    for (int32_t k = 0; k < RandomEventKinds; ++k) {
        if (RandomEventMask & (1u << k)) continue;
        // Counts down over the free kinds only. With kinds 0 and 2 used and j = 1, kind 1 lowers j
        // to 0, kind 2 is skipped and kind 3 is taken.
        if (j-- == 0) {
            RandomEventMask |= 1u << k;
            return k;
        }
    }
    return 0;
}

void ChooseRandomEvent() {
    // Strongest first; equal strengths keep the order of the ids. Debts count as no strength, so
    // a civilization deep in debt never ranks strongest and the total never goes below 0.
    std::vector<int32_t> strengths;
    // Kept parallel to strengths: both get their insertion at the same position, so one index
    // serves for the two.
    std::vector<int32_t> ids;
    int32_t total = 0;
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p) {
        const Player* const player = GetPlayer(p);
        if (!player) continue;
        const int32_t s = std::max(PlayerStrength(player), 0);
        total += s;
        size_t at = 0;
        while (at < strengths.size() && strengths[at] >= s) ++at;
        strengths.insert(strengths.begin() + static_cast<std::ptrdiff_t>(at), s);
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), p);
    }
    const int32_t count = static_cast<int32_t>(ids.size());
    // Gives 0 past the end, which lets the walk start even when no player was found.
    const auto strength = [&](int32_t i) { return i < count ? strengths[static_cast<size_t>(i)] : 0; };

    // The walk stops at the second-to-last entry: the weakest is never picked for a misfortune.
    const int32_t r = Random(total);
    int32_t sum = strength(0);
    int32_t i = 1;
    // Strengths 50, 30 and 20 make a total of 100. A draw below 50 picks the first; from 50 on the
    // sum becomes 80 and the walk stops at the second, which so also takes the share of the
    // weakest. With two players the first is picked whatever the draw.
    while (i < count - 1 && r >= sum) {
        sum += strength(i);
        ++i;
    }
    int32_t pick = i - 1;

    const int32_t kind = DrawRandomEventKind();
    // Turns the ranking round for a windfall. Among three players pick 0 becomes 2 and pick 1
    // stays 1, so the weakest takes the strongest one's chance and the strongest gets nothing.
    if (kind >= FirstWindfallKind) pick = count - 1 - pick;
    // With no ranked player the pick is out of range and id 0 is passed on.
    const int32_t playerId = pick >= 0 && pick < count ? ids[static_cast<size_t>(pick)] : 0;

    // At the easiest tier the human is spared misfortunes and the others get no windfalls.
    if (ComputerSkillTier(0) == 0 && ((kind < FirstWindfallKind) == (playerId == 1))) return;
    ApplyRandomEvent(kind, playerId);
}

namespace {

bool LiveWorld(const World* w) { return w && w->lifeState >= LifeDisrupted; }

// Population x 100 / capacity; a world without room counts as empty.
int32_t Fill(const World* w) {
    // Whole percent, rounded down: 750 people with room for 1000 give 75, and an overcrowded world
    // gives more than 100.
    const int32_t capacity = w->PopulationCapacity();
    return capacity > 0 ? w->PopulationCount() * 100 / capacity : 0;
}

// A controlled system of one of the player's worlds, drawn as the rules say; for kind 4 only one
// other than the world's own, whose world is remembered.
StarSystem* PickControlledSystem(const Player* player, bool foreignOnly, World** worldOut, int32_t* starOut = nullptr) {
    // Each world offers one system drawn from its list. The first usable offer is taken, and a
    // later world gets to replace it half the time, so of three usable worlds the last has a
    // chance of 1/2 and the other two 1/4 each.
    StarSystem* picked = nullptr;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        World* const w = PlayerWorldObjectAt(player, i);
        if (!w || PtrListCount(&w->controlledStars) == 0) continue;
        if (picked && Random(2) != 0) continue;
        const int32_t k = Random(PtrListCount(&w->controlledStars));
        const int32_t star = static_cast<int32_t>(PtrListGetAt(&w->controlledStars, k));
        StarSystem* const system = GetStarSystem(star);
        // A world whose draw falls on its own star is passed over without a second draw, even if
        // it controls other systems.
        if (!system || (foreignOnly && star == w->GetStarIndex())) continue;
        picked = system;
        // Written together with the pick, so the world and star handed back belong to the system
        // returned.
        if (worldOut) *worldOut = w;
        if (starOut) *starOut = star;
    }
    return picked;
}

// The live bare planets of a system.
std::vector<Planet*> BarePlanets(StarSystem* system) {
    std::vector<Planet*> out;
    // A null system gives an empty list, so the result of PickControlledSystem can be passed in
    // unchecked.
    for (int32_t i = 0; system && i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (o && o->kindLetter == 'p' && o->IsCelestialBody() && IsLiveObject(o)) out.push_back(static_cast<Planet*>(o));
    }
    return out;
}

int32_t UnitCount(const Player* player, bool worlds) {
    return worlds ? PlayerWorldCount(player) : PlayerStarshipCount(player);
}

// The civilization a rebel unit joins: the least trusted, best provided neighbour that is not an
// ally; none when the rules leave the unit where it is.
Player* RebelReceiver(const Player* player, bool worlds) {
    if (!player->relations || GetRacesMet(player->relations.get()) == 0) return nullptr;
    Player* best = nullptr;
    int32_t bestScore = 100000;
    for (int32_t q = 1; q < GetPlayerIdLimit(); ++q) {
        Player* const other = GetPlayer(q);
        // The receiver must own a world because ApplyRandomEvent uses its first one as the base
        // that takes over the rebels.
        if (!other || other == player || PlayerWorldCount(other) == 0) continue;
        const int32_t relation = GetRelation(player->relations.get(), q, 0);
        if (relation == RelationUnknown || relation == RelationAlly) continue;
        // The lowest score wins. Trust of 40 and 5 units against the player's 8 give 120 - 300 =
        // -180, while 10 units would give 120 + 200 = 320. On equal scores the lower id stays.
        const int32_t score = 3 * TrustPercent(player->relations.get(), q) +
                              (UnitCount(other, worlds) - UnitCount(player, worlds)) * 100;
        if (score < bestScore) {
            bestScore = score;
            best = other;
        }
    }
    if (!best) return nullptr;
    const int32_t u = UnitCount(player, worlds);
    const int32_t v = UnitCount(best, worlds);
    // The player must have at least 3 units and more than the receiver; at the two lowest skill
    // tiers the lead must be 2. With 5 against 4 the rebellion happens at tier 2 but not at tier
    // 1.
    if (u <= 2 || u <= v || (ComputerSkillTier(0) <= 1 && u <= v + 1)) return nullptr;
    return best;
}

}  // namespace

void ApplyRandomEvent(int32_t kind, int32_t playerId) {
    Player* const player = GetPlayer(playerId);
    if (!player) return;
    char text[256] = {};
    // The victim is the one told, unless a rebellion brings the unit to the human player.
    int32_t reportTo = playerId;
    const char* const date = CurrentDateText();
    switch (kind) {
        case 0:
            player->cash -= player->cash / 4;
            std::snprintf(text, sizeof text, "%s: Stock market crash results in loss of 25%% cash reserves!", date);
            break;
        case 1:
            // Turmoil runs in tenths of a percent here, so 300 is the 30% of the message. The cap
            // holds it at 1000: 850 becomes 1000, not 1150.
            player->turmoil = std::min(player->turmoil + 300, 1000);
            std::snprintf(text, sizeof text, "%s: Corruption increases unrest on all worlds by 30%%!", date);
            break;
        case 2: {
            World* hit = nullptr;
            int32_t fill = 0;
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
                World* const w = PlayerWorldObjectAt(player, i);
                if (!LiveWorld(w)) continue;
                const int32_t f = Fill(w);
                // Looks for the fullest live world; a coin decides between equals.
                if (f > fill || (f == fill && Random(2) == 0)) {
                    fill = f;
                    hit = w;
                }
            }
            // Rounded down, so a world of 3 people loses nothing (90 / 100) and the event is
            // dropped without a message, while 4 people lose 1.
            const int32_t loss = hit ? hit->PopulationCount() * 30 / 100 : 0;
            if (loss == 0) return;
            PersonnelRemoveRoundRobin(&hit->population, loss);
            std::snprintf(text, sizeof text, "%s: Earthquake hits %s, 30%% pop loss!", date, hit->GetName());
            break;
        }
        case 3: {
            int32_t lost = 0;
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
                if (World* const w = PlayerWorldObjectAt(player, i); LiveWorld(w)) {
                    // Rounded down world by world: 4 people lose none, 5 lose 1. Unless at least
                    // one world loses somebody, no plague is reported.
                    const int32_t n = w->PopulationCount() * 20 / 100;
                    if (n > 0) {
                        PersonnelRemoveRoundRobin(&w->population, n);
                        lost += n;
                    }
                }
            if (lost == 0) return;
            std::snprintf(text, sizeof text, "%s: Plague hits all your worlds, 20%% population loss!", date);
            break;
        }
        case 4: {
            World* world = nullptr;
            int32_t star = -1;
            // Asks for foreign systems only, so a world does not lose the system it lies in.
            StarSystem* const system = PickControlledSystem(player, true, &world, &star);
            if (!system || !world) return;
            std::snprintf(text, sizeof text, "%s: Pirates destroy %s freighter route!", date, StarSystemName(system));
            WorldReleaseStarSystem(world, star, nullptr);
            break;
        }
        // Both kinds look at the bare planets of one controlled system. Kind 5 wants the highest
        // yearly value above 0, kind 11 the lowest below 100; the strict comparison keeps the
        // first of equals. The value is then replaced by a fixed number, not scaled.
        case 5:
        case 11: {
            Planet* best = nullptr;
            for (Planet* planet : BarePlanets(PickControlledSystem(player, false, nullptr))) {
                const int32_t value = planet->Record().yearlyValue;
                if (kind == 5 ? value > (best ? best->Record().yearlyValue : 0)
                              : value < 100 && (!best || value < best->Record().yearlyValue))
                    best = planet;
            }
            if (!best) return;
            best->Record().yearlyValue = kind == 5 ? 1 : 24;
            std::snprintf(text, sizeof text,
                          kind == 5 ? "%s: Resources severely depleted on %s!"
                                    : "%s: New mineral reserves found on resource planet %s!",
                          date, best->GetName());
            break;
        }
        case 6: {
            if (!player->relations || GetRacesMet(player->relations.get()) == 0) return;
            for (int32_t q = 1; q < GetPlayerIdLimit(); ++q) {
                Player* const other = GetPlayer(q);
                if (!other || other == player || !other->relations ||
                    GetRelation(player->relations.get(), q, 0) == RelationUnknown)
                    continue;
                // Lowers the trust that the others hold in this player, so the change goes into
                // their relations and not into the player's own. Civilizations the player has not
                // met are passed over.
                TrustChange(other->relations.get(), playerId, -240);
            }
            std::snprintf(text, sizeof text, "%s: Diplomatic blunder causes a 20%% decrease in your trustworthiness!",
                          date);
            break;
        }
        case 7:
        case 8: {
            const bool worlds = kind == 7;
            Player* const receiver = RebelReceiver(player, worlds);
            if (!receiver) return;
            const int32_t u = UnitCount(player, worlds);
            // Skips entry 0, so the first world or ship does not rebel: with 4 units the draw
            // gives 1 to 3. RebelReceiver has made sure of at least 3 units, which keeps the
            // argument of Random positive.
            const int32_t at = 1 + Random(u - 1);
            SpaceObject* const unit = worlds ? PlayerWorldAt(player, at) : PlayerStarshipAt(player, at);
            World* const base = PlayerWorldObjectAt(receiver, 0);
            if (!unit || !IsLiveObject(unit) || !base) return;
            if (!worlds) {
                const SpaceObject* const below = GetPlanetBeneath(unit);
                const World* const dockWorld =
                    below && (below->kindFlags & KindWorld) ? static_cast<const World*>(below) : nullptr;
                // A ship lying in the spacedock of the world beneath it does not rebel, and the
                // event ends there.
                if (dockWorld && dockWorld->spacedock && SpacedockHasShip(dockWorld->spacedock, unit)) return;
            }
            // The rebels fight with everyone aboard.
            Personnel troops{};
            // Written before the takeover, while the unit still belongs to the old owner.
            std::snprintf(text, sizeof text, "%s: %s rebels and joins %s!", date, unit->GetName(),
                          PlayerRaceName(receiver, 1));
            if (worlds) {
                World* const rebel = static_cast<World*>(unit);
                // A local copy of the whole population serves as the invading force, so the call
                // gets a record separate from the world's own.
                troops = rebel->population;
                InvadeWorld(rebel, base, &troops, 1, 1);
            } else {
                if (Starship* const ship = AsStarship(unit)) troops = StarshipCrewRecord(ship);
                CaptureUnit(unit, base, &troops, 1);
            }
            RevealSystemsOfPlayer(player, receiver->id, 0);
            // A human who gains the unit is told as well as one who loses it; a rebellion between
            // two computer players goes unreported.
            if (receiver->id == HumanPlayerId) reportTo = receiver->id;
            break;
        }
        case 9:
            player->cash += 5000;
            std::snprintf(text, sizeof text, "%s: Anonymous donor gives $5000 to your cause!", date);
            break;
        case 10: {
            World* best = nullptr;
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
                World* const w = PlayerWorldObjectAt(player, i);
                // Full worlds are left out, so the boom goes to the emptiest world with a fill
                // below 100.
                if (!w || (w->lifeState != LifeDisrupted && w->lifeState != LifeNormal) || Fill(w) >= 100) continue;
                if (!best || Fill(w) < Fill(best)) best = w;
            }
            if (!best) return;
            PersonnelAdd(&best->population, 4, 1000);
            std::snprintf(text, sizeof text, "%s: Population boom on %s!", date, best->GetName());
            break;
        }
        case 12: {
            World* best = nullptr;
            for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
                World* const w = PlayerWorldObjectAt(player, i);
                if (w && (!best || w->Record().yearlyValue < best->Record().yearlyValue)) best = w;
            }
            // The poorest world was found first, so if even that one yields 100 or more no world
            // qualifies and the event ends.
            if (!best || best->Record().yearlyValue >= 100) return;
            best->Record().yearlyValue = 24;
            std::snprintf(text, sizeof text, "%s: New mineral reserves found on %s world!", date, best->GetName());
            break;
        }
        default: return;
    }
    // Computer players feel the effect without a message. Cases without a target have returned
    // earlier, so a line is queued only for an event that took place.
    if (reportTo != HumanPlayerId) return;
    PlayGameSound(SoundMessage);
    QueueEventMessage(text, PlayerColour(reportTo, -1), UiColours[Grey], 0, 1, nullptr);
}
