/*
 * Lets the player edit the focused starship's docking configuration on a working copy, which
 * reaches the ship only when it is applied. The copy is two parallel lists, item values and
 * mounts, plus the free slot count, held in globals that the handlers and Draw share. Draw fills
 * it from the ship's design record when ConfigReload is set, rebuilds the choices and lays out the
 * buttons; a handler then changes the copy and draws again. Copying loads another ship's design
 * into it and remembers that ship, whose crew mix ApplyShipConfig takes over.
 */
#include "screens/ship_config_popup.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "combat/weapon_type.h"
#include "command/commander.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/focus_buttons.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/tech_help_popup.h"
#include "shell/attention_cycle.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

// Item values are an item's index plus one, so 0 stands for none. Entry i here pairs with entry i
// of ConfigMounts, and both must grow and shrink together.
std::vector<uint8_t> ConfigTypes;
std::vector<uint8_t> ConfigMounts;
int16_t ConfigFreeSlots = 0;
uint8_t ConfigChanged = 0;
// Counts from 1, with 0 for nothing selected, so uses as an index subtract one.
int32_t SelectedConfigEntry = 0;
// Makes the next Draw throw the edits away and read the ship's design record again.
uint8_t ConfigReload = 1;
// Raised just before technology help opens and taken down by the next Open, which then skips the
// reload.
uint8_t ConfigKeepOnReturn = 0;
int32_t CopyCandidateIndex = 0;
Starship* CopySourceShip = nullptr;
Starship* ConfigLastFocus = nullptr;
std::vector<uint8_t> ShipConfigChoices;

namespace {

constexpr int32_t TextFont = 2;
constexpr int32_t AlignCentre = 0;
constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;
// AddToShipConfig compares these numbers to order entries of the same sort key: forward 0 comes
// before aft 1, and both before no facing at 4. Renumbering them changes where new entries land.
constexpr int32_t MountForward = 0;
constexpr int32_t MountAft = 1;
constexpr int32_t MountNone = 4;
constexpr int32_t LineTextSize = ItemLineSize;

std::unique_ptr<ShipConfigPopup> gPopup;
// The line texts the buttons point at, alive until the next draw.
char gEntryTexts[DesignSlots][LineTextSize];
char gChoiceTexts[ShipConfigChoiceRows][LineTextSize];
char gCopyText[LineTextSize];
char gRequestTexts[ShipConfigChoiceRows][LineTextSize];

uint16_t Colour(int32_t index) { return UiColours[index]; }

void Tick() { PlaySample(SoundTable[SoundTick], 0); }


Commander* Captain(const Starship* ship) { return ship ? ship->commander.get() : nullptr; }

// The dock of the captain's service world.
const Spacedock* ServiceDock(const Starship* ship) {
    // The kind is tested before the cast, as a service world pointer is only a SpaceObject;
    // without a captain, a world or a dock the answer is null.
    const Commander* const captain = Captain(ship);
    const SpaceObject* const world = captain ? captain->serviceWorld : nullptr;
    return world && world->kindFlags == KindWorld ? static_cast<const World*>(world)->spacedock : nullptr;
}

int32_t RequestCount(const Starship* ship) {
    Commander* const captain = Captain(ship);
    return captain ? PtrListCount(&captain->targets[0]) : 0;
}

const TechnologyItem* TypeOfValue(int32_t value) {
    return value > 0 && value <= GetTechnologyItemCount() ? TechnologyItemByIndex(value - 1) : nullptr;
}

int32_t EntryCount() { return static_cast<int32_t>(ConfigTypes.size()); }

// Help on Shift, false for a dark grey button: the click goes no further.
bool ClickGoesOn(Button* button, uint32_t type, const char* help) {
    // Tested before the grey check, so Shift+click explains a button even while it is unavailable.
    if (type == EventLeftClick && IsShiftDown()) {
        ShowHelpText(help);
        return false;
    }
    return !IsButtonUnavailable(button);
}

Starship* ShipAt(int32_t index) {
    const Player* const human = GetHumanPlayer();
    if (!human || index < 0 || index >= PlayerStarshipCount(human)) return nullptr;
    return AsStarship(PlayerStarshipAt(human, index));
}

// The focus must not be null when there is a candidate. The hull limit keeps a bigger ship's
// design from being offered to a smaller hull.
bool CanCopyFrom(const Starship* candidate, const Starship* focus) {
    return candidate && IsLiveObject(candidate) && candidate != focus && candidate->hullClass <= focus->hullClass;
}

Starship* StepCopyCandidate(int32_t direction) {
    Starship* const focus = HumanFocusShip();
    const int32_t count = focus ? PlayerStarshipCount(GetHumanPlayer()) : 0;
    // Each step moves before it tests and at most count steps are made, so the starting ship is
    // tried last. With 3 ships and index 0, going down tries 2, 1 and 0; if none fits, the index
    // is back at 0 and the result is null.
    for (int32_t step = 0; step < count; ++step) {
        CopyCandidateIndex += direction;
        if (CopyCandidateIndex < 0) CopyCandidateIndex = count - 1;
        if (CopyCandidateIndex >= count) CopyCandidateIndex = 0;
        Starship* const ship = ShipAt(CopyCandidateIndex);
        if (CanCopyFrom(ship, focus)) return ship;
    }
    return nullptr;
}

// Decides the colour of the Remove button, which in turn stops the click.
// RemoveSelectedConfigEntry does not repeat the test, so other callers of it have to ask here
// first.
bool RemoveAllowed(const Starship* ship) {
    if (SelectedConfigEntry <= 0 || SelectedConfigEntry > EntryCount() || !Captain(ship) || ShipConfigBuilding(ship))
        return false;
    const TechnologyItem* const selected = ConfigEntryType(SelectedConfigEntry - 1);
    if (!selected) {
        SelectedConfigEntry = 0;
        return false;
    }
    // Every starship keeps one computer, generator and drive.
    for (const char* essential : {"Computer", "Generator", "Drive"}) {
        if (!IsCategory(selected, essential)) continue;
        int32_t count = 0;
        // Counts the edited entries, not the ship's fitted components: with two drives listed
        // either may go, with one it stays.
        for (int32_t i = 0; i < EntryCount(); ++i) count += IsCategory(ConfigEntryType(i), essential) ? 1 : 0;
        if (count <= 1) return false;
    }
    return true;
}

void ShowItemHelp(const TechnologyItem* type) {
    if (!type || !type->technology) return;
    // Set before the help takes over, because the Open that follows would otherwise reload the
    // design and drop the edits.
    ConfigKeepOnReturn = 1;
    ShowItemTechHelp(type);
}

void Redraw() {
    if (gPopup && IsPageShown(ConfigurationPageId)) gPopup->Draw();
}

class ChoiceHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type == EventRightClick) {
            // A dark grey line takes no click, either button.
            if (IsButtonUnavailable(button)) return 0;
            const int32_t index = static_cast<int32_t>(button->userValue);
            if (index >= 0 && index < static_cast<int32_t>(ShipConfigChoices.size()))
                ShowItemHelp(TypeOfValue(ShipConfigChoices[static_cast<size_t>(index)]));
            return 0;
        }
        if (type != EventLeftClick ||
            !ClickGoesOn(button, type,
                         "Select to add the item to the starship configuration.\nYou will not be able to add more "
                         "items than will fit\nwithin your starship (the number of free slots is shown\nbelow). The "
                         "buttons will also gray out if it has made\nrequests for a world to 'auto-build' it some "
                         "components.\nYou may clear this request via the 'Clear' button.\n\nRight click to get a "
                         "description of the technology.\n\nNote that any changes will be lost if you remove "
                         "the\npopup without selecting the 'Use this Configuration!'\nbutton. This includes when "
                         "you right click on a\ntechnology to learn more about it."))
            return 0;
        // A refused item, from lack of space or entries, makes no sound and leaves the picture as
        // it is.
        if (!AddToShipConfig(static_cast<int32_t>(button->userValue))) return 0;
        Tick();
        Redraw();
        return 1;
    }
};

class MoreHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            if (button->flags != ButtonHidden) ShowHelpText("Scrolls the page of items available.");
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        Tick();
        NextShipConfigChoicesPage();
        Redraw();
        return 1;
    }
};

class UseHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            !ClickGoesOn(button, type,
                         "Will make the above components this starship's docking configuration.\n\nYou can get more "
                         "information about docking configurations by\nShift+Clicking on this popup, but with the "
                         "cursor outside any buttons."))
            return 0;
        if (!IsGameInProgress()) return 0;
        Starship* const ship = HumanFocusShip();
        // Must run before the popup closes: Close clears CopySourceShip, and the crew mix would no
        // longer be copied.
        if (!ApplyShipConfig()) return 0;
        PlaySample(SoundTable[SoundClick], 0);
        CloseModalPopup(0);
        // Marks the captain ready for a capture already ordered or pending when no assault pods
        // are aboard; a ship without a component set is left alone.
        Commander* const captain = Captain(ship);
        if (ship && captain && (captain->mission == MissionCapture || captain->pendingMission == MissionCapture) &&
            !captain->captureReady && ship->componentSet && ship->componentSet->assaultPods == 0)
            captain->captureReady = 1;
        return 0;
    }
};

class RemoveHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            !ClickGoesOn(button, type,
                         "Allows you to remove the selected item from the configuration.\nYou cannot remove the "
                         "last Generator, Computer or Drive as\nthese must be on all starships."))
            return 0;
        if (!HumanFocusShip() || !RemoveSelectedConfigEntry()) return 0;
        Tick();
        Redraw();
        return 1;
    }
};

class FacingHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            !ClickGoesOn(button, type,
                         "Allows you to change the facing of the selected component.\nWeapon and shield "
                         "components can face forwards or backwards."))
            return 0;
        if (!HumanFocusShip() || !ToggleSelectedFacing()) return 0;
        Tick();
        Redraw();
        return 1;
    }
    // The label names the facing a click would give, not the present one: a forward entry shows
    // Aft Facing. With nothing selected it reads Forward Facing, and Draw greys it.
    uint32_t Refresh(Button* button) override {
        const bool forward = SelectedConfigEntry > 0 && ConfigEntryIsForward(SelectedConfigEntry - 1);
        button->labels[0].text = forward ? "Aft Facing" : "Forward Facing";
        return 0;
    }
};

class EntryHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        const int32_t entry = static_cast<int32_t>(button->userValue);
        if (type == EventRightClick) {
            if (IsButtonUnavailable(button)) return 0;
            ShowItemHelp(ConfigEntryType(entry - 1));
            return 0;
        }
        if (type != EventLeftClick ||
            !ClickGoesOn(button, type,
                         "Allows item to be remove or have its facing changed using the\nbuttons below. Right click "
                         "to get a description of the technology.\n\nNote that any changes will be lost if you "
                         "remove the popup without\nselecting the 'Use this Configuration!' button. This "
                         "includes\nwhen you right click on a technology to learn more about it."))
            return 0;
        Tick();
        SelectedConfigEntry = SelectedConfigEntry == entry ? 0 : entry;
        Redraw();
        return 1;
    }
};

class CopyHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick && type != EventRightClick) return 0;
        if (type == EventLeftClick && IsShiftDown()) {
            ShowHelpText(
                "Allows you to copy the component and crew configuration from the\nstarship displayed. Only "
                "starships that are equal or smaller to the\nstarship in focus are available. Will move to the next "
                "newest ship\nafter selection. Right-click to move towards older ships in the list.");
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        Tick();
        // Copies first and steps afterwards, so the list shows the ship just named on the button
        // while the button already offers the next one.
        CopyConfigFromCandidate();
        if (type == EventLeftClick) PrevCopyCandidate();
        else NextCopyCandidate();
        Redraw();
        return 1;
    }
};

ChoiceHandler gChoiceHandler;
MoreHandler gMoreHandler;
UseHandler gUseHandler;
RemoveHandler gRemoveHandler;
FacingHandler gFacingHandler;
EntryHandler gEntryHandler;
CopyHandler gCopyHandler;

void DrawRowText(const Page* page, int32_t y, uint16_t colour, int32_t align, int32_t inset, const char* text) {
    const Rect rect = {page->inner.x0 + inset, y, page->inner.x1 - 2, y + RowStep - 1};
    DrawString(&rect, colour, TextFont, align, text, 1);
}

// A choice line: name and size, dark grey when it would not fit.
void LabelChoice(Button* line, int32_t, const TechnologyItem* type, char* text) {
    std::snprintf(text, LineTextSize, "%-28s           %d", type->Name(-1), type->Size());
    line->labels[0].text = text;
    // An exact fit counts: with 3 slots free a size 3 item is offered and a size 4 one is grey.
    // The length test matters for size 0 items, which would otherwise fit without end.
    const bool fits = ConfigFreeSlots - type->Size() >= 0 && EntryCount() < DesignSlots;
    SetLabelColour(line, fits ? CategoryColour(type->CategoryName()) : Colour(DarkGrey));
}

// An entry line: name by its facing and size.
void LabelEntry(Button* line, int32_t entry, const TechnologyItem* type, char* text) {
    std::snprintf(text, LineTextSize, "%-28s           %d",
                  type->Name(static_cast<int8_t>(ConfigMounts[static_cast<size_t>(entry)])), type->Size());
    line->labels[0].text = text;
    SetLabelColour(line, CategoryColour(type->CategoryName()));
}

}  // namespace

ShipConfigPopup::ShipConfigPopup(int32_t pageId)
    : ItemListPopup(pageId, {447, 398, 707, 540}, {450, 401, 704, 537}, ProductionPageId, 58, true) {
    ShipConfigPopup::Reset();
}

uint32_t ShipConfigPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(
        this, type, button,
        {.help =
             "This popup allows you to configure the components you\nwant placed on this starship. Think of it as a "
             "template\nto identify what you want aboard the starship. Each time\nthe starship docks over one of "
             "your worlds, it will\nensure it has all the components you've requested. It\nwill automatically "
             "upgrade and replace badly damaged or\ndepleted components as the need arises.\n\nAn animated hammer "
             "will appear above the starship when\nit has requested a world to 'auto-build' it some\ncomponents. You "
             "won't be able to modify the configuration\nwhile an auto-build is in progress but you can cancel it "
             "by\nselecting the 'Clear' button which will appear on the popup."});
}

bool ShipConfigPopup::FocusIsSibling() const { return HumanFocusWorld() != nullptr; }

bool ShipConfigPopup::FocusIsOwn() const { return HumanFocusShip() != nullptr; }

void ShipConfigPopup::Open() {
    if (!OpenForFocus()) return;
    SelectedConfigEntry = 0;
    if (ConfigKeepOnReturn) {
        // Back from the technology help: the edits, their mark and the offered ship stay.
        ConfigKeepOnReturn = 0;
    } else {
        // Starts at the last ship of the list; should that be the focused one, Draw steps off it.
        CopyCandidateIndex = PlayerStarshipCount(GetHumanPlayer()) - 1;
        ConfigChanged = 0;
        ConfigReload = 1;
    }
    Draw();
}

void ShipConfigPopup::Close() {
    ItemListPopup::Close();
    // Without this, a later configuration could take over the crew mix of a ship copied in an
    // earlier visit.
    CopySourceShip = nullptr;
}

void ShipConfigPopup::Reset() {
    hasMoreChoices = firstChoiceShown = anchorChoice = 0;
    SelectedConfigEntry = 0;
    ConfigKeepOnReturn = 0;
    CopyCandidateIndex = GetHumanPlayer() ? PlayerStarshipCount(GetHumanPlayer()) - 1 : 0;
    ShipConfigChoices.clear();
    ConfigTypes.clear();
    ConfigMounts.clear();
    nextUpdateFrame = 0;
    // With no focus on record the next Draw sees a new focus and reloads the design.
    ConfigLastFocus = nullptr;
    CopySourceShip = nullptr;
}

uint32_t ShipConfigPopup::Draw() {
    if (GaveWay()) return 0;
    Starship* const ship = HumanFocusShip();
    if (!ship) return 0;
    const int32_t shipCount = PlayerStarshipCount(GetHumanPlayer());

    // The ship offered for copying never is the focused one.
    if (ship != ConfigLastFocus) {
        ConfigLastFocus = ship;
        ConfigReload = 1;
        CopyCandidateIndex = shipCount - 1;
        if (ShipAt(CopyCandidateIndex) == ship) PrevCopyCandidate();
    } else if (ShipAt(CopyCandidateIndex) == ship) {
        const int32_t before = CopyCandidateIndex;
        PrevCopyCandidate();
        if (CopyCandidateIndex != before) ConfigReload = 1;
    }
    BuildShipConfigChoices();
    SyncShipConfigChoicesPage();
    if (ConfigReload) {
        ConfigReload = 0;
        // Goes ahead of the reads below, which take the design fields it works on; its result
        // becomes the changed mark.
        ConfigChanged = static_cast<uint8_t>(StarshipUpdateDesignRecord(ship));
        ConfigFreeSlots = ship->designFreeSpace;
        const int32_t count = ship->designCount < DesignSlots ? ship->designCount : DesignSlots;
        ConfigTypes.assign(ship->designTypes, ship->designTypes + count);
        ConfigMounts.assign(ship->designMounts, ship->designMounts + count);
    }
    Commander* const captain = Captain(ship);
    // A service hold counts as a change on every draw until ApplyShipConfig clears it, so the
    // configuration can be confirmed without an edit.
    if (captain && captain->serviceHold != 0) ConfigChanged = 1;
    const bool building = ShipConfigBuilding(ship);
    const int32_t requests = RequestCount(ship);
    const int32_t requestRows = requests < ShipConfigChoiceRows ? requests : ShipConfigChoiceRows;
    const int32_t entries = EntryCount();

    // The page grows with its rows, 15 pixels each. With 10 entries and no building, h is 150 +
    // 180 = 330, and 345 with a second ship for the copy line, so StartDraw gets 179. While 2
    // requests are built it is 30 + 90 + 150 = 270 before the copy line.
    int32_t h = building ? RowStep * requestRows + 90 + RowStep * entries : RowStep * entries + 180;
    if (shipCount > 1) h += RowStep;
    Button** tail = StartDraw(524 - h);
    const auto add = [&](int32_t look, int32_t x, int32_t y, int32_t width) {
        return AppendButton(tail, GetButtonLook(look), x, y, width, RowHeight);
    };
    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;

    if (!building) {
        DrawRowText(this, y, Colour(White), AlignCentre, 0, "--- Add to Starship Configuration ---");
        y += RowStep;
        DrawHeader(y, "NAME                                       SLOTS");
        y += RowStep;
        DrawListBox(y, ShipConfigChoiceRows);
        y = AddItemRows(tail, y,
                        {.first = firstChoiceShown,
                         .count = ShipConfigChoiceRows,
                         .itemAt =
                             [](int32_t index) {
                                 return index >= 0 && index < static_cast<int32_t>(ShipConfigChoices.size())
                                            ? TypeOfValue(ShipConfigChoices[static_cast<size_t>(index)])
                                            : nullptr;
                             },
                         .handler = &gChoiceHandler,
                         .valueBase = 0,
                         .selected = -1,
                         .label = LabelChoice,
                         .texts = gChoiceTexts});
        if (hasMoreChoices) {
            Button* const more = add(7, x0, y, w);
            more->handler = &gMoreHandler;
            more->labels[0].text = "... More ...";
            SetLabelColour(more, Colour(Aqua));
        }
        // The step is taken with or without the More button, because the height h does not depend
        // on hasMoreChoices.
        y += RowStep;
    } else {
        if (SelectedRequest < 0) SelectedRequest = 0;
        if (SelectedRequest > requests) SelectedRequest = requests;
        DrawRowText(this, y, Colour(White), AlignCentre, 0, "--- Spacedock building the following ---");
        y += RowStep;
        DrawHeader(y, "NAME                                         ETC");
        y += RowStep;
        DrawListBox(y, requestRows);
        for (int32_t i = 0; i < requestRows; ++i, y += RowStep) {
            const char* const code = PtrListGetPtr<const char>(&captain->targets[0], i);
            const TechnologyItem* const type = code ? FindTechnologyItem(code) : nullptr;
            // The loop header still moves y on, so an unknown code leaves its line empty and the
            // rows below keep their places.
            if (!type) continue;
            Button* const line = add(16, x0, y, w);
            LabelRequestPick(line, i + 1);
            std::snprintf(gRequestTexts[i], LineTextSize, "%-28s         %3d", type->Name(-1),
                          SpacedockItemTime(ServiceDock(ship), ship, i));
            line->labels[0].text = gRequestTexts[i];
            SetLabelColour(line, CategoryColour(type->CategoryName()));
        }
        // The remainder of the division goes to the last button: with w 255 a quarter is 63, three
        // buttons 64 wide start at 0, 63 and 126, sharing an edge pixel, and the last starts at
        // 189 and is 66 wide.
        const int32_t quarter = w / 4;
        LabelRequestUp(add(7, x0, y, quarter + 1));
        LabelRequestDown(add(7, x0 + quarter, y, quarter + 1));
        LabelCancelRequest(add(7, x0 + 2 * quarter, y, quarter + 1));
        LabelCancelAutoBuild(add(7, x0 + 3 * quarter, y, w - 3 * quarter));
        y += RowStep;
    }

    if (shipCount > 1) {
        Button* const copy = add(6, x0, y + 4, w);
        copy->handler = &gCopyHandler;
        // Can move CopyCandidateIndex when the offered ship has gone or is too large, so drawing
        // may change the offer.
        const Starship* const candidate = CurrentCopyCandidate();
        if (candidate) std::snprintf(gCopyText, LineTextSize, "Copy %s configuration", candidate->GetName());
        else std::snprintf(gCopyText, LineTextSize, "Copy ... configuration");
        copy->labels[0].text = gCopyText;
        // The candidate can be null or the focused ship itself when no other ship fits;
        // CanCopyFrom turns both into a grey button.
        SetLabelColour(copy, CanCopyFrom(candidate, ship) ? Colour(Aqua) : Colour(DarkGrey));
        y += RowStep;
    }

    char title[LineTextSize];
    std::snprintf(title, sizeof title, "           --- Item Slots ---    %2d free", ConfigFreeSlots);
    // The copy button sits 4 pixels low; the title under it follows.
    DrawRowText(this, shipCount > 1 ? y + 4 : y, Colour(White), AlignCentre, 0, title);
    y += RowStep;
    DrawHeader(y, "NAME                                       SLOTS");
    y += RowStep;
    DrawListBox(y, entries);
    ShieldSidesMode = 0;
    // Has to come before the selected entry's mount is read below, as an old selection could lie
    // beyond a reloaded, shorter list.
    if (SelectedConfigEntry > entries) SelectedConfigEntry = 0;
    y = AddItemRows(tail, y,
                    {.first = 0,
                     .count = entries,
                     .itemAt = ConfigEntryType,
                     .handler = &gEntryHandler,
                     .valueBase = 1,
                     .selected = SelectedConfigEntry,
                     .label = LabelEntry,
                     .texts = gEntryTexts});

    // Called ahead of the facing test because it may clear the selection, which that test then
    // sees.
    const bool removable = RemoveAllowed(ship);
    Button* const facing = add(7, x0, y, w / 2 + 1);
    facing->handler = &gFacingHandler;
    // Outstanding requests block a change of facing wherever the ship is, whereas RemoveAllowed
    // looks only at whether the dock is building.
    const bool facingLive = SelectedConfigEntry > 0 &&
                            ConfigMounts[static_cast<size_t>(SelectedConfigEntry - 1)] != MountNone && captain &&
                            requests == 0;
    SetLabelColour(facing, facingLive ? Colour(Aqua) : Colour(DarkGrey));
    gFacingHandler.Refresh(facing);
    Button* const remove = add(7, x0 + w / 2, y, w / 2 + 1);
    remove->handler = &gRemoveHandler;
    remove->labels[0].text = "Remove";
    SetLabelColour(remove, removable ? 0 : Colour(DarkGrey));
    y += RowStep;

    Button* const use = AddActionAndClose(tail, y, 150, &gUseHandler, "Use this configuration!");
    // A ship awaiting its configuration may confirm it at once, unedited; otherwise it takes a
    // change and no requests outstanding.
    const bool useLive = captain && (ship->awaitsConfiguration || (ConfigChanged && requests == 0));
    SetLabelColour(use, useLive ? Colour(Aqua) : Colour(DarkGrey));
    FinishDraw();
    return 1;
}

ShipConfigPopup* ShipConfigPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<ShipConfigPopup>(pageId);
    return gPopup.get();
}

// Requests alone are not enough: the dock of the service world must hold this very ship, so one
// still on its way there, or above another world, can be edited.
bool ShipConfigBuilding(const Starship* ship) {
    const Commander* const captain = Captain(ship);
    if (!captain || PtrListCount(&captain->targets[0]) == 0) return false;
    const Spacedock* const dock = ServiceDock(ship);
    return dock && dock->dockedShip == ship;
}

// Lists known items in table order as index plus one. Without a human player, research or a
// focused ship the list ends up empty, since it is cleared first.
void BuildShipConfigChoices() {
    ShipConfigChoices.clear();
    const Player* const human = GetHumanPlayer();
    const ResearchState* const research = human ? human->research.get() : nullptr;
    if (!research || !HumanFocusShip()) return;
    static const char* const Excluded[] = {"Gate", "Wonder", "Research", "Riches", "Production", "Terra", "Fed",
                                           "Ship", "Port",   "City",     "Route",  "Freighter",  "Colony"};
    const int32_t count = GetTechnologyItemCount();
    // Stops at serial 254 because the stored value is one higher and must fit a byte: 254 becomes
    // 255, and the next would wrap to 0, the value for none.
    for (int32_t serial = 0; serial < count && serial < 255; ++serial) {
        if (static_cast<size_t>(serial) >= research->itemStates.size() || !(research->itemStates[serial] & ItemKnown))
            continue;
        const TechnologyItem* const type = TechnologyItemByIndex(serial);
        if (!type) continue;
        bool excluded = std::strcmp(type->ClassName(), "Bomb") == 0;
        for (const char* category : Excluded) excluded = excluded || IsCategory(type, category);
        const char* const code = type->Code();
        if (std::strlen(code) == 4 && code[2] == 'M' && code[3] == 'n') excluded = true;  // the mines
        if (!excluded) ShipConfigChoices.push_back(static_cast<uint8_t>(serial + 1));
    }
}

void SyncShipConfigChoicesPage() {
    if (!gPopup) return;
    SyncChoicesPage(ShipConfigChoices.data(), static_cast<int32_t>(ShipConfigChoices.size()), *gPopup);
}

void NextShipConfigChoicesPage() {
    if (!gPopup || !HumanFocusShip()) return;
    NextChoicesPage(ShipConfigChoices.data(), static_cast<int32_t>(ShipConfigChoices.size()), *gPopup);
}

// Inserts an item at its place by sort key, choosing its facing on the way. Returns 0 and changes
// nothing when the index, the entry limit or the free slots rule it out.
int32_t AddToShipConfig(int32_t index) {
    Starship* const ship = HumanFocusShip();
    if (!ship || index < 0 || index >= static_cast<int32_t>(ShipConfigChoices.size())) return 0;
    const TechnologyItem* const type = TypeOfValue(ShipConfigChoices[static_cast<size_t>(index)]);
    // Size-0 items take no hull space: the record's length bounds the entries too.
    if (!type || EntryCount() >= DesignSlots || ConfigFreeSlots - type->Size() < 0) return 0;
    // Only a weapon with an arc under 360 that is not a fighter bay starts with a facing, forward;
    // shields get theirs after the loop.
    int32_t mount = MountNone;
    if (IsCategory(type, "Weapon")) {
        const auto* const weapon = AsWeaponType(type);
        const bool fighterBay =
            std::strcmp(type->ClassName(), "Fighter") == 0 && std::strcmp(type->Code(), "DfFi") != 0;
        if (weapon && weapon->FireArc() < 360 && !fighterBay) mount = MountForward;
    }
    const bool shield = IsCategory(type, "Shield");
    const int32_t key = type->SortKey();
    int32_t place = -1, front = -1, back = -1, balance = 0;
    for (int32_t i = 0; i < EntryCount(); ++i) {
        const TechnologyItem* const entry = ConfigEntryType(i);
        if (!entry) continue;
        const int32_t entryMount = ConfigMounts[static_cast<size_t>(i)];
        const bool entryShield = IsCategory(entry, "Shield");
        // The balance is forward shields minus the others met so far, whatever their sort key. A
        // shield counts before the key test, so one that ends the loop is included.
        if (shield && entryShield) balance += entryMount == MountForward ? 1 : -1;
        if (entry->SortKey() > key) {
            if (shield) {
                // Forward copies stand before aft ones. Say a forward and an aft copy lie at 0 and
                // 1 before an item of higher key: balance is 0, so the new one goes to front, 0.
                // With only the forward copy at 0, balance is 1, back is unset, and the new one
                // lands at 1, behind it.
                const int32_t chosen = balance < 1 ? front : back;
                place = chosen >= 0 ? chosen : i;
            } else {
                place = i;
            }
            break;
        }
        if (entry->SortKey() != key) continue;
        if (!shield) {
            // Among equals the new item goes ahead of the first whose mount is not lower: a
            // forward one before them all, an unfaced one behind the forward and aft ones.
            if (entryMount >= mount) {
                place = i;
                break;
            }
        } else if (entryShield) {
            if (front < 0) front = i;
            if (back < 0 && entryMount > MountForward) back = i;
        }
    }
    // Same test as the placing above, so place and facing agree: the first shield faces forward,
    // the second aft, the third forward.
    if (shield) mount = balance < 1 ? MountForward : MountAft;
    if (place < 0) place = EntryCount();
    ConfigTypes.insert(ConfigTypes.begin() + place, static_cast<uint8_t>(type->serial + 1));
    ConfigMounts.insert(ConfigMounts.begin() + place, static_cast<uint8_t>(mount));
    ConfigFreeSlots = static_cast<int16_t>(ConfigFreeSlots - type->Size());
    ConfigChanged = 1;
    // Requests still open were made for the configuration without this item, so the service plan
    // is dropped.
    if (Commander* const captain = Captain(ship); captain && RequestCount(ship) > 0) captain->ClearServicePlan(ship);
    return 1;
}

int32_t RemoveSelectedConfigEntry() {
    if (!HumanFocusShip() || SelectedConfigEntry <= 0 || SelectedConfigEntry > EntryCount()) return 0;
    const size_t at = static_cast<size_t>(SelectedConfigEntry - 1);
    // The slots are given back before the erase, as the item cannot be looked up afterwards.
    if (const TechnologyItem* const type = ConfigEntryType(SelectedConfigEntry - 1))
        ConfigFreeSlots = static_cast<int16_t>(ConfigFreeSlots + type->Size());
    ConfigTypes.erase(ConfigTypes.begin() + static_cast<std::ptrdiff_t>(at));
    ConfigMounts.erase(ConfigMounts.begin() + static_cast<std::ptrdiff_t>(at));
    // Elsewhere the next entry slides under the selection; only a removed last entry needs this.
    // Of 5 entries, removing the fifth selects the fourth; removing a sole entry leaves 0, nothing
    // selected.
    if (SelectedConfigEntry > EntryCount()) --SelectedConfigEntry;
    ConfigChanged = 1;
    return 1;
}

int32_t ToggleSelectedFacing() {
    if (!HumanFocusShip() || SelectedConfigEntry <= 0 || SelectedConfigEntry > EntryCount()) return 0;
    uint8_t& mount = ConfigMounts[static_cast<size_t>(SelectedConfigEntry - 1)];
    if (mount == MountForward) mount = MountAft;
    else if (mount == MountAft) mount = MountForward;
    ConfigChanged = 1;
    return 1;
}

// Writes the edits into the ship's design, then settles crew and docking. It works from the
// globals, so they must belong to the focused ship.
int32_t ApplyShipConfig() {
    Starship* const ship = HumanFocusShip();
    if (!ship) return 0;
    Commander* const captain = Captain(ship);
    if (captain) captain->serviceHold = 0;
    const int32_t count = EntryCount() < DesignSlots ? EntryCount() : DesignSlots;
    // Clears the tail too: a shorter design would otherwise keep old items behind its count.
    std::memset(ship->designTypes, 0, sizeof ship->designTypes);
    std::memset(ship->designMounts, 0, sizeof ship->designMounts);
    for (int32_t i = 0; i < count; ++i) {
        ship->designTypes[i] = ConfigTypes[static_cast<size_t>(i)];
        ship->designMounts[i] = ConfigMounts[static_cast<size_t>(i)];
    }
    ship->designCount = static_cast<uint8_t>(count);
    // The field is an unsigned byte, where -1 would turn into 255 free slots, so a negative count
    // is stored as 0.
    ship->designFreeSpace = static_cast<uint8_t>(ConfigFreeSlots > 0 ? ConfigFreeSlots : 0);
    ConfigChanged = 0;
    ship->awaitsConfiguration = 0;
    // The source is looked at only while the player still lists it: it may have gone meanwhile.
    const Player* const human = GetHumanPlayer();
    const bool sourceListed =
        CopySourceShip && PtrListIndexOf(&human->starships, reinterpret_cast<uintptr_t>(CopySourceShip)) > 0;
    if (sourceListed && IsLiveObject(CopySourceShip)) {
        int32_t copied = 0;
        for (int32_t kind = 0; kind < CrewKinds - 1; ++kind) {
            ship->crewMix[kind] = CopySourceShip->crewMix[kind];
            copied += ship->crewMix[kind];
        }
        // The source may carry more trained crew than this hull holds.
        const int32_t rest = ship->crewCapacity - copied;
        // The last kind fills what the capacity leaves, within a byte: with capacity 100 and 70
        // copied it gets 30, with 120 copied 0, and with capacity 400 and 70 copied 255 instead of
        // 330.
        ship->crewMix[CrewKinds - 1] = static_cast<uint8_t>(rest > 0 ? (rest < 255 ? rest : 255) : 0);
        // The crew mix is taken over once; applying again without a new copy leaves the crew
        // alone.
        CopySourceShip = nullptr;
        const SpaceObject* const beneath = GetPlanetBeneath(ship);
        if (beneath && beneath->kindFlags == KindWorld && beneath->owner == ship->owner) {
            StarshipRedistributeCrew(ship);
        }
    }
    const Player* const owner = GetPlayer(ship->owner);
    // Docking is asked for only after the design and crew mix are written, and only over a world
    // of the ship's own owner when the ship has a captain.
    if (owner && owner->human) {
        const SpaceObject* const beneath = GetPlanetBeneath(ship);
        if (beneath && beneath->kindFlags == KindWorld && beneath->owner == ship->owner && captain)
            StarshipDockRequest(ship);
        if (AttentionKind == 3 && PromptState.state == PromptOrders) AdvanceToNextPrompt(1);
    }
    return 1;
}

int32_t CopyConfigFromCandidate() {
    Starship* const ship = HumanFocusShip();
    Starship* const candidate = CurrentCopyCandidate();
    if (!ship || !candidate) return 0;
    ConfigChanged = 1;
    int32_t free = candidate->designFreeSpace;
    // A larger hull gains the difference in places: a candidate with 3 free and 10 places copied
    // to a hull of 16 leaves 3 + 6 = 9 free. CurrentCopyCandidate offers no larger hull, so equal
    // hulls are the only other case.
    if (ship->hullClass > candidate->hullClass)
        free += HullComponentPlaces[ship->hullClass] - HullComponentPlaces[candidate->hullClass];
    ConfigFreeSlots = static_cast<int16_t>(free);
    const int32_t count = candidate->designCount < DesignSlots ? candidate->designCount : DesignSlots;
    ConfigTypes.assign(candidate->designTypes, candidate->designTypes + count);
    ConfigMounts.assign(candidate->designMounts, candidate->designMounts + count);
    CopySourceShip = candidate;
    return 1;
}

// Keeps the offered ship while it is live and its hull is no bigger, else steps down the list. The
// result may be the focused ship itself, which Draw shows as a grey copy button.
Starship* CurrentCopyCandidate() {
    Starship* const focus = HumanFocusShip();
    if (!focus) return nullptr;
    Starship* const ship = ShipAt(CopyCandidateIndex);
    if (ship && IsLiveObject(ship) && ship->hullClass <= focus->hullClass) return ship;
    return PrevCopyCandidate();
}

Starship* PrevCopyCandidate() { return StepCopyCandidate(-1); }
Starship* NextCopyCandidate() { return StepCopyCandidate(1); }

// An entry out of range counts as not forward, and so does one without a facing, so a result of 0
// does not mean aft.
int32_t ConfigEntryIsForward(int32_t entry) {
    return entry >= 0 && entry < EntryCount() && ConfigMounts[static_cast<size_t>(entry)] == MountForward ? 1 : 0;
}

const TechnologyItem* ConfigEntryType(int32_t entry) {
    if (entry < 0 || entry >= EntryCount()) return nullptr;
    return TypeOfValue(ConfigTypes[static_cast<size_t>(entry)]);
}
