#include "command/commander.h"

#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/prompts.h"

Commander::Commander() {
    for (PtrList& list : targets) PtrListDefaultInit(&list);
}

Commander::~Commander() {
    for (PtrList& list : targets) PtrListFree(&list);
}

void Commander::RunMission(SpaceObject* unit) {
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (mission == MissionNone && pendingMission == MissionNone && owner && owner->human) SetPromptDoneState3(1);
}

void Commander::ClearTargetLists() {
    for (PtrList& list : targets) PtrListClear(&list);
}
