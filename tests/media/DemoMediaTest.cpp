// The demo game with its music file and movie, headless: the title plays
// the music file, and the movie scene plays the movie in each end mode,
// clicked every half second.
#include <filesystem>

#include "tests/media/MediaGameFixture.h"

namespace {

TEST_F(MediaGameTest, TheDemoPlaysItsTitleMusicAndItsMovieInEachEndMode) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(VELAMOR_DEMO_GAME_DIR)) {
        const fs::path name = e.path().filename();
        if ((e.path().extension() == ".dat" && name != "gsave00.dat") || name == "theme.ogg" || name == "opening.ogv")
            fs::copy_file(e.path(), folder / name);
    }
    Media().files["theme.ogg"] = {4000, true, -1};
    Media().files["opening.ogv"] = {3000, true, -1};
    Launch();

    std::vector<int32_t> modes;  // of each movie, as it starts
    std::vector<uint32_t> lengths;
    bool movieScene = false, startedOver = false;
    uint32_t movieStart = 0;
    for (int turn = 0; turn < 200000 && !startedOver; ++turn) {
        const int32_t waited = Engine().MovieWaitActive;
        Turn(1);
        if (!waited && Engine().MovieWaitActive) {
            modes.push_back(Engine().Movie.MovieEndMode);
            movieStart = backend->TickCount();
        }
        if (waited && !Engine().MovieWaitActive) lengths.push_back(backend->TickCount() - movieStart);
        if (Engine().CurrentScene == 40) movieScene = true;
        if (movieScene && Engine().CurrentScene == 0) startedOver = true;
        if (turn % 500 == 0) backend->LeftClick(400, 300);
    }
    ASSERT_TRUE(startedOver);
    Play(200, 1);  // the title again
    EXPECT_TRUE(backend->Boxes().empty()) << backend->Boxes()[0].text;
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 0, 2}));
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_LE(lengths[0], 700u) << "a click skips the first";
    EXPECT_GE(lengths[1], 3000u) << "the second plays to its end";
    EXPECT_LE(lengths[2], 700u) << "a click ends the repeating one";

    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->path, Real("theme.ogg"));
    EXPECT_TRUE(Music()->running) << "the title plays its music again";
    EXPECT_GE(std::count_if(Media().records.begin(), Media().records.end(), [](const auto& r) { return !r->video; }),
              2) << "each time the title comes";
}

}  // namespace
