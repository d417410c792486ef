// The artifacts popup: the artifacts the human player's civilization holds, one line each, the
// one clicked used on the focus unit and a right click telling what it does. More than 15 are
// shown 14 at a time with "... Up ..." and "... Down ...". The A key and the console open it.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class ArtifactEntryHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

class ArtifactsPopup : public Page {
public:
    explicit ArtifactsPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    void Reset() override;

    ArtifactEntryHandler entryHandler;
    int32_t rowCount = 0;
};

ArtifactsPopup* ArtifactsPopupInit(int32_t pageId);

extern int32_t ArtifactsScrolling;
extern int32_t FirstArtifactShown;
// The serial of the focus unit of the last layout (0 none): another unit starts at the top.
extern uint32_t ArtifactsLastFocus;

constexpr int32_t ArtifactPageRows = 14;

void LayoutArtifactsPopup();
// direction 1 down, 0 up.
void ScrollArtifacts(int32_t down);
