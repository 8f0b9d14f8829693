// The message window's state block and its backlog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "textwindow/CTextWin.h"

namespace {

using namespace std::string_literals;

// Commits one page through the window as the reveal does.
void Commit(CTextWin& w, const std::string& text, int32_t voice = -1, int32_t height = 0) {
    w.Log.ClearJustAdded();
    w.Page.PageText = text;
    w.Page.VoiceId = voice;
    w.Page.LastPageHeight = height;
    w.CommitPage();
}

std::unique_ptr<CTextWin> SavedWindow() {
    auto w = std::make_unique<CTextWin>();
    Commit(*w, "first", 11, 40);
    Commit(*w, "ru\xFF\xFF\x01\x81\x40\x00\x00"s, -1, 50);  // a ruby group without base characters
    Commit(*w, "third", 13, 60);
    w->Shown = 1;
    w->Page.PageInProgress = 1;
    w->Page.PageText = "now";
    w->Page.LastPageText = "last";
    w->Page.PageEndPending = 1;
    w->Page.RevealPos = 17;
    w->Page.ChoiceKind = 3;
    w->Page.TextLayout = 1;
    w->Page.WaitIconEnabled = 0;
    w->Page.VoiceId = 99;
    w->HighlightedRow = 2;
    w->AltFontSizeActive = 1;
    w->AltFontSizeSaved = 24;
    w->AltFontSize = 32;
    return w;
}

std::vector<std::string> Texts(const CTextWin& w) { return {w.Log.Texts.begin(), w.Log.Texts.end()}; }

}  // namespace

TEST(TextWindowState, RoundTripsPageStateAndBacklog) {
    auto saved = SavedWindow();
    saved->SaveState();
    CTextWin w;
    w.SelectWin.Texts = {"left over"};
    w.Log.BrowseIndex = 2;
    w.SetBlock(saved->Buffer().data(), saved->Buffer().size());
    w.LoadState();

    EXPECT_EQ(w.Shown, 1);
    EXPECT_EQ(w.Page.PageText, "now");
    EXPECT_EQ(std::vector<int32_t>({w.Page.PageEndPending, w.Page.RevealPos, w.Page.ChoiceKind, w.Page.TextLayout,
                                    w.Page.WaitIconEnabled, w.Page.VoiceId, w.HighlightedRow, w.AltFontSizeActive,
                                    w.AltFontSizeSaved, w.AltFontSize}),
              std::vector<int32_t>({1, 17, 3, 1, 0, 99, 2, 1, 24, 32}));
    EXPECT_EQ(w.Page.PageWait, 1);
    EXPECT_TRUE(w.SelectWin.Texts.empty());
    EXPECT_EQ(Texts(w), Texts(*saved));
    EXPECT_EQ(w.Log.Texts[1].size(), 9u);
    EXPECT_EQ(std::vector<int32_t>(w.Log.Voices.begin(), w.Log.Voices.end()), std::vector<int32_t>({11, -1, 13}));
    EXPECT_EQ(std::vector<int32_t>(w.Log.Heights.begin(), w.Log.Heights.end()), std::vector<int32_t>({40, 50, 60}));
    EXPECT_EQ(w.Log.BrowseIndex, -1);

    // A page no longer in progress saves the last page's text.
    saved->Page.PageInProgress = 0;
    saved->SaveState();
    w.SetBlock(saved->Buffer().data(), saved->Buffer().size());
    w.LoadState();
    EXPECT_EQ(w.Page.PageText, "last");
}

TEST(TextWindowState, BacklogKeepsTheLast101Pages) {
    CTextWin w;
    for (int i = 0; i < 150; ++i) Commit(w, "page " + std::to_string(i), i, i);
    ASSERT_EQ(w.Log.Count(), 101u);
    EXPECT_EQ(w.Log.Texts.front(), "page 49");
    EXPECT_EQ(w.Log.Voices.front(), 49);
    EXPECT_EQ(w.Log.Heights.front(), 49);
    EXPECT_EQ(w.Log.Voices.size(), 101u);
    EXPECT_EQ(w.Log.Heights.size(), 101u);

    // Saved and loaded, all 101 come back.
    w.SaveState();
    CTextWin loaded;
    loaded.SetBlock(w.Buffer().data(), w.Buffer().size());
    loaded.LoadState();
    EXPECT_EQ(Texts(loaded), Texts(w));

    // An empty page or a second commit before the next reveal adds nothing.
    Commit(w, "");
    EXPECT_EQ(w.Log.Texts.back(), "page 149");
    Commit(w, "page 150");
    w.Page.PageText = "again";
    w.CommitPage();
    EXPECT_EQ(w.Log.Texts.back(), "page 150");
    EXPECT_EQ(w.Log.Count(), 101u);
}

TEST(TextWindowState, BrowsingTheBacklog) {
    CTextWin w;
    for (const char* t : {"a", "b", "c"}) Commit(w, t);
    EXPECT_EQ(w.BacklogNext(), 1);
    EXPECT_EQ(w.Page.PageText, "c");
    EXPECT_EQ(w.BacklogNext(), 1);
    EXPECT_EQ(w.BacklogNext(), 1);
    EXPECT_EQ(w.Page.PageText, "a");
    EXPECT_EQ(w.BacklogNext(), 1);  // at the oldest: stays there
    EXPECT_EQ(w.Log.BrowseIndex, 2);
    EXPECT_EQ(w.Page.PageText, "a");
    EXPECT_EQ(w.BacklogPrev(), 1);
    EXPECT_EQ(w.BacklogPrev(), 1);
    EXPECT_EQ(w.BacklogPrev(), 1);  // at the newest: stays there
    EXPECT_EQ(w.Log.BrowseIndex, 0);
    EXPECT_EQ(w.Page.PageText, "c");

    // While browsing nothing is added; the restore ends browsing.
    Commit(w, "d");
    EXPECT_EQ(w.Log.Count(), 3u);
    w.RestorePageState();
    Commit(w, "d");
    EXPECT_EQ(w.Log.Count(), 4u);

    CTextWin empty;
    EXPECT_EQ(empty.BacklogNext(), 0);
    EXPECT_EQ(empty.Log.BrowseIndex, 0);
    Commit(empty, "x");
    EXPECT_EQ(empty.Log.Count(), 0u);

    w.Log.Clear();
    EXPECT_EQ(w.Log.Count(), 0u);
    EXPECT_EQ(w.Log.BrowseIndex, -1);
}

// Every cut of the block: no crash, and the window keeps the values the cut
// block lacks (a cut page text keeps the old one and all after it).
TEST(TextWindowState, CutBlocksKeepWhatTheyLack) {
    auto saved = SavedWindow();
    saved->SaveState();
    const int32_t textEnd = 4 + 4 + 3;  // Shown, the page text "now"
    for (int32_t bytes = 0; bytes < saved->Buffer().size(); ++bytes) {
        CTextWin w;
        Commit(w, "old page", 5, 6);
        w.Page.PageText = "old";
        w.Page.RevealPos = -7;
        w.AltFontSize = -8;
        w.SetBlock(saved->Buffer().data(), bytes);
        w.LoadState();
        if (bytes < textEnd) {
            EXPECT_EQ(w.Page.PageText, "old") << bytes;
            EXPECT_EQ(w.Page.RevealPos, -7) << bytes;
        } else {
            EXPECT_EQ(w.Page.PageText, "now") << bytes;
        }
        if (bytes < textEnd + 40) {
            EXPECT_EQ(w.AltFontSize, -8) << bytes;
        }
        // The backlog is the old one or a prefix of the saved one.
        const std::vector<std::string> texts = Texts(w);
        if (texts != std::vector<std::string>{"old page"}) {
            ASSERT_LE(texts.size(), 3u) << bytes;
            EXPECT_TRUE(std::equal(texts.begin(), texts.end(), saved->Log.Texts.begin())) << bytes;
        }
        EXPECT_EQ(w.Log.Voices.size(), texts.size()) << bytes;
        EXPECT_EQ(w.Log.Heights.size(), texts.size()) << bytes;
    }
}

TEST(TextWindowState, DamagedBlocksStayInside) {
    // The twelve values with an empty page text, then the backlog.
    auto block = [](std::vector<int32_t> backlog) {
        std::vector<int32_t> b{1, 0, 0, 0, 0, 0, 1, -1, -1, 0, 0, 0};
        b.insert(b.end(), backlog.begin(), backlog.end());
        return b;
    };
    struct Case {
        const char* what;
        std::vector<int32_t> block;
        size_t pages;
    };
    const std::vector<Case> cases{
        {"huge page text", {1, 0x7FFFFFFF, 0}, 1},
        {"negative page text", {1, -4, 0}, 1},
        {"huge backlog count", block({0x7FFFFFFF, 3, 0, 4}), 1},
        {"huge backlog text", block({2, 3, 0x7FFFFFF0, 4}), 0},
        {"negative backlog text", block({2, 3, -1, 4}), 0},
        {"entry without its height", block({1, 3, 0}), 0},
    };
    for (const Case& c : cases) {
        CTextWin w;
        Commit(w, "old");
        w.SetBlock(reinterpret_cast<const uint8_t*>(c.block.data()), int32_t(c.block.size() * 4));
        w.LoadState();
        EXPECT_EQ(w.Log.Count(), c.pages) << c.what;
        EXPECT_EQ(w.Log.Voices.size(), w.Log.Count()) << c.what;
    }

    // A block holding more pages than the window keeps: the newest 101.
    std::vector<int32_t> many;
    many.push_back(200);
    for (int i = 0; i < 200; ++i) many.insert(many.end(), {i, 0, i});
    auto b = block(many);
    CTextWin w;
    w.SetBlock(reinterpret_cast<const uint8_t*>(b.data()), int32_t(b.size() * 4));
    w.LoadState();
    ASSERT_EQ(w.Log.Count(), 101u);
    EXPECT_EQ(w.Log.Voices.front(), 99);
    EXPECT_EQ(w.Log.Heights.back(), 199);
}
