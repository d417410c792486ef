/*
 * Runs the four set-up calls of the diplomacy pages in turn; three take a page id, the deal offer
 * popups take none.
 */
#include "screens/diplomacy/diplomacy_pages.h"

#include "screens/diplomacy/deal_popups.h"
#include "screens/diplomacy/diplomacy_screen.h"
#include "screens/diplomacy/star_pick_popup.h"
#include "screens/tech_deals_popup.h"
#include "shell/game.h"
#include "ui/page_ids.h"

void BuildDiplomacyPages() {
    DiplomacyScreenInit(DiplomacyPageId);
    TechDealListInit(TechDealsPageId);
    DealOfferPopupsInit();
    StarSystemPickPopupInit(StarPickPageId);
}
