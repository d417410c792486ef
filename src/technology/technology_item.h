// TechnologyItem: the one type object of everything a unit carries, a world builds or a player
// owns as a design, named by a code and numbered by creation order. Holds the base operations, the
// registry by serial index and code, the shared condition and failure routines and the save form
// of type references. The type catalogue creates every type; components and research use them.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;
class SpaceObject;
class WeaponType;
struct AttackEvent;
struct Component;
struct HitResult;
struct Technology;

// Extra argument for an operation without one (a player, star, planet or ring index, a route's
// cost); written by the caller just before the call.
extern int32_t ItemContextArg;
extern int32_t ItemContextValue;

class TechnologyItem;
// The item as a weapon type; none for no item or another kind.
const WeaponType* AsWeaponType(const TechnologyItem* item);

class TechnologyItem {
public:
    explicit TechnologyItem(const char* code);
    virtual ~TechnologyItem() = default;
    TechnologyItem(const TechnologyItem&) = delete;
    TechnologyItem& operator=(const TechnologyItem&) = delete;

    virtual int32_t IsStandalone() const { return 0; }
    virtual const char* CategoryName() const = 0;
    // The weapon type this is, or none; cheaper than a cast in the per-frame targeting.
    virtual const WeaponType* AsWeapon() const { return nullptr; }
    virtual const char* ClassName() const { return CategoryName(); }
    virtual const char* Name(int32_t mountSide) const = 0;
    virtual const char* StatusText(const Component&) const { return ""; }
    virtual int32_t Size() const { return 1; }
    virtual int32_t Mountable() const { return 0; }
    virtual int32_t Cost() const = 0;
    virtual int32_t Durability() const;
    virtual int32_t DamageUnit() const { return Durability() / 10; }
    virtual void OnInstall(Component&) const {}
    virtual void OnRemove(Component&) const {}
    virtual void Update(Component&, int32_t /*phase*/) const {}
    // The steering step of a mounted copy (weapons aim, tractors hold); a and b are the set's step values.
    virtual void UpdateTargeting(Component&, int32_t /*a*/, int32_t /*b*/) const {}
    virtual int32_t ChargeNeeded() const { return 0; }
    virtual int32_t IsRepairable() const { return 1; }
    // The component's indicator around the unit on the map view; 1 when drawn.
    virtual int32_t DrawStatus(uint16_t* /*canvas*/, int32_t /*x*/, int32_t /*y*/, int32_t /*pass*/, Component&) const {
        return 0;
    }
    virtual int32_t AbsorbDamage(Component&, int32_t hits) const { return hits; }
    // Lowers the hit's damage to what would pass the component, changing nothing else.
    virtual void OnAttack(Component&, HitResult&) const {}
    virtual void SetInactive(Component& component, int32_t flag) const;
    virtual int32_t SortKey() const { return 0; }
    // Takes the attack's hit and leaves in it what passes; the attack may be none.
    virtual void AbsorbShot(Component&, AttackEvent*) const {}
    virtual void PowerDown(Component& component) const;
    // Builds or installs the type at a unit: the unit when a component went on, or the object the
    // type made there (a starship, a dock, a gate); none when nothing was installed. The base
    // adds one component when it fits (unit_installs.cpp).
    virtual SpaceObject* InstallOnUnit(SpaceObject* unit) const;
    virtual SpaceObject* InstallOnUnitAt(SpaceObject* unit, int32_t /*placement*/) const { return InstallOnUnit(unit); }
    // Adds the component's row to a unit popup's list of action handlers for that panel
    // ("Ops", "Weapons", "Fire").
    virtual void AddActionButton(const char* /*panel*/, PtrList* /*list*/, Component&) const {}

    const char* Code() const { return code; }

    int32_t rating = 0;
    char code[8] = {};
    int32_t serial = 0;
    const Technology* technology = nullptr;
    TechnologyItem* hashLink = nullptr;
};

uint32_t TechnologyItemKeyFromCode(const char* code);
TechnologyItem* FindTechnologyItem(const char* code);
TechnologyItem* TechnologyItemByIndex(int32_t index);
TechnologyItem* FirstTechnologyItem();
TechnologyItem* NextTechnologyItem();
int32_t GetTechnologyItemCount();
// Forgets every type (the catalogue is built once per run; tests rebuild it).
void ClearTechnologyItems();
// Keeps a catalogue type to the end of the run; returns it.
TechnologyItem* KeepTechnologyItem(std::unique_ptr<TechnologyItem> item);

// The base durability, which leaves that scale durability multiply.
int32_t ComponentDurability();
// The type of an installed component, or none for a damaged type index.
const TechnologyItem* ComponentType(const Component& component);
int32_t ComponentCondition(const Component& component);
// "%d%%" of the condition in one static buffer, overwritten by the next call.
const char* ConditionText(const Component& component);
int32_t RemainingHits(const Component& component);
// The failure roll: 1 when the component fails now (its failed flag is then set).
int32_t ComponentFailureCheck(Component& component, int32_t amount);
// Whether the unit's status and navigation marks are drawn: every unit while clutter is shown
// (and without a human player), else the human player's focus unit or hooked object, a city
// counting as its world.
int32_t IsShownFocusUnit(const SpaceObject* unit);
// IsShownFocusUnit of the unit holding the component.
int32_t IsComponentUnitInFocus(const Component& component);

// Saved type references: four code bytes, zero padded; four zero bytes for none. A loaded code
// that no type has is none.
void SaveTechnologyItemRef(FieldWriter& io, const char* code);
const char* LoadTechnologyItemRef(FieldReader& io);
// A PtrList of code texts: u32 count, then one reference each; unknown codes load as 0 in their
// place, so the list keeps its length. False when the file is short.
void SaveTechnologyItemList(FieldWriter& io, const PtrList& list);
bool LoadTechnologyItemList(FieldReader& io, PtrList* list);

// Whether the item (none: no) is of that category, class or code.
inline bool IsCategory(const TechnologyItem* item, const char* name) {
    return item && std::strcmp(item->CategoryName(), name) == 0;
}
inline bool IsClass(const TechnologyItem* item, const char* name) {
    return item && std::strcmp(item->ClassName(), name) == 0;
}
inline bool HasCode(const TechnologyItem* item, const char* code) {
    return item && std::strcmp(item->Code(), code) == 0;
}
// A standalone item's build target and value, read by its name and install.
inline void SetItemContext(const TechnologyItem* item, int32_t target, int32_t value) {
    if (!item || !item->IsStandalone()) return;
    ItemContextArg = target;
    ItemContextValue = value;
}
