// Small string helpers shared by every subsystem: splitting texts into lines, trimming white
// space, reading delimited tokens, and the rounded division the game's estimates use. Table
// readers, help texts, monster descriptions and the research screens call them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Splits a text into at most 8 non-empty lines of at most 255 characters, replacing `lines`.
// Mode 0 ends a line at a line feed; mode 1 at a backslash followed by "n", and a backslash
// without "n" makes the rest of the text the last line. Returns the number of lines.
int32_t SplitLines(const char* text, std::vector<std::string>* lines, int32_t backslashMode);

// The first character that is not a blank, tab or line feed.
const char* TrimLeft(const char* text);
char* TrimLeft(char* text);
// Cuts trailing blanks, tabs and line feeds in place; returns how many were cut.
int32_t TrimRight(char* text);

// Copies the text from its first non-blank character up to the first delimiter (or its end)
// into token (at most tokenSize - 1 characters, cut beyond that), trims the copy's end, and
// returns a pointer to that delimiter or to the end of the text.
const char* ReadToken(const char* text, char* token, size_t tokenSize, const char* delimiters);

// a / b rounded up once the remainder reaches a quarter of b: (a + b/2 + b/4) / b. 0 when b is 0.
int32_t RoundedDivide(int32_t a, int32_t b);
