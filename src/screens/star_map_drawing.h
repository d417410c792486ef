// The Star Map's picture, repainted whole every frame over the galaxy picture: cross hairs,
// wormholes, freighter routes, the selection box, the stars with their alerts, the flashing ship
// dots, the header, the panel about the star under the pointer and the page's buttons. The Star
// Map page's Draw and Update call it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class StarMapPage;
class SpaceObject;

// Once per frame: 1 when it drew, 0 when this frame's picture exists or no human player does.
uint32_t DrawStarMap(StarMapPage* page);
// Where the Star Map draws a ship's dot: at its system's star, or on the way between two stars.
void ShipMapPoint(const SpaceObject* ship, int32_t* x, int32_t* y);

// One line of the panel beside the map, as pieces drawn from the right edge leftward.
struct MapPanelPiece {
    std::string text;
    uint16_t colour;
};
struct MapPanelLine {
    std::vector<MapPanelPiece> pieces;
    // The line as it reads, left to right.
    std::string Text() const;
};
// The range being measured and what the human knows of the star under the pointer.
std::vector<MapPanelLine> StarMapPanelLines(const StarMapPage* page);
