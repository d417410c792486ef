/*
 * Lets the player change the game's settings on one full page, where a click changes a global
 * setting and the button's label is then rewritten from it. Open builds the button list anew each
 * time and hangs on it handlers that outlive it, either statics or members of the page. Volumes
 * travel both ways: a slider writes its volume through VolumeChanged, and drawing takes the
 * positions back from the volumes when the sound settings have changed elsewhere. A click on a
 * race name records which field is meant and starts a text input, whose callback fills that field.
 */
#include "screens/game_options_page.h"

#include <cstdio>
#include <memory>

#include "command/commander.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/race_names.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "screens/front_end_pages.h"
#include "screens/popup_frame.h"
#include "screens/setup_page.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/new_game_settings.h"
#include "shell/settings_file.h"
#include "shell/shared_buttons.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

// Positions from 0 to SliderSpan, in the order overall, ambient, music, effects that Volume uses.
// The slider handlers hold the addresses of these elements.
int32_t SliderPositions[4] = {};
// The race name field being typed, as 2 * race + plural: 4 is the singular of race 2 and 5 its
// plural.
int32_t RaceNameInputIndex = 0;

namespace {

constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignLeft = 2;
constexpr int32_t SliderSpan = 68;  // the slider's last position
constexpr int32_t VolumeCount = 4;

const char* const PageHelp =
    "This screen allows you to change the game environment.\nAll settings may be changed during a game except "
    "for\n'Change Race Names' and 'Exclude Speakers'. Changes to\nthese last two settings will only affect future "
    "games.\nYou can remove the screen by selecting the 'Done' button.";

// Maps an index to its volume, or to null when out of range. The slider positions, handlers and
// buttons all use this same order, so a change here must be made in each of them.
uint8_t* Volume(int32_t which) {
    uint8_t* const volumes[VolumeCount] = {&OverallVolume, &AmbientVolume, &MusicVolume, &FxVolume};
    return which >= 0 && which < VolumeCount ? volumes[which] : nullptr;
}

// Sets every colour of the button, where most label functions touch only the first.
void Colours(Button* button, uint32_t colour) {
    for (uint32_t& c : button->colours) c = colour;
}

// One switch of the page: how a click changes its setting, how its button shows it, its help, and
// the shared rules it follows.
struct OptionRow {
    // change runs before label, because label reads the setting that change has just written.
    void (*change)();
    void (*label)(Button* button);
    const char* help;
    bool soundBeforeShift;  // the click sounds even for help
    bool checksAvailable;   // a dark grey button ignores clicks
    uint32_t result;        // 1 redraws the button at once
};

class OptionHandler : public ButtonHandler {
public:
    explicit OptionHandler(const OptionRow& r) : row(r) {}
    // Help comes before the availability test, so a greyed switch can still explain itself. With
    // soundBeforeShift the click is heard for help as well; without it, only for a real change.
    // Either way it sounds once.
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (row.soundBeforeShift) PlayGameSound(SoundClick);
        if (IsShiftDown()) {
            ShowHelpText(row.help);
            return 0;
        }
        if (row.checksAvailable && IsButtonUnavailable(button)) return 0;
        if (!row.soundBeforeShift) PlayGameSound(SoundClick);
        row.change();
        row.label(button);
        return row.result;
    }
    // The setting may change elsewhere (F9 switches the pointer): the label follows it.
    uint32_t Refresh(Button* button) override {
        row.label(button);
        return 1;
    }
    // Public because AddOption calls the row's label function directly.
    OptionRow row;
};

void ControlLabel(Button* button) {
    button->labels[0].text = ControlLevel == 1 ? "By default, let starship captains/world governors handle combat"
                                               : "By default, I'll handle combat";
    // The first colour is set on each relabel, so a colour left from an earlier state does not
    // stay.
    button->colours[0] = 0;
}
void ControlChange() {
    // A value other than 1 becomes 1, so the switch always ends on 0 or 1.
    ControlLevel = ControlLevel == 1 ? 0 : 1;
    if (!IsGameInProgress()) return;
    // The running game's units take the new default at once.
    const Player* const player = GetPlayer(1);
    // Without a player 1 only the default for later changes.
    if (!player) return;
    for (const PtrList* list : {&player->worlds, &player->starships})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            SpaceObject* const unit = PtrListGetPtr<SpaceObject>(list, i);
            // Worlds and starships are walked alike; entries that are no longer live or have no
            // commander have no combat mode to set and are passed over.
            if (IsLiveObject(unit) && unit->commander) SetCombatMode(unit, ControlLevel);
        }
}

void TipsLabel(Button* button) {
    button->labels[0].text = AreTipsOn() ? "Help Tips Active" : "Help Tips Inactive";
    button->colours[0] = 0;
}
void TipsChange() { SetTipsOption(AreTipsOn() ? 0 : 1); }

void PaceLabel(Button* button) {
    const bool normal = ResearchPace == 1;
    button->labels[0].text = normal ? "Normal Research Speed" : "Slow Research Speed";
    button->colours[0] = normal ? 0 : UiColours[Yellow];
}
// Swaps 1 and 2: 3 - 1 = 2 and 3 - 2 = 1. This holds only while the pace is one of those two
// values.
void PaceChange() { ResearchPace = static_cast<uint8_t>(3 - ResearchPace); }

void PointerLabel(Button* button) {
    button->labels[0].text = SoftwarePointer ? "Using Software Cursor" : "Using Hardware Cursor";
    button->labels[2].text = "F9";
    // All colours change here, since this label also fills a second text with the key name.
    Colours(button, SoftwarePointer ? UiColours[Yellow] : 0);
}
void PointerChange() { ToggleSoftwarePointer(); }

void ManualLabel(Button* button) {
    // Only the low two bits count. Both 3 and 0 read as maneuvering and firing.
    switch (ManualControlLevel & 3) {
        case 1: button->labels[0].text = "Manual starship combat means control of maneuvering only"; break;
        case 2: button->labels[0].text = "Manual starship combat means control of firing only"; break;
        default: button->labels[0].text = "Manual starship combat means control of maneuvering and firing"; break;
    }
    button->colours[0] = 0;
}
void ManualChange() {
    // Maneuvering and firing, maneuvering only, firing only, and round again.
    const int32_t next[4] = {3, 2, 3, 1};
    ManualControlLevel = static_cast<int8_t>(next[ManualControlLevel & 3]);
}

void DragLabel(Button* button) { button->labels[0].text = DragFollowsMouse == 1 ? "Drag view" : "Drag world"; }
void DragChange() { DragFollowsMouse = DragFollowsMouse == 1 ? 0 : 1; }

void MusicLabel(Button* button) {
    button->labels[0].text =
        SoftwareMusicPlayback == 1 ? "Use software for music playback" : "Use hardware for music playback";
}
void MusicChange() { SoftwareMusicPlayback = SoftwareMusicPlayback == 1 ? 0 : 1; }

// The switches are static objects, so buttons may keep plain pointers to them however often the
// page rebuilds its list.
OptionHandler gControl({ControlChange, ControlLabel,
                        "Choose the level of control you want to have.\nLow Level allows you to manually fight during "
                        "combat.\nHigh Level lets the starship captains and world\ngovernors handle combat with the "
                        "option of you\ntaking control at any time.",
                        false, true, 0});
OptionHandler gTips({TipsChange, TipsLabel,
                     "Help Tips: Shows up on the screen to explain new situations, effectively\nwalking you through the "
                     "game. A graphical Tab containing the word 'Tip'\nis displayed whenever there are some tips "
                     "available.\n\nClick on the Tip graphic or press the Tab key to bring up the Tip "
                     "popup.\nPressing the Tab key when the Tip graphic isn't available will bring up\nthe last tip "
                     "popup.",
                     true, false, 1});
OptionHandler gPace({PaceChange, PaceLabel,
                     "Toggles between a quicker (normal) research pace or a slower one (twice as slow).\nThe normal "
                     "research speed is geared towards reaching all four ages of technology while\nthe slower paced "
                     "one allows you to savor each newly discovered technology a bit more.",
                     false, false, 1});
OptionHandler gPointer({PointerChange, PointerLabel,
                        "Allows you to change how the cursor is displayed. If you are having problems\nwith the "
                        "cursor, like you can't see it, select this button. Or better yet,\npress the F9 key, which "
                        "acts as a shortcut for this button. I suggest you use\nthe software cursor only if necessary "
                        "as it uses up more processing time.",
                        true, false, 1});
OptionHandler gManual({ManualChange, ManualLabel,
                       "Decide the level of manual starship control to have. This option\nonly takes affect when you "
                       "choose the 'I'll handle combat' option\nfor a starship. Choose from the default of manually "
                       "handling both\ncombat maneuvering and firing or choosing just one of these tasks.",
                       false, true, 0});
OptionHandler gDrag({DragChange, DragLabel,
                     "Allows you to choose how the drag on the main view will work.\nBy default, the view will follow "
                     "the direction of the mouse drag.\nOptionally, you can drag the world/galaxy, in which case "
                     "the\nview will move in the opposite direction from the mouse drag.",
                     false, false, 1});
OptionHandler gMusic({MusicChange, MusicLabel,
                      "Try selecting this to 'Use software for music playback' if you're\nhaving problems with the "
                      "playback of the music soundtrack. You will\nhave to save this as your default (select the "
                      "'Make Defaults' button)\nand then RESTARTING the GAME application.",
                      false, false, 1});

struct AutomationText {
    // A single bit as a mask, not an index: the table uses 1, 2 and 8, and a click flips the bit
    // with XOR.
    uint32_t bit;
    const char* on;
    const char* off;
    const char* help;
};
constexpr AutomationText Automations[3] = {
    {1, "Automatically use artifacts at appropriate times", "Manually use artifacts",
     "Allows the automatic use of any artifacts as the need arises.\nFor example: using a Best Armor artifact after "
     "losing armor."},
    {2, "Auto build Freighter Routes, Age Labs and Federation Laws",
     "Manually build Freighter Routes, Age Labs and Federation Laws",
     "Allows one of your worlds to automatically\nbuild Freighter Routes, Age Laboratories\nand Federation Laws as "
     "the need arises.\n\nFreighters will be built when a good star\nsystem becomes available for harvesting.\n\nThe "
     "appropriate Age Laboratory will be\nbuilt when the criteria needed for it\nbecomes available. An Age "
     "Laboratory is\nneeded to reach a new age of technology.\n\nYou must first pass (build) a Federation "
     "Law\nbefore uniting with your ally."},
    {8, "Auto handle Basic Informant/Spy Coverage", "Manually handle Basic Informant/Spy Coverage",
     "The computer will handle the building of spies.\nso as to give 100% coverage on all opponents' worlds.\nYou "
     "may manually supplement these spies, if you wish."},
};

// One automation bit of DefaultAutomations; the page leaves the other bits as they are.
class AutomationHandler : public ButtonHandler {
public:
    explicit AutomationHandler(const AutomationText& t) : text(t) {}
    void Label(Button* button) const {
        const bool on = (DefaultAutomations & text.bit) != 0;
        button->labels[0].text = on ? text.on : text.off;
        // Yellow marks a setting switched to manual. Since this runs on each refresh too, colours
        // and flags set on the button from outside do not last.
        Colours(button, on ? 0 : UiColours[Yellow]);
        button->flags = 0;
    }
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(text.help);
            return 0;
        }
        if (IsButtonUnavailable(button)) return 0;
        PlayGameSound(SoundClick);
        // With 9 stored, a click on bit 8 gives 1 and a second click gives 9 again.
        DefaultAutomations ^= text.bit;
        // The running game follows at once if there is a player 1. The full mask fetches the
        // player's bits together, so the one flipped here does not disturb the others.
        if (Player* const player = GetPlayer(1)) player->automationBits = HasAutomation(player, 0xFFFFFFFFu) ^ text.bit;
        Label(button);
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        Label(button);
        return 1;
    }
    // A reference into the constant table above, which lasts for the whole run; a temporary passed
    // to the constructor would leave it dangling.
    const AutomationText& text;
};

// The two ways back for the race names: the settings file's names or the built-in ones.
class RaceNamesResetHandler : public ButtonHandler {
public:
    // One class serves both reset buttons, and this flag picks the source of the names as well as
    // the help text.
    explicit RaceNamesResetHandler(bool saved) : toSaved(saved) {}
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(toSaved ? "Resets all the names to your saved defaults." : "Resets all names back their originals.");
            return 0;
        }
        PlayGameSound(SoundClick);
        if (toSaved) {
            RaceNameBlock names = {};
            GetSavedRaceNames(names);
            SetRaceNames(names, 0);
        } else {
            ResetRaceNames();
        }
        return 0;
    }
    bool toSaved;
};

class RaceNameHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        // Open stored the field number in userValue; its lowest bit tells plural from singular.
        const int32_t field = static_cast<int32_t>(button->userValue);
        const bool plural = (field & 1) != 0;
        if (IsShiftDown()) {
            ShowHelpText(
                plural ? "Allows you to rename the race. Changes only take effect when you start a\nnew game. Note that "
                         "each entry corresponds to a specific Face icon. Check\nthe face icon the name corresponds to "
                         "from the New Game screen. You\nmust supply the singular form (next to it) and the plural "
                         "form (here). You\nmust manually change the singular form if you start with the plural form."
                       : "Allows you to rename the race. Changes only take effect when you start a\nnew game. Note that "
                         "each entry corresponds to a specific Face icon. Check\nthe face icon the name corresponds to "
                         "from the New Game Setup popup. You\nmust supply the singular form (here) and the plural form "
                         "(next to it). The\nplural form will automatically be updated by appending an 's' to the "
                         "name\nyou supply here. You can manually correct the plural form if necessary.");
            return 0;
        }
        // Must be set before the input begins: TypedRaceName receives only the text and finds the
        // field to fill through this index.
        RaceNameInputIndex = field;
        PlayGameSound(SoundClick);
        // The input is placed 20 pixels above the clicked name, so the name itself stays in view.
        BeginTextInput(button->rect.x0, button->rect.y0 - 20, plural ? 9 : 8, TypedRaceName, nullptr, 0);
        return 0;
    }
};

// selected means that the style is allowed, the reverse of the column's title: an excluded style
// is the one with the "X" and the red text. A style number outside the table shows an empty name.
void SpeakerLabel(Button* button) {
    const int32_t style = static_cast<int32_t>(button->userValue);
    button->labels[0].text = style >= 0 && style < SpeakerStyleCount ? SpeakerStyleNames[style] : "";
    button->labels[1].text = button->selected ? " " : "X";
    Colours(button, button->selected ? 0 : UiColours[Red]);
}

class GameOptionsPage;
// Declared ahead of its class because the speaker handler and the volume callback reach the page
// through it. It is null until BuildGameOptionsPage has run, so both test it.
std::unique_ptr<GameOptionsPage> gPage;

class SpeakerHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override;
};

void VolumeChanged(int32_t which);

class GameOptionsPage : public SetupPage {
public:
    // Each slider gets the address of its position and the index that VolumeChanged will receive,
    // and the two must name the same volume. Buttons keep pointers to these members, so the page
    // has to outlive its button list.
    explicit GameOptionsPage(int32_t pageId)
        : SetupPage(pageId, PageHelp),
          automations{AutomationHandler(Automations[0]), AutomationHandler(Automations[1]),
                      AutomationHandler(Automations[2])},
          toSavedNames(true),
          toOriginalNames(false),
          sliders{SliderHandler(&SliderPositions[0], VolumeChanged, 0,
                                "Sets the overall sound volume level from Mute to Full volume.\nIf you wish to play "
                                "other music (CD or MP3), you should set the\nOverall sound volume to Mute, Minimize "
                                "the game, then run your\nexternal music player. You can then return here to un-mute "
                                "the\nOverall sound of the game. Better yet, run your music player\nbefore running the "
                                "game."),
                  SliderHandler(&SliderPositions[1], VolumeChanged, 1,
                                "Sets the ambient (background) sound volume level."),
                  SliderHandler(&SliderPositions[2], VolumeChanged, 2, "Sets the music sound volume level."),
                  SliderHandler(&SliderPositions[3], VolumeChanged, 3, "Sets the sound effects volume level.")} {}

    void Open() override;
    void Close() override;
    void DrawPicture() override;

    AutomationHandler automations[3];
    RaceNamesResetHandler toSavedNames;
    RaceNamesResetHandler toOriginalNames;
    SliderHandler sliders[VolumeCount];
    RaceNameHandler raceName;
    SpeakerHandler speaker;
    // SoundSettingsCounter when the slider positions were last taken from the volumes.
    uint32_t seenSoundSettings = 0;
    // Borrowed pointers into the page's button list, indexed by volume rather than by place on
    // screen. They must be cleared whenever that list is freed.
    Button* sliderButtons[VolumeCount] = {};

private:
    // tail is taken by reference, so each call adds after the button before it and the list keeps
    // the order of the calls in Open.
    Button* Add(Button**& tail, int32_t x, int32_t y, int32_t w, int32_t look = 7) {
        return AppendButton(tail, GetButtonLook(look), x, y, w, 16);
    }
    void AddOption(Button**& tail, int32_t x, int32_t y, int32_t w, OptionHandler& handler) {
        Button* const button = Add(tail, x, y, w);
        button->handler = &handler;
        // Labelled at once, so the button has its text and colours before the first refresh.
        handler.row.label(button);
    }
    void TakeSliderPositions();
};

// Counts the allowed styles among the buttons that share this handler, flips the clicked one and
// then passes on the whole set. With styles 0 and 2 allowed, a click on 2 counts two and excludes
// it; a click on 0 then counts one and is refused without a sound. Allowing a further style is not
// limited.
uint32_t SpeakerHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText(
            "Allows you to include or exclude the dialog speaking style from being\nused by you or the computer "
            "opponents. Selecting a speaker style will\ntoggle the button from being used or not. The text within the "
            "button will\nbe colored red and show an 'X' when set to be excluded from future games.");
        return 0;
    }
    if (!gPage) return 0;
    uint8_t allowed[SpeakerStyleCount] = {};
    int32_t count = 0;
    for (const Button* b = gPage->buttons; b; b = b->next)
        if (b->handler == this && b->selected) ++count;
    // The last allowed style stays: a new game needs one to draw.
    if (button->selected && count < 2) return 0;
    PlayGameSound(SoundClick);
    button->selected = button->selected ? 0 : 1;
    SpeakerLabel(button);
    // Gathered after the flip, so the set already holds the new state. Styles without a button
    // stay 0, and the range test keeps the index inside the array.
    for (const Button* b = gPage->buttons; b; b = b->next)
        if (b->handler == this && b->userValue >= 0 && b->userValue < SpeakerStyleCount)
            allowed[b->userValue] = b->selected;
    SetAllowedSpeakerStyles(allowed);
    return 1;
}

void VolumeChanged(int32_t which) {
    uint8_t* const volume = Volume(which);
    if (!volume) return;
    // Whole-number scaling: position 34 gives 50 percent and 68 gives 100.
    int32_t percent = SliderPositions[which] * 100 / SliderSpan;
    // The limits are applied before the cast to eight bits, where a value outside 0 to 255 would
    // wrap round.
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    *volume = static_cast<uint8_t>(percent);
    LoadSounds();
    // Marks the present settings as seen, so TakeSliderPositions does not recompute the positions
    // from rounded percentages. Position 10 is stored as 14 percent, which would come back as 9
    // and nudge the slider the player has just set.
    if (gPage) gPage->seenSoundSettings = SoundSettingsCounter;
    PlayGameSound(SoundClick);
}

// Brings positions and slider buttons into line with the volumes. All four positions are
// recomputed only when the counter has moved, but the overall one on each call, after its volume
// has been read again. A volume of 50 gives position 34.
void GameOptionsPage::TakeSliderPositions() {
    if (SoundSettingsCounter != seenSoundSettings) {
        seenSoundSettings = SoundSettingsCounter;
        for (int32_t i = 0; i < VolumeCount; ++i) SliderPositions[i] = *Volume(i) * SliderSpan / 100;
    }
    // The overall volume may have been changed outside the game.
    ReadOverallVolume();
    SliderPositions[0] = OverallVolume * SliderSpan / 100;
    for (int32_t i = 0; i < VolumeCount; ++i)
        if (sliderButtons[i]) sliderButtons[i]->userValue = SliderPositions[i];
}

void GameOptionsPage::Open() {
    FrontEndOpen = 1;
    for (int32_t popupId : {SaveGamePageId, LoadGamePageId})
        if (SavedGamePopup* const popup = GetSavedGamePopup(popupId)) popup->rememberedFrontEnd = 1;
    // Taken on opening, before a click on this page can alter a setting.
    SnapshotSetupSettings();
    // One less than the counter is sure to differ from it, even when 0 wraps round, so the next
    // TakeSliderPositions reads all the volumes.
    seenSoundSettings = SoundSettingsCounter - 1;
    lastDrawnFrame = GetFrameCount() - 1;
    CloseModalPopup(0);
    CloseOverlays(nullptr);
    FreeButtonList(buttons);
    buttons = nullptr;
    // These pointed into the list just freed and are filled again below.
    for (Button*& slider : sliderButtons) slider = nullptr;

    Button** tail = &buttons;
    AddOption(tail, 44, 70, 400, gControl);
    for (int32_t i = 0; i < 3; ++i) {
        Button* const button = Add(tail, 44, 90 + 20 * i, 400);
        button->handler = &automations[i];
        automations[i].Label(button);
    }
    struct SliderPlace {
        int32_t x, y, volume;
    };
    // Listed in screen order, so the third number is needed to name the volume: the upper line
    // holds overall and music, 0 and 2, the lower one ambient and effects, 1 and 3. The captions
    // in DrawPicture follow the same layout.
    for (const SliderPlace& place : {SliderPlace{143, 211, 0}, SliderPlace{341, 211, 2}, SliderPlace{143, 240, 1},
                                     SliderPlace{341, 240, 3}}) {
        Button* const button = Add(tail, place.x, place.y, 76, 15);
        button->handler = &sliders[place.volume];
        button->colours[0] = UiColours[Olive];
        // Possibly an old position; TakeSliderPositions writes the current one.
        button->userValue = SliderPositions[place.volume];
        sliderButtons[place.volume] = button;
    }
    AddOption(tail, 44, 314, 196, gTips);
    AddOption(tail, 244, 314, 196, gPace);
    AddOption(tail, 44, 334, 396, gPointer);
    AddOption(tail, 44, 354, 396, gManual);
    AddOption(tail, 44, 374, 196, gDrag);
    AddOption(tail, 244, 374, 196, gMusic);
    Button* const makeDefaults = Add(tail, 44, 434, 91);
    makeDefaults->handler = &TheSaveDefaultsHandler;
    makeDefaults->labels[0].text = "Make Defaults";
    makeDefaults->colours[0] = UiColours[Aqua];
    Button* const loadDefaults = Add(tail, 139, 434, 91);
    AttachLoadDefaultsHandler(loadDefaults);
    loadDefaults->labels[0].text = "Load Defaults";
    loadDefaults->colours[0] = UiColours[Aqua];
    DoneButtonSetup(Add(tail, 247, 434, 306));

    // The right column: the name area is 43 pixels short of the page's right edge.
    const int32_t nameWidth = (outer.x1 - 488) - 43;
    const int32_t singularWidth = nameWidth / 2;
    for (int32_t race = 0; race < RaceCount; ++race)
        for (int32_t plural = 0; plural < 2; ++plural) {
            // The plural column starts on the last pixel of the singular one and is a pixel wider,
            // so the borders overlap and the right edge still fits. If outer.x1 is 799, nameWidth
            // is 268: singular covers 488 to 621 and plural 621 to 755.
            const int32_t x = plural ? 488 + singularWidth - 1 : 488;
            const int32_t w = plural ? nameWidth - singularWidth + 1 : singularWidth;
            Button* const button = Add(tail, x, 86 + 15 * race, w, 6);
            button->handler = &raceName;
            button->labels[0].text = GetRaceName(race, plural);
            button->colours[0] = UiColours[White];
            // The click handler and TypedRaceName take this number apart again with & 1 and / 2.
            button->userValue = 2 * race + plural;
        }
    // Race rows start at 86 and are 15 apart, so ten of them end where this button begins: 86 +
    // 150 = 236. More races would need the two reset buttons moved down.
    Button* const savedNames = Add(tail, 488, 236, nameWidth, 6);
    savedNames->handler = &toSavedNames;
    savedNames->labels[0].text = "Reset to Saved Defaults";
    Button* const originalNames = Add(tail, 488, 251, nameWidth, 6);
    originalNames->handler = &toOriginalNames;
    originalNames->labels[0].text = "Reset to Originals";
    for (int32_t style = 0; style < SpeakerStyleCount; ++style) {
        Button* const button = Add(tail, 488, 314 + 15 * style, nameWidth, 6);
        button->handler = &speaker;
        button->userValue = style;
        button->selected = IsSpeakerStyleAllowed(style) ? 1 : 0;
        SpeakerLabel(button);
    }
    *tail = MakeTopBarButtons();
    Draw();
}

void GameOptionsPage::DrawPicture() {
    // Done before painting, so the slider buttons already carry their new positions.
    TakeSliderPositions();
    DrawSplashBackground(FrameBuffer, &outer);

    const int32_t x1 = outer.x1;
    struct Title {
        Rect band;
        int32_t slot;
        uint16_t colour;
        int32_t align;
        const char* text;
    };
    // The blanks place these words around the sliders at x 143 and 341. The same bands are drawn
    // twice, once for the white names and once for this grey text in another font slot, so moving
    // a slider means adjusting the spacing in both strings.
    const char* const muteMax = "            Mute              Max            Mute              Max";
    const Title titles[] = {
        {{44, 50, 444, 70}, 3, UiColours[White], AlignCentre, "Automations"},
        {{44, 190, 444, 210}, 3, UiColours[White], AlignCentre, "Sound Volumes"},
        {{44, 210, 444, 226}, 3, UiColours[White], AlignLeft, " Overall                             Music"},
        {{44, 210, 444, 226}, 2, UiColours[Grey], AlignLeft, muteMax},
        {{44, 239, 444, 255}, 3, UiColours[White], AlignLeft, " Ambient                             Fx"},
        {{44, 239, 444, 255}, 2, UiColours[Grey], AlignLeft, muteMax},
        {{44, 294, 444, 314}, 3, UiColours[White], AlignCentre, "Other Stuff"},
        {{488, 50, x1 - 44, 70}, 3, UiColours[White], AlignCentre, "Change Race Names"},
        {{488, 70, x1 - 44, 86}, 2, UiColours[Silver], AlignCentre, "Singular      Plural "},
        {{488, 294, x1 - 4, 314}, 3, UiColours[White], AlignCentre, "Exclude Speakers"},
    };
    for (const Title& title : titles) DrawString(&title.band, title.colour, title.slot, title.align, title.text, 1);
}

// The button list goes with the page, so the borrowed slider pointers are cleared to keep
// TakeSliderPositions from writing through them.
void GameOptionsPage::Close() {
    SetupPage::Close();
    for (Button*& slider : sliderButtons) slider = nullptr;
}

}  // namespace

// An empty text keeps the old name, and an index outside the fields is ignored. A typed plural
// changes only itself, while a typed singular also overwrites the plural.
void TypedRaceName(const char* text) {
    if (!text || !*text || RaceNameInputIndex < 0 || RaceNameInputIndex >= RaceNameFieldCount) return;
    const int32_t race = RaceNameInputIndex / 2;
    if (RaceNameInputIndex & 1) {
        std::snprintf(RaceNameField(race, 1), RaceNameFieldSize, "%s", text);
        return;
    }
    std::snprintf(RaceNameField(race, 0), RaceNameFieldSize, "%s", text);
    // "Human" becomes "Humans". The text is cut to the field size less two, which leaves room for
    // the "s" and the closing zero, so a long name still gets its ending.
    std::snprintf(RaceNameField(race, 1), RaceNameFieldSize, "%.*s%s", RaceNameFieldSize - 2, text, "s");
}

// A repeated call keeps the page already built, together with the handlers its buttons point to.
void BuildGameOptionsPage() {
    if (!gPage) gPage = std::make_unique<GameOptionsPage>(GameOptionsPageId);
}
