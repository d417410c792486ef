// The mission targets popup: the human player's important destinations (debris, unexplored
// wormholes, systems under attack or raid, stranded ships) with their distance from the focus
// unit, fifteen to a page. Choosing one hooks it and goes back to the navigation popup, which
// opens this one; it lives for the run.
#pragma once
#include <cstdint>

#include "ui/button_handler.h"
#include "ui/page.h"

class MissionTargetsPopup;
class SpaceObject;

constexpr int32_t MissionTargetRowCount = 16;

// One destination row: what the row showed at the last draw, and its object by pointer and
// registry serial, so that a click after the object is gone touches nothing.
class MissionTargetRow : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button*) override { return 0; }
    void Set(const char* destinationText, SpaceObject* destinationObject, int32_t distanceParsecs);
    // The object while it still exists and is live; else none.
    SpaceObject* LiveObject() const;

    char text[80] = {};
    char distance[8] = {};
    SpaceObject* object = nullptr;
    uint32_t serial = 0;
};

class MissionTargetsMoreHandler : public ButtonHandler {
public:
    explicit MissionTargetsMoreHandler(MissionTargetsPopup* owner) : popup(owner) {}
    uint32_t OnEvent(Button* button, uint32_t type) override;
    MissionTargetsPopup* popup;
};

class MissionTargetsPopup : public Page {
public:
    explicit MissionTargetsPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    void Reset() override;

    MissionTargetsMoreHandler moreHandler{this};
    MissionTargetRow rowHandlers[MissionTargetRowCount];
    int32_t hasMore = 0;
    int32_t firstShown = 0;  // index of the first destination shown
    int32_t rowCount = 0;    // destination rows plus the "... More ..." and back rows
};

MissionTargetsPopup* MissionTargetsPopupInit(int32_t pageId);
