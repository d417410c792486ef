// What the tests that play the booted game as a player share: the event line's text, a button
// found by its label, a click in a button's middle, the continue key, the research prompt
// answered with the first project offered, and the orders prompt answered with a hold order.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "command/destination.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/platform/platform.h"
#include "engine/text_box.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "galaxy/space_object.h"
#include "shell/prompts.h"
#include "engine/virtual_keys.h"
#include "screens/message_log.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace playtest {

inline std::string LineText() {
    uint16_t colour = 0;
    const char* const text = GetEventLineText(&colour);
    return text ? text : "";
}

// The first text button of the page whose label begins with the prefix.
inline Button* Labelled(Page* page, const std::string& prefix) {
    for (Button* b = page ? page->buttons : nullptr; b; b = b->next)
        if (b->labelKind == LabelText && b->labels[0].text && std::string(b->labels[0].text).rfind(prefix, 0) == 0)
            return b;
    return nullptr;
}

// From the booted title screen as a new player starts: the top bar's game menu, "New Game..."
// and "Start a New Game!".
inline void StartGameFromTheMenu() {
    uitest::Click(720, 6);
    ASSERT_EQ(GetModalPopupId(), GameMenuPageId);
    uitest::Click(730, 27);  // "New Game..."
    ASSERT_TRUE(IsPageShown(NewGamePageId));
    uitest::Click(403, 490);  // "Start a New Game!"
    HideTextBox();
    ASSERT_TRUE(IsGameInProgress());
}

inline void ClickOn(const Button* b, bool right = false) {
    ASSERT_NE(b, nullptr);
    uitest::Click((b->rect.x0 + b->rect.x1) / 2, (b->rect.y0 + b->rect.y1) / 2, right);
    headless::StepFrames(2);
}

inline void PressSpace() {
    PlatformInjectKey(KeySpace, true, 0);
    PlatformInjectKey(KeySpace, false, 0);
    headless::StepFrames(3);
}

// With the navigation popup open the orders prompt waits for an order: the prompted unit is told
// to hold where it stands, so the next continue passes on.
inline void HoldPromptedUnitWhenAsked() {
    if (GetModalPopupId() != NavigationPageId) return;
    SpaceObject* const unit = GetPromptObject();
    if (!unit || !unit->navigator) return;
    Destination here;
    unit->GetPosition(&here.x, &here.y);
    here.star = unit->GetStarIndex();
    SetNavOrder(unit->navigator.get(), NavOrderHoldPosition, here);
}

// One frame; the human's ships asking for orders hold where they are and a waiting prompt is
// answered with Space, as a player would.
inline void StepAnswering(const Player* human) {
    for (int32_t i = 0; i < PlayerStarshipCount(human); ++i) {
        Starship* const s = AsStarship(PlayerStarshipAt(human, i));
        if (!s) continue;
        s->awaitsConfiguration = 0;
        if (PromptState.state == PromptOrders && GetPromptEntry(-1) == s && NavigatorAwaitsOrders(s->navigator.get())) {
            Destination here;
            s->GetPosition(&here.x, &here.y);
            here.star = s->GetStarIndex();
            here.param = 10;
            SetNavOrder(s->navigator.get(), NavOrderHoldPositionTimed, here);
        }
    }
    if (AttentionKind != 0 || IsTextBoxShown()) {
        HideTextBox();
        if (GetModalPopupId() != NavigationPageId) CloseModalPopup(0);
        PlatformInjectKey(KeySpace, true, 0);
        PlatformInjectKey(KeySpace, false, 0);
    }
    headless::StepFrames(1);
}

// At the research prompt: the continue opens the Research Projects popup, where the first
// project row is chosen and researched.
inline void PickFirstProject() {
    PressSpace();
    ASSERT_TRUE(IsPageShown(ResearchProjectsPageId));
    Page* const projects = GetPage(ResearchProjectsPageId);
    Button* row = nullptr;
    for (Button* b = projects->buttons; b && !row; b = b->next)
        if (b->look == GetButtonLook(16)) row = b;
    ClickOn(row);
    ClickOn(Labelled(projects, "Research this!"));
}

}  // namespace playtest
