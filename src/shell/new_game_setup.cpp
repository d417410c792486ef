#include "shell/new_game_setup.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/rl_sprite.h"
#include "technology/tech_ages.h"
#include "ui/button_handler.h"

const char* const WeaponFamilyNames[WeaponFamilies] = {
    "", "Beam", "Bolt", "Death Rays", "Fighter", "Gun", "Missile", "Standoff", "Torpedo", "Wave",
};
const char* const TechnologyCategoryNames[TechnologyCategories] = {"", "Armor", "Computer", "Drive", "Shields"};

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

struct AgeRange {
    int32_t first;
    int32_t last;
};
constexpr AgeRange AgeRanges[AgesChoices] = {
    {0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2},
};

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

std::unique_ptr<ChoiceButtonHandler> gStarsChoice;
std::unique_ptr<ChoiceButtonHandler> gAgesChoice;
std::unique_ptr<ChoiceButtonHandler> gCivilizationsChoice;
std::string gAgeLabels[AgesChoices];
const char* gAgeLabelTexts[AgesChoices] = {};

AgeRange CurrentAgeRange() {
    const int32_t index = ChoiceIndex(gAgesChoice.get());
    return index >= 0 && index < AgesChoices ? AgeRanges[index] : AgeRanges[0];
}

}  // namespace

void NewGameSetupInit() {
    const size_t pixels = static_cast<size_t>(ScreenWidth) * static_cast<size_t>(ScreenHeight);
    if (GalaxyPicture.size() != pixels) GalaxyPicture.assign(pixels, 0);
    ClipViewInitScreen(&GalaxyView, 0, 0, ScreenWidth - 1, 544, GalaxyPicture.data());

    const ArchiveHandle archive(ArchivePath);
    if (!archive.IsOpen()) FatalError("Unable to find game data file");
    NebulaSprite = archive.Load<RLSprite>("nebs");

    UpdateNewGameLabels();
}

void UpdateNewGameLabels() {
    if (gStarsChoice) return;
    gStarsChoice = std::make_unique<ChoiceButtonHandler>(StarCountChoices, StarLabels, 0, nullptr, StarsHelp);
    for (int32_t i = 0; i < AgesChoices; ++i) {
        char label[64];
        const AgeRange range = AgeRanges[i];
        if (range.first == range.last) std::snprintf(label, sizeof label, "%s age only", AgeName(range.first, 0));
        else std::snprintf(label, sizeof label, "%s to %s ages", AgeName(range.first, 0), AgeName(range.last, 0));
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

int32_t ChoiceIndex(const ChoiceButtonHandler* choice) { return choice ? choice->current : 0; }

void SetChoiceIndex(ChoiceButtonHandler* choice, int32_t index) {
    if (choice) choice->current = index;
}

int32_t StartingAge() { return CurrentAgeRange().first; }
int32_t LastAge() { return CurrentAgeRange().last; }
