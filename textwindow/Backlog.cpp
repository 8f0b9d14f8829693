/*
 * Keeps pages, heights and voices in parallel queues, newest at the back, and copies the browsed
 * page into the window's PageText. BrowseIndex is -1 outside browsing and otherwise counts back
 * from the newest page; AddPage and AddVoice refuse new entries while browsing and after their
 * first success until ClearJustAdded.
 */
#include "textwindow/Backlog.h"

#include "textwindow/CTextWin.h"

int Backlog::AddPage(const std::string& text, int32_t height) {
    if (BrowseIndex != -1 || text.empty() || PageAdded == 1) return 0;
    // Tested before the append: 101 entries drop to 100 and end at 101 again.
    if (Texts.size() > kMaxEntries) {
        Texts.pop_front();
        if (!Heights.empty()) Heights.pop_front();
    }
    Texts.push_back(text);
    Heights.push_back(height);
    PageAdded = 1;
    return 1;
}

void Backlog::AddVoice(int32_t voiceId) {
    if (BrowseIndex != -1 || VoiceAdded == 1) return;
    if (Voices.size() > kMaxEntries) Voices.pop_front();
    Voices.push_back(voiceId);
    VoiceAdded = 1;
}

void Backlog::Clear() {
    Texts.clear();
    Heights.clear();
    Voices.clear();
    BrowseIndex = -1;
    ClearJustAdded();
}

void Backlog::Restore(int32_t voiceId, const std::string& text, int32_t height) {
    if (Texts.size() > kMaxEntries) {
        Texts.pop_front();
        Heights.pop_front();
        Voices.pop_front();
    }
    Voices.push_back(voiceId);
    Texts.push_back(text);
    Heights.push_back(height);
}

std::string Backlog::BrowsedText() const {
    const size_t n = Texts.size();
    if (n == 0) return {};
    const size_t i = BrowseIndex < 0 ? 0 : size_t(BrowseIndex);
    // With 3 pages, index 0 reads element 2 and index 2 reads element 0.
    return i < n ? Texts[n - i - 1] : Texts.front();
}

int32_t Backlog::BrowsedVoiceId() const {
    const size_t n = Voices.size();
    if (n == 0) return -1;
    const size_t i = BrowseIndex < 0 ? 0 : size_t(BrowseIndex);
    return i < n ? Voices[n - i - 1] : Voices.front();
}

// Towards older pages.
int CTextWin::BacklogNext() {
    const int32_t n = int32_t(Log.Count());
    // The first call moves from -1 to 0, the newest page, and the index stops at n - 1.
    if (Log.BrowseIndex + 1 < n || n == 0) Log.BrowseIndex += 1;
    std::string text = Log.BrowsedText();
    if (text.empty()) return 0;
    Page.PageText = text;
    return 1;
}

// Towards newer pages.
int CTextWin::BacklogPrev() {
    if (Log.BrowseIndex > 0 && Log.Count() > 0) Log.BrowseIndex -= 1;
    std::string text = Log.BrowsedText();
    if (text.empty()) return 0;
    Page.PageText = text;
    return 1;
}
