/*
 * Saves, loads and resets the main screen's state: the event line, the message log, a few bridge
 * words and the star map's display modes. One field template serves both the writer and the
 * reader, so the two directions cannot drift apart in order. The event text, the log and the
 * object reference follow the fields and must be handled in the same sequence on both sides.
 */
#include "screens/bridge_blocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/binary_io.h"
#include "engine/field_io.h"
#include "galaxy/object_refs.h"
#include "galaxy/star_systems.h"
#include "screens/main_view_page.h"
#include "screens/message_log.h"
#include "screens/status_area.h"
#include "screens/view_state.h"
#include "shell/save_strings.h"

uint16_t BridgeSpareWord = 1;
int32_t ViewSensorRating = 0;
int32_t ResearchReminder = 0;
int32_t BridgeSpareOption = 1;
uint8_t FreighterRouteMode = 2;  // 2 all routes, 1 own routes, 0 none
uint8_t StarNamesMode = 1;       // 1 all names, 0 most hidden

namespace {

// The order of the calls is the layout of the block; moving, adding or dropping a field changes
// what existing saves mean.
template <class Io>
void EventLineFields(Io& io) {
    io.Field(CurrentStarSystem);
    io.Field(BridgeSpareWord);
    io.Field(EventLine.kind);
    io.Field(AutoCenterOnFocus);
    int32_t centreX = ViewCentreX, centreY = ViewCentreY;  // read and dropped: the view recentres
    io.Field(centreX);
    io.Field(centreY);
    io.Field(EventLine.colour);
    io.Field(EventLine.colour2);
    io.Field(EventLine.hasPosition);
    io.Field(EventLine.x);
    io.Field(EventLine.y);
    io.Field(ViewSensorRating);
    io.Field(ResearchReminder);
    io.Field(BridgeSpareOption);
    // The star system shown indexes the loaded table (0 while there is none).
    io.Check(CurrentStarSystem == 0 || (CurrentStarSystem > 0 && CurrentStarSystem < GetStarCount()));
}

template <class Io>
void StarMapFields(Io& io) {
    io.Field(FreighterRouteMode);
    io.Field(StarNamesMode);
}

}  // namespace

void ResetBridgeState() {
    EventLine = EventLineRecord{};
    MessageLog = MessageLogRecord{};
    ViewSensorRating = 0;
    AutoCenterOnFocus = 1;
}

void SaveBridgeState(FieldWriter& io) {
    EventLineFields(io);
    WriteSaveString(io, EventLine.text, 0);
    MessageLogSave(io);
    SaveObjectRef(io, EventLine.object);
}

bool LoadBridgeState(FieldReader& io) {
    EventLineFields(io);
    const std::unique_ptr<char[]> text = ReadSaveString(io);
    // The kind has just been read into the live record, so it is held here across the clear and
    // put back.
    const int8_t kind = EventLine.kind;
    ClearEventLine();
    EventLine.kind = kind;
    if (text) {
        std::strncpy(EventLine.buffer, text.get(), EventLineTextSize - 1);
        // strncpy writes no terminator when the text fills the space, so the last byte is set by
        // hand.
        EventLine.buffer[EventLineTextSize - 1] = '\0';
        EventLine.text = EventLine.buffer;
    }
    if (!MessageLogLoad(io)) return false;
    // Read after the message log because SaveBridgeState writes it last.
    EventLine.object = LoadObjectRef(io);
    return !io.Failed();
}

void SaveStarMap(FieldWriter& io) { StarMapFields(io); }

bool LoadStarMap(FieldReader& io) {
    StarMapFields(io);
    // A route mode without a menu label shows the human's own routes; any other names mode all.
    if (FreighterRouteMode > 2) FreighterRouteMode = 1;
    // Folds the values 2 to 255 into 1, so later code meets just 0 or 1.
    if (StarNamesMode != 0) StarNamesMode = 1;
    return !io.Failed();
}
