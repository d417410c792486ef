// The console (page 5): the base page along the bottom of the screen with the bridge picture, the
// row of page buttons, the pause, speed, acknowledge and centre-on-event buttons and the text line
// (event line or date). Built once on the first frame; showing it shows the main view with it.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"
#include "ui/page.h"

class ButtonHandler;

class ConsolePage : public Page {
public:
    explicit ConsolePage(int32_t id);
    ~ConsolePage() override;

    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    uint32_t Update() override;
    uint32_t OnHoverChange() override;
    void Reset() override;

    ButtonHandler* pauseHandler = nullptr;
};

extern ClipView ConsoleClip;

// Builds the page (id 5) once; it lives for the run.
ConsolePage* ConsolePageInit(int32_t id);

// The small buttons' label functions.
void MakeAcknowledgeButton(Button* button);
void MakeCenterEventButton(Button* button);
void MakeFocusCenterButton(Button* button, int32_t value);
