#include "players/proposals.h"

#include <cstdio>

#include "galaxy/stars.h"
#include "players/gifts.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "players/trade_lists.h"
#include "technology/technology.h"

namespace {

constexpr int32_t DemandCash = 1000;

uint8_t KindToward(const std::vector<uint8_t>& kinds, int32_t opp) {
    return opp >= 0 && static_cast<size_t>(opp) < kinds.size() ? kinds[static_cast<size_t>(opp)] : 0;
}

// request selects the "the ..." forms of the system and the cut of the technology text.
const char* DealText(Relations* relations, int32_t opp, int32_t kind, bool request, char* buffer, size_t size,
                     int32_t* outAvailable) {
    if (outAvailable) *outAvailable = 0;
    buffer[0] = 0;
    Player* const other = GetPlayer(opp);
    if (!relations || !other) return buffer;
    const bool met = GetRelation(relations, opp, 0) != RelationUnknown;
    bool available = false;
    switch (kind) {
        case 0:
            std::snprintf(buffer, size, "$%d", DemandCash);
            available = met && other->cash > DemandCash;
            break;
        case 1: {
            const Technology* const tech = WantedTech(relations, opp);
            if (tech) std::snprintf(buffer, size, "%s", tech->name.c_str());
            else std::snprintf(buffer, size, "the knowledge of ...");
            available = met && tech;
            break;
        }
        case 2: {
            const Star* const star = WantedStarSystem(relations, opp);
            const char* const name = star ? star->GetName() : "...";
            std::snprintf(buffer, size, request ? "the %s System" : "%s System", name);
            available = met && star;
            break;
        }
        default:
            break;
    }
    if (outAvailable) *outAvailable = available ? 1 : 0;
    return buffer;
}

// opp hands the owner the item of the kind, when there is one.
void HandOver(Relations* relations, int32_t opp, int32_t kind) {
    Player* const other = GetPlayer(opp);
    const int32_t self = relations->ownerId;
    switch (kind) {
        case 0:
            GiveCash(other, self, DemandCash, 0);
            break;
        case 1:
            if (const Technology* const tech = WantedTech(relations, opp)) GiveTechnology(other, self, tech->code, 0, 0);
            break;
        case 2:
            if (const Star* const star = WantedStarSystem(relations, opp))
                GiveStarSystem(other, self, star->GetStarIndex(), 0, 0);
            break;
        default:
            break;
    }
}

}  // namespace

const char* DemandText(Relations* relations, int32_t opp, int32_t* outAvailable) {
    static char text[128];
    return DealText(relations, opp, relations ? KindToward(relations->demandKind, opp) : 3, false, text, sizeof text,
                    outAvailable);
}

const char* RequestText(Relations* relations, int32_t opp, int32_t* outAvailable) {
    static char text[128];
    return DealText(relations, opp, relations ? KindToward(relations->requestKind, opp) : 3, true, text, sizeof text,
                    outAvailable);
}

void ApplyDemand(Relations* relations, int32_t opp) {
    Player* const other = GetPlayer(opp);
    if (!relations || !other) return;
    HandOver(relations, opp, KindToward(relations->demandKind, opp));
    if (other->relations) TrustChange(other->relations.get(), relations->ownerId, -360);
    if (GetRelation(relations, opp, 0) == RelationAtWar) {
        EndWar(relations, opp, relations->ownerId, opp, 0);
        return;
    }
    if (SetHostility(relations, opp, -99)) SetHostility(relations, opp, 0);
    if (opp >= 0 && static_cast<size_t>(opp) < relations->affronts.size()) relations->affronts[static_cast<size_t>(opp)] = 0;
}

void ApplyRequest(Relations* relations, int32_t opp) {
    if (!relations || !GetPlayer(opp)) return;
    HandOver(relations, opp, KindToward(relations->requestKind, opp));
}
