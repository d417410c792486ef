// The conversations between units and the statements they say. The statement table is indexed
// from 0 in registration order; index 0 is the "none" statement and is never found by name.
// The dialogue data fills it at start-up.
#pragma once
#include <cstdint>

class SpaceObject;

// The conversation the two units can hold, -1 for none. No dialogue is loaded yet: always -1.
int32_t FindConversation(const SpaceObject* unit, const SpaceObject* other);
// Adds the statement under its name (texts by speaker style, may be none); its index.
int32_t RegisterStatementTexts(const char* name, const char* const* texts);
// The first index from 1 whose name is exactly name; 0 for no name or none found.
int32_t FindStatement(const char* name);
// Forgets every statement.
void ClearStatementTable();
