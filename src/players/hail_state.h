// HailState: a unit's hail in progress (the unit it hails and the two counters that tell a new
// request from one already started). The unit's periodic update drops a hail aimed at its own
// side; the hails and dialogues build on it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FieldReader;
class FieldWriter;
class Player;
class SpaceObject;

struct HailState {
    uint32_t value = 0;                 // the speaker style the unit's statements are worded in
    SpaceObject* hailedUnit = nullptr;  // not owned
    // A request is new while the two differ.
    uint16_t requestCount = 0;
    uint16_t handledCount = 0;
};

// u32 style, the hailed unit's reference, u16 requests, u16 handled.
void SaveHailState(FieldWriter& io, HailState& hail);
// False for a style outside the five.
bool LoadHailState(FieldReader& io, HailState& hail);

class Commander;

HailState HailStateInit(uint32_t style);
// The hailer asks to hail target (a City's World instead); nothing when no conversation fits.
// A human target gets its player's hook on it, and the hailer drops its cloak.
void RequestHail(HailState* hail, SpaceObject* hailer, SpaceObject* target);
// The hail phase's turn of a unit: starts its requested conversation, lets the computer side
// speak and posts the hail news; sets the prompt's done flag while the human must answer.
void ProcessHails(HailState* hail, SpaceObject* unit);
// Ends the running conversation for the unit holding the hail (letComputerFinish: the computer
// first says what it came to say) and closes the log line.
void EndTransmission(HailState* hail, SpaceObject* unit, int32_t letComputerFinish);
// The hail flag of the commander; value -99 only reads.
int32_t UnitHailFlag(Commander* commander, int32_t value);
// Position + 1 of the unit in the player's unit cycle, 0 when absent.
int32_t PlayerCycleListIndexOf(const Player* player, const SpaceObject* unit);

// The transmission log: the last 20 lines said in conversations, oldest first.
constexpr uint32_t TransmissionLogLimit = 20;
constexpr int32_t TransmissionLogShown = 5;
constexpr int32_t LogLineSize = 128;
extern const char* const EndOfTransmission;
void AddLogLine(const char* text, uint32_t colour);
void ClearTransmissionLog();
int32_t TransmissionLogCount();
const char* TransmissionLogLine(int32_t i);  // none out of range
uint16_t TransmissionLogColour(int32_t i);   // 0 out of range
int16_t TransmissionLogTop();
void SetTransmissionLogTop(int16_t top);
// Buffers taken back from dropped lines and waiting to be reused.
int32_t TransmissionLogSpareCount();
// Replaces the log with loaded lines (cut to 127 characters) and colours.
void RestoreTransmissionLog(const std::vector<std::string>& lines, const std::vector<uint32_t>& colours, int16_t top);
// The hail phase's done flag: set while the human must act on a hail.
int8_t IsTransmissionWaiting();
// Set by the hail phase before each unit's turn; the first hail news of the turn plays its sound.
extern uint8_t HailSoundPending;
