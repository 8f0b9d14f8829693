// The demo game with its music file and movie, headless: the title plays
// the music file, and the movie scene plays the movie in each end mode,
// clicked about every half second.
#include <algorithm>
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

    // Each movie player as it comes (a movie may end and the next start in
    // one turn): its end mode, and the time from its start to its release.
    std::vector<int32_t> modes;
    std::vector<uint32_t> starts, lengths;
    std::vector<const platform::HeadlessMedia::Record*> movies;
    bool movieScene = false, startedOver = false;
    for (int turn = 0; turn < 40000 && !startedOver; ++turn) {
        Turn(5);
        for (const auto& r : Media().records) {
            if (!r->video || std::find(movies.begin(), movies.end(), r.get()) != movies.end()) continue;
            movies.push_back(r.get());
            modes.push_back(Engine().Movie.MovieEndMode);
            starts.push_back(backend->TickCount());
        }
        for (size_t i = lengths.size(); i < movies.size() && movies[i]->released; ++i)
            lengths.push_back(backend->TickCount() - starts[i]);
        if (Engine().CurrentScene == 40) movieScene = true;
        if (movieScene && Engine().CurrentScene != 40) startedOver = true;  // the movie scene is over
        if (turn % 100 == 0) backend->LeftClick(400, 300);
    }
    ASSERT_TRUE(startedOver);
    EXPECT_TRUE(backend->Boxes().empty()) << backend->Boxes()[0].text;
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 0, 2}));
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_LE(lengths[0], 700u) << "a click skips the first";
    EXPECT_GE(lengths[1], 3000u) << "the second plays to its end";
    EXPECT_LE(lengths[2], 700u) << "a click ends the repeating one";

    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->path, Real("theme.ogg"));
    EXPECT_FALSE(Music()->running) << "faded out before the movie";
}

}  // namespace
