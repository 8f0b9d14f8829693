#pragma once
#include <cstdint>
#include <deque>
#include <string>

// The committed pages of the message window (at most 101) with the voice of
// each, and the page being browsed. The page commit is the only writer.
class Backlog {
public:
    static constexpr size_t kMaxEntries = 100;  // more than this drops the oldest

    // 1 when the page was added: not while browsing, not for an empty text,
    // and once only until the flags are cleared.
    int AddPage(const std::string& text, int32_t height);
    void AddVoice(int32_t voiceId);
    void ClearJustAdded() { PageAdded = VoiceAdded = 0; }
    // Empties the pages, ends browsing and clears both flags (the return to
    // the title, loading).
    void Clear();
    // Appends a page read from a save with its voice and height, dropping
    // the oldest beyond the limit.
    void Restore(int32_t voiceId, const std::string& text, int32_t height);

    // The page at the browse index, 0 the newest (past the oldest: the
    // oldest); empty when there is none.
    std::string BrowsedText() const;
    int32_t BrowsedVoiceId() const;
    size_t Count() const { return Texts.size(); }

    std::deque<std::string> Texts;
    std::deque<int32_t> Heights;
    std::deque<int32_t> Voices;
    int32_t BrowseIndex = -1;
    int32_t PageAdded = 0;
    int32_t VoiceAdded = 0;
};
