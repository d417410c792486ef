/*
 * Composes a piece of music from a text score and renders it to stereo samples. ReadScore yields
 * chords and sections; ComposeTrack walks the bars and hands notes to the Mixer, whose voices are
 * small oscillator functions run by the shared Render. Render adds each note to the dry buffers
 * and, scaled, to the send buffers. Finish must follow the last note, since it turns the sends
 * into echo and reverb; FadeOut and Result come after it so that the tails are faded and levelled
 * too.
 */
#include "builder/music.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;

struct Section {
    std::string name;
    int bars = 0;
    bool pad = false, bass = false, arp = false, lead = false, fade = false;
};

struct Score {
    float tempo = 72;
    uint32_t seed = 1;
    uint32_t rate = 22050;
    std::vector<std::vector<int>> chords;  // MIDI note numbers
    std::vector<Section> sections;
};

// Counts semitones with C4 as 60, so A4 is 69 and Bb3 is 12 * 4 + 10 = 58. An accidental may cross
// the octave: Cb4 gives 59. A missing octave makes stoi throw, which ReadScore reports with the
// line.
int NoteNumber(const std::string& name, const std::string& where) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::runtime_error(where + ": bad note " + name);
    int n = steps[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    const int octave = std::stoi(name.substr(i));
    return 12 * (octave + 1) + n;
}

// Note 69 is 440 Hz and every 12 steps double it, so 57 gives 220 Hz.
float Hz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

Score ReadScore(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    Score s;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = path + ":" + std::to_string(lineNo);
        if (line.empty() || line.rfind(";;", 0) == 0) continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        try {
            if (key == "tempo") words >> s.tempo;
            else if (key == "seed") words >> s.seed;
            else if (key == "rate") words >> s.rate;
            else if (key == "chord") {
                std::vector<int> notes;
                for (std::string n; words >> n;) notes.push_back(NoteNumber(n, where));
                if (notes.empty()) throw std::runtime_error(where + ": empty chord");
                s.chords.push_back(notes);
            } else if (key == "section") {
                Section sec;
                words >> sec.name;
                for (std::string w; words >> w;) {
                    if (w.rfind("bars=", 0) == 0) sec.bars = std::stoi(w.substr(5));
                    else if (w.rfind("voices=", 0) == 0) {
                        // Voices are found by substring, so any separator between their names will
                        // do.
                        const std::string v = w.substr(7);
                        sec.pad = v.find("pad") != std::string::npos;
                        sec.bass = v.find("bass") != std::string::npos;
                        sec.arp = v.find("arp") != std::string::npos;
                        sec.lead = v.find("lead") != std::string::npos;
                    } else if (w == "fade") sec.fade = true;
                    else throw std::runtime_error(where + ": unknown section setting " + w);
                }
                if (sec.bars <= 0) throw std::runtime_error(where + ": section without bars");
                s.sections.push_back(sec);
            } else {
                throw std::runtime_error(where + ": unknown line " + key);
            }
        } catch (const std::logic_error&) {
            // stoi's exceptions are logic errors and carry no position, so they are replaced here.
            // The runtime errors thrown above pass through with their own messages.
            throw std::runtime_error(where + ": malformed number");
        }
    }
    // The lower limits also protect later arithmetic: tempo is a divisor, and at rate 8000 the
    // shortest reverb delay is still 441 * 8000 / 44100 = 80 samples, never an empty buffer.
    if (s.chords.empty() || s.sections.empty() || s.tempo < 20 || s.rate < 8000)
        throw std::runtime_error(path + ": a score needs tempo, chords and sections");
    return s;
}

class Rng {
public:
    // Zero would stay zero for ever under the xor steps.
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // n must be above 0, as the modulo has no guard.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    float Unit() { return (Next() >> 8) / 16777216.0f; }

private:
    uint32_t s_;
};

// A note of one voice, mixed into the stereo buffer when rendered.
struct Note {
    // Length runs to the start of the release, which sounds after it. Pan goes from -1, left, to
    // 1, right.
    double start = 0, length = 0;  // seconds
    float pitch = 60, velocity = 0.5f, pan = 0;
};

// One-pole low-pass filter.
struct OnePole {
    // z carries the filter's memory between samples. A smaller a follows the input more slowly and
    // sounds darker.
    float z = 0;
    float Run(float x, float a) { return z += a * (x - z); }
};

class Mixer {
public:
    // Adds 4 seconds beyond the requested length as room for tails. The other buffers take their
    // size from left_, so it must stay declared before them.
    Mixer(uint32_t rate, double seconds)
        : rate_(rate),
          left_(static_cast<size_t>(seconds * rate) + rate * 4, 0.0f),
          right_(left_.size(), 0.0f),
          sendL_(left_.size(), 0.0f),
          sendR_(left_.size(), 0.0f) {}

    // Slow-breathing pad: two detuned saws per note through a soft low-pass.
    void Pad(const Note& n) {
        Render(n, 1.6, 2.2, 0.5f, [&](double t, float f, float& ph1, float& ph2, OnePole& lp) {
            ph1 += f / rate_;
            // The slight detuning makes the saws beat: at 220 Hz the second runs about 1 Hz
            // faster.
            ph2 += f * 1.0046f / rate_;
            const float saw = (ph1 - std::floor(ph1)) * 2 - 1 + (ph2 - std::floor(ph2)) * 2 - 1;
            // The filter opens and closes between 0.02 and 0.08 over about 14 seconds, counted
            // from the note's own start.
            const float cutoff = 0.05f + 0.03f * std::sin(2 * Pi * 0.07f * static_cast<float>(t));
            return lp.Run(saw * 0.5f, cutoff);
        });
    }

    void Bass(const Note& n) {
        Render(n, 0.02, 0.5, 0.15f, [&](double, float f, float& ph1, float& ph2, OnePole& lp) {
            ph1 += f / rate_;
            ph2 += f * 2 / rate_;
            const float s = std::sin(2 * Pi * ph1) + 0.25f * std::sin(2 * Pi * ph2);
            return lp.Run(s, 0.2f);
        });
    }

    // FM bell: a struck tone whose brightness dies away.
    void Bell(const Note& n) {
        Render(n, 0.004, 0.3, 0.6f, [&](double t, float f, float& ph1, float& ph2, OnePole&) {
            ph1 += f / rate_;
            ph2 += f * 3.5f / rate_;
            // The modulation fades faster than the volume, so the bell loses its bright overtones
            // first and ends close to a plain sine.
            const float index = 1.6f * std::exp(-static_cast<float>(t) * 3.5f);
            return std::sin(2 * Pi * ph1 + index * std::sin(2 * Pi * ph2)) * std::exp(-static_cast<float>(t) * 2.2f);
        });
    }

    // Soft lead: a triangle-like tone with a slow vibrato.
    void Lead(const Note& n) {
        Render(n, 0.08, 0.6, 0.45f, [&](double t, float f, float& ph1, float& ph2, OnePole& lp) {
            // The vibrato fades in over the first two thirds of a second, so a note begins steady.
            const float vib = 1 + 0.004f * std::sin(2 * Pi * 5.2f * static_cast<float>(t)) *
                                      std::min(1.0f, static_cast<float>(t) * 1.5f);
            ph1 += f * vib / rate_;
            ph2 += f * vib * 2.003f / rate_;
            const float p = ph1 - std::floor(ph1);
            // Folds the phase into a triangle: p = 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
            const float tri = 1 - 4 * std::fabs(p - 0.5f);
            return lp.Run(tri + 0.15f * std::sin(2 * Pi * ph2), 0.3f);
        });
    }

    // Echoes (a dotted-eighth ping-pong) and a small Schroeder reverb over the sends.
    void Finish(float beatSeconds) {
        const size_t n = left_.size();
        const size_t d = static_cast<size_t>(beatSeconds * 0.75 * rate_);
        for (size_t i = d; i < n; ++i) {
            // Each side takes the other's signal from d samples earlier. Working forwards in place
            // lets echoes echo again, at 0.45, then about 0.2, changing sides each time. At tempo
            // 72 the delay is 0.625 seconds.
            sendL_[i] += sendR_[i - d] * 0.45f;
            sendR_[i] += sendL_[i - d] * 0.45f;
        }
        std::vector<float> wetL(n, 0.0f), wetR(n, 0.0f);
        Reverb(sendL_, wetL, 0);
        Reverb(sendR_, wetR, 23);
        for (size_t i = 0; i < n; ++i) {
            left_[i] += sendL_[i] * 0.5f + wetL[i] * 0.35f;
            right_[i] += sendR_[i] * 0.5f + wetR[i] * 0.35f;
        }
    }

    void FadeOut(double from, double to) {
        for (size_t i = static_cast<size_t>(from * rate_); i < left_.size(); ++i) {
            const double t = i / static_cast<double>(rate_);
            // The squared cosine falls smoothly from 1 to 0 and is 0.5 halfway; everything from
            // `to` on is silenced.
            const float k = t >= to ? 0.0f : static_cast<float>(std::cos((t - from) / (to - from) * Pi / 2));
            left_[i] *= k * k;
            right_[i] *= k * k;
        }
    }

    Track Result(double seconds) {
        const size_t n = std::min(left_.size(), static_cast<size_t>(seconds * rate_));
        float peak = 0;
        for (size_t i = 0; i < n; ++i) peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
        // Scales by the loudest sample of the kept part, so the level does not depend on how many
        // voices play. Silence keeps gain 1 instead of dividing by zero. After the soft clip
        // below, the peak of 0.8 comes out near 0.88.
        const float gain = peak > 0 ? 0.8f / peak : 1.0f;
        Track t;
        t.rate = rate_;
        t.interleaved.resize(n * 2);
        for (size_t i = 0; i < n; ++i) {
            // A gentle soft clip keeps the loudest moments round.
            t.interleaved[2 * i] = std::tanh(left_[i] * gain * 1.1f) / std::tanh(1.1f);
            t.interleaved[2 * i + 1] = std::tanh(right_[i] * gain * 1.1f) / std::tanh(1.1f);
        }
        return t;
    }

private:
    // Runs one voice sample by sample and mixes it in. The voice gets the time since the note's
    // start and its frequency, with two phases and a filter that begin at zero for each note, so
    // notes do not disturb each other. `send` sets how much also goes to the echo and reverb
    // buffers.
    template <typename Voice>
    void Render(const Note& n, double attack, double release, float send, Voice voice) {
        const size_t s0 = static_cast<size_t>(n.start * rate_);
        const size_t count = static_cast<size_t>((n.length + release) * rate_);
        const float f = Hz(n.pitch);
        // Equal-power panning: the squares of both gains add up to 1, so loudness holds across the
        // field. Pan 0 gives about 0.707 on each side.
        const float gl = std::cos((n.pan + 1) * Pi / 4), gr = std::sin((n.pan + 1) * Pi / 4);
        float ph1 = 0, ph2 = 0;
        OnePole lp;
        for (size_t i = 0; i < count && s0 + i < left_.size(); ++i) {
            const double t = i / static_cast<double>(rate_);
            double env = std::min(1.0, t / attack);
            // The release multiplies the attack ramp instead of replacing it, so a note shorter
            // than its attack fades from the level it has reached without a jump.
            if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / release);
            const float v = voice(t, f, ph1, ph2, lp) * static_cast<float>(env) * n.velocity;
            left_[s0 + i] += v * gl;
            right_[s0 + i] += v * gr;
            sendL_[s0 + i] += v * gl * send;
            sendR_[s0 + i] += v * gr * send;
        }
    }

    // Parallel combs add their delayed signal to `out`, which must start at zero; the allpasses
    // then smear the sum in place, one after the other. `spread` lengthens the delays of one
    // channel so that left and right differ.
    void Reverb(const std::vector<float>& in, std::vector<float>& out, int spread) {
        const int combs[] = {1116, 1188, 1277, 1356};
        const int allpasses[] = {556, 441};
        // The delays are sample counts for 44100 Hz; at rate 22050 they are halved, 1116 becoming
        // 558, to last the same time.
        const float scale = rate_ / 44100.0f;
        for (int c : combs) {
            const size_t d = static_cast<size_t>((c + spread) * scale);
            std::vector<float> buf(d, 0.0f);
            float damp = 0;
            for (size_t i = 0, k = 0; i < in.size(); ++i, k = (k + 1) % d) {
                const float y = buf[k];
                // The feedback passes through a low-pass, so high tones die away sooner; the
                // factor 0.8 makes each round quieter than the last.
                damp = y * 0.6f + damp * 0.4f;
                buf[k] = in[i] * 0.25f + damp * 0.8f;
                out[i] += y;
            }
        }
        for (int a : allpasses) {
            const size_t d = static_cast<size_t>((a + spread) * scale);
            std::vector<float> buf(d, 0.0f);
            for (size_t i = 0, k = 0; i < out.size(); ++i, k = (k + 1) % d) {
                const float b = buf[k];
                const float x = out[i];
                buf[k] = x + b * 0.5f;
                out[i] = b - x;
            }
        }
    }

    uint32_t rate_;
    std::vector<float> left_, right_, sendL_, sendR_;
};

}  // namespace

Track ComposeTrack(const std::string& scorePath) {
    const Score s = ReadScore(scorePath);
    const double beat = 60.0 / s.tempo, bar = beat * 4;
    int totalBars = 0;
    for (const Section& sec : s.sections) totalBars += sec.bars;
    const double seconds = totalBars * bar;
    Mixer mix(s.rate, seconds + 6);
    // All random choices come from this one sequence, so a score gives the same tune each time.
    // Adding, removing or reordering a draw changes everything after it.
    Rng rng(s.seed);

    // The lead walks the notes of the current chord and its neighbours, in phrases of a bar.
    int leadNote = s.chords[0].back() + 12;
    int barIndex = 0;
    double fadeFrom = -1;
    for (const Section& sec : s.sections) {
        // The fade runs from this section to the end of the track, not just to the end of the
        // section; if several are marked, the last one counts.
        if (sec.fade) fadeFrom = barIndex * bar;
        for (int b = 0; b < sec.bars; ++b, ++barIndex) {
            // Each chord lasts two bars, and barIndex runs on across sections, so the progression
            // does not restart with a new one.
            const std::vector<int>& chord = s.chords[(barIndex / 2) % s.chords.size()];
            const double t0 = barIndex * bar;
            const bool chordStart = barIndex % 2 == 0;
            if (sec.pad && chordStart)
                for (size_t i = 0; i < chord.size(); ++i)
                    mix.Pad({t0, bar * 2 - 0.2, static_cast<float>(chord[i]), 0.09f,
                             -0.6f + 1.2f * i / (chord.size() - 1)});
            if (sec.bass) {
                // The chord's first note, an octave down, is the root. The second note, on beat
                // four, rises a fifth in odd bars to lead on.
                const float root = static_cast<float>(chord[0] - 12);
                mix.Bass({t0, beat * 2.6, root, 0.32f, 0});
                mix.Bass({t0 + beat * 3, beat * 0.9, root + (barIndex % 2 ? 7.0f : 0.0f), 0.22f, 0});
            }
            if (sec.arp) {
                // Eight eighth notes a bar on the chord's upper notes, one of three patterns.
                static const int patterns[3][8] = {
                    {0, 2, 1, 3, 2, 4, 3, 1}, {0, 1, 2, 3, 4, 3, 2, 1}, {2, 0, 3, 1, 4, 2, 3, 0}};
                const int* p = patterns[rng.Below(3)];
                for (int k = 0; k < 8; ++k) {
                    if (rng.Unit() < 0.12f) continue;  // a rest now and then keeps it breathing
                    const int note = chord[1 + p[k] % (chord.size() - 1)] + 12;
                    mix.Bell({t0 + k * beat / 2, beat * 0.4, static_cast<float>(note), 0.11f + 0.04f * (k % 4 == 0),
                              k % 2 ? 0.45f : -0.45f});
                }
            }
            // The draw happens only in sections with a lead, so switching that voice on also
            // shifts the later random choices.
            if (sec.lead && rng.Unit() < 0.75f) {
                // A phrase: two to four notes, ending long on a chord tone.
                const int count = 2 + rng.Below(3);
                double t = t0 + beat * (rng.Below(2) ? 0.0 : 0.5);
                for (int k = 0; k < count; ++k) {
                    std::vector<int> choices;
                    for (int c : chord)
                        for (int o = 0; o <= 2; ++o) {
                            const int cand = c + 12 * o;
                            // Stays within five semitones of the previous note, so the melody
                            // moves in small steps, and inside 62..84. With no candidate the
                            // previous note is repeated.
                            if (std::abs(cand - leadNote) <= 5 && cand >= 62 && cand <= 84) choices.push_back(cand);
                        }
                    if (!choices.empty()) leadNote = choices[rng.Below(static_cast<int>(choices.size()))];
                    // The last note is held slightly into the next bar. Even after the latest
                    // start, three full beats past the half-beat offset, it gets 4.6 - 3.5 = 1.1
                    // beats.
                    const double len = k == count - 1 ? (t0 + bar * 1.15 - t) : beat * (rng.Below(2) ? 1.0 : 0.5);
                    if (len <= 0.05) break;
                    mix.Lead({t, len, static_cast<float>(leadNote), 0.16f, 0.1f});
                    t += len;
                }
            }
        }
    }
    mix.Finish(static_cast<float>(beat));
    // The fade reaches silence 3 seconds after the last bar, and the result keeps 4, so a faded
    // track ends with a second of silence.
    if (fadeFrom >= 0) mix.FadeOut(fadeFrom, seconds + 3);
    return mix.Result(seconds + 4);
}

}  // namespace builder
