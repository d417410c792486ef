// The New Game page: every choice that shapes the next game (identity, galactic environment,
// advantages of both sides) with Make/Load Defaults, Start and Cancel. While a game is in
// progress it shows that game's settings, and changes made without starting are undone on close.
#include <cstdio>
#include <memory>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/race_names.h"
#include "galaxy/ship_icons.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/front_end_pages.h"
#include "screens/main_view_page.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/random_events.h"
#include "shell/settings_file.h"
#include "shell/shared_buttons.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

// Stays within 0 to 15. IconLabel moves it on, and it sits outside the unnamed namespace so that
// other code can read it.
uint32_t ShipAnimationFrame = 0;

namespace {

constexpr int32_t AlignCentre = 0;

const char* const PageHelp =
    "This screen allows you to view the settings for the\ncurrent game or to choose new settings for a new\ngame. "
    "Use it in concert with the Game Options screen.\n\nYou can remove the screen by: selecting the 'Cancel'\nor "
    "'Start a New Game!' buttons.\n\nIf you have a game in progress that hasn't been saved\nrecently, then the Save "
    "Game popup will appear to give\nyou the opportunity to save your game before calling\nup this screen.";

// The position of a text is the stored ShipNameCategory value, so a new order here would give
// existing choices another meaning. The label tables below work the same way.
const char* const ShipNameLabels[ShipNameCategoryLabels] = {
    "Name ships after naval ships", "Name ships after myths",       "Name ships after explorers",
    "Name ships after bugs",        "Name ships after trees",       "Name ships after birds",
    "Name ships after animals",     "Name starships after nations", "Name starships using my list",
};
const char* const GalaxyLookLabels[GalaxyShapes] = {
    "Spiral Galaxy", "Ring Galaxy", "Elliptical Galaxy", "Clustered Galaxy", "Random Galaxy Look",
};
// Indexed by a tier that counts from 0, so tier 0 reads "Skill level 1".
const char* const SkillLabels[5] = {
    "Skill level 1 (easiest)", "Skill level 2",           "Skill level 3 (intermediate)",
    "Skill level 4",           "Skill level 5 (hardest)",
};
const char* const AdvantageLabels[Advantages] = {
    "No Advantages",        "Combat Advantage",   "Research Advantage",
    "Production Advantage", "Starship Advantage", "Spy Advantage",
};

// Brings any value into 0 to count - 1. The second remainder is for negative values, as % keeps
// their sign: Wrap(-1, 5) goes from -1 to 4, and Wrap(5, 5) gives 0. A count of zero or less
// yields 0 and avoids a division by zero, which matters for lists that can be empty.
int32_t Wrap(int32_t value, int32_t count) { return count <= 0 ? 0 : ((value % count) + count) % count; }

// Read afresh for each label, so the identity buttons take on a new player colour as soon as they
// are labelled again.
uint32_t PlayerLabelColour() { return PlayerColour(1, -1); }

// One setting of the page: how a click changes it, how its button shows it, and its help.
struct Setting {
    // Gets 1 for a left click and -1 for a right click. Settings with two states ignore the step
    // and just flip.
    void (*change)(int32_t step);
    // Writes the button from the setting's current value. It runs when the page is built, after a
    // change and, for some settings, on every refresh, so it has to work without a click before
    // it.
    void (*label)(Button* button);
    const char* help;
    bool backwards = true;          // a right click steps back
    bool soundBeforeShift = false;  // the click sounds even for help
    bool rightRelabels = true;      // false: the next refresh shows a right click's change
    bool refreshRelabels = false;   // the refresh relabels and always reports a change
};

// Turns clicks on one button into steps of its setting. It returns 1 only where it has just
// rewritten the label, and 0 for help, for an unavailable button and for a right click whose label
// is left to Refresh.
class SettingHandler : public ButtonHandler {
public:
    explicit SettingHandler(const Setting& s) : setting(s) {}
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type == EventLeftClick) {
            // The sound plays either here or after the two tests below, so an accepted click
            // sounds once. Played here, it is also heard for help and for an unavailable button.
            if (setting.soundBeforeShift) PlayGameSound(SoundClick);
            // Tested before availability, so a greyed button can still explain itself.
            if (IsShiftDown()) {
                ShowHelpText(setting.help);
                return 0;
            }
            if (IsButtonUnavailable(button)) return 0;
            if (!setting.soundBeforeShift) PlayGameSound(SoundClick);
            setting.change(1);
            setting.label(button);
            return 1;
        }
        // Shift is not looked at here: a right click with Shift held steps back like any other.
        if (type != EventRightClick || !setting.backwards || IsButtonUnavailable(button)) return 0;
        PlayGameSound(SoundClick);
        setting.change(-1);
        // The value has changed already; only the label waits for the next Refresh.
        if (!setting.rightRelabels) return 0;
        setting.label(button);
        return 1;
    }
    // Reports a change even if the text came out the same. The turning starship needs that, as its
    // text stays put while the frame moves on.
    uint32_t Refresh(Button* button) override {
        if (!setting.refreshRelabels) return 0;
        setting.label(button);
        return 1;
    }
    // Held by value, because the handlers below are built from temporaries that are gone once the
    // constructor returns.
    Setting setting;
};

void TextLabel(Button* button, const char* text, uint32_t colour) {
    button->labels[0].text = text;
    button->colours[0] = colour;
}

// Face and race name.
void FaceLabel(Button* button) {
    // With a sprite, labels[0] holds the picture and labels[1] the race name. Without one the
    // button falls back to plain text and both labels carry the name.
    button->labelKind = GetFaceSprite(FaceChoice) ? LabelSpriteText : LabelText;
    button->labels[0].sprite = GetFaceSprite(FaceChoice);
    if (button->labelKind == LabelText) button->labels[0].text = GetRaceName(FaceChoice, 1);
    button->labels[1].text = GetRaceName(FaceChoice, 1);
    button->colours[0] = button->colours[1] = PlayerLabelColour();
    button->colours[2] = 190;
}
// FaceChoice + step may reach -1 or FaceChoices; Wrap turns these into the last and the first face
// before the value is narrowed.
void FaceChange(int32_t step) { FaceChoice = static_cast<int16_t>(Wrap(FaceChoice + step, FaceChoices)); }

// Static storage, so the text is still there after IconLabel returns and a button can go on
// pointing at it.
char gIconLabel[40];
void IconLabel(Button* button) {
    // The turning starship: one step on every other frame.
    if (GetFrameCount() & 1) ShipAnimationFrame = (ShipAnimationFrame + 1) & 15;
    // The choice counts from 0 and the text from 1, so choice 0 reads "Starship Icons 1".
    std::snprintf(gIconLabel, sizeof gIconLabel, "Starship Icons %d", ShipIconChoice + 1);
    TextLabel(button, gIconLabel, PlayerLabelColour());
}
// The number of icon sets is asked for at each step instead of being fixed; should it be 0, the
// choice becomes 0.
void IconChange(int32_t step) {
    ShipIconChoice = static_cast<int16_t>(Wrap(ShipIconChoice + step, ShipIconSetCount()));
}

// The text is fixed; the colour it is drawn in is what shows the choice.
void ColourLabel(Button* button) { TextLabel(button, "Player Color", PlayerLabelColour()); }
// Passes a direction, 1 for forward and 0 for back, instead of the signed step.
void ColourChange(int32_t step) { CyclePlayerColour(step > 0 ? 1 : 0); }

// Wrap guards the table even if the stored category lies outside it.
void NamesLabel(Button* button) {
    TextLabel(button, ShipNameLabels[Wrap(ShipNameCategory, ShipNameCategoryLabels)], PlayerLabelColour());
}
void NamesChange(int32_t step) {
    ShipNameCategory = static_cast<int16_t>(Wrap(ShipNameCategory + step, ShipNameCategoryLabels));
}

// Looks up in two stages: the choice is a position in AllowedSpeakerStyles, and the entry there is
// the index of the name. With allowed styles 0, 2 and 5, a choice of 4 wraps to position 1 and
// shows the name of style 2. An empty list shows the name of style 0.
void StyleLabel(Button* button) {
    const int32_t count = static_cast<int32_t>(AllowedSpeakerStyles.size());
    const int32_t style = count > 0 ? AllowedSpeakerStyles[static_cast<size_t>(Wrap(SpeakingStyleChoice, count))] : 0;
    TextLabel(button, SpeakerStyleNames[Wrap(style, SpeakerStyleCount)], PlayerLabelColour());
}
// Wraps by the present length of the list, so a choice left beyond the end of a shortened list
// comes back into range on the next click. With an empty list it becomes 0.
void StyleChange(int32_t step) {
    SpeakingStyleChoice =
        static_cast<int8_t>(Wrap(SpeakingStyleChoice + step, static_cast<int32_t>(AllowedSpeakerStyles.size())));
}

void SkillLabel(Button* button) { TextLabel(button, SkillLabels[Wrap(ComputerSkillTier(1), 5)], 0); }
// Reads the tier of player 1 and writes through SetComputerSkill, so no copy of the tier is kept
// here. From tier 4, a step forward leads to tier 0.
void SkillChange(int32_t step) { SetComputerSkill(Wrap(ComputerSkillTier(1) + step, 5)); }

void LookLabel(Button* button) { TextLabel(button, GalaxyLookLabels[Wrap(GalaxyShape, GalaxyShapes)], 0); }
void LookChange(int32_t step) { GalaxyShape = static_cast<int8_t>(Wrap(GalaxyShape + step, GalaxyShapes)); }

// Red marks the artifact as switched off.
void KillersLabel(Button* button) {
    if (PlanetKillersAllowed) TextLabel(button, "Planet Killers", 0);
    else TextLabel(button, "No Planet Killers", UiColours[Red]);
}
void KillersChange(int32_t) { PlanetKillersAllowed = PlanetKillersAllowed ? 0 : 1; }

// Go by the label, not by the variable's name: the value 1 shows the less-challenging pirates and
// other values show the challenging ones.
void PiratesLabel(Button* button) {
    TextLabel(button, ChallengingPirates == 1 ? "Less-challenging Pirates" : "Challenging Pirates", 0);
}
void PiratesChange(int32_t) { ChallengingPirates = ChallengingPirates == 1 ? 0 : 1; }

// RandomEventsEnabled serves both ways: called with -99 it is used to read the setting, and with 0
// or 1 to set it.
void EventsLabel(Button* button) {
    TextLabel(button, RandomEventsEnabled(-99) ? "Random Events" : "No Random Events", UiColours[White]);
}
// The inner call reads the present state first, and the outer one then stores its opposite.
void EventsChange(int32_t) { RandomEventsEnabled(RandomEventsEnabled(-99) ? 0 : 1); }

void JumpLabel(Button* button) {
    TextLabel(button, ExcludeJumpTechs == 1 ? "Exclude Jump Techs" : "Include Jump Techs", UiColours[White]);
}
// A value other than 1 counts as "include", as in the label, so the first click on it gives 1.
void JumpChange(int32_t) { ExcludeJumpTechs = ExcludeJumpTechs == 1 ? 0 : 1; }

// Yellow sets a real advantage apart from entry 0, "No Advantages". OpponentLabel uses the same
// colours.
void AdvantageLabel(Button* button) {
    TextLabel(button, AdvantageLabels[Wrap(ChosenAdvantage, Advantages)], ChosenAdvantage ? UiColours[Yellow] : 0);
}
void AdvantageChange(int32_t step) { ChosenAdvantage = static_cast<int8_t>(Wrap(ChosenAdvantage + step, Advantages)); }

void OpponentLabel(Button* button) {
    if (OpponentAdvantage == 1) TextLabel(button, "Random Advantage", UiColours[Yellow]);
    else TextLabel(button, "No Advantages", 0);
}
void OpponentChange(int32_t) { OpponentAdvantage = OpponentAdvantage == 1 ? 0 : 1; }

// The flags after the help text go by position: backwards, soundBeforeShift, rightRelabels,
// refreshRelabels. Here a right click steps back but leaves the new face to the next refresh.
// Flags left out keep their defaults from Setting.
SettingHandler gFace({FaceChange, FaceLabel,
                      "Displays the face icons you can be represented by.\nLeft and right click to cycle through all "
                      "the icons.\nThe names shown can be changed from the Game Options\npopup. This should be done "
                      "before starting a new game.",
                      true, false, false, true});
// The refresh flag is what keeps the starship turning, since IconLabel moves the frame on.
SettingHandler gIcon({IconChange, IconLabel,
                      "Displays the starship icons you can be represented by.\nLeft and right click to cycle through "
                      "all the icons.",
                      true, false, true, true});
// A click relabels this button only. The face, icon, name and style buttons take up the new colour
// through their own refresh.
SettingHandler gColour({ColourChange, ColourLabel,
                        "Cycles through the colors you can be represented by.\nLeft and right click to cycle through "
                        "all the colors.\n"});
SettingHandler gNames({NamesChange, NamesLabel,
                       "Cycles through the starship name categories that can be used when assigning\nnames to your "
                       "starships. You'll always have the option to override a name.\nLeft and right click to cycle "
                       "through all the categories.",
                       true, false, true, true});
// The refresh also picks up changes to the list of allowed styles made while the page is shown.
SettingHandler gStyle({StyleChange, StyleLabel,
                       "Cycles through the speaking styles you can be represented by.\nLeft and right click to cycle "
                       "through all the styles.\nSpeaking styles are used during dialogs with others. You may\nexclude "
                       "certain speaking styles from the Game Options screen.",
                       true, false, true, true});
SettingHandler gSkill(
    {SkillChange, SkillLabel,
     "Displays the skill at which computer players will play the game. Left and right click\nto cycle through all the "
     "settings. This may be from level 1 (easy) to level 5 (hard).\n\nAt levels 1 and 2, the computer opponents are "
     "less aggressive and are less likely to\nattack you. You will start with more money than the computer players "
     "and have a larger\nhome world. Level 1, the easiest level, requires that the computer opponents scan\nmore "
     "planets than you to reach 100% wisdom.\n\nAt level 3 (intermediate), the computer opponents are somewhat "
     "aggressive and are a\nlittle better at playing the game. All players start with the same amount of "
     "money.\n\nAt level 4 and 5, the computer opponents are more aggressive and play the game well. You will\nstart "
     "with less money than the computer opponents. Level 5, the hardest level, requires that you scan\nmore planets "
     "than the computer opponents to reach 100% wisdom and you'll have a smaller home world.",
     true, false, true, true});
// The second flag makes the click sound even when Shift asks for help.
SettingHandler gLook({LookChange, LookLabel,
                      "Selects the look of the galaxy. This may be Spiral,\nRing, Elliptical or Clustered. One choice "
                      "allows the computer to\nrandomly choose one of the three looks.\nLeft and right click to cycle "
                      "through all the choices.",
                      true, true});
// With two states a step back equals a step forward, so right clicks are turned off. The settings
// for pirates, events and jump techs do the same.
SettingHandler gKillers(
    {KillersChange, KillersLabel,
     "Allows you to disable the inclusion of this Artifact from the game.\nThe Planet Killer "
     "Artifact provides the most powerful weapon in the\ngame, capable of destroying a world in a "
     "single shot. Note that an\nattack can only be stopped if the world being targeted has "
     "Invincible\nShields, which is provided by another type of artifact. You may\nprefer to remove "
     "this random factor from game play.",
     false, true});
SettingHandler gPirates({PiratesChange, PiratesLabel,
                         "Allows you to choose a galaxy with challenging pirates or one\nwith fewer, less-challenging "
                         "pirates. Pirates grow stronger\nthe longer they are left alone in either case. More "
                         "challenging\npirates are more likely to get near state-of-the-art technologies.",
                         false});
SettingHandler gEvents({EventsChange, EventsLabel,
                        "Allows you to choose whether or not you want random events\nto occur during a game. They are "
                        "designed to help balance\nthings a bit by punishing the leading players and helping\nthe "
                        "trailing ones. Won't occur before 200 game years.",
                        false});
SettingHandler gJump({JumpChange, JumpLabel,
                      "Allows you to choose whether or not to include the\nSingularity age technologies: Jump Gates "
                      "and Jump Drives.\nThese technologies really change the galactic landscape by\nallowing ships to "
                      "move instantaneously to other star system.",
                      false});
// No flags are given, so both buttons step and relabel at once, and a refresh leaves the label as
// it is.
SettingHandler gAdvantage(
    {AdvantageChange, AdvantageLabel,
     "Makes the game easier by giving you some advantages.\nLeft and right click to cycle through all the "
     "choices.\n\nCombat:     Starts your starship crews off with 100%        \n             combat experience "
     "without having to earn it.   \nResearch:   Gives a 10% research advantage to your people.  \nProduction: Gives "
     "a 10% production and repair advantage     \n             to your people.                                "
     "\nStarship:   Allows you to start off with Cruiser starships  \n             (and everything in between) "
     "instead of Scouts. \nSpy:        Allows you to start off with all 8 spy levels."});
SettingHandler gOpponent(
    {OpponentChange, OpponentLabel,
     "Makes the game harder by giving your opponents some advantages.\nLeft and right click to cycle through all the "
     "choices.\n\nOpponents may get one of the following advantages:          \n\nCombat:     Starts their starship "
     "crews off with 100%       \n             combat experience without having to earn it.   \nResearch:   Gives a "
     "10% research advantage to their people. \nProduction: Gives a 10% production and repair advantage to  \n       "
     "     their people.                                   \nStarship:   Allows them to start off with Cruiser "
     "starships \n             (and everything in between) instead of Scouts. \nSpy:        Allows them to start off "
     "with all 8 spy levels.",
     false});

// Restores no setting itself; it only moves to another page. It returns 0 on every path, since its
// own label does not change.
class CancelHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Cancels the new game settings and removes the page.");
            return 0;
        }
        PlayGameSound(SoundClick);
        // Goes back to the star map if that was the last map page, and to the main view for any
        // other value.
        ShowPage(LastMapPage == StarMapPageId ? StarMapPageId : MainViewPageId, -1);
        return 0;
    }
};

std::unique_ptr<NewGamePage> gNewGame;

// The tail is passed by reference through all three helpers, so that each append moves the pointer
// held by Open and the next button follows on.
Button* Add(Button**& tail, int32_t x, int32_t y, int32_t w, int32_t h) {
    return AppendButton(tail, GetButtonLook(7), x, y, w, h);
}

// Labels the button at once, so it shows the current value before any click or refresh. The
// handler must outlive the button; those passed in are globals of this file.
Button* AddSetting(Button**& tail, int32_t x, int32_t y, int32_t w, int32_t h, SettingHandler& handler) {
    Button* const button = Add(tail, x, y, w, h);
    button->handler = &handler;
    handler.setting.label(button);
    return button;
}

// Without a choice the button is still made, but blank and with no handler, so the layout does not
// shift. The wrapped index keeps the name lookup inside the table.
void AddChoice(Button**& tail, int32_t x, int32_t y, int32_t w, ChoiceButtonHandler* choice) {
    Button* const button = Add(tail, x, y, w, 16);
    button->handler = choice;
    if (choice && choice->names) button->labels[0].text = choice->names[Wrap(choice->current, choice->count)];
}

}  // namespace

NewGamePage::NewGamePage(int32_t pageId) : SetupPage(pageId, PageHelp) {}

// Saves the settings, closes what lies on top, rebuilds every button from the current values and
// draws. The whole list is made anew at each opening, so values changed in between show up.
void NewGamePage::Open() {
    // Static, because the Cancel button goes on using it after Open has returned.
    static CancelHandler cancel;
    FrontEndOpen = 1;
    // Either popup may not exist yet, so each is tested before its flag is set.
    for (int32_t id : {SaveGamePageId, LoadGamePageId})
        if (SavedGamePopup* const popup = GetSavedGamePopup(id)) popup->rememberedFrontEnd = 1;
    // Has to come before the buttons exist: a snapshot taken after a click would already hold the
    // changed value.
    SnapshotSetupSettings();
    CloseModalPopup(0);
    CloseOverlays(nullptr);
    // One frame behind the present one, so a comparison with the current frame finds the page not
    // yet drawn.
    lastDrawnFrame = GetFrameCount() - 1;
    FreeButtonList(buttons);
    // The tail below starts at this pointer, so it must not keep the freed list.
    buttons = nullptr;

    UpdateNewGameLabels();
    Button** tail = &buttons;
    // The groups start at 80, 235, 365 and 431, below the headings that DrawPicture places at 50,
    // 205, 315 and 385. Move a group and its heading together.
    AddSetting(tail, 115, 80, 250, 105, gFace);
    AddSetting(tail, 369, 80, 140, 105, gIcon);
    AddSetting(tail, 513, 80, 179, 16, gColour);
    AddSetting(tail, 513, 100, 179, 16, gNames);
    AddSetting(tail, 513, 120, 179, 16, gStyle);
    AddChoice(tail, 115, 235, 189, GetCivilizationsChoice());
    AddChoice(tail, 308, 235, 190, GetStarCountChoice());
    AddSetting(tail, 502, 235, 190, 16, gLook);
    AddSetting(tail, 115, 255, 189, 16, gSkill);
    AddChoice(tail, 308, 255, 190, GetAgesChoice());
    AddSetting(tail, 502, 255, 190, 16, gKillers);
    AddSetting(tail, 115, 275, 189, 16, gPirates);
    AddSetting(tail, 309, 275, 190, 16, gEvents);
    AddSetting(tail, 503, 275, 189, 16, gJump);
    AddSetting(tail, 115, 365, 189, 16, gAdvantage);
    // The four headstart buttons have no entry among the settings above; each is made bare and
    // handed to its own refresh function.
    RefreshWeaponsHeadstart(Add(tail, 308, 365, 190, 16));
    RefreshTechnologyHeadstart(Add(tail, 502, 365, 190, 16));
    AddSetting(tail, 115, 431, 189, 16, gOpponent);
    RefreshComputerWeaponsHeadstart(Add(tail, 308, 431, 190, 16));
    RefreshComputerTechnologyHeadstart(Add(tail, 502, 431, 190, 16));
    Button* const makeDefaults = Add(tail, 115, 482, 93, 16);
    makeDefaults->handler = &TheSaveDefaultsHandler;
    TextLabel(makeDefaults, "Make Defaults", UiColours[Aqua]);
    Button* const loadButton = Add(tail, 212, 482, 92, 16);
    AttachLoadDefaultsHandler(loadButton);
    TextLabel(loadButton, "Load Defaults", UiColours[Aqua]);
    AttachStartNewGameButton(Add(tail, 308, 482, 190, 16));
    Button* const cancelButton = Add(tail, 502, 482, 190, 16);
    cancelButton->handler = &cancel;
    TextLabel(cancelButton, "Cancel", UiColours[Aqua]);
    *tail = MakeTopBarButtons();
    // The top bar's list was hung on the end just above without moving the tail, so new page
    // buttons have to be appended before that line.
    Draw();
}

// Paints the background over the whole page first, so the headings must follow it. The buttons are
// not drawn here.
void NewGamePage::DrawPicture() {
    DrawSplashBackground(FrameBuffer, &outer);
    struct Title {
        const char* text;
        int32_t top;
    };
    for (const Title& title :
         {Title{"Choose your Identity", 50}, Title{"Choose the Galactic Environment", 205},
          Title{"Give yourself some Advantages", 315}, Title{"Give the Computer Opponents some Advantages", 385}}) {
        // As wide as the page, so that centred text lands in the middle of it. The lowest band
        // ends at 385 + 30 = 415, clear of the buttons at 431.
        const Rect band = {outer.x0, title.top, outer.x1, title.top + 30};
        DrawString(&band, UiColours[White], 3, AlignCentre, title.text, 1);
    }
}

// Further calls keep the page that exists, and with it the buttons and the state it holds.
void BuildNewGamePage() {
    if (!gNewGame) gNewGame = std::make_unique<NewGamePage>(NewGamePageId);
}
