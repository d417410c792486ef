// The technology deals list (27): the discovered technologies of the human or of its diplomacy
// partner, one to pick as the technology offered or asked for in a deal. A row is dealable when
// the receiving side lacks it and the human knows enough of the other; a right click opens the
// technology's help. Opened from the Diplomacy screen (at the right edge, "Close" closes it) or
// from a deal popup (on the left, a pick returns there).
#pragma once
#include <cstdint>

#include "screens/popups/popup_rows.h"
#include "ui/button_handler.h"
#include "ui/page.h"

struct Technology;

extern int32_t TechDealScrollTop;
extern int32_t TechDealScrolls;

class TechDealRowHandler : public PickRowHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;

    int32_t humanId = 0;
    int32_t listedId = 0;
    const Technology* technology = nullptr;
    char name[40] = {};
};

constexpr int32_t TechDealRows = 10;

class TechDealListPopup : public PickListPopup {
public:
    explicit TechDealListPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    void Reset() override;

    TechDealRowHandler rows[TechDealRows];
    // What the buttons were built for; -1 rebuilds.
    int64_t builtVersions[2] = {-1, -1};
    int32_t builtIds[2] = {-1, -1};
};

TechDealListPopup* TechDealListInit(int32_t pageId);
void ScrollTechnologyDealList(int32_t down);
// Fills a row with the technology and works out whether it can be dealt.
void SetTechDealRow(Button* button, int32_t listedId, int32_t humanId, const Technology* technology);
