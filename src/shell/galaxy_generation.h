// Galaxy generation's picture: the nebulae of the chosen look splatted into GalaxyPicture with
// the "nebs" sprite, and the search for dense places where stars stand. New-game generation and
// the regeneration of a loaded game both run it, so it depends on nothing but the seed and setup.
#pragma once
#include <cstdint>
#include <vector>

struct StarCandidate {
    int16_t x = 0, y = 0;  // picture position; x of -1 strikes the candidate out
};

// Draws the galaxy picture from GalaxySeed, GalaxyShape and TargetStarCount in two passes: the
// first feeds the candidate search, the second lies over `background` (the 512 x 512 star
// field, or none) and is the picture the star map shows. Needs NebulaSprite and GalaxyPicture
// (NewGameSetupInit); returns the first pass's candidates.
std::vector<StarCandidate> DrawGalaxyPicture(const uint16_t* background);
// One of the two passes over the cleared or first-pass picture; the first returns the candidates.
std::vector<StarCandidate> DrawGalaxyPass(int pass, const uint16_t* background);

// Places dense enough for a star in a picture of the screen's stride, in row order.
std::vector<StarCandidate> FindStarCandidates(const uint16_t* picture);
