// The vector conversion of decoded samples against vorbisfile's own ov_read
// on the same streams: the same bytes, counts and errors call by call.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <random>
#include <vector>

#include "sound/OggPcm.h"
#include "sound/Sound.h"
#include "tests/sound/SoundData.h"

namespace {
int Seek(void* stream, ogg_int64_t offset, int origin) { return OggMemorySeek(stream, offset, origin); }
const ov_callbacks kCallbacks = {OggMemoryRead, Seek, OggMemoryClose, OggMemoryTell};

// Reads both decoders side by side with request sizes that cut frames and
// blocks anywhere (too small for a frame, odd, larger than a block).
void ExpectSameReads(const std::vector<uint8_t>& ogg, const char* what) {
    ByteBuffer a{ByteBuffer::StepState}, b{ByteBuffer::StepState};
    testdata::Fill(a, ogg);
    testdata::Fill(b, ogg);
    OggVorbis_File reference, fast;
    ASSERT_EQ(ov_open_callbacks(&a, &reference, nullptr, 0, kCallbacks), 0) << what;
    ASSERT_EQ(ov_open_callbacks(&b, &fast, nullptr, 0, kCallbacks), 0) << what;
    const int sizes[] = {4096, 1000, 7, 3, 65536, 2, 1, 18, 4095};
    std::vector<uint8_t> expected(65536), got(65536);
    int calls = 0;
    for (;; ++calls) {
        const int size = sizes[calls % 9];
        int sectionA = -1, sectionB = -1;
        const long n = ov_read(&reference, reinterpret_cast<char*>(expected.data()), size, 0, 2, 1, &sectionA);
        const long m = ReadPcm16(&fast, got.data(), size, &sectionB);
        ASSERT_EQ(m, n) << what << " call " << calls << " size " << size;
        ASSERT_EQ(sectionB, sectionA) << what << " call " << calls;
        if (n > 0) {
            ASSERT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + n),
                      std::vector<uint8_t>(expected.begin(), expected.begin() + n))
                << what << " call " << calls;
        }
        if (n == 0 || calls > 100000) break;
    }
    EXPECT_GT(calls, 10) << what;
    ov_clear(&reference);
    ov_clear(&fast);
}
}  // namespace

TEST(OggPcm, SameBytesAsVorbisfileOnQuietLoudAndDamagedStreams) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-1.f, 1.f);
    // Loud noise clips at both ends; quiet noise lands on rounding ties.
    std::vector<float> loud(44100), quiet(44100);
    for (float& s : loud) s = 1.6f * noise(rng);
    for (float& s : quiet) s = noise(rng) / 4096.f;
    ExpectSameReads(testdata::SineOgg(1, 22050, 22050, 0.5), "mono sine");
    ExpectSameReads(testdata::SineOgg(2, 44100, 30000, 0.9), "stereo sine");
    ExpectSameReads(testdata::Ogg(2, 44100, 44100, [&](int f, int c) { return c ? loud[size_t(f)] : -loud[size_t(f)]; }),
                    "loud stereo noise");
    ExpectSameReads(testdata::Ogg(1, 44100, 44100, [&](int f, int) { return quiet[size_t(f)]; }), "quiet mono noise");

    // A hole in the stream: both report it at the same call.
    std::vector<uint8_t> holed = testdata::Ogg(2, 44100, 44100, [&](int f, int) { return loud[size_t(f)] / 2; });
    holed.erase(holed.begin() + long(holed.size() / 2), holed.begin() + long(holed.size() / 2 + 700));
    ExpectSameReads(holed, "stream with a hole");
}
