/*
 * Runs hails between units and keeps the scrolling log of what was said. RequestHail records a
 * target and raises a request count; ProcessHails, called for a unit, compares that with the
 * handled count, opens the conversation and lets computer speakers answer until a human must
 * speak. EndTransmission closes the conversation and levels the counts. The log is one shared
 * buffer pool, separate from the hail state, whose text and colour lists must stay equally long.
 */
#include "players/proposals.h"
#include "players/hail_state.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "command/commander.h"
#include "command/destination.h"
#include "engine/field_io.h"
#include "engine/growable_arrays.h"
#include "engine/pixel_format.h"
#include "galaxy/cities.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/speaker_styles.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "technology/components/power.h"

const char* const EndOfTransmission = "<<End of Transmission>>";
// Nonzero lets one hail sound play; PlayHailSound sets it back to 0, so repeated news of the same
// call stays silent.
uint8_t HailSoundPending = 0;

namespace {

using LineBuffer = std::unique_ptr<char[]>;

// lines and colours run in parallel by index, oldest first. spare holds emptied buffers for reuse,
// and top is the first line in view.
struct TransmissionLog {
    std::vector<LineBuffer> lines;
    std::vector<uint32_t> colours;
    std::vector<LineBuffer> spare;
    int16_t top = 0;
};

TransmissionLog gLog;

// The caller owns the buffer, which holds LogLineSize bytes. A reused one still has its old text,
// hence the zero written at its start.
LineBuffer TakeLogLineBuffer() {
    LineBuffer buffer;
    if (!gLog.spare.empty()) {
        buffer = std::move(gLog.spare.back());
        gLog.spare.pop_back();
    } else {
        buffer = std::make_unique<char[]>(LogLineSize);
    }
    buffer[0] = 0;
    return buffer;
}

void AppendLine(const char* text, uint32_t colour) {
    LineBuffer buffer = TakeLogLineBuffer();
    std::snprintf(buffer.get(), LogLineSize, "%s", text);
    // At the limit the oldest line goes, and its buffer moves to spare before the erase would free
    // it. The next line takes it from there, so the pool never grows beyond the limit plus one.
    // Longer text was already cut to fit by snprintf.
    if (gLog.lines.size() >= TransmissionLogLimit) {
        gLog.spare.push_back(std::move(gLog.lines.front()));
        gLog.lines.erase(gLog.lines.begin());
        gLog.colours.erase(gLog.colours.begin());
    }
    gLog.lines.push_back(std::move(buffer));
    gLog.colours.push_back(colour);
}

const Player* HumanPlayer() { return GetPlayer(HumanPlayerId); }

uint32_t HumanColour() { return PlayerColour(HumanPlayerId, -1); }

void PlayHailSound(int32_t sound) {
    if (!HailSoundPending) return;
    HailSoundPending = 0;
    PlayGameSound(sound);
}

void PostHailNews(const char* text, SpaceObject* centre) {
    PostEventMessage(text, HumanColour(), UiColours[Grey], 3, 0, 6, centre);
}

bool OwnerIsHuman(const SpaceObject* unit) {
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    return owner && owner->human;
}

void HailNews(SpaceObject* hailer, SpaceObject* hailed) {
    char text[256];
    const Player* const hailedOwner = GetPlayer(hailed->owner);
    // The news is told from the human's side: a human hailer is named first and centred on,
    // otherwise the hailed unit is.
    if (OwnerIsHuman(hailer)) {
        PlayHailSound(SoundHail);
        std::snprintf(text, sizeof text, "%s: %s is hailing %s %s", CurrentDateText(), hailer->GetName(),
                      PlayerRaceName(hailedOwner, 0), hailed->GetName());
        PostHailNews(text, hailer);
        return;
    }
    PlayHailSound(SoundHailed);
    const World* const world = hailer->kindFlags == KindWorld ? dynamic_cast<const World*>(hailer) : nullptr;
    // A world the hailed owner has not seen must not give away its name or race. Hailers of other
    // kinds are named in full.
    if (world && !WorldSeenBy(world, hailed->owner))
        std::snprintf(text, sizeof text, "%s: %s is being hailed by Unknown world", CurrentDateText(), hailed->GetName());
    else
        std::snprintf(text, sizeof text, "%s: %s is being hailed by %s %s", CurrentDateText(), hailed->GetName(),
                      PlayerRaceName(GetPlayer(hailer->owner), 0), hailer->GetName());
    PostHailNews(text, hailed);
}

}  // namespace

// --- Hail state --------------------------------------------------------------------------------

HailState HailStateInit(uint32_t style) {
    HailState hail;
    hail.value = style;
    return hail;
}

namespace {

// Saving and loading share this one list, so the two cannot drift apart. The order is the saved
// layout; moving a field would make existing saves read wrongly.
template <class Io>
void Fields(Io& io, HailState& hail) {
    io.Field(hail.value);
    ObjectRefField(io, hail.hailedUnit);
    io.Field(hail.requestCount);
    io.Field(hail.handledCount);
}

}  // namespace

void SaveHailState(FieldWriter& io, HailState& hail) { Fields(io, hail); }

bool LoadHailState(FieldReader& io, HailState& hail) {
    Fields(io, hail);
    // The value must be below the number of speaker styles, so a damaged save is refused here.
    // Being unsigned, it needs no test for negatives.
    return io.Check(hail.value < static_cast<uint32_t>(SpeakerStyleCount)) && !io.Failed();
}

void RequestHail(HailState* hail, SpaceObject* hailer, SpaceObject* target) {
    if (!hail || !hailer || !target) return;
    // A city does not answer for itself: the hail goes to its world, and the checks below see that
    // world as the target.
    if (IsLiveObject(target) && target->kindFlags == KindCity) {
        const auto* const city = dynamic_cast<const City*>(target);
        if (city && city->world) target = city->world;
    }
    if (FindConversation(hailer, target) == -1) return;
    // The hailer's owner must be free to call: cool-downs and the other side's blocked calls.
    const Player* const caller = GetPlayer(hailer->owner);
    const Player* const called = GetPlayer(target->owner);
    // Calls between units of one owner, or where either side has no relations record, skip this
    // test.
    if (caller && called && caller != called && caller->relations && called->relations &&
        !MayHail(caller->relations.get(), target->owner))
        return;
    hail->hailedUnit = target;
    // Raising the count is what makes ProcessHails open a conversation, even when the same target
    // is hailed again.
    ++hail->requestCount;
    Player* const owner = GetPlayer(target->owner);
    // A human called by another unit gets the hook placed on the hailed unit, and the hailer drops
    // its cloak.
    if (owner && owner->human) {
        Destination hook;
        hook.object = target;
        hook.serial = 1;
        target->GetPosition(&hook.x, &hook.y);
        hook.star = target->GetStarIndex();
        SetHook(owner, hook);
        if (hailer->componentSet) SetCloakEngaged(hailer->componentSet.get(), 0);
    }
}

int32_t UnitHailFlag(Commander* commander, int32_t value) {
    if (!commander) return 0;
    // -99 reads the flag without changing it; other values are stored in eight bits and returned
    // as stored.
    if (value != -99) commander->hailRequest = static_cast<int8_t>(value);
    return commander->hailRequest;
}

int32_t PlayerCycleListIndexOf(const Player* player, const SpaceObject* unit) {
    if (!player) return 0;
    // Shifted by one so that 0 can mean not in the list, the way ProcessHails reads it; the first
    // entry gives 1.
    return PtrListIndexOf(&player->unitCycle, reinterpret_cast<uintptr_t>(unit)) + 1;
}

int8_t IsTransmissionWaiting() { return static_cast<int8_t>(PromptState.conversationWaiting); }

void ProcessHails(HailState* hail, SpaceObject* unit) {
    if (!hail || !unit || !unit->commander) return;
    if (!hail->hailedUnit) unit->commander->DiplomacyStep(unit);
    Player* const owner = GetPlayer(unit->owner);
    // Tested again because the diplomacy step may have placed a hail of its own, which is then
    // handled in this same call.
    if (!hail->hailedUnit) {
        if (!owner || !owner->human) return;
        const int32_t flag = UnitHailFlag(unit->commander.get(), -99);
        // Takes back the waiting prompt when this unit neither asks to hail nor stands in its
        // owner's cycle list.
        if (PromptState.conversationWaiting && flag == 0 && PlayerCycleListIndexOf(owner, unit) == 0)
            SetPromptDoneState2(0);
        if (flag) {
            SetPromptDoneState2(1);
            StartConversation(unit, nullptr);
            PlayHailSound(SoundHail);
            char text[256];
            std::snprintf(text, sizeof text, "%s: %s is Hailing ...", CurrentDateText(), unit->GetName());
            PostHailNews(text, unit);
        }
        return;
    }
    if (hail->requestCount != hail->handledCount) {
        // Levelled before anything else, so one request opens one conversation: requests 3 and
        // handled 2 become 3 and 3. A target that died in the meantime ends the hail here.
        hail->handledCount = hail->requestCount;
        if (!IsLiveObject(hail->hailedUnit)) {
            hail->hailedUnit = nullptr;
            return;
        }
        StartConversation(unit, hail->hailedUnit);
    }
    // Computer speakers answer in turn without waiting. The loop ends when a human is to speak,
    // nobody is, or ComputerReply returns nonzero.
    for (;;) {
        SpaceObject* const speaker = CurrentSpeaker();
        if (!speaker) {
            // With no speaker the counts are made to differ again, say 4 against 3, so the next
            // call starts the conversation anew.
            ++hail->requestCount;
            break;
        }
        const Player* const speakerOwner = GetPlayer(speaker->owner);
        if (!speakerOwner) return;
        if (speakerOwner->human) {
            SetPromptDoneState2(1);
            break;
        }
        if (ComputerReply() != 0) break;
    }
    SpaceObject* const hailer = Hailer();
    SpaceObject* const hailed = Hailed();
    if (IsHumanInConversation() && hailer && hailed) HailNews(hailer, hailed);
}

void EndTransmission(HailState* hail, SpaceObject* unit, int32_t letComputerFinish) {
    (void)unit;
    // Has to run first, while the conversation is still open and before the pending statement is
    // reset below.
    if (letComputerFinish) FinishPendingStatement();
    SpaceObject* const hailer = Hailer();
    SpaceObject* const hailed = Hailed();
    Player* const hailerOwner = hailer ? GetPlayer(hailer->owner) : nullptr;
    if (hailer && hailed && hailerOwner && hailerOwner->relations && hailed->owner != 0)
        SetPendingStatement(hailerOwner->relations.get(), hailed->owner, 0);
    const Player* const hailedOwner = hailed ? GetPlayer(hailed->owner) : nullptr;
    // Worked out before EndConversation, while both ends of the call can still be read.
    const bool humanTookPart =
        hailer && hailed && hailerOwner && hailedOwner && (hailerOwner->human || hailedOwner->human);
    EndConversation();
    if (hail) {
        hail->hailedUnit = nullptr;
        // Levelling the counts drops requests not yet handled, so a later ProcessHails does not
        // reopen the call.
        hail->handledCount = hail->requestCount;
    }
    if (humanTookPart) {
        AddLogLine(EndOfTransmission, UiColours[Grey]);
        char text[128];
        std::snprintf(text, sizeof text, "%s: Transmission ends, select to continue", CurrentDateText());
        UpdateEventMessageText(6, text);
    }
}

// --- Transmission log --------------------------------------------------------------------------

void AddLogLine(const char* text, uint32_t colour) {
    if (!text) return;
    // Two end markers in a row are merged into one. The text is compared, not the pointer, since
    // log lines are copies.
    if (std::strcmp(text, EndOfTransmission) == 0 && !gLog.lines.empty() &&
        std::strcmp(gLog.lines.back().get(), EndOfTransmission) == 0)
        return;
    AppendLine(text, colour);
    // Scrolls to the newest lines: if the window showed 10, 30 lines would give top 20, and 6
    // lines would give 0.
    const int32_t top = static_cast<int32_t>(gLog.lines.size()) - TransmissionLogShown;
    gLog.top = static_cast<int16_t>(top > 0 ? top : 0);
}

void ClearTransmissionLog() {
    // Buffers are kept for reuse, not freed.
    for (LineBuffer& line : gLog.lines) gLog.spare.push_back(std::move(line));
    gLog.lines.clear();
    gLog.colours.clear();
    gLog.top = 0;
}

int32_t TransmissionLogCount() { return static_cast<int32_t>(gLog.lines.size()); }

// The pointer is into the log's own buffer, which is reused once the line drops out; copy the text
// to keep it longer.
const char* TransmissionLogLine(int32_t i) {
    return i >= 0 && i < TransmissionLogCount() ? gLog.lines[static_cast<size_t>(i)].get() : nullptr;
}

uint16_t TransmissionLogColour(int32_t i) {
    return i >= 0 && i < TransmissionLogCount() ? static_cast<uint16_t>(gLog.colours[static_cast<size_t>(i)]) : 0;
}

int16_t TransmissionLogTop() { return gLog.top; }
void SetTransmissionLogTop(int16_t top) { gLog.top = top; }
int32_t TransmissionLogSpareCount() { return static_cast<int32_t>(gLog.spare.size()); }

void RestoreTransmissionLog(const std::vector<std::string>& lines, const std::vector<uint32_t>& colours, int16_t top) {
    ClearTransmissionLog();
    // Does not go through AddLogLine, which would move top and merge end markers. Lines past the
    // limit are left out, from the end of the list.
    for (size_t i = 0; i < lines.size() && gLog.lines.size() < TransmissionLogLimit; ++i) {
        LineBuffer buffer = TakeLogLineBuffer();
        std::snprintf(buffer.get(), LogLineSize, "%s", lines[i].c_str());
        gLog.lines.push_back(std::move(buffer));
    }
    gLog.colours = colours;
    // Keeps the colours as long as the lines: 5 lines with 3 colours get 0 for the last two, and
    // surplus colours are cut.
    gLog.colours.resize(gLog.lines.size(), 0);
    gLog.top = top;
}
