// The special abilities popup over a started game: the focus unit's abilities or the player's,
// paging past 20, the row's description, Close by the page that opened it, and the focus kinds
// that have nothing to list.
#include <gtest/gtest.h>

#include <string>

#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/player_facts.h"
#include "screens/focus_popup.h"
#include "screens/popups/abilities_popup.h"
#include "shell/saved_game.h"
#include "technology/artifacts.h"
#include "info_popups_fixture.h"

namespace {

using infopopups::InfoPopupGame;

class AbilitiesGame : public InfoPopupGame {
protected:
    void SetUp() override {
        InfoPopupGame::SetUp();
        ship = PlayerStarshipAt(human, 0);
        ASSERT_NE(ship, nullptr);
        SetFocusUnit(ship);
        ship->abilities.reset();
    }
    Page* OpenFrom(int32_t sourcePage) {
        RememberAbilitiesPlayer(sourcePage);
        return Open(SpecialAbilitiesPageId);
    }
    SpaceObject* ship = nullptr;
};

TEST_F(AbilitiesGame, TheListPagesByNineteenPastTwenty) {
    Page* popup = OpenFrom(FocusUnitPageId);
    EXPECT_EQ(Labels(popup), std::vector<std::string>{"Close"});
    EXPECT_EQ(popup->inner.y0, 539 - 30 - 2);

    // The list may hold an id twice: only the count matters here.
    for (int32_t i = 0; i < 20; ++i) UnitAddSpecialAbility(ship, i % 14);
    popup = OpenFrom(FocusUnitPageId);
    ASSERT_EQ(Rows(popup).size(), 21u);
    EXPECT_EQ(Label(Rows(popup)[0]), GetSpecialAbility(0)->Name());
    EXPECT_EQ(AbilitiesHasMore, 0);

    UnitAddSpecialAbility(ship, 13);
    popup = OpenFrom(FocusUnitPageId);
    std::vector<Button*> rows = Rows(popup);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(Label(rows[19]), "... More ...");
    EXPECT_EQ(Label(rows[20]), "Close");
    EXPECT_EQ(popup->inner.y0, 539 - 22 * 15 - 2);
    ClickOn(rows[19]);
    // The last page shows the final nineteen; the press after it the first again.
    EXPECT_EQ(AbilitiesFirstShown, 2);
    ClickOn(Rows(popup)[19]);
    EXPECT_EQ(AbilitiesFirstShown, 0);

    ClickOn(Rows(popup)[0]);
    // The help box shows the description's first line in its first body line.
    const std::string description = GetSpecialAbility(UnitGetSpecialAbility(ship, 0))->description();
    EXPECT_EQ(Help(), description.substr(0, description.find('\n')));
}

TEST_F(AbilitiesGame, CloseGoesBackToThePageThatOpenedIt) {
    AddSpecialAbility(human, FindSpecialAbility("#sap"));
    Page* popup = OpenFrom(DiplomacyPageId);
    // The player's own list, at the right edge of the screen.
    EXPECT_EQ(Labels(popup), (std::vector<std::string>{GetSpecialAbility(FindSpecialAbility("#sap"))->Name(), "Close"}));
    EXPECT_EQ(popup->outer.x1, 798);
    ClickOn(Rows(popup).back());
    EXPECT_FALSE(IsPageShown(SpecialAbilitiesPageId));
    EXPECT_FALSE(IsPageShown(FocusUnitPageId));

    popup = OpenFrom(FocusUnitPageId);
    EXPECT_EQ(popup->outer.x0, 416);
    ClickOn(Rows(popup).back());
    EXPECT_TRUE(IsPageShown(FocusUnitPageId));
}

TEST_F(AbilitiesGame, TheFocusPopupsButtonOpensItForTheFocusUnit) {
    UnitAddSpecialAbility(ship, FindSpecialAbility("#crs"));
    Page* const focus = Open(FocusUnitPageId);
    Button* abilities = nullptr;
    for (Button* b : Rows(focus))
        if (Label(b) == "... Special Abilities ...") abilities = b;
    ASSERT_NE(abilities, nullptr);
    ClickOn(abilities);
    ASSERT_TRUE(IsPageShown(SpecialAbilitiesPageId));
    EXPECT_EQ(AbilitiesSourcePage, FocusUnitPageId);
    EXPECT_EQ(Label(Rows(GetPage(SpecialAbilitiesPageId))[0]), "Crack shot");
}

TEST_F(AbilitiesGame, AFreighterOrColonyShipInFocusListsNothing) {
    UnitAddSpecialAbility(ship, 0);
    for (const uint32_t kind : {static_cast<uint32_t>(KindFreighter), static_cast<uint32_t>(KindColonyShip)}) {
        SCOPED_TRACE(kind);
        const uint32_t was = ship->kindFlags;
        ship->kindFlags = kind;
        human->focusUnit = ship;
        RememberAbilitiesPlayer(FocusUnitPageId);
        ShowPage(SpecialAbilitiesPageId, -1);
        headless::StepFrames(2);
        EXPECT_EQ(GetPage(SpecialAbilitiesPageId)->buttons, nullptr);
        CloseModalPopup(0);
        ship->kindFlags = was;
    }
}

}  // namespace

namespace {

// A saved unit's abilities come back; an id the ability list does not hold refuses the file and
// the running game stays.
TEST_F(AbilitiesGame, ASavedAbilityOutsideTheListRefusesTheFile) {
    ASSERT_TRUE(headless::UseTempInstallFolder());
    UnitAddSpecialAbility(ship, FindSpecialAbility("#crs"));
    const std::string name = ship->GetName();
    ASSERT_TRUE(SaveGame("Abilities"));
    ASSERT_TRUE(StartLoadGame("Abilities"));
    SpaceObject* const loaded = PlayerStarshipAt(GetPlayer(HumanPlayerId), 0);
    ASSERT_EQ(UnitSpecialAbilityCount(loaded), 1);
    EXPECT_EQ(UnitGetSpecialAbility(loaded, 0), FindSpecialAbility("#crs"));

    UnitAddSpecialAbility(loaded, 100);
    ASSERT_TRUE(SaveGame("Spoiled"));
    ByteArrayRemoveValue(loaded->abilities.get(), 100);
    UnitAddSpecialAbility(loaded, FindSpecialAbility("#rec"));
    EXPECT_FALSE(StartLoadGame("Spoiled"));
    // The game before the refused load, its latest change included.
    SpaceObject* const kept = PlayerStarshipAt(GetPlayer(HumanPlayerId), 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetName(), name);
    EXPECT_EQ(UnitSpecialAbilityCount(kept), 2);
    headless::RemoveTempInstallFolder();
}

}  // namespace
