#include "technology/type_catalogue.h"

#include "combat/weapon_type.h"
#include "command/missions.h"
#include "technology/artifacts.h"
#include "technology/item_types.h"
#include "technology/native_tasks.h"

namespace {

bool gBuilt = false;

}  // namespace

void BuildTypeCatalogue() {
    // A second run would register every type again under new serial indices.
    if (gBuilt) return;
    gBuilt = true;
    CreateMissions();
    CreateItemTypesBeforeWeapons();
    CreateWeaponTypes();
    CreateItemTypesAfterWeapons();
    CreateArtifactKinds();
    CreateNativeTaskKinds();
}

bool IsTypeCatalogueBuilt() { return gBuilt; }
