// Units that fire their mounted weapons through the weapon types, as the unit classes do, in the
// combat tests' battle with the built catalogue.
#pragma once
#include <gtest/gtest.h>

#include "../technology/technology_fixture.h"
#include "combat/attack_lists.h"
#include "combat/weapon_type.h"
#include "combat_fixture.h"
#include "engine/pixel_format.h"
#include "technology/component_set.h"
#include "technology/components/component.h"

namespace weapontest {

using combattest::CombatUnit;

// Puts catalogue weapons on ships and fires them through their WeaponType. Arm mounts a weapon
// ready to fire and Open gives its component set a target and opens fire. The battle's attack
// stepping then calls back into the Gunship, which hands its own attacks to the mounted weapon's
// Fire, ShotUpdate and EndShot and leaves other units' attacks to CombatUnit. Lookups by code need
// the built catalogue, which SetUp prepares first.
inline const WeaponType* Weapon(const char* code) { return dynamic_cast<const WeaponType*>(FindTechnologyItem(code)); }

// A unit that fires its mounted weapons through their types, as the unit classes do.
class Gunship : public CombatUnit {
public:
    using CombatUnit::CombatUnit;

    void UpdateDisplayState() override {
        CombatUnit::UpdateDisplayState();
        StarSystemToScreen(GetStarSystem(starIndex), &screenX, &screenY);
        sortY = screenY;
    }
    int32_t OnAttacked(AttackEvent* attack) override {
        if (attack->attacker != this) return CombatUnit::OnAttacked(attack);
        // The id is kept so that a test can find the running attack again with GetAttackById.
        lastAttackId = GetAttackId(attack);
        if (Component* const c = Mounted(attack)) landedInFire = ComponentWeaponType(*c)->Fire(*c, attack);
        return 0;
    }
    void HandleComponentEvent(AttackEvent* attack, int32_t final) override {
        if (attack->attacker != this) return CombatUnit::HandleComponentEvent(attack, final);
        if (Component* const c = Mounted(attack)) ComponentWeaponType(*c)->ShotUpdate(*c, attack, final);
    }
    void ClearAttacker(AttackEvent* attack) override {
        if (attack->attacker == this)
            if (Component* const c = Mounted(attack)) ComponentWeaponType(*c)->EndShot(*c, attack);
        // Runs for other units' attacks too, and only after EndShot, so the weapon still sees the
        // event before the base clears it.
        CombatUnit::ClearAttacker(attack);
    }
    Component* Mounted(const AttackEvent* attack) {
        Component* const c = GetComponent(componentSet.get(), attack->source);
        // Null for an empty slot, a component no longer in use or one that is no weapon; the
        // callers then skip the weapon step.
        return c && c->inUse && ComponentWeaponType(*c) ? c : nullptr;
    }

    bool landedInFire = false;
};

class Mounted : public combattest::Battle {
protected:
    void SetUp() override {
        BuildUiColours();
        technologytest::LoadBuiltTechs();
        BuildTypeCatalogue();
        Battle::SetUp();
    }
    // Shots between ships that are not shown resolve at once inside OpenFire; pass shown to have
    // them fly step by step.
    Gunship* Ship(int8_t owner, int32_t x, int32_t y, bool shown = false) {
        auto* const unit = new Gunship(owner, x, y, "Ship");
        unit->shown = shown;
        StarSystemAddObject(GetStarSystem(0), unit);
        AddSpaceObject(unit);
        ComponentSetInit(unit->componentSet.get(), 10, unit);
        return unit;
    }
    // The weapon mounted, fully charged, with the hit chance given.
    static Component* Arm(Gunship* ship, const char* code, int32_t hitChance = 100) {
        ComponentSet* const set = ship->componentSet.get();
        const int32_t index = AddComponentByCode(set, code, 0, 0, 0);
        Component* const c = GetComponent(set, index);
        if (!c) return nullptr;
        c->charge = ComponentWeaponType(*c)->ChargeNeeded();
        c->inactive = 0;
        c->hitChance = static_cast<uint8_t>(hitChance);
        c->link = ComponentWeaponType(*c)->MaxRange();
        set->x = ship->x;
        set->y = ship->y;
        return c;
    }
    // The mounted component of that type; mounting another may move it in the array.
    static Component* Find(Gunship* ship, const char* code) {
        ComponentSet* const set = ship->componentSet.get();
        // Extras sit at negative indexes: with 2 extras and 3 installed the scan runs from -2 to
        // 2.
        for (int32_t i = -static_cast<int32_t>(set->extras.size()); i < set->installed; ++i)
            if (Component* const c = GetComponent(set, i); c && c->inUse && HasCode(ComponentType(*c), code)) return c;
        return nullptr;
    }
    // True while the shot is still under way. False covers both a shot resolved at once and a
    // weapon that never opens fire, so it does not mean a miss.
    static bool Open(Component* c, SpaceObject* target) {
        c->set->target = target;
        return ComponentWeaponType(*c)->OpenFire(*c, target);
    }
    static int32_t Taken(const CombatUnit* unit) {
        int32_t total = 0;
        for (const int32_t d : unit->taken) total += d;
        return total;
    }
};

}  // namespace weapontest
