// A booted game of several civilizations with time held, for the Diplomacy screen and its popups:
// meeting opponents, discovering their worlds, the buttons of a page by handler kind or label, and
// clicks with and without Shift.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/diplomacy_state.h"
#include "players/hostility.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/diplomacy/diplomacy_screen.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

// A dialogue of one world-to-world conversation, so that homeworlds can talk.
inline void LoadWorldTalk() {
    std::vector<uint8_t> b;
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto str = [&b](const std::string& s) {
        b.push_back(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    const std::vector<std::string> names = {"none", "Hello", "NeverMind"};
    u32(static_cast<uint32_t>(names.size()));
    u32(5);
    for (const std::string& name : names) {
        str(name);
        for (int t = 0; t < 5; ++t) str(name + " said");
    }
    u32(1);
    str("World2World");
    u32(0);
    u32(1);
    u32(1);
    b.push_back(0xFF), b.push_back(0xFF), b.push_back(0xFF), b.push_back(0xFF);
    ASSERT_TRUE(ParseDialogData(b.data(), b.size(), nullptr));
}

class DiplomacyGame : public ::testing::Test {
protected:
    void Boot(int32_t civilizations) {
        ASSERT_TRUE(testgame::BootCivilizationGame(civilizations, 0x5EED));
        TimeStopped = 1;
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        opponents = testgame::ComputerPlayers(8);
        LoadWorldTalk();
        headless::StepFrames(2);
        MakeScreenViewCurrent();
    }
    void TearDown() override {
        for (auto& [list, count] : trimmed) list->count = count;
        EndConversation();
        ClearDialogData();
        TimeStopped = 0;
        HideTextBox();
        testgame::EndStartedGame();
        Shutdown();
    }
    // Both sides meet, and the human learns where the opponent's worlds are.
    void Meet(int32_t id) {
        Player* const other = GetPlayer(id);
        ASSERT_NE(other, nullptr);
        FirstEncounter(human->relations.get(), id, 0, nullptr);
        FirstEncounter(other->relations.get(), HumanPlayerId, 0, nullptr);
        for (int32_t i = 0; i < PlayerWorldCount(other); ++i)
            WorldDiscoveredBy(PlayerWorldObjectAt(other, i), HumanPlayerId);
    }
    // Extra entries on a player's world list (another player's worlds stand in), taken off again
    // before the game ends.
    void PadWorldList(Player* player, int32_t total) {
        trimmed.push_back({&player->worlds, player->worlds.count});
        std::vector<World*> pool;
        for (int32_t p = 1; p < GetPlayerIdLimit(); ++p)
            for (int32_t i = 0; GetPlayer(p) && i < PlayerWorldCount(GetPlayer(p)); ++i)
                if (World* w = PlayerWorldObjectAt(GetPlayer(p), i)) pool.push_back(w);
        for (size_t k = 0; PlayerWorldCount(player) < total; ++k) {
            World* const w = pool[k % pool.size()];
            WorldDiscoveredBy(w, HumanPlayerId);
            PtrListAppend(&player->worlds, reinterpret_cast<uintptr_t>(w));
        }
    }
    // The player's worlds hidden from its list until the end of the test.
    void HideWorlds(Player* player) {
        trimmed.push_back({&player->worlds, player->worlds.count});
        player->worlds.count = 0;
    }
    Page* Open(int32_t pageId = DiplomacyPageId) {
        ShowPage(pageId, -1);
        headless::StepFrames(2);
        return GetPage(pageId);
    }
    static std::vector<Button*> ButtonsAt(Page* page, int32_t y) {
        std::vector<Button*> found;
        for (Button* b = page->buttons; b; b = b->next)
            if (b->rect.y0 == y) found.push_back(b);
        return found;
    }
    static std::string Text(const Button* b, int32_t slot = 0) {
        return b && b->labels[slot].text ? b->labels[slot].text : "";
    }
    static bool Grey(const Button* b) { return b && b->colours[0] == UiColours[DarkGrey]; }
    static void ShiftClick(const Button* b) {
        uitest::ShiftDown(true);
        playtest::ClickOn(b);
        uitest::ShiftDown(false);
    }
    static std::string Help() {
        const std::string text = TextBox.shown ? TextBox.body[0] : "";
        HideTextBox();
        headless::StepFrames(1);
        return text;
    }

    // The human's homeworld hails the opponent's, as the Communications page would show it.
    void Talk(int32_t id) {
        SpaceObject* const home = FirstWorldKnownTo(human, HumanPlayerId);
        SpaceObject* const theirs = FirstWorldKnownTo(GetPlayer(id), HumanPlayerId);
        ASSERT_NE(FindConversation(home, theirs), -1);
        StartConversation(home, theirs);
        ASSERT_EQ(OtherPartyPlayerId(HumanPlayerId), id);
    }

    Player* human = nullptr;
    std::vector<int32_t> opponents;
    std::vector<std::pair<PtrList*, int32_t>> trimmed;
};
