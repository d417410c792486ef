// The advisors popup over a started game: its size with nothing to advise, paging ten at a
// time, the stranded-ship and terraforming advices with and without their technologies, and an
// advice about a ship that is destroyed going at the next date unit.
#include <gtest/gtest.h>

#include <string>

#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "screens/popups/advisors_popup.h"
#include "technology/research_state.h"
#include "info_popups_fixture.h"

namespace {

using infopopups::InfoPopupGame;

class AdvisorsGame : public InfoPopupGame {
protected:
    void SetUp() override {
        InfoPopupGame::SetUp();
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        // A scientist: the home world's people are no longer all unskilled.
        home->population.count[0] += 1;
        home->population.count[4] -= 1;
    }
    void Know(const char* code) { SetItemStateOf(human->research.get(), code, ItemKnown); }
    // A ship of the human without crew, away from any world: stranded.
    Starship* StrandedShip(int32_t n) {
        int32_t x = 0, y = 0;
        home->GetPosition(&x, &y);
        Starship* const ship = StarshipInit(("Wreck" + std::to_string(n)).c_str(), static_cast<int8_t>(human->id),
                                            home->GetStarIndex(), x + 3000 + 100 * n, y + 3000, 3, 0, 0);
        for (int32_t& count : ship->crew) count = 0;
        ship->objectBeneath = nullptr;
        return ship;
    }
    static std::vector<int32_t> Kinds() {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < AdviceCount(); ++i) kinds.push_back(AdviceKindAt(i));
        return kinds;
    }
    World* home = nullptr;
};

TEST_F(AdvisorsGame, NothingToAdviseLeavesTheTitleAndClose) {
    Page* const popup = Open(AdvisorsPageId);
    EXPECT_EQ(AdviceCount(), 0);
    EXPECT_EQ(Labels(popup), std::vector<std::string>{"Close"});
    EXPECT_EQ(popup->inner.y0, popup->inner.y1 - 28 - 2);
}

TEST_F(AdvisorsGame, TenFitAndMorePagesTheRestTenAtATime) {
    Know("TrBe");
    for (int32_t i = 0; i < 10; ++i) StrandedShip(i);
    Page* popup = Open(AdvisorsPageId);
    ASSERT_EQ(AdviceCount(), 10);
    EXPECT_EQ(Labels(popup), std::vector<std::string>{"Close"});
    // Ten one-line advices between the title and Close.
    EXPECT_EQ(popup->inner.y0, popup->inner.y1 - 150 - 28 - 2);

    for (int32_t i = 10; i < 25; ++i) StrandedShip(i);
    popup = Open(AdvisorsPageId);
    ASSERT_EQ(AdviceCount(), 25);
    ASSERT_EQ(Labels(popup), (std::vector<std::string>{"... More ...", "Close"}));
    std::vector<int32_t> firsts;
    for (int32_t press = 0; press < 4; ++press) {
        firsts.push_back(AdviceFirst);
        ClickOn(Rows(popup)[0]);
    }
    EXPECT_EQ(firsts, (std::vector<int32_t>{0, 10, 15, 0}));
}

TEST_F(AdvisorsGame, StrandedShipsAndTerraformingByWhatThePlayerKnows) {
    Starship* const a = StrandedShip(0);
    StrandedShip(1);
    home->Record().planetType = 3;
    BuildAdviceList();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{14, 17}));

    Know("TrBe");
    Know("Terr");
    BuildAdviceList();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{18, 18, 20}));
    EXPECT_EQ(std::string(AdviceLineText(0, 0)), std::string("Send one of your starships to rescue ") + a->GetName() + ".");
    EXPECT_EQ(std::string(AdviceLineText(2, 0)), std::string("Build Terraforming component on ") + home->GetName() + ".");
    EXPECT_EQ(std::string(AdviceLineText(2, 1)), "");
}

TEST_F(AdvisorsGame, AnAdviceAboutADestroyedShipGoesAtTheNextDateUnit) {
    Know("TrBe");
    Starship* const a = StrandedShip(0);
    StrandedShip(1);
    human->pirateLosses = 30;
    Page* const popup = Open(AdvisorsPageId);
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{11, 18, 18}));
    const std::string gone = a->GetName();
    AddToDeleteList(a);
    DeletePendingObjects(1);
    // Drawn again within the same date unit, the list stays; the freed ship is not read.
    popup->redraw = 1;
    headless::StepFrames(2);
    EXPECT_EQ(AdviceCount(), 3);
    const uint32_t date = GetCurrentDate();
    NextDateUnit();
    ASSERT_NE(GetCurrentDate(), date);
    ASSERT_TRUE(IsPageShown(AdvisorsPageId));
    popup->redraw = 1;
    headless::StepFrames(2);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{11, 18}));
    EXPECT_EQ(std::string(AdviceLineText(1, 0)).find(gone), std::string::npos);
}

}  // namespace
