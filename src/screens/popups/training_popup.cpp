/*
 * Lets the human player edit the training percentages of the focused world and hand them to its
 * governor. Each draw starts with TakeUnit, which sets the world, governor and head count that
 * Share and Unchanged then rely on. The edit itself lives in TrainingMix, because the slider, text
 * input and apply callbacks are plain functions without a popup to refer to. They look up the
 * focus again when called, as it may have changed since the last draw.
 */
#include "screens/popups/training_popup.h"

#include <memory>

#include "command/world_governor.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "ui/page_ids.h"

SkillMix TrainingMix;

namespace {

constexpr int32_t Percent = 100;

// Each label format must take two ints, since Draw passes the percentage and then the head count
// from Share.
const SkillMixLook Look = {
    .siblingPageId = CrewMixPageId,
    .help = "This popup allows you to train your world's people.\n\nYou may train your people to be:\nScientists: "
        "speeds up research                          \nEngineers: speeds up production and repairs             "
        "\nSecurity: good at troop combat and stopping spy missions\nNavy: good at ship-to-ship or ship-to-world "
        "combat      \n\nAll people, no matter what skill, aid in the overall\nability of the world doing the "
        "above things. The\nworld is rated on each of the four skill sets with\na percentage, shown in the color "
        "of the skill set.\nYou can view these values by moving your cursor over\nthe world and viewing the "
        "information that appears.\n\nSkilled people are a lot more valuable, overall, than\nunskilled people. "
        "New births create unskilled people.",
    .intro = {"Adjust your world's population mix.", "The world governor will handle the",
              "actual training at $5 per person."},
    .introStep = 15,
    .sliderHelp =
        "Changes the number of people trained in a particular skill.\nScientists: speeds up research                  "
        "        \nEngineers: speeds up production and repairs             \nSecurity: good at troop combat and "
        "stopping spy missions\nNavy: good at ship-to-ship or ship-to-world combat      \nUnskilled: no upkeep costs     "
        "                         \nThe world governor will be responsible for meeting your \ntraining requirements.    "
        "                              ",
    .labelFormats = {"Scientists: %3d%% (%d)", "Engineers:  %3d%% (%d)", "Security:   %3d%% (%d)",
                     "Navy:       %3d%% (%d)", "Unskilled:  %3d%% (%d)"},
    .valueFormat = "%d%%",
    .row = {.lockWidth = 0, .plusX = 0, .minusX = 13, .valueX = 26, .stepWidth = 10, .valueWidth = 27},
    .plusHelp = "Allows you to increment the skill setting by one percent.",
    .minusHelp = "Allows you to decrement the skill setting by one percent.",
    .valueDigits = 3,
    .rebalance = RebalanceTraining,
    .inputDone = TrainingInputDone,
    .applyLabel = "Train Now!",
    .applyHelp = "Trains the world's population to the slider selections.",
    .apply = ApplyTraining,
};

std::unique_ptr<TrainingPopup> gPopup;

// The cast is unchecked: it relies on a world's commander being a WorldGovernor. A null world
// gives null.
WorldGovernor* GovernorOf(World* world) {
    return world ? static_cast<WorldGovernor*>(world->commander.get()) : nullptr;
}

}  // namespace

TrainingPopup::TrainingPopup(int32_t pageId) : SkillMixPopup(pageId, TrainingMix, Look) {}

bool TrainingPopup::FocusIsSibling() const { return HumanFocusShip() != nullptr; }

bool TrainingPopup::FocusIsOwn() const { return HumanFocusWorld() != nullptr; }

bool TrainingPopup::TakeUnit() {
    world = HumanFocusWorld();
    governor = GovernorOf(world);
    if (!world || !governor) return false;
    if (mix.reload) {
        mix.reload = 0;
        // Five zeros mean the governor holds no mix yet, so WorldApplyTrainingMix runs before the
        // percentages are copied into the edit.
        bool anySet = false;
        for (const int32_t p : governor->trainingPercent) anySet = anySet || p != 0;
        if (!anySet) WorldApplyTrainingMix(world);
        mix.total = Percent;
        for (int32_t k = 0; k < MixSkills; ++k) mix.values[k] = governor->trainingPercent[k];
    }
    people = world->PopulationCount();
    if (people < 1) people = 1;
    return true;
}

// For 250 people at 15 percent the product is 3750, which gives 37 with a remainder of 50, shown
// as 38.
int32_t TrainingPopup::Share(int32_t value) const { return RoundedShare(people * value, 100, 49); }

bool TrainingPopup::Unchanged() const {
    // Reads governor without a null test, so it may be called only after TakeUnit has returned
    // true.
    for (int32_t k = 0; k < MixSkills; ++k)
        if (mix.values[k] != governor->trainingPercent[k]) return false;
    return true;
}

TrainingPopup* TrainingPopupInit(int32_t pageId) {
    // The popup is made on the first call; later calls return the same one and ignore pageId.
    if (!gPopup) gPopup = std::make_unique<TrainingPopup>(pageId);
    return gPopup.get();
}

void RebalanceTraining(int32_t skill) {
    if (HumanFocusWorld()) RebalanceMix(TrainingMix, skill);
}

void TrainingInputDone(const char* text) {
    if (!HumanFocusWorld()) return;
    TypedMixValue(TrainingMix, text, Percent);
    // The value button does not redraw when clicked, so the new number is shown from here. Redraw
    // does nothing while the page is hidden.
    if (gPopup) gPopup->Redraw();
}

int32_t ApplyTraining() {
    World* const world = HumanFocusWorld();
    WorldGovernor* const governor = GovernorOf(world);
    if (!governor) return 0;
    // The percentages must be stored before WorldApplyTrainingMix is called for the world. The
    // narrowing to a byte holds because a percentage is at most 100.
    for (int32_t k = 0; k < MixSkills; ++k)
        governor->trainingPercent[k] = static_cast<uint8_t>(TrainingMix.values[k]);
    WorldApplyTrainingMix(world);
    // The next draw reads the mix back from the governor. Returning 1 lets the apply button close
    // the popup.
    TrainingMix.reload = 1;
    return 1;
}
