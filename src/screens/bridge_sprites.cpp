/*
 * Loads the main screen's pictures from the data archive, a console set and a bridge set, and
 * hands them out for drawing. Both loaders run their work once, guarded by a pending flag. The two
 * global sets hold plain pointers, while the file's own vectors own the memory, so users of the
 * sets must not free them.
 */
#include "screens/bridge_sprites.h"

#include <memory>
#include <vector>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/rl_sprite.h"
#include "engine/sound.h"
#include "engine/tga_image.h"
#include "shell/sound_table.h"
#include "ui/button_looks.h"

ConsoleSpriteSet ConsoleSprites;
BridgeSpriteSet BridgeSprites;

namespace {

// Cleared before the archive is opened, so a failed opening is not tried again and the set stays
// empty.
uint8_t gConsoleSpritesPending = 1;
uint8_t gBridgeSpritesPending = 1;

// The pointer's type picks the overload, which lets one deleter serve both vectors though the two
// kinds of picture are freed differently.
struct PictureFree {
    void operator()(RlsRay* ray) const { FreeRlsRay(ray); }
    void operator()(uint16_t* picture) const { FreeTgaPicture(picture); }
};
// The loaded pictures live here; the sets above only point at them.
std::vector<std::unique_ptr<RlsRay, PictureFree>> gRays;
std::vector<std::unique_ptr<uint16_t, PictureFree>> gPictures;

struct OpenedArchive {
    ArchiveHandle archive{ArchivePath};
    // Must stay declared after archive: members are initialised in declaration order, and this one
    // is read from it.
    const FILE* file = archive.File();

    RlsRay* Ray(const char* name) {
        RlsRay* const ray = archive.Load<RlsRay>(name);
        if (ray) gRays.emplace_back(ray);
        return ray;
    }
    // On failure width and height are left as they were, so a missing picture keeps the zero size
    // of its set.
    uint16_t* Picture(const char* name, int32_t* width, int32_t* height) {
        GaItemSize size;
        uint16_t* const picture = archive.Load<uint16_t>(name, &size);
        if (!picture) return nullptr;
        gPictures.emplace_back(picture);
        *width = size.width;
        *height = size.height;
        return picture;
    }
};

}  // namespace

void LoadConsoleSprites() {
    if (!gConsoleSpritesPending) return;
    gConsoleSpritesPending = 0;
    OpenedArchive archive;
    if (!archive.file) return;
    ConsoleSprites.buttonNormal = archive.Ray("btnnorm");
    ConsoleSprites.buttonActive = archive.Ray("btnact");
    ConsoleSprites.pause = archive.Ray("pause");
    ConsoleSprites.speed = archive.Ray("speed");
    ConsoleSprites.acknowledge = archive.Ray("ack");
    ConsoleSprites.centreEvent = archive.Ray("ackcntr");
    ConsoleSprites.buttonMask = archive.Ray("bmask");
    // Shares the ray with the button code without passing ownership, so gRays still frees it.
    ConsoleGlowRay = ConsoleSprites.buttonMask;
}

void LoadBridgeSprites() {
    if (!gBridgeSpritesPending) return;
    gBridgeSpritesPending = 0;
    {
        // The inner block ends the archive's life before the ambient sound starts. The return
        // below leaves the whole function, so without an archive the sound does not start either.
        OpenedArchive archive;
        if (!archive.file) return;
        BridgeSprites.hook = archive.Ray("hook");
        BridgeSprites.focus = archive.Ray("ctrl");
        BridgeSprites.background =
            archive.Picture("bgtile", &BridgeSprites.backgroundWidth, &BridgeSprites.backgroundHeight);
        BridgeSprites.bridge = archive.Picture("bridge", &BridgeSprites.bridgeWidth, &BridgeSprites.bridgeHeight);
        BridgeSprites.chair = archive.Ray("chair");
        BridgeSprites.topButtons = archive.Ray("btntop");
    }
    PlaySample(SoundTable[SoundAmbient], 1);
}

// Either size pointer may be null; the sizes are 0 while no tile is loaded.
const uint16_t* GetBackgroundTile(int32_t* outWidth, int32_t* outHeight) {
    if (outWidth) *outWidth = BridgeSprites.backgroundWidth;
    if (outHeight) *outHeight = BridgeSprites.backgroundHeight;
    return BridgeSprites.background;
}

const RLSprite* GetTopButtonSprite(int32_t i) { return RlsRayFrame(BridgeSprites.topButtons, i); }

void DrawBridgeChairs(uint16_t* canvas) {
    DrawSprite(canvas, 214, 542, RlsRayFrame(BridgeSprites.chair, 0), 0);
    DrawSprite(canvas, 619, 542, RlsRayFrame(BridgeSprites.chair, 1), 0);
}
