#pragma once
#include <cstdint>

// The per-character voice switches (template 196, whose page is never
// created): the voice command plays a character's voice only while its
// switch is 1.
class CCharDlg {
public:
    static constexpr int32_t kTemplate = 196;
    static constexpr int32_t kCharacters = 24;

    // 1 for a character outside the table: it has no switch to turn it off.
    bool VoiceOn(int32_t character) const {
        return character < 0 || character >= kCharacters || VoiceSwitches[character] != 0;
    }

    int32_t VoiceSwitches[kCharacters] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};
