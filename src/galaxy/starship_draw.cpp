// A starship in the solar view: who may see it, where it stands on screen, and its four passes:
// the shot effects under the units, the ship floating above its point in the system plane on a
// line in its owner's colour with one tick pair per hull class and its scanning shuttle, the
// badges and labels over it, and its dot in the system overviews.
#include "galaxy/starship_draw.h"

#include <cstdint>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_overlay.h"
#include "command/navigation/sprite_direction.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/fonts.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "engine/vfont.h"
#include "galaxy/cities.h"
#include "galaxy/ship_icons.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/bridge_blocks.h"
#include "screens/view_settings.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "technology/component_set.h"
#include "technology/components/tractor.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/sensor_rating.h"
#include "technology/weapon_set.h"
#include "ui/page_manager.h"

namespace {

// Restriction bits 4 and 8 scatter the picture of a cloaked ship.
constexpr int8_t CloakBits = 4 | 8;
// Hit flags: a weapon that draws no shot of its own, and a boarding.
constexpr uint32_t NoOwnShotEffect = 0x8080;
// Held looks for the twin one bit higher, at 0x800.
constexpr uint32_t CrewRequest = 0x400;
// Contacts of other kinds cannot lift a ship's concealment in StarshipUpdateConcealment.
constexpr uint32_t RevealingKinds = KindCity | KindPirateShip | KindStarship | KindWorld;
constexpr int32_t HoldPositionOrder = 2;
// While the attack's effect is at a frame below this, pass 1 leaves out the defeated ship's
// picture, line and marks.
constexpr int32_t ExplosionFrames = 26;
constexpr int32_t ShuttleFlightSteps = 40;

// Gives 0 for no ally, for a missing player and for one without relations. An owner can be 0 as
// well, so StarshipUpdateConcealment tests the result before comparing it with the owner.
int32_t AllyOf(int32_t player) {
    const Player* const record = GetPlayer(player);
    return record && record->relations ? GetAllyId(record->relations.get()) : 0;
}

bool InRows(const ClipView* view, int32_t y) { return y >= view->y0 && y <= view->y1; }

// The attacking component's shot effect, when it is a weapon.
void StartShotEffect(AttackEvent* attack, uint16_t* canvas) {
    // The attack names its weapon by an index into the attacker's component set, so the attacker,
    // its set and the component are each checked before use; if one is missing nothing is drawn.
    SpaceObject* const attacker = attack->attacker;
    if (!attacker || !attacker->componentSet) return;
    Component* const c = GetComponent(attacker->componentSet.get(), attack->source);
    const auto* const weapon = c ? AsWeaponType(ComponentType(*c)) : nullptr;
    if (weapon) weapon->StartShotEffect(canvas, *c, attack);
}

// Decides the pass of a shot: at a stationary target it is drawn in pass 0, under the units,
// otherwise in pass 1. An attack whose target cannot be found counts as not stationary.
bool TargetIsStationary(const AttackEvent* attack) {
    const SpaceObject* const target = GetAttackTarget(attack);
    return target && target->IsStationary();
}

// A request is raised while its bit is set and held while its upgrade twin is.
bool Raised(const Commander* c, uint32_t bit) { return (c->requestMask & bit) != 0; }
// The multiplication binds before the mask, so a bit of 0x400 tests 0x800.
bool Held(const Commander* c, uint32_t bit) { return (c->requestMask & bit * 2) != 0; }

int32_t CrewTotal(const Starship* ship) {
    int32_t n = 0;
    for (const int32_t k : ship->crew) n += k;
    return n;
}

// Reads the commander without a check, so the caller must have made sure there is one;
// DrawStatusBadges does so before it or DrawHoldLabel gets here.
bool RefitQueued(const Starship* ship) { return PtrListCount(&ship->commander->targets[CommanderInstallCodes]) > 0; }

// Whether the human player's sensors show the ship's state.
bool BadgesShown(const Starship* ship) {
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human) return false;
    // At tier 0 the state of any ship is shown, and own and allied ships show theirs at any tier.
    if (ship->owner == HumanPlayerId || ComputerSkillTier(0) == 0 || AllyOf(ship->owner) == HumanPlayerId) return true;
    if (!human->relations || GetRelation(human->relations.get(), ship->owner, 0) == 0) return false;
    const int32_t sensors = UnitSensorRating(ship);
    // Tier 1 lets an equal rating through and higher tiers do not: a ship rated 5 against a view
    // rating of 5 shows its badges at tier 1 but not at tier 2.
    return ComputerSkillTier(0) == 1 ? sensors <= ViewSensorRating : sensors < ViewSensorRating;
}

// The first case that applies wins: a held request blinks red, a raised one is steady red, and an
// average condition from 1 to 49 is steady yellow. At 0, or from 50 up, the badge stays unlit. The
// letter is carried over because the whole struct is assigned.
void CategoryBadge(ComponentSet* set, const Commander* c, uint32_t bit, const char* category, StatusBadge* badge) {
    if (Held(c, bit)) *badge = {badge->letter, UiColours[Red], 1, 1};
    else if (Raised(c, bit)) *badge = {badge->letter, UiColours[Red], 0, 1};
    else if (const int32_t condition = AverageComponentCondition(set, category, -1); condition != 0 && condition < 50)
        *badge = {badge->letter, UiColours[Yellow], 0, 1};
}

void DrawHoldLabel(Starship* ship, uint16_t* canvas, const Rect& box, int32_t centre, int32_t y) {
    const ClipView* const view = CurrentClipView;
    if (Blink(0) != 0 || !InRows(view, y) || ship->owner != HumanPlayerId) return;
    if (!ship->navigator || ship->navigator->orderKind != HoldPositionOrder || RefitQueued(ship) || !OwnWorldBeneath(ship))
        return;
    // The label needs 40 pixels on either side of the centre and 12 rows below y; where they are
    // not free it is left out whole instead of being cut.
    if (centre - 40 < view->x0 || centre + 40 > view->x1 || y <= 0 || y + 12 >= view->y1) return;
    const char* const text = ship->commander->mission == MissionNone ? "No Mission" : "Holding Position";
    const Rect band{box.x0, y, box.x1, y + 12};
    DrawStringEx(canvas, &band, PlayerColour(ship->owner, -1), 0, 0, text);
}

// The name of the human's focus unit or hooked ship to the right of its box.
void DrawNameLabel(Starship* ship, uint16_t* canvas) {
    if (ship->owner != HumanPlayerId) return;
    const Destination* const hook = GetHookedObject();
    // The hook may be null or hold another object, so both are tested before the ship is taken as
    // hooked.
    if (GetFocusUnit() != ship && !(hook && hook->object == ship)) return;
    const ClipView* const view = CurrentClipView;
    Rect box{};
    // HitTest is called here for the box it fills in, which places the label.
    if (!view || !ship->HitTest(ship->screenX, ship->screenY, &box) || box.y0 <= view->y0) return;
    const char* const name = ship->GetName();
    const int32_t left = box.x1 + 5;
    const int32_t width = StringWidth(0, name);
    // The name is left out if it would cross the view's edge. With a box ending at 200 and a name
    // 60 wide it spans 205 to 265, so the view must reach 265.
    if (left + width > view->x1 || box.y0 <= 0 || box.y1 >= view->y1) return;
    const Rect band{left, box.y0, left + width, box.y1};
    DrawStringEx(canvas, &band, PlayerColour(ship->owner, -1), 0, 2, name);
}

}  // namespace

// Draws one pixel on either side of column x per mark and leaves x itself to the ship's line. The
// columns are checked once for the whole group and the rows one by one, so a group at the upper or
// lower edge is partly drawn.
void DrawHullClassMarks(uint16_t* canvas, int32_t x, int32_t top, int32_t bottom, uint16_t colour, int32_t count) {
    const ClipView* const view = CurrentClipView;
    if (count <= 0 || !view || x - 1 < view->x0 || x + 1 > view->x1) return;
    // Centres the marks on the line with a step of two rows: for 3 marks between 100 and 140 the
    // middle is 120, the first row 118, and the marks fall on 118, 120 and 122.
    const int32_t first = (top + bottom) / 2 - (count - 1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t y = first + 2 * i;
        if (!InRows(view, y)) continue;
        canvas[y * ClipStride + x - 1] = colour;
        canvas[y * ClipStride + x + 1] = colour;
    }
}

// Gives the shuttle's place and look at step e of a flight out and back. Steps 0 to 19 lead out,
// 22 to 40 lead home, and at 20 and 21, as outside 0 to 40, there is no pose and the outputs are
// left unset.
bool ScanShuttlePose(int32_t e, int32_t* u, int32_t* v, int32_t* ray, int32_t* heading) {
    if (e < 0 || e > ShuttleFlightSteps || e == 20 || e == 21) return false;
    const bool outbound = e < 20;
    // The way home runs the same curve backwards with u mirrored: step 22 uses the angle of step
    // 19, which is 171, and step 40 that of step 1, which is 9.
    const int32_t t = outbound ? 9 * e : 9 * (41 - e);
    const int32_t along = (CosDeg(t) + t * SinDeg(t)) / 128;
    *u = outbound ? along : -along;
    *v = (SinDeg(t) - (t / 2) * CosDeg(t)) / 128;
    // The ray climbs from 0 to 3 on the way out and falls back to 0 on the way home, staying
    // within four values. The heading turns 18 degrees a step up to step 9 and after step 30, and
    // 9 degrees a step in between; both formulas yield 90 at step 10 and 270 at step 30, so the
    // picture does not jump.
    if (outbound) {
        *ray = e / 5;
        *heading = t < 90 ? WrapDegrees(18 * e - 90) : t;
    } else {
        *ray = 3 - (e - 21) / 5;
        *heading = 9 * e > 270 ? WrapDegrees(18 * e + 90) : 9 * e;
    }
    return true;
}

void DrawScanShuttle(uint16_t* canvas, SpaceObject* unit, const int32_t& scanStart) {
    // A scanStart of 0 means that no scan is running.
    if (!unit || scanStart == 0) return;
    // The flight begins one time unit after the start: with scanStart at 100, step 0 is drawn at
    // 101 and step 40 at 141. A negative step is turned away by ScanShuttlePose.
    const int32_t e = static_cast<int32_t>(GameTime) - 1 - scanStart;
    if (e > ShuttleFlightSteps) return;
    const SpaceObject* const planet = GetPlanetBeneath(unit);
    int32_t u = 0, v = 0, ray = 0, heading = 0;
    if (!planet || !ScanShuttlePose(e, &u, &v, &ray, &heading)) return;
    // Turns the curve to suit the direction between planet and ship as seen on screen, so the
    // flight keeps its shape wherever the two stand.
    const int32_t a = WrapDegrees(Atan2Deg(planet->screenX, planet->screenY, unit->screenX, unit->screenY) + 90);
    // Rotates the pose by a; the result is an offset from the ship's own screen point.
    const int32_t dx = (u * CosDeg(a) - v * SinDeg(a)) / 128;
    const int32_t dy = (v * CosDeg(a) + u * SinDeg(a)) / 128;
    const int32_t star = unit->GetStarIndex();
    const int32_t side = ScreenSideOffset(GetStarSystem(star), WrapDegrees(heading + a));
    const RLSprite* const frame = RlsRayFrame(ShuttleRay(ray), AngleToSpriteDirection(side * 182, star));
    if (frame) DrawSprite(canvas, unit->screenX + dx, unit->screenY + dy, frame, 0);
}

// Fills out from the front with the lit badges, in the order C, D, G, P, W, and returns how many
// there are. The caller must provide room for five; entries past the returned count are not
// written.
int32_t StarshipStatusBadges(Starship* ship, int32_t overlay, StatusBadge out[5]) {
    if (overlay || !ship->commander || !BadgesShown(ship)) return 0;
    const Commander* const c = ship->commander.get();
    ComponentSet* const set = ship->componentSet.get();
    StatusBadge badges[5] = {{'C', 0, 0, 0}, {'D', 0, 0, 0}, {'G', 0, 0, 0}, {'P', 0, 0, 0}, {'W', 0, 0, 0}};
    CategoryBadge(set, c, RequestComputers, "Computer", &badges[0]);
    CategoryBadge(set, c, RequestDrives, "Drive", &badges[1]);
    CategoryBadge(set, c, RequestGenerators, "Generator", &badges[2]);
    // A crew of 0 blinks red even without a request. Yellow starts below half the capacity,
    // compared without division: for a capacity of 300, a crew of 149 gives 14900 < 15000 and
    // lights the badge, while 150 does not.
    const int32_t crew = CrewTotal(ship);
    if (Held(c, CrewRequest) || crew == 0) badges[3] = {'P', UiColours[Red], 1, 1};
    else if (Raised(c, CrewRequest)) badges[3] = {'P', UiColours[Red], 0, 1};
    else if (crew * 100 < ship->crewCapacity * 50) badges[3] = {'P', UiColours[Yellow], 0, 1};
    // Not left to CategoryBadge, because a ship without a usable weapon must show red here even
    // when no request is raised.
    if (Held(c, RequestWeapons)) badges[4] = {'W', UiColours[Red], 1, 1};
    else if (Raised(c, RequestWeapons) || CountUsableWeapons(set, 1) == 0) badges[4] = {'W', UiColours[Red], 0, 1};
    else if (const int32_t condition = AverageComponentCondition(set, "Weapon", -1); condition != 0 && condition < 50)
        badges[4] = {'W', UiColours[Yellow], 0, 1};
    int32_t n = 0;
    for (const StatusBadge& b : badges)
        if (b.lit) out[n++] = b;
    return n;
}

// Works upwards from the ship's box: the row of badges first, then the holding label in the same
// row or the one above. The commander check must stay ahead of the calls below, which read it
// directly.
void DrawStatusBadges(Starship* ship, uint16_t* canvas, int32_t overlay) {
    const ClipView* const view = CurrentClipView;
    Rect box{};
    if (!view || !ship->HitTest(ship->screenX, ship->screenY, &box) || box.y0 <= view->y0) return;
    if (!GetPlayer(ship->owner) || !ship->commander || !GetPlayer(HumanPlayerId)) return;
    const int32_t centre = (box.x0 + box.x1) / 2;
    int32_t y = box.y0 - 12;
    if (InRows(view, y)) {
        SelectFont(0);
        const int32_t w = GlyphWidth + 2, h = GlyphHeight + 2;
        const bool hammer = ship->owner == HumanPlayerId && RefitQueued(ship);
        StatusBadge lit[5];
        const int32_t badges = StarshipStatusBadges(ship, overlay, lit);
        // The hammer takes the width of two badges. With cells 8 wide, a hammer and two badges
        // make 4 cells or 32 pixels, so the row starts 16 left of the centre.
        const int32_t count = (hammer ? 2 : 0) + badges;
        int32_t x = centre - count * w / 2;
        if (hammer) {
            // An eight-frame cycle: picture 0 for phases 0 to 2, picture 1 for 3 and 4, picture 2
            // for 5 to 7.
            const uint32_t phase = FrameCount % 8;
            DrawRefitHammer(canvas, x - 5 + 2 * w, y - 1 + h, phase < 3 ? 0 : phase < 5 ? 1 : 2, UiColours[Grey]);
            x += 2 * w;
        }
        for (int32_t i = 0; i < badges; ++i, x += w)
            DrawStatusBadge(canvas, x, y, w, h, lit[i].letter, lit[i].colour, lit[i].blink);
        // Moves the label up if there is anything in the row. Blinking badges count in their dark
        // phase too, so the label does not hop with them.
        if (count) y -= 12;
    }
    if (!overlay) DrawHoldLabel(ship, canvas, box, centre, y);
}

void DrawStatusBadge(uint16_t* canvas, int32_t x, int32_t y, int32_t w, int32_t h, char letter, uint16_t colour,
                     int32_t blink) {
    const ClipView* const view = CurrentClipView;
    if (!view || (blink && Blink(0) == 1)) return;
    // A badge that does not fit the view entirely is left out.
    if (x < view->x0 || x + w - 1 > view->x1 || y < view->y0 || y + h - 1 > view->y1) return;
    // The box stops one column short of the cell, which keeps neighbouring badges apart.
    FillBox(canvas, x, y, x + w - 2, y + h - 1, colour);
    const char text[2] = {letter, 0};
    const Rect cell{x + 1, y, x + w - 2, y + h - 1};
    DrawStringEx(canvas, &cell, 0, 0, 2, text);
}

void DrawRefitHammer(uint16_t* canvas, int32_t x, int32_t y, int32_t frame, uint16_t colour) {
    // The outline is drawn after the filling so that it stays on top where the two overlap.
    if (const RLMask* mask = RefitBadge(frame, 0)) DrawRLMask(canvas, x, y, mask, colour);
    if (const RLMask* outline = RefitBadge(frame, 1)) DrawRLMask(canvas, x, y, outline, 0);
}

void StarshipDrawDot(Starship* ship, uint16_t* canvas, uint16_t colour) {
    const ClipView* const view = CurrentClipView;
    if (!view || ship->hiddenFromViewer) return;
    // Two rows of the dot, each with its shadow pixel, and the shadow row under them.
    static const int8_t dot[3][3] = {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}};
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t y = ship->screenY + row;
        // Rows and columns are tested pixel by pixel, so a dot at the edge of the view is drawn in
        // part.
        if (!InRows(view, y)) continue;
        for (int32_t col = 0; col < 3; ++col) {
            const int32_t x = ship->screenX + col;
            if (x < view->x0 || x > view->x1) continue;
            canvas[y * ClipStride + x] = dot[row][col] ? colour : 0;
        }
    }
}

// Starts from whether the ship is blocked in general, then looks for one contact that sees through
// it. The result is kept in hiddenFromViewer, which StarshipDrawDot and the drawing passes read.
int32_t StarshipUpdateConcealment(Starship* ship) {
    int8_t concealed = IsBlockedAgainst(ship, nullptr) ? 1 : 0;
    const int32_t ally = AllyOf(HumanPlayerId);
    // The human's own ships and its ally's are never hidden from it.
    if (ship->owner == HumanPlayerId || (ally && ship->owner == ally)) concealed = 0;
    // Stops at the first contact that reveals the ship, since concealed is part of the loop
    // condition.
    for (int32_t i = 0; concealed && i < PtrListCount(&ship->contacts); ++i) {
        SpaceObject* const contact = PtrListGetPtr<SpaceObject>(&ship->contacts, i);
        if (!contact || contact->lifeState != LifeNormal || !(contact->kindFlags & RevealingKinds)) continue;
        // A contact counts as an observer just when the ship may attack it.
        if (!UnitMayAttack(ship, contact)) continue;
        const SpaceObject* observer = contact;
        // A city observes through its world, so the test is made against the world.
        if (const auto* city = dynamic_cast<const City*>(contact)) observer = city->world;
        if (!IsBlockedAgainst(ship, observer)) concealed = 0;
    }
    ship->hiddenFromViewer = concealed;
    return concealed;
}

int32_t Starship::IsVisibleTo(int32_t player) const {
    // LifeHidden itself passes this test, which Draw relies on: a defeated ship in that state must
    // still get as far as its explosion.
    if (lifeState < LifeHidden) return 0;
    const StarSystem* const system = GetStarSystem(starIndex);
    if (!StarSystemKnownTo(system, player)) return 0;
    if (GetSystemTallyA(system, player)) return 1;
    const int32_t ally = AllyOf(player);
    if (ally && GetSystemTallyA(system, ally)) return 1;
    // The last way to be seen is for a ship of owner 0 in a system whose owner is 1, whichever
    // player asks, provided that player knows the system.
    return owner == 0 && StarSystemOwner(system) == 1 ? 1 : 0;
}

void Starship::UpdateDisplayState() {
    if (!IsVisibleTo(HumanPlayerId)) {
        displayState = 0;
        return;
    }
    // The galaxy coordinates stay in place if the system is not found; otherwise they are
    // converted on the spot.
    screenX = x;
    sortY = y;
    if (const StarSystem* system = GetStarSystem(starIndex)) StarSystemToScreen(system, &screenX, &sortY);
    // sortY remains the point in the system plane and screenY is the ship floating above it; pass
    // 1 draws the line between the two. The conversion must come first, as screenY is derived from
    // its result.
    screenY = sortY - MirroredHeading();
    Rect box{};
    // The value 3 is what Draw tests for as being on screen.
    displayState = HitTest(screenX, screenY, &box) ? 3 : 0;
}

// Tells whether the ship's picture, placed at the given point, shows in the view, and fills the
// box around it. The labels and badges use it for that box. It also writes the wrapped icon value
// back to the ship.
int32_t Starship::HitTest(int32_t px, int32_t py, Rect* box) {
    // A saved icon value may be anything: it is kept wrapped into the three sets.
    iconValue = static_cast<int16_t>(((iconValue % ShipIconSets) + ShipIconSets) % ShipIconSets);
    const RLSprite* const sprite = DrawShipIcon(iconValue, GetSpriteDirection(this), hullClass);
    return sprite ? SpriteBoxVisible(px, py, sprite, box) : 0;
}

void Starship::Draw(uint16_t* canvas, int32_t pass) {
    // The dot passes skip the visibility test below; StarshipDrawDot checks just the concealment
    // stored by an earlier pass 0.
    if (pass == 3 || pass == 4) {
        StarshipDrawDot(this, canvas, PlayerColour(owner, -1));
        return;
    }
    if (!IsVisibleTo(HumanPlayerId)) return;
    AttackEvent* const attack = GetAttackById(lastAttackId);
    // Must come before the flag is read on the next line. The later passes reuse this result, so
    // pass 0 has to run first.
    if (pass == 0) StarshipUpdateConcealment(this);
    // A concealed ship is still drawn while its last attack can be found.
    if (hiddenFromViewer && !attack) return;
    const bool onScreen = displayState == 3;
    const bool target = attack && GetAttackTarget(attack) == this;
    if (pass == 0) {
        // Route, weapon arcs and armour marks are held back as long as any attack is in progress,
        // not just one of this ship's.
        if (GetAttackCount() == 0) {
            if (navigator) NavigatorDrawOverlay(navigator.get(), canvas);
            DrawWeaponArcs(componentSet.get(), canvas, pass);
            DrawArmorShieldIndicators(componentSet.get(), canvas, pass);
        }
        // Effects that belong under the units: the attacker's shot when it has none of its own in
        // pass 1 or its target is stationary, and on the target's side a damaging hit that
        // AttackShowsHit does not claim for pass 1.
        if (attack) {
            if (attack->attacker == this && ((attack->hit.flags & NoOwnShotEffect) || TargetIsStationary(attack)))
                StartShotEffect(attack, canvas);
            else if (target && !AttackShowsHit(attack) && attack->hit.damage != 0) StartAttackEffect(attack, canvas);
        }
        if (onScreen) DrawInterceptFire(canvas, this, 0);
    } else if (pass == 1) {
        // Wrapped again before use. The remainder of a negative number is negative, so the set
        // count is added and the remainder taken once more: with three sets, -1 becomes 2 and 7
        // becomes 1.
        iconValue = static_cast<int16_t>(((iconValue % ShipIconSets) + ShipIconSets) % ShipIconSets);
        // A defeated ship's explosion takes over from its picture.
        const bool exploding = lifeState == LifeHidden && attack && attack->effectFrame < ExplosionFrames;
        if (onScreen && !exploding) {
            const uint16_t colour = PlayerColour(owner, -1);
            // Work on copies, because ClipLine changes the end points it is given. The marks below
            // still use the unclipped ends, so they stay centred on the whole line.
            int32_t x0 = screenX, y0 = screenY, x1 = screenX, y1 = sortY;
            if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, colour);
            DrawHullClassMarks(canvas, screenX, screenY, sortY, colour, hullClass);
            DrawScanShuttle(canvas, this, scanStart);
            if (const RLSprite* sprite = DrawShipIcon(iconValue, GetSpriteDirection(this), hullClass))
                DrawSprite(canvas, screenX, screenY, sprite, (stealthBits & CloakBits) ? 1 : 0);
            DrawTractorStatus(componentSet.get(), canvas, screenX, screenY, 1);
        }
        if (target && onScreen) {
            if (hitEffects & 2) DrawImpactSparks(canvas, attack);
            if (hitEffects & 1) DrawImpactSparks2(canvas, attack);
            // A boarding that was not blocked shows its effect even when it did no damage.
            const bool boarded = (attack->hit.flags & HitBoarding) && attack->hit.result != HitBlocked;
            if (AttackShowsHit(attack) && (attack->hit.damage != 0 || boarded)) StartAttackEffect(attack, canvas);
        } else if (attack && !target && !(attack->hit.flags & NoOwnShotEffect) && !TargetIsStationary(attack)) {
            StartShotEffect(attack, canvas);
        }
        if (onScreen) DrawInterceptFire(canvas, this, 1);
    } else if (pass == 2) {
        // Boarding is drawn in this pass so that it lies over the ships drawn in pass 1.
        if (attack && attack->attacker == this && (attack->hit.flags & HitBoarding)) StartShotEffect(attack, canvas);
        if (GetAttackCount() != 0 || !ClutterShown) return;
        // With a popup or the front end open, the badges, the holding label and the name are
        // suppressed, but the refit hammer is still drawn.
        const int32_t overlay = GetModalPopupId() != 0 || FrontEndOpen ? 1 : 0;
        DrawStatusBadges(this, canvas, overlay);
        if (!overlay) DrawNameLabel(this, canvas);
    }
}
