// The full pages that edit settings of the next game (Game Options and New Game): drawn at most
// once a frame and again every frame, their picture under their buttons, Shift+click their help,
// a right click closing them, and on closing the settings a running game keeps put back.
#pragma once
#include <cstdint>

#include "ui/page.h"

class SetupPage : public Page {
public:
    SetupPage(int32_t pageId, const char* help);
    uint32_t OnEvent(uint32_t type, Button* button) final;
    uint32_t Draw() final;
    uint32_t Update() final;
    void Close() override;

protected:
    // The page's own picture, with the screen's clip view current; the buttons go over it.
    virtual void DrawPicture() = 0;

private:
    const char* help_;
};
