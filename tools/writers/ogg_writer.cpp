/*
 * Encodes sound to Ogg Vorbis in memory when the build has the encoder library, and otherwise
 * returns empty results. OggVorbis writes three header packets, feeds the samples in pieces and
 * calls Drain after each to move finished packets into pages, which Append copies to the result.
 * OggTone makes sine samples and passes them to OggVorbis, so it too yields nothing without the
 * library.
 */
#include "writers/ogg_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#ifdef QUORVANE_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

namespace writers {

#ifdef QUORVANE_HAVE_VORBISENC

namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished packet of the encoder into pages.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // The null packet leaves the block to the bitrate manager, which hands packets back
        // through vorbis_bitrate_flushpacket.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) Append(out, page);
        }
    }
}

}  // namespace

bool OggEncoderAvailable() { return true; }

std::vector<uint8_t> OggVorbis(uint32_t rate, uint16_t channels, const std::vector<float>& interleaved, float quality) {
    std::vector<uint8_t> out;
    if (channels == 0) return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers out, so that the audio begins on a fresh page as Ogg Vorbis
    // requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) Append(out, page);

    // A last incomplete frame is dropped: 7 samples in 2 channels make 3 frames.
    const size_t frames = interleaved.size() / channels;
    constexpr size_t kPiece = 1024;
    for (size_t done = 0; done < frames; done += kPiece) {
        const size_t n = std::min(kPiece, frames - done);
        // libvorbis takes one array per channel; with 2 channels, frame 2 of channel 1 comes from
        // index 5.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (uint16_t c = 0; c < channels; ++c) buffer[c][i] = interleaved[(done + i) * channels + c];
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        Drain(dsp, block, stream, out);
    }
    // Zero samples mark the end of the stream. The encoder then gives up its remaining blocks, and
    // the flush writes the last, partly filled page.
    vorbis_analysis_wrote(&dsp, 0);
    Drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page)) Append(out, page);

    // The info is cleared last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

#else

bool OggEncoderAvailable() { return false; }

std::vector<uint8_t> OggVorbis(uint32_t, uint16_t, const std::vector<float>&, float) { return {}; }

#endif

std::vector<uint8_t> OggTone(uint32_t rate, uint16_t channels, uint32_t milliseconds, double hertz) {
    // Multiplied in 64 bits, since 48000 Hz for 100000 ms already gives 4.8 billion, past 32 bits.
    const size_t frames = static_cast<size_t>(static_cast<uint64_t>(rate) * milliseconds / 1000);
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate;
        const float v = static_cast<float>(0.4 * std::sin(phase));
        for (uint16_t c = 0; c < channels; ++c) samples[i * channels + c] = v;
    }
    return OggVorbis(rate, channels, samples);
}

}  // namespace writers
