// The "dia" table: the statements, conversations and dialogue graph in the exact bytes
// LoadDialogData reads, and the compiler of its readable source (data/tables/dialog.txt), which
// refuses a source that breaks the rules the conversation engine relies on. Used by the archive
// builder, the tests and the fuzz seed maker.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct DialogStatement {
    std::string name;
    std::vector<std::string> texts;  // one per speaker style
};

struct DialogConversation {
    std::string kind;
    uint32_t start = 0;
};

struct DialogNodeRecord {
    int32_t statement = 0;  // below 0: a jump
    int16_t alternative = -1;
    int16_t next = -1;
};

// Writes whatever it is given (strings are cut to 255 bytes), so tests can make bad tables.
std::vector<uint8_t> WriteDialogTable(const std::vector<DialogStatement>& statements, uint32_t styleCount,
                                      const std::vector<DialogConversation>& conversations,
                                      const std::vector<DialogNodeRecord>& nodes);

// Compiles a source; throws std::runtime_error "where:LINE: fault" for a bad one.
std::vector<uint8_t> CompileDialogText(const std::string& text, const std::string& where);
std::vector<uint8_t> CompileDialogSource(const std::string& path);

// The statement names the game gives behaviour to, and the proposals a computer may come to say.
const std::vector<std::string>& DialogBehaviourNames();
const std::vector<std::string>& DialogProposalNames();
// The conversion letters a statement's texts must hold, in order ("" for plain texts).
std::string DialogConversions(const std::string& name);

}  // namespace writers
