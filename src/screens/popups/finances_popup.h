// The finances popup: the human player's last finance report (players/finance_report.h), as many
// lines as fit above the console with "... More ..." paging a longer one. The console's page
// buttons and the F key open it; it lives for the run.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class FinancesMoreHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    Page* popup = nullptr;
};

class FinancesPopup : public Page {
public:
    explicit FinancesPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override { Draw(); }
    uint32_t Draw() override;
    void Reset() override;

    FinancesMoreHandler moreHandler;
};

FinancesPopup* FinancesPopupInit(int32_t pageId);
