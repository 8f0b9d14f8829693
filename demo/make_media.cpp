// Makes the demo game's music file and movie at build time, written into the
// folder named on the command line: theme.ogg, a four-second Ogg Vorbis
// melody that loops without a seam, and opening.ogv, a three-second Ogg
// Theora movie of moving colour bars with a quiet Vorbis chord.
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The encoder setup and both sample generators use this one rate, so a note's length in frames and
// the stream's own clock agree.
constexpr int kRate = 44100;

// One page of a logical stream and the time it ends at, for interleaving.
struct Page {
    // Header and body copied together: libogg's page pointers refer to the stream's own memory,
    // which later calls on that stream reuse.
    std::vector<unsigned char> bytes;
    double seconds = 0;
};

// Pages must arrive in stream order, because a page with a negative time takes over the time of
// the page before it. With nothing before it, the negative time stays and sorts ahead of the rest.
void TakePage(const ogg_page& page, double seconds, std::vector<Page>& into) {
    Page p;
    p.bytes.assign(page.header, page.header + page.header_len);
    p.bytes.insert(p.bytes.end(), page.body, page.body + page.body_len);
    // A page on which no packet ends has no time of its own.
    p.seconds = seconds < 0 && !into.empty() ? into.back().seconds : seconds;
    into.push_back(std::move(p));
}

void Append(std::vector<unsigned char>& out, const std::vector<Page>& pages) {
    for (const Page& p : pages) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
}

// A Vorbis stream: the header pages apart (the first alone, as the format
// asks), the data pages with their times.
class VorbisWriter {
public:
    // The order matters: dsp_ is built from info_ and keeps a pointer to it, and block_ is tied to
    // dsp_. The object must therefore stay where it was built; a copy would still point into the
    // old one. The serial must differ from that of any other stream in the same file.
    VorbisWriter(int serial, int channels, float quality) {
        vorbis_info_init(&info_);
        vorbis_encode_init_vbr(&info_, channels, kRate, quality);
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, serial);
        channels_ = channels;
    }
    // Takes things down in the reverse order of the constructor, since clearing dsp_ still reads
    // info_.
    ~VorbisWriter() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // Call once, before Encode: both feed the same stream_, and a decoder needs these three
    // packets before any audio.
    void Headers(std::vector<Page>& first, std::vector<Page>& rest) {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        ogg_page page;
        ogg_stream_packetin(&stream_, &id);
        while (ogg_stream_flush(&stream_, &page)) TakePage(page, 0, first);
        // These two packets may share pages, but the flush after them empties the stream, so the
        // first audio packet starts on a fresh page.
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        while (ogg_stream_flush(&stream_, &page)) TakePage(page, 0, rest);
    }
    // samples: interleaved, channels_ a frame, -1..1; then the stream ends.
    void Encode(const std::vector<float>& samples, std::vector<Page>& pages) {
        // Whole frames only; samples left over at the end that do not fill a frame are ignored.
        const long frames = long(samples.size()) / channels_;
        // Feeding in small pieces keeps the encoder's buffer small. The melody's 176400 frames
        // make 172 pieces of 1024 and a last one of 272.
        for (long at = 0; at < frames; at += 1024) {
            const long n = std::min<long>(1024, frames - at);
            // One array for each channel, not interleaved. It is asked for again each time because
            // the library may move its storage as it grows.
            float** buffer = vorbis_analysis_buffer(&dsp_, int(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels_; ++c) buffer[c][i] = samples[size_t((at + i) * channels_ + c)];
            vorbis_analysis_wrote(&dsp_, int(n));
            Drain(pages);
        }
        // A count of zero tells the encoder that the input is over, so it releases its last blocks
        // and marks the final packet as the end of the stream. Nothing can be encoded with this
        // object afterwards.
        vorbis_analysis_wrote(&dsp_, 0);
        Drain(pages);
    }

private:
    // Moves whatever is ready from blocks to packets to pages. A piece of input may yield no block
    // or several, hence the nested loops.
    void Drain(std::vector<Page>& pages) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // No packet is taken here, as the bitrate step below hands them out.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page))
                    TakePage(page, vorbis_granule_time(&dsp_, ogg_page_granulepos(&page)), pages);
            }
        }
        // Puts packets still waiting onto a page even if it is not full. Pages thus stay short and
        // their times close together, which lets the movie interleave sound finely with pictures.
        if (vorbis_analysis_blockout(&dsp_, &block_) == 0 && ogg_stream_flush(&stream_, &page))
            TakePage(page, vorbis_granule_time(&dsp_, ogg_page_granulepos(&page)), pages);
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    int channels_ = 2;
};

// The melody: sixteen notes of a pentatonic tune, each with a soft attack
// and a decay to silence, so the end meets the start cleanly.
std::vector<float> Melody() {
    const double notes[16] = {523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 440.00,
                              392.00, 440.00, 523.25, 587.33, 659.25, 587.33, 523.25, 392.00};
    // 11025 frames, so sixteen notes fill exactly four seconds.
    const int noteFrames = kRate / 4;
    std::vector<float> out(size_t(noteFrames) * 16 * 2);
    for (int n = 0; n < 16; ++n) {
        for (int i = 0; i < noteFrames; ++i) {
            const double t = double(i) / kRate;
            // Rises over the first 10 ms (441 frames), then falls with the square of the time
            // left: about a quarter at mid-note, nearly zero at the last frame. Each note restarts
            // its phase at zero volume, so the joins do not click.
            const double envelope = std::min(1.0, t / 0.01) * std::pow(1.0 - double(i) / noteFrames, 2.0);
            const double tone = std::sin(2 * kPi * notes[n] * t) + 0.3 * std::sin(2 * kPi * notes[n] * 1.5 * t);
            // The bass holds the first note of each group of four, an octave down: n = 6 picks
            // notes[4], 659.25, and plays 329.625 Hz.
            const double bass = 0.4 * std::sin(2 * kPi * notes[(n / 4) * 4] / 2 * t);
            // At most 0.35 * 1.3 + 0.25 * 0.4 = 0.555, so the sum cannot clip.
            const double v = 0.35 * envelope * tone + 0.25 * envelope * bass;
            const size_t at = (size_t(n) * noteFrames + size_t(i)) * 2;
            out[at] = float(v * 0.9);
            out[at + 1] = float(v);
        }
    }
    return out;
}

// A quiet major chord that fades in and out over the movie's length.
std::vector<float> Chord(double seconds) {
    const size_t frames = size_t(seconds * kRate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        // The smallest of three limits wins: full volume, the 0.3 s fade in and the 0.3 s fade
        // out. In a three-second chord, t = 2.85 gives one half.
        const double envelope = std::min({1.0, t / 0.3, (seconds - t) / 0.3});
        const double v =
            0.12 * envelope * (std::sin(2 * kPi * 261.63 * t) + std::sin(2 * kPi * 329.63 * t) + std::sin(2 * kPi * 392.0 * t));
        out[2 * i] = out[2 * i + 1] = float(v);
    }
    return out;
}

std::vector<unsigned char> MusicFile() {
    VorbisWriter vorbis(1, 2, 0.1f);
    std::vector<Page> first, rest, data;
    vorbis.Headers(first, rest);
    vorbis.Encode(Melody(), data);
    std::vector<unsigned char> out;
    Append(out, first);
    Append(out, rest);
    Append(out, data);
    return out;
}

// ---- the movie's pictures ----

constexpr int kWidth = 320, kHeight = 240, kFps = 15, kFrames = 45;

// Gives the narrow video range: white 255, 255, 255 becomes 235, 128, 128. Clamping comes before
// the cast so that rounding cannot wrap a byte.
void ToYCbCr(int r, int g, int b, uint8_t& y, uint8_t& cb, uint8_t& cr) {
    y = uint8_t(std::clamp(int(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b)), 16, 235));
    cb = uint8_t(std::clamp(int(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b)), 16, 240));
    cr = uint8_t(std::clamp(int(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b)), 16, 240));
}

// Frame f: eight colour bars sliding left, and a white block crossing the
// middle, so that a still picture tells how far the movie has run.
void Frame(int f, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
    static const int bars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                   {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {60, 60, 60}};
    const int shift = f * 4;
    // Multiplies before dividing to keep integer precision: 20 at frame 0, 140 at frame 22, 260 at
    // frame 44, where the block's right edge is at 300.
    const int blockX = 20 + (kWidth - 80) * f / (kFrames - 1);
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < kWidth; ++col) {
            const int* c = bars[((col + shift) / 40) % 8];
            int r = c[0], g = c[1], b = c[2];
            if (col >= blockX && col < blockX + 40 && row >= 100 && row < 140) r = g = b = 255;
            uint8_t Y, Cb, Cr;
            ToYCbCr(r, g, b, Y, Cb, Cr);
            y[size_t(row) * kWidth + size_t(col)] = Y;
            // Chroma has half the size both ways and takes the top left pixel of each 2 x 2 group,
            // without averaging.
            if (row % 2 == 0 && col % 2 == 0) {
                const size_t at = size_t(row / 2) * (kWidth / 2) + size_t(col / 2);
                cb[at] = Cb;
                cr[at] = Cr;
            }
        }
    }
}

// Appends to out only once everything is encoded, so a false result leaves it untouched.
bool MovieFile(std::vector<unsigned char>& out) {
    th_info info;
    th_info_init(&info);
    // Theora needs encoded frame sizes that are multiples of 16, as 320 and 240 are; the picture
    // then fills the frame without cropping.
    info.frame_width = kWidth;
    info.frame_height = kHeight;
    info.pic_width = kWidth;
    info.pic_height = kHeight;
    info.fps_numerator = kFps;
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // Zero leaves the rate open, so the quality below governs.
    info.target_bitrate = 0;
    info.quality = 24;
    info.keyframe_granule_shift = 5;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) return false;

    ogg_stream_state video;
    ogg_stream_init(&video, 2);
    th_comment comment;
    th_comment_init(&comment);
    std::vector<Page> videoFirst, videoRest, videoData;
    ogg_packet packet;
    ogg_page page;
    bool firstPacket = true;
    // The first header packet gets a page to itself; the others gather in the stream until the
    // flush after the loop.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&video, &packet);
        if (firstPacket)
            while (ogg_stream_flush(&video, &page)) TakePage(page, 0, videoFirst);
        firstPacket = false;
    }
    while (ogg_stream_flush(&video, &page)) TakePage(page, 0, videoRest);
    th_comment_clear(&comment);

    std::vector<uint8_t> y(size_t(kWidth) * kHeight), cb(size_t(kWidth / 2) * (kHeight / 2)), cr(cb.size());
    // The planes point into the vectors, so Frame must write in place; resizing a vector would
    // leave its pointer stale.
    th_ycbcr_buffer planes;
    planes[0] = {kWidth, kHeight, kWidth, y.data()};
    planes[1] = {kWidth / 2, kHeight / 2, kWidth / 2, cb.data()};
    planes[2] = {kWidth / 2, kHeight / 2, kWidth / 2, cr.data()};
    for (int f = 0; f < kFrames; ++f) {
        Frame(f, y, cb, cr);
        if (th_encode_ycbcr_in(encoder, planes) != 0) return false;
        while (th_encode_packetout(encoder, f == kFrames - 1, &packet) > 0) {
            ogg_stream_packetin(&video, &packet);
            while (ogg_stream_pageout(&video, &page))
                TakePage(page, th_granule_time(encoder, ogg_page_granulepos(&page)), videoData);
        }
    }
    // Must come before the encoder is freed, as page times are worked out through it.
    while (ogg_stream_flush(&video, &page))
        TakePage(page, th_granule_time(encoder, ogg_page_granulepos(&page)), videoData);
    ogg_stream_clear(&video);
    th_encode_free(encoder);

    VorbisWriter vorbis(3, 2, 0.0f);
    std::vector<Page> audioFirst, audioRest, audioData;
    vorbis.Headers(audioFirst, audioRest);
    vorbis.Encode(Chord(double(kFrames) / kFps), audioData);

    // The beginning pages of both streams, then every other header, then
    // the data pages in the order of their times.
    Append(out, videoFirst);
    Append(out, audioFirst);
    Append(out, videoRest);
    Append(out, audioRest);
    std::vector<Page> data;
    // Merging relies on each list already being in time order; at equal times the video page goes
    // first.
    std::merge(videoData.begin(), videoData.end(), audioData.begin(), audioData.end(), std::back_inserter(data),
               [](const Page& a, const Page& b) { return a.seconds < b.seconds; });
    Append(out, data);
    return true;
}

bool Save(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes the file even after a short write, and counts a failed close as failure, since
    // buffered bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<unsigned char> movie;
    // Runs left to right and stops at the first failure, so theme.ogg may remain when the movie
    // fails. The folder must already exist.
    if (!Save(folder + "/theme.ogg", MusicFile()) || !MovieFile(movie) || !Save(folder + "/opening.ogv", movie)) {
        std::fprintf(stderr, "%s: cannot write the music file and the movie into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
