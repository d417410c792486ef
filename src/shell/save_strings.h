// The saved game's string form, shared by every block that stores a text: a u32 length (the
// text and its terminating zero; 0 for no text), then the bytes.
#pragma once
#include <cstdint>
#include <memory>

class FieldReader;
class FieldWriter;

// length 0: strlen(text) + 1 when there is a text, 0 (and nothing after it) for none.
void WriteSaveString(FieldWriter& io, const char* text, uint32_t length);
// A zero-filled buffer one byte longer than stored, so it always ends in a zero; none for a
// stored length of 0 or a length longer than the data left (the reader then fails).
std::unique_ptr<char[]> ReadSaveString(FieldReader& io);
