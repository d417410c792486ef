// The deal offer popups of a conversation: gifts (36), the deal sweetener (37), the threat
// appearement (38) and the trade offers (39). Each shows the human's current selections toward
// the conversation partner and opens the technology deals list or the star system pick to change
// them, lets the advisors choose, or picks the kind of a demand or sweetener. "Close" goes back to
// the communications page.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class DealOfferPopup : public Page {
public:
    explicit DealOfferPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    OpenPageHandler returnHandler;
    // The gifts and the sweetener/threat popups use the first of each; the trade popup both
    // (ours, then theirs).
    OpenPageHandler techHandlers[2];
    OpenPageHandler systemHandlers[2];
};

// Builds the four popups; each lives for the run.
void DealOfferPopupsInit();
DealOfferPopup* GetDealOfferPopup(int32_t pageId);

// The trade sentences: "Our ... for their ..." with the cash that evens the swap; *outValue the
// cash the human must add (> 0) or receive (< 0).
const char* TechTradeSentence(int32_t partnerId, int32_t* outValue);
const char* SystemTradeSentence(int32_t partnerId, int32_t* outValue);
