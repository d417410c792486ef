/*
 * Rebuilds a column of buttons for the human player's focus unit on each draw, choosing the rows
 * by the unit's class and current state. Draw frees the old buttons and action handlers, appends
 * new rows at relative positions through RowBuilder, then moves them so that the last row rests on
 * the popup's bottom edge. After a click, OnEvent draws again, so a row seldom outlives the state
 * it was built from. The play style handler is shared through PlayStyleChoice: Draw loads it from
 * the unit's commander and ApplyPlayStyle writes it back.
 */
#include "screens/focus_popup.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "command/commander.h"
#include "command/navigation/nav_order_texts.h"
#include "command/navigation/navigator.h"
#include "engine/display.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/navigation_entries.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

// Null until the first FocusUnitPopup is constructed, which is why ApplyPlayStyle tests it.
ChoiceButtonHandler* PlayStyleChoice = nullptr;
int32_t AbilitiesPlayerId = 0;
int32_t AbilitiesSourcePage = 0;

namespace {

constexpr uint32_t KindFighter = 2;
constexpr int32_t RowLook = 6;
constexpr int32_t RowHeight = 16;
// One less than RowHeight, so neighbouring rows overlap by one pixel line: row 0 covers 0 to 15
// and row 1 covers 15 to 30.
constexpr int32_t RowStep = 15;
constexpr int32_t LastRowTop = 524;    // the page top of a one-row popup
constexpr int32_t HighestPageTop = 5;  // keeps the outer top on the screen
constexpr int32_t OutlineColour = Charcoal;
constexpr int32_t ActionHandlerCapacity = 8;

const char* const PlayStyleNames[] = {"Defensive Play style", "Balanced Play style", "Aggressive Play style",
                                      "Berserk Play style"};

std::unique_ptr<FocusUnitPopup> gPopup;
// The title and order texts live outside AddFighterRows, so they outlast the call that formats
// them. Each draw overwrites them, and snprintf cuts text longer than 95 characters.
char gPilotsTitle[96];
char gOrderLine[96];

enum class UnitClass { Fighter, Starship, Transport, World, Other };

// Compares the whole flags value, not single bits, so a unit with a combination of kinds falls to
// Other, for which Draw closes the popup.
UnitClass Classify(const SpaceObject* unit) {
    switch (GetKindFlags(unit)) {
        case KindFighter: return UnitClass::Fighter;
        case KindStarship: return UnitClass::Starship;
        case KindFreighter:
        case KindColonyShip: return UnitClass::Transport;
        case KindWorld: return UnitClass::World;
        default: return UnitClass::Other;
    }
}

// Recognises a launcher by the class name of its technology item; an empty slot or a component not
// in use does not count.
bool IsInterstellarLauncher(const Component* c) {
    const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
    return type && std::strcmp(type->ClassName(), "Bomb") == 0;
}

// Looks through both the installed components and the extras. The set must not be null; Draw
// checks that before calling.
int32_t InterstellarLaunchers(ComponentSet* set) {
    int32_t n = 0;
    for (int32_t i = 0; i < set->installed; ++i) n += IsInterstellarLauncher(GetComponent(set, i));
    for (const auto& extra : set->extras) n += IsInterstellarLauncher(extra.get());
    return n;
}

// Rows are made top-down at relative y; the popup then moves them under its new top.
class RowBuilder {
public:
    explicit RowBuilder(Page* page) : page_(page), tail_(&page->buttons) {}
    // Places a button on the current row without moving down, so two calls before Next share a
    // row, as the rename and fleet number buttons do.
    Button* Add(int32_t x, int32_t width) {
        return AppendButton(tail_, GetButtonLook(RowLook), x, y_, width, RowHeight);
    }
    Button* Row() { return Add(page_->inner.x0, page_->inner.x1 - page_->inner.x0 + 1); }
    // Must follow each finished row: besides moving down, it keeps the count from which Draw works
    // out the popup's height.
    void Next() {
        y_ += RowStep;
        ++rows_;
    }
    int32_t rows() const { return rows_; }

private:
    Page* page_;
    Button** tail_;
    int32_t y_ = 0;
    int32_t rows_ = 0;
};

// Works in two passes: the components first add their handlers to the popup's list, then each
// handler in it gets one row. A component may therefore yield no row or several. The list must be
// empty on entry, or handlers of an earlier draw would get rows again; Draw releases it first.
void AddActionRows(FocusUnitPopup* popup, ComponentSet* set, RowBuilder& rows) {
    if (!set) return;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component* const c = GetComponent(set, i);
        const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
        if (type) type->AddActionButton("Ops", &popup->actionHandlers, *c);
    }
    for (const auto& extra : set->extras) {
        const TechnologyItem* const type = extra ? ComponentType(*extra) : nullptr;
        if (type) type->AddActionButton("Ops", &popup->actionHandlers, *extra);
    }
    for (int32_t i = 0; i < PtrListCount(&popup->actionHandlers); ++i) {
        ActionHandler* const handler = ActionHandlerAt(&popup->actionHandlers, i);
        Button* const button = rows.Row();
        // The button refers to a handler held by the popup's list, so the handler must last as
        // long as the button can receive events.
        button->handler = handler;
        for (int32_t line = 0; line < ActionTextCount; ++line) {
            button->labels[line].text = handler->texts[line];
            button->colours[line] = handler->colours[line];
        }
        rows.Next();
    }
}

// Gives a title row if the first component is in use, then an order row, then one row for each
// navigation entry. The first two are disabled because they only inform.
void AddFighterRows(SpaceObject* unit, RowBuilder& rows) {
    ComponentSet* const set = unit->componentSet.get();
    Component* const first = set ? GetComponent(set, 0) : nullptr;
    const TechnologyItem* const type = first && first->inUse ? ComponentType(*first) : nullptr;
    if (type) {
        Button* const title = rows.Row();
        std::snprintf(gPilotsTitle, sizeof gPilotsTitle, "%s (%s pilots)", type->Name(-1), type->StatusText(*first));
        title->labels[0].text = gPilotsTitle;
        title->flags = ButtonDisabled;
        title->colours[0] = title->colours[1] = UiColours[Silver];
        rows.Next();
    }
    Button* const order = rows.Row();
    const Navigator* const navigator = unit->navigator.get();
    // An order in force wins over a requested one: the request text appears only when orderKind is
    // 0 and requestedKind is not. A unit without a navigator reads "No orders".
    if (!navigator || (navigator->orderKind == 0 && navigator->requestedKind == 0))
        std::snprintf(gOrderLine, sizeof gOrderLine, "No orders");
    else if (navigator->orderKind == 0)
        NavOrderRequestText(navigator, gOrderLine, sizeof gOrderLine);
    else
        NavOrderStatusText(navigator, gOrderLine, sizeof gOrderLine, nullptr);
    order->labels[0].text = gOrderLine;
    order->flags = ButtonDisabled;
    order->colours[0] = order->colours[1] = UiColours[Silver];
    rows.Next();
    // Has to run before the loop, since it returns how many elements of NavEntries the loop may
    // read.
    const int32_t entries = NavigationPopupOpen();
    for (int32_t i = 0; i < entries; ++i) {
        NavigationPopupFill(&NavEntries[i], rows.Row());
        rows.Next();
    }
}

}  // namespace

// Callback of the play style choice. It looks up the focus unit afresh instead of relying on the
// one last drawn, and does nothing if there is no unit or its commander offers no play style to
// write.
void ApplyPlayStyle() {
    Player* const human = GetPlayer(HumanPlayerId);
    SpaceObject* const unit = human ? GetFocusUnit() : nullptr;
    if (!unit || !PlayStyleChoice) return;
    if (int8_t* const style = CommanderPlayStyle(unit->commander.get()))
        *style = static_cast<int8_t>(PlayStyleChoice->current);
    // The crew mix is set up again only for a starship, and only while the player's human field is
    // clear.
    if (unit->kindFlags == KindStarship && !human->human) static_cast<Starship*>(unit)->StarshipInitCrewMix();
}

void RememberAbilitiesPlayer(int32_t sourcePage) {
    AbilitiesPlayerId = HumanPlayerId;
    AbilitiesSourcePage = sourcePage;
}

FocusUnitPopup::FocusUnitPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 381, 398, 686, 540, 384, 401, 683, 537, 0xFFFFFFFFu),
      abilitiesButton(SpecialAbilitiesPageId, 1,
                      "Calls up a popup which lists all your focus unit's special abilities.", RememberAbilitiesPlayer,
                      FocusUnitPageId) {
    PtrListInit(&actionHandlers, ActionHandlerCapacity);
    // Static, so it is built once and outlives any popup object; PlayStyleChoice can keep pointing
    // to it.
    static ChoiceButtonHandler playStyle(
        4, PlayStyleNames, 0, ApplyPlayStyle,
        "Changes how aggressive the unit should be when it comes to attacks,\nhow it favors certain components "
        "during automated energy management\nand damage control duties. Styles may be Defensive, Balanced,\nAggressive "
        "or Berserk. Berserk units will fight to the death.\nOther styles will cause the unit (fighter or starship) "
        "to return\nfor replacements after a certain amount of loses and damage.\nLeft and right click to cycle "
        "through all the choices.");
    PlayStyleChoice = &playStyle;
}

FocusUnitPopup::~FocusUnitPopup() { ActionHandlerListDestroy(&actionHandlers); }

uint32_t FocusUnitPopup::OnEvent(uint32_t type, Button* button) {
    const auto redraw = [](Page* page, uint32_t type, Button*, uint32_t handled) {
        // After a click every row shows the unit as it is now.
        const bool click =
            type == EventLeftClick || type == EventRightClick || type == EventLeftDouble || type == EventRightDouble;
        // The click may have closed or replaced this popup, so it is drawn only while still shown.
        // Draw frees all the buttons, including the one clicked, so the button must not be used
        // after this point.
        if (click && IsPageShown(page->id)) page->Draw();
        return handled;
    };
    return PopupEvent(this, type, button, {.afterButton = redraw});
}

// Disarming comes before drawing so that the labels start at the first step. Draw itself leaves
// the armed state alone; otherwise the redraw after the first click would cancel the confirmation.
void FocusUnitPopup::Open() {
    DisarmConfirmation(&shipScrap);
    DisarmConfirmation(&selfDestruct);
    Draw();
}

void FocusUnitPopup::Close() {
    Page::Close();
    ReleaseActionHandlers(&actionHandlers);
    SetFocusedButton(nullptr);
}

// Returns 0 without painting when there is no focus unit or its class has no rows here, and 1 once
// the popup is painted.
uint32_t FocusUnitPopup::Draw() {
    Player* const human = GetPlayer(HumanPlayerId);
    SpaceObject* const unit = human ? GetFocusUnit() : nullptr;
    if (!unit) return 0;
    const UnitClass kind = Classify(unit);
    if (kind == UnitClass::Other) {
        CloseModalPopup(0);
        return 0;
    }
    // The buttons go before the handlers they point to, and the list head is cleared before
    // RowBuilder starts appending to it.
    FreeButtonList(buttons);
    buttons = nullptr;
    ReleaseActionHandlers(&actionHandlers);
    Commander* const commander = unit->commander.get();
    // The mask keeps the index within the four names: a stored 5 becomes 1 and -1 becomes 3.
    // Without a commander style the choice keeps its previous value.
    if (const int8_t* const style = CommanderPlayStyle(commander)) PlayStyleChoice->current = *style & 3;

    const int32_t x0 = inner.x0;
    RowBuilder rows(this);
    ComponentSet* const set = unit->componentSet.get();
    if (kind == UnitClass::Starship) {
        // The two buttons split the 300-pixel inner width: offsets 0 to 150 and 150 to 299,
        // sharing one pixel column.
        Button* const name = rows.Add(x0, 151);
        name->handler = &rename;
        name->labels[0].text = "Rename";
        LabelFleetNumber(rows.Add(x0 + 150, 150));
        rows.Next();
        LabelItemThreshold(rows.Row());
        rows.Next();
        LabelArmorThreshold(rows.Row());
        rows.Next();
        LabelWeaponThreshold(rows.Row());
        rows.Next();
        if (set && set->cloaks > 0) {
            cloakControl.Label(rows.Row(), unit);
            rows.Next();
        }
    } else if (kind == UnitClass::World && set && InterstellarLaunchers(set) > 0) {
        interstellarStandby.line = 0;
        interstellarStandby.Label(rows.Row(), set);
        rows.Next();
    } else if (kind == UnitClass::Fighter) {
        AddFighterRows(unit, rows);
    }
    if (kind == UnitClass::Starship || kind == UnitClass::World) {
        Button* const abilities = rows.Row();
        abilities->handler = &abilitiesButton;
        abilities->labels[0].text = "... Special Abilities ...";
        rows.Next();
    }
    // Freighters and colony ships skip this block and get the attack notice row alone.
    if (kind != UnitClass::Transport) {
        combatHandling.Label(rows.Row(), unit);
        rows.Next();
        if (kind == UnitClass::Starship && GetCombatMode(unit) == 2) {
            LabelAreaOfConcern(rows.Row(), unit);
            rows.Next();
        }
        Button* const style = rows.Row();
        style->handler = PlayStyleChoice;
        style->labels[0].text = PlayStyleNames[PlayStyleChoice->current];
        rows.Next();
    }
    LabelAttackNotice(rows.Row());
    rows.Next();
    if (kind == UnitClass::Starship || kind == UnitClass::World) AddActionRows(this, set, rows);
    if (kind == UnitClass::Starship) {
        if (HasUnitFlags(unit, 0x20000)) {
            selfDestruct.Label(rows.Row());
            rows.Next();
        }
        const SpaceObject* const beneath = GetPlanetBeneath(unit);
        // Scrapping is offered only above a world with the same owner as the ship.
        if (beneath && beneath->kindFlags == KindWorld && beneath->owner == unit->owner) {
            shipScrap.Label(rows.Row());
            rows.Next();
        }
    }

    // Many rows would lift the popup past the top of the screen: it stops there, and the rows
    // that no longer fit above its inner top are left out.
    const int32_t wanted = LastRowTop - RowStep * (rows.rows() - 1);
    // With 35 rows the wanted top is 524 - 15 * 34 = 14; with 36 it would be -1, so the page top
    // is held at 5.
    SetPageTop(this, wanted < HighestPageTop ? HighestPageTop : wanted);
    // Uses the unlimited top, so the last row starts at 522 and ends at 537, the inner bottom,
    // whatever the count. A freighter's single row moves from 0 to 522. With 36 rows the shift is
    // -3, so it is the first rows that run out of space, not the last.
    const int32_t shift = wanted - 2;
    Button** link = &buttons;
    while (Button* const button = *link) {
        SetButtonRect(button, button->rect.x0, button->rect.y0 + shift, button->rect.x1 - button->rect.x0 + 1,
                      RowHeight);
        // Unlinking through the link pointer also works for the list head. The next pointer is
        // cleared before freeing, because FreeButtonList would otherwise free the remaining rows
        // too.
        if (button->rect.y0 < inner.y0) {
            *link = button->next;
            button->next = nullptr;
            FreeButtonList(button);
            continue;
        }
        link = &button->next;
    }

    // Painted from back to front: the background fills the inner area, so the outline and buttons
    // must follow it.
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawOutline(inner, UiColours[OutlineColour]);
    for (Button* button = buttons; button; button = button->next) DrawButton(button, 0);
    return 1;
}

// The popup is created on the first call; later calls return the same object and ignore pageId.
// The caller does not own the pointer.
FocusUnitPopup* FocusUnitPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<FocusUnitPopup>(pageId);
    return gPopup.get();
}
