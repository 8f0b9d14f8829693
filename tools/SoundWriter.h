#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Entries of the sound archive as the game-data writer stores them.
namespace SoundWriter {

// A voice or sound-effect entry from a WAVE or Ogg Vorbis source file. WAVE
// data is stored as it is (its header must be one the engine converts);
// Ogg is stored scrambled with the build's key, since the engine does not
// play plain Ogg one-shots. Empty, with error set, when the source is neither.
std::vector<uint8_t> OneShotEntry(const std::vector<uint8_t>& source, std::string& error);

// A streamed-music entry: the 12-byte loop header, then the Ogg data,
// scrambled when asked.
std::vector<uint8_t> StreamEntry(const std::vector<uint8_t>& ogg, int32_t loopStart, int32_t loopEnd,
                                 int32_t bufferFrames, bool scramble, std::string& error);

// A music or movie file-name entry: the name and its terminating zero byte.
std::vector<uint8_t> NameEntry(const std::string& name);

}  // namespace SoundWriter
