/*
 * Turns sound sources and file names into archive entries by passing the bytes to SoundWriter. For
 * the two sound functions SoundWriter signals failure with an empty result and an error text; they
 * turn that into a PackError that begins with where, so a caller gets either a non-empty sound
 * entry or an exception.
 */
#include "tools/packlib/SoundEntries.h"

#include "tools/SoundWriter.h"
#include "tools/packlib/PackError.h"

namespace pack {

std::vector<uint8_t> OneShotSoundEntry(const std::vector<uint8_t>& source, const std::string& where) {
    std::string error;
    std::vector<uint8_t> entry = SoundWriter::OneShotEntry(source, error);
    // The result can be empty while error is empty too, so the message needs a text of its own.
    if (entry.empty()) throw PackError(where + ": " + (error.empty() ? "the sound file is empty" : error));
    return entry;
}

std::vector<uint8_t> StreamMusicEntry(const std::vector<uint8_t>& ogg, const StreamSettings& settings,
                                      const std::string& where) {
    std::string error;
    std::vector<uint8_t> entry = SoundWriter::StreamEntry(ogg, settings.loopStart, settings.loopEnd,
                                                          settings.bufferFrames, settings.scramble, error);
    if (entry.empty()) throw PackError(where + ": " + error);
    return entry;
}

std::vector<uint8_t> FileNameEntry(const std::string& name, const std::string& where) {
    if (name.empty()) throw PackError(where + ": the file name is empty");
    return SoundWriter::NameEntry(name);
}

}  // namespace pack
