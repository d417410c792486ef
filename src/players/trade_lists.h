// What each civilization could trade with every opponent: its star systems the opponent could take
// over, the opponent's systems it could want, the technologies either side lacks, the computer's
// recommendation for each and the selections deals use; and what a swap of two systems or two
// technologies is worth in cash. Diplomacy, gifts and the deal popups read these.
#pragma once
#include <cstdint>

class Player;
class Star;
class World;
struct Relations;
struct Technology;

// Systems are star index + 1 in these lists; 0 out of range or without a list.
void AddOfferableSystem(Relations* relations, int32_t opp, int32_t starPlusOne);
void AddWantedSystem(Relations* relations, int32_t opp, int32_t starPlusOne);
void ClearOfferableSystems(Relations* relations, int32_t opp);
void ClearWantedSystems(Relations* relations, int32_t opp);
int32_t OfferableSystemAt(const Relations* relations, int32_t opp, int32_t i);
int32_t WantedSystemAt(const Relations* relations, int32_t opp, int32_t i);
int32_t OfferableSystemCount(const Relations* relations, int32_t opp);
int32_t WantedSystemCount(const Relations* relations, int32_t opp);

// The player's normal world nearest the star (the first of equal distances); its distance through
// outDistance, 0 without one (0 also means the world is in that system).
World* NearestNormalWorld(int32_t playerId, int32_t star, int32_t* outDistance);

// Brings the lists up to date: the technology lists toward an opponent when either side's count
// of known items moved, the system lists once per change of GalaxyChangeCount.
void RefreshTradeLists(Relations* relations);
void RebuildOfferableSystems(Relations* relations);
void RebuildWantedSystems(Relations* relations, int32_t opp, int32_t ownerSystemCount);
void RebuildTechLists(Relations* relations, int32_t opp);

void SetOfferedSystem(Relations* relations, int32_t opp, int32_t starPlusOne);
void SetWantedSystem(Relations* relations, int32_t opp, int32_t starPlusOne);
void ClearOfferedSystem(Relations* relations, int32_t opp);
void ClearWantedSystem(Relations* relations, int32_t opp);
// The Star of the selected system while it is still the owner's (the opponent's for the wanted
// one) and has no world of its own; otherwise the selection is cleared and none returned.
Star* OfferedStarSystem(Relations* relations, int32_t opp);
Star* WantedStarSystem(Relations* relations, int32_t opp);
const Technology* OfferedTech(const Relations* relations, int32_t opp);
const Technology* WantedTech(const Relations* relations, int32_t opp);
// 1 the owner knows it and opp does not, -1 the other way round, else 0.
int32_t TechStanding(const Relations* relations, int32_t opp, int32_t techIndex);
int32_t TechStandingByCode(const Relations* relations, int32_t opp, const char* code);
// None clears; a technology is kept only when the standing allows it (1 offered, -1 wanted).
void SelectOfferedTech(Relations* relations, int32_t opp, const Technology* tech);
void SelectWantedTech(Relations* relations, int32_t opp, const Technology* tech);
// Bit 1 takes the recommended offer, bit 2 the recommended want.
void ApplyTechRecommendations(Relations* relations, int32_t opp, int32_t which);
void ApplySystemRecommendations(Relations* relations, int32_t opp, int32_t which);

// The cash that balances a swap as player X sees player Y: the received value less the given,
// weighted by how X regards Y; twice as much when only one side is given.
int32_t StarSystemTradeValue(const Star* given, const Star* received, int32_t playerX, int32_t playerY);
int32_t TechTradeValue(const Technology* given, const Technology* received, int32_t playerX, int32_t playerY);
