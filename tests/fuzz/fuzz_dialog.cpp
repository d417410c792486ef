// The "dialog" table from whatever bytes the fuzzer makes: loaded, then walked the way the
// conversation engine walks it (every start searched for every statement, every text shown in
// every style), then forgotten for the next input.
#include <cstdio>

#include "fuzz_abandon.h"
#include "players/conversations.h"
#include "players/speaker_styles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        fuzzabandon::Install();
        ready = true;
    }
    FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    if (!f) return 0;
    try {
        LoadDialogData(f);
        for (int32_t k = 0; k < ConversationCount(); ++k) {
            const int32_t start = static_cast<int32_t>(ConversationStartNode(k));
            for (int32_t s = 1; s < StatementCount() && s < 64; ++s) {
                int32_t at = -1;
                (void)FindStatementInReplies(start, s, &at);
                (void)StatementReachable(start, s, &at);
            }
        }
        for (int32_t n = -2; n <= DialogueNodeCount(); ++n) (void)GetDialogueNode(n);
        char text[StatementTextSize];
        for (int32_t s = 0; s < StatementCount(); ++s)
            for (int32_t style = 0; style < SpeakerStyleCount; ++style)
                FormatStatementText(s, style, text, sizeof text);
    } catch (const fuzzabandon::Abandoned&) {}
    std::fclose(f);
    ClearDialogData();
    return 0;
}
