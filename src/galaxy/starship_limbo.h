// A starship without crew drifting in limbo: its components fail and its errand is given up. Ships
// built without a crew and ships whose last crew member left enter it.
#pragma once

class Starship;

void StarshipEnterLimbo(Starship* ship);
