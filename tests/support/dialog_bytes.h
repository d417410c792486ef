// Small "dialog" tables made by hand for tests: statement names (each text "<name> said" in
// every style), conversations by kind name and start node, and the node graph.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "players/conversations.h"

namespace testdialog {

struct Node {
    int32_t statement;
    int16_t alternative, next;
};

// Writes three sections, each led by its count: statements, conversations, nodes. The style count
// follows the statement count, and each name is followed by one text per style, so 2 names in 3
// styles make 8 strings.
inline std::vector<uint8_t> MakeDialog(const std::vector<std::string>& names, uint32_t styles,
                                       const std::vector<std::pair<std::string, uint32_t>>& conversations,
                                       const std::vector<Node>& nodes) {
    std::vector<uint8_t> b;
    const auto u32 = [&](uint32_t v) {
        // Lowest byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto str = [&](const std::string& s) {
        // The length takes one byte, so a string may have at most 255 characters, and a name at
        // most 250 once " said" is added.
        b.push_back(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    u32(static_cast<uint32_t>(names.size()));
    u32(styles);
    for (const std::string& name : names) {
        str(name);
        for (uint32_t t = 0; t < styles; ++t) str(name + " said");
    }
    u32(static_cast<uint32_t>(conversations.size()));
    for (const auto& [kind, start] : conversations) {
        str(kind);
        u32(start);
    }
    u32(static_cast<uint32_t>(nodes.size()));
    for (const Node& n : nodes) {
        u32(static_cast<uint32_t>(n.statement));
        // Negative values keep their two's complement bits, so -1 is written as FF FF.
        u16(static_cast<uint16_t>(n.alternative));
        u16(static_cast<uint16_t>(n.next));
    }
    return b;
}

inline bool LoadDialog(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
    return ParseDialogData(bytes.data(), bytes.size(), error);
}

}  // namespace testdialog
