/*
 * Parses the technology table into records, keeps them, and answers lookups by code or index.
 * LoadTechnologies reads each record into reused buffers, TechnologyInit copies it into a
 * Technology and registers it, and RefuseObsoleteCycles checks the links once the table is in.
 * Links between technologies stay code texts, resolved through FindTechnology when followed.
 * gTechnologies owns the records and gRegistry holds raw pointers to them, so pointers handed out
 * earlier are invalid after ClearTechnologies.
 */
#include "technology/technology.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/field_io.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/strings.h"
#include "shell/game_options.h"
#include "shell/new_game_setup.h"
#include "technology/code_registry.h"
#include "technology/tech_ages.h"

namespace {

// Holding each record by unique_ptr keeps its address fixed while the vector grows, which the raw
// pointers in gRegistry depend on.
std::vector<std::unique_ptr<Technology>> gTechnologies;
CodeRegistry<Technology> gRegistry;

struct CategoryColourEntry {
    const char* word;
    UiColour colour;
};
constexpr CategoryColourEntry CategoryColours[] = {
    {"Armor", Yellow}, {"Computer", Lime}, {"Drive", Aqua},     {"Generator", Apricot}, {"Sensor", Lime},
    {"Gate", Aqua},    {"Tap", Aqua},      {"Stealth", Yellow}, {"Shield", Yellow},     {"Weapon", Red},
};

// Field widths of one record of the table (buffer sizes: a field holds one character less).
constexpr int32_t CountWidth = 256;
// LoadTechnologies picks fields by position, counted from 0: 2 is the code, 3 the age, 4 the cost
// percentage, 5 the group and 6 the value.
constexpr int32_t FieldWidths[12] = {32, 128, 8, 4, 8, 8, 8, 5120, 256, 256, 256, 256};

int32_t Saturate(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::clamp(v, lo, hi)); }

// Leading white space, an optional sign, then digits up to the first other character; no digits
// give 0 and values beyond 32 bits saturate.
int32_t ParseDecimal(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int64_t v = 0;
    // The cap of 2^40 keeps v * 10 within 64 bits however many digits follow, yet lies far beyond
    // 32 bits, so the final clamp still saturates.
    for (; *text >= '0' && *text <= '9'; ++text) v = std::min<int64_t>(v * 10 + (*text - '0'), int64_t{1} << 40);
    return Saturate(negative ? -v : v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// Depth-first over the makes-obsolete entries that name technologies, with an explicit stack so
// that a long chain in a damaged table cannot exhaust the call stack.
void RefuseObsoleteCycles() {
    // Unseen has to stay 0, because state[...] creates a missing entry with the value 0.
    enum : uint8_t { Unseen, OnPath, Done };
    std::unordered_map<const Technology*, uint8_t> state;
    struct Frame {
        const Technology* t;
        size_t next;
    };
    for (const auto& root : gTechnologies) {
        if (state[root.get()] != Unseen) continue;
        std::vector<Frame> path = {{root.get(), 0}};
        state[root.get()] = OnPath;
        while (!path.empty()) {
            // This reference may dangle after the push_back or pop_back below, so top must not be
            // used past either call.
            Frame& top = path.back();
            if (top.next == top.t->makesObsolete.size()) {
                state[top.t] = Done;
                path.pop_back();
                continue;
            }
            // next moves on before any push, so the frame resumes at its following entry when the
            // deeper path is finished.
            const Technology* e = FindTechnology(top.t->makesObsolete[top.next++].c_str());
            // An ability names itself: it supersedes its own item in place, no cycle.
            if (!e || e == top.t || state[e] == Done) continue;
            // Meeting an entry still on the path closes a loop: if A names B and B names A, A is
            // OnPath while B's list is read. An entry that is Done is merely shared by two chains.
            if (state[e] == OnPath) FatalError("LoadTechnologies: makes-obsolete cycle through %s", e->code);
            state[e] = OnPath;
            path.push_back({e, 0});
        }
    }
}

}  // namespace

Technology* TechnologyInit(const char* category, const char* name, const char* code, int32_t age, int32_t costPercent,
                           int32_t group, int32_t value, const char* description, const char* required,
                           const char* leadsTo, const char* makesObsolete, const char* gives) {
    auto t = std::make_unique<Technology>();
    t->category = category ? category : "";
    t->name = name ? name : "";
    t->age = static_cast<int8_t>(age);
    t->group = static_cast<int8_t>(group);
    // Ages above 3 are kept as read; the shift stays bounded and the value saturates.
    const int64_t scaled = int64_t{value} * (int64_t{1} << std::clamp(age, 0, 16));
    // A value of 20 at age 2 becomes 20 * 4 = 80; 20000 at age 1 would be 40000 and is held at
    // 32767.
    t->value = static_cast<int16_t>(Saturate(scaled, -32768, 32767));
    // The percentage is added to the base: age 1 with 50 gives 60000 + 30000 = 90000, 0 leaves the
    // base as it is, and -100 or less gives 0.
    const int64_t base = int64_t{AgeBaseCost(age)} * 100;
    t->researchCost = Saturate(base + base * costPercent / 100, 0, std::numeric_limits<int32_t>::max());
    StoreCode(t->code, code);
    SplitLines(description ? description : "", &t->descriptionLines, 1);
    t->required = SplitCodeList(required);
    t->leadsTo = SplitCodeList(leadsTo);
    // Only null selects the own code, which must be stored by now; an empty text would give an
    // empty list, so the loader passes null for an empty field.
    t->gives = gives ? SplitCodeList(gives) : std::vector<std::string>{t->code};
    t->makesObsolete = SplitCodeList(makesObsolete);
    // Taken before the move, since t is null once the vector owns the record.
    Technology* const record = t.get();
    gTechnologies.push_back(std::move(t));
    gRegistry.Add(record);
    return record;
}

void LoadTechnologies(FILE* stream) {
    std::vector<char> count(CountWidth);
    GetNextField(stream, count.data(), CountWidth, '|');
    // The count is in fields, not records: 24 stands for two technologies, and the inner loop
    // takes 12 off for each record.
    int32_t n = ParseDecimal(count.data());
    std::vector<std::vector<char>> fields;
    for (const int32_t width : FieldWidths) fields.emplace_back(static_cast<size_t>(width));
    // A count beyond the data stops at the end of the stream instead of making empty records.
    while (n > 0) {
        const int c = std::fgetc(stream);
        if (c == EOF) break;
        std::ungetc(c, stream);
        for (int32_t f = 0; f < 12; ++f, --n) GetNextField(stream, fields[f].data(), FieldWidths[f], '|');
        const char* code = fields[2].data();
        const int32_t age = ParseDecimal(fields[3].data());
        const int32_t group = ParseDecimal(fields[5].data());
        if (age < 0) FatalError("LoadTechnologies: age %d of %s is negative", age, code);
        if (group < 0 || group > MaxTechnologyGroup)
            FatalError("LoadTechnologies: group %d of %s is outside 0..%d", group, code, MaxTechnologyGroup);
        // The age is capped at 127 so that it cannot wrap to a negative number in the int8_t
        // field.
        TechnologyInit(fields[0].data(), fields[1].data(), code, std::min(age, 127), ParseDecimal(fields[4].data()),
                       group, ParseDecimal(fields[6].data()), fields[7].data(), fields[8].data(), fields[9].data(),
                       fields[10].data(), fields[11][0] ? fields[11].data() : nullptr);
    }
    // This waits for the whole table, because an entry may name a technology further down and
    // codes that are not found are skipped.
    RefuseObsoleteCycles();
}

void RegisterTechnologyLoader() { RegisterGaLoaderHook("tec", LoadTechnologies); }

void ClearTechnologies() {
    // The registry is emptied before the records it points to are destroyed.
    gRegistry.Clear();
    gTechnologies.clear();
}

uint32_t TechnologyKeyFromCode(const char* code) { return CodeKey(code); }
Technology* FindTechnology(const char* code) { return gRegistry.Find(code); }
Technology* TechnologyByIndex(int32_t index) { return gRegistry.ByIndex(index); }
Technology* FirstTechnology() { return gRegistry.First(); }
Technology* NextTechnology() { return gRegistry.Next(); }
int32_t GetTechnologyCount() { return gRegistry.Count(); }

std::vector<std::string> SplitCodeList(const char* text) {
    std::vector<std::string> list;
    if (!text) return list;
    // Wide enough to notice a token over the limit; ReadToken cuts anything longer.
    char token[MaxCodeTokenChars + 2];
    for (const char* p = text; *p;) {
        p = ReadToken(p, token, sizeof token, " ");
        if (std::strlen(token) > static_cast<size_t>(MaxCodeTokenChars))
            FatalError("SplitCodeList: code token longer than %d characters (%s)", MaxCodeTokenChars, token);
        // An empty token ends the list, and whatever text follows it is ignored.
        if (!token[0]) break;
        list.emplace_back(token);
        // Steps on from where ReadToken stopped, but never past the terminating zero that the loop
        // test needs.
        if (*p) ++p;
    }
    return list;
}

// Gives 300, 600, 900 and 1200 for ages 0 to 3. Any other age gives 0, so TechnologyInit sets such
// a technology's research cost to 0.
int32_t AgeBaseCost(int32_t age) { return age >= 0 && age < TechAgeCount ? 300 * (age + 1) : 0; }

int32_t ResearchCostFor(const Technology* technology) {
    if (!technology) return 0;
    const int64_t paced = int64_t{technology->researchCost} * ResearchPace;
    const int32_t start = StartingAge();
    // Each step of starting age takes a tenth off: a paced cost of 60000 with starting age 2
    // becomes 60000 - 12000 = 48000.
    const int64_t cost = start != 0 ? paced - start * paced / 10 : paced;
    return Saturate(cost, 0, std::numeric_limits<int32_t>::max());
}

const char* TechnologyAgeName(const Technology* technology, int32_t longForm) {
    return technology ? AgeName(technology->age, longForm) : "";
}

int32_t TechChainContains(const char* code, const char* start) {
    if (!code || !start) return 0;
    // Equal codes match before any lookup, so the answer is 1 even if no technology has that code.
    if (std::strcmp(code, start) == 0) return 1;
    // Walked with a visited set: a table cycle (refused at load) could not make this run forever.
    std::vector<const Technology*> pending;
    std::unordered_set<const Technology*> seen;
    if (const Technology* t = FindTechnology(start)) pending.push_back(t);
    while (!pending.empty()) {
        const Technology* t = pending.back();
        pending.pop_back();
        if (!seen.insert(t).second) continue;
        for (const std::string& e : t->makesObsolete) {
            if (e.empty()) break;
            // The text is compared before the lookup, so a listed code counts even when no
            // technology bears it.
            if (e == code) return 1;
            if (const Technology* next = FindTechnology(e.c_str())) pending.push_back(next);
        }
    }
    return 0;
}

// The whole word must match, including case; null or an unlisted category gives fuchsia.
uint16_t CategoryColour(const char* category) {
    for (const CategoryColourEntry& e : CategoryColours)
        if (category && std::strcmp(category, e.word) == 0) return UiColours[e.colour];
    return UiColours[Fuchsia];
}

void SaveTechnologyRef(FieldWriter& io, const Technology* technology) {
    SaveCodeRef(io, technology ? technology->code : nullptr);
}

Technology* LoadTechnologyRef(FieldReader& io) {
    char code[5];
    LoadCodeRef(io, code);
    return FindTechnology(code);
}

// The entries are Technology pointers held as integers; each is written as its code, and a null
// entry as no code.
void SaveTechnologyList(FieldWriter& io, const PtrList& list) {
    SaveCodeList(io, list, [](uintptr_t entry) {
        const auto* t = reinterpret_cast<const Technology*>(entry);
        return t ? t->code : nullptr;
    });
}

// Codes are resolved against the technologies registered now, so the table must be loaded before a
// saved list is read.
bool LoadTechnologyList(FieldReader& io, PtrList* list) {
    return LoadCodeList(io, list, [](const char* code) { return reinterpret_cast<uintptr_t>(FindTechnology(code)); });
}

// The value already includes the doubling for each age.
int32_t TechnologyLevel(const Technology* technology) { return technology ? technology->value : 0; }
