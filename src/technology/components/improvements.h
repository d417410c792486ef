// World improvements and unit abilities: the research, riches and production facilities a world
// counts, the terraforming facility that lowers its planet type once, and the ability types that
// mark a unit by a flag bit. Worlds build them; the world's figures and periodic update read them.
#pragma once
#include <cstdint>

#include "technology/item_types.h"

// Set when a planet record changed (type lowered, planet killed): the screens redraw planet data.
extern uint8_t PlanetsChanged;

enum class FacilityKind { Research, Riches, Production };

class FacilityType : public ConstantItemType {
public:
    FacilityType(const char* code, const char* name, const ItemConstants& constants, FacilityKind kind);
    // Counted on a celestial body and active there; inactive anywhere else.
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    // Production and riches facilities feed the world's monthly accumulators.
    void Update(Component& component, int32_t phase) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void SetInactive(Component& component, int32_t flag) const override;
    FacilityKind kind;
};

class TerraformingType : public ConstantItemType {
public:
    TerraformingType(const char* code, const char* name, const ItemConstants& constants);
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    int32_t AbsorbDamage(Component&, int32_t hits) const override { return hits; }
    void SetInactive(Component&, int32_t) const override {}
};

// The finished terraforming of a world: its planet type one lower, the component gone.
void RemoveWorldImprovement(Component* component);
// A world's periodic step: a counted terraforming facility on a planet of type above 1 is done.
class World;
void WorldTerraformingStep(World* world);
