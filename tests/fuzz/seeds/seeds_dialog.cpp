/*
 * Compiles the game's dialog text into one input and writes two small tables by hand, all for the
 * "dialog" target.
 */
#include "seeds/seed_registry.h"
#include "support/test_paths.h"
#include "writers/dialog_writer.h"

namespace {

// The game's own entry, and small tables that reach the jump and resume paths.
SeedList DialogSeeds() {
    using writers::DialogNodeRecord;
    SeedList seeds = {writers::CompileDialogSource(TestSourceTree() + "data/tables/dialog.txt")};
    const std::vector<writers::DialogStatement> statements = {
        {"none", {"-"}}, {"Hello", {"Hi"}}, {"CashGift", {"Take $%d"}}, {"NeverMind", {"Bye"}}};
    const std::vector<writers::DialogConversation> conversations = {{"World2World", 0}, {"Elsewhere", 1}};
    // Five nodes share four statements; the second starts with -1 and the last holds -2, values no
    // plain index could have.
    const std::vector<DialogNodeRecord> nodes = {{1, 1, 2}, {-1, 3, 4}, {3, -1, -1}, {3, -1, -1}, {2, -2, -1}};
    seeds.push_back(writers::WriteDialogTable(statements, 1, conversations, nodes));
    // The same statements and conversations, now with a single node whose last two fields are both
    // -1.
    seeds.push_back(writers::WriteDialogTable(statements, 1, conversations, {{1, -1, -1}}));
    return seeds;
}

}  // namespace

QUORVANE_SEEDS(dialog, DialogSeeds);
