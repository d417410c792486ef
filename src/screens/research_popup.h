// The Research Projects popup: the human player's age, discoveries, wisdom and current project,
// the technologies open to research, and the buttons that pick, pause, explain and start one.
// The main screen and the research prompt open it; it lives for the run.
#pragma once
#include <cstdint>

#include "ui/page.h"

class ResearchProjectsPopup : public Page {
public:
    explicit ResearchProjectsPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    void Reset() override;
};

ResearchProjectsPopup* ResearchProjectsPopupInit(int32_t pageId);

// The selection (a technology index, -1 for none), the first technology listed, and whether the
// list scrolls.
int32_t ResearchPopupSelection();
void SetResearchPopupSelection(int32_t index);
int32_t ResearchPopupScrollTop();
int32_t ResearchPopupScrolls();
void ScrollResearchProjects(int32_t direction);
