// Button looks: the drawing styles of buttons, one singleton per look id, drawing a button's
// frame, background, labels and pictures from its fields and state (hovered, selected,
// display-only, disabled, dim). Pages pick a look by id when they create a button; the game's
// first frame builds every look once, after the interface colours.
#pragma once
#include <cstdint>

struct Button;
struct CombatManeuver;
struct Rect;
struct RlsRay;

class ButtonLook {
public:
    explicit ButtonLook(int32_t id);
    virtual ~ButtonLook();
    ButtonLook(const ButtonLook&) = delete;
    ButtonLook& operator=(const ButtonLook&) = delete;

    virtual void Draw(Button* button, uint32_t afterEvent) = 0;
    virtual void DrawGhost(Button* button, uint32_t argument);
    virtual void DrawHighlight(Button* button);

    int32_t id;
};

// Registers the look under its id; a second look under the same id replaces the first, after
// "Button look %d already defined!".
void ButtonLookInit(ButtonLook* look, int32_t id);
ButtonLook* GetButtonLook(int32_t id);

// Plain buttons get a black background while this is on (the first frame turns it on).
extern uint32_t OpaqueButtons;
// The glow frames of picture buttons that carry none of their own: the console's "bmask"
// family sets it when it loads its pictures.
extern const RlsRay* ConsoleGlowRay;

// Looks with a normal frame colour (a) and a hovered frame and default text colour (b).
class TwoColourLook : public ButtonLook {
public:
    TwoColourLook(int32_t id, uint16_t colourA, uint16_t colourB);
    void DrawHighlight(Button* button) override;

    uint16_t colourA;
    uint16_t colourB;
};

// 6: the plain button of every popup.
class PlainButtonLook : public TwoColourLook {
public:
    using TwoColourLook::TwoColourLook;
    void Draw(Button* button, uint32_t afterEvent) override;
};

// 7: list rows and toggles; always framed and backed in black, labels without shadow.
class ListRowLook : public TwoColourLook {
public:
    using TwoColourLook::TwoColourLook;
    void Draw(Button* button, uint32_t afterEvent) override;
    void DrawGhost(Button* button, uint32_t argument) override;
};

// 9: combat-maneuver buttons; the first label is a maneuver drawn as arrows by the routine the
// combat code hands in (the frame alone until it does).
extern void (*DrawManeuverIcon)(const CombatManeuver* maneuver, uint16_t* buffer, const Rect* rect, uint16_t colour);
class ManeuverButtonLook : public TwoColourLook {
public:
    explicit ManeuverButtonLook(int32_t id);
    void Draw(Button* button, uint32_t afterEvent) override;
};

// 11: rows of three columns (name, small middle column, value).
class ColumnRowLook : public TwoColourLook {
public:
    using TwoColourLook::TwoColourLook;
    void Draw(Button* button, uint32_t afterEvent) override;
};

// 12: owner-drawn; the first label is the routine that draws the button.
class OwnerDrawnLook : public TwoColourLook {
public:
    using TwoColourLook::TwoColourLook;
    void Draw(Button* button, uint32_t afterEvent) override;
};

// 16: selectable list rows, filled with colour a when selected.
class SelectableRowLook : public TwoColourLook {
public:
    using TwoColourLook::TwoColourLook;
    void Draw(Button* button, uint32_t afterEvent) override;
};

// 17: rows of the navigation popup, in the small font.
class NavigationRowLook : public TwoColourLook {
public:
    using TwoColourLook::TwoColourLook;
    void Draw(Button* button, uint32_t afterEvent) override;
    void DrawGhost(Button* button, uint32_t argument) override;
};

// 15: sliders; the bar shows the user value.
class SliderLook : public ButtonLook {
public:
    SliderLook(int32_t id, uint16_t barBackground, uint16_t barFill, uint16_t frame, uint16_t hoveredFrame);
    void Draw(Button* button, uint32_t afterEvent) override;
    void DrawHighlight(Button* button) override;

    uint16_t barBackground;
    uint16_t barFill;
    uint16_t frame;
    uint16_t hoveredFrame;
};

// 18: picture buttons drawn from rays, with a glow when hovered or selected.
class PictureButtonLook : public ButtonLook {
public:
    explicit PictureButtonLook(int32_t id) : ButtonLook(id) {}
    void Draw(Button* button, uint32_t afterEvent) override;
    void DrawHighlight(Button* button) override;
};

// 19: console buttons: a frame of the first ray, or of the second when selected or hovered.
class ConsoleRayLook : public ButtonLook {
public:
    explicit ConsoleRayLook(int32_t id) : ButtonLook(id) {}
    void Draw(Button* button, uint32_t afterEvent) override;
    void DrawHighlight(Button* button) override;
};

// 20: console buttons: a frame of one ray, from its second half when selected or hovered.
class ConsoleFrameLook : public ButtonLook {
public:
    explicit ConsoleFrameLook(int32_t id) : ButtonLook(id) {}
    void Draw(Button* button, uint32_t afterEvent) override;
    void DrawHighlight(Button* button) override;
};

// Builds looks 15, 16, 18, 19, 20, 6, 7, 17, 11, 9 and 12 in that order; they live for the run.
// The interface colours must be built first.
void CreateButtonLooks();
