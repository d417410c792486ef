// The technology help popup: the encyclopedia of the technology table. One technology's name,
// the human's status of it, its age, description and links to what it requires, leads to and
// makes obsolete; an index of technology groups; Back, Previous and Next between topics.
#pragma once
#include <cstdint>

#include "ui/page.h"

class TechnologyItem;
struct Technology;

class TechHelpPopup : public Page {
public:
    explicit TechHelpPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
};

TechHelpPopup* TechHelpPopupInit(int32_t pageId);

// Shows the technology of that index next (none out of range) and leaves the index page; the
// caller's technology and item states are kept when given.
Technology* SetTechHelpTopic(int32_t index, const uint8_t* techStates, const uint8_t* itemStates);
Technology* GetTechHelpTopic();
Technology* GetTechHelpLastTopic();
void SetTechHelpLastTopic(Technology* technology);
int32_t IsTechHelpIndexShown();
// The technology of an item type (none: nothing) shown over the popup of level 0, with the human
// player's states: the right click of the unit popups' item lines.
void ShowItemTechHelp(const TechnologyItem* item);
// Close goes back to this page.
void PointTechHelpReturnAt(int32_t pageId);
const char* TechnologyDescriptionLine(const Technology* technology, int32_t line);
