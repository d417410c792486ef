/*
 * Builds and draws the popup in which the focus unit hails others and talks with them. Draw
 * refills a shared array of options from the state of the talk, lays buttons over it and paints
 * the log and the two parties. A button points at its option, so a click reaches
 * CommsOption::OnEvent, which scrolls, hails or says the chosen reply and then asks for a redraw.
 * Because the array is refilled in place, buttons from an earlier pass must not outlive the next
 * one. Offers are changed on pages of their own, chosen by the kind of offer shown.
 */
#include "screens/comms_page.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "command/commander.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/rl_sprite.h"
#include "engine/sound.h"
#include "galaxy/cities.h"
#include "galaxy/race_names.h"
#include "galaxy/race_profiles.h"
#include "galaxy/ship_icons.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/unit_sprites.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/diplomacy_state.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/statements.h"
#include "players/relations_treaties.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "screens/popup_frame.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

// Buttons hold pointers to these entries and to their text, so the array has to be static and must
// not move.
CommsOption gOptions[CommsOptionLimit];
int16_t gOptionsInUse = 0;
std::unique_ptr<CommunicationsPage> gPage;

constexpr int32_t RowHeight = 16;
// One less than RowHeight, so neighbouring rows of buttons share a pixel line instead of showing a
// double border.
constexpr int32_t RowStep = 15;
// The log starts 134 below the inner top and has five rows of 15: 134 + 75 = 209.
constexpr int32_t ButtonsTop = 209;
constexpr int32_t PortraitBottom = 133;
constexpr int32_t PortraitTop = 16;

// Where a party's picture may draw: its half of the portrait area.
ClipView gPortraitView;
constexpr int32_t LogLinesShown = 5;
constexpr int32_t ReplyLook = 7;
constexpr int32_t OptionLook = 6;
constexpr int32_t PageBottom = 540;
constexpr int32_t HumanId = 1;

// A static object, since buttons keep a pointer to the handler after the call that set them up.
ChangeOfferHandler& ChangeOffer() {
    static ChangeOfferHandler handler;
    return handler;
}

// The kind is matched by name, so a city does not talk itself; its world does so for it.
bool IsTalkingUnit(const SpaceObject* unit) {
    return unit && unit->hailState &&
           (std::strcmp(unit->GetKindName(), "Ship") == 0 || std::strcmp(unit->GetKindName(), "World") == 0);
}

World* WorldOfCity(SpaceObject* object) {
    const auto* const city = dynamic_cast<const City*>(object);
    return city ? city->world : nullptr;
}

// The flags must equal KindWorld exactly, so ships and cities are never reported as unseen.
bool UnseenWorld(const SpaceObject* object, int32_t viewerId) {
    return object && object->kindFlags == KindWorld && !WorldSeenBy(static_cast<const World*>(object), viewerId);
}

// There is no check against CommsOptionLimit here: a caller must leave room, as the reply loop
// does by asking for no more replies than there are free entries. Text too long for the entry is
// cut, and node starts at 0 so that nothing remains from the option that used the slot before.
CommsOption& NextOption(int16_t kind, const char* text, uint16_t colour) {
    CommsOption& o = gOptions[gOptionsInUse++];
    o.kind = kind;
    std::snprintf(o.text, sizeof o.text, "%s", text);
    o.colour = colour;
    o.node = 0;
    return o;
}

uint16_t Disabled() { return UiColours[DarkGrey]; }

// The other side of the human's unit in the talk, or the unit it would hail.
SpaceObject* PartyFacing(SpaceObject* unit) {
    SpaceObject* const hailer = Hailer();
    SpaceObject* other = nullptr;
    // Without a talk the other side is the unit that could be hailed. In a talk it depends on who
    // began it: if the hailer's owner is human the other side is the hailed unit, otherwise it is
    // the hailer.
    if (!hailer) {
        other = HailCandidate(unit);
    } else {
        const Player* const hailerOwner = GetPlayer(hailer->owner);
        other = hailerOwner && hailerOwner->human ? Hailed() : hailer;
    }
    if (!other || !IsLiveObject(other)) return nullptr;
    const uint32_t k = other->kindFlags;
    if (k != KindWorld && k != KindStarship && k != KindPirateShip && k != KindCity) return nullptr;
    return other;
}

void DrawText(int32_t x0, int32_t y0, int32_t x1, uint16_t colour, const char* text, int32_t align = -1) {
    const Rect rect{x0, y0, x1, y0 + 14};
    DrawString(&rect, colour, 2, align, text, 1);
}

// Null for a unit that is neither a starship nor a world; DrawParty then leaves the picture out.
const RLSprite* UnitPicture(const SpaceObject* unit) {
    if (const Starship* const ship = dynamic_cast<const Starship*>(unit)) return ShipIconSprite(1, ship->hullClass, 0);
    if (const World* const world = dynamic_cast<const World*>(unit)) return WorldSpriteOfType(world->PlanetType());
    return nullptr;
}

const RLSprite* UnitFace(const SpaceObject* unit) {
    const Player* const owner = GetPlayer(unit->owner);
    const RaceProfile* const profile = owner ? GetRaceProfile(owner->raceProfile) : nullptr;
    // Portrait 0 stands in when the unit has no owner or the owner has no race profile.
    return GetFaceSprite(profile ? profile->portrait : 0);
}

// One party's half: picture at the lower right, face at the lower left, name on top and the
// standing lines from the bottom up.
void DrawParty(const CommsParty& party, int32_t x0, int32_t x1, int32_t top) {
    const int32_t bottom = top + PortraitBottom;
    if (const RLSprite* const picture = UnitPicture(party.unit)) {
        // A planet is larger than the half: it stays in the black portrait area, off the title.
        ClipView* const previous = CurrentClipView;
        ClipViewInit(&gPortraitView, x0 + 1, top + PortraitTop, x1 - 1, bottom, FrameBuffer);
        DrawSprite(FrameBuffer, x1 - 40, bottom - 45, picture, 0);
        // The former clip view is put back so that the face, the name and the standing lines are
        // not cut to this half.
        CurrentClipView = previous;
    }
    if (const RLSprite* const face = UnitFace(party.unit)) DrawSprite(FrameBuffer, x0 + 40, bottom - 45, face, 0);
    DrawText(x0 + 4, top + 18, x1 - 4, PlayerColour(party.unit->owner, -1), party.name.c_str(), 0);
    // Entry 0 is the lowest line. With four entries they start 16, 32, 48 and 64 pixels above the
    // bottom, so the cash, pushed last, stands on top.
    for (size_t i = 0; i < party.standing.size(); ++i)
        DrawText(x0 + 4, bottom - 16 * static_cast<int32_t>(i + 1), x1 - 4, UiColours[White],
                 party.standing[i].c_str(), 0);
}

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a local buffer and returns a copy; longer text is cut to CommsOptionTextSize - 1
// characters.
std::string Printed(const char* format, ...) {
    char line[CommsOptionTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

const char* Endian(const Relations* relations) { return GetPhilosophy(relations) == 0 ? "Little" : "Big"; }

}  // namespace

// Fills both sides step by step and stops where knowledge ends: first the unit itself, then the
// other side's name, then the standings. Both standings stay empty when the other side is unowned,
// a pirate or an unseen world, so the caller can draw whatever is there. A null right unit means
// there is nobody to show.
void CommsParties(SpaceObject* u, CommsParty* left, CommsParty* right) {
    *left = CommsParty{};
    *right = CommsParty{};
    const Player* const human = GetHumanPlayer();
    if (!u || !human) return;
    left->unit = u;
    left->name = u->GetName();
    SpaceObject* other = PartyFacing(u);
    // A city is represented by its world, which may be null, hence the test that follows.
    if (other && other->kindFlags == KindCity) other = WorldOfCity(other);
    if (!other) return;
    right->unit = other;
    // The placeholder name keeps an unseen world's identity from the player, and the return below
    // withholds its owner's standing too.
    const bool unknownWorld = UnseenWorld(other, u->owner);
    right->name = unknownWorld ? "Unknown world" : other->GetName();
    const Player* const otherOwner = GetPlayer(other->owner);
    const Relations* const mine = human->relations.get();
    const Relations* const theirs = otherOwner ? otherOwner->relations.get() : nullptr;
    if (other->owner == 0 || other->kindFlags == KindPirateShip || unknownWorld || !theirs || !mine) return;
    const int32_t o = otherOwner->id;
    left->standing = {Printed("%s Endian", Endian(mine)), Printed("%d%% Trust", TrustPercent(mine, o)),
                      RelationName(mine, o, 0), Printed("$%d", human->cash)};
    right->standing = {Printed("%s Endian", Endian(theirs)), Printed("%d%% Trust", TrustPercent(theirs, human->id)),
                       RelationName(theirs, human->id, 0)};
    const int32_t ally = GetAllyId(mine);
    const Player* const allyPlayer = ally ? GetPlayer(ally) : nullptr;
    // The spies of the human's ally count as well as the human's own.
    const bool spied = SpyCoverage(mine, o) > 0 ||
                       (allyPlayer && allyPlayer->relations && SpyCoverage(allyPlayer->relations.get(), o) > 0);
    // The human's own cash is shown in any case, the opponent's on one of three grounds: it is the
    // ally, the skill tier is 0, or it is spied upon.
    if (ally == o || ComputerSkillTier(0) == 0 || spied) right->standing.push_back(Printed("$%d", otherOwner->cash));
}

// Prefers the object the owner has hooked: the screen's hooked object for a human, the player's
// own hook for a computer player. A hooked city gives way to its world, and a world player 1 has
// not seen is passed over. If nothing usable is hooked, the unit's commander is asked; null means
// there is nobody to hail.
SpaceObject* HailCandidate(SpaceObject* unit) {
    if (!unit) return nullptr;
    if (Player* const owner = GetPlayer(unit->owner)) {
        SpaceObject* object = owner->human ? (GetHookedObject() ? GetHookedObject()->object : nullptr)
                                           : owner->hook.object;
        if (object && IsLiveObject(object)) {
            if (object->kindFlags == KindCity) object = WorldOfCity(object);
            if (object && !UnseenWorld(object, HumanId)) return object;
        }
    }
    return unit->commander ? unit->commander->TryHail(unit) : nullptr;
}

// Refills the option array from the start and returns the number of entries. The two scroll
// options come first and next to each other, which Draw relies on to put them in one row. Then
// come either the hail options or, during a talk, the replies. Without an owner, a hail state or a
// unit that can talk the array is left empty.
int32_t BuildCommsButtons(HailState* hail, SpaceObject* unit) {
    gOptionsInUse = 0;
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (!owner || !hail || !IsTalkingUnit(unit)) return 0;
    const int32_t top = TransmissionLogTop();
    NextOption(CommsScrollUp, "Scroll Log Up", top == 0 ? Disabled() : 0);
    // Available while lines remain below the window: with 12 lines, top 6 still scrolls (11 < 12)
    // but top 7 does not.
    NextOption(CommsScrollDown, "Scroll Log Down", top + LogLinesShown < TransmissionLogCount() ? 0 : Disabled());
    if (!Hailer()) {
        // Outside a talk no offer is open, so the change button falls back to its grey, general
        // label.
        OfferKindShown = 0;
        SpaceObject* const target = HailCandidate(unit);
        if (!target) {
            NextOption(CommsHail, "Hail nobody", Disabled());
        } else {
            char text[CommsOptionTextSize];
            std::snprintf(text, sizeof text, "Hail %s", target->GetName());
            // Hailing is barred while the unit already has a hailed partner, or when
            // FindConversation gives -1 for the pair.
            const bool blocked = hail->hailedUnit != nullptr || FindConversation(unit, target) == -1;
            NextOption(CommsHail, text, blocked ? Disabled() : PlayerColour(target->owner, -1));
        }
        if (owner->human && unit->commander)
            NextOption(CommsChangeHail, "Change hail...",
                       ListHailCandidates(unit->commander.get(), unit) == 0 ? Disabled() : 0);
    } else {
        for (const ReplyOption& reply : BuildReplyOptions(CommsOptionLimit - gOptionsInUse)) {
            CommsOption& o = NextOption(CommsReply, reply.text.c_str(), reply.available ? 0 : Disabled());
            o.node = static_cast<uint32_t>(reply.node);
        }
    }
    return gOptionsInUse;
}

// Indexes outside the entries in use give null, even where the array still holds text from an
// earlier fill.
CommsOption* CommsOptionAt(int32_t i) { return i >= 0 && i < gOptionsInUse ? &gOptions[i] : nullptr; }

int32_t CommsOptionKindOf(const CommsOption* option) { return option ? option->kind : -1; }

int32_t CommsOptionsInUse() { return gOptionsInUse; }

void SetupCommsButton(CommsOption* option, Button* button) {
    // The label points at the option's own text rather than a copy, so it is valid until the array
    // is next refilled.
    button->labels[0].text = option->text;
    button->handler = option;
    button->userValue = static_cast<intptr_t>(option->node);
    SetLabelColour(button, option->colour);
}

void MakeChangeOfferButton(Button* button) {
    // Indexed by OfferKindShown, in the same order as the page table in
    // ChangeOfferHandler::OnEvent; the two must change together. Index 0 is the general label.
    static const char* const Labels[] = {"Change...", "Change Gift Offers...", "Change Threat Appeasement...",
                                         "Change Trade Offers...", "Change Deal Sweetener..."};
    button->handler = &ChangeOffer();
    const bool known = OfferKindShown >= 1 && OfferKindShown <= 4;
    button->labels[0].text = Labels[known ? OfferKindShown : 0];
    SetLabelColour(button, known ? UiColours[Aqua] : UiColours[DarkGrey]);
}

uint32_t CommsOption::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    // Help comes before the availability test, so a greyed button can still explain itself. It
    // returns without a redraw.
    if (IsShiftDown()) {
        switch (kind) {
            case CommsScrollUp:
            case CommsScrollDown: ShowHelpText("Scrolls through the past dialog."); break;
            case CommsHail: ShowHelpText("Initiates a dialog with given unit."); break;
            case CommsChangeHail: ShowHelpText("Allows you to pick a new unit to hail."); break;
            case CommsReply: ShowHelpText("Chooses something to say."); break;
            default: break;
        }
        return 0;
    }
    if (IsButtonUnavailable(button) || !GetHumanPlayer()) return 0;
    SpaceObject* const unit = GetFocusUnit();
    if (!unit || !unit->hailState) return 0;
    switch (kind) {
        case CommsScrollUp: {
            PlaySample(SoundTable[SoundTick], 0);
            const int32_t top = TransmissionLogTop() - 2;
            // A click moves two lines and stops at the start: from top 1 the result would be -1
            // and becomes 0.
            SetTransmissionLogTop(static_cast<int16_t>(top < 0 ? 0 : top));
            break;
        }
        case CommsScrollDown: {
            PlaySample(SoundTable[SoundTick], 0);
            const int32_t count = TransmissionLogCount();
            int32_t top = TransmissionLogTop() + 2;
            if (top + LogLinesShown > count) top = count > LogLinesShown ? count - 2 : 0;
            SetTransmissionLogTop(static_cast<int16_t>(top));
            break;
        }
        case CommsHail:
            RequestHail(unit->hailState.get(), unit, HailCandidate(unit));
            // Disabled at once, so that a second click before the redraw does not send the hail
            // again.
            button->flags |= ButtonDisabled;
            break;
        case CommsChangeHail: ShowPage(HailSelectPageId, -1); break;
        case CommsReply: SayNodeAt(static_cast<int32_t>(node)); break;
        default: break;
    }
    // Asks for a redraw, in which the options are built anew from the changed state. The page may
    // not have been created yet.
    if (gPage) gPage->redraw = 1;
    return 0;
}

uint32_t ChangeOfferHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Allows you to set the star systems or technologies\nused during diplomacy dialogs.");
        return 0;
    }
    if (IsButtonUnavailable(button)) return 0;
    static const int32_t Pages[] = {0, GiftsPageId, ThreatAppeasementPageId, TradeOffersPageId,
                                    DealSweetenerPageId};
    // Keeps the index inside the table and away from entry 0, which is no page.
    if (OfferKindShown < 1 || OfferKindShown > 4) return 0;
    PlaySample(SoundTable[SoundTick], 0);
    ShowPage(Pages[OfferKindShown], -1);
    return 0;
}

// The top edge given here is not final: Draw moves it to suit the number of rows.
CommunicationsPage::CommunicationsPage(int32_t pageId)
    : Page(pageId, PageKindPopup, 1, 398, 456, 540, 4, 401, 453, 537, 0xFFFFFFFFu) {}

uint32_t CommunicationsPage::OnEvent(uint32_t type, Button* button) {
    // Set first, since both the popup handling and the drawing work on the screen's view.
    MakeScreenViewCurrent();
    // The Diplomacy screen and the deal popups follow the partner of a running talk.
    if (IsHumanInConversation())
        if (const int32_t partner = OtherPartyPlayerId(HumanPlayerId)) SelectedOpponentId = partner;
    return PopupEvent(this, type, button, {});
}

void CommunicationsPage::Open() {
    // Dropped before Draw frees the old buttons, so the focus is not left on one of them.
    SetFocusedButton(nullptr);
    Draw();
}

void CommunicationsPage::Close() {
    Page::Close();
    rowCount = 0;
    SetFocusedButton(nullptr);
}

// Rebuilds the whole page: options first, then the page height, the background, the log, the
// parties and finally the buttons. Returns 1 when drawn and 0 without a human player or when the
// focus unit cannot talk, in which case the focus unit's page is shown instead.
uint32_t CommunicationsPage::Draw() {
    MakeScreenViewCurrent();
    Player* const human = GetHumanPlayer();
    if (!human) return 0;
    SpaceObject* const u = GetFocusUnit();
    if (!IsTalkingUnit(u)) {
        ShowPage(FocusUnitPageId, -1);
        return 0;
    }
    if (u->commander) UnitHailFlag(u->commander.get(), 0);
    const int32_t n = BuildCommsButtons(u->hailState.get(), u);
    rowCount = n + 1;
    // The bottom stays fixed and the page grows upwards. The two scroll options share a row and
    // the closing row adds one, so n options need n rows: for n = 4 the top is 540 - (209 + 60) =
    // 271. The inner coordinates are read after this so that they match the new top.
    SetPageTop(this, PageBottom - (ButtonsTop + RowStep * n));

    const int32_t x1 = inner.x0, y1 = inner.y0, x2 = inner.x1;
    // Both end pixels count: from 4 to 453 the width is 450 and the half 225.
    const int32_t w = x2 - x1 + 1, half = w >> 1;
    const uint16_t frame = UiColours[Charcoal];
    DrawSkinBorder(FrameBuffer, &outer);
    TileSkinBackgroundRect(FrameBuffer, &inner);
    FillBox(FrameBuffer, x1 + 1, y1 + PortraitTop, x2 - 1, y1 + PortraitBottom, 0);
    const Rect title{x1, y1, x2, y1 + 15};
    DrawRectOutline(FrameBuffer, &title, frame, 0);
    DrawHLine(FrameBuffer, x1, y1 + 134, x2, frame, 0);
    DrawVLine(FrameBuffer, x1 - 1 + half, y1 + 15, y1 + 134, frame, 0);
    DrawText(x1, y1 + 1, x2, UiColours[Silver],
             "--------------------------- Communications ---------------------------", 0);

    FreeButtonList(buttons);
    // Cleared because the new list is built from this head pointer.
    buttons = nullptr;

    for (int32_t i = 0; i < LogLinesShown; ++i) {
        const int32_t line = TransmissionLogTop() + i;
        // A log shorter than the window leaves the remaining rows blank.
        if (const char* const text = TransmissionLogLine(line))
            DrawText(x1 + 4, y1 + 134 + RowStep * i, x2 - 4, TransmissionLogColour(line), text);
    }

    CommsParty left, right;
    CommsParties(u, &left, &right);
    DrawParty(left, x1, x1 + half - 1, y1);
    if (right.unit) DrawParty(right, x1 + half, x2, y1);

    Button** tail = &buttons;
    int32_t y = y1 + ButtonsTop;
    for (int32_t i = 0; i < n; ++i) {
        CommsOption* const option = &gOptions[i];
        Button* button = nullptr;
        // y is not advanced here, so the scroll-down option that follows lands in the same row.
        if (option->kind == CommsScrollUp) {
            button = AppendButton(tail, GetButtonLook(OptionLook), x1, y, half, RowHeight);
        } else if (option->kind == CommsScrollDown) {
            // Starts on the left button's last column so the two share a border. With x1 = 4, w =
            // 450 and half = 225 it starts at 228 and is 226 wide, ending at 453, the inner edge.
            button = AppendButton(tail, GetButtonLook(OptionLook), x1 + half - 1, y, w - half + 1, RowHeight);
            y += RowStep;
        } else {
            const int32_t look = option->kind == CommsReply ? ReplyLook : OptionLook;
            button = AppendButton(tail, GetButtonLook(look), x1, y, w, RowHeight);
            y += RowStep;
        }
        SetupCommsButton(option, button);
    }
    // These two are not in the option array; they fill the last row, which the height allowed for.
    MakeChangeOfferButton(AppendButton(tail, GetButtonLook(OptionLook), x1, y, half, RowHeight));
    MakeCloseButton(AppendButton(tail, GetButtonLook(OptionLook), x1 + half - 1, y, w - half + 1, RowHeight));

    DrawRectOutline(FrameBuffer, &inner, frame, 0);
    // Drawn after the outline, so the buttons lie over the frame where they touch it.
    for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
    return 1;
}

// The page is created on the first call and kept; later calls return the same one and ignore their
// pageId.
CommunicationsPage* CommunicationsPageInit(int32_t pageId) {
    if (!gPage) gPage = std::make_unique<CommunicationsPage>(pageId);
    return gPage.get();
}
