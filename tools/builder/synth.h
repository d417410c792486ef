// The sound synthesiser of the archive builder: reads the sound recipes of data/sounds.txt
// (layers of swept tones, FM tones and filtered noise with envelopes) and renders each sound as
// 16-bit mono PCM for a "wav" item. The game's 49 effects and its ambient loop come from here.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace builder {

constexpr uint32_t SoundRate = 22050;

struct SoundRecipe {
    std::string name;
    float lengthMs = 0;
    float peak = 0.7f;
    bool loop = false;  // rendered so that its end runs seamlessly into its start
    float echoMs = 0, echoFeedback = 0;
    std::vector<std::map<std::string, std::string>> layers;  // "kind" plus the layer's settings
    int line = 0;
};

// Reads every recipe of the file; throws std::runtime_error naming the line of a bad recipe.
std::vector<SoundRecipe> LoadSoundRecipes(const std::string& path);

// Renders a recipe to samples in -1..1, scaled so its loudest sample reaches the recipe's peak.
std::vector<float> RenderSound(const SoundRecipe& recipe);

// 16-bit little-endian PCM of samples in -1..1.
std::vector<uint8_t> ToPcm16(const std::vector<float>& samples);

}  // namespace builder
