// Drives and the wormhole tap. A drive works only once charged; it adds its speed to the
// navigator while active and tells the set whether a normal or a jump drive is charging (1) or
// ready (2). The Fold Drive needs no charge and counts its uses instead.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/wormholes.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"
#include "technology/item_types.h"

namespace {

constexpr uint32_t FoldDriveFlag = 0x400;
constexpr uint32_t WormholeTapFlag = 0x800;
constexpr int32_t UsesWord = 1;

// One buffer serves all drives, so a returned status text lasts only until the next drive writes
// its own.
char gStatus[16];

// Jump drives report in one byte of the set and the others in another; the reference lets Update
// write whichever applies.
uint8_t& ReadyByte(const DriveType& type, ComponentSet* set) {
    return type.DriveJumpCapable() ? set->jumpLock : set->driveState;
}

// A unit that is no starship counts as one person, so the crew test cannot strand it.
int32_t CrewCount(const SpaceObject* unit) {
    const auto* const ship = dynamic_cast<const Starship*>(unit);
    if (!ship) return 1;
    int32_t total = 0;
    for (const int32_t n : ship->crew) total += n;
    return total;
}


// Works from the plain cases down to the energy sum: the first test that settles the matter
// returns, so their order decides between conflicting answers.
int32_t ComputeStranded(SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    const Navigator* const navigator = unit->navigator.get();
    // Over a City or the Port the world they belong to counts.
    const SpaceObject* const beneath = GetPlanetBeneath(unit);
    // Standing before the crew test, this keeps even a crewless ship over its owner's world from
    // counting as stranded.
    if (beneath && (beneath->kindFlags & KindWorld) && beneath->owner == unit->owner) return 0;
    if (CrewCount(unit) == 0) return 1;
    const std::vector<int8_t>& drives = GetCategoryList(set, ListDrives);
    if (drives.empty()) return 1;
    // A generator can still supply energy, and a unit already jumping or cruising is under way;
    // none of these is stranded.
    if (set->generators != 0 || navigator->jumpState || navigator->cruiseStage >= 2 || unit->lifeState < LifeLimbo)
        return 0;
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    // Within a system of its own owner that has a world, a unit is stranded only while it is being
    // tractored.
    if (navigator->orderKind != NavOrderTractored && SystemHasWorld(system) && StarSystemOwner(system) == unit->owner)
        return 0;
    int32_t smallest = 1000;
    bool charged = false;
    for (const int8_t entry : drives) {
        const Component* const c = GetComponent(set, entry);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        // Drives that need no charge are passed over; if no drive needs one, charged stays false
        // and the unit is not stranded.
        if (!type || type->ChargeNeeded() == 0) continue;
        charged = true;
        smallest = std::min(smallest, type->ChargeNeeded() - c->charge);
    }
    if (!charged) return 0;
    int32_t held = set->energyAvailable;
    for (const int8_t entry : GetCategoryList(set, ListEnergyUsers)) {
        const Component* const c = GetComponent(set, entry);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        // Charge in the drives is left out, since it has already been taken off what they lack and
        // would count twice.
        if (type && std::string_view(type->CategoryName()) != "Drive") held += c->charge;
    }
    // The unit is stranded when all it holds cannot complete its easiest drive. If two drives lack
    // 40 and 25, 10 available plus 12 in other users is 22 and strands it; 25 would be just
    // enough.
    return held < smallest ? 1 : 0;
}

}  // namespace

const char* DriveType::StatusText(const Component& c) const {
    if (DriveJumpUses() == 0) return "";
    if (c.inactive) return "";
    std::snprintf(gStatus, sizeof gStatus, "%d", c.geometry[UsesWord]);
    return gStatus;
}

// Adds the drive to the speeds, the commander's charge total and the navigator's count of its
// sort; OnRemove takes the same three back.
void DriveType::OnInstall(Component& c) const {
    ComponentSet* const set = c.set;
    if (!set) return;
    SpaceObject* const unit = set->unit;
    if (!unit || !unit->navigator) {
        // Without a navigator the drive stays off and is counted nowhere.
        c.inactive = 1;
        return;
    }
    // Marked off first so that SetInactive sees a change and recomputes the speeds; with the flag
    // already 0 it would return early.
    c.inactive = 1;
    SetInactive(c, 0);
    if (Commander* const commander = unit->commander.get())
        commander->driveCharge = static_cast<int16_t>(commander->driveCharge + ChargeNeeded());
    Navigator* const navigator = unit->navigator.get();
    if (DriveJumpCapable()) ++navigator->jumpDriveCount;
    else ++navigator->cruiseDriveCount;
    c.geometry[UsesWord] = DriveJumpUses();
    if (DriveJumpUses() != 0) {
        unit->unitFlags |= FoldDriveFlag;
        // Needing no charge, such a drive is ready as soon as it is installed.
        set->jumpLock = 2;
    }
}

void DriveType::OnRemove(Component& c) const {
    SpaceObject* const unit = ComponentUnit(c);
    if (!unit || !unit->navigator) return;
    // Switching off first takes the drive out of the speeds before the counts drop.
    SetInactive(c, 1);
    if (Commander* const commander = unit->commander.get())
        commander->driveCharge = static_cast<int16_t>(commander->driveCharge - ChargeNeeded());
    Navigator* const navigator = unit->navigator.get();
    if (DriveJumpCapable()) --navigator->jumpDriveCount;
    else --navigator->cruiseDriveCount;
    if (DriveJumpUses() != 0) unit->unitFlags &= ~FoldDriveFlag;
    // A ship losing a drive under way is thrown off course.
    if (navigator->cruiseStage > 1 && !DriveJumpCapable()) unit->Disrupt(navigator->heading / 182, navigator->speed);
}

// The flag is brought to 0 or 1 because it is compared with the stored byte. Speeds are recomputed
// only on a real change, after the new flag is stored.
void DriveType::SetInactive(Component& c, int32_t flag) const {
    if (!c.set) return;
    flag = flag ? 1 : 0;
    if (flag == c.inactive) return;
    c.inactive = static_cast<uint8_t>(flag);
    SpaceObject* const unit = c.set->unit;
    if (unit && unit->navigator) UpdateDriveSpeeds(unit->navigator.get(), unit);
}

// Phase 0 serves drives that take neither charge nor space, phase 1 charges and checks the drive;
// other phases do nothing.
void DriveType::Update(Component& c, int32_t phase) const {
    ComponentSet* const set = c.set;
    SpaceObject* const unit = ComponentUnit(c);
    if (!set || !unit || !IsStateNormal(unit)) return;
    if (!unit->IsVessel()) {
        // On a unit that is no vessel nothing is charged, and a drive of size 1 is switched off.
        if (Size() == 1) SetInactive(c, 1);
        return;
    }
    if (phase == 0) {
        if (ChargeNeeded() == 0 && Size() == 0) {
            SetInactive(c, 0);
            ReadyByte(*this, set) = 2;
        }
        return;
    }
    if (phase != 1) return;
    // Charging comes before the failure roll, so a drive that fails in this step has still drawn
    // its energy.
    const int32_t missing = ChargeFromPool(*this, c);
    // Ends an earlier switch-off unless the drive is still marked failed; the roll that follows
    // can switch it off again.
    SetInactive(c, c.failed);
    if (ComponentFailureCheck(c, 0)) SetInactive(c, 1);
    // Booked before the inactive test, so a drive that is off still reports what it lacks.
    BookUnmetCharge(c, missing, &Commander::driveUnmet);
    if (c.inactive) return;
    uint8_t& ready = ReadyByte(*this, set);
    // One full drive sets 2, while a charging drive only lifts 0 to 1 and so cannot undo the 2 of
    // another.
    if (missing == 0) ready = 2;
    else if (ready == 0) ready = 1;
}

int32_t DriveType::AbsorbDamage(Component& c, int32_t hits) const {
    // A drive that takes no space cannot be hit, so every hit passes on.
    if (Size() == 0) return hits;
    return TakeComponentDamage(*this, c, hits, false);
}

void WormholeTapType::OnInstall(Component& c) const {
    SpaceObject* const unit = ComponentUnit(c);
    if (!unit || !unit->navigator) return;
    c.inactive = 0;
    unit->unitFlags |= WormholeTapFlag;
    // However many wormholes are revealed, one message is queued, and only for a human player.
    bool found = false;
    for (int32_t i = 0; i < WormholeCount(); ++i) {
        Wormhole* const end = GetWormholeEnd(i);
        // Skips ends the owner already knows, and the next test skips those in systems the owner
        // does not know.
        if (!end || WormholeKnownTo(end, unit->owner)) continue;
        if (!StarSystemKnownTo(GetStarSystem(end->GetStarIndex()), unit->owner)) continue;
        WormholeMarkSeen(end, unit->owner);
        found = true;
    }
    const Player* const player = GetPlayer(unit->owner);
    if (!found || !player || !player->human) return;
    char text[128];
    std::snprintf(text, sizeof text, "%s: Discovered a new Wormhole (see important mission destinations)",
                  CurrentDateText());
    QueueEventMessage(text, PlayerColour(unit->owner, -1), UiColours[14], 0, 1, nullptr);
}

void WormholeTapType::OnRemove(Component& c) const {
    if (SpaceObject* const unit = ComponentUnit(c)) unit->unitFlags &= ~WormholeTapFlag;
}

int32_t IsStranded(const SpaceObject* asker, SpaceObject* unit) {
    if (!asker || !unit || !unit->componentSet || !unit->commander || !unit->navigator) return 0;
    if (unit->lifeState <= LifeHidden) return 0;
    if (!(unit->kindFlags & (KindStarship | KindPirateShip))) return 0;
    Navigator* const navigator = unit->navigator.get();
    const uint32_t date = GetCurrentDate();
    // The answer is kept for the whole date: later changes on the same date do not show until the
    // next one.
    if (navigator->strandedDate == date) return navigator->stranded;
    const int32_t result = ComputeStranded(unit);
    navigator->strandedDate = date;
    navigator->stranded = static_cast<uint8_t>(result);
    // Reached only on a fresh computation, so repeated questions on one date do not queue the tip
    // again.
    if (result && AreTipsOn() && unit->owner == 1) QueueTip(3, 1);
    return result;
}
