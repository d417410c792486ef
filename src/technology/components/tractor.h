// The tractor beam: an ability that, while a ship sits still, holds a stranded ship of any side
// within 80 units so it can be towed; the unit popup's "Ops" panel offers to engage and release it.
// The set's engage and release orders and the unit's popups call it.
#pragma once
#include <cstdint>

#include "technology/item_types.h"

class SpaceObject;
struct ComponentSet;

class TractorBeamType : public AbilityType {
public:
    TractorBeamType(const char* code, const char* category, const char* name, uint32_t abilityBit);
    void OnInstall(Component& component) const override;
    // Lets go of the held ship, unless the whole game is being reset.
    void OnRemove(Component& component) const override;
    // Switching off lets go first.
    void SetInactive(Component& component, int32_t flag) const override;
    // A held ship that died, or a unit no longer in normal state, is let go.
    void Update(Component& component, int32_t phase) const override;
    void AddActionButton(const char* panel, PtrList* list, Component& component) const override;
    // Three flickering lines to the held ship in the map view's pass 1.
    int32_t DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t pass, Component& component) const override;
};

// Whether unit can take hold of target now: a live, stranded starship other than itself, not
// already towed, below 81 units away, while unit itself is neither moving nor jumping.
int32_t CanTractor(SpaceObject* unit, SpaceObject* target);
// Takes hold of target (none: the object under the owner's hook): it is towed from now on.
void EngageTractor(Component* component, SpaceObject* target);
// Lets go: a live former target stops and its order counter goes up.
void DisengageTractor(Component* component);
// The set's own engage order: 1 when its beam took hold of target, 0 without a beam or when the
// beam may not take it.
int32_t EngageTractorBeam(ComponentSet* set, SpaceObject* target);
// The set's release order: an engaged beam lets go.
void DisengageTractorBeam(ComponentSet* set);
// An engaged beam's lines from the screen point (x, y) of its unit to the held ship.
void DrawTractorStatus(ComponentSet* set, uint16_t* canvas, int32_t x, int32_t y, int32_t pass);
// The ship the set's engaged beam holds, or none.
SpaceObject* GetTractoredObject(ComponentSet* set);
// Keeps the held ship in tow: 60 map units behind the holder's next point, facing the holder's
// desired heading; its move count goes up so it looks again at what lies beneath it.
void HoldTractoredObject(ComponentSet* set);
// The per-date-unit check of an engaged beam: a holder with contacts lets go (unless it is
// jumping), and so does one whose held ship can move again.
void CheckTractorBeam(ComponentSet* set);
