// Movies: the script waits while one plays; its end mode decides what its
// end and a click do.
#include "tests/media/MediaGameFixture.h"

namespace {

using scene::N;

// The assignment after MoviePlay is the probe: $1 stays 0 while the script is held and becomes 5
// once it goes on.
constexpr char kMovieScene[] = "MoviePlay 0 %d\nVarSet $1 5\n@end\nLineRestart @end\n";

std::string MovieScene(int mode) {
    char text[128];
    std::snprintf(text, sizeof text, kMovieScene, mode);
    return text;
}

// op.ogv lasts 3000 ms; a click comes at 1000 ms when asked for. Mode 2
// repeats until a click; modes other than 0, 1 and 2 act as 1.
TEST_F(MediaGameTest, EachEndModeWithAndWithoutAClick) {
    struct Case {
        int mode;
        bool click;
        int endsAt;  // ms after the start; -1 still playing at 8000
    };
    // A click shortens the movie in every mode but 0, where the end stays at 3000.
    const Case cases[] = {{0, false, 3000}, {0, true, 3000}, {1, false, 3000}, {1, true, 1000},
                          {2, false, -1},   {2, true, 1000}, {9, false, 3000}, {9, true, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.click ? " with a click" : ""));
        if (app) app.reset();
        Start(MovieScene(c.mode));
        // Runs the script up to the movie without moving the clock, so the times below count from
        // its start.
        Turn(0);
        ASSERT_EQ(Engine().MovieWaitActive, 1);
        ASSERT_NE(Movie(), nullptr);
        EXPECT_EQ(Movie()->path, Real("op.ogv"));
        EXPECT_TRUE(Movie()->videoVisible);
        Play(1000);
        if (c.click) backend->LeftClick(100, 100);
        const int end = c.endsAt < 0 ? 8000 : c.endsAt;
        // Stops 50 ms before the expected end, and the Play(100) below crosses it: for 3000 that
        // is 1000 + 1950 = 2950, then 3050. With a click at 1000 nothing is played here, and the
        // click takes effect in the turns that follow. The repeating case runs to 7950, past two
        // ends of the 3000 ms file.
        if (end > 1000) Play(uint32_t(end - 1000 - 50));
        EXPECT_EQ(Engine().MovieWaitActive, 1) << "before its end";
        EXPECT_EQ(Engine().GetVariable(1), 0) << "the script waits";
        Play(100);
        if (c.endsAt < 0) {
            EXPECT_EQ(Engine().MovieWaitActive, 1);
            EXPECT_TRUE(Movie()->videoVisible);
            backend->LeftClick(100, 100);
            Play(50);
        }
        EXPECT_EQ(Engine().MovieWaitActive, 0);
        EXPECT_TRUE(Movie()->released);
        EXPECT_FALSE(Movie()->videoVisible);
        EXPECT_EQ(Engine().Movie.Playing, 0);
        EXPECT_EQ(Engine().GetVariable(1), 5) << "the script goes on";
    }
}

TEST_F(MediaGameTest, TheMovieCoversTheGameAreaOrTheStretchedImageInSoftwareFullScreen) {
    Start();
    // Mode 1, because CloseMovieOnClick has to be able to end the movie before the next one is
    // started.
    Run(kMoviePlay, {N(0), N(1)});
    ASSERT_NE(Movie(), nullptr);
    EXPECT_EQ(Movie()->videoOwner, backend->MainWindow());
    EXPECT_EQ(Movie()->videoRect, (platform::Rect{0, 0, 800, 600}));
    Engine().CloseMovieOnClick();

    // An 800 x 600 game on a 1600 x 1000 screen: stretched to 1333 x 1000
    // beside bars of 133 pixels.
    *Engine().FullScreenSetting = 1;
    *Engine().SoftwareScalingSetting = 1;
    Engine().Draw.OutputX = 133;
    Engine().Draw.OutputY = 0;
    Engine().Draw.OutputWidth = 1333;
    Engine().Draw.OutputHeight = 1000;
    Run(kMoviePlay, {N(0), N(1)});
    // The rectangle holds edges, not a size: the right edge is 133 + 1333 = 1466.
    EXPECT_EQ(Movie()->videoRect, (platform::Rect{133, 0, 1466, 1000}));
    Engine().CloseMovieOnClick();

    *Engine().SoftwareScalingSetting = 0;  // the display mode itself changed
    // The output fields still hold the stretched values; with software scaling off they must be
    // ignored.
    Run(kMoviePlay, {N(0), N(1)});
    EXPECT_EQ(Movie()->videoRect, (platform::Rect{0, 0, 800, 600}));
}

// A movie that does not start never holds the script.
TEST_F(MediaGameTest, AMovieThatCannotStartDoesNotHoldTheScript) {
    Start();
    // 1 is in the folder but cannot be rendered; the others lie outside the list of two movies,
    // below and above.
    for (int32_t n : {1, 2, -1, -7, 1000}) {
        SCOPED_TRACE(n);
        Run(kMoviePlay, {N(n), N(0)});
        EXPECT_EQ(Engine().MovieWaitActive, 0);
        EXPECT_EQ(Engine().Movie.Playing, 0);
    }
    std::filesystem::remove(folder / "op.ogv");
    Run(kMoviePlay, {N(0), N(0)});
    EXPECT_EQ(Engine().MovieWaitActive, 0);
    Engine().SkipToUnread = 1;
    // The file is back, so only the skip can be what keeps this movie from starting.
    std::ofstream(folder / "op.ogv") << "x";
    Run(kMoviePlay, {N(0), N(0)});
    EXPECT_EQ(Engine().MovieWaitActive, 0) << "not while skipping to unread text";
    EXPECT_TRUE(backend->Boxes().empty());
}

TEST_F(MediaGameTest, WhenNoPlayerCanBeMadeMoviesAndMusicEachSayItOnce) {
    Start();
    Media().creationFails = true;
    Run(kMoviePlay, {N(0), N(0)});
    Run(kMoviePlay, {N(0), N(1)});
    EXPECT_EQ(Engine().MovieWaitActive, 0);
    // Two failed movies but one box. The music then shows its own, and the third movie adds none.
    ASSERT_EQ(backend->Boxes().size(), 1u);
    Run(kBgmFilePlay, {N(0)});
    Run(kMoviePlay, {N(0), N(1)});
    ASSERT_EQ(backend->Boxes().size(), 2u);
    for (const auto& box : backend->Boxes()) EXPECT_EQ(box.text, "DirectShowの初期化に失敗しました");
    // One attempt for movies and one for music: after a failure neither side tries to make a
    // player again.
    EXPECT_EQ(Media().creationAttempts, 2);
}

TEST_F(MediaGameTest, TheMovieFollowsTheMusicVolume) {
    Start();
    GlobalSaveTail tail;
    tail.BgmVolume = -800;
    Engine().ApplyGlobalSaveTail(tail);
    // The movie has no saved volume of its own here; it takes the music's.
    EXPECT_EQ(Engine().Movie.Volume, -800);
    Run(kMoviePlay, {N(0), N(1)});
    EXPECT_EQ(Movie()->volumes, (std::vector<int32_t>{-800}));
    Engine().Movie.SetVolume(-200);  // the settings' music slider
    EXPECT_EQ(Movie()->volumes, (std::vector<int32_t>{-800, -200}));
    // Ends this movie so that the next one gets a new record, whose volume list starts empty.
    Engine().CloseMovieOnClick();

    Media().files["op.ogv"].audio = false;
    Run(kMoviePlay, {N(0), N(1)});
    EXPECT_TRUE(Movie()->volumes.empty()) << "a movie without sound gets no volume";
}

TEST_F(MediaGameTest, APlayerErrorEndsTheMovieAndClosingTheWindowStopsIt) {
    Start(MovieScene(0));
    // Has to come after Start, which writes a fresh entry for op.ogv and would overwrite the error
    // time.
    Media().files["op.ogv"].errorAtMs = 400;
    Play(390);
    EXPECT_EQ(Engine().MovieWaitActive, 1);
    Play(20);
    EXPECT_EQ(Engine().MovieWaitActive, 0);
    EXPECT_TRUE(Movie()->released);

    // Mode 2 repeats at its end, and only 1 ms passes below, so neither the end nor the error at
    // 400 ms can be what releases the player.
    Run(kMoviePlay, {N(0), N(2)});
    ASSERT_TRUE(Movie()->videoVisible);
    // The answer is queued first, because closing the window asks for confirmation.
    backend->AnswerNext(platform::IDYES);
    backend->CloseBox();
    Turn(1);
    EXPECT_TRUE(Movie()->released);
    EXPECT_FALSE(Movie()->videoVisible);
}

}  // namespace
