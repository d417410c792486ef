// The crew mix popup: the five crew counts, adding up to the crew capacity, that the focused
// starship asks of its owner's world whenever it docks over one. The twin of the training popup
// and its sister for starships; the T key and the console open it.
#pragma once
#include <cstdint>

#include "screens/popups/skill_mix_popup.h"

class Starship;

class CrewMixPopup : public SkillMixPopup {
public:
    explicit CrewMixPopup(int32_t pageId);
    void Reset() override;

private:
    bool FocusIsSibling() const override;
    bool FocusIsOwn() const override;
    bool TakeUnit() override;
    int32_t Share(int32_t value) const override;
    bool Unchanged() const override;

    Starship* ship = nullptr;  // the focused ship of this draw
};

CrewMixPopup* CrewMixPopupInit(int32_t pageId);

extern SkillMix CrewEdit;
// The serial of the starship the popup last drew for (0 none): another ship reloads.
extern uint32_t CrewLastFocus;

void RebalanceCrew(int32_t skill);
void CrewInputDone(const char* text);
// The ship asks for the edited counts from now on, at once over an own world: 1 when done.
int32_t ApplyCrewMix();
