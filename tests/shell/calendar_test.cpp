// The calendar: date texts, the date units GameTick counts, the yearly random-event chance, the
// end of time, the player's pause, and the blinking phase and percentage colours.
#include <gtest/gtest.h>

#include <string>

#include "engine/app.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/random_events.h"

namespace {

// Puts the calendar at the start of a game year so that the next GameTick passes its boundary.
void ReachYearBoundary(uint32_t yearsPassed) {
    CurrentDate.yearCount = yearsPassed;
    CurrentDate.currentDate = 60 * (yearsPassed + 1);
    CurrentDate.nextYearDate = CurrentDate.currentDate;
    CurrentDate.nextMonthDate = CurrentDate.currentDate + 5;
    CurrentDate.nextDateUnitTime = 0xFFFFFFFFu;  // no date unit on the way
}

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        FramesPerSecond = 20;
        GameInit();
        ClockPaused = 0;
    }
};

TEST_F(CalendarTest, DateTextsFromGameInit) {
    EXPECT_STREQ(CurrentDateText(), "2200.01");
    const struct {
        uint32_t date;
        const char* text;
    } cases[] = {{0, "2200.01"}, {4, "2200.01"}, {5, "2200.02"}, {59, "2200.12"}, {60, "2201.01"}, {600, "2210.01"}};
    for (const auto& c : cases) EXPECT_STREQ(DateText(c.date), c.text) << c.date;

    // One buffer: the second call overwrites what the first returned.
    const char* const first = DateText(0);
    const char* const second = DateText(60);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "2201.01");
}

TEST_F(CalendarTest, DateAdvancesOncePerFramesPerSecondOfGameTime) {
    for (int frame = 0; frame < 19; ++frame) GameTick();
    EXPECT_EQ(GetCurrentDate(), 0u);
    GameTick();
    EXPECT_EQ(GetCurrentDate(), 1u);
    EXPECT_EQ(CurrentMonth(), 1);

    // At speed 10, one date unit every second frame, and never two in one frame.
    SpeedStep = 10;
    for (int frame = 0; frame < 8; ++frame) GameTick();
    EXPECT_EQ(GetCurrentDate(), 5u);
    EXPECT_EQ(CurrentMonth(), 2);
    EXPECT_EQ(GetMonthBoundary(), 10u);

    // A held clock holds the date.
    ClockPaused = 1;
    for (int frame = 0; frame < 40; ++frame) GameTick();
    EXPECT_EQ(GetCurrentDate(), 5u);
    ClockPaused = 0;
    SpeedStep = 100;
    GameTick();
    EXPECT_EQ(GetCurrentDate(), 6u);
}

TEST_F(CalendarTest, YearlyEventChanceGrowsAfter150Years) {
    RandomEventsEnabled(1);
    ReachYearBoundary(149);
    GameTick();  // year 150 passed: not yet
    EXPECT_EQ(GetYearCount(), 150u);
    EXPECT_EQ(CurrentDate.randomEventChance, 0);

    ReachYearBoundary(150);
    GameTick();  // 151 years passed: chance 1, and Random(1) is 0, so nothing can fire yet
    EXPECT_EQ(CurrentDate.randomEventChance, 1);
    EXPECT_EQ(RandomEventMask, 0u);
    EXPECT_STREQ(CurrentDateText(), "2351.01");

    // Off: the chance still climbs to its limit, no event ever fires.
    RandomEventsEnabled(0);
    for (uint32_t year = 151; year < 400; ++year) {
        ReachYearBoundary(year);
        GameTick();
    }
    EXPECT_EQ(CurrentDate.randomEventChance, RandomEventChanceLimit);
    EXPECT_EQ(RandomEventMask, 0u);

    // On: an event fires sooner or later, uses one kind and drops the chance to 0.
    RandomEventsEnabled(1);
    SetRandomSeed(77);
    bool fired = false;
    for (uint32_t year = 400; year < 499 && !fired; ++year) {
        ReachYearBoundary(year);
        GameTick();
        fired = RandomEventMask != 0;
    }
    ASSERT_TRUE(fired);
    EXPECT_EQ(CurrentDate.randomEventChance, 0);
    EXPECT_EQ(__builtin_popcount(RandomEventMask), 1);
}

TEST_F(CalendarTest, TimeStopsForGoodFromYear500) {
    ReachYearBoundary(498);
    GameTick();
    EXPECT_EQ(EndOfTime, 0);
    EXPECT_EQ(GamePaused(0), 0u);

    ReachYearBoundary(499);
    GameTick();
    EXPECT_EQ(GetYearCount(), 500u);
    EXPECT_EQ(EndOfTime, 1);
    EXPECT_EQ(TimeStopped, 1u);
    EXPECT_EQ(GamePaused(0), 1u);
    EXPECT_EQ(GamePaused(-99), 1u);

    // Every frame puts the pause back, whatever set it off.
    TimeStopped = 0;
    GameTick();
    EXPECT_EQ(TimeStopped, 1u);
}

TEST_F(CalendarTest, PlayerPause) {
    EXPECT_EQ(GamePaused(-99), 0u);
    EXPECT_EQ(GamePaused(1), 1u);
    EXPECT_EQ(GamePaused(-99), 1u);
    const uint32_t before = GameTime;
    GameTick();
    EXPECT_EQ(GameTime, before);
    EXPECT_EQ(GamePaused(0), 0u);
}

TEST(CalendarDisplay, BlinkPhases) {
    FramesPerSecond = 20;
    std::string slow, fast;
    for (FrameCount = 0; FrameCount < 20; ++FrameCount) {
        slow += Blink(1) ? '1' : '0';
        fast += Blink(0) ? '1' : '0';
    }
    EXPECT_EQ(slow, "00000011110000001111");
    EXPECT_EQ(fast, "00000000000111111111");
}

TEST(CalendarDisplay, PercentColourBands) {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    BuildUiColours();
    const struct {
        int32_t percent;
        UiColour colour;
    } cases[] = {{-5, Red},    {0, Red},     {24, Red},  {25, Apricot}, {49, Apricot},
                 {50, Yellow}, {74, Yellow}, {75, Lime}, {100, Lime},   {250, Lime}};
    for (const auto& c : cases) EXPECT_EQ(PercentColour(c.percent), UiColours[c.colour]) << c.percent;
}

}  // namespace
