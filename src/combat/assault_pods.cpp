/*
 * Runs the weapon whose ammunition is people: a pod's damage, status text and share of the unit's
 * firepower all come from the number of troops aboard. Installing a pod fills it from a world's
 * population, a ship's crew or a made-up squad, and LoadAssaultTroops does the moving in all three
 * cases. GatherTargets collects what can be boarded, UpdateTargeting sets the hit chance, OpenFire
 * starts an attack, Fire fixes its result and EndShot settles whether the pod is lost. The pods of
 * a unit share its component set, which holds the target list, the pod counters and the standby
 * flag that holds them back. Code that changes the troops must bring the component's damage into
 * line afterwards.
 */
#include "combat/assault_pods.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "combat/attack_lists.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/boarding.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "combat/weapon_display.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/player_facts.h"
#include "players/players.h"
#include "shell/sound_table.h"
#include "technology/action_handlers.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "ui/help_box.h"

namespace {

// Indexes both Personnel::count and a ship's crew array, which use the same order of kinds.
constexpr int32_t KindSecurity = 2;

// The pod types differ in name, size and whether they can be intercepted; the rest is common to
// them.
WeaponConstants PodConstants(const char* name, int32_t size, int32_t interceptable) {
    WeaponConstants k;
    k.name = name;
    k.className = "Assault";
    k.size = size;
    k.cost = 80;
    k.sortKey = 101;
    k.repairable = 0;
    k.maxRange = 59;
    k.roll = DamageRoll::Troops;
    k.flags = 0x200;
    k.shotDuration = 29;
    k.impactStep = 9;
    k.jitterAim = 0;
    k.attackEffect = 4;
    k.interceptable = interceptable;
    k.targetRules = 0x1C;
    k.targetKinds = 0x601;
    k.soundCueSet = 31;
    return k;
}

// Null for a component outside a set. A non-null result also proves that c.set is valid, and
// callers rely on that.
SpaceObject* UnitOf(const Component& c) { return c.set ? c.set->unit : nullptr; }

// Moves up to *available people of one kind, never leaving the source below reserve.
void MoveCrew(Personnel* source, Personnel* troops, int32_t* available, int32_t kind, int32_t reserve) {
    // Spare counts people of all kinds, so the reserve may be met by another kind. With 8 Security
    // as the whole source, a reserve of 1 and 10 wanted, 7 move. A source already below its
    // reserve gives a negative n and nothing moves.
    const int32_t spare = PersonnelCount(source, PersonnelAllKinds) - reserve;
    const int32_t room = troops->capacity - PersonnelCount(troops, PersonnelAllKinds);
    const int32_t n = std::min({*available, source->count[kind], spare, room});
    if (n <= 0) return;
    source->count[kind] -= n;
    troops->count[kind] += n;
    *available -= n;
}

// Damage stands for the empty places, so a pod with 7 of 10 aboard shows 3 damage units. Must run
// after a change in the troops, or the damage no longer matches the people.
void SetDamage(Component* c) {
    const TechnologyItem* const type = ComponentType(*c);
    const int32_t aboard = c->troops ? PersonnelCount(c->troops.get(), PersonnelAllKinds) : 0;
    c->damage = (AssaultPodTroops - aboard) * (type ? type->DamageUnit() : 0);
}

void ClearSpareCrew() {
    if (SpareCrew) PersonnelClear(SpareCrew);
}

// The capacity has to be set here, because loading works out the free room from it.
std::shared_ptr<Personnel> NewTroops() {
    auto troops = std::make_shared<Personnel>();
    troops->capacity = AssaultPodTroops;
    return troops;
}

// The pod just added to the set: the last installed component of this type.
Component* NewestPod(ComponentSet* set, const TechnologyItem* type, int32_t index) {
    // The slot is checked before use, so a failed add gives null and troops never go into some
    // other component.
    Component* const c = GetComponent(set, index);
    return c && c->inUse && ComponentType(*c) == type ? c : nullptr;
}

}  // namespace

AssaultPodType::AssaultPodType(const char* code, const char* name, int32_t size, int32_t interceptable)
    : WeaponType(code, PodConstants(name, size, interceptable)) {}

int32_t AssaultTroopCount(const Component& c) {
    return c.troops ? PersonnelCount(c.troops.get(), PersonnelAllKinds) : 0;
}

// The buffer is shared by all pods and overwritten by the next call, so a caller that keeps the
// text must copy it.
const char* AssaultPodType::StatusText(const Component& c) const {
    static char text[16];
    std::snprintf(text, sizeof text, "%d", AssaultTroopCount(c));
    return text;
}

// Nothing is rolled: the damage is exactly the number of troops aboard, and the second argument is
// ignored.
int32_t AssaultPodType::RollDamage(const Component* c, int32_t) const { return c ? AssaultTroopCount(*c) : 0; }

SpaceObject* AssaultPodType::InstallOnUnit(SpaceObject* unit) const {
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!set || Size() > GetFreeSpace(set)) return nullptr;
    Component* const c = NewestPod(set, this, AddComponentByIndex(set, serial, 0, 0, 0));
    if (!c) return nullptr;
    c->troops = NewTroops();
    ClearSpareCrew();
    if (auto* const world = dynamic_cast<World*>(unit)) {
        WorldConvertPersonnel(world, KindSecurity, AssaultPodTroops);
        // The world keeps as many people as a pod holds. If 14 live there, 4 go aboard, and the
        // install still succeeds with a part-filled pod.
        LoadAssaultTroops(c, &world->population, AssaultPodTroops, AssaultPodTroops);
    } else {
        // A null source makes the loader draw on the ship's own crew. One person stays behind, so
        // a crew of 6 yields 5 troops.
        LoadAssaultTroops(c, nullptr, AssaultPodTroops, 1);
    }
    return unit;
}

// Unlike InstallOnUnit, this takes nobody from the unit: the troops come from a local Personnel,
// with a reserve of 0 so that all of them can move across.
SpaceObject* AssaultPodType::InstallOnUnitAt(SpaceObject* unit, int32_t) const {
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!set || Size() > GetFreeSpace(set)) return nullptr;
    Component* const c = NewestPod(set, this, AddComponentByIndex(set, serial, 0, 0, 0));
    if (!c) return nullptr;
    c->troops = NewTroops();
    // A pod given this way starts with 10 Security troops.
    Personnel temporary;
    temporary.capacity = AssaultPodTroops;
    PersonnelAdd(&temporary, KindSecurity, AssaultPodTroops);
    ClearSpareCrew();
    LoadAssaultTroops(c, &temporary, AssaultPodTroops, 0);
    return unit;
}

void AssaultPodType::OnInstall(Component& c) const {
    // Every pod carries its troops record, empty until loaded.
    if (!c.troops) c.troops = NewTroops();
    c.inactive = 0;
    c.link = MaxRange();
    if (!c.set) return;
    // These counters are undone in OnRemove, so a change to one method needs the same change in
    // the other.
    ++c.set->assaultPods;
    ++c.set->weaponsPerSide[0];
}

void AssaultPodType::OnRemove(Component& c) const {
    if (!c.set) return;
    if (c.set->assaultPods > 0) --c.set->assaultPods;
    if (c.set->weaponsPerSide[0] > 0) --c.set->weaponsPerSide[0];
}

void AssaultPodType::Update(Component& c, int32_t phase) const {
    SpaceObject* const unit = UnitOf(c);
    if (phase != 2 || !unit || !IsStateNormal(unit)) return;
    ComponentSet* const set = c.set;
    // Combined with OR, so the bits already set by other components stay.
    set->targetClasses |= targetKinds;
    // A lone pod has nothing to carry it into a fight.
    c.inactive = GetComponentCount(set) == 1 ? 1 : 0;
    // Troops count towards both firepower entries: 7 aboard add 7 to each. Since inactive is
    // worked out afresh above, the mark left by Fire lasts until the next phase 2 update of a unit
    // in normal state.
    if (!c.inactive) {
        const int32_t troops = RollDamage(&c, 1);
        set->firepower[0] = static_cast<int16_t>(set->firepower[0] + troops);
        set->firepower[1] = static_cast<int16_t>(set->firepower[1] + troops);
    }
    if (set->assaultPodsOnStandby) c.hitChance = 0;
}

void AssaultPodType::UpdateTargeting(Component& c, int32_t, int32_t) const {
    SpaceObject* const unit = UnitOf(c);
    SpaceObject* const target = c.set ? c.set->target : nullptr;
    // The unit test comes first because it also covers c.set, which the standby test dereferences.
    const bool ok = unit && CanAssault(unit, target) && !c.set->assaultPodsOnStandby && !IsBlockedAgainst(target, unit);
    c.hitChance = ok ? 100 : 0;
}

// One person is lost for each hit, and the hits left over are returned. With 7 aboard, 4 hits
// leave 3 people and pass on 0, while 10 hits empty the pod and pass on 3.
int32_t AssaultPodType::AbsorbDamage(Component& c, int32_t hits) const {
    if (!c.troops) return 0;
    const int32_t aboard = AssaultTroopCount(c);
    int32_t passed = 0;
    if (aboard < hits) {
        passed = hits - aboard;
        PersonnelClear(c.troops.get());
    } else {
        PersonnelRemoveRoundRobin(c.troops.get(), hits);
    }
    SetDamage(&c);
    return passed;
}

// Adds the usual weapon row first, then a crew row on the "Ops" panel of a world or ship while the
// pod has room.
void AssaultPodType::AddActionButton(const char* panel, PtrList* list, Component& c) const {
    WeaponAddActionButton(panel, list, c);
    if (!panel || std::strcmp(panel, "Ops") != 0 || !list) return;
    SpaceObject* const unit = UnitOf(c);
    if (!unit) return;
    int32_t people = 0;
    if (IsKind(unit, "World")) people = static_cast<World*>(unit)->PopulationCount();
    else if (const Starship* const ship = IsKind(unit, "Ship") ? AsStarship(unit) : nullptr)
        people = StarshipCrewTotal(ship);
    else return;
    if (AssaultTroopCount(c) >= AssaultPodTroops) return;
    ActionHandler* const row = TakeActionHandler(list, AddCrewHandler, &c, static_cast<uint16_t>(serial));
    std::snprintf(row->texts[0], ActionTextSize, "Add crew to %s", Name(-1));
    // The colour doubles as the disabled state: AddCrewHandler compares it and ignores clicks on a
    // grey row. Two people are the minimum because one has to stay behind.
    if (people < 2) row->colours[0] = UiColours[DarkGrey];
}

uint32_t AddCrewHandler(ActionHandler* handler, Button*, uint32_t type) {
    if (type != EventLeftClick || !handler) return 0;
    // Tested before the grey check, so help also appears for a disabled row.
    if (IsShiftDown()) {
        ShowHelpText("Select to launch at targeted unit. Guaranteed hit.");
        return 0;
    }
    if (handler->colours[0] == UiColours[DarkGrey]) return 0;
    PlayGameSound(SoundClick);
    ClearSpareCrew();
    // The unit keeps at least one of its people.
    LoadAssaultTroops(static_cast<Component*>(handler->userData), nullptr, AssaultPodTroops, 1);
    return 1;
}

bool AssaultPodType::OpenFire(Component& c, SpaceObject* target) const {
    SpaceObject* const unit = UnitOf(c);
    if (!unit || !target || !target->IsTargetable() || target->lifeState <= LifeHidden) return false;
    int32_t showsHit = 0;
    const int32_t effect = AttackEffect(&showsHit);
    // The attack gets the component's index in its set, and a null attack is reported as not
    // fired.
    return StartAttack(unit, target, effect, soundCueSet, c.index, static_cast<uint8_t>(showsHit), 1) != nullptr;
}

bool AssaultPodType::Fire(Component& c, AttackEvent* attack) const {
    if (!c.set || !attack) return false;
    attack->attackerTimer = static_cast<int16_t>(ShotDuration());
    SpaceObject* const target = GetAttackTarget(attack);
    const int32_t troops = RollDamage(&c, 0);
    const int32_t side = GetAttackSide(attack->attacker, target);
    uint32_t flags = 0x200;
    if (OwnerHasSap(UnitOf(c))) flags |= HitPassesShields;
    // No hit roll: a pod always hits.
    SetAttackHitResult(attack, side, troops, HitLanded, flags);
    if (Interceptable() != 0 && target) target->InterceptIncomingShot(attack);
    const bool intercepted = IsInterceptedAttack(attack);
    // A pod stopped on the way flies to the intercept point. One that was intercepted but got
    // through keeps a zero aim offset like an undisturbed pod.
    if (intercepted && (attack->hit.result == HitBlocked || attack->hit.result == HitStruckByDefence)) {
        AimAtInterceptPoint(attack);
    } else {
        attack->aimX = attack->aimY = 0;
        attack->shotValue = GetGameTicks();
    }
    if (intercepted) LastHitTimer = ImpactStep();
    // Keeps the launched pod out of GatherTargets until Update clears the mark.
    c.inactive = 1;
    PlayAttackSounds(attack, 0x1000);
    return false;
}

// Removal is the last step, since c refers to the component being taken out and must not be read
// afterwards.
void AssaultPodType::EndShot(Component& c, AttackEvent* attack) const {
    PlayAttackSounds(attack, 0x3000);
    // A pod that missed or was stopped is lost.
    if (attack && !(attack->hit.result & (HitStruckByDefence | HitLanded)) && c.set) RemoveComponent(c.set, c.index, 0);
}

void AssaultPodType::StartShotEffect(uint16_t* canvas, Component& c, AttackEvent* attack) const {
    SpaceObject* const unit = UnitOf(c);
    // The flight is drawn until the timer falls to the impact step. With a duration of 29 and an
    // impact step of 9, a timer of 20 is step 9 of a flight of 20.
    if (!attack || !unit || attack->attackerTimer <= ImpactStep()) return;
    int32_t x0 = c.set->x, y0 = c.set->y;
    if (const StarSystem* const system = GetStarSystem(unit->GetStarIndex())) StarSystemToScreen(system, &x0, &y0);
    if (!unit->IsCelestialBody()) y0 -= unit->MirroredHeading();
    int32_t x1 = 0, y1 = 0;
    SpaceObject* const target = GetAttackTarget(attack);
    // A blocked pod is drawn to its impact point, short of the target's screen position.
    if (IsInterceptedAttack(attack) && attack->hit.result == HitBlocked) {
        ShotImpactPoint(attack, &x1, &y1, 0, 0, 0);
    } else if (target) {
        x1 = target->screenX;
        y1 = target->screenY;
    }
    const bool stopped = attack->hit.result == HitBlocked || attack->hit.result == HitStruckByDefence;
    DrawPodFlight(canvas, x0, y0, x1, y1, ShotDuration() - attack->attackerTimer, ShotDuration() - ImpactStep(),
                  stopped ? 1 : 0, attack);
}

void AssaultPodType::GatherTargets(Component& c) const {
    // Cleared first, so the early returns below leave a count of zero.
    c.targetingWord = 0;
    SpaceObject* const unit = UnitOf(c);
    if (!unit) return;
    ComponentSet* const set = c.set;
    // A commander in a combat mode other than 0 lifts the standby for all pods of the set, before
    // the standby test below.
    if (set->assaultPodsOnStandby && unit->commander && GetCombatMode(unit) != 0) set->assaultPodsOnStandby = 0;
    if (set->assaultPodsOnStandby || c.inactive || IsUnitJumping(unit)) return;
    int32_t count = 0;
    // The list is shared by the set, so duplicates are skipped there, but the pod still counts
    // them. If 2 of its 3 targets are already listed, one is appended and the count is 3.
    const auto add = [&](SpaceObject* o) {
        if (PtrListIndexOf(&set->targets, reinterpret_cast<uintptr_t>(o)) == 0) PtrListAppendPtr(&set->targets, o);
        ++count;
    };
    const int32_t n = unit->CountLiveContacts();
    if (n == 0) {
        // Derelicts can be boarded when nothing else is around.
        const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
        for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
            if (o && o->lifeState == LifeLimbo && IsKind(o, "Ship") && CanAssault(unit, o)) add(o);
        }
    } else {
        for (int32_t i = 0; i < n && i < PtrListCount(&unit->contacts); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
            if (CanAssault(unit, o)) add(o);
        }
    }
    c.targetingWord = static_cast<int16_t>(count);
}

// Returns the total aboard afterwards, not the number just loaded. A null source means the people
// of the pod's own unit.
int32_t LoadAssaultTroops(Component* c, Personnel* source, int32_t n, int32_t reserve) {
    if (!c) return 0;
    if (!c->troops) c->troops = NewTroops();
    Personnel& troops = *c->troops;
    const int32_t room = troops.capacity - PersonnelCount(&troops, PersonnelAllKinds);
    // A full pod draws on nobody: its mix of people is replaced by the same number of Security.
    if (room <= 0) {
        PersonnelClear(&troops);
        PersonnelAdd(&troops, KindSecurity, AssaultPodTroops);
        SetDamage(c);
        return PersonnelCount(&troops, PersonnelAllKinds);
    }
    SpaceObject* const unit = UnitOf(*c);
    Starship* ship = nullptr;
    Personnel crew;
    if (!source) {
        if (!unit) return 0;
        if (unit->IsCelestialBody()) {
            auto* const world = dynamic_cast<World*>(unit);
            if (!world) return 0;
            WorldConvertPersonnel(world, KindSecurity, AssaultPodTroops);
            source = &world->population;
        } else {
            ship = AsStarship(unit);
            if (!ship) return 0;
            StarshipCrewKindUpdate(ship, KindSecurity, AssaultPodTroops);
            // Works on a copy, because MoveCrew needs a Personnel and the ship keeps a plain
            // array.
            for (int32_t k = 0; k < CrewKinds; ++k) crew.count[k] = ship->crew[k];
            crew.capacity = ship->crewCapacity;
            source = &crew;
        }
    }
    // The limit is the smallest of three: people above the reserve, n, and free room. A crew of 6
    // with a reserve of 1 could give 5, but a pod with 7 of 10 aboard takes 3.
    int32_t available = std::max(0, PersonnelCount(source, PersonnelAllKinds) - reserve);
    available = std::min(available, std::min(n, room));
    // Security goes first and the other kinds fill what is left; available shrinks with each move,
    // so the total stays within the limit.
    for (const int32_t kind : {KindSecurity, int32_t{PersonnelUnskilled}, 3, 0, 1})
        if (available > 0) MoveCrew(source, &troops, &available, kind, reserve);
    // Writes the reduced crew back; without it the loaded people would be aboard both the ship and
    // the pod.
    if (ship)
        for (int32_t k = 0; k < CrewKinds; ++k) ship->crew[k] = crew.count[k];
    SetDamage(c);
    return PersonnelCount(&troops, PersonnelAllKinds);
}

void RemoveAssaultTroops(Component* c, int32_t n, int32_t kind) {
    if (!c || !c->troops) return;
    // Asking for more than are aboard empties the pod whatever the kind: 5 from a pod of 3 leaves
    // none. Otherwise the removal is limited to the given kind.
    if (AssaultTroopCount(*c) < n) PersonnelClear(c->troops.get());
    else PersonnelRemove(c->troops.get(), kind, n);
    SetDamage(c);
}

// Accepts a crewless ship that could still move: it needs a drive, and either a generator or a
// drive that needs no charge or holds exactly its full charge.
int32_t IsRescuable(SpaceObject* unit) {
    const Starship* const ship = AsStarship(unit);
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!ship || !set || StarshipCrewTotal(ship) != 0) return 0;
    const std::vector<int8_t>& drives = GetCategoryList(set, ListDrives);
    if (drives.empty()) return 0;
    if (set->generators != 0) return 1;
    for (const int8_t index : drives) {
        const Component* const c = GetComponent(set, index);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        if (type && (type->ChargeNeeded() == 0 || c->charge == type->ChargeNeeded())) return 1;
    }
    return 0;
}

bool OwnerHasSap(const SpaceObject* unit) {
    // Looked up once, on the first call, and kept, so the special abilities must be in place
    // before then.
    static const int32_t sap = FindSpecialAbility("#sap");
    return unit && HasSpecialAbility(GetPlayer(unit->owner), sap) != 0;
}
