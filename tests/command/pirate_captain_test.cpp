// The pirate captain in a started game on the booted engine: its saved piece read back to the
// same bytes and the pieces the reader refuses, a ship whose owner and captain disagree, the
// patrol route of a crowded system, and the home owner never held hostile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "command/ship_captain.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/freighter.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/components/power.h"

namespace {

template <class Saved>
std::vector<uint8_t> Bytes(Saved&& save) {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    save(io);
    return bytes;
}

class Pirates : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 5131));
        // A system of at least two planets and no world, worked for the second civilization.
        for (int32_t s = 0; s < GetStarCount() - 1 && star < 0; ++s) {
            StarSystem* const system = GetStarSystem(s);
            if (!system || SystemHasWorld(system) || StarSystemOwner(system)) continue;
            int32_t planets = 0;
            for (int32_t r = 0; r < GetPlanetRecordCount(); ++r)
                planets += GetPlanetRecord(r)->starIndex == s && GetPlanetRecord(r)->object &&
                           GetPlanetRecord(r)->object->kindLetter == 'p';
            if (planets >= 2) star = s;
        }
        ASSERT_GE(star, 0);
        StarSetOwner(GetStarObject(star), 2, 0);
        GetSunObject(star)->GetPosition(&sx, &sy);
        pirate = StarshipInit("Pirate", 0, star, sx + 3000, sy, 1, 0, 0);
        captain = dynamic_cast<PirateCaptain*>(pirate->commander.get());
        ASSERT_NE(captain, nullptr);
    }
    void TearDown() override {
        if (pirate) AddToDeleteList(pirate);  // the pirates' ships are in no civilization's list
        testgame::EndStartedGame();
        Shutdown();
    }
    std::vector<uint8_t> Piece() { return Bytes([&](FieldWriter& io) { captain->Save(io); }); }

    int32_t star = -1, sx = 0, sy = 0;
    Starship* pirate = nullptr;
    PirateCaptain* captain = nullptr;
};

TEST_F(Pirates, ThePieceReadsBackByteForByteInEveryState) {
    BuildPirateRoute(pirate, star);
    ASSERT_GE(captain->RouteLength(), 2);
    for (int16_t state = PiratePatrolling; state <= PirateLeaving; ++state) {
        captain->mission = state;
        captain->SetRouteWord(PirateRoutePositionAt, captain->RouteLength() - 1);
        captain->SetHostileMask(0x0C);
        captain->SetRouteWord(PirateWaitCountAt, 7);
        captain->missionMarks[0] = 1;
        captain->nextUpgradeDate = 1234u + static_cast<uint32_t>(state);
        const std::vector<uint8_t> bytes = Piece();
        PirateCaptain back(-1);
        FieldReader io(bytes);
        ASSERT_TRUE(back.Load(io)) << state;
        EXPECT_EQ(io.Remaining(), 0u);
        EXPECT_EQ(back.homeStar, star);
        EXPECT_EQ(back.mission, state);
        EXPECT_EQ(Bytes([&](FieldWriter& w) { back.Save(w); }), bytes) << state;
    }
}

TEST_F(Pirates, TheReaderRefusesARouteThatCannotBeWalked) {
    const struct {
        const char* name;
        int32_t length, position, entry;
        int32_t home;
    } Cases[] = {
        {"length 6", 6, 0, -1, -2},
        {"length -2", -2, 0, -1, -2},
        {"position past the route", 2, 2, -1, -2},
        {"negative position", 2, -1, -1, -2},
        {"position without a route", -1, 1, -1, -2},
        {"entry past the planets", 2, 0, GetPlanetRecordCount(), -2},
        {"entry below the sun", 2, 0, -2, -2},
        {"home star off the table", 2, 0, -1, 100000},
    };
    // The cases change one word of a good piece: a route of two, from the sun.
    BuildPirateRoute(pirate, star);
    const std::vector<uint8_t> good = Piece();
    {
        PirateCaptain back(-1);
        FieldReader io(good);
        ASSERT_TRUE(back.Load(io));
    }
    for (const auto& k : Cases) {
        captain->SetRouteWord(PirateRouteLengthAt, k.length);
        captain->SetRouteWord(PirateRoutePositionAt, k.position);
        captain->SetRouteWord(4, k.entry);
        const int32_t home = captain->homeStar;
        if (k.home != -2) captain->homeStar = k.home;
        const std::vector<uint8_t> bytes = Piece();
        captain->homeStar = home;
        PirateCaptain back(-1);
        FieldReader io(bytes);
        EXPECT_FALSE(back.Load(io)) << k.name;
    }
}

TEST_F(Pirates, AShipLoadsAPiratePieceOnlyForThePirates) {
    Starship* const ship = AsStarship(PlayerStarshipAt(GetPlayer(2), 0));
    ASSERT_NE(ship, nullptr);
    BuildObjectList(0);
    const auto body = [](Starship* s, int8_t owner) {
        const int8_t was = s->owner;
        s->owner = owner;
        std::vector<uint8_t> bytes = Bytes([&](FieldWriter& io) { s->Save(io); });
        s->owner = was;
        return bytes;
    };
    const auto loads = [](const std::vector<uint8_t>& bytes, int8_t madeFor, int16_t hull) {
        // As the file's header makes it: the header's owner chooses the captain.
        auto* const made = new Starship(nullptr, madeFor, -1, 0, 0, hull, 0, 0);
        made->starIndex = 0;
        FieldReader io(bytes);
        const bool ok = made->Load(io);
        AddToDeleteList(made);
        return ok;
    };
    EXPECT_TRUE(loads(body(pirate, 0), 0, pirate->hullClass)) << "a pirate as saved";
    EXPECT_TRUE(loads(body(ship, 2), 2, ship->hullClass)) << "a civilization's ship as saved";
    EXPECT_FALSE(loads(body(pirate, 2), 0, pirate->hullClass)) << "a pirate's piece for a civilization";
    EXPECT_FALSE(loads(body(ship, 0), 2, ship->hullClass)) << "the pirates' ship with a captain's piece";
    EXPECT_FALSE(loads(body(ship, 0), 0, ship->hullClass)) << "the pirates' ship with a captain's piece";
}

TEST_F(Pirates, ARouteHoldsTheFirstFiveBodiesOfTheSystem) {
    // Planets of other systems moved into this one until it has more than five bodies.
    StarSystem* const system = GetStarSystem(star);
    for (int32_t r = 0; r < GetPlanetRecordCount() && PtrListCount(&system->stationary) < 8; ++r) {
        PlanetRecord* const record = GetPlanetRecord(r);
        if (record->starIndex == star || !record->object || record->object->kindLetter != 'p') continue;
        StarSystemRemoveObject(GetStarSystem(record->starIndex), record->object);
        record->starIndex = star;
        StarSystemAddObject(system, record->object);
    }
    ASSERT_GT(PtrListCount(&system->stationary), 5);
    BuildPirateRoute(pirate, star);
    ASSERT_EQ(captain->RouteLength(), PirateRouteEntries);
    // The first five live bodies of the stationary list, the sun standing as -1.
    int32_t at = 0;
    for (int32_t i = 0; i < PtrListCount(&system->stationary) && at < PirateRouteEntries; ++i) {
        const SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!body->IsCelestialBody()) continue;
        const int32_t entry = captain->RouteEntry(at++);
        if (entry == -1) EXPECT_STREQ(body->GetKindName(), "Sun");
        else EXPECT_EQ(GetPlanetRecord(entry)->object, body);
    }
    EXPECT_EQ(captain->RouteWord(PirateRoutePositionAt), 0);
}

TEST_F(Pirates, TheHomeOwnerIsNeverHeldHostile) {
    captain->SetHostileMask((1u << 2) | (1u << 1));
    pirate->navigator->orderKind = NavOrderFullStop;
    captain->RunMission(pirate);
    EXPECT_EQ(captain->HostileMask(), 1u << 1);
}

// A freighter of the second civilization's home world working the pirate's system, sent to a
// point of the given star.
Freighter* FreighterBound(int32_t routeStar, int32_t boundFor, int32_t x, int32_t y) {
    auto* const home = static_cast<World*>(PlayerWorldAt(GetPlayer(2), 0));
    Freighter* const freighter = AllocFreighter(routeStar, home, 0);
    if (!freighter) return nullptr;
    freighter->navigator->destination = Destination{};
    freighter->navigator->destination.x = x;
    freighter->navigator->destination.y = y;
    freighter->navigator->destination.star = boundFor;
    return freighter;
}

// One mission step from a standing start; the order it gave, taken at the navigator's next update.
Destination StepFromStop(Starship* pirate, PirateCaptain* captain, int16_t state) {
    NavigatorStop(pirate->navigator.get(), pirate);
    captain->mission = state;
    captain->RunMission(pirate);
    return pirate->navigator->requested;
}

TEST_F(Pirates, OnlyTheFirstFreighterOfTheSystemIsShadowed) {
    const int32_t elsewhere = star == 0 ? 1 : 0;
    Freighter* const first = FreighterBound(star, elsewhere, sx, sy);
    Freighter* const second = FreighterBound(star, star, sx, sy);
    ASSERT_TRUE(first && second);
    // The first bound elsewhere: the second, bound here, is not followed.
    StepFromStop(pirate, captain, PirateShadowing);
    EXPECT_EQ(captain->mission, PiratePatrolling);
    EXPECT_EQ(captain->destination.object, nullptr);
    // Bound here, the first becomes its target.
    first->navigator->destination.star = star;
    StepFromStop(pirate, captain, PirateShadowing);
    EXPECT_EQ(captain->mission, PirateShadowing);
    EXPECT_EQ(captain->destination.object, first);
}

TEST_F(Pirates, AFollowedShipsAimIsShiftedAwayByAtLeastFifty) {
    int32_t px = 0, py = 0;
    pirate->GetPosition(&px, &py);
    // The freighter heads for the pirate's own spot; the warship for a point far enough that the
    // pirate never holds.
    Freighter* const freighter = FreighterBound(star, star, px, py);
    ASSERT_NE(freighter, nullptr);
    ASSERT_GT(DistanceBetween(pirate, freighter), 255);
    Starship* const warship = StarshipInit("Hunter", 2, star, px - 3000, py, 1, 0, 0);
    warship->navigator->destination.star = -1;  // bound nowhere until its case
    const struct {
        const char* name;
        int16_t state;
        int32_t aimX, low, high;
    } Cases[] = {{"freighter", PirateShadowing, px, 50, 150}, {"warship", PirateHunting, px + 1500, 50, 300}};
    for (const auto& k : Cases) {
        if (k.state == PirateHunting) {
            warship->navigator->destination = Destination{};
            warship->navigator->destination.x = k.aimX;
            warship->navigator->destination.y = py;
            warship->navigator->destination.star = star;
        }
        int32_t most = 0, least = 0;
        for (int32_t trial = 0; trial < 300; ++trial) {
            const Destination aim = StepFromStop(pirate, captain, k.state);
            ASSERT_EQ(captain->mission, k.state) << k.name;
            for (const int32_t shift : {aim.x - k.aimX, aim.y - py}) {
                const bool near = shift >= k.low ? shift <= k.high : shift <= -(k.low + 1) && shift >= -(k.high - 1);
                EXPECT_TRUE(near) << k.name << " shifted by " << shift;
                most = std::max(most, shift);
                least = std::min(least, shift);
            }
        }
        // Both sides, and close to the far ends of each.
        EXPECT_GT(most, k.high - 20) << k.name;
        EXPECT_LT(least, -(k.high - 20)) << k.name;
    }
    AddToDeleteList(warship);
}

TEST_F(Pirates, ALeavingPirateAtTheEdgeFliesOnWhileOnScreenAndVanishesOffIt) {
    AddToDeleteList(pirate);
    pirate = StarshipInit("Pirate", 0, star, sx + PirateSystemRadius - 600, sy, 1, 0, 0);
    captain = dynamic_cast<PirateCaptain*>(pirate->commander.get());
    ASSERT_EQ(pirate->HasContacts(0), 0);
    pirate->displayState = 3;
    StepFromStop(pirate, captain, PirateLeaving);
    EXPECT_EQ(pirate->lifeState, LifeNormal);
    EXPECT_NE(pirate->navigator->requestedKind, NavOrderFullStop) << "it does not head out";
    pirate->displayState = 0;
    StepFromStop(pirate, captain, PirateLeaving);
    EXPECT_NE(pirate->lifeState, LifeNormal) << "off screen at the edge it stays";
}

// With no civilization held hostile a pirate opens a hail pass only when it has something to
// ask of a ship it sees, and then only by chance: one in twenty, one in two while leaving. With a
// hostile civilization it opens one every time; an unarmed pirate never does.
TEST_F(Pirates, WithoutHostilesAPirateHailsOnlyByChance) {
    Starship* const passer = StarshipInit("Passer", 2, star, sx + 3100, sy, 1, 0, 0);
    ASSERT_NE(passer, nullptr);
    FrameCount = 10000;
    CurrentDate.currentDate = 400;  // hails come on every fourth date unit
    auto passes = [&](int16_t state, uint32_t mask, int32_t runs) {
        int32_t opened = 0;
        for (int32_t seed = 1; seed <= runs; ++seed) {
            SetRandomSeed(static_cast<uint32_t>(seed));
            captain->mission = state;
            captain->SetHostileMask(mask);
            captain->lastHailTime = 0;
            captain->DiplomacyStep(pirate);
            opened += captain->lastHailTime != 0;
        }
        return opened;
    };
    EXPECT_EQ(passes(PiratePatrolling, 1u << 2, 20), 0) << "unarmed";
    ComponentSet* const set = pirate->componentSet.get();
    ASSERT_GE(AddComponentByCode(set, "PaRo", 0, 0, 0), 0);
    UpdateComponents(set);
    EXPECT_EQ(passes(PiratePatrolling, 1u << 2, 20), 20) << "a hostile civilization's ship is always worth a hail";
    EXPECT_EQ(passes(PiratePatrolling, 0, 200), 0) << "nothing to ask, nobody hostile";
    // It wants something and sees a ship it may fight.
    captain->requestMask = 1;
    PtrListAppendPtr(&pirate->contacts, passer);
    ASSERT_NE(pirate->HasContacts(1), 0);
    const int32_t patrolling = passes(PiratePatrolling, 0, 2000);
    EXPECT_GT(patrolling, 60);
    EXPECT_LT(patrolling, 140);
    const int32_t leaving = passes(PirateLeaving, 0, 400);
    EXPECT_GT(leaving, 160);
    EXPECT_LT(leaving, 240);
    CurrentDate.currentDate = 401;
    EXPECT_EQ(passes(PiratePatrolling, 1u << 2, 20), 0) << "off the fourth date unit";
    PtrListClear(&pirate->contacts);
    AddToDeleteList(passer);
}

}  // namespace
