// The Communications popup: the human's focus unit talks here. It shows the last lines of the
// transmission log, the two parties with faces, names and standing, and one button per option:
// scrolling the log, hailing the hooked unit (or the commander's pick), picking another unit to
// hail, the replies of the running conversation, the offer change and Close. The hail prompt,
// the console and the diplomacy popups open it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/button_handler.h"
#include "ui/page.h"

class SpaceObject;
struct HailState;

constexpr int32_t CommsOptionLimit = 16;
constexpr int32_t CommsOptionTextSize = 128;

enum CommsOptionKind : int16_t {
    CommsScrollUp = 0,
    CommsScrollDown = 1,
    CommsHail = 2,
    CommsReply = 4,
    CommsChangeHail = 6,
};

// One option row; the record is its button's handler.
class CommsOption : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }

    char text[CommsOptionTextSize] = {};
    int16_t kind = 0;
    uint16_t colour = 0;  // 0 enabled, a player colour for a hail, dark grey disabled
    uint32_t node = 0;    // the dialogue node a reply says
};

class ChangeOfferHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }
};

class CommunicationsPage : public Page {
public:
    explicit CommunicationsPage(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;

    int32_t rowCount = 0;  // the option count + 1 as last laid out
};

CommunicationsPage* CommunicationsPageInit(int32_t pageId);

// The unit to offer for hailing: the owner's hooked object while live (a City's World, a world
// the human has not found does not count), else the commander's pick; none without either.
SpaceObject* HailCandidate(SpaceObject* unit);
// A side of the talk as the page shows it: the unit, its name ("Unknown world" for a world the
// human has not found) and the standing lines from the bottom up (none toward pirates).
struct CommsParty {
    SpaceObject* unit = nullptr;
    std::string name;
    std::vector<std::string> standing;
};
// The human's unit on the left, the other side (the talk's partner, else the hail candidate)
// on the right; a right side without a unit is not shown.
void CommsParties(SpaceObject* unit, CommsParty* left, CommsParty* right);
// Fills the option records for the unit; how many are in use (0 when it cannot talk).
int32_t BuildCommsButtons(HailState* hail, SpaceObject* unit);
CommsOption* CommsOptionAt(int32_t i);
int32_t CommsOptionKindOf(const CommsOption* option);
int32_t CommsOptionsInUse();
void SetupCommsButton(CommsOption* option, Button* button);
// The label by the offer last consulted; "Change..." in dark grey when there is none.
void MakeChangeOfferButton(Button* button);
