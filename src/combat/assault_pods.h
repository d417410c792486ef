// Assault pods: a weapon whose shot is a boarding party of up to 10 troops carried in the pod.
// It is launched at a ship or city within 59 whose defences are down, always hits unless point
// defence stops it, and its troops fight the defenders (boarding.cpp). Here the pod type, filling
// a pod from a crew or a world's people, the "Add crew" row, and the rescue test of derelicts.
#pragma once
#include <cstdint>

class SpaceObject;
#include "combat/weapon_type.h"

struct Button;
struct Component;
struct Personnel;
class ActionHandler;

constexpr int32_t AssaultPodTroops = 10;

class AssaultPodType : public WeaponType {
public:
    // "AsPo" and the teleporting "TAPo" (one place, never intercepted).
    AssaultPodType(const char* code, const char* name, int32_t size, int32_t interceptable);
    const char* StatusText(const Component& component) const override;
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    SpaceObject* InstallOnUnitAt(SpaceObject* unit, int32_t placement) const override;
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    void UpdateTargeting(Component& component, int32_t, int32_t) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void AddActionButton(const char* panel, PtrList* list, Component& component) const override;
    bool OpenFire(Component& component, SpaceObject* target) const override;
    bool Fire(Component& component, AttackEvent* attack) const override;
    void EndShot(Component& component, AttackEvent* attack) const override;
    void StartShotEffect(uint16_t* canvas, Component& component, AttackEvent* attack) const override;
    void GatherTargets(Component& component) const override;
    // The troops aboard.
    int32_t RollDamage(const Component* component, int32_t maximum) const override;
};

// Up to n troops from source (none: the unit's own crew or people, Security made first), never
// leaving it with fewer than reserve; a full pod is refilled with Security. The troops aboard.
int32_t LoadAssaultTroops(Component* component, Personnel* source, int32_t n, int32_t reserve);
// n troops of a kind die (all of them when fewer are aboard).
void RemoveAssaultTroops(Component* component, int32_t n, int32_t kind);
// The troops aboard; 0 without a troops record.
int32_t AssaultTroopCount(const Component& component);
// A crewless ship with a drive that could still move: one the Rescue mission may save.
int32_t IsRescuable(SpaceObject* unit);
// The "Add crew to ..." row: tops the pod up from the unit's people, keeping one aboard.
uint32_t AddCrewHandler(ActionHandler* handler, Button* button, uint32_t type);
