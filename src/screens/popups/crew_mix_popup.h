// The crew mix popup: the five crew counts, adding up to the crew capacity, that the focused
// starship asks of its owner's world whenever it docks over one. The twin of the training popup
// and its sister for starships; the T key and the console open it.
#pragma once
#include <cstdint>

#include "screens/popups/skill_mix.h"
#include "ui/page.h"

class CrewMixPopup : public Page {
public:
    explicit CrewMixPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    void Reset() override;

    SliderHandler sliders[MixSkills];
};

CrewMixPopup* CrewMixPopupInit(int32_t pageId);

extern SkillMix CrewEdit;
// The serial of the starship the popup last drew for (0 none): another ship reloads.
extern uint32_t CrewLastFocus;

void RebalanceCrew(int32_t skill);
void CrewInputDone(const char* text);
// The ship asks for the edited counts from now on, at once over an own world: 1 when done.
int32_t ApplyCrewMix();
