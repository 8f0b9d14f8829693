#include "sound/OggPcm.h"

#include <vorbis/vorbisfile.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One sample as vorbisfile makes it: scaled, rounded to the nearest (ties
// to even, the processor's default), then clipped to 16 bits.
inline int16_t ToPcm16(float sample) {
#if defined(__SSE2__)
    int value = _mm_cvtss_si32(_mm_set_ss(sample * 32768.f));
#else
    int value = int(__builtin_rintf(sample * 32768.f));
#endif
    return int16_t(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

// The channels' samples interleaved into out. The vector conversion rounds
// the same way, and its saturating pack clips as the scalar form does
// (a value out of the 32-bit range converts to INT32_MIN in both).
void Interleave(float** pcm, int channels, long frames, int16_t* out) {
    long f = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(32768.f);
    auto convert8 = [&scale](const float* src) {
        __m128i a = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(src), scale));
        __m128i b = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(src + 4), scale));
        return _mm_packs_epi32(a, b);
    };
    if (channels == 1) {
        for (; f + 8 <= frames; f += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + f), convert8(pcm[0] + f));
    } else {
        for (; f + 8 <= frames; f += 8) {
            __m128i left = convert8(pcm[0] + f), right = convert8(pcm[1] + f);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * f), _mm_unpacklo_epi16(left, right));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * f + 8), _mm_unpackhi_epi16(left, right));
        }
    }
#endif
    for (; f < frames; ++f)
        for (int c = 0; c < channels; ++c) out[f * channels + c] = ToPcm16(pcm[c][f]);
}

}  // namespace

long ReadPcm16(OggVorbis_File* file, uint8_t* out, int bytes, int* section) {
    vorbis_info* info = ov_info(file, -1);
    if (!info || ov_streams(file) != 1 || info->channels < 1 || info->channels > 2)
        return ov_read(file, reinterpret_cast<char*>(out), bytes, 0, 2, 1, section);
    const int channels = info->channels;
    const int frames = bytes / (2 * channels);
    if (frames <= 0) return ov_read(file, reinterpret_cast<char*>(out), bytes, 0, 2, 1, section);  // its error
    float** pcm = nullptr;
    const long got = ov_read_float(file, &pcm, frames, section);
    if (got <= 0) return got;
    Interleave(pcm, channels, got, reinterpret_cast<int16_t*>(out));
    return got * 2 * channels;
}
