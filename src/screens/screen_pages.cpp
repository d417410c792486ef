/*
 * Builds the game's screen pages in one pass, handing most Init functions the id their page is to
 * answer to and leaving the front end and diplomacy pages to group builders of their own.
 */
#include "screens/screen_pages.h"

#include "screens/comms_page.h"
#include "screens/console_page.h"
#include "screens/diplomacy/diplomacy_pages.h"
#include "screens/focus_popup.h"
#include "screens/front_end_pages.h"
#include "screens/log_popup.h"
#include "screens/main_view_page.h"
#include "screens/mission_targets_popup.h"
#include "screens/navigation_popup.h"
#include "screens/popups/abilities_popup.h"
#include "screens/popups/advisors_popup.h"
#include "screens/popups/artifacts_popup.h"
#include "screens/popups/best_planets_popup.h"
#include "screens/popups/crew_mix_popup.h"
#include "screens/popups/energy_popup.h"
#include "screens/popups/finances_popup.h"
#include "screens/popups/graphs_popup.h"
#include "screens/popups/production_popup.h"
#include "screens/popups/training_popup.h"
#include "screens/popups/unit_list_popup.h"
#include "screens/popups/weapons_popup.h"
#include "screens/research_popup.h"
#include "screens/selection_popups.h"
#include "screens/ship_config_popup.h"
#include "screens/star_map_page.h"
#include "screens/system_overlay.h"
#include "screens/tech_help_popup.h"
#include "ui/page_ids.h"

// A new page needs its Init call here. Pointers returned by functions such as
// TargetSelectPopupInit are dropped on purpose: the popup stays owned by its own source file.
void BuildScreenPages() {
    StarMapPageInit(StarMapPageId);
    MainViewPageInit(MainViewPageId);
    ConsolePageInit(ConsolePageId);
    SystemOverlayPageInit(OverlayPageId);
    BuildFrontEndPages();
    ResearchProjectsPopupInit(ResearchProjectsPageId);
    TechHelpPopupInit(TechHelpPageId);
    FocusUnitPopupInit(FocusUnitPageId);
    ShipConfigPopupInit(ConfigurationPageId);
    NavigationPopupInit(NavigationPageId);
    ProductionPopupInit(ProductionPageId);
    TrainingPopupInit(TrainingPageId);
    CrewMixPopupInit(CrewMixPageId);
    EnergyPopupInit(EnergyPageId);
    WeaponsPopupInit(WeaponsPageId);
    ArtifactsPopupInit(ArtifactsPageId);
    MissionTargetsPopupInit(MissionTargetsPageId);
    // This call and the next two create their popup once; a repeated call would return the
    // existing popup and ignore the id passed.
    TargetSelectPopupInit(TargetSelectPageId);
    AlliedUnitsPopupInit(AlliedUnitsPageId);
    HailSelectPopupInit(HailSelectPageId);
    CommunicationsPageInit(CommunicationsPageId);
    LogPopupInit(MessageLogPageId);
    FinancesPopupInit(FinancesPageId);
    SpecialAbilitiesPopupInit(SpecialAbilitiesPageId);
    GraphsPopupInit(ComparisonGraphsPageId);
    UnitListPopupInit(UnitListPageId);
    AdvisorsPopupInit(AdvisorsPageId);
    // The function and the id use different names for the same page, so search for both when
    // tracing it.
    ColonizePopupInit(BestPlanetsPageId);
    BuildDiplomacyPages();
}
