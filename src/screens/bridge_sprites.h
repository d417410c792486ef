// The pictures of the main screen ("bridge"): the console's button pictures and the bridge's own
// (console panel, star background, top-bar tabs, markers, chairs), each set loaded once from the
// game's data archive and kept for the run. The console, the main view, the Star Map and the
// front-end pages draw with them.
#pragma once
#include <cstdint>

struct RlsRay;
struct RLSprite;

struct ConsoleSpriteSet {
    RlsRay* buttonNormal = nullptr;  // "btnnorm": the page buttons' normal pictures
    RlsRay* buttonActive = nullptr;  // "btnact": their active pictures
    RlsRay* pause = nullptr;
    RlsRay* speed = nullptr;
    RlsRay* acknowledge = nullptr;  // "ack"
    RlsRay* centreEvent = nullptr;  // "ackcntr"
    RlsRay* buttonMask = nullptr;   // "bmask": the glow of picture buttons
};

struct BridgeSpriteSet {
    RlsRay* hook = nullptr;
    RlsRay* focus = nullptr;  // "ctrl"
    RlsRay* chair = nullptr;
    RlsRay* topButtons = nullptr;    // "btntop"
    uint16_t* background = nullptr;  // "bgtile", display pixels, stride = its width
    int32_t backgroundWidth = 0;
    int32_t backgroundHeight = 0;
    uint16_t* bridge = nullptr;  // the console panel, stride = its width
    int32_t bridgeWidth = 0;
    int32_t bridgeHeight = 0;
};

extern ConsoleSpriteSet ConsoleSprites;
extern BridgeSpriteSet BridgeSprites;

// Each loads its set once (from the console's and the main view's constructor); an archive that
// does not open loads nothing and the pages draw without the pictures.
void LoadConsoleSprites();
// Also starts the ambient sound, looped.
void LoadBridgeSprites();

// "bgtile" and its size; null while not loaded.
const uint16_t* GetBackgroundTile(int32_t* outWidth, int32_t* outHeight);
// Frame i of "btntop"; null while not loaded or out of range.
const RLSprite* GetTopButtonSprite(int32_t i);
// The two bridge chairs over a full page: "chair" frame 0 at (214, 542) and frame 1 at (619, 542).
void DrawBridgeChairs(uint16_t* canvas);
