/*
 * Keeps the calendar. GameTick compares game time with the next due time, advances the date by at
 * most one unit, and from the date moves the month and year boundaries, the yearly random event
 * roll and the end of time. The other functions read that shared record, turn dates into text or
 * control the pause.
 */
#include "shell/calendar.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "players/players.h"
#include "shell/random_events.h"

CurrentDateRecord CurrentDate;
uint8_t EndOfTime = 0;
uint32_t LastSaveDate = 0;
uint16_t GameStarting = 1;

namespace {
char gDateText[32];
}  // namespace

void GameTick() {
    AppCountFrame();
    CurrentDateRecord& d = CurrentDate;
    // At most one date unit per frame, however far game time ran.
    if (GameTime >= d.nextDateUnitTime) {
        if (GameStarting && GetPlayerIdLimit() > 0) GameStarting = 0;
        // Adding the period, not restarting from GameTime, keeps lost time due, so later frames
        // catch up one unit each.
        d.nextDateUnitTime += FramesPerSecond;
        ++d.currentDate;
    }
    // A single step is enough, because the date grows by at most one per call.
    if (d.currentDate >= d.nextMonthDate) d.nextMonthDate += 5;
    if (d.currentDate >= d.nextYearDate) {
        d.nextYearDate += 60;
        ++d.yearCount;
        if (d.yearCount > RandomEventsFromYear) {
            if (d.randomEventChance < RandomEventChanceLimit) ++d.randomEventChance;
            if (RandomEventsEnabled(ReadOnlyArgument)) {
                // Two draws, in this order.
                const int32_t roll = Random(50);
                // With chance 2 an event needs a first draw of 0 and a second of 1, about 1 in
                // 100; at 150 it is about 83 in 100.
                if (roll < Random(d.randomEventChance)) {
                    d.randomEventChance = 0;
                    ChooseRandomEvent();
                }
            }
        }
    }
    if (d.yearCount >= EndOfTimeYears) {
        TimeStopped = 1;
        EndOfTime = 1;
    } else {
        // Recomputed on each call, so a record with an earlier year clears the flag again;
        // TimeStopped is left as it is.
        EndOfTime = 0;
    }
}

uint32_t GetCurrentDate() { return CurrentDate.currentDate; }
uint32_t GetYearCount() { return CurrentDate.yearCount; }
uint32_t GetMonthBoundary() { return CurrentDate.nextMonthDate; }
uint32_t GetNextYearDate() { return CurrentDate.nextYearDate; }

const char* DateText(uint32_t date) {
    // Date 67 gives year 67 / 60 = 1 and month 13 % 12 + 1 = 2, hence "2201.02".
    std::snprintf(gDateText, sizeof gDateText, "%u.%02u", CalendarStartYear + date / 60, (date / 5) % 12 + 1);
    return gDateText;
}

const char* CurrentDateText() { return DateText(CurrentDate.currentDate); }

int32_t CurrentMonth() { return static_cast<int32_t>((CurrentDate.currentDate / 5) % 12 + 1); }

uint32_t GamePaused(int32_t value) {
    if (value != ReadOnlyArgument) TimeStopped = static_cast<uint32_t>(value);
    if (EndOfTime) TimeStopped = 1;
    return TimeStopped;
}

uint16_t PercentColour(int32_t percent) {
    if (percent < 25) return UiColours[Red];
    if (percent < 50) return UiColours[Apricot];
    if (percent < 75) return UiColours[Yellow];
    return UiColours[Lime];
}
