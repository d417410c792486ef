/*
 * Acts as the commander of a world: it plans what the world builds, answers threats, speaks to
 * other players and winds the world up when it is lost. Planning runs from ChooseWorldImprovement,
 * which leaves an item code in the world's pendingItem, through PlanRefit, which fills the plan
 * lists, to the production queue, which is handed one entry at a time when it is empty. The
 * world's servedUnit says for whom it is building, and nextPlanningDate limits how often a new
 * plan is started. Computer-run worlds follow skill tiers, while a human's worlds act only as far
 * as the owner's automation settings or a colony order allow.
 */
#include "command/world_governor.h"

#include <cstdio>
#include <cstring>

#include "combat/attack_rules.h"
#include "command/energy_tactics.h"
#include "command/mission_targets.h"
#include "command/refit_planner.h"
#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/debris.h"
#include "galaxy/build_queue.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/hail_state.h"
#include "players/player_survival.h"
#include "players/player_technology.h"
#include "players/player_update.h"
#include "players/world_builds.h"
#include "players/relations.h"
#include "shell/game_options.h"
#include "galaxy/starship_crew.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t SoundWorldDestroyed = 46;  // "explode"
// Replacement bits of protection, weapons, generators and computers, and their repair bits.
constexpr uint32_t ReplacementRequests = 0x28A;
// The replacement mask shifted down by one bit: 0x28A >> 1 is 0x145, so each repair bit sits
// directly below its replacement bit.
constexpr uint32_t RepairRequests = 0x145;
// Copied over the commander's refit profile before each plan. Byte 10 also steers which components
// may give way in MakeRoomForQueueHead.
constexpr uint8_t WorldProfile[RefitProfileBytes] = {0, 3, 6, 6, 3, 3, 0, 1, 1, 1, 1, 0};

// AutoPlay hands a human's worlds to the computer rules as well. The owner must not be null.
bool ComputerRun(const Player* owner) { return AutoPlay || !owner->human; }

// Removal codes are not paired by index with the other lists and are used up separately, so their
// head must stay when a plan entry is finished.
void RemovePlanHead(Commander& c) {
    for (PtrList& list : c.targets)
        if (&list != &c.targets[CommanderRemovalCodes]) PtrListRemoveAt(&list, 0);
    ByteArrayRemoveAt(&c.planOperations, 0);
}

// The component's index comes from its position in the array and is used at once, since scrapping
// may shift the rest. A null code or a code that is not installed changes nothing.
void ScrapWorst(World* world, const char* code) {
    ComponentSet* const set = world->componentSet.get();
    Component* const worst = set && code ? FindComponentByCode(set, code, 1) : nullptr;
    if (worst) ScrapComponent(world, static_cast<int32_t>(worst - set->components.data()), nullptr);
}

// Components give way while the queue's first item does not fit; stops when none can.
void MakeRoomForQueueHead(World* world, int32_t profileBits, int32_t tries) {
    ComponentSet* const set = world->componentSet.get();
    const TechnologyItem* const head = world->productionQueue.count > 0
                                           ? TechnologyItemByIndex(world->productionQueue.entries[0].item)
                                           : nullptr;
    // The remaining need is asked again before each try, so components stop giving way as soon as
    // the item fits. The try count bounds the loop.
    for (int32_t n = 0; n < tries && head && set && QueueHeadRemaining(world) != 0; ++n)
        if (!RefitUnitComponent(set, head->Code(), nullptr, profileBits, 0)) return;
}

void ReleaseReservation(World* world) {
    world->servedUnit = nullptr;
    ProductionQueueEmptyNews(world, nullptr, 0);
}

// The best item of a kind the owner can build, or none when it knows none of that kind.
const TechnologyItem* BestItemOfKind(const Player* owner, const char* code) {
    int32_t found = 0;
    const char* const best = BestTechOfKind(owner, code, &found);
    return found && best ? FindTechnologyItem(best) : nullptr;
}

// The separate flag remembers a failed search too, so a missing item is not looked up on each
// call. A slot must be used with one code only.
const TechnologyItem* KeptItem(const TechnologyItem*& slot, bool& looked, const char* code) {
    if (!looked) {
        slot = FindTechnologyItem(code);
        looked = true;
    }
    return slot;
}

int32_t ItemCost(const TechnologyItem* item) { return item ? item->Cost() : 0; }

bool OwnerKnows(const Player* owner, const TechnologyItem* item) {
    return item && owner->research && KnowsTechnologyItem(owner->research.get(), item->serial);
}

// Matches four-letter codes ending in Fa, such as SMFa and NaFa. The length is tested first, which
// keeps the two index reads inside the string.
bool IsFacilityCode(const char* code) {
    return std::strlen(code) == 4 && code[2] == 'F' && code[3] == 'a';
}

// Matches four-letter codes ending in Wo, such as FuWo, AmWo and SiWo.
bool IsAgeLaboratoryCode(const char* code) {
    return std::strlen(code) == 4 && code[2] == 'W' && code[3] == 'o';
}

}  // namespace

int32_t WorldPopulationPercent(const World* world) {
    const int32_t capacity = world ? world->PopulationCapacity() : 0;
    // A world without room for people is empty, not divided by nothing.
    return capacity > 0 ? world->PopulationCount() * 100 / capacity : 0;
}

// Applies to a human's worlds outside AutoPlay. The order of the tests matters: a code is first
// sorted by which automation setting governs it, and saturation is checked before the general
// setting.
void DropUnwantedBuildOrder(World* world) {
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (AutoPlay || !owner || !owner->human || !world->pendingItem) return;
    const char* const code = world->pendingItem;
    const auto is = [code](const char* name) { return std::strcmp(code, name) == 0; };
    bool keep;
    if (is("Rout") || is("Fed") || IsAgeLaboratoryCode(code)) {
        keep = HasAutomation(owner, 2) != 0;
    } else if (!is("Terr") && !is("Lab") && !is("ReCe") && !is("JuGa") && !IsFacilityCode(code)) {
        // A code outside the listed ones is kept only if it is a colony item, whatever the
        // automation settings are.
        keep = IsCategory(FindTechnologyItem(code), "Colony");
    } else if ((is("Lab") || is("ReCe")) && HasEnoughResearchCenters(world)) {
        keep = false;
    } else if (IsFacilityCode(code) && HasEnoughRichesFacilities(world)) {
        // Every facility is measured against the money buildings, as the game always has.
        keep = false;
    } else {
        // Reached by Terr and JuGa, and by laboratories and facilities the world does not yet have
        // enough of.
        keep = HasAutomation(owner, 16) != 0;
    }
    if (!keep) world->pendingItem = nullptr;
}

// The result is used as a one-in-N chance: tier 1 gives 10, or 7 with the research advantage; tier
// 2 gives 5 or 2. Tiers must stay below 3, where the result would no longer be positive.
int32_t ResearchCheckOdds(int32_t tier, int32_t advantage) {
    return (3 - tier) * 5 - (advantage == AdvantageResearch ? 3 : 0);
}

// The choice is delivered through the world's pendingItem. A return of 1 means only that planning
// may go on, even if nothing was chosen; 0 stops the caller and comes from the idle roll of a tier
// 0 computer player.
int32_t ChooseWorldImprovement(World* world, int32_t inContact, int32_t labReady) {
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner) return 1;
    const bool computer = ComputerRun(owner);
    const int32_t tier = ComputerSkillTier(0);
    if (computer && tier == 0 && !world->pendingItem && RandomPercent() < 50) return 0;
    ComponentSet* const set = world->componentSet.get();
    const Relations* const relations = owner->relations.get();
    // Five components make a world developed. A smaller one passes on a 1 in 600 roll, and for a
    // computer player only while it has met no other race.
    bool developed = set && GetComponentCount(set) >= 5;
    if (!developed) {
        if (!computer) developed = Random(600) == 0;
        else developed = Random(600) == 0 && relations && GetRacesMet(relations) == 0;
    }
    // The percentage is rounded down, so a human's world needs at least 51 percent and a
    // computer's at least 41.
    const bool populated = WorldPopulationPercent(world) > (computer ? 40 : 50);
    // While the owner saves for the ally action, all orders below are held back except the money
    // building.
    const bool saving = AllyFederationReady(owner) && !CanAffordAllyAction(owner);
    if (world->pendingItem || world->productionQueue.count > 0 || !populated || !(labReady || developed) || inContact)
        return 1;
    const bool autoLabs = computer || HasAutomation(owner, 2);
    const bool autoImprove = computer || HasAutomation(owner, 16);
    // Keeps a reserve of 200: with 1000 in cash, an item checked against this must cost less than
    // 800.
    const int32_t spare = owner->cash - 200;
    const TechnologyItem* const lab = BestItemOfKind(owner, "Lab");
    const TechnologyItem* const riches = BestItemOfKind(owner, "SMFa");
    const TechnologyItem* const production = BestItemOfKind(owner, "NaFa");
    const int32_t researchCount = set ? set->research : 0;
    const int32_t richesCount = set ? set->riches : 0;
    const int32_t productionCount = set ? set->production : 0;
    const int32_t facilities = researchCount + richesCount + productionCount;
    // Facilities are weighed at the size of the best type available now, whatever was actually
    // installed. Two laboratories of size 2 and one production facility of size 1 weigh 5, which
    // still passes the limit of 6.
    int32_t weight = 0;
    if (productionCount && production) weight += productionCount * production->Size();
    if (researchCount && lab) weight += researchCount * lab->Size();
    if (richesCount && riches) weight += richesCount * riches->Size();
    // A world without facilities counts as having room even when no space is free.
    const bool room = (set && GetFreeSpace(set) != 0) || facilities == 0;
    const int32_t personality = relations && tier != 0 ? PersonalityTrait(relations, -1) : 0;
    bool researchLean = (personality & 0x18) != 0;
    bool moneyLean = (personality & 0x25) != 0;
    const Player* const first = GetPlayer(1);
    if (!moneyLean && computer && Random(10) == 0 && first) {
        const int32_t margin = tier == 1 ? 10000 : tier == 2 ? 7500 : 15000;
        // The owner is measured against player 1. At tier 2, with 20000 in player 1's hands, the
        // owner leans towards money below 12500.
        moneyLean = owner->cash < first->cash - margin;
    }
    const int32_t researchOdds = ResearchCheckOdds(tier, owner->advantage);
    if (!researchLean && computer && tier != 0 && Random(researchOdds) == 0)
        researchLean = first && GetResearchCounterDelta(first->research.get()) >
                                    GetResearchCounterDelta(owner->research.get()) + 6;
    // Types larger than size 1 count double against the caps below. Production allows three small
    // or two large facilities, research four small or two large.
    const int32_t productionStep = production && production->Size() == 1 ? 1 : 2;
    const int32_t labStep = lab && lab->Size() == 1 ? 1 : 2;
    const int32_t hostiles = GetHostileCount(relations);
    // Production and research must stay below this number of weapons, so an unarmed world gets
    // neither through the normal rule.
    const int32_t sideWeapons = set ? set->weaponsPerSide[0] : 0;
    // Rolls anew at each use, so the place of a draw within a condition matters and two draws
    // multiply. With 3 facilities one draw succeeds 1 time in 10, two together 1 in 100.
    const auto draw = [facilities] { return Random(facilities + 7) == 0; };

    bool wantProduction = autoImprove && production && !saving && !HasEnoughProductionFacilities(world) &&
                          weight < 6 && draw() && room && productionCount < 3 &&
                          productionCount * productionStep < 3 && productionCount < sideWeapons;
    // A computer world with fewer production facilities than its skill tier skips the rolls and
    // caps above. Saving still blocks the order further down.
    if (computer && production && productionCount < tier) wantProduction = true;
    // A world that leans towards research has to win two draws, while an owner marked as behind in
    // research needs one.
    bool wantResearch = !owner->decisionBytes[DecisionResearchAhead] && autoImprove && lab &&
                        (owner->decisionBytes[DecisionResearchBehind] || (researchLean && hostiles == 0 && draw())) &&
                        !HasEnoughResearchCenters(world) && draw() && !WantsResearchBuilding(owner) && !saving &&
                        room && researchCount < 4 && researchCount * labStep < 4 && researchCount < sideWeapons &&
                        weight < 6;
    if (computer && lab && researchCount < tier) wantResearch = true;
    // Below 4000 in cash one draw is enough. A richer owner needs the leaning towards money, a
    // second draw and fewer than four such buildings here.
    const bool wantRiches = autoImprove && riches && !WantsRichesBuilding(owner) && room &&
                            !HasEnoughRichesFacilities(world) && draw() && weight < 6 &&
                            (owner->cash < 4000 || (moneyLean && draw() && richesCount < 4));

    static const TechnologyItem* ageLab = nullptr;
    static const TechnologyItem* terraform = nullptr;
    static bool ageLabLooked = false, terraformLooked = false;
    const TechnologyItem* const fuWo = KeptItem(ageLab, ageLabLooked, "FuWo");
    const TechnologyItem* const terr = KeptItem(terraform, terraformLooked, "Terr");
    const char* order = nullptr;
    // The first branch that applies wins: age laboratory, terraforming, production, money,
    // research. The price of FuWo is the measure for whichever age laboratory comes next.
    if (autoLabs && labReady && !saving && fuWo && spare > ItemCost(fuWo)) {
        order = NextAgeLaboratoryCode(owner->research.get());
    } else if (autoImprove && world->PlanetType() > 1 && !(set && set->terraforming) && terr &&
               spare > ItemCost(terr) && !saving && OwnerKnows(owner, terr)) {
        order = terr->Code();
    } else if (wantProduction && !saving) {
        order = production->Code();
    } else if (wantRiches) {
        order = riches->Code();
        // Marks the wish for the whole owner, so other worlds of that player do not order a money
        // building while it is set. The research flag below works the same way.
        WantsRichesBuilding(owner) = 1;
    } else if (wantResearch && !saving && spare > ItemCost(lab)) {
        order = lab->Code();
        WantsResearchBuilding(owner) = 1;
    }
    // The world keeps the code of the item type itself, which lives for the run.
    if (const TechnologyItem* const item = order ? FindTechnologyItem(order) : nullptr) world->pendingItem = item->Code();
    return 1;
}

namespace {

}  // namespace

// A percentage from 0 to 100. Replacement requests are tested first and make planning certain;
// repair requests give 80. Only without either does the base chance count, such as 50 or 70 for a
// tier 1 computer.
static int32_t PlanningChance(const Player* owner, uint32_t requests, bool labReady) {
    int32_t chance = 50;
    if (ComputerRun(owner)) {
        static const int32_t ByTier[3][2] = {{10, 50}, {50, 70}, {70, 100}};
        chance = ByTier[ComputerSkillTier(0)][labReady ? 1 : 0];
    }
    if (requests & ReplacementRequests) return 100;
    if (requests & RepairRequests) return 80;
    return chance;
}

// Each call may start a new plan, then passes at most one entry to an empty production queue. It
// returns the number of entries still waiting.
int32_t WorldGovernor::PlanService(SpaceObject* unit, int32_t forMission, int32_t, World*, int32_t) {
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    if (!world) return 0;
    const int32_t inContact = world->HasContacts(1);
    SpaceObject* const served = world->servedUnit;
    if (world->owner != 1 && served && served != world) {
        // Busy serving a ship, unless hostile contacts make it look after itself.
        if (!inContact || !(served->kindFlags & KindStarship) || !world->componentSet ||
            !GetFreeSpace(world->componentSet.get()) || GetPlanetBeneath(served) == world)
            return 0;
        ReleaseReservation(world);
    }
    Player* const owner = GetPlayer(world->owner);
    if (world->lifeState != LifeNormal || !owner) return 0;
    const bool computer = ComputerRun(owner);
    PtrList& installs = targets[CommanderInstallCodes];
    const bool queueFlags = (world->productionQueue.flags & 3) != 0;
    if (!computer) {
        // Must run before the order is looked up, as it may clear the code.
        DropUnwantedBuildOrder(world);
        const TechnologyItem* const order = world->pendingItem ? FindTechnologyItem(world->pendingItem) : nullptr;
        // With none of the three automation settings, only a colony order keeps a human's world
        // planning.
        if (!HasAutomation(owner, 2 + 8 + 16) && !IsCategory(order, "Colony")) return 0;
        if (!world->servedUnit && PtrListCount(&installs) == 0 && queueFlags) return 0;
    }
    if (computer && !world->servedUnit) MakeRoomForQueueHead(world, refitProfile[10], 99);
    const bool labReady = owner->research && CanBuildAgeLaboratory(owner->research.get());
    if (PtrListCount(&installs) == 0 && (computer || !queueFlags)) {
        const uint32_t month = GetMonthBoundary();
        if (nextPlanningDate >= month) return 0;
        // Stamped before the tests and rolls that follow, so a failed roll uses up the chance
        // until the month boundary moves past this date.
        nextPlanningDate = month;
        if (world->productionQueue.count > 0) return 0;
        if (computer && ComputerSkillTier(0) == 0 && !world->pendingItem && Random(4) != 0) return 0;
        if (RandomPercent() >= PlanningChance(owner, requestMask, labReady)) return 0;
    }
    std::memcpy(refitProfile, WorldProfile, sizeof WorldProfile);
    if (PtrListCount(&installs) == 0 && (computer || !queueFlags)) {
        if (!ChooseWorldImprovement(world, inContact, labReady)) return 0;
        // Under contact the world looks after itself and plans for no mission.
        if (inContact) forMission = 0;
        PlanRefit(world, forMission, world, Random(2));
        // What the plan gives up is scrapped at once.
        while (PtrListCount(&installs) > 0 && PtrListCount(&targets[CommanderRemovalCodes]) > 0) {
            // Scrapping waits for a plan that installs something; a plan with removals alone
            // leaves the components in place. Of each code, the worst example goes.
            ScrapWorst(world, PtrListGetPtr<const char>(&targets[CommanderRemovalCodes], 0));
            PtrListRemoveAt(&targets[CommanderRemovalCodes], 0);
        }
    }
    if (PtrListCount(&installs) > 0 && world->productionQueue.count == 0) {
        const char* const code = PtrListGetPtr<const char>(&installs, 0);
        ScrapWorst(world, PtrListGetPtr<const char>(&targets[CommanderReplacedCodes], 0));
        int32_t outcome = 0;
        const char* const queued =
            code ? WorldQueueBuildItem(world, code, world, ByteArrayGetAt(&planOperations, 0), &outcome) : nullptr;
        if (queued) {
            RemovePlanHead(*this);
            if (PtrListCount(&installs) == 0) {
                ReleaseReservation(world);
                // A finished plan is followed by a pause: with a boundary of 120 and a draw of 3,
                // planning waits until the month boundary is later than 123.
                if (!inContact) nextPlanningDate = GetMonthBoundary() + static_cast<uint32_t>(Random(5));
            }
        } else if (outcome == 0) {
            // The item cannot be built, so a matching order goes along with the entry; left
            // standing, it would be picked up by the next plan.
            if (world->pendingItem && code && std::strcmp(world->pendingItem, code) == 0) world->pendingItem = nullptr;
            RemovePlanHead(*this);
            if (PtrListCount(&installs) == 0) ReleaseReservation(world);
        }
        // A full queue or short money keeps the entry for the next date.
    }
    // Ends the world's reservation for itself once the plan is used up, leaving one held for a
    // ship alone.
    if (PtrListCount(&installs) == 0 && world->servedUnit == world) ReleaseReservation(world);
    MakeRoomForQueueHead(world, refitProfile[10], 1);
    return PtrListCount(&installs);
}

// For a human's world the production list goes as well, before the common clearing of the base
// class.
void WorldGovernor::ClearServicePlan(SpaceObject* unit) {
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (owner && owner->human) {
        PtrListClear(&productionList);
        if (world->productionQueue.flags & 1) {
            // Bit 1 is exchanged for bit 2, so the message below appears once and a repeated call
            // stays silent.
            world->productionQueue.flags = static_cast<uint8_t>((world->productionQueue.flags & ~1) | 2);
            char text[EventLineTextSize];
            std::snprintf(text, sizeof text, "%s: %s production queue empty", CurrentDateText(), world->GetName());
            QueueEventMessage(text, PlayerColour(owner->id, -1), UiColours[Grey], 0, 1, world);
        }
    }
    Commander::ClearServicePlan(unit);
}

namespace {

// Item types a threatened computer world stops building, found once.
struct ThreatTable {
    bool filled = false;
    const TechnologyItem* route = nullptr;
    const TechnologyItem* terraform = nullptr;
    const TechnologyItem* labs[3] = {};
    const TechnologyItem* hulls[6] = {};
    const TechnologyItem* law = nullptr;
    const TechnologyItem* colony = nullptr;
};

// Filled on the first call and shared by all owners afterwards. A code that is not found stays
// null, which RemoveQueued ignores.
const ThreatTable& GetThreatTable(const Player* owner) {
    static ThreatTable table;
    if (!table.filled) {
        table.filled = true;
        table.route = FindTechnologyItem("Rout");
        table.terraform = FindTechnologyItem("Terr");
        static const char* const Labs[3] = {"FuWo", "AmWo", "SiWo"};
        for (int32_t i = 0; i < 3; ++i) table.labs[i] = FindTechnologyItem(Labs[i]);
        static const char* const Hulls[6] = {"CrSh", "DeSh", "FrSh", "CoSh", "GbSh", "ScSh"};
        for (int32_t i = 0; i < 6; ++i) table.hulls[i] = FindTechnologyItem(Hulls[i]);
        table.law = FindTechnologyItem("Fed");
        // The colony ship of the first owner to ask stands for everyone's.
        table.colony = BestItemOfKind(owner, "Col0");
    }
    return table;
}

// Counts only components in use; a bomb that is out of use does not help to end the standby.
int32_t InterstellarWeaponCount(ComponentSet* set) {
    int32_t n = 0;
    for (const int8_t index : GetCategoryList(set, ListWeapons)) {
        const Component* const c = GetComponent(set, index);
        if (c && c->inUse && IsClass(ComponentType(*c), "Bomb")) ++n;
    }
    return n;
}

void RemoveQueued(World* world, const TechnologyItem* item) {
    if (item) RemoveQueuedItemsOfType(world, item, 0, 0, 0);
}

}  // namespace

// Requires a non-empty queue as well as contacts and a targeted system, so a world that builds
// nothing is never reported. On dates divisible by 8 the answer is false whatever the situation.
bool WorldThreatened(World* world) {
    if (!world || GetCurrentDate() % 8 == 0 || world->productionQueue.count == 0 || !world->HasContacts(0))
        return false;
    return StarSystemTargetedCount(world->GetStarIndex()) != 0;
}

// Sets the queue in order before the weapons, and leaves energy tactics and damage control for
// last. The threat is judged once at the start, so removing builds does not alter the later
// decisions of the same call.
void WorldGovernor::CombatThink(SpaceObject* unit) {
    if (destination.object && !IsLiveObject(destination.object)) destination.object = nullptr;
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner) return;
    // Clears both low queue flags for a computer player. PlanService therefore sees them only on a
    // human's worlds.
    if (!owner->human) world->productionQueue.flags &= static_cast<uint8_t>(~3);
    const bool threatened = WorldThreatened(world);
    if (threatened && HasAutomation(owner, 1) && (world->contactKinds & KindStarship) && !HasUnitFlags(world, 64) &&
        !owner->human)
        UseArtifactByCode(owner, world, "KiBe");
    const bool computer = ComputerRun(owner);
    if (threatened && computer) {
        // The civil builds go; what defends the world stays.
        const ThreatTable& table = GetThreatTable(owner);
        RemoveQueued(world, table.route);
        for (const TechnologyItem* hull : table.hulls) RemoveQueued(world, hull);
        if (OwnerKnows(owner, table.law)) RemoveQueued(world, table.law);
        if (world->PlanetType() > 1 && OwnerKnows(owner, table.terraform)) RemoveQueued(world, table.terraform);
        // The age test keeps the index inside the three laboratories of the table; a later age has
        // none to remove.
        if (owner->age < 3) RemoveQueued(world, table.labs[owner->age]);
        RemoveQueued(world, table.colony);
    }
    ComponentSet* const set = world->componentSet.get();
    if (computer && set && set->interstellarsOnStandby) {
        const int32_t count = InterstellarWeaponCount(set);
        // With at least one such weapon in use, the standby ends under threat, with three or more
        // of them, or by a 3 percent roll on each call.
        if (count != 0 && (threatened || count >= 3 || RandomPercent() < 3)) set->interstellarsOnStandby = 0;
    }
    // A world runs no cloak of its own.
    CommanderTactics(world);
    DamageControlOrder(world);
}

namespace {

// Both last tests only read: the distance goes first, as it is far cheaper than the conversation search.
bool MayTalkTo(const World* world, const SpaceObject* object) {
    // Strangers of the same owner are excluded, and the distance must be strictly below 1000. A
    // conversation index of -1 means there is nothing to say.
    return object && GetPlayer(object->owner) && object->lifeState == LifeNormal && object->IsTargetable() &&
           object->owner != world->owner && DistanceBetween(world, object) < 1000 &&
           FindConversation(world, object) != -1;
}

}  // namespace

// Only finds a partner; the hail itself is left to the caller. Units in the world's own system
// come first, in list order, and distant worlds are tried when none of them will do.
SpaceObject* WorldGovernor::TryHail(SpaceObject* unit) {
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    const Player* const owner = world && world->hailState ? GetPlayer(world->owner) : nullptr;
    if (!owner) return nullptr;
    if (const StarSystem* const system = GetStarSystem(world->GetStarIndex()))
        for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
            if (!MayTalkTo(world, object)) continue;
            if ((object->kindFlags & KindStarship) && !IsBlockedAgainst(object, world)) return object;
            // Unlike a starship, a pirate must also be one the world may attack.
            if ((object->kindFlags & KindPirateShip) && !IsBlockedAgainst(object, world) &&
                UnitMayAttack(world, object))
                return object;
        }
    const Relations* const relations = owner->relations.get();
    if (!GetRacesMet(relations)) return nullptr;
    // World to world from player 2 on: player 1 is met through his units here.
    for (int32_t id = 2; id < GetPlayerIdLimit(); ++id) {
        const Player* const other = GetPlayer(id);
        if (!other || GetRelation(relations, id, 0) == RelationUnknown) continue;
        SpaceObject* const target = FirstWorldKnownTo(other, owner->id);
        if (target && FindConversation(world, target) != -1) return target;
    }
    return nullptr;
}

// Requests at most one hail per call, units in the system before distant worlds. The next contact
// date keeps the same player from being hailed again too soon.
void WorldGovernor::DiplomacyStep(SpaceObject* unit) {
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    Player* const owner = world && world->hailState ? GetPlayer(world->owner) : nullptr;
    if (!owner || owner->human) return;
    Relations* const relations = owner->relations.get();
    const uint32_t now = GetCurrentDate();
    if (const StarSystem* const system = GetStarSystem(world->GetStarIndex()))
        for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
            Player* const other = object ? GetPlayer(object->owner) : nullptr;
            if (!other || object->owner == 0 || NextContactDate(relations, other->id) >= now ||
                !MayTalkTo(world, object))
                continue;
            // At a first meeting both sides record the encounter and take a diplomacy turn before
            // the pending statement is read, so a greeting can go out in the same call.
            if (GetRelation(relations, other->id, 0) == RelationUnknown) {
                EncounterUnit(relations, object, world);
                if (other->relations) EncounterUnit(other->relations.get(), world, object);
                AiDiplomacyTurn(relations, other->id);
                if (other->relations) AiDiplomacyTurn(other->relations.get(), owner->id);
            }
            if (PendingStatementFor(relations, other->id)) {
                RequestHail(world->hailState.get(), world, object);
                ScheduleNextContact(relations, other->id, now);
                return;
            }
        }
    if (!GetRacesMet(relations)) return;
    static int32_t swapWorldInfo = 0;
    // A search that finds nothing leaves 0 and is repeated on the next call.
    if (!swapWorldInfo) swapWorldInfo = FindStatement("SwapWorldInfo");
    const int32_t limit = GetPlayerIdLimit();
    if (limit < 2) return;
    // Starts at a random player and wraps past the end, so low numbers get no preference. With a
    // limit of 5 and a start of 3, the order is 3, 4, 1, 2.
    const int32_t start = Random(limit - 1) + 1;
    for (int32_t i = 0; i <= limit - 2; ++i) {
        int32_t id = start + i;
        if (id >= limit) id -= limit - 1;
        const int32_t pending = PendingStatementFor(relations, id);
        if (id == owner->id || GetRelation(relations, id, 0) == RelationUnknown || !pending ||
            NextContactDate(relations, id) >= now || !GetPlayer(id))
            continue;
        SpaceObject* const target = FirstWorldKnownTo(GetPlayer(id), owner->id);
        if (swapWorldInfo && pending == swapWorldInfo) {
            // Knowledge of worlds is swapped in person, not from afar.
            if (target) SetPendingStatement(relations, id, 0);
            continue;
        }
        if (target && FindConversation(world, target) != -1) {
            ScheduleNextContact(relations, id, now);
            RequestHail(world->hailState.get(), world, target);
            return;
        }
    }
}

// Adds to the default rule that both sides have real owners at war. Freighters and colony ships
// are spared even then, and owner 0 on either side rules the attack out.
int32_t WorldGovernor::MayAttack(SpaceObject* unit, SpaceObject* target) {
    if (!DefaultMayAttack(unit, target) || unit->owner == 0 || target->owner == 0) return 0;
    const Player* const mine = GetPlayer(unit->owner);
    if (!mine || !GetPlayer(target->owner) || !mine->relations) return 0;
    if (GetRelation(mine->relations.get(), target->owner, 1) != RelationAtWar) return 0;
    return (target->kindFlags & (KindFreighter | KindColonyShip)) == 0;
}

// The list is set up here and freed in the destructor, so the governor owns its storage.
WorldGovernor::WorldGovernor(int32_t mode, int32_t style) : Commander(mode, style) { PtrListInit(&productionList, 8); }

WorldGovernor::~WorldGovernor() { PtrListFree(&productionList); }

// Load reads the fields in exactly this order, so the two must be changed together.
void WorldGovernor::Save(FieldWriter& io) {
    Commander::Save(io);
    SaveTechnologyItemList(io, productionList);
    io.Field(nextPlanningDate);
    // The player's training mix: without it a loaded world trains toward the mix it happens to have.
    for (const int32_t percent : trainingPercent) {
        // One byte is enough for a percentage; values above 255 would not survive saving.
        uint8_t byte = static_cast<uint8_t>(percent);
        io.Field(byte);
    }
}

bool WorldGovernor::Load(FieldReader& io) {
    if (!Commander::Load(io) || !LoadTechnologyItemList(io, &productionList)) return false;
    io.Field(nextPlanningDate);
    for (int32_t& percent : trainingPercent) {
        // Set to zero for each entry, so a read that delivers nothing cannot carry over the
        // previous percentage.
        uint8_t byte = 0;
        io.Field(byte);
        percent = byte;
    }
    return !io.Failed();
}

void WorldGovernor::OnUnitDestroyed(SpaceObject* unit) {
    if (unit && std::strcmp(unit->GetKindName(), "World") == 0) GovernorOnUnitDestroyed(static_cast<World*>(unit));
}

// Handles worlds already marked hidden and those whose population has reached zero; a populated
// world in any other state is left alone.
void GovernorOnUnitDestroyed(World* world) {
    if (!world || world->lifeState == LifeBeingDestroyed || std::strcmp(world->GetKindName(), "World") != 0) return;
    if (world->PopulationCount() == 0) world->lifeState = LifeHidden;
    if (world->lifeState != LifeHidden) return;
    // Set before the consequences follow, so a further call for the same world returns at once and
    // the news and debris come only once.
    world->lifeState = LifeBeingDestroyed;
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        PtrListGetPtr<SpaceObject>(&world->cities, i)->lifeState = LifeRemoved;
    Player* const owner = GetPlayer(world->owner);
    if (owner && owner->human) {
        char text[EventLineTextSize];
        std::snprintf(text, sizeof text, "%s: %s was destroyed!", CurrentDateText(), world->GetName());
        PlayGameSound(SoundWorldDestroyed);
        QueueEventMessage(text, PlayerColour(owner->id, -1), UiColours[Grey], 0, 1, world);
    }
    if (UnitArtifactCount(owner) > 0 && RandomPercent() < 20) LeaveDebris(world, 0);
    // The dying world is still in the owner's count, so a count of 1 means it was the last.
    if (owner && PlayerWorldCount(owner) == 1) owner->fate = 1;
    ReassignPatrols(owner, world->GetStarIndex());
}

void GovernorComponentHit(World* world) {
    // A world without a commander, or with one of another class, yields null from the cast and is
    // left unchanged.
    if (auto* const governor = world ? dynamic_cast<WorldGovernor*>(world->commander.get()) : nullptr)
        governor->idleCounter = 0;
}
