// The ids every page and popup of the game registers under, in one place so that the pages that
// open one another agree on them.
#pragma once
#include <cstdint>

enum PageIdValue : int32_t {
    GameMenuPageId = 1,
    NewGamePageId = 2,
    StarMapPageId = 3,
    MainViewPageId = 4,
    ConsolePageId = 5,
    OverlayPageId = 6,
    BestPlanetsPageId = 7,
    ComparisonGraphsPageId = 8,
    UnitListPageId = 9,
    ViewOptionsPageId = 10,
    TrainingPageId = 11,
    ResearchProjectsPageId = 12,
    TechHelpPageId = 13,
    ProductionPageId = 14,
    FocusUnitPageId = 15,
    EnergyPageId = 16,
    WeaponsPageId = 17,
    NavigationPageId = 18,
    ArtifactsPageId = 19,
    CommunicationsPageId = 20,
    GameOptionsPageId = 22,
    DiplomacyPageId = 23,
    FinancesPageId = 24,
    MissionTargetsPageId = 25,
    GameOverPageId = 26,
    SaveGamePageId = 28,
    LoadGamePageId = 29,
    MessageLogPageId = 32,
    AboutPageId = 33,
    CrewMixPageId = 34,
    ConfigurationPageId = 35,
    AdvisorsPageId = 40,
};
