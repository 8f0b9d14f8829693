/*
 * Makes test sounds in memory, with no file on disk. The WAVE path hands libsndfile callbacks over
 * a growing byte vector, so the library writes its file there; the Ogg path feeds a signal through
 * libvorbis in blocks and gathers the pages that libogg forms. Both sine makers take their values
 * from the same 440 Hz formula. An encoder that cannot be set up gives an empty vector, so callers
 * have to check for that. Finished bytes can then be copied into the buffer the sound code loads
 * from.
 */
#include "tests/sound/SoundData.h"

#include <sndfile.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>

namespace testdata {

namespace {

constexpr double kPi = 3.14159265358979323846;

float Sample(int frame, int rate, double amplitude) {
    return float(amplitude * std::sin(2 * kPi * 440.0 * frame / rate));
}

struct GrowingFile {
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
};
sf_count_t Length(void* u) { return sf_count_t(static_cast<GrowingFile*>(u)->bytes.size()); }
// A whence other than SEEK_SET and SEEK_CUR counts from the end. The position is not held to the
// file: past the end, a read gets 0 bytes and a write fills the gap with zeros.
sf_count_t Seek(sf_count_t offset, int whence, void* u) {
    auto* f = static_cast<GrowingFile*>(u);
    f->position = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->position + offset : Length(u) + offset;
    return f->position;
}
sf_count_t Read(void* out, sf_count_t n, void* u) {
    auto* f = static_cast<GrowingFile*>(u);
    sf_count_t got = std::max<sf_count_t>(0, std::min<sf_count_t>(n, Length(u) - f->position));
    std::memcpy(out, f->bytes.data() + f->position, size_t(got));
    f->position += got;
    return got;
}
// Grows the file but never shortens it: 44 header bytes written again at position 0 of a 4044-byte
// file leave it 4044 bytes long.
sf_count_t Write(const void* in, sf_count_t n, void* u) {
    auto* f = static_cast<GrowingFile*>(u);
    if (size_t(f->position + n) > f->bytes.size()) f->bytes.resize(size_t(f->position + n));
    std::memcpy(f->bytes.data() + f->position, in, size_t(n));
    f->position += n;
    return n;
}
sf_count_t Tell(void* u) { return static_cast<GrowingFile*>(u)->position; }

}  // namespace

std::vector<uint8_t> SineWave(int subtype, int channels, int rate, int frames, double amplitude) {
    GrowingFile file;
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | subtype;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf) return {};
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) samples[size_t(f * channels + c)] = Sample(f, rate, amplitude);
    sf_writef_float(sf, samples.data(), frames);
    // Closing writes the last block and the final header sizes through the callbacks, so the bytes
    // are complete only after this.
    sf_close(sf);
    return file.bytes;
}

std::vector<uint8_t> SineOgg(int channels, int rate, int frames, double amplitude) {
    return Ogg(channels, rate, frames, [rate, amplitude](int frame, int) { return Sample(frame, rate, amplitude); });
}

std::vector<uint8_t> Ogg(int channels, int rate, int frames, const std::function<float(int, int)>& sample) {
    std::vector<uint8_t> out;
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return {};
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing, instead of waiting for full pages, puts the headers on pages of their own, so the
    // audio starts on a fresh page as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) append(page);

    int written = 0;
    bool ended = false;
    while (!ended) {
        // 10000 frames go in as 4096, 4096 and 1808; the next turn finds 0 left and tells the
        // encoder that the signal has ended.
        int n = std::min(4096, frames - written);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int f = 0; f < n; ++f)
                for (int c = 0; c < channels; ++c) buffer[c][f] = sample(written + f, c);
            vorbis_analysis_wrote(&vd, n);
            written += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // The page with the end-of-stream mark ends the outer loop; it can come only after
                // the 0-frame write.
                while (ogg_stream_pageout(&os, &page)) {
                    append(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void Fill(ByteBuffer& buffer, const std::vector<uint8_t>& bytes) {
    buffer.Free();
    buffer.Allocate(int32_t(bytes.size()));
    // An empty vector may have a null data pointer, which memcpy must not get even for 0 bytes.
    if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
    buffer.set_size(0);
}

}  // namespace testdata
