/*
 * Packs codes of up to four characters into integer keys and fixed-size fields for hashing,
 * storing and saving, and supplies the odd bucket count for the registry's hash table.
 */
#include "technology/code_registry.h"

#include <cstring>

#include "engine/circles.h"

uint32_t CodeKey(const char* code) {
    if (!code) return 0;
    uint32_t key = 0;
    // The first character lands in the lowest byte, so "AB" gives 0x4241. The cast to unsigned
    // keeps characters above 127 from sign-extending into the other bytes.
    for (int i = 0; i < 4 && code[i]; ++i) key |= uint32_t{static_cast<uint8_t>(code[i])} << (8 * i);
    return key;
}

void StoreCode(char (&code)[8], const char* text) {
    std::memset(code, 0, sizeof code);
    for (int i = 0; text && i < 4 && text[i]; ++i) code[i] = text[i];
}

int32_t IsOddPrime(int32_t n) {
    if (n % 2 == 0) return 0;
    const int32_t r = IntSqrt(n) >> 7;
    if (r == 1) return 1;
    for (int32_t d = 3; d <= r && d <= 20; d += 2)
        if (n % d == 0) return 0;
    return 1;
}

int32_t NextPrime(int32_t n) {
    if (n % 2 == 0) ++n;
    while (!IsOddPrime(n)) n += 2;
    return n;
}

void SaveCodeRef(FieldWriter& io, const char* code) {
    char bytes[4] = {};
    for (int i = 0; code && i < 4 && code[i]; ++i) bytes[i] = code[i];
    io.Raw(bytes, 4);
}

void LoadCodeRef(FieldReader& io, char (&code)[5]) {
    std::memset(code, 0, sizeof code);
    io.Raw(code, 4);
}
