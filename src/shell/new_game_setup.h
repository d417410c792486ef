// New-game set-up: the choices that shape the next galaxy (stars, technology ages, number of
// civilizations, galaxy look), the headstarts and advantages, the galaxy picture with its drawing
// view, and the derived first and last technology age. The New Game page edits them, galaxy
// generation reads them, the settings file and saved games keep them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/clip_view.h"
#include "ui/button_handler.h"

class ChoiceButtonHandler;
struct Button;
struct RLSprite;

constexpr int32_t StarCountChoices = 4;
constexpr int32_t AgesChoices = 10;
constexpr int32_t CivilizationChoices = 8;
constexpr int32_t GalaxyShapes = 5;     // 0 spiral, 1 ring, 2 elliptical, 3 clustered, 4 random
constexpr int32_t WeaponFamilies = 10;  // 0 none, then the families
constexpr int32_t TechnologyCategories = 5;
constexpr int32_t Advantages = 6;  // 0 none, combat, research, production, starship, spy

extern const char* const WeaponFamilyNames[WeaponFamilies];
extern const char* const TechnologyCategoryNames[TechnologyCategories];

// The picture galaxy generation draws into (the size of the frame) and the view over it.
extern std::vector<uint16_t> GalaxyPicture;
extern ClipView GalaxyView;
extern RLSprite* NebulaSprite;

extern uint32_t GalaxySeed;
extern int8_t GalaxyShape;
extern int32_t TargetStarCount;
extern int8_t WeaponsHeadstart;          // 0..9
extern int8_t TechnologyHeadstart;       // 0..4
extern int8_t ComputerWeaponsHeadstart;  // 0 / 1
extern int8_t ComputerTechnologyHeadstart;
extern int8_t ChosenAdvantage;    // 0..5
extern int8_t OpponentAdvantage;  // 0 / 1

// The first frame's set-up: galaxy picture and view, the "nebs" picture, the choice handlers.
void NewGameSetupInit();
// Makes the three choice handlers and the age labels once; later calls keep them.
void UpdateNewGameLabels();
// Null before UpdateNewGameLabels ran. The chosen value is the handler's current index.
ChoiceButtonHandler* GetStarCountChoice();
ChoiceButtonHandler* GetAgesChoice();
ChoiceButtonHandler* GetCivilizationsChoice();
// The choice's current index, 0 while its handler does not exist.
int32_t ChoiceIndex(const ChoiceButtonHandler* choice);
void SetChoiceIndex(ChoiceButtonHandler* choice, int32_t index);

// From the ages choice: 0..3; an index outside the table counts as "Atomic to Singularity".
int32_t StartingAge();
int32_t LastAge();

// The "Start a New Game!" button: a click (not Shift) generates the galaxy and the players from
// the set-up and shows the main screen.
class StartNewGameHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button* button) override;
};
uint32_t StartNewGameEvent(Button* button, uint32_t type);
// Label "Start a New Game!" in aqua; always 1.
uint32_t StartNewGameRefresh(Button* button);
// Gives the button the start handler and its label.
void AttachStartNewGameButton(Button* button);

// The four headstart buttons: each gives the button its handler and sets the label and the first
// two colours (yellow while a headstart is chosen) from the current value.
void RefreshWeaponsHeadstart(Button* button);
void RefreshTechnologyHeadstart(Button* button);
void RefreshComputerWeaponsHeadstart(Button* button);
void RefreshComputerTechnologyHeadstart(Button* button);
// 1 when the value changed. The player's two cycle (left forward, right back); the computer's two
// toggle on a left click only.
uint32_t WeaponsHeadstartEvent(Button* button, uint32_t type);
uint32_t TechnologyHeadstartEvent(Button* button, uint32_t type);
uint32_t ComputerWeaponsHeadstartEvent(Button* button, uint32_t type);
uint32_t ComputerTechnologyHeadstartEvent(Button* button, uint32_t type);
