#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// A voice ('j') or sound-effect ('k') entry from a WAVE or Ogg Vorbis file
// (Ogg is stored scrambled); throws PackError when it is neither.
std::vector<uint8_t> OneShotSoundEntry(const std::vector<uint8_t>& source, const std::string& where);

// A streamed-music entry ('u'): the loop header and the Ogg data, scrambled
// unless plain is asked for; throws PackError when the source is not Ogg.
struct StreamSettings {
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    int32_t bufferFrames = 0;
    bool scramble = true;
};
std::vector<uint8_t> StreamMusicEntry(const std::vector<uint8_t>& ogg, const StreamSettings& settings,
                                      const std::string& where);

// A music ('h') or movie ('i') file-name entry from Shift-JIS text.
std::vector<uint8_t> FileNameEntry(const std::string& name, const std::string& where);

}  // namespace pack
