#include "players/conversations.h"

#include <array>
#include <string>
#include <vector>

#include "players/speaker_styles.h"

namespace {

struct StatementEntry {
    std::string name;
    std::array<std::string, SpeakerStyleCount> texts;
};

std::vector<StatementEntry> gStatements;

}  // namespace

int32_t FindConversation(const SpaceObject*, const SpaceObject*) { return -1; }

int32_t RegisterStatementTexts(const char* name, const char* const* texts) {
    StatementEntry entry;
    entry.name = name ? name : "";
    for (int32_t i = 0; texts && i < SpeakerStyleCount; ++i)
        if (texts[i]) entry.texts[static_cast<size_t>(i)] = texts[i];
    gStatements.push_back(std::move(entry));
    return static_cast<int32_t>(gStatements.size()) - 1;
}

int32_t FindStatement(const char* name) {
    if (!name) return 0;
    for (size_t i = 1; i < gStatements.size(); ++i)
        if (gStatements[i].name == name) return static_cast<int32_t>(i);
    return 0;
}

void ClearStatementTable() { gStatements.clear(); }
