// Fighter: a small craft launched from a mother ship's or world's bay, flown on orders by the
// player or its squad leader. Nothing launches one yet: a fighter comes only from a saved game's
// object section, and it is kept, rated and saved again. The navigation popup's fighter orders
// and the player's fighter groups use it.
#pragma once
#include <cstdint>

#include "galaxy/personnel.h"
#include "galaxy/space_object.h"

class Fighter : public SpaceObject {
public:
    // The object loader's fighter: no owner, no place, an empty crew.
    Fighter();
    Fighter(int8_t owner, SpaceObject* motherUnit, int32_t star, int32_t px, int32_t py);
    ~Fighter() override;

    void UpdateDisplayState() override {}
    int32_t GetStarIndex() const override { return star; }
    void SetStarIndex(int32_t value) override { star = value; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    // No picture is loaded: no box.
    int32_t HitTest(int32_t, int32_t, Rect*) override { return 0; }
    const char* GetKindName() const override { return "Fighter"; }
    int32_t IsVessel() const override { return 1; }
    void Tick() override {}
    void PeriodicUpdate() override;
    void MoveStep(uint32_t, uint32_t) override {}
    // The crew's Navy output x 200 / 10.
    int32_t GetNavalRating() override;
    int32_t IsCombatReady() const override { return lifeState == LifeNormal ? 1 : 0; }
    // Without a component set it carries no targets.
    int32_t GetCarriedCount() const override { return 0; }
    int32_t OnAttacked(AttackEvent*) override { return 0; }
    void ClearAttacker(AttackEvent*) override {}
    void SelfDestruct() override;
    int32_t IsVisibleTo(int32_t) const override { return 0; }
    // The crew total x 10.
    int32_t GetCondition() const override;
    int32_t GetRangeModifier() const override { return -10; }
    void FillSaveHeader(uint8_t header[4]) const override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    // As a starship's: hostile to the live units of the owner's enemies.
    int32_t IsHostileTo(const SpaceObject* other) const override;

    Personnel crew{};
    SpaceObject* home = nullptr;  // the mother ship or world; not owned
    int32_t x = 0, y = 0;
    int32_t star = -1;
    int16_t bay = 0;  // the carrier's bay it flew from: its bit in the fighter-bay mask
    uint8_t reserved[2] = {};
};

// None for any other object.
Fighter* AsFighter(SpaceObject* object);
