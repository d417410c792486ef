// The world's picture in the solar view: its planet, while the viewer can see it.
#include "engine/rl_sprite.h"
#include "galaxy/planet_draw.h"
#include "galaxy/world.h"
#include "shell/game.h"

void World::Draw(uint16_t* canvas, int32_t pass) {
    if (pass == 1) {
        if (IsVisibleTo(HumanPlayerId) && displayState == 3) PlanetDraw(this, canvas, 1, PlanetType());
    } else if (pass == 3 || pass == 4) {
        if (lifeState > LifeBeingDestroyed && IsVisibleTo(HumanPlayerId)) PlanetDraw(this, canvas, pass, PlanetType());
    }
}

int32_t World::HitTest(int32_t px, int32_t py, Rect* box) { return PlanetSpriteBox(PlanetType(), px, py, box); }
