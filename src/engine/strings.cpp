/*
 * Splits, trims and scans C strings, and holds one rounding division. The scanning functions share
 * one notion of white space (blank, tab, line feed), and ReadToken builds on both trimming
 * functions. Null texts are accepted throughout and give an empty result, a zero count or the null
 * pointer back.
 */
#include "engine/strings.h"

#include <cstring>

namespace {

constexpr size_t MaxLineLength = 255;
constexpr int32_t MaxLines = 8;

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

int32_t SplitLines(const char* text, std::vector<std::string>* lines, int32_t backslashMode) {
    if (!lines) return 0;
    lines->clear();
    if (!text) return 0;
    const char* p = text;
    while (*p) {
        size_t length;
        size_t separator = 0;  // characters skipped after the line
        if (backslashMode) {
            const char* slash = std::strchr(p, '\\');
            if (slash && slash[1] == 'n') {
                length = static_cast<size_t>(slash - p);
                separator = 2;
            } else {
                length = std::strlen(p);
            }
        } else {
            const size_t rest = std::strlen(p);
            // The search covers the first 255 characters only. When no line feed is found there,
            // the whole rest becomes the last line: with the first feed at 280, one line of 255
            // characters is stored and splitting ends.
            const void* feed = std::memchr(p, '\n', rest < MaxLineLength ? rest : MaxLineLength);
            if (feed) {
                length = static_cast<size_t>(static_cast<const char*>(feed) - p);
                separator = 1;
            } else {
                length = rest;
            }
        }
        // Empty lines are passed over without being stored, and text after the eighth line is
        // still walked but dropped.
        if (length > 0 && static_cast<int32_t>(lines->size()) < MaxLines)
            lines->emplace_back(p, length < MaxLineLength ? length : MaxLineLength);
        p += length;
        if (!separator) break;
        p += separator;
    }
    return static_cast<int32_t>(lines->size());
}

const char* TrimLeft(const char* text) {
    if (!text) return text;
    while (IsTrimmed(*text)) ++text;
    return text;
}

char* TrimLeft(char* text) { return const_cast<char*>(TrimLeft(static_cast<const char*>(text))); }

int32_t TrimRight(char* text) {
    if (!text) return 0;
    size_t length = std::strlen(text);
    int32_t cut = 0;
    while (length > 0 && IsTrimmed(text[length - 1])) {
        text[--length] = '\0';
        ++cut;
    }
    return cut;
}

// The returned pointer stands on the delimiter, so a caller reading several tokens must step over
// it, or the next call yields an empty token. From "ab , c" with delimiter "," the token is "ab".
// A null token only moves the pointer.
const char* ReadToken(const char* text, char* token, size_t tokenSize, const char* delimiters) {
    if (token && tokenSize) token[0] = '\0';
    if (!text) return text;
    const char* p = TrimLeft(text);
    const char* const start = p;
    while (*p && !(delimiters && std::strchr(delimiters, *p))) ++p;
    if (token && tokenSize) {
        size_t length = static_cast<size_t>(p - start);
        if (length > tokenSize - 1) length = tokenSize - 1;
        std::memcpy(token, start, length);
        token[length] = '\0';
        TrimRight(token);
    }
    return p;
}

int32_t RoundedDivide(int32_t a, int32_t b) {
    if (b == 0) return 0;
    // Summed in 64 bits so that a large a cannot overflow. With b = 8 the addend is 4 + 2: a = 9
    // gives 15 / 8 = 1, a = 10 gives 16 / 8 = 2.
    const int64_t sum = static_cast<int64_t>(a) + (b >> 1) + (b >> 2);
    return static_cast<int32_t>(sum / b);
}
