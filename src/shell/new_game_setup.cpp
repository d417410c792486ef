/*
 * Keeps the choices that shape a new game and runs the buttons that change them. NewGameSetupInit
 * prepares the galaxy picture and creates the three choice handlers once. A click on a head-start
 * button changes its global value, and the matching Refresh function then derives label and colour
 * from that value. The ages choice is a position in a table, which StartingAge and LastAge
 * translate into ages. The start button generates the game from these globals and then records
 * them for a later cancel.
 */
#include "shell/new_game_setup.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/input_events.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/rl_sprite.h"
#include "engine/text_box.h"
#include "shell/galaxy_generation.h"
#include "shell/new_game_settings.h"
#include "shell/sound_table.h"
#include "technology/tech_ages.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

// WeaponsHeadstart indexes this table directly; entry 0 is blank because 0 means no head start,
// and the label code never prints it.
const char* const WeaponFamilyNames[WeaponFamilies] = {
    "", "Beam", "Bolt", "Death Rays", "Fighter", "Gun", "Missile", "Standoff", "Torpedo", "Wave",
};
// Indexed by TechnologyHeadstart in the same way, with 0 again meaning none.
const char* const TechnologyCategoryNames[TechnologyCategories] = {"", "Armor", "Computer", "Drive", "Shields"};

// GalaxyView is set up over this buffer's memory, so a resize must be followed by
// ClipViewInitScreen, as NewGameSetupInit does.
std::vector<uint16_t> GalaxyPicture;
ClipView GalaxyView;
RLSprite* NebulaSprite = nullptr;

uint32_t GalaxySeed = 0;
int8_t GalaxyShape = 3;
int32_t TargetStarCount = 0;
int8_t WeaponsHeadstart = 0;
int8_t TechnologyHeadstart = 0;
int8_t ComputerWeaponsHeadstart = 0;
int8_t ComputerTechnologyHeadstart = 0;
int8_t ChosenAdvantage = 0;
int8_t OpponentAdvantage = 0;

namespace {

// Both ends are inclusive, and ages count from 0 to 3.
struct AgeRange {
    int32_t first;
    int32_t last;
};
// The row number is the position of the ages button, and the labels are built from these rows, so
// a row carries its label with it. Row 0 is the full range and also serves as the fallback.
constexpr AgeRange AgeRanges[AgesChoices] = {
    {0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2},
};

// The position is what ChoiceIndex returns and the snapshot stores, not the number of stars: 75
// stars is 1.
const char* const StarLabels[StarCountChoices] = {
    "50 Star Galaxy",
    "75 Star Galaxy",
    "100 Star Galaxy",
    "150 Star Galaxy",
};
const char* const CivilizationLabels[CivilizationChoices] = {
    "Random Civilizations", "2 Civilizations", "3 Civilizations", "4 Civilizations",
    "5 Civilizations",      "6 Civilizations", "7 Civilizations", "8 Civilizations",
};

const char* const StarsHelp =
    "Chooses the number of stars in the galaxy: 50, 75, 100 or 150.\nLeft and right click to cycle through all "
    "the choices.";
const char* const AgesHelp =
    "Displays the technology ages, which can be: Atomic, Fusion, Anti-matter or\nSingularity. Left and right click "
    "to cycle through all the choices.\n\nYou can also choose to limit your games to certain ages or range of "
    "ages.\n\nChoosing a starting age greater than Atomic allows you to side step the\nrequirements to reaching "
    "that age. Used in conjunction with the Advantages\nbelow, you can start a game with more discoveries than "
    "normal. Note that you\nwill still need to meet the requirements for the next age (if there is one).\n\n"
    "Starting at too high an age can unbalance the game as you and your opponents\nmay have a large disparity in "
    "technologies (of course, this can be fun).";
const char* const CivilizationsHelp =
    "Chooses the number of space-faring Civilizations (including yourself) in the game.\nLeft and right click to "
    "cycle through all the choices.\n\nAll other space-faring civilizations will be played by the computer. Don't "
    "confuse the\npirates and sentries guarding the artifacts for space-faring civilizations. Space-faring\n"
    "civilizations have the same goal as you, to unify the galaxy under their leadership.";

// Empty until UpdateNewGameLabels runs, so the getters return null before that.
std::unique_ptr<ChoiceButtonHandler> gStarsChoice;
std::unique_ptr<ChoiceButtonHandler> gAgesChoice;
std::unique_ptr<ChoiceButtonHandler> gCivilizationsChoice;
// These strings own the characters that gAgeLabelTexts points to, so they must not change once the
// handler has been given the pointers.
std::string gAgeLabels[AgesChoices];
const char* gAgeLabelTexts[AgesChoices] = {};

const char* const StartHelp =
    "Starts a new game using the settings you've\nselected from this and the Game Options screens.";
const char* const WeaponsHeadstartHelp =
    "Allows you to have a head start in one of the weapon families.\nLeft and right click to cycle through all the "
    "choices.\nAll the weapons of that family, up to and including the game's\nstarting age weapons will have been "
    "discovered.";
const char* const TechnologyHeadstartHelp =
    "Allows you to have a head start in one of the non-weapon\ncategories (Armor, Computers, Drives, Shields).\nLeft "
    "and right click to cycle through all the choices.\nAll the technologies in the category, up to and including\n"
    "the game's starting age technologies will have been discovered.";
const char* const ComputerWeaponsHeadstartHelp =
    "Allows each computer opponent to have a head start in\none of the weapon families (randomly chosen).\nAll the "
    "weapons of that family, up to and including the\ngame's starting age weapons will have been discovered.";
const char* const ComputerTechnologyHeadstartHelp =
    "Allows each computer opponent to have a head start in\none of the non-weapon categories (randomly chosen). "
    "All\nthe technologies in the category, up to and including the\ngame's starting age technologies will have "
    "been discovered.";

StartNewGameHandler gStartHandler;
// The longest text, "Death Rays Weapons Headstart", has 28 characters and fits; snprintf would cut
// a longer one.
char gWeaponsLabel[48];
char gTechnologyLabel[48];

// The handlers hold no state; each event operation does the work.
template <uint32_t (*Event)(Button*, uint32_t)>
class HeadstartHandler : public ButtonHandler {
public:
    // The event function is part of the type, so each setting gets its own handler class, and the
    // one static instance in its Refresh function can serve any button.
    uint32_t OnEvent(Button* button, uint32_t type) override { return Event(button, type); }
};

// Sets the handler as well as the look, so a single Refresh call is enough to turn a plain button
// into a head-start button. A setting that is on shows in yellow.
void SetHeadstartLabel(Button* button, ButtonHandler* handler, int8_t value, const char* label) {
    button->handler = handler;
    button->labels[0].text = label;
    const uint32_t colour = value != 0 ? UiColours[Yellow] : 0;
    button->colours[0] = colour;
    button->colours[1] = colour;
}

// Left click forward, right click back, both wrapping over count values; Shift+click only helps.
uint32_t CycleHeadstart(int8_t& value, int32_t count, uint32_t type, const char* help) {
    // With a count of 5, a left click takes 4 to 0 and a right click takes 0 to 4. The result is 1
    // only when the value changed, which tells the caller to redraw the label. Shift is tested for
    // the left button only, so Shift with a right click still steps back.
    if (type == EventLeftClick) {
        if (IsShiftDown()) {
            ShowHelpText(help);
            return 0;
        }
        value = static_cast<int8_t>(value + 1 >= count ? 0 : value + 1);
    } else if (type == EventRightClick) {
        value = static_cast<int8_t>(value - 1 < 0 ? count - 1 : value - 1);
    } else {
        return 0;
    }
    PlayGameSound(SoundClick);
    return 1;
}

uint32_t ToggleHeadstart(int8_t& value, uint32_t type, const char* help) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText(help);
        return 0;
    }
    // Anything at or below 0 becomes 1, and any positive value becomes 0.
    value = value <= 0 ? 1 : 0;
    PlayGameSound(SoundClick);
    return 1;
}

AgeRange CurrentAgeRange() {
    const int32_t index = ChoiceIndex(gAgesChoice.get());
    // The position can come from SetChoiceIndex, which does not check it, so a value outside the
    // table falls back to the full range.
    return index >= 0 && index < AgesChoices ? AgeRanges[index] : AgeRanges[0];
}

}  // namespace

void NewGameSetupInit() {
    const size_t pixels = static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight);
    // The picture is cleared only when the screen size differs; a repeated call at the same size
    // keeps its pixels.
    if (GalaxyPicture.size() != pixels) GalaxyPicture.assign(pixels, 0);
    ClipViewInitScreen(&GalaxyView, 0, 0, ScreenWidth - 1, 544, GalaxyPicture.data());

    const ArchiveHandle archive(ArchivePath);
    if (!archive.IsOpen()) FatalError("Unable to find game data file");
    NebulaSprite = archive.Load<RLSprite>("nebs");

    UpdateNewGameLabels();
}

void UpdateNewGameLabels() {
    // A second call changes nothing, so the player's choices stay and the pointers given out by
    // the getters remain valid.
    if (gStarsChoice) return;
    gStarsChoice = std::make_unique<ChoiceButtonHandler>(StarCountChoices, StarLabels, 0, nullptr, StarsHelp);
    for (int32_t i = 0; i < AgesChoices; ++i) {
        char label[64];
        const AgeRange range = AgeRanges[i];
        // A row such as {2, 2} gets the "age only" form, and {0, 1} the "to" form.
        if (range.first == range.last) std::snprintf(label, sizeof label, "%s age only", AgeName(range.first, 0));
        else std::snprintf(label, sizeof label, "%s to %s ages", AgeName(range.first, 0), AgeName(range.last, 0));
        // The text is copied out of the local buffer first, because the pointer taken on the next
        // line must outlive this loop.
        gAgeLabels[i] = label;
        gAgeLabelTexts[i] = gAgeLabels[i].c_str();
    }
    gAgesChoice = std::make_unique<ChoiceButtonHandler>(AgesChoices, gAgeLabelTexts, 0, nullptr, AgesHelp);
    gCivilizationsChoice =
        std::make_unique<ChoiceButtonHandler>(CivilizationChoices, CivilizationLabels, 0, nullptr, CivilizationsHelp);
}

ChoiceButtonHandler* GetStarCountChoice() { return gStarsChoice.get(); }
ChoiceButtonHandler* GetAgesChoice() { return gAgesChoice.get(); }
ChoiceButtonHandler* GetCivilizationsChoice() { return gCivilizationsChoice.get(); }

// A missing handler reads as position 0, which for ages means the full range.
int32_t ChoiceIndex(const ChoiceButtonHandler* choice) { return choice ? choice->current : 0; }

void SetChoiceIndex(ChoiceButtonHandler* choice, int32_t index) {
    if (choice) choice->current = index;
}

// Position 9, the row {1, 2}, gives a starting age of 1 and a last age of 2.
int32_t StartingAge() { return CurrentAgeRange().first; }
int32_t LastAge() { return CurrentAgeRange().last; }

uint32_t StartNewGameHandler::OnEvent(Button* button, uint32_t type) { return StartNewGameEvent(button, type); }
uint32_t StartNewGameHandler::Refresh(Button* button) { return StartNewGameRefresh(button); }

uint32_t StartNewGameRefresh(Button* button) {
    button->labels[0].text = "Start a New Game!";
    button->colours[0] = UiColours[Aqua];
    return 1;
}

// Returns 0 on every path, even after a game was started, so the result does not tell the caller
// that one began.
uint32_t StartNewGameEvent(Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText(StartHelp);
        return 0;
    }
    PlayGameSound(SoundTick);
    // On screen for the whole generation, which holds the frame.
    InfoMessage("Generating the galaxy...");
    SetTextBoxText(nullptr, nullptr);
    TextBoxTimeout = 1;
    Present();
    NewGame();
    // Taken after generation, so a later cancel goes back to the settings this game was started
    // with and not to those of an earlier record.
    SnapshotSetupSettings();
    ShowPage(ConsolePageId, -1);
    return 0;
}

void AttachStartNewGameButton(Button* button) {
    button->handler = &gStartHandler;
    // Refreshing at once gives the button its text and colour before any event reaches it.
    gStartHandler.Refresh(button);
}

void RefreshWeaponsHeadstart(Button* button) {
    // Static because the button keeps a plain pointer to the handler after this function returns.
    static HeadstartHandler<WeaponsHeadstartEvent> handler;
    const char* label = "No Weapons Headstart";
    // The range test protects the name table: 0 or a value outside it keeps the default text.
    if (WeaponsHeadstart > 0 && WeaponsHeadstart < WeaponFamilies) {
        std::snprintf(gWeaponsLabel, sizeof gWeaponsLabel, "%s Weapons Headstart", WeaponFamilyNames[WeaponsHeadstart]);
        label = gWeaponsLabel;
    }
    SetHeadstartLabel(button, &handler, WeaponsHeadstart, label);
}

void RefreshTechnologyHeadstart(Button* button) {
    static HeadstartHandler<TechnologyHeadstartEvent> handler;
    const char* label = "No Non-Weapons Headstart";
    // The same guard for the shorter category table.
    if (TechnologyHeadstart > 0 && TechnologyHeadstart < TechnologyCategories) {
        std::snprintf(gTechnologyLabel, sizeof gTechnologyLabel, "%s Technology Headstart",
                      TechnologyCategoryNames[TechnologyHeadstart]);
        label = gTechnologyLabel;
    }
    SetHeadstartLabel(button, &handler, TechnologyHeadstart, label);
}

void RefreshComputerWeaponsHeadstart(Button* button) {
    static HeadstartHandler<ComputerWeaponsHeadstartEvent> handler;
    // This setting is only on or off, so the label names no family, unlike the player's own.
    SetHeadstartLabel(button, &handler, ComputerWeaponsHeadstart,
                      ComputerWeaponsHeadstart ? "Weapons Headstart" : "No Weapons Headstart");
}

void RefreshComputerTechnologyHeadstart(Button* button) {
    static HeadstartHandler<ComputerTechnologyHeadstartEvent> handler;
    SetHeadstartLabel(button, &handler, ComputerTechnologyHeadstart,
                      ComputerTechnologyHeadstart ? "Non-Weapons Headstart" : "No Non-Weapons Headstart");
}

uint32_t WeaponsHeadstartEvent(Button* button, uint32_t type) {
    // Help clicks and other events stop here, before the label is rebuilt.
    if (!CycleHeadstart(WeaponsHeadstart, WeaponFamilies, type, WeaponsHeadstartHelp)) return 0;
    RefreshWeaponsHeadstart(button);
    return 1;
}

uint32_t TechnologyHeadstartEvent(Button* button, uint32_t type) {
    if (!CycleHeadstart(TechnologyHeadstart, TechnologyCategories, type, TechnologyHeadstartHelp)) return 0;
    RefreshTechnologyHeadstart(button);
    return 1;
}

uint32_t ComputerWeaponsHeadstartEvent(Button* button, uint32_t type) {
    // Only a left click without Shift passes; a right click does nothing here, while it steps back
    // on the player's own head starts.
    if (!ToggleHeadstart(ComputerWeaponsHeadstart, type, ComputerWeaponsHeadstartHelp)) return 0;
    RefreshComputerWeaponsHeadstart(button);
    return 1;
}

uint32_t ComputerTechnologyHeadstartEvent(Button* button, uint32_t type) {
    if (!ToggleHeadstart(ComputerTechnologyHeadstart, type, ComputerTechnologyHeadstartHelp)) return 0;
    // Must follow the toggle, since the label and colour are read from the new value.
    RefreshComputerTechnologyHeadstart(button);
    return 1;
}
