/*
 * Stores a text behind its length and, on reading, checks that length against the data left before
 * allocating.
 */
#include "shell/save_strings.h"

#include <cstring>

#include "engine/field_io.h"

void WriteSaveString(FieldWriter& io, const char* text, uint32_t length) {
    // "abc" gives 4; an empty text gives 1, which keeps it distinct from none.
    if (length == 0 && text) length = static_cast<uint32_t>(std::strlen(text) + 1);
    io.Field(length);
    if (length) io.Raw(const_cast<char*>(text), length);
}

std::unique_ptr<char[]> ReadSaveString(FieldReader& io) {
    uint32_t length = 0;
    io.Field(length);
    if (length == 0 || !io.Check(io.Has(length))) return nullptr;
    // Widened before adding: in 32 bits, 0xFFFFFFFF + 1 would wrap to 0.
    auto text = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    io.Raw(text.get(), length);
    return text;
}
