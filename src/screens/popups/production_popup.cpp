/*
 * Shows what the focused world is building and what stands on it, and lets the human queue,
 * remove, reorder and scrap items. Draw rebuilds the choices and the whole button chain from the
 * world each time. The handlers change the world or the file's mode variables and then call
 * Redraw, so they keep no picture of their own. A button's userValue carries a row or list index
 * back to its handler. The label colour set while drawing also decides whether a later click is
 * accepted.
 */
#include "screens/popups/production_popup.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/build_queue.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "screens/focus_buttons.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/queue_rows.h"
#include "screens/tech_help_popup.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

// 1 while the list of buildable items takes the place of the queue in the upper half; opening or
// resetting the popup, adding an item or closing the list sets it back to 0.
uint8_t ProductionChoosing = 0;
// The selected component line counted from 1, with 0 for none; code that reaches into the
// component set subtracts 1.
int32_t SelectedWorldComponent = 0;
// One byte an entry, the item's serial + 1. Draw clears and refills it, so an index into it holds
// only until the next draw.
ByteArray ProductionChoices;

namespace {

constexpr int32_t TextFont = 2;
constexpr int32_t AlignCentre = 0;
constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;
constexpr int32_t LineTextSize = ItemLineSize;
constexpr uint8_t QueueNoticeBits = QueueTellWhenEmpty | QueueOwnerTold;

std::unique_ptr<ProductionPopup> gPopup;
// Button labels point into these buffers instead of holding a copy, so the text has to outlive
// Draw. There is one buffer a row, reused at the next draw.
char gComponentTexts[ProductionComponentLines][LineTextSize];
char gChoiceTexts[ProductionChoiceRows][LineTextSize];

uint16_t Colour(int32_t index) { return UiColours[index]; }
void Tick() { PlayGameSound(SoundTick); }

// While the world serves a unit, the free count is not drawn, "Remove" is grey and the choices are
// grey too.
bool HasClient(const World* world) { return world->servedUnit != nullptr; }

int32_t ChoiceCount() { return ByteArrayCount(&ProductionChoices); }
const uint8_t* ChoiceBytes() { return reinterpret_cast<const uint8_t*>(ProductionChoices.data); }

// Gives null for an index outside the list as well as for a zero entry, so callers can ask for
// rows past the end: with 4 choices, rows 4 and 5 simply stay empty.
const TechnologyItem* ChoiceItem(int32_t index) {
    if (index < 0 || index >= ChoiceCount()) return nullptr;
    const int32_t value = ChoiceBytes()[index];
    return value > 0 ? TechnologyItemByIndex(value - 1) : nullptr;
}

int32_t ComponentLines(const World* world) {
    const int32_t n = GetComponentCount(world->componentSet.get());
    return n < ProductionComponentLines ? n : ProductionComponentLines;
}

// The line is the component's index in the set, from 0. A component not in use gives null, which
// leaves a gap in the list instead of moving later lines up, so line numbers keep matching the
// set.
const TechnologyItem* WorldComponentType(World* world, int32_t line) {
    Component* const c = GetComponent(world->componentSet.get(), line);
    return c && c->inUse ? ComponentType(*c) : nullptr;
}

// Help on Shift, false for a dark grey button: the click goes no further.
bool ClickGoesOn(Button* button, uint32_t type, const char* help) {
    // Handlers that also answer a right click must do so before calling this, as it turns away
    // every event but a left click.
    if (type != EventLeftClick) return false;
    if (IsShiftDown()) {
        ShowHelpText(help);
        return false;
    }
    return !IsButtonUnavailable(button);
}

void Redraw() {
    if (gPopup && IsPageShown(ProductionPageId)) gPopup->Draw();
}

// Draw uses this for the button's colour and ScrapHandler asks again at the click, so both follow
// one rule. The last computer or generator is refused; with two generators one may go, and then
// the other is kept.
bool ScrapAllowed(World* world) {
    if (SelectedWorldComponent <= 0) return false;
    const TechnologyItem* const type = WorldComponentType(world, SelectedWorldComponent - 1);
    if (!type) return false;
    const ComponentSet* const set = world->componentSet.get();
    if (IsCategory(type, "Computer") && set->computers == 1) return false;
    if (IsCategory(type, "Generator") && set->generators == 1) return false;
    return true;
}

class ChoiceHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type == EventRightClick) {
            ShowItemTechHelp(ChoiceItem(static_cast<int32_t>(button->userValue)));
            return 0;
        }
        if (!ClickGoesOn(button, type,
                         "Select to add item to the Production Queue.\nRight click to get a description of the "
                         "technology.\nItems are grayed out when you don't have enough cash to\nbuild them, no "
                         "free queue slots or no free item slots."))
            return 0;
        // A refused item leaves the choice list open, with no tick and no redraw; only a
        // successful add returns to the queue.
        if (!AddProductionChoice(static_cast<int32_t>(button->userValue))) return 0;
        Tick();
        ProductionChoosing = 0;
        Redraw();
        return 0;
    }
};

class AddHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!ClickGoesOn(button, type,
                         "Allows you to choose items to add to the world's\nproduction queue from a list which "
                         "appears."))
            return 0;
        Tick();
        ProductionChoosing = 1;
        Redraw();
        return 0;
    }
};

class ChoicesCloseHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!ClickGoesOn(button, type, "Removes available item selections.")) return 0;
        Tick();
        ProductionChoosing = 0;
        Redraw();
        return 0;
    }
};

class RemoveHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!ClickGoesOn(button, type, "Removes the selected item from the production queue.")) return 0;
        // The tick and the redraw follow only when an entry has really gone; a call without a
        // valid selection ends silently.
        if (!RemoveSelectedQueueEntry()) return 0;
        Tick();
        Redraw();
        return 0;
    }
};

class MoveHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!ClickGoesOn(button, type, "Moves the selected queue item up or down the queue.")) return 0;
        if (!MoveSelectedQueueEntry(static_cast<int32_t>(button->userValue))) return 0;
        Tick();
        Redraw();
        return 0;
    }
};

class ComponentHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        // Component lines are numbered from 1 (valueBase in Draw), so the set's index is line - 1.
        const int32_t line = static_cast<int32_t>(button->userValue);
        World* const world = HumanFocusWorld();
        if (type == EventRightClick) {
            if (world) ShowItemTechHelp(WorldComponentType(world, line - 1));
            return 0;
        }
        if (!ClickGoesOn(button, type,
                         "Each item in the list is a component on the world.\nAllows you to scrap the selected "
                         "item using the Scrap button below.\nRight click to get a description of the technology."))
            return 0;
        Tick();
        // A second click on the same line clears the selection.
        SelectedWorldComponent = SelectedWorldComponent == line ? 0 : line;
        Redraw();
        return 0;
    }
};

class ScrapHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!ClickGoesOn(button, type,
                         "Allows you to scrap the selected item. You will get\nback most of the production costs of "
                         "the item,\ndepending on its condition (e.g. damage/depletion).\n\nWill not scrap your "
                         "last generator or computer."))
            return 0;
        World* const world = HumanFocusWorld();
        if (!world || !ScrapAllowed(world)) return 0;
        ScrapComponent(world, SelectedWorldComponent - 1, nullptr);
        // The selection must not outlive the scrapped component, or the next click on "Scrap"
        // could hit whatever is then at that index.
        SelectedWorldComponent = 0;
        Tick();
        Redraw();
        return 0;
    }
};

class MoreHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (!ClickGoesOn(button, type, "Scrolls the page of items available.")) return 0;
        Tick();
        NextProductionChoicesPage();
        Redraw();
        return 0;
    }
};

// The queue lines behave as their queue entries.
class QueueLineHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        World* const world = HumanFocusWorld();
        const int32_t row = static_cast<int32_t>(button->userValue);
        // The row indexes the fixed entries array, so it is checked against the array's size and
        // not against the number of entries queued.
        if (!world || row < 0 || row >= BuildQueueSize) return 0;
        // The entry handles the event itself and may change the selection. Comparing before and
        // after limits the redraw, which recolours "Remove" and the move buttons, to real changes.
        const int16_t before = world->productionQueue.selected;
        QueueEntryOnEvent(&world->productionQueue.entries[row], button, type);
        if (world->productionQueue.selected != before) Redraw();
        return 0;
    }
};

ChoiceHandler gChoiceHandler;
AddHandler gAddHandler;
ChoicesCloseHandler gChoicesCloseHandler;
RemoveHandler gRemoveHandler;
MoveHandler gMoveHandler;
ComponentHandler gComponentHandler;
ScrapHandler gScrapHandler;
MoreHandler gMoreHandler;
QueueLineHandler gQueueLineHandler;

// Dark grey is more than a look: ClickGoesOn refuses the click on such a button. A live button
// gets liveColour, 0 unless the caller names one.
void SetLive(Button* button, bool live, uint16_t liveColour = 0) {
    SetLabelColour(button, live ? liveColour : Colour(DarkGrey));
}

// A component line: name, status, condition, charge and size, in its category's colour.
void LabelComponent(Button* line, int32_t index, const TechnologyItem* type, char* text) {
    Component* const c = GetComponent(HumanFocusWorld()->componentSet.get(), index);
    // A standalone item's own two values go into the globals before Name and StatusText are
    // called; other items leave the globals as they are.
    if (type->IsStandalone()) {
        ItemContextArg = c->valueA;
        ItemContextValue = c->valueB;
    }
    char charge[16];
    // An item that needs no charge shows "n/a", which also keeps the division from a zero divisor.
    // A charge of 30 out of 40 shows as 75%.
    if (type->ChargeNeeded() != 0) std::snprintf(charge, sizeof charge, "%3d%%", c->charge * 100 / type->ChargeNeeded());
    else std::snprintf(charge, sizeof charge, " n/a");
    std::snprintf(text, LineTextSize, "%-28s  %4s  %3d%%  %-4s   %d", type->Name(c->mountSide), type->StatusText(*c),
                  ComponentCondition(*c), charge, type->Size());
    line->labels[0].text = text;
    SetLabelColour(line, CategoryColour(type->CategoryName()));
}

}  // namespace

ProductionPopup::ProductionPopup(int32_t pageId)
    : ItemListPopup(pageId, {415, 398, 735, 540}, {418, 401, 732, 537}, ConfigurationPageId, 56, false) {
    // The qualified name makes plain that this class's own Reset runs, as virtual calls do not
    // reach further down during construction.
    ProductionPopup::Reset();
}

uint32_t ProductionPopup::OnEvent(uint32_t type, Button* button) {
    // Only help is set in the rule, so a right click on the background does not close the popup,
    // and a button's answer is returned unchanged. The handlers redraw for themselves.
    return PopupEvent(
        this, type, button,
        {.help =
             "This popup allows you to choose items for the world to build.\nIt has a production queue which can hold "
             "up to 6 items at a time.\nThe number of free slots in the queue is displayed above it.\n\nAll items cost "
             "money to build. You pay the cost of production when\nyou add the item to the production queue. If you "
             "remove the item\nfrom the queue then you recoup your costs. Your cash is show\nat the top-left of the "
             "popup. It represents all your people's cash.\n\nThe queue also shows 'ETC' ,Estimated Time to "
             "Completion, which\nis measured in months. The more engineers, Nano Factories and\nReplicator Facilities "
             "the world has, the faster items get built.\n\nFollowing the queue is the Item Slots. Worlds have a "
             "finite number\nof slots to hold items. Items use 0, 1 or 2 slots. You can recoup\nsome of an items "
             "costs by scrapping it (depends on how used it is).\n\nThe Item Slots section shows all the items "
             "currently on the world.\nIt shows the number of free slots to the right of the section title.\nYou "
             "will not be able to add a new item to the production queue if\nit would cause the queue to stall (no "
             "space on the world for it)."});
}

bool ProductionPopup::FocusIsSibling() const { return HumanFocusShip() != nullptr; }

bool ProductionPopup::FocusIsOwn() const { return HumanFocusWorld() != nullptr; }

void ProductionPopup::Open() {
    // The reset below happens only when a world really has the focus; if the sister page took
    // over, the mode and selection stay untouched.
    if (!OpenForFocus()) return;
    SelectedWorldComponent = 0;
    ProductionChoosing = 0;
    Draw();
}

void ProductionPopup::Reset() {
    ProductionChoosing = 0;
    // Unlike Open, this also forgets the page position and its anchor, so the choice list starts
    // again at its first entry.
    hasMoreChoices = firstChoiceShown = anchorChoice = 0;
    SelectedWorldComponent = 0;
    ByteArrayClear(&ProductionChoices);
    nextUpdateFrame = 0;
}

uint32_t ProductionPopup::Draw() {
    // The focus may have changed to a ship since the last draw, so this comes before any use of
    // the world.
    if (GaveWay()) return 0;
    World* const world = HumanFocusWorld();
    if (!world || !world->componentSet) return 0;
    ComponentSet* const set = world->componentSet.get();
    BuildQueue& queue = world->productionQueue;
    // The order matters: the list is refilled first, and only then can the page be placed on it.
    // The rows further down read both.
    ByteArrayClear(&ProductionChoices);
    BuildProductionChoices(world, &ProductionChoices);
    SyncProductionChoicesPage();

    const int32_t n = ComponentLines(world);
    // The popup grows upwards from 540 by one row step for each component line: 4 lines give a top
    // of 540 - 241 = 299. The height does not depend on the mode, so the queue and the choice list
    // have to take up the same number of rows.
    Button** tail = StartDraw(540 - (RowStep * n + 181));
    // tail is captured by reference, so these buttons and those from AddItemRows join one chain in
    // drawing order.
    const auto add = [&](int32_t look, int32_t x, int32_t y, int32_t width) {
        return AppendButton(tail, GetButtonLook(look), x, y, width, RowHeight);
    };
    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;

    LabelQueueWatch(add(6, x0 + 48, y, 219), ProductionChoosing);
    if (!HasClient(world)) {
        char freeText[16];
        std::snprintf(freeText, sizeof freeText, "%d free", BuildQueueSize - queue.count);
        const Rect rect = {inner.x1 - 41, y, inner.x1, y + RowStep - 1};
        DrawString(&rect, Colour(White), TextFont, AlignCentre, freeText, 1);
    }
    y += RowStep;

    if (!ProductionChoosing) {
        DrawHeader(y, "NAME                                                        ETC");
        y += RowStep;
        DrawListBox(y, BuildQueueSize);
        FillQueueView(&queue);
        for (int32_t i = 0; i < BuildQueueSize; ++i, y += RowStep) {
            Button* const line = add(16, x0, y, w);
            line->handler = &gQueueLineHandler;
            line->userValue = i;
            FillQueueEntryView(&queue.entries[i], line);
        }
        // A selection past the end is dropped before the button colours below are worked out;
        // otherwise "Remove" and "Move Up" could look live for an entry that is not there.
        if (queue.selected >= queue.count) queue.selected = -1;
        // Neighbouring buttons share a pixel column, and the last one takes what the division
        // leaves: a width of 315 gives quarters of 78, three buttons 79 wide and a last one of 81.
        const int32_t quarter = w / 4;
        Button* const addButton = add(7, x0, y, quarter + 1);
        addButton->handler = &gAddHandler;
        addButton->labels[0].text = "Add";
        Button* const remove = add(7, x0 + quarter, y, quarter + 1);
        remove->handler = &gRemoveHandler;
        remove->labels[0].text = "Remove";
        SetLive(remove, !HasClient(world) && queue.selected >= 0);
        Button* const up = add(7, x0 + 2 * quarter, y, quarter + 1);
        up->handler = &gMoveHandler;
        up->userValue = 1;
        up->labels[0].text = "Move Up";
        // With 3 entries, the first can only move down, the last only up and the middle one both
        // ways; with no selection (-1) both buttons are grey.
        SetLive(up, queue.selected > 0);
        Button* const down = add(7, x0 + 3 * quarter, y, w - 3 * quarter);
        down->handler = &gMoveHandler;
        down->userValue = 0;
        down->labels[0].text = "Move Down";
        SetLive(down, queue.selected >= 0 && queue.selected < queue.count - 1);
        y += RowStep;
    } else {
        DrawHeader(y, "NAME                              COST           ETC       SLOTS");
        y += RowStep;
        DrawListBox(y, ProductionChoiceRows);
        // The value base of 0 makes a row's user value its index in ProductionChoices, which
        // ChoiceHandler passes straight to ChoiceItem and AddProductionChoice. Choices carry no
        // selection, hence -1.
        y = AddItemRows(tail, y,
                        {.first = firstChoiceShown,
                         .count = ProductionChoiceRows,
                         .itemAt = ChoiceItem,
                         .handler = &gChoiceHandler,
                         .valueBase = 0,
                         .selected = -1,
                         .label = [](Button* line, int32_t, const TechnologyItem* item,
                                     char* text) { LabelProductionChoice(line, item, text); },
                         .texts = gChoiceTexts});
        Button* const more = add(7, x0, y, w / 2 + 1);
        more->handler = &gMoreHandler;
        more->labels[0].text = "... More ...";
        // Stays grey when the whole list fits on one page, so the click cannot turn the page.
        SetLive(more, hasMoreChoices != 0, Colour(Aqua));
        Button* const close = add(7, x0 + w / 2, y, w - w / 2);
        close->handler = &gChoicesCloseHandler;
        close->labels[0].text = "Close";
        SetLabelColour(close, Colour(Aqua));
        y += RowStep;
    }

    // Queued items already claim their space: 5 free slots with 3 queued show as 2. A queue larger
    // than the space shows 0 and not a negative number.
    int32_t freeSlots = GetFreeSpace(set) - QueueTotalSize(world);
    if (freeSlots < 0) freeSlots = 0;
    const Player* const human = GetHumanPlayer();
    char cash[16];
    std::snprintf(cash, sizeof cash, "$%d", human->cash);
    char title[LineTextSize];
    std::snprintf(title, sizeof title, "%-7s      ------- Item Slots -------     %2d free", cash, freeSlots);
    const Rect titleRect = {x0, y, inner.x1, y + RowStep - 1};
    DrawString(&titleRect, Colour(White), TextFont, AlignCentre, title, 1);
    y += RowStep;
    DrawHeader(y, "NAME                              MISC    INTY      CHRG   SLOTS");
    y += RowStep;
    DrawListBox(y, n);
    // Components of a world are named by their world mount, not a ship's facing.
    ShieldSidesMode = 1;
    // The set may have shrunk since the line was selected, so a selection beyond the last line is
    // cleared before the rows and "Scrap" use it.
    if (SelectedWorldComponent > n) SelectedWorldComponent = 0;
    // The value base of 1 keeps 0 free to mean no selection, matching SelectedWorldComponent.
    y = AddItemRows(tail, y,
                    {.first = 0,
                     .count = n,
                     .itemAt = [](int32_t line) { return WorldComponentType(HumanFocusWorld(), line); },
                     .handler = &gComponentHandler,
                     .valueBase = 1,
                     .selected = SelectedWorldComponent,
                     .label = LabelComponent,
                     .texts = gComponentTexts});
    // The mode is a global, so it is put back as soon as the component names have been written.
    ShieldSidesMode = 0;

    SetLive(AddActionAndClose(tail, y, 120, &gScrapHandler, "Scrap"), ScrapAllowed(world), Colour(Aqua));
    FinishDraw();
    return 1;
}

ProductionPopup* ProductionPopupInit(int32_t pageId) {
    // The popup is made once; later calls return the same object and ignore their pageId.
    if (!gPopup) gPopup = std::make_unique<ProductionPopup>(pageId);
    return gPopup.get();
}

void FormatItemCost(char* out, int32_t size, int32_t cost) {
    // Keeps the cost column narrow: 9999 gives $9999, 10000 gives $10k and 12999 gives $12k, as
    // the division drops the rest.
    if (cost < 10000) std::snprintf(out, static_cast<size_t>(size), "$%d", cost);
    else std::snprintf(out, static_cast<size_t>(size), "$%dk", cost / 1000);
}

void LabelProductionChoice(Button* button, const TechnologyItem* item, char* text) {
    World* const world = HumanFocusWorld();
    if (!button || !item || !world) return;
    int32_t cost = 0, months = 0;
    char reason = 0;
    const int32_t canBuild = WorldCanBuild(world, item, &cost, &months, &reason);
    // Space is tested in two steps: the item must fit the free slots, then what remains must also
    // hold the queue. With 3 free, a size of 2 leaves 1, and 2 queued slots bring it to -1, so the
    // row is grey. An item of size 0 passes with no slots free if nothing queued needs space.
    int32_t room = GetFreeSpace(world->componentSet.get()) - item->Size();
    if (room >= 0) room -= QueueTotalSize(world);
    // All four conditions must hold for the category colour; a grey row still shows its cost and
    // time, but a click on it is not accepted.
    const bool live = room >= 0 && canBuild && !HasClient(world) && world->productionQueue.count < BuildQueueSize;
    SetLabelColour(button, live ? CategoryColour(item->CategoryName()) : Colour(DarkGrey));
    char costText[16];
    FormatItemCost(costText, sizeof costText, cost);
    std::snprintf(text, LineTextSize, "%-28s %5s     %4d      %d", item->Name(-1), costText, months, item->Size());
    button->labels[0].text = text;
}

int32_t AddProductionChoice(int32_t index) {
    World* const world = HumanFocusWorld();
    Player* const human = GetHumanPlayer();
    // Without a focused world the list is not consulted, and a null item then ends the call along
    // with a bad index.
    const TechnologyItem* const item = world ? ChoiceItem(index) : nullptr;
    if (!item || !human) return 0;
    BuildQueue& queue = world->productionQueue;
    int32_t cost = 0, months = 0;
    char reason = 0;
    // Asked again at the click because cash and queue may have changed since the row was drawn.
    // The call also fills in the cost and months used below.
    if (!WorldCanBuild(world, item, &cost, &months, &reason) || queue.count >= BuildQueueSize) return 0;
    // Clears both notice bits at once and leaves the queue's other flags alone.
    if (queue.flags & QueueNoticeBits) queue.flags = static_cast<uint8_t>(queue.flags & ~QueueNoticeBits);
    QueueInsertItem(&queue, BuildQueueSize - 1, item, months, ItemContextArg, ItemContextValue);
    // The full cost is paid when the item is queued, not when it is finished.
    human->cash -= cost;
    // The new entry becomes the selected one. This relies on count already including it, so it
    // must follow the insertion.
    queue.selected = static_cast<int16_t>(queue.count - 1);
    return 1;
}

int32_t RemoveSelectedQueueEntry() {
    World* const world = HumanFocusWorld();
    if (!world) return 0;
    BuildQueue& queue = world->productionQueue;
    if (queue.selected < 0 || queue.selected >= queue.count) return 0;
    if (!QueueRemoveEntry(&queue, queue.selected, 1)) return 0;
    // Removing the last of 3 entries moves the selection from 2 to 1; removing the only entry
    // leaves -1, which means none.
    if (queue.selected >= queue.count) queue.selected = static_cast<int16_t>(queue.count - 1);
    return 1;
}

int32_t MoveSelectedQueueEntry(int32_t up) {
    World* const world = HumanFocusWorld();
    if (!world) return 0;
    BuildQueue& queue = world->productionQueue;
    const int32_t from = queue.selected;
    const int32_t to = up ? from - 1 : from + 1;
    // Both ends are checked, so moving the first entry up or the last one down changes nothing and
    // returns 0.
    if (from < 0 || from >= queue.count || to < 0 || to >= queue.count) return 0;
    QueueMoveEntry(&queue, from, to);
    // The selection follows the moved entry, so repeated clicks keep carrying the same item along.
    queue.selected = static_cast<int16_t>(to);
    return 1;
}

void NextProductionChoicesPage() {
    if (!gPopup || !HumanFocusWorld()) return;
    NextChoicesPage(ChoiceBytes(), ChoiceCount(), *gPopup);
    // The page is already in place after NextChoicesPage; syncing again finds the same anchor and
    // adds the marking of the items that are always offered.
    SyncProductionChoicesPage();
}

void SyncProductionChoicesPage() {
    if (!gPopup) return;
    SyncChoicesPage(ChoiceBytes(), ChoiceCount(), *gPopup);
    // The trade route and the best colony ship are always offered.
    Player* const human = GetHumanPlayer();
    ResearchState* const research = human ? human->research.get() : nullptr;
    // Without a research state only the marking is skipped; the page has been placed by then.
    if (!research) return;
    // Draw builds the list before it calls this, so a mark set here can affect the choices at the
    // next build at the earliest.
    if (const TechnologyItem* const route = FindTechnologyItem("Rout")) MarkTechnologyItemKnown(research, route->serial);
    int32_t found = 0;
    const char* const colony = BestTechOfKind(human, "Col0", &found);
    // A null name means that there is no ship to mark, and the lookup is then left out.
    if (const TechnologyItem* const ship = colony ? FindTechnologyItem(colony) : nullptr)
        MarkTechnologyItemKnown(research, ship->serial);
}
