// Mines in the booted game: a world lays them through its production, a bare system holds four a
// planet, newer mines upgrade old ones, a mine picks its target and holds back near friends, and
// a mine blows on a computer starship at war that comes to the human's world (a PNG strip). The
// same game shows the focus ship's weapon reach, tops a pod up from its "Ops" row to board a
// derelict, and has one ship ram another. Saved standoffs, bombs and mines load byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "../support/ui_harness.h"
#include "combat/assault_pods.h"
#include "galaxy/personnel.h"
#include "combat/boarding.h"
#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "combat/mines.h"
#include "combat/ordnance_types.h"
#include "combat/projectiles.h"
#include "command/commander.h"
#include "command/navigation/nav_angles.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/view_state.h"
#include "shell/attention_cycle.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "technology/action_handlers.h"
#include "technology/research.h"
#include "technology/weapon_set.h"
#include "ui/button.h"
#include "ui/page_manager.h"
#include "ui/page.h"
#include "ui/page_ids.h"

namespace {

using namespace battle;

constexpr int32_t Crop = 120;

class MinesGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        installed = InstallFolder;
        ASSERT_TRUE(headless::UseTempInstallFolder());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        testgame::GenerateGame(2, 2929);
        ResearchSuspended = 1;
        for (int32_t id = 1; id < GetPlayerIdLimit() && !computer; ++id)
            if (GetPlayer(id) && id != HumanPlayerId) computer = id;
        ASSERT_NE(computer, 0);
        world = HomeWorld(HumanPlayerId);
        ASSERT_TRUE(world);
        star = world->GetStarIndex();
        Know("NuMn");
    }
    void TearDown() override {
        ResearchSuspended = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        FlushRemoveList();
        DeletePendingObjects(0);
        while (PtrListCount(&MinePool) > 0) delete PtrListGetPtr<Mine>(&MinePool, 0);
        headless::RemoveTempInstallFolder();
        Shutdown();
        // The next game boots from the real install tree.
        InstallFolder = installed;
    }
    std::string installed;
    static void Know(const char* code) {
        MarkTechnologyItemKnown(GetPlayer(HumanPlayerId)->research.get(), FindTechnologyItem(code)->serial);
    }
    // The world builds the player's best mines for the system, as a finished order does.
    void Lay(int32_t system) {
        const char* const code = BestTechOfKind(GetPlayer(HumanPlayerId), "NuMn", nullptr);
        QueueInsertItem(&world->productionQueue, 0, FindTechnologyItem(code), 0, system, 0);
    }
    static std::vector<Mine*> MinesIn(int32_t system) {
        std::vector<Mine*> mines;
        const StarSystem* const s = GetStarSystem(system);
        for (int32_t i = 0; i < PtrListCount(&s->mobile); ++i)
            if (auto* const mine = dynamic_cast<Mine*>(PtrListGetPtr<SpaceObject>(&s->mobile, i));
                mine && IsLiveObject(mine))
                mines.push_back(mine);
        return mines;
    }
    // A system of three planets, no world and no owner, given to the human.
    int32_t BareSystem() {
        for (int32_t s = 0; s + 1 < GetStarCount(); ++s) {
            const StarSystem* const system = GetStarSystem(s);
            if (system->planetCount == 3 && !system->hasWorld && StarSystemOwner(system) == 0) {
                StarSetOwner(GetStarObject(s), HumanPlayerId, 0);
                return s;
            }
        }
        return -1;
    }
    // An armed ship of the owner standing at (x, y) of the system.
    Starship* ShipAt(int32_t owner, int32_t system, int32_t x, int32_t y) {
        Starship* const ship = ArmShip(HomeWorld(owner), 0, false);
        if (!ship) return nullptr;
        ship->SpaceObjectChangeStar(system);
        ship->SetPosition(x, y);
        ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
        ship->UpdateObjectBeneath();
        return ship;
    }
    const PlanetRecord* WorldRecord() const { return GetPlanetRecord(world->planetIndex); }
    // The one mine laid in the world's system, held at the world's centre.
    Mine* MineAtWorld() {
        Lay(star);
        if (MinesIn(star).size() != 1u) return nullptr;
        Mine* const mine = MinesIn(star)[0];
        const PlanetRecord* const home = WorldRecord();
        mine->SetPosition(home->x, home->y);
        mine->navigator->nextX = home->x;
        mine->navigator->nextY = home->y;
        return mine;
    }
    void Snap(int32_t x, int32_t y) {
        for (int32_t r = 0; r < Crop; ++r)
            for (int32_t c = 0; c < Crop; ++c) {
                const int32_t sx = x - Crop / 2 + c, sy = y - Crop / 2 + r;
                const bool in = sx >= 0 && sy >= 0 && sx < ScreenWidth && sy < ScreenHeight;
                strip.push_back(in ? FrameBuffer[sy * ScreenWidth + sx] : 0);
            }
        ++snaps;
    }
    void WriteStrip(const std::string& name) {
        std::vector<uint16_t> image(static_cast<size_t>(Crop) * Crop * snaps);
        for (int32_t s = 0; s < snaps; ++s)
            for (int32_t r = 0; r < Crop; ++r)
                for (int32_t c = 0; c < Crop; ++c)
                    image[static_cast<size_t>(r) * Crop * snaps + s * Crop + c] =
                        strip[static_cast<size_t>(s) * Crop * Crop + r * Crop + c];
        ASSERT_TRUE(headless::WritePng565(name + ".png", image.data(), Crop * snaps, Crop, Crop * snaps));
        std::printf("strip: %s.png\n", name.c_str());
    }
    static std::vector<uint8_t> SaveBytes() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        return bytes;
    }
    static bool LoadBytes(const std::vector<uint8_t>& bytes) {
        FieldReader io(bytes);
        SaveHeader header;
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }

    int32_t computer = 0;
    World* world = nullptr;
    int32_t star = -1;
    std::vector<uint16_t> strip;
    int32_t snaps = 0;
};

TEST_F(MinesGame, AWorldsSystemHoldsEightMinesAtTheWorldAndNewerOnesUpgradeThem) {
    ASSERT_TRUE(LayMinesInSystem(star, HumanPlayerId));
    Lay(star);
    EXPECT_EQ(ItemContextArg, -1);  // the laid mine's name cleared the build target
    for (int32_t i = 0; i < 9; ++i) Lay(star);
    std::vector<Mine*> mines = MinesIn(star);
    ASSERT_EQ(mines.size(), 8u);
    EXPECT_EQ(GetStarSystem(star)->mineCount, 8);
    EXPECT_FALSE(LayMinesInSystem(star, HumanPlayerId));
    const PlanetRecord* const home = WorldRecord();
    for (const Mine* mine : mines) {
        EXPECT_EQ(mine->planetRecord, world->planetIndex);
        EXPECT_STREQ(mine->GetName(), "Nuclear Mine");
        EXPECT_EQ(mine->owner, HumanPlayerId);
        EXPECT_LE(std::abs(mine->x - home->x), 110);
        EXPECT_LE(std::abs(mine->y - home->y), 220);
    }
    // Fusion mines known: each order upgrades one older mine at the world and lays none.
    Know("FuMn");
    ASSERT_TRUE(LayMinesInSystem(star, HumanPlayerId));
    Lay(star);
    mines = MinesIn(star);
    EXPECT_EQ(mines.size(), 8u);
    const auto fusion = [&] {
        return std::count_if(mines.begin(), mines.end(), [](const Mine* m) { return HasCode(m->type, "FuMn"); });
    };
    EXPECT_EQ(fusion(), 1);
    Lay(star);
    EXPECT_EQ(fusion(), 2);
    // The info text of an idle mine.
    EXPECT_EQ(mines[0]->GetInfoText(), 2);
    EXPECT_STREQ(InfoTextLines[0], "Ratings: \t01275%");
    EXPECT_STREQ(InfoTextLines[1], "Inactive");
}

TEST_F(MinesGame, ThreeBarePlanetsHoldTwelveMinesLaidThreeAtATime) {
    const int32_t bare = BareSystem();
    ASSERT_GE(bare, 0);
    ASSERT_TRUE(LayMinesInSystem(bare, HumanPlayerId));
    Lay(bare);
    std::vector<Mine*> mines = MinesIn(bare);
    ASSERT_EQ(mines.size(), 3u);
    std::vector<int32_t> planets;
    for (const Mine* mine : mines) planets.push_back(mine->planetRecord);
    std::sort(planets.begin(), planets.end());
    EXPECT_TRUE(std::adjacent_find(planets.begin(), planets.end()) == planets.end());
    for (const int32_t p : planets) EXPECT_EQ(GetPlanetRecord(p)->starIndex, bare);
    for (int32_t i = 0; i < 5; ++i) Lay(bare);
    EXPECT_EQ(MinesIn(bare).size(), 12u);
    EXPECT_FALSE(LayMinesInSystem(bare, HumanPlayerId));
    // Another owner's system takes none.
    StarSetOwner(GetStarObject(bare), computer, 0);
    EXPECT_FALSE(LayMinesInSystem(bare, HumanPlayerId));
    // Giving the system up clears them.
    RemoveMinesOfSystem(bare);
    EXPECT_EQ(MinesIn(bare).size(), 0u);
    EXPECT_EQ(GetStarSystem(bare)->mineCount, 0);
    EXPECT_EQ(PtrListCount(&MinePool), 12);
}

// Whom a mine at the world chases and whether its blast may go off.
TEST_F(MinesGame, AMineChasesTheNearestHostileShipAndNeverBlowsOnAFriend) {
    DeclareWar(HumanPlayerId, computer);
    Mine* const mine = MineAtWorld();
    ASSERT_TRUE(mine);
    const PlanetRecord* const home = WorldRecord();
    Starship* const near = ShipAt(computer, star, home->x + 20, home->y);
    Starship* const far = ShipAt(computer, star, home->x + 200, home->y);
    ASSERT_TRUE(near && far);
    ASSERT_EQ(GetPlanetBeneath(near), world);
    MinePeriodicUpdate(mine);
    EXPECT_EQ(mine->Target(), near);
    EXPECT_EQ(PtrListCount(&mine->blast), 1);
    // The one already chased keeps the mine's attention against one nearer.
    near->SetPosition(home->x + 150, home->y);
    far->SetPosition(home->x + 30, home->y);
    mine->navigator->target = near;
    MinePeriodicUpdate(mine);
    EXPECT_EQ(mine->Target(), near);
    EXPECT_EQ(PtrListCount(&mine->blast), 0);  // its target is out of reach
    // A cloaked ship is neither chased nor caught.
    far->stealthBits = 4;
    near->stealthBits = 4;
    MinePeriodicUpdate(mine);
    EXPECT_EQ(mine->Target(), nullptr);
    near->stealthBits = far->stealthBits = 0;
    // A friend within 35 holds the blast; the mine still chases.
    near->SetPosition(home->x + 20, home->y);
    Starship* const friendly = ShipAt(HumanPlayerId, star, home->x - 25, home->y);
    ASSERT_TRUE(friendly);
    MinePeriodicUpdate(mine);
    EXPECT_EQ(mine->Target(), near);
    EXPECT_EQ(PtrListCount(&mine->blast), 0);
    EXPECT_GE(PtrListCount(&mine->guarded), 1);
    std::snprintf(InfoTextLines[1], InfoTextLineSize, "-");
    mine->GetInfoText();
    EXPECT_EQ(std::string(InfoTextLines[1]), std::string("Seeking ") + near->GetName());
}

// The pirates are nobody's ally: an owner without an ally still chases them, and a pirate near
// the mine does not hold its blast on a ship at war.
TEST_F(MinesGame, AMineChasesAPirateAndAPirateNearbyIsNoFriend) {
    ASSERT_EQ(GetAllyId(GetPlayer(HumanPlayerId)->relations.get()), 0);
    Mine* const mine = MineAtWorld();
    ASSERT_TRUE(mine);
    const PlanetRecord* const home = WorldRecord();
    Starship* const pirate = StarshipInit("Pirate", 0, star, home->x + 20, home->y, 3, 0, 0);
    ASSERT_TRUE(pirate);
    pirate->UpdateObjectBeneath();
    ASSERT_EQ(GetPlanetBeneath(pirate), world);
    MinePeriodicUpdate(mine);
    EXPECT_EQ(mine->Target(), pirate);
    EXPECT_EQ(PtrListCount(&mine->blast), 1);
    EXPECT_EQ(PtrListIndexOf(&mine->guarded, reinterpret_cast<uintptr_t>(pirate)), 0);
    // A ship at war comes nearer: the pirate keeps the mine's attention and both are in reach.
    DeclareWar(HumanPlayerId, computer);
    Starship* const enemy = ShipAt(computer, star, home->x + 10, home->y);
    ASSERT_TRUE(enemy);
    pirate->SetPosition(home->x - 25, home->y);
    MinePeriodicUpdate(mine);
    EXPECT_EQ(mine->Target(), pirate);
    EXPECT_EQ(PtrListCount(&mine->blast), 2);
}

TEST_F(MinesGame, AMineAtABarePlanetWaitsForAFriendThere) {
    DeclareWar(HumanPlayerId, computer);
    const int32_t bare = BareSystem();
    ASSERT_GE(bare, 0);
    Lay(bare);
    Mine* const mine = MinesIn(bare)[0];
    const PlanetRecord* const record = GetPlanetRecord(mine->planetRecord);
    mine->SetPosition(record->x, record->y);
    Starship* const enemy = ShipAt(computer, bare, record->x + 20, record->y);
    ASSERT_TRUE(enemy);
    ASSERT_EQ(GetPlanetBeneath(enemy), record->object);
    for (int32_t i = 0; i < 3; ++i) {
        MinePeriodicUpdate(mine);
        EXPECT_EQ(PtrListCount(&mine->blast), 0);
    }
    // With a friend at the planet, out of the blast, it would go off.
    ASSERT_TRUE(ShipAt(HumanPlayerId, bare, record->x - 120, record->y));
    MinePeriodicUpdate(mine);
    EXPECT_EQ(mine->Target(), enemy);
    EXPECT_EQ(PtrListCount(&mine->blast), 1);
}

// The game plays on: a computer starship at war comes to the human's world; a mine chases it and
// blows, and leaves play for the pool.
TEST_F(MinesGame, AMineBlowsOnAnIntruderInTheRunningGame) {
    DeclareWar(HumanPlayerId, computer);
    for (int32_t i = 0; i < 8; ++i) Lay(star);
    ASSERT_EQ(MinesIn(star).size(), 8u);
    const PlanetRecord* const home = WorldRecord();
    // Unarmed, so it cannot shoot the mines down before one reaches it.
    Starship* const intruder = BuildStarshipOfHull(HomeWorld(computer), 3, 1);
    ASSERT_TRUE(intruder);
    for (const char* code : FleetGenerators) AddComponentByCode(intruder->componentSet.get(), code, 0, 0, 0);
    RecomputePower(intruder->componentSet.get(), 0);
    intruder->SpaceObjectChangeStar(star);
    intruder->SetPosition(home->x + 60, home->y + 60);
    intruder->GetPosition(&intruder->navigator->nextX, &intruder->navigator->nextY);
    intruder->UpdateObjectBeneath();
    // What the ship can still lose: its crew and what its components can take.
    const auto whole = [&] {
        int32_t n = StarshipCrewTotal(intruder);
        for (int32_t i = 0; i < intruder->componentSet->installed; ++i)
            n -= intruder->componentSet->components[static_cast<size_t>(i)].damage;
        return n;
    };
    const int32_t before = whole();
    // The blast or the world's guns may end the ship: only a ship still in the system is read.
    const auto present = [&] {
        const StarSystem* const system = GetStarSystem(star);
        return PtrListIndexOf(&system->mobile, reinterpret_cast<uintptr_t>(intruder)) > 0 && IsLiveObject(intruder);
    };
    if (!IsPageShown(4)) ShowPage(4, -1);
    CenterViewOnObject(world);
    headless::StepFrames(1);
    bool chased = false, blown = false;
    std::vector<Mine*> chasers;
    int32_t frames = 0, sx = 0, sy = 0;
    const auto snap = [&] {
        if (present()) sx = intruder->screenX, sy = intruder->screenY;
        Snap(sx, sy);
    };
    for (; frames < 2400 && MinesIn(star).size() == 8u; ++frames) {
        PassHumanPrompts();
        CenterViewOnObject(world);
        headless::StepFrames(1);
        // The ship has no guns: a mine that chased it and left play blew.
        for (const Mine* mine : chasers) blown = blown || !IsLiveObject(mine);
        chasers.clear();
        for (Mine* mine : MinesIn(star))
            if (mine->Target() == intruder) chasers.push_back(mine);
        chased = chased || !chasers.empty();
        // The strip keeps the last frames before the blast.
        if (frames % 4 == 0) snap();
        if (snaps > 8) {
            strip.erase(strip.begin(), strip.begin() + Crop * Crop);
            --snaps;
        }
    }
    for (int32_t i = 0; i < 40; ++i) {
        PassHumanPrompts();
        CenterViewOnObject(world);
        headless::StepFrames(1);
        if (i % 5 == 0) snap();

    }
    EXPECT_TRUE(chased);
    EXPECT_TRUE(blown);
    EXPECT_LT(MinesIn(star).size(), 8u) << frames;
    EXPECT_GE(PtrListCount(&MinePool), 1);
    if (present()) EXPECT_LT(whole(), before);
    WriteStrip("mine_blows_on_an_intruder");
}

// A save holding mines, a stand-off and a bomb in flight, a ram and a pod with troops loads and
// saves the same bytes; each broken record in it makes the load refuse the file.
TEST_F(MinesGame, SavedOrdnanceComesBackByteForByteAndBrokenRecordsAreRefused) {
    struct Made {
        Mine* mine = nullptr;
        StandoffProjectile* standoff = nullptr;
        BombProjectile* bomb = nullptr;
        Component* ram = nullptr;
        Component* pod = nullptr;
    };
    const auto make = [&] {
        Made m;
        for (int32_t i = 0; i < 8; ++i) Lay(star);
        m.mine = MinesIn(star).at(0);
        const PlanetRecord* const home = WorldRecord();
        m.standoff = new StandoffProjectile();
        m.standoff->type = AsWeaponType(FindTechnologyItem("NuSt"));
        m.standoff->owner = static_cast<int8_t>(HumanPlayerId);
        m.standoff->lifeState = LifeNormal;
        m.standoff->SetStarIndex(star);
        m.standoff->SetPosition(home->x + 40, home->y);
        m.standoff->BuildName();
        StarSystemAddObject(GetStarSystem(star), m.standoff);
        m.bomb = new BombProjectile();
        m.bomb->owner = static_cast<int8_t>(HumanPlayerId);
        m.bomb->lifeState = LifeNormal;
        m.bomb->SetStarIndex(star);
        m.bomb->SetPosition(home->x - 40, home->y);
        StarSystemAddObject(GetStarSystem(star), m.bomb);
        Starship* const ship = ShipAt(HumanPlayerId, star, home->x + 200, home->y);
        ComponentSet* const set = ship->componentSet.get();
        m.ram = GetComponent(set, AddComponentByCode(set, "Ram", 0, 0, 0));
        m.pod = GetComponent(set, AddComponentByCode(set, "AsPo", 0, 0, 0));
        return m;
    };
    Made made = make();
    ASSERT_TRUE(made.mine);
    ASSERT_TRUE(made.ram);
    ASSERT_TRUE(made.pod);
    ASSERT_TRUE(made.pod->troops);
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_TRUE(LoadBytes(saved));
    EXPECT_EQ(SaveBytes(), saved);
    const StarSystem* const system = GetStarSystem(star);
    int32_t mines = 0, standoffs = 0, bombs = 0;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        mines += IsKind(o, "Mine") && IsLiveObject(o);
        standoffs += IsKind(o, "Standoff");
        bombs += IsKind(o, "Bomb");
    }
    EXPECT_EQ(mines, 8);
    EXPECT_EQ(standoffs, 1);
    EXPECT_EQ(bombs, 1);

    struct Broken {
        const char* what;
        void (*change)(Made&);
    } const broken[] = {
        {"mine planet", [](Made& m) { m.mine->planetRecord = GetPlanetRecordCount(); }},
        {"mine star", [](Made& m) { m.mine->SetStarIndex(GetStarCount()); }},
        {"mine name", [](Made& m) { std::memset(m.mine->mineName, 'x', sizeof m.mine->mineName); }},
        {"standoff type", [](Made& m) { m.standoff->type = AsWeaponType(FindTechnologyItem("NuMi")); }},
        {"standoff name", [](Made& m) { std::memset(m.standoff->standoffName, 'x', sizeof m.standoff->standoffName); }},
        {"bomb star", [](Made& m) { m.bomb->star = -2; }},
        {"pod troops", [](Made& m) { m.pod->troops->capacity = 12; }},
        {"ram side", [](Made& m) { m.ram->mountSide = 1; }},
        {"pod side", [](Made& m) { m.pod->mountSide = 0; }},
    };
    for (const Broken& b : broken) {
        ResetForNewGame();
        testgame::GenerateGame(2, 2929);
        world = HomeWorld(HumanPlayerId);
        Made fresh = make();
        b.change(fresh);
        const std::vector<uint8_t> bytes = SaveBytes();
        // Back in its system before the refused load clears the game away.
        fresh.mine->SetStarIndex(star);
        EXPECT_FALSE(LoadBytes(bytes)) << b.what;
    }
}

// The pod is topped up from the focus popup's "Ops" row, then the running game boards a crewless
// derelict of the enemy with it and takes the ship.
TEST_F(MinesGame, APodToppedUpFromTheOpsRowTakesACrewlessDerelict) {
    DeclareWar(HumanPlayerId, computer);
    const PlanetRecord* const home = WorldRecord();
    Starship* const ship = ShipAt(HumanPlayerId, star, home->x + 400, home->y + 200);
    ASSERT_TRUE(ship);
    ComponentSet* const set = ship->componentSet.get();
    Component* const pod = GetComponent(set, AddComponentByCode(set, "AsPo", 0, 0, 0));
    ASSERT_TRUE(pod && pod->troops);
    PersonnelClear(pod->troops.get());
    pod->inactive = 0;
    const int32_t crew = StarshipCrewTotal(ship);
    ASSERT_GT(crew, 10);

    if (!IsPageShown(4)) ShowPage(4, -1);
    SetFocusUnit(ship);
    ShowPage(FocusUnitPageId, -1);
    headless::StepFrames(2);
    const Page* const popup = GetPage(FocusUnitPageId);
    const Button* row = nullptr;
    for (const Button* b = popup->buttons; b && !row; b = b->next)
        if (b->labels[0].text && std::string(b->labels[0].text).rfind("Add crew to ", 0) == 0) row = b;
    ASSERT_TRUE(row);
    uitest::Click((row->rect.x0 + row->rect.x1) / 2, (row->rect.y0 + row->rect.y1) / 2);
    headless::StepFrames(1);
    EXPECT_EQ(AssaultTroopCount(*pod), 10);
    EXPECT_EQ(StarshipCrewTotal(ship), crew - 10);
    CloseModalPopup(0);

    // The derelict: no crew, adrift, within the pod's reach.
    Starship* const derelict = ShipAt(computer, star, home->x + 440, home->y + 200);
    ASSERT_TRUE(derelict);
    for (int32_t& n : derelict->crew) n = 0;
    derelict->lifeState = LifeLimbo;
    ASSERT_TRUE(CanAssault(ship, derelict));
    ship->SetCombatTarget(derelict);
    for (int32_t frames = 0; frames < 1200 && derelict->owner != HumanPlayerId; ++frames) {
        PassHumanPrompts();
        headless::StepFrames(1);
    }
    EXPECT_EQ(derelict->owner, HumanPlayerId);
    EXPECT_GT(StarshipCrewTotal(derelict), 0);
    // The pod's troops took it: the pod is spent.
    bool podLeft = false;
    for (int32_t i = 0; i < set->installed; ++i)
        podLeft = podLeft || HasCode(ComponentType(set->components[static_cast<size_t>(i)]), "AsPo");
    EXPECT_FALSE(podLeft);
}

// Two ships at war in the running game: the computer's, its ram fitted and the human's ship just
// ahead, rams it, and the blow throws the rammer too.
TEST_F(MinesGame, AShipRamsTheOneJustAheadOfIt) {
    DeclareWar(HumanPlayerId, computer);
    const PlanetRecord* const home = WorldRecord();
    const int32_t x = home->x + 600, y = home->y + 300;
    Starship* const rammer = ShipAt(computer, star, x, y);
    Starship* const rammed = ShipAt(HumanPlayerId, star, x + 300, y);
    ASSERT_TRUE(rammed && rammer);
    // The human's ship holds still under the player's hand.
    ManualControlLevel = 3;
    SetCombatMode(rammed, 0);
    ComponentSet* const set = rammer->componentSet.get();
    // At war its guns would end the other ship before the ram lands: the ram is its only weapon.
    for (int32_t i = set->installed - 1; i >= 0; --i)
        if (Component* const c = GetComponent(set, i); c && c->inUse && ComponentWeaponType(*c)) RemoveComponent(set, i, 0);
    Component* const ram = GetComponent(set, AddComponentByCode(set, "Ram", 0, 0, 0));
    ASSERT_TRUE(ram);
    rammer->SetCombatTarget(rammed);
    headless::StepFrames(1);
    // Then it stands just ahead of the rammer, in the middle of the ram's arc.
    const int32_t arc = (ram->geometry[2] - ram->geometry[1] + 360) % 360;
    const double facing = (ram->geometry[1] + arc / 2) * 3.14159265358979 / 180;
    int32_t rx = 0, ry = 0;
    rammer->GetPosition(&rx, &ry);
    rammed->SetPosition(rx + static_cast<int32_t>(15 * std::cos(facing)), ry + static_cast<int32_t>(15 * std::sin(facing)));
    rammed->GetPosition(&rammed->navigator->nextX, &rammed->navigator->nextY);
    rammed->UpdateObjectBeneath();
    // The blow may end the rammed ship: it is read only while still in the system.
    const auto inSystem = [&](const Starship* ship) {
        return PtrListIndexOf(&GetStarSystem(star)->mobile, reinterpret_cast<uintptr_t>(ship)) > 0;
    };
    // A landed ram throws both ships, the rammer by half the blow.
    bool thrown = false;
    for (int32_t frames = 0; frames < 600 && !thrown && inSystem(rammer); ++frames) {
        if (inSystem(rammed) && rammer->componentSet->target != rammed) rammer->SetCombatTarget(rammed);
        PassHumanPrompts();
        headless::StepFrames(1);
        thrown = inSystem(rammer) && rammer->lifeState == LifeDisrupted;
    }
    ManualControlLevel = -1;
    EXPECT_TRUE(thrown);
}

// A landed boarding of a world, or of one of its cities, invades the world once none of its
// people are left to defend it; the pod is spent by it.
TEST_F(MinesGame, APodInvadesAWorldWithNobodyLeftToDefendIt) {
    DeclareWar(HumanPlayerId, computer);
    for (const bool atCity : {false, true}) {
        World* const target = HomeWorld(computer);
        ASSERT_TRUE(target);
        const PlanetRecord* const record = GetPlanetRecord(target->planetIndex);
        Starship* const ship = ShipAt(HumanPlayerId, target->GetStarIndex(), record->x + 30, record->y);
        ASSERT_TRUE(ship);
        ComponentSet* const set = ship->componentSet.get();
        Component* const pod = GetComponent(set, AddComponentByCode(set, "AsPo", 0, 0, 0));
        ASSERT_TRUE(pod && pod->troops);
        PersonnelClear(pod->troops.get());
        PersonnelAdd(pod->troops.get(), 3, 5);
        PersonnelClear(&target->population);
        SpaceObject* const boarded =
            atCity ? static_cast<SpaceObject*>(PtrListGetPtr<City>(&target->cities, 0)) : target;
        ASSERT_TRUE(boarded);
        AttackEvent* const attack = NewAttackEvent(ship, boarded, 4, 0, pod->index, nullptr);
        SetAttackHitResult(attack, 0, AssaultTroopCount(*pod), HitLanded, HitBoarding);
        ResolveBoarding(*attack);
        ReleaseAttacks();
        EXPECT_EQ(target->owner, HumanPlayerId) << (atCity ? "city" : "world");
        bool podLeft = false;
        for (int32_t i = 0; i < set->installed; ++i)
            podLeft = podLeft || HasCode(ComponentType(set->components[static_cast<size_t>(i)]), "AsPo");
        EXPECT_FALSE(podLeft) << (atCity ? "city" : "world");
        // The next case boards a fresh game's world.
        ResetForNewGame();
        testgame::GenerateGame(2, 2929);
        world = HomeWorld(HumanPlayerId);
        star = world->GetStarIndex();
        DeclareWar(HumanPlayerId, computer);
    }
}

// The focus ship's reach is drawn under it: a missile launcher's ring between its ranges and a
// beam's arc, in the owner's colour.
TEST_F(MinesGame, TheFocusShipShowsItsWeaponsReach) {
    Starship* const ship = ShipAt(HumanPlayerId, star, WorldRecord()->x + 300, WorldRecord()->y);
    ASSERT_TRUE(ship);
    if (!IsPageShown(4)) ShowPage(4, -1);
    SetFocusUnit(ship);
    CenterViewOnObject(ship);
    HideTextBox();
    headless::StepFrames(2);
    const auto colourAround = [&](int32_t r0, int32_t r1) {
        const uint16_t colour = PlayerColour(HumanPlayerId, -1);
        int32_t n = 0;
        for (int32_t y = std::max(0, ship->screenY - r1); y < std::min<int32_t>(ScreenHeight, ship->screenY + r1); ++y)
            for (int32_t x = std::max(0, ship->screenX - r1); x < std::min<int32_t>(ScreenWidth, ship->screenX + r1);
                 ++x) {
                const int32_t dx = x - ship->screenX, dy = y - ship->screenY;
                const int32_t d2 = dx * dx + dy * dy;
                if (d2 >= r0 * r0 && d2 <= r1 * r1 && FrameBuffer[y * ScreenWidth + x] == colour) ++n;
            }
        return n;
    };
    const int32_t before = colourAround(20, 90);
    ComponentSet* const set = ship->componentSet.get();
    ASSERT_NE(AddComponentByCode(set, "NuMi", 0, 0, 0), NoComponent);
    for (int32_t i = 0; i < set->installed; ++i) set->components[static_cast<size_t>(i)].inactive = 0;
    headless::StepFrames(2);
    EXPECT_GT(colourAround(20, 90), before + 20);
    if (HasFailure()) headless::DumpFrame("focus_reach");
}

}  // namespace
