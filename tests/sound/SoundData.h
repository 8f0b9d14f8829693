#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "common/ByteBuffer.h"

// Sound data made in code for the tests: sine waves as WAVE files in the
// formats libsndfile writes, and as Ogg Vorbis.
namespace testdata {

// format: a libsndfile WAV subtype (SF_FORMAT_PCM_16, SF_FORMAT_MS_ADPCM, ...).
std::vector<uint8_t> SineWave(int subtype, int channels, int rate, int frames, double amplitude);
std::vector<uint8_t> SineOgg(int channels, int rate, int frames, double amplitude);
// Any signal as Ogg Vorbis: sample(frame, channel) in -1..1.
std::vector<uint8_t> Ogg(int channels, int rate, int frames, const std::function<float(int, int)>& sample);
// As the archive loaders leave a buffer: data, capacity = size, size 0.
void Fill(ByteBuffer& buffer, const std::vector<uint8_t>& bytes);

}  // namespace testdata
