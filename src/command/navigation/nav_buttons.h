// The order buttons of the navigation popup: one handler per button, each holding the order kind
// it gives and a button code. A click orders the human player's focus unit to the place under
// the player's hook, tagged as the player's own order.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"

constexpr int32_t NavigationButtonCount = 32;
// Input type bit of a left click.
constexpr uint32_t NavigationClick = 4;

class NavigationButtonHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;

    int8_t kind = 0;  // the NavOrderKind it gives
    uint8_t code = 0;
    uint8_t flags[2] = {};
};

// Clears the kind, the code and the flag bytes.
void NavigationButtonHandlerInit(NavigationButtonHandler* handler);
// The 32 handlers, built on first use.
NavigationButtonHandler* GetNavigationButtonHandler(int32_t index);
