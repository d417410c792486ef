// The archive builder: packs data/ into the game's archives, composes the music, lists an
// archive's directory and paints previews. The build runs it (tools/archives.cmake).
#include <cstdio>
#include <exception>
#include <string>

#include "builder/archive_build.h"
#include "builder/archive_list.h"
#include "builder/music.h"
#include "writers/byte_buffer.h"
#include "writers/ogg_writer.h"

namespace {

// Status 2 marks a wrong command line, while 1 means that the work itself failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: archive_builder --archive <manifest.items> <data folder> <out.ga>\n"
                 "       archive_builder --music <score.txt> <out.ogg>\n"
                 "       archive_builder --list <archive.ga>\n"
                 "       archive_builder --preview <data folder> <out folder>\n");
    return 2;
}

// The encoder is checked before composing, so a build without one fails at once instead of after
// rendering the whole track.
int Music(const std::string& score, const std::string& out) {
    if (!writers::OggEncoderAvailable()) {
        std::fprintf(stderr, "archive_builder: this build has no Ogg Vorbis encoder\n");
        return 1;
    }
    const builder::Track track = builder::ComposeTrack(score);
    const std::vector<uint8_t> ogg = writers::OggVorbis(track.rate, 2, track.interleaved, 0.0f);
    // An empty result means that encoding failed; testing it first keeps an empty file from being
    // written.
    if (ogg.empty() || !writers::WriteFileAtomic(out, ogg)) {
        std::fprintf(stderr, "archive_builder: cannot encode or write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Each mode needs its exact argument count, with the program's name included: "--archive" and
// three paths make 5. Everything that matches no mode, including a known mode with a wrong count,
// falls through to Usage. Exceptions from the modes become one line on stderr and status 1.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "--archive" && argc == 5) {
            builder::BuildArchive(argv[2], argv[3], argv[4]);
            return 0;
        }
        if (mode == "--music" && argc == 4) return Music(argv[2], argv[3]);
        if (mode == "--list" && argc == 3) return builder::ListArchive(argv[2], stdout);
        if (mode == "--preview" && argc == 4) {
            builder::WritePreviews(argv[2], argv[3]);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "archive_builder: %s\n", e.what());
        return 1;
    }
    return Usage();
}
