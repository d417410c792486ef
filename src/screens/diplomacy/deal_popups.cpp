/*
 * Runs the four conversation popups through one page class whose instances differ by page id. The
 * constructor takes rectangles from a shape table and wires the handlers that open the pick pages.
 * Draw then discards the button list and rebuilds it from the human's selections toward the
 * current partner. Text lines are inert, while choice buttons pass the human's relations record to
 * calls that change a selection, which shows at the next Draw. Availability travels as the dark
 * grey colour, which the choice handlers test on each click. DealOfferPopupsInit has to run before
 * GetDealOfferPopup can find a page.
 */
#include "screens/diplomacy/deal_popups.h"

#include <cstdio>
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/stars.h"
#include "players/conversations.h"
#include "players/diplomacy_state.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/proposals.h"
#include "players/relations.h"
#include "players/trade_lists.h"
#include "screens/diplomacy/diplomacy_screen.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "technology/technology.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

// Owns the popups for the whole run. A slot is null until DealOfferPopupsInit fills it, which is
// why the lookup tests each pointer before reading its id.
std::unique_ptr<DealOfferPopup> gPopups[4];

// Looked up afresh on each call, so a click acts on the partner of that moment and not on the one
// the popup was drawn for. Zero is treated as no partner.
int32_t Partner() { return OtherPartyPlayerId(HumanPlayerId); }
// Null when the human player is absent. The record stays owned by the player, so the pointer is
// fetched for each use and not kept.
Relations* HumanRelations() {
    Player* const human = GetPlayer(HumanPlayerId);
    return human ? human->relations.get() : nullptr;
}

// Sets both colour slots together so that they cannot disagree. Zero is passed for the ordinary
// look of a line that is neither greyed nor highlighted.
void Colour(Button* b, uint16_t colour) { b->colours[0] = b->colours[1] = colour; }
// The colour is also the state here: DealChoiceHandler refuses a click through
// IsButtonUnavailable, and no separate flag is kept. Recolouring such a button therefore also
// changes whether it can be clicked.
void MakeUnavailable(Button* b) { Colour(b, UiColours[DarkGrey]); }

// The partner has a world the human knows.
bool PartnerWorldKnown(int32_t partner) { return FirstWorldKnownTo(GetPlayer(partner), HumanPlayerId) != nullptr; }

// Technologies may be dealt once the human knows a world of the partner and has a spy on it, is
// its ally, or plays at the easiest skill tier.
bool TechRule(int32_t partner) {
    // The known world is required in every case, and then any one of the other three conditions is
    // enough. An ally with no spies on it passes once one of its worlds is known; five spies
    // without a known world do not.
    const Relations* const relations = HumanRelations();
    return PartnerWorldKnown(partner) && (SpiesOn(relations, partner) > 0 || ComputerSkillTier(0) == 0 ||
                                          GetRelation(relations, partner, 0) == RelationAlly);
}

// Gives the text lines a handler that ignores every event, so they can sit in the same button list
// as the real buttons.
class DealLineHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t) override { return 0; }
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }
};
DealLineHandler gLine;

// Clicks only; Shift shows the help; dark grey does nothing.
class DealChoiceHandler : public ButtonHandler {
public:
    // The order matters: Shift is tested before availability so that a greyed button can still
    // explain itself, and availability before the sound so that a refused click stays silent. Act
    // runs only with a nonzero partner, so the subclasses don't test for one.
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(Help(button));
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        PlayGameSound(SoundClick);
        const int32_t partner = Partner();
        if (partner) Act(button, partner);
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }
    virtual const char* Help(const Button* button) const = 0;
    // Subclasses apply one change to the human's selections. What to change comes from the
    // button's userValue, so one shared handler object can serve several buttons.
    virtual void Act(Button* button, int32_t partner) = 0;
};

class TechAdvisorChoiceHandler : public DealChoiceHandler {
public:
    const char* Help(const Button*) const override {
        return "Click to have your advisor pick a good technology trade for you.";
    }
    void Act(Button* button, int32_t partner) override {
        // userValue holds the mode Draw passed in: 1 for the gifts popup, 2 for the sweetener and
        // threat popups, 3 for the trade popup.
        ApplyTechRecommendations(HumanRelations(), partner, static_cast<int32_t>(button->userValue));
    }
};

class SystemAdvisorChoiceHandler : public DealChoiceHandler {
public:
    const char* Help(const Button* button) const override {
        // Mode 1 covers the system given away, mode 2 the one asked for, and anything else, which
        // Draw uses as 3, covers both sides of a trade.
        switch (button->userValue) {
            case 1: return "Click to have your advisor pick a good star system to deal away.";
            case 2: return "Click to have your advisor pick a good star system to deal for.";
            default: return "Click to have your advisor pick a good star system trade for you.";
        }
    }
    void Act(Button* button, int32_t partner) override {
        ApplySystemRecommendations(HumanRelations(), partner, static_cast<int32_t>(button->userValue));
    }
};

class AppeasementChoiceHandler : public DealChoiceHandler {
public:
    const char* Help(const Button*) const override { return "Lets you choose your threat appeasement"; }
    void Act(Button* button, int32_t partner) override {
        // userValue is the index of the pick button, 0 for cash, 1 for tech and 2 for system. Draw
        // compares the same numbers with DemandKindFor to find the current pick.
        SetDemandKind(HumanRelations(), partner, static_cast<int32_t>(button->userValue));
    }
};

class SweetenerChoiceHandler : public DealChoiceHandler {
public:
    const char* Help(const Button*) const override {
        return "Lets you choose your means of sweetening the acceptance of an agreement";
    }
    void Act(Button* button, int32_t partner) override {
        // Uses the same 0 to 2 numbering as the appeasement picks, but stores it as the request
        // kind, which Draw reads back through RequestKindFor.
        SetRequestKind(HumanRelations(), partner, static_cast<int32_t>(button->userValue));
    }
};

TechAdvisorChoiceHandler gTechAdvisor;
SystemAdvisorChoiceHandler gSystemAdvisor;
AppeasementChoiceHandler gAppeasement;
SweetenerChoiceHandler gSweetener;

// The display lines keep their texts here, one buffer per line kind.
enum LineKind {
    OfferedSystemLine,
    WantedSystemLine,
    OfferedTechLine,
    WantedTechLine,
    SystemTradeLine,
    TechTradeLine,
    ThreatenLine,
    SweetenLine,
    LineKinds
};
// Labels keep a pointer to their text, so the buffers must outlive the buttons. One buffer per
// kind lets two lines of a popup show different texts at once; the popups share them, and each
// Draw writes its lines again.
char gLineText[LineKinds][160];

// Fills one text line for the current partner. The text is emptied and attached first, so an early
// return leaves a valid empty label, and the colour set here is only a start that the trade,
// threat and sweetener cases replace.
void LabelLine(Button* button, LineKind kind) {
    button->handler = &gLine;
    button->flags = ButtonDisabled;
    char* const text = gLineText[kind];
    text[0] = 0;
    button->labels[0].text = text;
    const int32_t partner = Partner();
    Player* const human = GetPlayer(HumanPlayerId);
    Player* const other = GetPlayer(partner);
    Relations* const relations = human ? human->relations.get() : nullptr;
    // Both players and both relations records must exist for the line to start in the ordinary
    // colour; otherwise it starts dark grey.
    const bool records = human && other && relations && other->relations;
    Colour(button, records ? 0 : UiColours[DarkGrey]);
    if (!relations) return;
    const size_t size = sizeof gLineText[kind];
    switch (kind) {
        case OfferedSystemLine:
        case WantedSystemLine: {
            const Star* const star = kind == OfferedSystemLine ? OfferedStarSystem(relations, partner)
                                                               : WantedStarSystem(relations, partner);
            // With no system selected the name is empty but the sentence is still written, so the
            // line never shows the text of an earlier selection.
            std::snprintf(text, size, "The %s System", star ? star->GetName() : "");
            break;
        }
        case OfferedTechLine:
        case WantedTechLine: {
            const Technology* const tech =
                kind == OfferedTechLine ? OfferedTech(relations, partner) : WantedTech(relations, partner);
            std::snprintf(text, size, "The knowledge of %s", tech ? tech->name.c_str() : "");
            break;
        }
        case SystemTradeLine:
        case TechTradeLine: {
            int32_t value = 0;
            // The sentence comes back in a static buffer, so it is copied into this line's own
            // buffer at once. The same call fills value, which is read only after the copy.
            std::snprintf(
                text, size, "%s",
                kind == TechTradeLine ? TechTradeSentence(partner, &value) : SystemTradeSentence(partner, &value));
            // The comparison is strict: with 50 in cash a price of 49 keeps the ordinary colour
            // and a price of 50 turns grey. A negative value means the human receives cash, so it
            // passes with any balance of zero or more.
            Colour(button, value < human->cash ? 0 : UiColours[DarkGrey]);
            break;
        }
        case ThreatenLine:
        case SweetenLine: {
            int32_t possible = 0;
            const char* const terms = kind == ThreatenLine ? DemandText(relations, partner, &possible)
                                                           : RequestText(relations, partner, &possible);
            // Both formats take exactly one string, the terms, so a changed wording has to keep a
            // single %s.
            std::snprintf(text, size, kind == ThreatenLine ? "Threaten for %s" : "Sweeten agreements with %s", terms);
            // An unknown relation outranks the possible flag and greys the line. Otherwise red
            // marks terms that cannot be met now, and zero gives the ordinary colour.
            if (GetRelation(relations, partner, 0) == RelationUnknown) MakeUnavailable(button);
            else Colour(button, possible ? 0 : UiColours[Red]);
            break;
        }
        default: break;
    }
}

void LabelTechAdvisorChoice(Button* button, int32_t mode) {
    button->handler = &gTechAdvisor;
    button->labels[0].text = "Advisor's Choice";
    button->userValue = mode;
}

void LabelSystemAdvisorChoice(Button* button, int32_t mode) {
    button->handler = &gSystemAdvisor;
    button->labels[0].text = "Advisor's Choice";
    button->userValue = mode;
}

// Rectangle corners are inclusive, and the inner one lies 3 pixels inside the outer one. The title
// is a format that takes the partner's race name as its single string.
struct PopupShape {
    int32_t id;
    Rect outerRect, innerRect;
    const char* title;
};
// The heights match the rows Draw lays out. For gifts the rows start at 417 + 30 = 447 and advance
// by 15, 30, 15 and 15 to 522, where the 16 pixel Close row ends on 537, the inner bottom. The
// sweetener and threat popups start 45 higher because their extra line and pick row take 15 + 30.
const PopupShape Shapes[4] = {
    {GiftsPageId, {46, 414, 501, 540}, {49, 417, 498, 537}, "Change gifts offered to %s"},
    {DealSweetenerPageId, {46, 369, 501, 540}, {49, 372, 498, 537}, "Change deal sweetener with %s"},
    {ThreatAppeasementPageId, {46, 369, 501, 540}, {49, 372, 498, 537}, "Change %s threat appeasement"},
    {TradeOffersPageId,
     {1, 414, 456, 540},
     {4, 417, 453, 537},
     "-------------- Change current %s trade offers --------------"},
};

// An unlisted id falls back to the first shape, so the reference is always valid. The constructor
// relies on this while it is still building its base page.
const PopupShape& ShapeOf(int32_t id) {
    for (const PopupShape& s : Shapes)
        if (s.id == id) return s;
    return Shapes[0];
}

// The handlers are given these texts by pointer in the popup constructor. They are literals, so
// they last as long as the popups do.
const char* const GiveTechHelp =
    "Allows you to change the technology to give away.\nYou must have at least one spy on one of the other\nplayer's "
    "worlds or you won't know what you can other\naway. The button is grayed out if this is the case.";
const char* const GiveSystemHelp =
    "Allows you to change the star system to give away.\nYou can only trade resource systems that are within\nthe "
    "freighter range of one of the other player's worlds.\nThe button is grayed out if no systems to give or no\n"
    "spies on the other's worlds.";
const char* const WantTechHelp =
    "Lists the other player's technologies so you can\npick the one you want. Button is grayed out if\nspy on other's "
    "world.";
const char* const WantSystemHelp =
    "Lists the other player's star systems that are\nwithin freighter range of one of your worlds.\nThe button is "
    "grayed out if no systems to trade\nor no spies on the other's worlds.";
const char* const TradeTechHelp =
    "Allows you to change the technology to trade away.\nYou must have at least one spy on one of the other\nplayer's "
    "worlds or you won't know what you can give\naway. The button is grayed out if this is the case.";
const char* const TradeTheirTechHelp =
    "Lists the other player's technologies so you can\npick the one you want to trade for. Button is\ngrayed out if "
    "no spy on other's world.";
const char* const TradeSystemHelp =
    "Allows you to change the star system to trade away.\nYou can only trade resource systems that are within\nthe "
    "freighter range of one of the other player's worlds.\nThe button is grayed out if no systems to trade or no\n"
    "spies on the other's worlds.";

// A name with the cash that evens the swap, or the cash alone without a name.
void WithCash(char* out, size_t size, const char* name, const char* suffix, int32_t cash) {
    // Without a name the suffix is dropped too: an empty name with suffix " System" and 40 in cash
    // gives "$40", while the name Sol gives "Sol System plus $40".
    if (name && name[0]) std::snprintf(out, size, "%s%s plus $%d", name, suffix, cash);
    else std::snprintf(out, size, "$%d", cash);
}

// Puts the cash on the side that pays it. A value of 30 reads "Our A plus $30 for their B", and
// -30 reads "Our A for their B plus $30". The result is a static buffer shared by both trade
// sentences, so the next call overwrites it and callers must copy it first.
const char* Sentence(const char* ours, const char* theirs, const char* suffix, int32_t value) {
    static char sentence[160];
    // Long names are cut at 71 characters, which keeps the whole within bounds: 4 for "Our ", 71,
    // 11 for " for their " and 71 make 157, plus the terminator, in a buffer of 160.
    char a[72], b[72];
    if (value > 0) {
        WithCash(a, sizeof a, ours, suffix, value);
        std::snprintf(b, sizeof b, "%s%s", theirs, suffix);
    } else if (value < 0) {
        std::snprintf(a, sizeof a, "%s%s", ours, suffix);
        WithCash(b, sizeof b, theirs, suffix, -value);
    } else {
        std::snprintf(a, sizeof a, "%s%s", ours, suffix);
        std::snprintf(b, sizeof b, "%s%s", theirs, suffix);
    }
    std::snprintf(sentence, sizeof sentence, "Our %s for their %s", a, b);
    return sentence;
}

}  // namespace

// Values the two selected technologies and words the swap. An unselected side goes into the
// valuation as null and into the sentence as an empty name, and outValue may be null when only the
// text is wanted.
const char* TechTradeSentence(int32_t partnerId, int32_t* outValue) {
    const Relations* const relations = HumanRelations();
    const Technology* const ours = OfferedTech(relations, partnerId);
    const Technology* const theirs = WantedTech(relations, partnerId);
    const int32_t value = TechTradeValue(ours, theirs, HumanPlayerId, partnerId);
    if (outValue) *outValue = value;
    return Sentence(ours ? ours->name.c_str() : "", theirs ? theirs->name.c_str() : "", "", value);
}

// Works as the technology sentence does, with star systems and the " System" suffix, and returns
// the same static buffer.
const char* SystemTradeSentence(int32_t partnerId, int32_t* outValue) {
    Relations* const relations = HumanRelations();
    const Star* const ours = OfferedStarSystem(relations, partnerId);
    const Star* const theirs = WantedStarSystem(relations, partnerId);
    const int32_t value = StarSystemTradeValue(ours, theirs, HumanPlayerId, partnerId);
    if (outValue) *outValue = value;
    // An empty side keeps its " System" unless the cash stands in for it.
    return Sentence(ours ? ours->GetName() : "", theirs ? theirs->GetName() : "", " System", value);
}

// Sets the player and return page for both pick pages at once, so one function can serve the
// technology and the system openers. The return page is the popup's own id, which brings the
// player back to the popup that opened the list.
void ArmPickPagesForPartner(int32_t returnPage) {
    const uint16_t partner = static_cast<uint16_t>(Partner());
    TechDealPlayer = StarPickPlayer = partner;
    TechDealReturnPage = StarPickReturnPage = static_cast<uint16_t>(returnPage);
}

// In both handler arrays index 0 starts as the human's side and index 1 as the partner's. The help
// texts are left null here and filled in below, since they depend on the popup.
DealOfferPopup::DealOfferPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, ShapeOf(pageId).outerRect.x0, ShapeOf(pageId).outerRect.y0,
           ShapeOf(pageId).outerRect.x1, ShapeOf(pageId).outerRect.y1, ShapeOf(pageId).innerRect.x0,
           ShapeOf(pageId).innerRect.y0, ShapeOf(pageId).innerRect.x1, ShapeOf(pageId).innerRect.y1, 0xFFFFFFFFu),
      returnHandler(CommunicationsPageId, 3, ""),
      techHandlers{OpenPageHandler(TechDealsPageId, 1, nullptr, ArmPickPagesForSelf, pageId),
                   OpenPageHandler(TechDealsPageId, 1, nullptr, ArmPickPagesForPartner, pageId)},
      systemHandlers{OpenPageHandler(StarPickPageId, 1, nullptr, ArmPickPagesForSelf, pageId),
                     OpenPageHandler(StarPickPageId, 1, nullptr, ArmPickPagesForPartner, pageId)} {
    switch (pageId) {
        case GiftsPageId:
            techHandlers[0].helpText = GiveTechHelp;
            systemHandlers[0].helpText = GiveSystemHelp;
            break;
        case TradeOffersPageId:
            techHandlers[0].helpText = TradeTechHelp;
            techHandlers[1].helpText = TradeTheirTechHelp;
            systemHandlers[0].helpText = TradeSystemHelp;
            systemHandlers[1].helpText = WantSystemHelp;
            break;
        default:
            // The sweetener and threat popups deal for the partner's items only.
            techHandlers[0] = techHandlers[1];
            systemHandlers[0] = systemHandlers[1];
            // The help text has to be set after the copy above, because the copy replaces the
            // whole handler, its help included.
            techHandlers[0].helpText = WantTechHelp;
            systemHandlers[0].helpText = WantSystemHelp;
            break;
    }
}

uint32_t DealOfferPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true, .afterButton = RedrawWhenModal});
}

// Draw builds the complete button list from nothing, so opening needs no other preparation.
void DealOfferPopup::Open() { Draw(); }

void DealOfferPopup::Close() {
    Page::Close();
    // Focus is dropped so that it does not stay on a button of a popup that is no longer open.
    SetFocusedButton(nullptr);
}

// Rebuilds the popup from the current selections on every call. Pointers to its buttons from an
// earlier draw are dead after FreeButtonList, so nothing may keep one across a redraw.
uint32_t DealOfferPopup::Draw() {
    MakeScreenViewCurrent();
    const Player* const human = GetPlayer(HumanPlayerId);
    const int32_t partner = Partner();
    const Player* const other = GetPlayer(partner);
    // Without both players there is nothing to deal about, so control goes to the communications
    // page and 0 is returned before anything is painted or any button freed.
    if (!human || !other || !human->human) {
        ShowPage(CommunicationsPageId, -1);
        return 0;
    }
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    char title[160];
    std::snprintf(title, sizeof title, ShapeOf(id).title, PlayerRaceName(other, 0));
    const Rect titleRect = {inner.x0, inner.y0, inner.x1, inner.y0 + 15};
    DrawString(&titleRect, UiColours[Silver], 2, 0, title, 1);

    FreeButtonList(buttons);
    buttons = nullptr;
    Button** tail = &buttons;
    // The corners are inclusive, hence the + 1: 49 to 498 gives a width of 450.
    const int32_t x0 = inner.x0, w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0 + 30;
    // y is captured by reference, so each later change to y moves the buttons that follow; buttons
    // added without a change share a row.
    auto add = [&tail, x0, &y](int32_t look, int32_t dx, int32_t width) {
        return AppendButton(tail, GetButtonLook(look), x0 + dx, y, width, 16);
    };
    auto line = [&](LineKind kind, bool white) {
        Button* const b = add(6, 0, w);
        LabelLine(b, kind);
        // Applied after LabelLine, so white replaces whatever colour the line was given there.
        if (white) Colour(b, UiColours[White]);
    };
    // The button points at a handler that is a member of the popup, which is why the handler comes
    // in by reference and must never be a temporary copy.
    auto opener = [&](OpenPageHandler& handler, const char* label, int32_t dx, int32_t width, bool available) {
        Button* const b = add(7, dx, width);
        b->handler = &handler;
        b->labels[0].text = label;
        if (!available) MakeUnavailable(b);
        return b;
    };
    const Relations* const relations = human->relations.get();
    const bool techOk = TechRule(partner);
    const bool known = PartnerWorldKnown(partner);
    // The count is only asked for when a world of the partner is known, so an unknown partner
    // greys the system buttons whatever the count would be.
    const bool offerable = known && OfferableSystemCount(relations, partner) > 0;
    const bool wanted = known && WantedSystemCount(relations, partner) > 0;
    // Buttons before the last are one pixel wider than their share and overlap the next by a
    // column. The last one takes the remainder, so rounding leaves no gap at the right. A width of
    // 450 gives half 225: the first button covers 0 to 225 and the second starts at 225.
    const int32_t half = w / 2, third = w / 3;

    // A system line and a technology line, each with its picker and the advisor's choice in that mode.
    auto systemAndTech = [&](LineKind systemLine, bool white, LineKind techLine, int32_t mode, bool systemOk) {
        line(systemLine, white);
        y += 15;
        // Slot 0 is the human's side for gifts and the partner's side for the sweetener and threat
        // popups, because the constructor copied slot 1 over it there.
        opener(systemHandlers[0], "Change System...", 0, half + 1, systemOk);
        Button* advisor = add(7, half, w - half);
        LabelSystemAdvisorChoice(advisor, mode);
        if (!systemOk) MakeUnavailable(advisor);
        y += 30;
        line(techLine, false);
        y += 15;
        opener(techHandlers[0], "Change Tech...", 0, half + 1, techOk);
        advisor = add(7, half, w - half);
        LabelTechAdvisorChoice(advisor, mode);
        if (!techOk) MakeUnavailable(advisor);
    };

    if (id == GiftsPageId) {
        systemAndTech(OfferedSystemLine, false, OfferedTechLine, 1, offerable);
    } else if (id == DealSweetenerPageId || id == ThreatAppeasementPageId) {
        const bool threat = id == ThreatAppeasementPageId;
        line(threat ? ThreatenLine : SweetenLine, false);
        y += 15;
        const int32_t current = threat ? DemandKindFor(relations, partner) : RequestKindFor(relations, partner);
        static const char* const Picks[3] = {"Pick Cash", "Pick Tech", "Pick System"};
        for (int32_t kind = 0; kind < 3; ++kind) {
            const int32_t dx = kind * third;
            Button* const b = add(7, dx, kind == 2 ? w - 2 * third : third + 1);
            // The two handler classes are unrelated siblings, so one branch needs the cast to give
            // the conditional a common pointer type.
            b->handler = threat ? static_cast<ButtonHandler*>(&gAppeasement) : &gSweetener;
            b->userValue = kind;
            b->labels[0].text = Picks[kind];
            // Greying the current pick both marks it and makes a further click on it do nothing.
            if (kind == current) MakeUnavailable(b);
        }
        y += 30;
        systemAndTech(WantedSystemLine, true, WantedTechLine, 2, wanted);
    } else {
        line(SystemTradeLine, true);
        y += 15;
        opener(systemHandlers[0], "Change Our System...", 0, third + 1, offerable);
        opener(systemHandlers[1], "Change Their System...", third, third + 1, wanted);
        Button* advisor = add(7, 2 * third, w - 2 * third);
        LabelSystemAdvisorChoice(advisor, 3);
        // The advisor's choice deals with both systems at once, so it needs both sides, while each
        // picker above depends on its own side alone.
        if (!(offerable && wanted)) MakeUnavailable(advisor);
        y += 30;
        line(TechTradeLine, false);
        y += 15;
        opener(techHandlers[0], "Change Our Tech...", 0, third + 1, techOk);
        opener(techHandlers[1], "Change Their Tech...", third, third + 1, techOk);
        advisor = add(7, 2 * third, w - 2 * third);
        LabelTechAdvisorChoice(advisor, 3);
        if (!techOk) MakeUnavailable(advisor);
    }
    y += 15;
    Button* const close = add(6, 0, w);
    close->handler = &returnHandler;
    close->labels[0].text = "Close";
    Colour(close, UiColours[Aqua]);

    DrawOutline(inner, UiColours[Charcoal]);
    // Drawing waits until the list is complete, so the buttons land on top of the background and
    // the outline.
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    return 1;
}

// Can be called again without harm: filled slots are kept, so pointers already handed out stay
// valid.
void DealOfferPopupsInit() {
    const int32_t ids[4] = {GiftsPageId, DealSweetenerPageId, ThreatAppeasementPageId, TradeOffersPageId};
    for (int32_t i = 0; i < 4; ++i)
        if (!gPopups[i]) gPopups[i] = std::make_unique<DealOfferPopup>(ids[i]);
}

// The popup remains owned by the table, so callers must not delete it. Null comes back for an id
// outside the four, or before the popups are built.
DealOfferPopup* GetDealOfferPopup(int32_t pageId) {
    for (auto& popup : gPopups)
        if (popup && popup->id == pageId) return popup.get();
    return nullptr;
}
