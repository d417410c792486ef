#include "command/navigator.h"

#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/prompts.h"

void NavigatorUpdate(SpaceObject* unit) {
    Navigator* const navigator = unit ? unit->GetNavigator() : nullptr;
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (navigator && navigator->orderKind == NavOrderNone && owner && owner->human) SetPromptDoneState3(1);
}
