#include "shell/random_events.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "engine/app.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/sound_table.h"

uint32_t RandomEventMask = 0;
uint8_t NoRandomEvents = 0;

namespace {
int8_t gRandomEvents = 1;
constexpr uint32_t AllKinds = (1u << RandomEventKinds) - 1;
}  // namespace

int32_t RandomEventsEnabled(int32_t value) {
    if (value != ReadOnlyArgument) gRandomEvents = static_cast<int8_t>(value);
    return gRandomEvents;
}

int32_t DrawRandomEventKind() {
    if ((RandomEventMask & AllKinds) == AllKinds) RandomEventMask = 0;
    int32_t free = 0;
    for (int32_t k = 0; k < RandomEventKinds; ++k)
        if (!(RandomEventMask & (1u << k))) ++free;
    int32_t j = Random(free);
    for (int32_t k = 0; k < RandomEventKinds; ++k) {
        if (RandomEventMask & (1u << k)) continue;
        if (j-- == 0) {
            RandomEventMask |= 1u << k;
            return k;
        }
    }
    return 0;
}

void ChooseRandomEvent() {
    // Strongest first; equal strengths keep the order of the ids. Strengths compare unsigned, so a
    // civilization deep in debt ranks as the strongest of all.
    std::vector<uint32_t> strengths;
    std::vector<int32_t> ids;
    int32_t total = 0;
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p) {
        const Player* const player = GetPlayer(p);
        if (!player) continue;
        const int32_t s = PlayerStrength(player);
        total += s;
        size_t at = 0;
        while (at < strengths.size() && strengths[at] >= static_cast<uint32_t>(s)) ++at;
        strengths.insert(strengths.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint32_t>(s));
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), p);
    }
    const int32_t count = static_cast<int32_t>(ids.size());
    const auto strength = [&](int32_t i) {
        return i < count ? static_cast<int32_t>(strengths[static_cast<size_t>(i)]) : 0;
    };

    // The walk stops at the second-to-last entry: the weakest is never picked for a misfortune.
    const int32_t r = Random(total < 0 ? 0 : total);
    int32_t sum = strength(0);
    int32_t i = 1;
    while (i < count - 1 && r >= sum) {
        sum += strength(i);
        ++i;
    }
    int32_t pick = i - 1;

    const int32_t kind = DrawRandomEventKind();
    if (kind >= FirstWindfallKind) pick = count - 1 - pick;
    const int32_t playerId = pick >= 0 && pick < count ? ids[static_cast<size_t>(pick)] : 0;

    // At the easiest tier the human is spared misfortunes and the others get no windfalls.
    if (ComputerSkillTier(0) == 0 && ((kind < FirstWindfallKind) == (playerId == 1))) return;
    ApplyRandomEvent(kind, playerId);
}

void ApplyRandomEvent(int32_t kind, int32_t playerId) {
    Player* const player = GetPlayer(playerId);
    if (!player) return;
    // The other kinds act on worlds, planets, starships or relations, which no player holds
    // yet: their conditions fail and nothing happens.
    const char* news = nullptr;
    switch (kind) {
        case 0:
            player->cash -= player->cash / 4;
            news = "%s: Stock market crash results in loss of 25%% cash reserves!";
            break;
        case 1:
            player->turmoil = std::min(player->turmoil + 300, 1000);
            news = "%s: Corruption increases unrest on all worlds by 30%%!";
            break;
        case 9:
            player->cash += 5000;
            news = "%s: Anonymous donor gives $5000 to your cause!";
            break;
        default: return;
    }
    if (playerId != HumanPlayerId) return;
    char text[128];
    std::snprintf(text, sizeof text, news, CurrentDateText());
    PlayGameSound(SoundMessage);
    QueueEventMessage(text, PlayerColour(playerId, -1), UiColours[Grey], 0, 1, nullptr);
}
