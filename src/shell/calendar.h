// The game calendar: date units (one per FramesPerSecond units of game time, 5 a month, 60 a
// year, from 2200), GameTick with the yearly random events and the end of time at year 500, the
// date texts that begin every news line, the player's pause, and the blinking phase and
// percentage colours the screens share.
#pragma once
#include <cstdint>

struct CurrentDateRecord {
    uint32_t currentDate = 0;       // date units since the game began
    uint32_t yearCount = 0;         // whole game years passed
    uint32_t periodStartTime = 0;   // game time at which the current date unit's work started
    uint32_t nextDateUnitTime = 0;  // game time at which the date advances next
    uint32_t nextMonthDate = 5;
    uint32_t nextYearDate = 60;
    uint32_t yearlyUpdateDate = 60;  // date of the next yearly player update
    int32_t randomEventChance = 0;   // 0..150
};

extern CurrentDateRecord CurrentDate;
// Set from year 500 on: the game stays paused.
extern uint8_t EndOfTime;
extern uint32_t LastSaveDate;
// Set by new-game set-up, cleared once a date unit passes while players exist.
extern uint16_t GameStarting;

constexpr int32_t RandomEventChanceLimit = 150;
constexpr uint32_t RandomEventsFromYear = 150;  // years passed after which the chance grows
constexpr uint32_t EndOfTimeYears = 500;

// The Game's calendar step, once per frame at the end of the game update.
void GameTick();
uint32_t GetCurrentDate();
uint32_t GetYearCount();
uint32_t GetMonthBoundary();
uint32_t GetNextYearDate();
// "year.month" of a date, in one buffer that the next call overwrites.
const char* DateText(uint32_t date);
const char* CurrentDateText();
// 1..12.
int32_t CurrentMonth();
// A value other than ReadOnlyArgument becomes the pause flag first; from year 500 on it stays set.
uint32_t GamePaused(int32_t value);

// Red below 25, Apricot to 49, Yellow to 74, Lime from 75.
uint16_t PercentColour(int32_t percent);
