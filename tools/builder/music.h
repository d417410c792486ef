// The music composer of the archive builder: renders a score of data/music/ (chords, sections,
// voices) into stereo samples with pads, bass, a bell arpeggio and a wandering lead, echoes and a
// small reverb, for the Ogg Vorbis tracks of the installation's music folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace builder {

struct Track {
    uint32_t rate = 22050;
    std::vector<float> interleaved;  // left, right, left, right ...
};

// Throws std::runtime_error naming the line of a bad score.
Track ComposeTrack(const std::string& scorePath);

}  // namespace builder
