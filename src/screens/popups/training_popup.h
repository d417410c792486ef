// The training popup: the population mix, in whole percentages adding up to 100, that the
// focused world's governor trains toward. "Train Now!" hands it to the world. The crew mix popup
// is its sister for starships; the T key and the console open it.
#pragma once
#include <cstdint>

#include "screens/popups/skill_mix.h"
#include "ui/page.h"

class TrainingPopup : public Page {
public:
    explicit TrainingPopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    void Reset() override;

    SliderHandler sliders[MixSkills];
};

TrainingPopup* TrainingPopupInit(int32_t pageId);

extern SkillMix TrainingMix;

void RebalanceTraining(int32_t skill);
void TrainingInputDone(const char* text);
// The governor takes the edited mix and the world its target counts: 1 when done.
int32_t ApplyTraining();
