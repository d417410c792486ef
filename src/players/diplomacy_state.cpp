/*
 * Keeps per-opponent entries in a player's Relations and draws a player's badge on a button. The
 * entries sit in byte lists indexed by opponent id that grow on the first store, so a reader goes
 * through EntryOf and gets a fallback for an id not stored yet. The badge gathers races from the
 * player's worlds, measures their portraits to centre the row, and checks the federation bit
 * toward the other side of the comparison.
 */
#include "players/diplomacy_state.h"

#include <cstdio>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/rl_sprite.h"
#include "galaxy/race_names.h"
#include "galaxy/space_object.h"
#include "players/player_colours.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/game.h"
#include "ui/button.h"

int32_t SelectedOpponentId = 0;

namespace {

template <class T>
T EntryOf(const std::vector<T>& list, int32_t opp, T fallback) {
    return opp >= 0 && static_cast<size_t>(opp) < list.size() ? list[static_cast<size_t>(opp)] : fallback;
}

// Drops a negative opponent or an unknown kind without touching the list. Entries created by
// growing are 0, which is a valid kind and also what readers get for a missing entry.
void StoreKind(std::vector<uint8_t>& list, int32_t opp, int32_t kind) {
    if (opp < 0 || kind < 0 || kind >= DealTermKinds) return;
    if (static_cast<size_t>(opp) >= list.size()) list.resize(static_cast<size_t>(opp) + 1, 0);
    list[static_cast<size_t>(opp)] = static_cast<uint8_t>(kind);
}

}  // namespace

int8_t IncomingCallsBlocked(Relations* relations, int32_t opp, int32_t value) {
    if (!relations || opp < 0) return 0;
    std::vector<uint8_t>& list = relations->callsBlocked;
    // A store falls through to the read below, so the caller gets back what was kept. The result
    // is signed: storing 200 returns -56.
    if (value != -99) {
        if (static_cast<size_t>(opp) >= list.size()) list.resize(static_cast<size_t>(opp) + 1, 0);
        list[static_cast<size_t>(opp)] = static_cast<uint8_t>(value & 255);
    }
    return static_cast<int8_t>(EntryOf<uint8_t>(list, opp, 0));
}

void DrawPlayerBadge(Button* button) {
    if (!button) return;
    const int32_t id = static_cast<int32_t>(button->userValue);
    if (id == 0 || !GetPlayer(id) || !CheckPlayerAlive(id)) return;
    const Player* const player = GetPlayer(id);
    const Rect& r = button->rect;

    // Distinct races in first-seen order.
    int32_t races[RaceCount];
    int32_t raceCount = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        const SpaceObject* const world = PlayerWorldAt(player, i);
        if (!world || !IsStateNormal(world)) continue;
        const int32_t race = world->portrait;
        bool seen = false;
        for (int32_t k = 0; k < raceCount; ++k) seen = seen || races[k] == race;
        if (!seen && raceCount < RaceCount) races[raceCount++] = race;
    }
    const RLSprite* faces[RaceCount] = {};
    int32_t total = 0;
    for (int32_t k = 0; k < raceCount; ++k) {
        faces[k] = GetSmallFaceSprite(races[k]);
        // Sprite boxes include both edges, hence the + 1: x0 = 2 and x1 = 21 make 20 pixels.
        if (faces[k]) total += faces[k]->box.x1 - faces[k]->box.x0 + 1;
    }
    // Two pixels go between neighbours: three faces of 20 pixels make 64, so the row starts 32
    // left of the centre.
    if (raceCount > 1) total += 2 * (raceCount - 1);
    int32_t x = (r.x0 + r.x1) / 2 - total / 2;
    const int32_t y = r.y0 + 53;
    for (int32_t k = 0; k < raceCount; ++k) {
        const RLSprite* const face = faces[k];
        if (!face) continue;
        const int32_t width = face->box.x1 - face->box.x0 + 1;
        // The box origin is subtracted so that the face's own left and top edges land on x and y.
        DrawSprite(FrameBuffer, x - face->box.x0, y - face->box.y0, face, 0);
        x += width + 2;
    }

    // The human's badge looks toward the selected opponent, and any other badge toward the human.
    const int32_t other = id == HumanPlayerId ? SelectedOpponentId : HumanPlayerId;
    if (other > 0 && HasFederationBit(player->relations.get(), other)) {
        const Rect box = {r.x0 + 3, r.y0, r.x1, r.y0 + 14};
        DrawString(&box, PlayerColour(id, -1), 2, 2, "Fed Law", 1);
    }
}

void SetDemandKind(Relations* relations, int32_t opp, int32_t kind) {
    if (relations) StoreKind(relations->demandKind, opp, kind);
}

void SetRequestKind(Relations* relations, int32_t opp, int32_t kind) {
    if (relations) StoreKind(relations->requestKind, opp, kind);
}

int32_t DemandKindFor(const Relations* relations, int32_t opp) {
    return relations ? EntryOf<uint8_t>(relations->demandKind, opp, 0) : 0;
}

int32_t RequestKindFor(const Relations* relations, int32_t opp) {
    return relations ? EntryOf<uint8_t>(relations->requestKind, opp, 0) : 0;
}
