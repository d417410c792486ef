/*
 * Checks the text helpers on plain C strings. Line splitting runs a table of cases through one
 * loop, while the token test feeds each returned position into the next call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/strings.h"

using Lines = std::vector<std::string>;

TEST(Strings, SplitLines) {
    struct Case {
        const char* text;
        int mode;
        Lines lines;
    };
    const std::string longLine(300, 'x');
    const std::string nine = "1\n2\n3\n4\n5\n6\n7\n8\n9";
    const Case cases[] = {
        {"one\ntwo\n\nthree", 0, {"one", "two", "three"}},
        {"a\\nb", 1, {"a", "b"}},
        {"a\\nb\\tc\\nd", 1, {"a", "b\\tc\\nd"}},  // a backslash without n: the rest is one line
        {"\\n\\nz\\n", 1, {"z"}},
        {"a\nb", 1, {"a\nb"}},
        {"", 0, {}},
        {nine.c_str(), 0, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {longLine.c_str(), 0, {std::string(255, 'x')}},
    };
    for (const Case& c : cases) {
        // Starts with an entry so that the comparison also proves SplitLines throws away what the
        // vector held.
        Lines lines = {"stale"};
        EXPECT_EQ(SplitLines(c.text, &lines, c.mode), static_cast<int32_t>(c.lines.size())) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(Strings, TrimAndReadToken) {
    char text[] = "ab \t\n";
    // The result counts the characters cut, 3 of the 5 here, not the length left.
    EXPECT_EQ(TrimRight(text), 3);
    EXPECT_STREQ(text, "ab");
    EXPECT_STREQ(TrimLeft(" \t\nxy "), "xy ");

    const char* line = "  key = value";
    char token[16];
    const char* at = ReadToken(line, token, sizeof token, "=");
    EXPECT_STREQ(token, "key");
    EXPECT_EQ(at, line + 6);
    // ReadToken stops on the delimiter itself, so the next scan must begin one character later.
    at = ReadToken(at + 1, token, sizeof token, "=");
    EXPECT_STREQ(token, "value");
    EXPECT_EQ(*at, '\0');

    // A token longer than its buffer is cut; the scan still ends at the delimiter.
    const char* words = "abcdefghij klm";
    char small[5];
    at = ReadToken(words, small, sizeof small, " ");
    EXPECT_STREQ(small, "abcd");
    EXPECT_EQ(at, words + 10);
}

TEST(Strings, RoundedDivide) {
    // The quotient goes up once the remainder reaches a quarter of the divisor: 125 / 100 leaves
    // 25 and gives 2, 124 / 100 leaves 24 and gives 1.
    const int32_t cases[][3] = {
        {5, 4, 2}, {4, 4, 1}, {1, 4, 1}, {0, 4, 0}, {124, 100, 1}, {125, 100, 2}, {-5, 4, 0}, {7, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundedDivide(c[0], c[1]), c[2]) << c[0] << " / " << c[1];
}
