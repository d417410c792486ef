// Fighters in a started game: a fighter group of the human's, saved and loaded, comes back at its
// place with its crew, its ratings and the same saved body; the fighter-group pair keeps the
// owner's list, unit cycle and focus, and the focus falls to a fighter when nothing else lives.
#include <gtest/gtest.h>

#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/field_io.h"
#include "galaxy/fighter.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "command/commander.h"
#include "command/service_requests.h"
#include "technology/component_set.h"
#include "players/focus_unit.h"
#include "players/player_services.h"
#include "players/players.h"
#include "shell/game.h"
#include "shell/saved_game.h"

namespace {

// Boots a small game, puts fighter groups beside the human's first world and checks what a save
// and load, a loss or a removal does to them. Saves go through memory: SaveBytes writes the whole
// game into a byte vector and LoadBytes rebuilds the game from it, while Body captures one fighter
// alone for comparison. Loading replaces the running game's objects, so a test must fetch its
// pointers again after LoadBytes before using them.
class FighterGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 4711));
        human = GetPlayer(HumanPlayerId);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
    }
    void TearDown() override { testgame::EndStartedGame(); }

    // Places the group at a fixed offset from the home world, (x + 300, y - 40), and in that
    // world's star system even when a ship is given as carrier. Without a carrier the home world
    // serves as one. The fighter is entered both in the star system and in the player's lists, and
    // the fixture never deletes it.
    Fighter* Launch(int32_t navy, int32_t unskilled, SpaceObject* carrier = nullptr, int16_t bay = 0) {
        if (!carrier) carrier = home;
        int32_t x = 0, y = 0;
        home->GetPosition(&x, &y);
        auto* const fighter =
            new Fighter(static_cast<int8_t>(human->id), carrier, home->GetStarIndex(), x + 300, y - 40);
        fighter->bay = bay;
        fighter->crew.capacity = 10;
        PersonnelAdd(&fighter->crew, 3, navy);
        PersonnelAdd(&fighter->crew, PersonnelUnskilled, unskilled);
        StarSystemAddObject(GetStarSystem(home->GetStarIndex()), fighter);
        PlayerAddFighter(human, fighter);
        return fighter;
    }
    // The object list is rebuilt on every call, so bodies taken before and after a load are each
    // written against a current list.
    static std::vector<uint8_t> Body(Fighter* fighter) {
        BuildObjectList(1);
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        fighter->Save(io);
        return bytes;
    }
    static std::vector<uint8_t> SaveBytes() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        return bytes;
    }
    // The header must be read first, since the rebuild carries on from where it left the same
    // reader. A nonzero result from ReadSaveHeader means failure, and then nothing is rebuilt.
    // LoadingGame is set only around the rebuild and is cleared even when that fails.
    static bool LoadBytes(const std::vector<uint8_t>& bytes) {
        FieldReader io(bytes);
        SaveHeader header;
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        const bool ok = RebuildFromSave(header, io);
        LoadingGame = 0;
        return ok;
    }

    // Both pointers refer to objects of the running game and go stale after LoadBytes; a test
    // refreshes whichever it still needs.
    Player* human = nullptr;
    World* home = nullptr;
};

TEST_F(FighterGame, ASavedFighterComesBackWithItsCrewAndTheSameBody) {
    Fighter* fighter = Launch(3, 0);
    EXPECT_EQ(fighter->GetNavalRating(), 480);  // Navy output 24
    EXPECT_EQ(fighter->GetCondition(), 30);
    EXPECT_EQ(fighter->IsVisibleTo(HumanPlayerId), 0);
    const std::vector<uint8_t> before = Body(fighter);
    ASSERT_TRUE(LoadBytes(SaveBytes()));
    human = GetPlayer(HumanPlayerId);
    ASSERT_EQ(PtrListCount(&human->reservedLists[0]), 1);
    fighter = AsFighter(PtrListGetPtr<SpaceObject>(&human->reservedLists[0], 0));
    ASSERT_NE(fighter, nullptr);
    // Fetched again before the comparisons below, because the loaded fighter's home must be the
    // rebuilt world and not the old one.
    home = static_cast<World*>(PlayerWorldAt(human, 0));
    int32_t x = 0, y = 0;
    home->GetPosition(&x, &y);
    EXPECT_EQ(fighter->x, x + 300);
    EXPECT_EQ(fighter->y, y - 40);
    EXPECT_EQ(fighter->home, home);
    EXPECT_EQ(fighter->crew.count[3], 3);
    EXPECT_EQ(fighter->GetNavalRating(), 480);
    EXPECT_EQ(fighter->GetCondition(), 30);
    EXPECT_EQ(fighter->kindFlags, 2u);
    // Comparing all the saved bytes also covers fields that have no check of their own above.
    EXPECT_EQ(Body(fighter), before);
}

// A carrier saved with two fighters out waits for them; each bay lets go of its mark as its own
// fighter is lost, and the carrier is free once none is out.
TEST_F(FighterGame, ACarriersBaysClearOneByOneAsTheirFightersReturn) {
    Starship* ship = AsStarship(PlayerStarshipAt(human, 0));
    // Stops here if the first unit is no starship, as everything below goes through its component
    // set and commander.
    ASSERT_NE(ship, nullptr);
    // The bays go in with their fighters out, so the set counts them.
    ship->componentSet->fighterMask = 0x3;
    for (int32_t n = 0; n < 2; ++n) ASSERT_GE(AddComponentByCode(ship->componentSet.get(), "NuFi", 0, 0, 0), 0);
    ship->commander->fightersOut = 1;
    Launch(1, 0, ship, 0);
    Launch(1, 0, ship, 1);
    ASSERT_TRUE(LoadBytes(SaveBytes()));
    human = GetPlayer(HumanPlayerId);
    ship = AsStarship(PlayerStarshipAt(human, 0));
    ComponentSet* const set = ship->componentSet.get();
    Commander* const c = ship->commander.get();
    ASSERT_EQ(set->fighterMask, 0x3);
    ASSERT_EQ(PtrListCount(&human->reservedLists[0]), 2);
    // Finds a fighter by its bay number, not by its place in the list. The cast on the final null
    // gives both returns the same type, which the lambda's deduced return type requires.
    const auto fighterOfBay = [&](int16_t bay) {
        for (int32_t i = 0; i < PtrListCount(&human->reservedLists[0]); ++i) {
            Fighter* const f = AsFighter(PtrListGetPtr<SpaceObject>(&human->reservedLists[0], i));
            if (f && f->bay == bay) return f;
        }
        return static_cast<Fighter*>(nullptr);
    };
    ASSERT_NE(fighterOfBay(1), nullptr) << "the bay comes back with the fighter";
    CheckFightersOut(c, ship);
    EXPECT_EQ(set->fighterMask, 0x3) << "both still out";
    EXPECT_EQ(c->fightersOut, 1);
    // Marking the fighter is enough to count as a loss; it stays in the player's list.
    fighterOfBay(0)->lifeState = LifeBeingDestroyed;
    CheckFightersOut(c, ship);
    // Each bay owns one bit: 0x3 is bays 0 and 1, and clearing bit 0 leaves 0x2. The commander's
    // fightersOut is a flag rather than a count, so it stays 1 until the mask is empty.
    EXPECT_EQ(set->fighterMask, 0x2);
    EXPECT_EQ(c->fightersOut, 1) << "bay 1's fighter is still out";
    fighterOfBay(1)->lifeState = LifeBeingDestroyed;
    CheckFightersOut(c, ship);
    EXPECT_EQ(set->fighterMask, 0);
    EXPECT_EQ(c->fightersOut, 0);
}

TEST_F(FighterGame, TheGroupPairKeepsListCycleAndFocus) {
    Fighter* const fighter = Launch(1, 2);
    const uintptr_t key = reinterpret_cast<uintptr_t>(fighter);
    // PtrListIndexOf gives a position counted from one, with 0 for an absent entry, unlike the
    // zero-based index PtrListGetPtr takes.
    EXPECT_GT(PtrListIndexOf(&human->reservedLists[0], key), 0);
    EXPECT_GT(PtrListIndexOf(&human->unitCycle, key), 0);
    human->focusUnit = fighter;
    // Removal only takes the group out of the player's keeping; the object lives on and is added
    // again below.
    PlayerRemoveFighter(human, fighter);
    EXPECT_EQ(PtrListIndexOf(&human->reservedLists[0], key), 0);
    EXPECT_EQ(PtrListIndexOf(&human->unitCycle, key), 0);
    EXPECT_NE(human->focusUnit, fighter);

    // With no live starship or world left the focus falls to the fighter group.
    PlayerAddFighter(human, fighter);
    for (int32_t i = 0; i < PlayerStarshipCount(human); ++i) PlayerStarshipAt(human, i)->lifeState = LifeBeingDestroyed;
    for (int32_t i = 0; i < PlayerWorldCount(human); ++i) PlayerWorldAt(human, i)->lifeState = LifeBeingDestroyed;
    human->focusUnit = nullptr;
    EXPECT_EQ(FirstLiveUnitOf(human), fighter);
    // The units are made live again before TearDown ends the game.
    for (int32_t i = 0; i < PlayerStarshipCount(human); ++i) PlayerStarshipAt(human, i)->lifeState = LifeNormal;
    for (int32_t i = 0; i < PlayerWorldCount(human); ++i) PlayerWorldAt(human, i)->lifeState = LifeNormal;
}

}  // namespace
