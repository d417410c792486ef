/*
 * Turns a text file of sound recipes into 16-bit samples. LoadSoundRecipes reads the lines, where
 * a sound line opens a recipe and the tone and noise lines after it become its layers, kept as
 * unparsed text settings. RenderSound parses and mixes those layers into one float buffer, then
 * applies echo, loop crossfade or end fade, and finally the peak level. ToPcm16 converts the
 * result to bytes. Errors carry the recipe file and line, which each layer keeps for faults found
 * only at rendering.
 */
#include "builder/synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;

[[noreturn]] void Bad(const std::string& where, const std::string& why) {
    throw std::runtime_error(where + ": " + why);
}

// "a" or "a:b" -> (a, b), b defaulting to a.
std::pair<float, float> Pair(const std::string& text) {
    // std::stof throws a std::logic_error type on text that is not a number; the callers up the
    // chain catch it and add the file and line.
    const size_t colon = text.find(':');
    const float a = std::stof(text.substr(0, colon));
    const float b = colon == std::string::npos ? a : std::stof(text.substr(colon + 1));
    return {a, b};
}

float Get(const std::map<std::string, std::string>& l, const std::string& key, float fallback) {
    const auto it = l.find(key);
    return it == l.end() ? fallback : std::stof(it->second);
}

std::pair<float, float> GetPair(const std::map<std::string, std::string>& l, const std::string& key,
                                std::pair<float, float> fallback) {
    const auto it = l.find(key);
    return it == l.end() ? fallback : Pair(it->second);
}

class Noise {
public:
    // Adding 1 keeps seed 0 from giving a zero state, from which the xorshift below could not
    // move.
    explicit Noise(uint32_t seed) : s_(seed * 2654435761u + 1) {}
    float White() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The top 24 bits fit a float exactly; divided by 2^23 and shifted, they give -1 up to
        // just below 1.
        return (s_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t s_;
};

// Chamberlin state-variable filter; cutoff in Hz, q is 1 / resonance (0.1 sharp .. 1.4 soft).
struct Svf {
    float low = 0, band = 0;
    float Run(float in, float cutoff, float q, char mode) {
        // The cutoff is capped at 0.22 of the sample rate because this filter becomes unstable
        // when f grows too large. low and band carry over between calls, so samples must come in
        // order.
        const float f = 2 * std::sin(Pi * std::min(cutoff, SoundRate * 0.22f) / SoundRate);
        low += f * band;
        const float high = in - low - q * band;
        band += f * high;
        return mode == 'l' ? low : mode == 'b' ? band : high;
    }
};

float Wave(const std::string& shape, float phase) {
    // Phase counts cycles, not radians. Subtracting the floor also wraps the negative phases that
    // modulation can produce.
    const float p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5f ? 1.0f : -1.0f;
    if (shape == "saw") return 2 * p - 1;
    if (shape == "tri") return 1 - 4 * std::fabs(p - 0.5f);
    return std::sin(2 * Pi * p);
}

float Sweep(float a, float b, float t, bool exponential) {
    // The exponential sweep covers equal ratios in equal times: halfway from 880 to 220 is 440,
    // where the linear one gives 550. It needs both ends above zero and otherwise falls back to
    // linear.
    if (exponential && a > 0 && b > 0) return a * std::pow(b / a, t);
    return a + (b - a) * t;
}

void RenderLayer(const std::map<std::string, std::string>& l, std::vector<float>& out, uint32_t seed) {
    const std::string kind = l.at("kind");
    const std::string shape = l.count("wave") ? l.at("wave") : "sine";
    const float at = Get(l, "at", 0), len = Get(l, "len", 100), amp = Get(l, "amp", 0.5f);
    const float attack = Get(l, "attack", 2), decay = Get(l, "decay", 0), release = Get(l, "release", 4);
    const auto [f0, f1] = GetPair(l, "f", {440, 440});
    const bool expSweep = !(l.count("curve") && l.at("curve") == "lin");
    const auto [vibRate, vibDepth] = GetPair(l, "vib", {0, 0});
    const auto [amRate, amDepth] = GetPair(l, "am", {0, 0});
    const auto [fmRatio, fmIndex] = GetPair(l, "fm", {0, 0});
    const float fmIndexEnd = l.count("fmend") ? Get(l, "fmend", fmIndex) : fmIndex;
    const float detune = Get(l, "detune", 0);
    const auto [repeatCount, repeatEvery] = GetPair(l, "repeat", {1, 0});
    const float q = Get(l, "q", 0.8f);
    const float crackle = Get(l, "crackle", 0);
    char filterMode = 0;
    std::pair<float, float> cutoff{0, 0};
    // If a layer names several filters, the last in this list wins, so hp beats bp and lp.
    for (const char* key : {"lp", "bp", "hp"})
        if (l.count(key)) {
            filterMode = key[0];
            cutoff = Pair(l.at(key));
        }

    // One generator serves all repeats, so repeated noise bursts differ, while phases, filter and
    // gate start afresh each time.
    Noise noise(seed);
    for (int rep = 0; rep < static_cast<int>(repeatCount); ++rep) {
        const float start = at + rep * repeatEvery;
        const size_t s0 = static_cast<size_t>(start * SoundRate / 1000);
        const size_t n = static_cast<size_t>(len * SoundRate / 1000);
        float phase = 0, phase2 = 0, modPhase = 0, brown = 0, gate = 0;
        Svf filter;
        for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            const float tMs = i * 1000.0f / SoundRate;
            const float u = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
            // Attack rises linearly, decay falls to about 37 percent after its time, and release
            // reaches zero at the layer's end: with len 100 and release 4, the factor at 98 ms is
            // 0.5.
            float env = attack > 0 ? std::min(1.0f, tMs / attack) : 1.0f;
            if (decay > 0 && tMs > attack) env *= std::exp(-(tMs - attack) / decay);
            const float toEnd = len - tMs;
            if (release > 0 && toEnd < release) env *= std::max(0.0f, toEnd / release);
            if (amRate > 0) env *= 1 - amDepth * 0.5f * (1 - std::cos(2 * Pi * amRate * tMs / 1000));

            float freq = Sweep(f0, f1, u, expSweep);
            if (vibRate > 0) freq *= 1 + vibDepth * std::sin(2 * Pi * vibRate * tMs / 1000);
            float v = 0;
            if (kind == "tone") {
                float pm = 0;
                if (fmRatio > 0) {
                    modPhase += freq * fmRatio / SoundRate;
                    pm = (fmIndex + (fmIndexEnd - fmIndex) * u) * std::sin(2 * Pi * modPhase);
                }
                // Phase is summed sample by sample, so a changing frequency bends the pitch
                // without jumps in the wave.
                phase += freq / SoundRate;
                v = Wave(shape, phase + pm / (2 * Pi));
                if (detune != 0) {
                    // Detune is in cents, 1200 to the octave. Averaging the two voices keeps the
                    // level within that of one.
                    phase2 += freq * std::pow(2.0f, detune / 1200) / SoundRate;
                    v = 0.5f * (v + Wave(shape, phase2 + pm / (2 * Pi)));
                }
            } else if (kind == "noise") {
                const float w = noise.White();
                if (shape == "brown") {
                    brown = std::clamp(brown * 0.985f + w * 0.08f, -1.0f, 1.0f);
                    v = brown * 2.5f;
                } else {
                    v = w;
                }
                // White is uniform, so the gate opens about 50 * crackle times a second, and it
                // halves in roughly 99 samples.
                if (crackle > 0) {
                    // Sparse bursts: a gate that opens at random and dies away fast.
                    if (noise.White() > 1 - 2 * crackle / SoundRate * 50) gate = 1;
                    gate *= 0.993f;
                    v *= gate;
                }
            } else {
                Bad(l.at("where"), "unknown layer kind " + kind);
            }
            if (filterMode) v = filter.Run(v, Sweep(cutoff.first, cutoff.second, u, true), q, filterMode);
            out[s0 + i] += v * env * amp;
        }
    }
}

}  // namespace

std::vector<SoundRecipe> LoadSoundRecipes(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<SoundRecipe> recipes;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 2, ";;") == 0) continue;
        std::istringstream words(line.substr(first));
        std::string word;
        words >> word;
        const std::string where = path + ":" + std::to_string(lineNo);
        std::map<std::string, std::string> settings;
        std::vector<std::string> flags;
        std::string name;
        if (word == "sound") words >> name;
        for (std::string w; words >> w;) {
            const size_t eq = w.find('=');
            if (eq == std::string::npos) flags.push_back(w);
            else settings[w.substr(0, eq)] = w.substr(eq + 1);
        }
        try {
            // Bad throws a runtime_error, which passes the logic_error handler below; that one
            // catches only failed number parsing and a missing ms setting.
            if (word == "sound") {
                if (name.empty() || name.size() > 7) Bad(where, "sound names have 1 to 7 characters");
                SoundRecipe r;
                r.name = name;
                r.line = lineNo;
                r.lengthMs = std::stof(settings.at("ms"));
                r.peak = settings.count("peak") ? std::stof(settings["peak"]) : 0.7f;
                r.loop = std::find(flags.begin(), flags.end(), "loop") != flags.end();
                if (settings.count("echo")) std::tie(r.echoMs, r.echoFeedback) = Pair(settings["echo"]);
                recipes.push_back(std::move(r));
            } else if (word == "tone" || word == "noise") {
                if (recipes.empty()) Bad(where, "layer before any sound");
                settings["kind"] = word;
                settings["where"] = where;
                if (!flags.empty()) settings["wave"] = flags[0];
                recipes.back().layers.push_back(std::move(settings));
            } else {
                Bad(where, "unknown line " + word);
            }
        } catch (const std::logic_error&) {
            Bad(where, "malformed number or missing ms=");
        }
    }
    return recipes;
}

std::vector<float> RenderSound(const SoundRecipe& r) {
    const size_t n = static_cast<size_t>(r.lengthMs * SoundRate / 1000);
    // A loop is rendered one crossfade longer; the extra tail is folded over its start.
    const size_t fold = r.loop ? n / 4 : 0;
    std::vector<float> out(n + fold, 0.0f);
    uint32_t seed = 7;
    // The noise seed comes from the name and layer index, so a recipe renders the same each time,
    // but renaming a sound changes its noise.
    for (char c : r.name) seed = seed * 31 + static_cast<uint8_t>(c);
    for (size_t i = 0; i < r.layers.size(); ++i) {
        try {
            RenderLayer(r.layers[i], out, seed + static_cast<uint32_t>(i) * 977);
        } catch (const std::logic_error&) {
            Bad(r.layers[i].at("where"), "malformed layer setting");
        }
    }
    if (r.echoMs > 0) {
        const size_t d = static_cast<size_t>(r.echoMs * SoundRate / 1000);
        // The delayed sample already holds earlier echoes, so they repeat, each scaled by the
        // feedback once more.
        for (size_t i = d; i < out.size(); ++i) out[i] += out[i - d] * r.echoFeedback;
    }
    if (fold) {
        // At i = 0 the start becomes out[n], the sample that follows the last one kept, so the
        // loop wraps without a step. Layers that stop at n leave the tail silent, and the loop
        // then fades in from nothing.
        for (size_t i = 0; i < fold; ++i) {
            const float t = static_cast<float>(i) / fold;
            // Equal-power crossfade from the rendered tail into the start.
            out[i] = out[i] * std::sin(t * Pi / 2) + out[n + i] * std::cos(t * Pi / 2);
        }
        out.resize(n);
    }
    if (!fold) {
        // Echo tails and long layers are cut at the sound's end: fade the last 30 ms, no click.
        const size_t tail = std::min(out.size(), static_cast<size_t>(SoundRate * 30 / 1000));
        for (size_t i = 0; i < tail; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / tail;
    }
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Scaling to the recipe's peak makes layer amplitudes matter only relative to each other. A
    // silent buffer is left alone to avoid dividing by zero.
    if (peak > 0)
        for (float& v : out) v *= r.peak / peak;
    return out;
}

std::vector<uint8_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<uint8_t> pcm;
    pcm.reserve(samples.size() * 2);
    for (float v : samples) {
        // Low byte first: 0.7 becomes 22937, or 0x5999, stored as 99 59. Scaling by 32767 keeps
        // both signs in range.
        const int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        pcm.push_back(static_cast<uint8_t>(s & 0xFF));
        pcm.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return pcm;
}

}  // namespace builder
