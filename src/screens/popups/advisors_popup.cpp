/*
 * Works out advice for the human player from the state of the game and shows it as text lines, ten
 * pieces at a time. Opening the popup runs BuildAdviceList, which appends kinds in display order,
 * then ScrollAdvice, then Draw; while the popup stays open the list is not rebuilt, only pruned of
 * units that are gone. AdviceKinds, AdviceObjects and gAdviceSerials run in parallel, one entry
 * per piece of advice, so an entry must be added to or removed from all three. The wording is made
 * at drawing time from the kind and, for some kinds, the unit.
 */
#include "screens/popups/advisors_popup.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "command/navigation/navigator.h"
#include "galaxy/cities.h"
#include "galaxy/object_registry.h"
#include "galaxy/personnel.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/colony_targets.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/calendar.h"
#include "shell/new_game_settings.h"
#include "shell/prompts.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/skin.h"

ByteArray AdviceKinds{};
PtrList AdviceObjects{};
// Index of the first piece shown. It counts pieces of advice, not text lines, as a piece may take
// two lines.
int32_t AdviceFirst = 0;
uint32_t AdviceScrolls = 0;
// Date of the last pruning, which limits PruneAdvice to one pass per date however often the popup
// is drawn.
int32_t AdvicePruneDate = 0;

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t PageSize = 10;
constexpr int32_t UnrestForAdvice = 300;

std::unique_ptr<AdvisorsPopup> gPopup;

// Serials beside the objects: a pointer kept across date units is checked before it is read.
std::vector<uint32_t> gAdviceSerials;

// The two screen lines of one piece. An empty line is neither drawn nor given any height, so a
// one-line advice leaves second empty.
struct AdviceText {
    const char* first;
    const char* second;
};

// By kind; kinds 15 and 16 fill in a building name, 18 to 20 the unit's name.
const AdviceText Texts[22] = {
    {"", ""},
    {"Use the Planets popup to locate the top 20 planets to colonize. Pick one and have a colony",
     "ship built for it. You can also manually pick a planet and have a world build a colony ship."},
    {"Research 'Federation', as this will allow you to form a Federation with your ally.", ""},
    {"", ""},
    {"Use the Diplomacy screen to recruit spies against your opponents. You should have at least",
     "one spy per opponent so as to have their information updated on the Diplomacy screen."},
    {"Hail your ally and offer gifts and trade to boost mutual trust.", ""},
    {"Build a Jump Gate at each of your worlds.", ""},
    {"Build a Spacedock at each of your worlds to allow starships to be upgraded.", ""},
    {"Build the new Age Laboratory on one of your worlds to reach the next age.", ""},
    {"An opponent is trying to subvert your people. Consider temporarily increasing the",
     "security personnel on all your worlds to end the unrest more quickly."},
    {"Build MORE computer components on your worlds and starships to increase their ability to",
     "locate new stars. Concentrate on starships as they are mobile sensor platforms."},
    {"Send your starships to patrol your resource systems and destroy any pirates within.",
     "The Finances popup lists all your resource systems being raided by pirates."},
    {"You have some Instant Research artifacts on your worlds that you can use to instantly",
     "complete your current research project."},
    {"You need to gain more wisdom to reach the next age. Send starships on Explore missions",
     "to scan planets. You need to roughly scan about 50% of the planets to reach 100% wisdom."},
    {"Research 'Tractor Beams' so you can rescue stranded starships.", ""},
    {"", "boost your yearly cash flow."},
    {"", ""},
    {"Research Terraforming so that you can improve your non-Type-1 worlds.", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Build better cities at each of your worlds to protect them against orbital bombardments.", ""},
};

// A player without research state counts as knowing nothing.
bool Knows(const Player* player, const char* code) {
    return player->research && KnowsTechnologyItemCode(player->research.get(), code);
}

// The one place that adds advice, which keeps the three lists the same length. Advice without a
// unit stores a null object and serial 0.
void Append(int32_t kind, SpaceObject* object = nullptr) {
    ByteArrayAppend(&AdviceKinds, static_cast<uint8_t>(kind));
    PtrListAppendPtr(&AdviceObjects, object);
    gAdviceSerials.push_back(object ? object->serial : 0);
}

void EmptyLists() {
    ByteArrayClear(&AdviceKinds);
    PtrListClear(&AdviceObjects);
    gAdviceSerials.clear();
}

// The advice's unit while it still exists under the same serial; else none.
SpaceObject* AdviceObject(int32_t i) {
    auto* const object = reinterpret_cast<SpaceObject*>(PtrListGetAt(&AdviceObjects, i));
    if (!object || i < 0 || static_cast<size_t>(i) >= gAdviceSerials.size()) return nullptr;
    // The stored pointer is only compared here, not read, so a unit deleted in the meantime does
    // no harm: its serial no longer leads to the same address.
    return ObjectBySerial(gAdviceSerials[static_cast<size_t>(i)]) == object ? object : nullptr;
}

// The number after the three letters of a code ("Por3" gives 3).
int32_t CodeLevel(const char* code) { return code && code[0] && code[1] && code[2] ? code[3] - '0' : 0; }

// True when some opponent, met and not the ally, has more live worlds in the player's sight than
// the player has spies on it. Three worlds seen and two spies give true; an opponent with no world
// seen cannot trigger it.
bool SpiesShort(const Player* player) {
    const Relations* const relations = player->relations.get();
    if (player->spyLevel == 0 || !relations || GetRacesMet(relations) == 0) return false;
    for (int32_t id = 2; id < GetPlayerIdLimit(); ++id) {
        const Player* const other = GetPlayer(id);
        if (!other || GetRelation(relations, id, 0) == RelationUnknown || id == GetAllyId(relations)) continue;
        int32_t seen = 0;
        for (int32_t i = 0; i < PlayerWorldCount(other); ++i) {
            SpaceObject* const unit = PlayerWorldAt(other, i);
            if (IsLiveObject(unit) && (unit->kindFlags & KindWorld) && WorldSeenBy(static_cast<World*>(unit), player->id))
                ++seen;
        }
        if (SpiesOn(relations, id) < seen) return true;
    }
    return false;
}

// Every star the player can see is known and explored, yet stars remain to be found.
bool StarsLeftToFind(const Player* player) {
    const int32_t stars = GetStarCount() - 1;
    if (!player->human || player->discoveryMark == GetStarTableCount() || stars <= 0 ||
        GetExploredSystemCount() == stars)
        return false;
    for (int32_t i = 0; i < stars; ++i) {
        StarSystem* const system = GetStarSystem(i);
        // Systems not yet revealed are passed over; a single revealed one that is unexplored or
        // unknown to the player settles the answer as false.
        if (system && system->revealed &&
            (!StarSystemExploredBy(system, player->id, -99) || !StarSystemKnownTo(system, player->id)))
            return false;
    }
    return true;
}

// One pass over the normal worlds: jump gates, spacedocks, cities, and an instant research
// artifact in hand.
void WorldFacilities(const Player* player, bool* gate, bool* dock, bool* cities, bool* instant) {
    int32_t found = 0;
    // With no such technology known the code is null and the level 0. If the best is "Por3", a
    // dock of type 2 calls for the advice and one of type 3 does not.
    const int32_t bestDock = CodeLevel(BestTechOfKind(player, "Por1", &found));
    const auto* const bestCity = dynamic_cast<const CityType*>(FindTechnologyItem(BestTechOfKind(player, "Cit1", nullptr)));
    // A game set up without jump technologies gives no jump gate advice, whatever the player
    // knows.
    const bool jumps = !ExcludeJumpTechs && Knows(player, "JuGa");
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld) || unit->lifeState != LifeNormal) continue;
        const auto* const world = static_cast<const World*>(unit);
        if (jumps && !world->jumpGate) *gate = true;
        if (!world->spacedock || world->spacedock->dockType < bestDock) *dock = true;
        if (bestCity && world->cityLevel < bestCity->level) *cities = true;
        // The artifact is looked up for the player, not for this world, so the search stops once
        // it is found; it still takes at least one normal world to get here.
        if (!*instant && UnitFindArtifact(player, "Rese")) *instant = true;
    }
}

// The deeper kind wins when both are known. Null tells AdviceLineText to use the wording without a
// building.
const char* MiningName(const Player* player) {
    if (Knows(player, "DMFa")) return "Deep Mining Facilities";
    if (Knows(player, "SMFa")) return "Surface Mining Facilities";
    return nullptr;
}

// BuildAdviceList adds kind 16 only when one of these two is known, so a name is found for it
// then.
const char* ResearchBuildingName(const Player* player) {
    if (Knows(player, "ReCe")) return "Research Centers";
    if (Knows(player, "Lab")) return "Laboratories";
    return "";
}

MoreAdviceHandler& MoreHandler() {
    static MoreAdviceHandler handler;
    return handler;
}

}  // namespace

// The order of the Append calls is the order on the screen. General advice appears at most once,
// while kinds 18 to 20 are added per ship or world and carry the unit they name.
void BuildAdviceList() {
    EmptyLists();
    Player* const player = GetHumanPlayer();
    if (!player) return;
    const Relations* const relations = player->relations.get();
    const int32_t ally = GetAllyId(relations);
    if (ColonyAdviceFlag && PtrListCount(&player->colonyShips) == 0) Append(1);
    if (!Knows(player, "Fed") && ally) Append(2);
    if (SpiesShort(player)) Append(4);
    if (ally && TrustPercent(relations, ally) < 100) Append(5);
    // WorldFacilities only sets these to true, so they must start as false.
    bool gate = false, dock = false, cities = false, instant = false;
    WorldFacilities(player, &gate, &dock, &cities, &instant);
    if (gate) Append(6);
    if (dock) Append(7);
    if (cities) Append(21);
    if (player->research && CanBuildAgeLaboratory(player->research.get())) Append(8);
    if (player->turmoil > UnrestForAdvice) Append(9);
    if (StarsLeftToFind(player)) Append(10);
    if (player->pirateLosses != 0) Append(11);
    if (instant) Append(12);
    if (player->research && CurrentWisdomPercent(player->research.get()) <= 50 &&
        player->research->discoveredCount >= 10)
        Append(13);
    // Both tests must hold: 34 passes, as its low four bits are 2; 48 fails, as they are 0; 33
    // fails the first test.
    if (player->financeFlags >= 34 && (player->financeFlags & 15) != 0) Append(15);
    if ((Knows(player, "ReCe") || Knows(player, "Lab")) && player->decisionBytes[0] != 0) Append(16);
    bool stranded = false;
    const bool tractors = Knows(player, "TrBe");
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(player, i);
        if (!IsLiveObject(ship) || ship->lifeState != LifeNormal || !IsOwnerStranded(ship)) continue;
        // Three stranded ships give three lines that name them when tractor beams are known, but a
        // single piece of kind 14 when they are not.
        if (tractors) Append(18, ship);
        else stranded = true;
    }
    if (stranded) Append(14);
    bool terraform = false;
    const bool knowsTerraforming = Knows(player, "Terr");
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld) || unit->lifeState != LifeNormal) continue;
        auto* const world = static_cast<World*>(unit);
        // Works like the stranded ships: one piece per world once terraforming is known, otherwise
        // a single research hint after the loop. A world can receive kinds 20 and 19 both, in that
        // order.
        if (world->PlanetType() > 1) {
            if (knowsTerraforming) Append(20, world);
            else terraform = true;
        }
        if (PersonnelCount(&world->population, 4) == PersonnelCount(&world->population, 5)) Append(19, world);
    }
    if (terraform) Append(17);
}

int32_t AdviceCount() { return ByteArrayCount(&AdviceKinds); }

// An index outside the list gives kind 0, which AdviceLineText turns into an empty string. The
// cast keeps the stored byte unsigned.
int32_t AdviceKindAt(int32_t i) { return i >= 0 && i < AdviceCount() ? static_cast<uint8_t>(ByteArrayGetAt(&AdviceKinds, i)) : 0; }

// Moves on a page when advance is 1; any other value only brings AdviceFirst back into range after
// the list has changed. With 25 pieces the first index goes 0, 10, then 20 pulled back to 15 to
// fill the page, then 25, which wraps to 0. A list of ten or fewer is shown from the start without
// the "... More ..." row.
void ScrollAdvice(int32_t advance) {
    if (advance == 1) AdviceFirst += PageSize;
    const int32_t n = AdviceCount();
    AdviceScrolls = n > PageSize ? 1 : 0;
    if (!AdviceScrolls) {
        AdviceFirst = 0;
        return;
    }
    if (AdviceFirst >= n) AdviceFirst = 0;
    else if (n - AdviceFirst < PageSize) AdviceFirst = n - PageSize;
}

void PruneAdvice() {
    const auto now = static_cast<int32_t>(GetCurrentDate());
    if (now == AdvicePruneDate) return;
    AdvicePruneDate = now;
    // Runs from the end, so that removing an entry does not shift the ones still to be visited.
    for (int32_t i = AdviceCount() - 1; i >= 0; --i) {
        const int32_t kind = AdviceKindAt(i);
        // Only these kinds are added with a unit; the others hold null and would be dropped by the
        // test below.
        if (kind < 18 || kind > 20) continue;
        const SpaceObject* const object = AdviceObject(i);
        if (object && IsLiveObject(object)) continue;
        ByteArrayRemoveAt(&AdviceKinds, i);
        PtrListRemoveAt(&AdviceObjects, i);
        gAdviceSerials.erase(gAdviceSerials.begin() + i);
    }
    // The list may have become shorter, so the first index and the need for "... More ..." are
    // worked out again.
    ScrollAdvice(0);
}

const char* AdviceLineText(int32_t index, int32_t line) {
    static char text[2][160];
    const int32_t kind = AdviceKindAt(index);
    const Player* const player = GetHumanPlayer();
    if (kind <= 0 || kind > 21 || !player) return "";
    char* const out = text[line ? 1 : 0];
    const SpaceObject* const object = AdviceObject(index);
    // A unit that has gone since the last pruning leaves the name empty instead of being read.
    const char* const name = object ? object->GetName() : "";
    switch (kind) {
        case 15:
            if (const char* const mining = MiningName(player)) {
                if (line) return Texts[15].second;
                std::snprintf(out, sizeof text[0], "Build more Freighters to unclaimed star systems or %s to", mining);
                return out;
            }
            return line ? "" : "Build more Freighters to unclaimed star systems to boost your yearly cash flow.";
        case 16:
            if (line) return "";
            std::snprintf(out, sizeof text[0], "Build more %s to speed up your research.", ResearchBuildingName(player));
            return out;
        case 18:
        case 19:
        case 20: {
            if (line) return "";
            static const char* const Formats[3] = {
                "Send one of your starships to rescue %s.",
                "Train the unskilled people on %s. Start with Scientists and then Engineers.",
                "Build Terraforming component on %s."};
            // Kinds 18, 19 and 20 pick formats 0, 1 and 2, so the formats must stay in the order
            // of the kinds.
            std::snprintf(out, sizeof text[0], Formats[kind - 18], name);
            return out;
        }
        default: return line ? Texts[kind].second : Texts[kind].first;
    }
}

// Has two modes. With a counter it only counts the lines that are not empty, and rect may be null;
// without one it draws them and moves rect down 15 per line, ready for the next piece. Both modes
// use the same test for empty lines, so the height Draw reserves matches what it draws.
void AdviceLines(int32_t index, Rect* rect, uint16_t colour, int32_t* counter) {
    for (int32_t line = 0; line < 2; ++line) {
        const char* const text = AdviceLineText(index, line);
        if (!text[0]) continue;
        if (counter) {
            ++*counter;
            continue;
        }
        DrawString(rect, colour, 2, -1, text, 1);
        rect->y0 += RowStep;
        rect->y1 += RowStep;
    }
}

uint32_t MoreAdviceHandler::OnEvent(Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Scroll the list of advice.");
        return 0;
    }
    // Only the index changes here; the redraw flag makes the new page appear.
    ScrollAdvice(1);
    if (gPopup) gPopup->redraw = 1;
    return 0;
}

// AdvisorsPopupInit creates a single popup, so the lists are initialised once and later only
// cleared and refilled.
AdvisorsPopup::AdvisorsPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 16, 335, 591, 540, 19, 338, 588, 537, 0xFFFFFFFFu) {
    ByteArrayInit(&AdviceKinds, 8);
    PtrListInit(&AdviceObjects, 8);
    AdviceFirst = 0;
    AdviceScrolls = 0;
}

uint32_t AdvisorsPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(
        this, type, button,
        {.screenView = true, .help = "Your advisors give you advice on things you can do to improve things."});
}

// ScrollAdvice must come between the two: it fits an index left from the last opening to the new
// list and sets AdviceScrolls, which Draw uses for the height.
void AdvisorsPopup::Open() {
    BuildAdviceList();
    ScrollAdvice(0);
    Draw();
}

void AdvisorsPopup::Reset() {
    AdviceScrolls = 0;
    AdviceFirst = 0;
    // Clearing the date lets pruning run again even if the next game stands at the date last
    // pruned.
    AdvicePruneDate = 0;
    EmptyLists();
}

uint32_t AdvisorsPopup::Draw() {
    MakeScreenViewCurrent();
    const Player* const player = GetHumanPlayer();
    if (!player) return 0;
    // Has to come before the count below, since it can remove entries and move AdviceFirst.
    PruneAdvice();
    const int32_t n = std::min(AdviceCount() - AdviceFirst, PageSize);
    int32_t lines = 0;
    // First pass, counting only: the popup's top depends on the number of lines, and the text
    // cannot be placed before the top is known.
    for (int32_t i = 0; i < n; ++i) AdviceLines(AdviceFirst + i, nullptr, 0, &lines);
    // The bottom stays and the top moves up. With inner.y1 at 537, 7 lines and no "... More ..."
    // row the top is 537 - 105 - 28 = 404.
    SetPageTop(this, inner.y1 - (AdviceScrolls ? RowStep : 0) - RowStep * lines - 28);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawPopupTitle(this, 0,
                   "--------------------------- Some Suggestions from your Advisors ---------------------------");
    Rect rect = {inner.x0 + 4, inner.y0 + RowStep, inner.x1 - 4, inner.y0 + RowStep + 14};
    if (player->research)
        for (int32_t i = 0; i < n; ++i)
            AdviceLines(AdviceFirst + i, &rect, i % 2 == 0 ? UiColours[White] : PlayerColour(player->id, -1), nullptr);
    Button** tail = RestartButtons(this);
    const int32_t width = inner.x1 - inner.x0 + 1;
    // First row below the text, which starts one step down under the title: 7 lines put it 120
    // pixels below inner.y0. "... More ..." takes this place when present and pushes Close down a
    // step.
    int32_t y = inner.y0 + RowStep * (lines + 1);
    if (AdviceScrolls) {
        Button* const more = AppendButton(tail, GetButtonLook(6), inner.x0, y, width, 16);
        more->handler = &MoreHandler();
        more->labels[0].text = "... More ...";
        SetLabelColour(more, UiColours[Aqua]);
        y += RowStep;
    }
    MakeCloseButton(AppendButton(tail, GetButtonLook(6), inner.x0, y, width, 16));
    DrawRectOutline(FrameBuffer, &inner, UiColours[Charcoal], 0);
    DrawPopupButtons(this, false);
    return 1;
}

AdvisorsPopup* AdvisorsPopupInit(int32_t pageId) {
    // Later calls return the same popup and ignore their pageId.
    if (!gPopup) gPopup = std::make_unique<AdvisorsPopup>(pageId);
    return gPopup.get();
}
