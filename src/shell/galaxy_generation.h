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

// The game's copies of the New Game page settings, taken when a galaxy is generated (the
// speaker style is kept with the settings).
extern int16_t GameShipIconSet;
extern int16_t GameFace;
extern int16_t GameShipNameCategory;
// Civilizations of the game, the human player's included (the pirates not).
extern int32_t GameCivilizations;

// Builds the galaxy from GalaxySeed and the set-up choices, drawing exactly the same numbers for
// a new game and for a load: the picture and its star candidates (10 seeds tried when too few),
// the star table, star systems and names order, the grid, the stars and suns, the planets of
// every star and the wormholes. The previous galaxy must be gone (ResetGalaxy).
void GenerateGalaxy(const uint16_t* background);
// A new game from the set-up: the previous game torn down, a fresh galaxy seed, the galaxy, then
// the players with their home worlds and starting units.
void NewGame();
// Frees the galaxy's stars, systems, planets, wormholes and relics and clears the grid.
void ResetGalaxy();
// The number of stars the stars choice asks for: 50, 75, 100, else 150.
int32_t StarCountForChoice(int32_t index);

// Places dense enough for a star in a picture of the screen's stride, in row order.
std::vector<StarCandidate> FindStarCandidates(const uint16_t* picture);
