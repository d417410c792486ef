// The main screen's saved-game blocks: the bridge state with the event line and the message log
// (16) and the star map's two display modes (17). The shell's block table calls them.
#pragma once
#include <cstdint>

class FieldReader;
class FieldWriter;

// Main-screen words that the block keeps and nothing else reads yet.
extern uint16_t BridgeSpareWord;
extern int32_t ViewSensorRating;
extern int32_t ResearchReminder;
extern int32_t BridgeSpareOption;
extern uint8_t FreighterRouteMode;
extern uint8_t StarNamesMode;

// A new or loaded game starts with the bridge as the program's start left it: an empty event
// line and message log, the view following the focus unit, no sensor reading.
void ResetBridgeState();

void SaveBridgeState(FieldWriter& io);
bool LoadBridgeState(FieldReader& io);
void SaveStarMap(FieldWriter& io);
bool LoadStarMap(FieldReader& io);
