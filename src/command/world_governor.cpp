#include "command/world_governor.h"

#include <cstdio>
#include <cstring>

#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/debris.h"
#include "galaxy/world.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "technology/technology_item.h"

namespace {
constexpr int32_t SoundWorldDestroyed = 46;  // "explode"
}  // namespace

WorldGovernor::WorldGovernor(int32_t mode, int32_t style) : Commander(mode, style) { PtrListInit(&productionList, 8); }

WorldGovernor::~WorldGovernor() { PtrListFree(&productionList); }

void WorldGovernor::Save(FieldWriter& io) {
    for (int32_t i = 0; i < 5; ++i) missionWork[i] = static_cast<uint8_t>(trainingPercent[i]);
    Commander::Save(io);
    SaveTechnologyItemList(io, productionList);
    io.Field(nextPlanningDate);
}

bool WorldGovernor::Load(FieldReader& io) {
    if (!Commander::Load(io) || !LoadTechnologyItemList(io, &productionList)) return false;
    io.Field(nextPlanningDate);
    for (int32_t i = 0; i < 5; ++i) {
        if (!io.Check(missionWork[i] <= 100)) return false;
        trainingPercent[i] = missionWork[i];
    }
    return !io.Failed();
}

void WorldGovernor::OnUnitDestroyed(SpaceObject* unit) {
    if (unit && std::strcmp(unit->GetKindName(), "World") == 0) GovernorOnUnitDestroyed(static_cast<World*>(unit));
}

void GovernorOnUnitDestroyed(World* world) {
    if (!world || world->lifeState == LifeBeingDestroyed || std::strcmp(world->GetKindName(), "World") != 0) return;
    if (world->PopulationCount() == 0) world->lifeState = LifeHidden;
    if (world->lifeState != LifeHidden) return;
    world->lifeState = LifeBeingDestroyed;
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        PtrListGetPtr<SpaceObject>(&world->cities, i)->lifeState = LifeRemoved;
    Player* const owner = GetPlayer(world->owner);
    if (owner && owner->human) {
        char text[EventLineTextSize];
        std::snprintf(text, sizeof text, "%s: %s was destroyed!", CurrentDateText(), world->GetName());
        PlayGameSound(SoundWorldDestroyed);
        QueueEventMessage(text, PlayerColour(owner->id, -1), UiColours[Grey], 0, 1, world);
    }
    if (UnitArtifactCount(owner) > 0 && RandomPercent() < 20) LeaveDebris(world, 0);
    if (owner && PlayerWorldCount(owner) == 1) owner->fate = 1;
}

void GovernorComponentHit(World* world) {
    if (auto* const governor = world ? dynamic_cast<WorldGovernor*>(world->commander.get()) : nullptr)
        governor->idleCounter = 0;
}
