// The unit list popup over a started game: its rows and the scroll row by the number of units,
// scrolling to the end, the status column kept over a reopen, and a row's click on a unit that
// may not take the focus.
#include <gtest/gtest.h>

#include <string>

#include "galaxy/starship.h"
#include "players/player_colours.h"
#include "technology/component_set.h"
#include "ui/button_looks.h"
#include "players/focus_unit.h"
#include "players/player_update.h"
#include "screens/popups/unit_list_popup.h"
#include "screens/view_state.h"
#include "info_popups_fixture.h"

namespace {

using infopopups::InfoPopupGame;

class UnitListGame : public InfoPopupGame {
protected:
    // Starships of the human at its home until its unit list holds count units.
    void UnitsUpTo(int32_t count) {
        const SpaceObject* const world = PlayerWorldAt(human, 0);
        int32_t x = 0, y = 0;
        world->GetPosition(&x, &y);
        RebuildUnitCycle(human);
        for (int32_t i = PtrListCount(&human->unitCycle); i < count; ++i)
            StarshipInit(("Extra" + std::to_string(i)).c_str(), static_cast<int8_t>(human->id), world->GetStarIndex(),
                         x + 100 * i, y, 3, 0, 0);
        RebuildUnitCycle(human);
        ASSERT_EQ(PtrListCount(&human->unitCycle), count);
    }
    // The unit rows: those of the row look.
    static int32_t UnitRows(const Page* page) {
        int32_t n = 0;
        for (const Button* b : Rows(page))
            if (b->look == GetButtonLook(11)) ++n;
        return n;
    }
    static Button* Down(const Page* page) { return Rows(page).back(); }
};

TEST_F(UnitListGame, FifteenUnitsFitAndMoreScrollByFourteen) {
    UnitsUpTo(15);
    Page* popup = Open(UnitListPageId);
    EXPECT_EQ(UnitRows(popup), 15);
    EXPECT_EQ(Label(Rows(popup)[0]), "Stats:");
    EXPECT_EQ(Down(popup)->look, GetButtonLook(11));
    EXPECT_EQ(popup->inner.y0, 539 - 16 * 15 - 2);

    UnitsUpTo(16);
    popup = Open(UnitListPageId);
    EXPECT_EQ(UnitRows(popup), 14);
    EXPECT_EQ(Label(Down(popup)), "... Down ...");

    UnitsUpTo(30);
    popup = Open(UnitListPageId);
    EXPECT_EQ(Down(popup)->colours[0], UiColours[Aqua]);
    ClickOn(Down(popup));
    EXPECT_EQ(UnitListTop, 14);
    ClickOn(Down(popup));
    EXPECT_EQ(UnitListTop, 16);
    EXPECT_EQ(Down(popup)->colours[0], UiColours[DarkGrey]);
    EXPECT_EQ(Rows(popup)[5]->userValue, 16);
    // Up twice: back at the top, where up is unavailable.
    Button* const up = Rows(popup).end()[-2];
    ClickOn(up);
    ClickOn(Rows(popup).end()[-2]);
    EXPECT_EQ(UnitListTop, 0);
    EXPECT_EQ(Rows(popup).end()[-2]->colours[0], UiColours[DarkGrey]);
}

TEST_F(UnitListGame, TheChosenColumnStaysOverAReopen) {
    Page* popup = Open(UnitListPageId);
    ClickOn(Rows(popup)[2]);
    ASSERT_EQ(UnitListColumn, 1);
    popup = Open(UnitListPageId);
    EXPECT_EQ(Rows(popup)[2]->colours[0], UiColours[Aqua]);
    EXPECT_EQ(Rows(popup)[1]->colours[0], 0u);
    // A starship's row shows its star system.
    for (const Button* b : Rows(popup))
        if (b->look == GetButtonLook(11) && Label(b) == PlayerStarshipAt(human, 0)->GetName())
            EXPECT_NE(Label(b, 1).find("System"), std::string::npos);
}

TEST_F(UnitListGame, AUnitThatMayNotTakeTheFocusIsCentredOnButKeepsTheFocus) {
    UnitsUpTo(3);
    SpaceObject* const focus = GetFocusUnit();
    // The last unit row's unit, made unable to take the focus.
    Page* popup = Open(UnitListPageId);
    Button* const row = Rows(popup).back();
    auto* const unit = reinterpret_cast<SpaceObject*>(PtrListGetAt(&human->unitCycle, static_cast<int32_t>(row->userValue)));
    ASSERT_NE(unit, focus);
    unit->componentSet.reset();
    ASSERT_FALSE(IsSelectableOwnUnit(unit));
    const int32_t other = unit->GetStarIndex() == 0 ? 1 : 0;
    SelectStarSystemView(other, 0, 0, 1);
    AutoCenterOnFocus = 0;
    ClickOn(row);
    EXPECT_EQ(GetFocusUnit(), focus);
    EXPECT_EQ(CurrentStarSystem, unit->GetStarIndex());

    // A unit that may: it takes the focus and shows in the player's colour.
    ClickOn(Rows(popup)[5]);
    auto* const first = reinterpret_cast<SpaceObject*>(PtrListGetAt(&human->unitCycle, 0));
    EXPECT_EQ(GetFocusUnit(), first);
    EXPECT_EQ(Rows(popup)[5]->colours[0], PlayerColour(human->id, -1));
}

}  // namespace
