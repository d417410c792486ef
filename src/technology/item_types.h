// The item type families other than weapons: generators, computers, sensors, stealth, cloaks,
// drives, the wormhole tap, shields, armor, hulls, the route, the Federation Law, wonders,
// facilities, abilities, spacedocks, the jump gate, city levels, freighter and colony-ship
// designs. Each type answers its family's constants; the type catalogue makes one of each.
#pragma once
#include <cstdint>
#include <string>

#include "technology/technology_item.h"

class SpaceObject;

// What a type answers through the base operations. Filled per family by the catalogue.
struct ItemConstants {
    const char* category = "";
    const char* className = nullptr;  // none: the category
    int32_t cost = 0;
    int32_t durability = 4000;
    int32_t damageUnit = 0;  // 0: durability / 10
    int32_t size = 1;
    int32_t sortKey = 0;
    int32_t chargeNeeded = 0;
    int32_t mountable = 0;
    int32_t standalone = 0;
    int32_t repairable = 1;
};

class ConstantItemType : public TechnologyItem {
public:
    ConstantItemType(const char* code, std::string name, int32_t rating, const ItemConstants& constants);

    int32_t IsStandalone() const override { return k_.standalone; }
    const char* CategoryName() const override { return k_.category; }
    const char* ClassName() const override { return k_.className ? k_.className : k_.category; }
    const char* Name(int32_t) const override { return name_.c_str(); }
    int32_t Size() const override { return k_.size; }
    int32_t Mountable() const override { return k_.mountable; }
    int32_t Cost() const override { return k_.cost; }
    int32_t Durability() const override { return k_.durability; }
    int32_t DamageUnit() const override { return k_.damageUnit ? k_.damageUnit : Durability() / 10; }
    int32_t ChargeNeeded() const override { return k_.chargeNeeded; }
    int32_t IsRepairable() const override { return k_.repairable; }
    int32_t SortKey() const override { return k_.sortKey; }

protected:
    std::string name_;
    ItemConstants k_;
};

// Up to three values a family adds after the base operations (output and storage of a
// generator, sensor value and range bonus of a computer, ...).
class GeneratorType : public ConstantItemType {
public:
    GeneratorType(const char* code, const char* name, int32_t rating, int32_t output, int32_t storage);
    int32_t GeneratorOutput() const { return output_; }
    int32_t GeneratorStorage() const { return storage_; }
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void SetInactive(Component& component, int32_t flag) const override;
    void PowerDown(Component&) const override {}

private:
    int32_t output_, storage_;
};

class ComputerType : public ConstantItemType {
public:
    ComputerType(const char* code, const char* name, int32_t rating, int32_t sensorValue, int32_t rangeBonus);
    int32_t ComputerSensorValue() const { return sensorValue_; }
    int32_t ComputerRangeBonus() const { return rangeBonus_; }
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void SetInactive(Component& component, int32_t flag) const override;

private:
    int32_t sensorValue_, rangeBonus_;
};

class SensorType : public ConstantItemType {
public:
    SensorType(const char* code, const char* name, int32_t rating, int32_t bits);
    int32_t SensorBitsGiven() const { return bits_; }
    int32_t SensorValueGiven() const { return 2; }
    int32_t SensorRangeBonus() const { return 2; }
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void SetInactive(Component& component, int32_t flag) const override;

private:
    int32_t bits_;
};

class StealthType : public ConstantItemType {
public:
    StealthType(const char* code, const char* name, int32_t bits);
    int32_t StealthBitsGiven() const { return bits_; }
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;

private:
    int32_t bits_;
};

class CloakType : public ConstantItemType {
public:
    CloakType(const char* code, const char* name, int32_t rating, int32_t charge, int32_t bits);
    int32_t CloakBitsGiven() const { return bits_; }
    int32_t CloakValue() const { return bits_; }
    // Only counted: engaging and disengaging is the set's.
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    int32_t CanEngageCloak(Component&) const { return 1; }
    void DisengageCloak(Component&) const {}

private:
    int32_t bits_;
};

// A parsec is long: a drive's listed thrust carries a ship this many times as far a burn,
// so a scout crosses one in weeks and surveys a handful of systems in its first decade.
constexpr int32_t DriveThrustScale = 8;

class DriveType : public ConstantItemType {
public:
    DriveType(const char* code, const char* name, int32_t rating, int32_t size, int32_t charge, int32_t sortKey,
              int32_t speed, int32_t secondValue, int32_t jump, int32_t usesLimit);
    int32_t DriveThrust() const { return speed_ * DriveThrustScale; }
    int32_t DriveManoeuvreSpeed() const { return secondValue_; }
    int32_t DriveJumpCapable() const { return jump_; }
    int32_t DriveJumpUses() const { return usesLimit_; }
    const char* StatusText(const Component& component) const override;
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void SetInactive(Component& component, int32_t flag) const override;

private:
    int32_t speed_, secondValue_, jump_, usesLimit_;
};

ItemConstants ShieldConstants(int32_t charge, int32_t size);

class ShieldType : public ConstantItemType {
public:
    ShieldType(const char* code, const char* name, int32_t rating, int32_t charge, int32_t resistanceMask,
               int32_t size);
    int32_t ResistanceMask() const { return resistanceMask_; }
    const char* Name(int32_t mountSide) const override;
    const char* StatusText(const Component& component) const override;
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void Update(Component& component, int32_t phase) const override;
    int32_t DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t pass, Component& component) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void OnAttack(Component& component, HitResult& hit) const override;
    void SetInactive(Component& component, int32_t flag) const override;
    void AbsorbShot(Component& component, AttackEvent* attack) const override;

private:
    enum class Rule { Screen, Adaptive, Full, Absorbing, Ram, Invincible };
    int32_t resistanceMask_;
    Rule rule_;
    std::string sideNames_[6];  // Fwd, Aft, Alpha, Beta, Gamma, Delta
};

// How a shield names its side: 0 ships (Fwd, Aft), other values worlds (Alpha..Delta). The unit
// popups set it before asking a name.
extern int32_t ShieldSidesMode;
// 0, plus 180 for side bit 1, plus -90 for side bit 2.
int32_t MountSideAngle(int32_t side);

class ArmorType : public ConstantItemType {
public:
    ArmorType(const char* code, const char* name, int32_t rating, const ItemConstants& constants);
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    int32_t DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t pass, Component& component) const override;
    int32_t AbsorbDamage(Component& component, int32_t hits) const override;
    void OnAttack(Component& component, HitResult& hit) const override;
    void SetInactive(Component&, int32_t) const override {}
    void AbsorbShot(Component& component, AttackEvent* attack) const override;
};

class WormholeTapType : public ConstantItemType {
public:
    WormholeTapType(const char* code, const char* name, const ItemConstants& constants);
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    void SetInactive(Component&, int32_t) const override {}
};

// Whether the unit cannot move on, as the asker sees it: computed once per date and kept in the
// unit's navigator.
int32_t IsStranded(const SpaceObject* asker, SpaceObject* unit);

// Hulls, the route, the Federation Law (components/hulls.cpp, components/routes.cpp).
class HullType : public ConstantItemType {
public:
    HullType(const char* code, const char* name, int32_t hullClass);
    // HullCost for the player in ItemContextArg.
    int32_t Cost() const override;
    // A paid starship at the world; InstallOnUnitAt makes a free one.
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    SpaceObject* InstallOnUnitAt(SpaceObject* unit, int32_t placement) const override;
    int32_t hullClass;
};

class RouteType : public ConstantItemType {
public:
    RouteType();
    // "Freighter for %s" with the star in ItemContextArg; an invalid star becomes -1 there.
    const char* Name(int32_t) const override;
    int32_t Cost() const override { return ItemContextValue; }
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    SpaceObject* InstallOnUnitAt(SpaceObject* unit, int32_t) const override {
        return TechnologyItem::InstallOnUnit(unit);
    }
};

class FederationLawType : public ConstantItemType {
public:
    FederationLawType();
    // "%s Federation Law" with the race of the player in ItemContextArg.
    const char* Name(int32_t) const override;
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
};

// A unit's ability: a unit flag bit while installed (components/improvements.cpp).
class AbilityType : public ConstantItemType {
public:
    AbilityType(const char* code, const char* category, const char* name, uint32_t abilityBit);
    void OnInstall(Component& component) const override;
    void OnRemove(Component& component) const override;
    int32_t AbsorbDamage(Component&, int32_t hits) const override { return hits; }
    void SetInactive(Component&, int32_t) const override {}
    uint32_t abilityBit;
};

class CityType : public ConstantItemType {
public:
    CityType(const char* code, int32_t level, int32_t protection);
    // A built city level becomes the world's own; nothing is fitted.
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    int32_t level;
    int32_t protection;
};

class FreighterType : public ConstantItemType {
public:
    FreighterType(const char* code, int32_t design, int32_t range);
    int32_t design;
    int32_t range;
};

class ColonyShipType : public ConstantItemType {
public:
    ColonyShipType(const char* code, int32_t design, int32_t range);
    // "Colony Ship to %s" with the planet record in ItemContextArg, else "Colony Ship".
    const char* Name(int32_t) const override;
    // ColonyShipCost of the player in ItemContextValue.
    int32_t Cost() const override;
    // The ship launches for the planet in ItemContextArg; none is installed on the world.
    SpaceObject* InstallOnUnit(SpaceObject* unit) const override;
    SpaceObject* InstallOnUnitAt(SpaceObject* unit, int32_t placement) const override;
    int32_t design;
    int32_t range;
};

// Makes types 0..43 and 136..193 of the catalogue order: the part before the weapons and the
// part after them.
void CreateItemTypesBeforeWeapons();
void CreateItemTypesAfterWeapons();
