/*
 * Ranks the planets the human player could colonise and lets one be picked and ordered from a
 * popup. Generating walks the star systems, scores each planet that passes the checks and inserts
 * it into two parallel lists, one of planet indices and one of keys. Drawing first checks that the
 * listed planets can still be colonised, then works out the visible rows and rebuilds the buttons.
 * Clicks change the filters, the selection or the list through shared globals and ask for a
 * redraw. The lists must stay in step, and the page's constructor has to initialise them before
 * they are used.
 */
#include "screens/popups/best_planets_popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "command/destination.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_refs.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "players/colony_targets.h"
#include "players/focus_unit.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/world_builds.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/star_map_page.h"
#include "screens/view_state.h"
#include "shell/sound_table.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/skin.h"

PtrList ColonizePlanets{};
PtrList ColonizeKeys{};
uint8_t ColonizeListValid = 0;
int32_t ColonizeSelected = 0;
uint8_t ColonizeScrolling = 0;
int16_t ColonizeTop = 0;
int32_t ColonizeMaxType = 6;
int32_t ColonizeMinSize = 0;

namespace {

constexpr int32_t RowStep = 15;
// Paged, the list shows 5 planets and a scroll row; unpaged, up to 6 planets. Either way it takes
// at most 6 rows.
constexpr int32_t PageRows = 5;
constexpr int32_t UnpagedLimit = 6;
// Returned as the price when no colony ship or no building world can be found.
constexpr int32_t DefaultCost = 10000;
constexpr int32_t FarAway = 9999;

std::unique_ptr<ColonizePopup> gPopup;

// One buffer for each possible list entry, so rows shown together never overwrite each other's
// text.
char gRowTexts[ColonizeListSize][256];
char gColonizeLabel[96];

// Indexed directly by the highest type allowed. Types start at 1, so entry 0 is only a filler.
const char* const TypeLabels[7] = {"", "1", "1 and 2", "1, 2 and 3", "1, 2, 3 and 4", "1, 2, 3, 4 and 5",
                                   "1, 2, 3, 4, 5 and 6"};

ColonizeHandler& Handler(ColonizeHandler::Role role) {
    // Indexed by role, so the order here must match the Role enum. All planet rows share one
    // handler and are told apart by the button's userValue.
    static ColonizeHandler handlers[5] = {ColonizeHandler(ColonizeHandler::TypeFilter),
                                          ColonizeHandler(ColonizeHandler::SizeFilter),
                                          ColonizeHandler(ColonizeHandler::PlanetRow),
                                          ColonizeHandler(ColonizeHandler::Generate),
                                          ColonizeHandler(ColonizeHandler::Colonize)};
    return handlers[role];
}

int32_t EntryCount() { return PtrListCount(&ColonizePlanets); }

// The planet standing on listed entry i; none when a world or nothing stands there now.
Planet* EntryPlanet(int32_t i) {
    // With nothing selected the callers pass 0 - 1 = -1, which ends here as no planet.
    if (i < 0 || i >= EntryCount()) return nullptr;
    const PlanetRecord* const record = GetPlanetRecord(static_cast<int32_t>(PtrListGetAt(&ColonizePlanets, i)));
    SpaceObject* const object = record ? record->object : nullptr;
    return object && object->kindLetter == 'p' ? static_cast<Planet*>(object) : nullptr;
}

// Keys are stored as unsigned but can be negative; the cast back restores the sign, which the
// ordering depends on.
int32_t EntryKey(int32_t i) { return static_cast<int32_t>(PtrListGetAt(&ColonizeKeys, i)); }

// Asked again whenever an entry is used, since a planet that qualified when the list was made may
// have been lost or settled since. A null planet is simply not colonisable.
bool Colonisable(const Planet* planet) {
    const Player* const human = GetHumanPlayer();
    return human && planet && IsLiveObject(planet) && planet->CanColonizePlanet(human->id);
}

void Redraw() {
    if (gPopup) gPopup->redraw = 1;
}

// The human's live worlds' stars, gathered once per list.
std::vector<int32_t> WorldStars(const Player* player) {
    std::vector<int32_t> stars;
    // Two worlds at one star add it twice, which does no harm because only the smallest distance
    // is used.
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (IsLiveObject(unit) && (unit->kindFlags & KindWorld)) stars.push_back(unit->GetStarIndex());
    }
    return stars;
}

// Takes the stars ready gathered so that a whole generation run walks the player's worlds once
// instead of once for each planet.
int32_t Score(const Player* player, const std::vector<int32_t>& worldStars, const Planet* planet) {
    const int32_t star = planet->GetStarIndex();
    int32_t d = FarAway;
    for (const int32_t home : worldStars) d = std::min(d, StarDistance(home, star));
    // Distance is measured from the nearest live world. Without any world d stays 9999, which is
    // beyond any smaller colony range.
    if (d > player->colonyRange) return NotACandidate;
    const PlanetRecord& record = planet->Record();
    const int32_t t = record.planetType, z = record.sizeIndex;
    if (t > ColonizeMaxType || z < ColonizeMinSize) return NotACandidate;
    const int32_t s = StarSystemValue(GetStarSystem(star), 1, 0);
    const int32_t v = PlanetYearlyValue(planet, 0);
    // A system value of 50, distance 4, yearly value 10, type 2 and size index 3 give 50 + 40 +
    // 200 + 400 + 600 = 1290. One size step therefore weighs as much as two type steps.
    return s + 10 * d + 20 * v + 100 * (6 - t) + 200 * z;
}

void MakePlanetRow(Button* button, int32_t i) {
    button->handler = &Handler(ColonizeHandler::PlanetRow);
    // The lowest bit of the key marks a planet already being colonised, as set when the list was
    // generated; an even key keeps the default colour.
    SetLabelColour(button, EntryKey(i) & 1 ? UiColours[Aqua] : 0);
    button->userValue = i;
    button->selected = i == ColonizeSelected - 1 ? 1 : 0;
    const Planet* const planet = EntryPlanet(i);
    // Fetched separately from the planet because the record still supplies size and type when
    // EntryPlanet finds no planet there.
    const PlanetRecord* const record = GetPlanetRecord(static_cast<int32_t>(PtrListGetAt(&ColonizePlanets, i)));
    char worth[16] = {}, range[16] = {};
    const Player* const human = GetHumanPlayer();
    if (record) {
        std::snprintf(worth, sizeof worth, "$%d/yr", PlanetYearlyValue(record->object, 0));
        std::snprintf(range, sizeof range, "%d", human ? NearestWorldDistance(human, record->starIndex) : 0);
    }
    char* const text = gRowTexts[i % ColonizeListSize];
    std::snprintf(text, sizeof gRowTexts[0], "%13s    %10s      %d   %7s %5s", planet ? planet->GetName() : "",
                  record ? PlanetSizeName(record->sizeIndex) : "", record ? record->planetType : 0, worth, range);
    button->labels[0].text = text;
}

void MakeColonizeButton(Button* button) {
    button->handler = &Handler(ColonizeHandler::Colonize);
    button->labels[0].text = gColonizeLabel;
    const Planet* const planet = ColonizeSelectedPlanetObject();
    const Player* const human = GetHumanPlayer();
    // The three cases are tested in order: no usable planet, a planet already targeted, then the
    // price. The first two never reach the cost lookup.
    if (!planet || !human) {
        std::snprintf(gColonizeLabel, sizeof gColonizeLabel, "Cannot colonize right now");
        SetLabelColour(button, UiColours[DarkGrey]);
        return;
    }
    if (IsColonyTargetTaken(human, planet->planetIndex)) {
        std::snprintf(gColonizeLabel, sizeof gColonizeLabel, "%s is being colonized now", planet->GetName());
        SetLabelColour(button, UiColours[DarkGrey]);
        return;
    }
    const int32_t cost = ColonyCost(planet, nullptr, nullptr);
    std::snprintf(gColonizeLabel, sizeof gColonizeLabel, "Colonize %s ($%d)", planet->GetName(), cost);
    // The instant-colony artifact stands in for the money. With a cost of 500 and cash of 300 the
    // button is bright only if the player holds one.
    const bool able = human->cash >= cost || UnitFindArtifact(human, "InCo");
    SetLabelColour(button, able ? UiColours[Aqua] : UiColours[DarkGrey]);
}

const char* const PopupHelp =
    "Use this popup to generate a list of the best planets\nto colonize based on some criteria you choose.\n\n"
    "Colonies are limited by the range of your colony ships.\nSelect a planet in the list to center on it.\n"
    "Entries in cyan are already being colonized.";

}  // namespace

// Gathers the world stars on every call, so it suits single questions; the generator calls Score
// directly. Without a human player the answer is 0, not NotACandidate.
int32_t ScoreColonizeCandidate(const Planet* planet) {
    const Player* const human = GetHumanPlayer();
    if (!human) return 0;
    return Score(human, WorldStars(human), planet);
}

void InsertColonizeCandidate(const Planet* planet, int32_t key) {
    if (key <= NotACandidate) return;
    const int32_t n = EntryCount();
    for (int32_t i = 0; i < n; ++i) {
        // Skipping equal keys puts a newcomer behind them. With keys 50, 40, 40, 30, a new 40 goes
        // in at index 3, just before the 30.
        if (EntryKey(i) >= key) continue;
        PtrListInsertAt(&ColonizePlanets, static_cast<uint32_t>(planet->planetIndex), i);
        PtrListInsertAt(&ColonizeKeys, static_cast<uint32_t>(key), i);
        // Inserting into a full list makes 21 entries, so the lowest, now at index 20, is dropped
        // from both lists.
        if (EntryCount() > ColonizeListSize) {
            PtrListRemoveAt(&ColonizePlanets, ColonizeListSize);
            PtrListRemoveAt(&ColonizeKeys, ColonizeListSize);
        }
        return;
    }
    // Reached when no listed key is lower: the planet goes last if there is room and is left out
    // if the list is full.
    if (n < ColonizeListSize) {
        PtrListAppend(&ColonizePlanets, static_cast<uint32_t>(planet->planetIndex));
        PtrListAppend(&ColonizeKeys, static_cast<uint32_t>(key));
    }
}

void GenerateColonizeList() {
    ColonizeListValid = 1;
    // Row numbers mean nothing once the list is rebuilt, so the selection is dropped with it.
    ColonizeSelected = 0;
    Player* const human = GetHumanPlayer();
    if (!human) return;
    PtrListClear(&ColonizePlanets);
    PtrListClear(&ColonizeKeys);
    const std::vector<int32_t> worldStars = WorldStars(human);
    for (int32_t s = 0; s < GetStarCount() - 1; ++s) {
        StarSystem* const system = GetStarSystem(s);
        // A system counts only if it is revealed, known to and explored by the player, has no time
        // left to wait and holds no world yet.
        if (!system || !system->revealed || !StarSystemKnownTo(system, human->id) ||
            !StarSystemExploredBy(system, human->id, -99) || StarSystemTimeLeft(system) != 0 || system->hasWorld)
            continue;
        const int32_t owner = StarSystemOwner(system);
        // Unowned systems and the player's own are searched; those of other players are passed
        // over.
        if (owner != 0 && owner != human->id) continue;
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            auto* const object = reinterpret_cast<SpaceObject*>(PtrListGetAt(&system->stationary, i));
            if (!object || object->kindLetter != 'p') continue;
            const auto* const planet = static_cast<const Planet*>(object);
            if (!planet->CanColonizePlanet(human->id)) continue;
            const int32_t score = Score(human, worldStars, planet);
            if (score <= NotACandidate) continue;
            // Doubling the score frees the lowest bit for the taken mark without upsetting the
            // order. A score of 1290 gives 2580, or 2581 while being colonised, and a score of
            // 1291 still ranks above both.
            InsertColonizeCandidate(planet, 2 * score + (IsColonyTargetTaken(human, planet->planetIndex) ? 1 : 0));
        }
    }
}

void ValidateColonizeList() {
    for (int32_t i = 0; i < EntryCount(); ++i)
        if (!Colonisable(EntryPlanet(i))) {
            // One stale entry is enough to rebuild everything with the current filters. The loop
            // must stop here, because the list it was walking has been replaced.
            GenerateColonizeList();
            return;
        }
}

int32_t ColonizeRows(int32_t scroll, int32_t down) {
    if (!GetHumanPlayer()) return 0;
    // Moves by 5 planets before the limits below are applied, so callers need not check the ends
    // themselves.
    if (scroll) ColonizeTop = static_cast<int16_t>(ColonizeTop + (down ? PageRows : -PageRows));
    const int32_t n = EntryCount();
    if (ColonizeTop < 0) ColonizeTop = 0;
    if (n <= UnpagedLimit) {
        ColonizeScrolling = 0;
        ColonizeTop = 0;
        return n;
    }
    ColonizeScrolling = 1;
    // With 8 planets a step down from 0 gives 5, which is cut back to 3 so that the last page
    // stays full. Paging starts at 7 planets, so this limit is never below 2.
    if (ColonizeTop > n - PageRows) ColonizeTop = static_cast<int16_t>(n - PageRows);
    return PageRows + 1;
}

void ScrollColonizeList(int32_t down) {
    // The move happens here; the later draw calls ColonizeRows with scroll 0, which only applies
    // the limits again.
    ColonizeRows(1, down);
    Redraw();
}

Planet* ColonizeSelectedPlanetObject() {
    Planet* const planet = EntryPlanet(ColonizeSelected - 1);
    return Colonisable(planet) ? planet : nullptr;
}

int32_t ColonyCost(const Planet* planet, World** closest, const char** code) {
    const Player* const human = GetHumanPlayer();
    // Both results are cleared before any early return, so a caller never reads stale values.
    // Either pointer may be null if the caller wants only the price.
    if (closest) *closest = nullptr;
    if (code) *code = nullptr;
    if (!human || !planet) return DefaultCost;
    int32_t found = 0;
    const char* const best = BestTechOfKind(human, "Col0", &found);
    const TechnologyItem* const type = best ? FindTechnologyItem(best) : nullptr;
    SpaceObject* nearest = nullptr;
    NearestWorldDistance(human, planet->GetStarIndex(), &nearest);
    // The kind is checked before the cast, so anything that is not a world counts as none found.
    World* const world = nearest && (nearest->kindFlags & KindWorld) ? static_cast<World*>(nearest) : nullptr;
    if (closest) *closest = world;
    if (code) *code = type ? best : nullptr;
    if (!type || !world) return DefaultCost;
    // The default stands unless WorldCanBuild writes a price. The months and reason it reports are
    // not used here.
    int32_t cost = DefaultCost, months = 0;
    char reason = 0;
    WorldCanBuild(world, type, &cost, &months, &reason);
    return cost;
}

int32_t ColonizeSelectedPlanet() {
    Player* const human = GetHumanPlayer();
    Planet* const planet = ColonizeSelectedPlanetObject();
    if (!human || !planet) return 0;
    World* world = nullptr;
    const char* code = nullptr;
    const int32_t cost = ColonyCost(planet, &world, &code);
    // Cash equal to the cost is not enough: the button shows available, the order waits.
    if (!(human->cash > cost || UnitFindArtifact(human, "InCo"))) return 0;
    if (world && world->lifeState == LifeNormal) {
        // UseArtifactByCode is given no target, so the planet is put on the player's hook for the
        // call and the previous hook is put back afterwards, whether or not the artifact was used.
        const Destination kept = human->hook;
        Destination place{};
        place.object = planet;
        RefreshDestination(&place);
        SetHook(human, place);
        const int32_t used = UseArtifactByCode(human, world, "InCo");
        SetHook(human, kept);
        // The artifact is tried first, even when there is cash enough. A ship is requested only if
        // it was not used, and a world that already has a pending item keeps it.
        if (!used && !world->pendingItem && code) {
            world->pendingItem = code;
            world->pendingPlace = place;
        }
    }
    // Rebuilding also clears the selection, so a second click on the button finds no planet and
    // orders nothing.
    GenerateColonizeList();
    return 1;
}

uint32_t ColonizeHandler::Refresh(Button* button) {
    if (role == TypeFilter) {
        button->labels[0].text = TypeLabels[std::clamp(ColonizeMaxType, 1, 6)];
        return 1;
    }
    if (role == SizeFilter) {
        button->labels[0].text = PlanetSizeName(std::clamp(ColonizeMinSize, 0, 5));
        return 1;
    }
    return 0;
}

uint32_t ColonizeHandler::OnEvent(Button* button, uint32_t type) {
    // Indexed by role, in the order of the Role enum.
    static const char* const Help[5] = {
        "Choose a range of planet types to include in the search for the best planets to colonize.",
        "Choose a range of planet sizes to include in the search for the best planets to colonize.",
        "Select a planet to center on the solar view with the option of colonizing.\nButton text is colored cyan if "
        "planet is currently being colonized.",
        "Generates a new list on best planets to colonize.",
        "Has the closest world build a colony ship for the selected planet.\nNote that colony ships are range "
        "limited but you can improve their\nrange through research."};
    const bool filter = role == TypeFilter || role == SizeFilter;
    // Only the two filters answer a right click, which steps them the opposite way from a left
    // click.
    if (type != EventLeftClick && !(filter && type == EventRightClick)) return 0;
    // Tested before the unavailable check so that help can still be read on a button that cannot
    // be used.
    if (type == EventLeftClick && IsShiftDown()) {
        ShowHelpText(Help[role]);
        return 0;
    }
    if (IsButtonUnavailable(button)) return 0;
    PlaySample(SoundTable[SoundClick], 0);
    const bool right = type == EventRightClick;
    switch (role) {
        case TypeFilter:
            // Marks the list as out of date, which brightens the generate button; changing a
            // filter does not rebuild the rows itself.
            ColonizeListValid = 0;
            // A left click runs 1, 2 up to 6 and back to 1; a right click runs the other way, from
            // 1 to 6.
            ColonizeMaxType = right ? (ColonizeMaxType <= 1 ? 6 : ColonizeMaxType - 1)
                                    : (ColonizeMaxType >= 6 ? 1 : ColonizeMaxType + 1);
            Redraw();
            return 1;
        case SizeFilter:
            ColonizeListValid = 0;
            // A left click steps down and wraps from 0 to 5; a right click steps up and wraps from
            // 5 to 0.
            ColonizeMinSize = right ? (ColonizeMinSize >= 5 ? 0 : ColonizeMinSize + 1)
                                    : (ColonizeMinSize <= 0 ? 5 : ColonizeMinSize - 1);
            Redraw();
            return 1;
        case PlanetRow: {
            const auto i = static_cast<int32_t>(button->userValue);
            // Stored as row + 1 so that 0 can mean nothing selected.
            ColonizeSelected = i + 1;
            Planet* const planet = EntryPlanet(i);
            if (planet && GetHumanPlayer()) {
                Destination place{};
                place.object = planet;
                RefreshDestination(&place);
                SetHumanHook(place);
                AutoCenterOnFocus = 0;
                OverlayFollowsFocus = 0;
                CenterViewOnObject(planet);
            }
            Redraw();
            return 1;
        }
        case Generate:
            GenerateColonizeList();
            Redraw();
            return 0;
        case Colonize:
            if (ColonizeSelectedPlanet()) SetLabelColour(button, UiColours[DarkGrey]);
            Redraw();
            return 0;
    }
    return 0;
}

ColonizePopup::ColonizePopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 180, 398, 500, 540, 183, 401, 497, 537, 0xFFFFFFFFu) {
    // The lists must be initialised before Reset, which clears them.
    PtrListInit(&ColonizePlanets, ColonizeListSize);
    PtrListInit(&ColonizeKeys, ColonizeListSize);
    ColonizePopup::Reset();
}

uint32_t ColonizePopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true, .help = PopupHelp});
}

void ColonizePopup::Open() {
    // The old rows and selection are kept on opening; only the generate button shows that a new
    // list can be asked for.
    ColonizeListValid = 0;
    Draw();
}

void ColonizePopup::Close() { Page::Close(); }

// The two filters are left alone, so the player's choice of types and sizes outlasts a reset.
void ColonizePopup::Reset() {
    PtrListClear(&ColonizePlanets);
    PtrListClear(&ColonizeKeys);
    ColonizeListValid = 0;
    ColonizeSelected = 0;
    ColonizeScrolling = 0;
    ColonizeTop = 0;
}

uint32_t ColonizePopup::Draw() {
    MakeScreenViewCurrent();
    if (!GetHumanPlayer()) return 0;
    // Must come before the rows are counted, since it can replace the list and drop the selection,
    // and both decide the height of the page.
    ValidateColonizeList();
    rowCount = ColonizeRows(0, 1);
    const int32_t n = EntryCount();
    // The extra row is the column heading, which is left out along with the list when there are no
    // planets.
    const int32_t b = n > 0 ? rowCount + 1 : 0;
    const bool selected = ColonizeSelectedPlanetObject() != nullptr;
    SetPageTop(this, inner.y1 - 58 - RowStep * b - (selected ? RowStep : 0));
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    Button** tail = RestartButtons(this);
    // Read after SetPageTop, because the top of the page moves with the number of rows.
    const int32_t x = inner.x0, y = inner.y0, w = inner.x1 - inner.x0 + 1, h = 16, u = w / 2 + 10;

    Button* const generate = AppendButton(tail, GetButtonLook(6), x, y, w, h);
    generate->handler = &Handler(ColonizeHandler::Generate);
    generate->labels[0].text = "Generate a list of the top 20 planets to colonize!";
    SetLabelColour(generate, ColonizeListValid ? UiColours[DarkGrey] : UiColours[Aqua]);
    const char* const filterLabels[2] = {"List only planets of type:", "and at least of size:"};
    for (int32_t k = 0; k < 2; ++k) {
        Button* const label = AppendButton(tail, GetButtonLook(6), x, y + RowStep * (k + 1), u, h);
        label->flags = ButtonDisabled;
        label->labels[0].text = filterLabels[k];
        SetLabelColour(label, UiColours[White]);
        // Starts one pixel early and is one pixel wider, so it shares an edge with its label and
        // still ends at the right border.
        Button* const filter = AppendButton(tail, GetButtonLook(6), x + u - 1, y + RowStep * (k + 1), w - u + 1, h);
        filter->handler = &Handler(k == 0 ? ColonizeHandler::TypeFilter : ColonizeHandler::SizeFilter);
        // Sets the button's text from the current filter value, as none is given here.
        filter->handler->Refresh(filter);
    }
    int32_t listY = y + 45;
    if (n > 0) {
        const Rect header = {inner.x0, y + 45, inner.x1, y + 64};
        DrawString(&header, UiColours[Silver], 0, -1,
                   "          Name                  Size             Type         Worth      Range", 1);
        listY = y + 60;
    }
    if (rowCount > 0) {
        const Rect box = {x, listY, inner.x1, listY + rowCount * RowStep};
        FillRect(FrameBuffer, &box, 0);
        DrawRectOutline(FrameBuffer, &box, UiColours[Charcoal], 0);
    }
    for (int32_t i = 0; i < rowCount; ++i) {
        const int32_t rowY = listY + RowStep * i;
        // When paging, the sixth row holds the two scroll buttons instead of a planet.
        if (ColonizeScrolling && i == rowCount - 1) {
            MakeScrollButton(AppendButton(tail, GetButtonLook(6), x, rowY, w / 2, h), ScrollColonizeList, 0,
                             ColonizeTop < 1);
            MakeScrollButton(AppendButton(tail, GetButtonLook(6), x + w / 2 - 1, rowY, w - w / 2 + 1, h),
                             ScrollColonizeList, 1, n < ColonizeTop + UnpagedLimit);
            continue;
        }
        MakePlanetRow(AppendButton(tail, GetButtonLook(16), x, rowY, w, h), ColonizeTop + i);
    }
    int32_t nextY = listY + RowStep * rowCount;
    if (selected) {
        MakeColonizeButton(AppendButton(tail, GetButtonLook(6), x, nextY, w, h));
        nextY += RowStep;
    }
    MakeCloseButton(AppendButton(tail, GetButtonLook(6), x, nextY, w, h));
    DrawRectOutline(FrameBuffer, &inner, UiColours[Charcoal], 0);
    DrawPopupButtons(this, false);
    return 1;
}

ColonizePopup* ColonizePopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<ColonizePopup>(pageId);
    return gPopup.get();
}
