/*
 * Lets the player set the crew mix that the focused starship asks for when it docks. The general
 * skill mix page does the drawing and slider work, steered by a table of texts, measures and
 * callbacks, while the code here supplies the starship side. Values are loaded from the ship into
 * a shared edit copy, changed there by the sliders and typed input, and written back only when
 * applied.
 */
#include "screens/popups/crew_mix_popup.h"

#include <memory>

#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "players/focus_unit.h"
#include "ui/page_ids.h"

SkillMix CrewEdit;
uint32_t CrewLastFocus = 0;

namespace {

const SkillMixLook Look = {
    .siblingPageId = TrainingPageId,
    .help = "This popup allows you to adjust the crew mix you want on the starship.\nEach time the starship docks at "
        "one of your worlds, this crew mix will\nbe requested from the world below. The world will train the "
        "necessary\npersonnel if it does not have them on hand. Note that skilled crew have\na yearly upkeep "
        "cost that can add up quickly, so adjust carefully.\n\nThe crew mix can determine how effective the "
        "starship is in combat,\nhow fast it can repair damaged components, how quickly it can scan\nplanets and "
        "how well it can repel assault pod troops. These ratings\nare shown on the main view when you hold the "
        "cursor over the starship.\nThey appear as a percentage in the color of their skill:\nScientists "
        "(white), Engineers (brown), Security (green), Navy (cyan)\nand Unskilled (yellow). The percentages "
        "should be seen as something\nto compare against other units. The higher the values the better.",
    .intro = {"Adjust sliders to set your crew", "mix. This will be requested from",
              "the world below whenever docked."},
    .introStep = 16,
    .sliderHelp =
        "Sets the number of crew in this skill.                \nScientists: locates more secrets during planet "
        "surveys\nEngineers: speeds up repairs                          \nSecurity: good at stopping assault pods      "
        "         \nNavy: increases combat rating (ability to fire first) \nUnskilled: no upkeep costs                  "
        "          ",
    .labelFormats = {"Scientists:  %3d (%d%%)", "Engineers:  %3d (%d%%)", "Security:   %3d (%d%%)",
                     "Navy:       %3d (%d%%)", "Unskilled:  %3d (%d%%)"},
    .valueFormat = "%d",
    .row = {.lockWidth = 55, .plusX = -2, .minusX = 16, .valueX = 34, .stepWidth = 13, .valueWidth = 24},
    .plusHelp = "Allows you to increment the skill setting by one crewmember.",
    .minusHelp = "Allows you to decrement the skill setting by one crewmember.",
    .valueDigits = 2,
    .rebalance = RebalanceCrew,
    .inputDone = CrewInputDone,
    .applyLabel = "Use these settings when docking!",
    .applyHelp =
        "Will request the crew mix shown by the slider selections\nwhenever the starship docks over one of its "
        "worlds.",
    .apply = ApplyCrewMix,
};

std::unique_ptr<CrewMixPopup> gPopup;

}  // namespace

CrewMixPopup::CrewMixPopup(int32_t pageId) : SkillMixPopup(pageId, CrewEdit, Look) { CrewMixPopup::Reset(); }

void CrewMixPopup::Reset() {
    SkillMixPopup::Reset();
    // Forgetting the last ship makes the next TakeUnit load the mix afresh, even for the same
    // starship.
    CrewLastFocus = 0;
}

bool CrewMixPopup::FocusIsSibling() const { return HumanFocusWorld() != nullptr; }

bool CrewMixPopup::FocusIsOwn() const { return HumanFocusShip() != nullptr; }

// Has to succeed before Unchanged is called, as that reads the ship pointer set here. Without a
// focused starship the pointer is null and the answer false.
bool CrewMixPopup::TakeUnit() {
    ship = HumanFocusShip();
    if (!ship) return false;
    if (ship->serial != CrewLastFocus) {
        CrewLastFocus = ship->serial;
        mix.reload = 1;
    }
    // Loading only on request keeps unsaved slider changes alive from one call to the next; a new
    // focus ship or a set reload flag replaces them.
    if (mix.reload) {
        mix.reload = 0;
        mix.total = static_cast<int16_t>(ship->crewCapacity);
        for (int32_t k = 0; k < MixSkills; ++k) mix.values[k] = ship->crewMix[k];
    }
    return true;
}

// Hands over half the total as the rounding term. For 7 crew out of 40 the arguments are 700, 40
// and 20.
int32_t CrewMixPopup::Share(int32_t value) const { return RoundedShare(value * 100, mix.total, mix.total / 2); }

bool CrewMixPopup::Unchanged() const {
    for (int32_t k = 0; k < MixSkills; ++k)
        if (mix.values[k] != ship->crewMix[k]) return false;
    return true;
}

CrewMixPopup* CrewMixPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<CrewMixPopup>(pageId);
    return gPopup.get();
}

void RebalanceCrew(int32_t skill) {
    // The callbacks look up the focus for themselves, because it may no longer be a starship when
    // they run.
    if (HumanFocusShip()) RebalanceMix(CrewEdit, skill);
}

void CrewInputDone(const char* text) {
    if (!HumanFocusShip()) return;
    // The ship's whole crew, as loaded into total, is passed as the limit for the typed number.
    TypedMixValue(CrewEdit, text, CrewEdit.total);
    if (gPopup) gPopup->Redraw();
}

int32_t ApplyCrewMix() {
    Starship* const ship = HumanFocusShip();
    if (!ship) return 0;
    for (int32_t k = 0; k < MixSkills; ++k) {
        const int32_t count = CrewEdit.values[k];
        // The ship keeps each count in a single byte. Without the limits a count of 300 would wrap
        // to 44; with them it becomes 255.
        ship->crewMix[k] = static_cast<uint8_t>(count < 0 ? 0 : (count > 255 ? 255 : count));
    }
    const SpaceObject* const beneath = GetPlanetBeneath(ship);
    // Over a world of the same owner the new mix is acted on at once. Anywhere else it is only
    // stored on the ship.
    if (beneath && beneath->kindFlags == KindWorld && beneath->owner == ship->owner) StarshipRedistributeCrew(ship);
    return 1;
}
