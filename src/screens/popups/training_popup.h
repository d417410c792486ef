// The training popup: the population mix, in whole percentages adding up to 100, that the
// focused world's governor trains toward. "Train Now!" hands it to the world. The crew mix popup
// is its sister for starships; the T key and the console open it.
#pragma once
#include <cstdint>

#include "screens/popups/skill_mix_popup.h"

class World;
class WorldGovernor;

class TrainingPopup : public SkillMixPopup {
public:
    explicit TrainingPopup(int32_t pageId);

private:
    bool FocusIsSibling() const override;
    bool FocusIsOwn() const override;
    bool TakeUnit() override;
    int32_t Share(int32_t value) const override;
    bool Unchanged() const override;

    // The focused world of this draw, its governor and its people (at least 1).
    World* world = nullptr;
    WorldGovernor* governor = nullptr;
    int32_t people = 1;
};

TrainingPopup* TrainingPopupInit(int32_t pageId);

extern SkillMix TrainingMix;

void RebalanceTraining(int32_t skill);
void TrainingInputDone(const char* text);
// The governor takes the edited mix and the world its target counts: 1 when done.
int32_t ApplyTraining();
