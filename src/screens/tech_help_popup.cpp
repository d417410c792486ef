/*
 * Shows one technology at a time as a help popup, or an index of technology groups in its place,
 * and lets the player move between topics. The current topic, the previous one and the index flag
 * are file globals: the button handlers change them and Draw turns them into text, link buttons
 * and button flags. A topic must be set before the page is drawn, and Open must have built the
 * buttons, otherwise Draw paints only the frame. The link and entry arrays point into the page's
 * button list, so they hold good only between Open and Close.
 */
#include "screens/tech_help_popup.h"

#include <cstring>
#include <memory>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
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

namespace {

constexpr int32_t TextFont = 2;
constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignRight = 1;
constexpr int32_t AlignLeft = 2;
constexpr int32_t LinkGroups = 3;
constexpr int32_t LinksPerGroup = 4;
constexpr int32_t IndexEntries = 19;
// Flags are assigned whole here, never combined bit by bit, so the handlers can compare them with
// == against this value.
constexpr uint32_t FlagsIgnored = ButtonDisplayOnly;
constexpr uint32_t FlagsHidden = ButtonHidden | ButtonDisabled;

std::unique_ptr<TechHelpPopup> gPopup;
// Null when the index last asked for was out of range; the handlers and Draw test for that.
Technology* gTopic = nullptr;
// A history of one step, not a stack: Back swaps it with gTopic.
Technology* gLastTopic = nullptr;
// Set only by the Index button and cleared by Open and SetTechHelpTopic, so any choice of topic
// also leaves the index.
int32_t gIndexShown = 0;
const uint8_t* gTechStates = nullptr;
const uint8_t* gItemStates = nullptr;
std::unique_ptr<OpenPageHandler> gReturnHandler;

// Not owned: these buttons belong to the page's list. Open fills the array and Close clears it.
Button* gLinks[LinkGroups][LinksPerGroup] = {};
Button* gEntries[IndexEntries] = {};

// A null code marks a group with no technology to jump to; Open then makes the entry a dark label.
struct IndexEntry {
    const char* label;
    const char* code;
};
// Row by row, three columns; the weapon families below the "Weapons" line.
const IndexEntry Entries[IndexEntries] = {
    {"Armor", "CeAr"},      {"Computers", "ElCo"}, {"Drives", "RoDr"},    {"Generators", "FiGe"},
    {"Sensors", "EnIn"},    {"Shields", "LaSc"},   {"Stealth", "InSt"},   {"World Specific", "Lab"},
    {"Others", "Spy1"},     {"Beams", "DlBe"},     {"Bolts", "DpBo"},     {"Death Rays", nullptr},
    {"Fighters", nullptr},  {"Guns", nullptr},     {"Missiles", nullptr}, {"Standoffs", nullptr},
    {"Torpedoes", nullptr}, {"Waves", nullptr},    {"Others", "PaRo"},
};
// Offsets from the inner top edge, one per row of three. The step from 80 to 125 leaves room for
// the "Weapons" line, which Draw puts at 105.
constexpr int32_t EntryRowOffsets[7] = {20, 50, 80, 125, 155, 185, 215};

void Tick() { PlaySample(SoundTable[SoundTick], 0); }

// True means the click was used up by the help text, and the handler must do nothing more.
// Handlers test the event type first, so only a left click can get here.
bool ShiftHelp(const char* help) {
    if (!IsShiftDown()) return false;
    ShowHelpText(help);
    return true;
}

// Passes no states, so the ones given by the last outside caller stay in place.
void ShowTopic(const Technology* t) {
    if (t) SetTechHelpTopic(t->serial, nullptr, nullptr);
}

// Swaps the two topics, so a second click undoes the first: with topic 5 and last topic 3, one
// click gives 3 and 5, the next 5 and 3 again.
class TechHelpBackHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick || ShiftHelp("Displays help for the last technology selected.")) return 0;
        if (!gLastTopic) return 0;
        // Kept aside because the next line overwrites gLastTopic with the topic being left.
        Technology* const former = gLastTopic;
        if (gTopic) gLastTopic = gTopic;
        else button->flags = FlagsIgnored;
        Tick();
        ShowTopic(former);
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        button->flags = gLastTopic ? 0 : FlagsIgnored;
        return 0;
    }
};

class TechHelpIndexHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            ShiftHelp("Displays a directory of technology groups (e.g. Armor, Drives).\nSelecting a group displays "
                      "help for the first technology in that group."))
            return 0;
        // Switches the view only; the topic stays set, and Draw picks the index layout from the
        // flag.
        if (button->flags != FlagsIgnored) gIndexShown = 1;
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        button->flags = gIndexShown ? FlagsIgnored : 0;
        return 0;
    }
};

// Steps down the technology table by serial, which doubles as the index for TechnologyByIndex.
// Serial 0 is the lower end, with no wrap to the last technology.
class TechHelpPreviousHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            ShiftHelp("Displays help for the previous technology in the list.\nTechnologies are organized by group "
                      "(e.g. Armor)."))
            return 0;
        if (!gTopic || gTopic->serial < 1) return 0;
        Tick();
        // Must come before ShowTopic, which replaces gTopic; afterwards the topic being left would
        // be lost to Back.
        gLastTopic = gTopic;
        ShowTopic(TechnologyByIndex(gTopic->serial - 1));
        // gTopic is already the new topic here, so the button goes dead on arriving at the first
        // one.
        if (gTopic && gTopic->serial == 0) button->flags = FlagsIgnored;
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        // The condition groups as (index shown or first topic). With no topic the flags stay as
        // they were.
        if (gTopic) button->flags = gIndexShown || gTopic->serial == 0 ? FlagsIgnored : 0;
        return 0;
    }
};

class TechHelpNextHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            ShiftHelp("Displays help for the next technology in the list.\nTechnologies are organized by group "
                      "(e.g. Armor)."))
            return 0;
        // The highest valid serial: with 80 technologies it is 79, and a click on topic 79 does
        // nothing.
        const int32_t last = GetTechnologyCount() - 1;
        if (!gTopic || gTopic->serial >= last) return 0;
        Tick();
        gLastTopic = gTopic;
        ShowTopic(TechnologyByIndex(gTopic->serial + 1));
        if (gTopic && gTopic->serial == last) button->flags = FlagsIgnored;
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        if (gTopic) button->flags = gIndexShown || gTopic->serial == GetTechnologyCount() - 1 ? FlagsIgnored : 0;
        return 0;
    }
};

// Serves both the link rows and the index entries; each button carries the serial of its target in
// userValue.
class TechHelpLinkHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick || ShiftHelp("Displays help on the technology shown.")) return 0;
        const Technology* const t = TechnologyByIndex(static_cast<int32_t>(button->userValue));
        if (!t || button->flags == FlagsIgnored) return 0;
        Tick();
        if (gTopic) gLastTopic = gTopic;
        ShowTopic(t);
        return 1;
    }
    // Draw sets the flags of links and entries itself before it refreshes the buttons, so there is
    // nothing to work out here.
    uint32_t Refresh(Button*) override { return 0; }
};

TechHelpBackHandler gBack;
TechHelpIndexHandler gIndex;
TechHelpPreviousHandler gPrevious;
TechHelpNextHandler gNext;
TechHelpLinkHandler gLink;

Button* Append(Button*** tail, int32_t x, int32_t y, int32_t width, int32_t height = 15) {
    return AppendButton(*tail, GetButtonLook(6), x, y, width, height);
}

// The rectangle includes its last row, hence the -1: y0 of 20 and a height of 15 cover rows 20 to
// 34.
void DrawText(int32_t x0, int32_t y0, int32_t x1, int32_t height, uint16_t colour, int32_t align, const char* text) {
    const Rect rect = {x0, y0, x1, y0 + height - 1};
    DrawString(&rect, colour, TextFont, align, text, 1);
}

// One row of links: the heading, then a button per code that names a technology, at most limit
// places; skipFirstOwn leaves out a first entry equal to the topic's own code.
int32_t DrawLinkRow(const Page* page, int32_t y, int32_t group, const char* heading,
                    const std::vector<std::string>& codes, int32_t limit, bool skipFirstOwn) {
    const int32_t left = page->inner.x0 + 8;
    DrawText(left, y, page->inner.x1 - 8, 15, UiColours[Yellow], AlignLeft, heading);
    const int32_t rowY = y + 16;
    int32_t x = left + 14;
    int32_t used = 0;
    bool any = false;
    // Counts codes tried, not links shown. With a limit of 4 and five codes of which the second is
    // unknown, three links appear and the fifth code is never looked at. The limit must not exceed
    // LinksPerGroup, as the link array is indexed without a check.
    const int32_t places = static_cast<int32_t>(codes.size()) < limit ? static_cast<int32_t>(codes.size()) : limit;
    for (int32_t i = 0; i < places; ++i) {
        if (skipFirstOwn && i == 0 && codes[0] == gTopic->code) continue;
        const Technology* const t = FindTechnology(codes[static_cast<size_t>(i)].c_str());
        if (!t) continue;
        // Advances only for a technology that was found, so skipped codes leave no gap. Links not
        // reached keep the hidden flags Draw gave them beforehand.
        Button* const link = gLinks[group][used++];
        // Room for every letter at the width of an M, plus 8 for the edges: 10 letters at 8 pixels
        // make 88.
        const int32_t width = StringWidth(TextFont, "M") * static_cast<int32_t>(t->name.size()) + 8;
        SetButtonRect(link, x, rowY, width, 17);
        link->labels[0].text = t->name.c_str();
        link->colours[0] = CategoryColour(t->category.c_str());
        link->colours[1] = link->colours[0];
        link->userValue = t->serial;
        // A link that would run past the inner edge stays hidden.
        link->flags = x + width - 1 > page->inner.x1 ? FlagsHidden : 0;
        x += width + 4;
        any = true;
    }
    if (!any) DrawText(left, rowY, page->inner.x1 - 8, 17, UiColours[White], AlignLeft, "  Nothing");
    // The first free row below the links, 33 below the heading's top: from y 100 the heading fills
    // 100 to 114, the links 116 to 132, and 133 is returned. The "Nothing" text has the same
    // height, so an empty group takes equal space.
    return rowY + 17;
}

}  // namespace

// The inner rectangle lies 3 pixels inside the outer one on each side, which gives 525 by 271
// pixels for the contents.
TechHelpPopup::TechHelpPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, ScreenWidth / 2 - 250, 150, ScreenWidth / 2 + 280, 426, ScreenWidth / 2 - 247, 153,
           ScreenWidth / 2 + 277, 423, 0xFFFFFFFFu) {
    if (!gReturnHandler)
        gReturnHandler = std::make_unique<OpenPageHandler>(ResearchProjectsPageId, 1, "Returns to the calling popup.");
}

uint32_t TechHelpPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(
        this, type, button,
        {.help =
             "This popup provides you with information\nabout the technology you selected. It has\nlinks to related "
             "technologies and an Index,\nwhich organizes all technologies by group.\n\nRequires: displays buttons "
             "for all the technologies\nthat must be discovered to make this one available.\nSelecting a button "
             "displays help on that technology.\n\nLeads to: displays buttons for all the technologies\nthat may "
             "become available for research once this\ntechnology is discovered. Selecting a button\ndisplays help "
             "on that technology.\n\nMakes obsolete: displays buttons for all the\ntechnologies that become "
             "obsolete after this\ntechnology is discovered. Obsolete technologies\ncan no longer be produced. "
             "Selecting a button\ndisplays help on that technology.",
         .afterButton = RedrawWhenShown});
}

// Rebuilds the whole button list and fills gLinks and gEntries before the closing Draw, which
// needs both.
void TechHelpPopup::Open() {
    gIndexShown = 0;
    FreeButtonList(buttons);
    buttons = nullptr;
    Button** tail = &buttons;
    const int32_t bottom = inner.y1 - 18;
    // Placed at the bottom for now and hidden; DrawLinkRow later gives each link it uses a
    // position, width, label and target.
    for (auto& group : gLinks)
        for (Button*& link : group) {
            link = Append(&tail, inner.x0, bottom, 67);
            link->handler = &gLink;
            link->flags = FlagsHidden;
        }
    const int32_t centre = (inner.x0 + inner.x1) / 2;
    Button* const close = Append(&tail, centre - 33, bottom, 67);
    close->handler = gReturnHandler.get();
    close->labels[0].text = "Close";
    close->colours[0] = UiColours[Aqua];
    const struct {
        int32_t x;
        const char* label;
        ButtonHandler* handler;
    } bottoms[4] = {{inner.x0 + 8, "Index", &gIndex},
                    {inner.x0 + 79, "Back", &gBack},
                    {inner.x1 - 142, "Previous", &gPrevious},
                    {inner.x1 - 71, "Next", &gNext}};
    for (const auto& b : bottoms) {
        Button* const button = Append(&tail, b.x, bottom, 67);
        button->labels[0].text = b.label;
        button->handler = b.handler;
    }
    // Column pitch: (525 - 7) / 3 is 172, so entries start 8, 180 and 352 pixels from the inner
    // edge and are 164 wide.
    const int32_t w = (inner.x1 - inner.x0 + 1 - 7) / 3;
    for (int32_t e = 0; e < IndexEntries; ++e) {
        const int32_t row = e / 3;
        // The last entry stands alone in the middle column.
        const int32_t column = e == IndexEntries - 1 ? 1 : e % 3;
        Button* const entry = Append(&tail, inner.x0 + 8 + column * w, inner.y0 + EntryRowOffsets[row], w - 8);
        entry->labels[0].text = Entries[e].label;
        const Technology* const t = Entries[e].code ? FindTechnology(Entries[e].code) : nullptr;
        if (t) {
            entry->handler = &gLink;
            entry->userValue = t->serial;
            entry->colours[0] = CategoryColour(t->category.c_str());
        } else {
            // No technology behind it: dark grey and never hit.
            entry->colours[0] = UiColours[DarkGrey];
            // Negative on purpose: Draw recognises an entry without a technology by it each time
            // the index is shown.
            entry->userValue = -1;
            entry->flags = FlagsIgnored;
        }
        entry->colours[1] = entry->colours[0];
        gEntries[e] = entry;
    }
    Draw();
}

// Clearing the pointers makes a Draw before the next Open stop after the frame instead of touching
// buttons of the closed page.
void TechHelpPopup::Close() {
    Page::Close();
    for (auto& group : gLinks)
        for (Button*& link : group) link = nullptr;
    for (Button*& entry : gEntries) entry = nullptr;
}

uint32_t TechHelpPopup::Draw() {
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    // Returns 0 when only the frame and background were painted, 1 after a full drawing.
    if (!gTopic || !gEntries[0]) return 0;
    if (gIndexShown) {
        DrawText(inner.x0, inner.y0, inner.x1, 15, UiColours[White], AlignCentre, "Index");
        DrawText(inner.x0, inner.y0 + 105, inner.x1, 15, UiColours[White], AlignCentre, "-------- Weapons --------");
        for (auto& group : gLinks)
            for (Button* link : group) link->flags = FlagsHidden;
        for (int32_t e = 0; e < IndexEntries; ++e) {
            // Death Rays to Waves. These stay plain labels whatever technology they find, so
            // giving one a code in Entries also needs a change here.
            const bool weaponFamily = e >= 11 && e <= 17;
            // An entry without a technology never takes a click.
            const bool dark = gEntries[e]->userValue < 0;
            gEntries[e]->flags = weaponFamily || dark ? FlagsIgnored : 0;
        }
    } else {
        for (Button* entry : gEntries) entry->flags = FlagsHidden;
        SetTechHelpTopic(gTopic->serial, nullptr, nullptr);
        const uint16_t colour = CategoryColour(gTopic->category.c_str());
        const int32_t left = inner.x0 + 8, right = inner.x1 - 8;
        DrawText(left, inner.y0, right, 20, colour, AlignLeft, gTopic->name.c_str());
        const Player* const human = GetPlayer(HumanPlayerId);
        const ResearchState* const research = human ? human->research.get() : nullptr;
        // The states are indexed by serial; without a human player, research or a long enough
        // table the status is simply left out.
        if (research && gTopic->serial < static_cast<int32_t>(research->techStates.size())) {
            const uint8_t state = research->techStates[gTopic->serial];
            // The current project is tested first, so it reads "Researching" whatever its stored
            // state. A state that is neither available nor discovered gives an empty text.
            const char* status = research->project == gTopic ? "Researching"
                                 : state >= TechDiscovered   ? "Discovered"
                                 : state == TechAvailable    ? "Available"
                                                             : "";
            DrawText(left, inner.y0, right, 20, colour, AlignCentre, status);
        }
        DrawText(left, inner.y0, right, 20, colour, AlignRight, TechnologyAgeName(gTopic, 1));
        int32_t y = inner.y0 + 20;
        for (size_t i = 0; i < gTopic->descriptionLines.size(); ++i) {
            DrawText(left, y, right, 18, UiColours[White], AlignLeft, gTopic->descriptionLines[i].c_str());
            y += 18;
        }
        for (auto& group : gLinks)
            for (Button* link : group) link->flags = FlagsHidden;
        // Starts 2 pixels below the description. With five lines the headings fall 112, 148 and
        // 184 below the inner top and the last links end at 216, clear of the bottom buttons at
        // 252. Six lines still fit; a seventh would reach the buttons.
        y = DrawLinkRow(this, y + 20 - 18, 0, "Requires:", gTopic->required, 4, false);
        y = DrawLinkRow(this, y + 3, 1, "Leads to:", gTopic->leadsTo, 3, false);
        DrawLinkRow(this, y + 3, 2, "Makes obsolete:", gTopic->makesObsolete, 4, true);
    }
    for (Button* button = buttons; button; button = button->next) {
        // Refresh comes before the hidden test because a handler's Refresh may change the flags.
        RefreshButton(button, 1);
        if (!(button->flags & ButtonHidden)) DrawButton(button, 0);
    }
    return 1;
}

// Creates the popup on the first call only; later calls return the same object and ignore pageId.
// The file keeps ownership.
TechHelpPopup* TechHelpPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<TechHelpPopup>(pageId);
    return gPopup.get();
}

// Changes state only and draws nothing. gLastTopic is left alone, so a caller that wants Back to
// work must record the old topic first.
Technology* SetTechHelpTopic(int32_t index, const uint8_t* techStates, const uint8_t* itemStates) {
    gIndexShown = 0;
    gTopic = TechnologyByIndex(index);
    if (techStates) gTechStates = techStates;
    if (itemStates) gItemStates = itemStates;
    return gTopic;
}

Technology* GetTechHelpTopic() { return gTopic; }
Technology* GetTechHelpLastTopic() { return gLastTopic; }
void SetTechHelpLastTopic(Technology* technology) { gLastTopic = technology; }
int32_t IsTechHelpIndexShown() { return gIndexShown; }

void PointTechHelpReturnAt(int32_t pageId) {
    if (!gReturnHandler)
        gReturnHandler = std::make_unique<OpenPageHandler>(ResearchProjectsPageId, 1, "Returns to the calling popup.");
    // Changes the existing handler in place, so a Close button already built follows the new
    // target too.
    gReturnHandler->pageId = pageId;
}

// Gives an empty string, never null, for a missing technology or a line out of range. The text
// belongs to the technology.
const char* TechnologyDescriptionLine(const Technology* technology, int32_t line) {
    if (!technology || line < 0 || line >= static_cast<int32_t>(technology->descriptionLines.size())) return "";
    return technology->descriptionLines[static_cast<size_t>(line)].c_str();
}

void ShowItemTechHelp(const TechnologyItem* item) {
    if (!item || !item->technology) return;
    const Player* const viewer = GetPlayer(HumanPlayerId);
    const ResearchState* const research = viewer ? viewer->research.get() : nullptr;
    // The topic is set before the page is shown, since the page draws whatever gTopic holds.
    SetTechHelpTopic(item->technology->serial, research ? research->techStates.data() : nullptr,
                     research ? research->itemStates.data() : nullptr);
    SetPopupLevel(0);
    ShowPage(TechHelpPageId, -1);
}
