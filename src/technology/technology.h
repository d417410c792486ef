// Technologies: the research topics of the "techs" table, loaded once at start-up by the "tec"
// archive loader and registered by code and by serial index. Research, trading, espionage, the
// screens and every item type (which finds its technology by equal code) share them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;

// Code lists hold codes of up to four characters; a longer token is refused past this length.
constexpr int32_t MaxCodeTokenChars = 15;
// The 12 bytes of a research state's group order limit the groups a technology may name.
constexpr int32_t MaxTechnologyGroup = 12;

struct Technology {
    char code[8] = {};  // four characters and a zero u32: always a terminated text
    int32_t serial = 0;
    int8_t age = 0;
    int8_t group = 0;
    int16_t value = 0;  // field 7 x 2^age; below 0: discovered silently
    int32_t researchCost = 0;
    std::string category;
    std::string name;
    std::vector<std::string> required;  // field 9
    std::vector<std::string> leadsTo;
    std::vector<std::string> gives;  // the own code when the table leaves it empty
    std::vector<std::string> makesObsolete;
    std::vector<std::string> descriptionLines;
    Technology* hashLink = nullptr;
};

// Builds and registers one technology; texts are copied. gives may be null (then the own code).
Technology* TechnologyInit(const char* category, const char* name, const char* code, int32_t age, int32_t costPercent,
                           int32_t group, int32_t value, const char* description, const char* required,
                           const char* leadsTo, const char* makesObsolete, const char* gives);

// The "tec" archive loader. A damaged table ends the program with a message naming the fault.
void LoadTechnologies(FILE* stream);
// Registers LoadTechnologies as the loader of "tec" items.
void RegisterTechnologyLoader();
// Forgets every technology (the table is loaded once per run; tests and fuzzing reload it).
void ClearTechnologies();

uint32_t TechnologyKeyFromCode(const char* code);
Technology* FindTechnology(const char* code);
Technology* TechnologyByIndex(int32_t index);
Technology* FirstTechnology();
Technology* NextTechnology();
int32_t GetTechnologyCount();
// The level technologies are ordered and priced by in trade; 0 for none.
int32_t TechnologyLevel(const Technology* technology);

// The space-separated tokens of text; none for no text. A token over 15 characters is refused.
std::vector<std::string> SplitCodeList(const char* text);

int32_t AgeBaseCost(int32_t age);
// The cost for the current game: research pace and starting age applied.
int32_t ResearchCostFor(const Technology* technology);
const char* TechnologyAgeName(const Technology* technology, int32_t longForm);
// 1 when code is start or is reachable from start along makes-obsolete lists.
int32_t TechChainContains(const char* code, const char* start);
uint16_t CategoryColour(const char* category);

// Saved references: four code bytes, zero padded, or four zero bytes for none.
void SaveTechnologyRef(FieldWriter& io, const Technology* technology);
Technology* LoadTechnologyRef(FieldReader& io);
// A PtrList of Technology pointers: u32 count, then one reference each. Unknown codes load as 0 in
// their place. False when the file is short.
void SaveTechnologyList(FieldWriter& io, const PtrList& list);
bool LoadTechnologyList(FieldReader& io, PtrList* list);
