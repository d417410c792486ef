// The six-line choice pages the configuration and production popups share, and the production
// popup's cost text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/popups/production_popup.h"
#include "screens/ship_config_popup.h"

namespace {

// Steps through the shared choice paging without a popup and records the first index shown on each
// page. A sync comes first to set up the page state, and each further step hands the same choices
// and count to the paging code.
std::vector<int32_t> FirstShownOverPages(int32_t count, int32_t pages) {
    std::vector<uint8_t> choices;
    for (int32_t i = 0; i < count; ++i) choices.push_back(static_cast<uint8_t>(i + 1));
    ChoicePage page;
    SyncChoicesPage(choices.data(), count, page);
    std::vector<int32_t> shown{page.firstChoiceShown};
    for (int32_t i = 1; i < pages; ++i) {
        NextChoicesPage(choices.data(), count, page);
        shown.push_back(page.firstChoiceShown);
    }
    return shown;
}

TEST(ChoicePaging, PagesEndOnTheLastChoiceAndWrap) {
    // A page holds six, so the last one starts at count - 6: seven choices give 1 and ten give 4,
    // then it wraps to 0.
    EXPECT_EQ(FirstShownOverPages(7, 3), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(FirstShownOverPages(10, 3), (std::vector<int32_t>{0, 4, 0}));
    EXPECT_EQ(FirstShownOverPages(6, 2), (std::vector<int32_t>{0, 0}));
}

TEST(ChoicePaging, MoreIsLiveOnlyPastSixAndTheAnchorHoldsThePage) {
    std::vector<uint8_t> choices = {1, 2, 3, 4, 5, 6};
    ChoicePage page;
    SyncChoicesPage(choices.data(), 6, page);
    EXPECT_EQ(page.hasMoreChoices, 0);
    choices = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    SyncChoicesPage(choices.data(), 13, page);
    EXPECT_EQ(page.hasMoreChoices, 1);
    NextChoicesPage(choices.data(), 13, page);
    // The page now starts at value 7, which becomes its anchor.
    ASSERT_EQ(page.firstChoiceShown, 6);
    // An entry before the anchor goes: the page stays on the anchored entry.
    choices.erase(choices.begin());
    // With the first entry gone, value 7 sits at index 5, and syncing follows it there.
    SyncChoicesPage(choices.data(), 12, page);
    EXPECT_EQ(page.firstChoiceShown, 5);
    EXPECT_EQ(choices[5], 7);
}

TEST(ProductionCost, ThousandsFromTenThousandOn) {
    char text[16];
    // Thousands are cut, not rounded: 12345 / 1000 gives 12.
    FormatItemCost(text, sizeof text, 12345);
    EXPECT_EQ(std::string(text), "$12k");
    FormatItemCost(text, sizeof text, 9999);
    EXPECT_EQ(std::string(text), "$9999");
}

}  // namespace
