// Artifact kinds: the relics of older civilizations that players find and use. One object per
// kind, in two groups (common and rare) with weights for random picks; special-ability kinds are
// also numbered in their own list. The type catalogue makes them; finds and the artifact popups
// look them up.
#pragma once
#include <cstdint>
#include <string>

enum class ArtifactFamily : uint8_t {
    Riches,
    BestComponent,
    Restore,
    Research,
    Personnel,
    Event,
    SpecialAbility,
    InstallComponent,
    Instant,
};

class Artifact {
public:
    Artifact(ArtifactFamily family, const char* code, std::string name, std::string description, int32_t weight,
             const char* componentCode = "");
    virtual ~Artifact() = default;
    Artifact(const Artifact&) = delete;
    Artifact& operator=(const Artifact&) = delete;

    virtual const char* Name() const { return name_.c_str(); }
    virtual int32_t Weight() const { return weight_; }
    // The item a component-giving kind installs (or whose best the player gets); else empty.
    virtual const char* ComponentCode() const { return componentCode_; }

    const char* description() const { return description_.c_str(); }

    ArtifactFamily family;
    char code[5] = {};
    int16_t serial = 0;
    uint8_t playerAbility = 0;  // special-ability kinds: 1 for a player's ability, 0 for a unit's

private:
    std::string name_;
    std::string description_;
    int32_t weight_;
    const char* componentCode_;
};

// Makes the 48 kinds in their two groups, in their fixed order.
void CreateArtifactKinds();

Artifact* GetArtifact(int32_t serial);
int32_t ArtifactSerial(const Artifact* kind);
int32_t GetArtifactCount();
// The first kind whose code equals the text, or none.
Artifact* FindArtifactByName(const char* code);
// Group 0: the common kinds; group 1: the rare ones. 0 for a group that does not exist.
int32_t ArtifactGroupFirst(int32_t group);
int32_t ArtifactGroupSize(int32_t group);
// A weighted random kind of the group, or -1 when the group weighs nothing. The Planet Killer,
// last of group 1, is left out while the new-game option does not allow it.
int32_t PickArtifactFromGroup(int32_t group);
// Position in the special-ability list of the kind with that code, or -1.
int32_t FindSpecialAbility(const char* code);
// The kind at a position of the special-ability list, or none.
const Artifact* GetSpecialAbility(int32_t position);
