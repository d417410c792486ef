/*
 * Builds the catalogue of artifact kinds and answers lookups on it by serial, code, group or
 * ability position. CreateArtifactKinds appends each kind to one array, so the order of its calls
 * fixes the serials, the two group ranges and the special-ability positions. Groups are ranges
 * over that array, and the ability list points at the same objects. Until CreateArtifactKinds has
 * run the tables are empty and lookups answer null, 0 or -1. PickArtifactFromGroup brings the
 * parts together: it walks one range and draws a kind by weight.
 */
#include "technology/artifacts.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/messages.h"
#include "engine/random.h"
#include "shell/new_game_settings.h"

namespace {

// A run of serials with both ends included, so the default of first 0 and last -1 has size 0.
struct ArtifactGroup {
    int16_t first = 0;
    int16_t last = -1;
    int16_t reserved = -1;
};

// Each kind is allocated on its own, so pointers in gSpecialAbilities and those returned by
// GetArtifact stay valid while this vector grows. A kind's index here equals its serial.
std::vector<std::unique_ptr<Artifact>> gArtifacts;
std::vector<ArtifactGroup> gGroups;
// Borrowed pointers into gArtifacts. A position here is not a serial: "#sap" is at position 25 but
// has serial 40.
std::vector<const Artifact*> gSpecialAbilities;

const char* const UnitAbilityLine = "Adds a special ability to the unit that activates it. Only one per unit.";
const char* const PlayerAbilityLine = "Adds a special ability to the player that activates it. Only one per player.";

Artifact* Add(ArtifactFamily family, const char* code, const char* name, const char* description, int32_t weight,
              const char* componentCode = "") {
    // The object is constructed before push_back enlarges the vector; the serial taken in the
    // constructor depends on that order.
    gArtifacts.push_back(std::make_unique<Artifact>(family, code, name, description, weight, componentCode));
    return gArtifacts.back().get();
}

void AddAbility(const char* code, const char* name, int32_t player, int32_t weight, const char* secondLine) {
    // The kind copies this text into its own string, so the local may go out of scope after Add.
    const std::string description = std::string(player ? PlayerAbilityLine : UnitAbilityLine) + "\n" + secondLine;
    Artifact* kind = Add(ArtifactFamily::SpecialAbility, code, name, description.c_str(), weight);
    kind->playerAbility = static_cast<uint8_t>(player);
    gSpecialAbilities.push_back(kind);
}

void OpenGroup() {
    ArtifactGroup g;
    // The size before adding is the serial the next kind will get, so the group starts with
    // whatever Add creates next.
    g.first = static_cast<int16_t>(gArtifacts.size());
    g.last = g.first;
    gGroups.push_back(g);
}

// Needs at least one Add since OpenGroup, because the newest kind becomes the inclusive end. The
// first group ends up as serials 0 to 38 and the second as 39 to 47.
void CloseGroup() { gGroups.back().last = static_cast<int16_t>(gArtifacts.size() - 1); }

void AddPlayerSpecialists() {
    const char* const specialists[][3] = {
        {"#cos", "Computer specialist", "computer technologies"},
        {"#shs", "Shields specialist", "shield technologies"},
        {"#ars", "Armor specialist", "armor technologies"},
        {"#drs", "Drive specialist", "drive technologies"},
        {"#ges", "Generator specialist", "generator technologies"},
        {"#gus", "Gun specialist", "gun technologies"},
        {"#fis", "Fighter specialist", "fighter technologies"},
        {"#bos", "Bolt specialist", "bolt weapon technologies"},
        {"#sts", "Standoff specialist", "standoff weapon technologies"},
        {"#bes", "Beam specialist", "beam weapon technologies"},
        {"#mis", "Missile specialist", "missile weapon technologies"},
        {"#tos", "Torpedo specialist", "torpedo weapon technologies"},
        {"#was", "Wave specialist", "wave weapon technologies"},
        {"#ras", "Death Rays specialist", "Death Rays weapon technologies"},
    };
    for (const auto& s : specialists) {
        const std::string line =
            std::string("The special ability allows the player to research ") + s[2] + " 25% faster.";
        // Every specialist is a player ability of weight 1, so all fourteen together weigh 14 in a
        // draw from group 0.
        AddAbility(s[0], s[1], 1, 1, line.c_str());
    }
}

}  // namespace

// The name and description are owned copies, but componentCode is kept as a bare pointer and must
// outlive the kind. The string literals passed by CreateArtifactKinds do.
Artifact::Artifact(ArtifactFamily kindFamily, const char* kindCode, std::string name, std::string description,
                   int32_t weight, const char* componentCode)
    : family(kindFamily),
      name_(std::move(name)),
      description_(std::move(description)),
      weight_(weight),
      componentCode_(componentCode) {
    // Copies at most four characters into a zeroed array of five, so the code stays terminated
    // even when all four are used.
    std::strncpy(code, kindCode, 4);
    // The kind is not in the array yet, so the current count is the index it is about to take.
    serial = static_cast<int16_t>(GetArtifactCount());
}

// Appends without clearing, so it is meant to run once: a second call would add the same kinds
// again as groups 2 and 3. Inserting or moving an entry shifts the serials of the kinds after it.
void CreateArtifactKinds() {
    using F = ArtifactFamily;
    OpenGroup();
    Add(F::Riches, "$500", "$500",
        "The world receiving it gets the resources.\nShip units drop it off when they return\nto one of their worlds.",
        10);
    Add(F::BestComponent, "BeGe", "Instant Best Generator", "Will add your best Generator to a Unit.", 10, "FiGe");
    Add(F::BestComponent, "BeCo", "Instant Best Computer", "Will add your best Computer to a Unit.", 10, "ElCo");
    Add(F::BestComponent, "BeDr", "Instant Best Drive", "Will add your best Drive to a Unit.", 10, "RoDr");
    Add(F::BestComponent, "BeSh", "Instant Best Shields", "Will add your best Shields, one per side, to a Unit.", 10,
        "LaSc");
    Add(F::BestComponent, "BeAr", "Instant Best Armor", "Will add your best Armor to a Unit.", 10, "CeAr");
    Add(F::Restore, "Rech", "Instant Recharge", "Will recharge all components which require power.", 7);
    Add(F::Research, "Upgr", "Advanced Research Artifact",
        "Allows for the one-time research of advanced weapons and armor.", 10);
    Add(F::Restore, "Repa", "Instant Repairs", "Will restore all components to like-new conditions.", 7);
    Add(F::Personnel, "PoTo", "Instant Population", "Will create up to 50 Unskilled personnel.", 3);
    Add(F::Instant, "Upsz", "Upsize Starship",
        "Instantly upsizes the Starship over a world to the next larger size.\nCruisers can't be upsized.", 8);
    Add(F::Instant, "Expe", "100% Combat Experience", "Gives the starship that uses it 100% combat experience.", 5);
    AddAbility("#sce", "Master engineer", 0, 5,
               "The special ability cuts down repair and production times by 10%.\nThe production benefit is only "
               "applicable to worlds.");
    AddAbility("#msc", "Scientific genius", 0, 3,
               "The special ability adds the equivalent of 5 scientists to the unit.");
    AddAbility("#rec", "Repair crew", 0, 4, "The special ability is to half the time of repairs.");
    AddAbility("#pod", "Point defender", 0, 3, "The special ability is to increases point-defense accuracy by 25%.");
    AddAbility("#afd", "Anti-fighter defender", 0, 2,
               "The special ability is to increases point-defense accuracy against fighters by 25%.");
    AddAbility("#asd", "Anti-standoff defender", 0, 2,
               "The special ability is to increases point-defense accuracy against standoffs by 25%.");
    AddAbility("#aad", "Anti-assault pod defender", 0, 1,
               "The special ability is to increases point-defense accuracy against assault pods by 25%.");
    AddAbility("#crs", "Crack shot", 0, 3,
               "The special ability makes all non-point defense weapon attacks 10% more accurate.");
    AddAbility("#owd", "Overload weapons without damage", 0, 2,
               "The special ability is to allow energy weapons to be overloaded (so they\ncan shoot again that turn) "
               "without being damaged in the process.");
    AddAbility("#dmw", "Double maximum weapon shots", 0, 3,
               "The special ability is to double the maximum number of shots for all applicable weapons.");
    AddAbility("#dsw", "Two shots per turn for weapons", 0, 4,
               "The special ability is to give two shots per turn for all applicable weapons.");
    Add(F::InstallComponent, "Fold", "Fold Drive", "Instantaneous Starship travel to target location, 2 uses.", 3,
        "FoDr");
    Add(F::InstallComponent, "RaIn", "Ram Shields", "No damage when ramming or when rammed for 2 attacks.", 10, "RaSh");
    AddPlayerSpecialists();
    CloseGroup();

    OpenGroup();
    Add(F::Research, "Rese", "Instant Research", "Instantly completes current research.", 10);
    AddAbility("#sap", "Shield-ignoring assault pods", 1, 5,
               "The special ability allows the player's assault pods to ignore shields.");
    Add(F::Event, "!UpP", "Uplift alien world", "You've gained a new world by uplifting its natives!", 3);
    Add(F::Event, "!StG", "Starship Gift", "You've rescued a starship. The grateful crew has agreed to join you!", 4);
    Add(F::InstallComponent, "Invi", "Invincible Shields", "Invincible shields can withstand any 5 attacks.", 10,
        "InSh");
    Add(F::Instant, "StSh", "Instant Starship", "Instantly creates a Starship over a world with a free city.", 4);
    Add(F::Instant, "InCo", "Instant Colony Ship",
        "Creates an Instant Colony Ship instead of having world build one. Used only on worlds.", 4, "Col0");
    Add(F::InstallComponent, "KiBe", "Killer Beam", "Kills any ship without Invincible Shields in one shot.", 6,
        "KiBe");
    // Has to stay the last entry before CloseGroup, because PickArtifactFromGroup leaves it out by
    // shortening the range by one.
    Add(F::InstallComponent, "KiPl", "Planet Killer",
        "Destroys the targeted enemy world unless it has Invincible Shields.", 4, "KiPl");
    CloseGroup();
}

Artifact* GetArtifact(int32_t serial) {
    // The range test comes first, so a -1 from PickArtifactFromGroup or ArtifactSerial gives null
    // here.
    return serial >= 0 && serial < GetArtifactCount() ? gArtifacts[static_cast<size_t>(serial)].get() : nullptr;
}

int32_t ArtifactSerial(const Artifact* kind) { return kind ? kind->serial : -1; }
int32_t GetArtifactCount() { return static_cast<int32_t>(gArtifacts.size()); }

Artifact* FindArtifactByName(const char* code) {
    if (!code) return nullptr;
    // Compares the short code, not the display name, and the whole text must match, including
    // case.
    for (const auto& kind : gArtifacts)
        if (std::strcmp(kind->code, code) == 0) return kind.get();
    return nullptr;
}

int32_t ArtifactGroupFirst(int32_t group) {
    // An unknown group gives 0, which is also the true start of group 0; ArtifactGroupSize tells
    // the two apart.
    return group >= 0 && group < static_cast<int32_t>(gGroups.size()) ? gGroups[static_cast<size_t>(group)].first : 0;
}

int32_t ArtifactGroupSize(int32_t group) {
    if (group < 0 || group >= static_cast<int32_t>(gGroups.size())) return 0;
    const ArtifactGroup& g = gGroups[static_cast<size_t>(group)];
    // Both ends count, so serials 39 to 47 give 9.
    return g.last - g.first + 1;
}

int32_t PickArtifactFromGroup(int32_t group) {
    int32_t n = ArtifactGroupSize(group);
    // Drops the last serial of the range. The weights of group 1 add up to 50 with the Planet
    // Killer and to 46 without it.
    if (group == 1 && !PlanetKillersAllowed) --n;
    const int32_t first = ArtifactGroupFirst(group);
    int32_t total = 0;
    // Uses the same n as the draw below, so a kind that was left out adds nothing to the total
    // either.
    for (int32_t i = 0; i < n; ++i) total += GetArtifact(first + i)->Weight();
    // Also covers a group that does not exist, since its size of 0 leaves the total at 0.
    if (total <= 0) return -1;
    const int32_t r = Random(total);
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        Artifact* kind = GetArtifact(first + i);
        sum += kind->Weight();
        // The first running sum above r wins. In group 1 the sums start 10, 15, 18, so r = 12
        // picks the second kind, "#sap". A kind of weight 0 cannot raise the sum and is passed
        // over.
        if (sum > r) {
            DebugLog("****Artifact(%s)\n", kind->Name());
            return kind->serial;
        }
    }
    return -1;
}

const Artifact* GetSpecialAbility(int32_t position) {
    // The inverse of FindSpecialAbility, whose -1 for an unknown code gives null here.
    return position >= 0 && position < static_cast<int32_t>(gSpecialAbilities.size())
               ? gSpecialAbilities[static_cast<size_t>(position)]
               : nullptr;
}

int32_t FindSpecialAbility(const char* code) {
    // A null code ends the loop before its first pass and gives -1.
    for (size_t i = 0; code && i < gSpecialAbilities.size(); ++i)
        if (std::strcmp(gSpecialAbilities[i]->code, code) == 0) return static_cast<int32_t>(i);
    return -1;
}
