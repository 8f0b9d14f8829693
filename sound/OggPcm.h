#pragma once
#include <cstdint>

struct OggVorbis_File;

// Reads decoded sound as vorbisfile's ov_read does for 16-bit signed
// little-endian PCM (the same bytes, counts and errors, at most `bytes`
// bytes of whole frames), turning the decoder's float samples into 16-bit
// ones with vector instructions instead of one sample at a time. Streams of
// more than one link, or of other than one or two channels, go through
// ov_read itself.
long ReadPcm16(OggVorbis_File* file, uint8_t* out, int bytes, int* section);
