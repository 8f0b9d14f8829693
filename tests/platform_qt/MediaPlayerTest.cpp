// The Qt media player on the demo's own music file and movie: both open and
// play to their end. Without the GStreamer plugins that decode Ogg Vorbis
// and Theora the tests are skipped, saying which plugin is missing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Platform.h"
#include "tests/platform_qt/QtWindowFixture.h"

namespace {

const char* const kPlugins[] = {"libgstogg.so", "libgstvorbis.so", "libgsttheora.so", "libgstplayback.so"};

// The first plugin of kPlugins that GStreamer lacks, or "".
std::string MissingPlugin() {
    for (const char* plugin : kPlugins) {
        bool found = false;
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/gstreamer-1.0", "/usr/lib/aarch64-linux-gnu/gstreamer-1.0",
                                "/usr/lib/gstreamer-1.0"})
            found = found || std::filesystem::exists(std::filesystem::path(dir) / plugin);
        if (!found) return plugin;
    }
    return {};
}

std::string DemoFile(const char* name) { return std::string(VELAMOR_DEMO_ASSETS_DIR) + "/" + name; }

class QtMediaTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        const std::string missing = MissingPlugin();
        if (!missing.empty()) GTEST_SKIP() << "GStreamer lacks " << missing;
        if (!std::filesystem::exists(DemoFile("theme.ogg")) || !std::filesystem::exists(DemoFile("opening.ogv")))
            GTEST_SKIP() << "the demo's media are not built (target demo_game)";
    }
    // Runs Qt's events until the player reaches its stop position; the
    // milliseconds that took, or -1 after limitMs.
    static int64_t PlayToEnd(platform::MediaPlayer& player, int64_t limitMs) {
        QElapsedTimer clock;
        clock.start();
        player.Run();
        while (clock.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (player.CurrentPosition() >= player.StopPosition()) return clock.elapsed();
        }
        return -1;
    }
};

TEST_F(QtMediaTest, TheDemoMusicFileOpensAndPlaysToItsEnd) {
    auto player = platform::CreateMediaPlayer(false);
    ASSERT_TRUE(player);
    ASSERT_EQ(player->Render(DemoFile("theme.ogg")), 0);
    EXPECT_TRUE(player->HasAudio());
    // Four seconds of 44.1 kHz frames, within a block of the encoder.
    EXPECT_NEAR(double(player->AvailableEnd()), 4.0e7, 0.1e7);
    player->SetVolume(-2500);
    EXPECT_EQ(player->Volume(), -2500) << "kept exactly as given";
    const int64_t first = PlayToEnd(*player, 15000);
    EXPECT_GE(first, 3000);

    // Rewound, it plays again from the start.
    player->SetPositions(0, player->AvailableEnd());
    EXPECT_LT(player->CurrentPosition(), player->StopPosition());
    const int64_t second = PlayToEnd(*player, 15000);
    EXPECT_GE(second, 3000);
}

TEST_F(QtMediaTest, TheDemoMovieShowsOverTheClientAndPlaysToItsEnd) {
    auto player = platform::CreateMediaPlayer(true);
    ASSERT_TRUE(player);
    ASSERT_EQ(player->Render(DemoFile("opening.ogv")), 0);
    EXPECT_NEAR(double(player->AvailableEnd()), 3.0e7, 0.1e7);
    player->ShowVideo(window, {10, 20, 170, 140});
    const int64_t took = PlayToEnd(*player, 15000);
    EXPECT_GE(took, 2500) << "three seconds of pictures";
    player->HideVideo();
}

TEST_F(QtMediaTest, FilesThatCannotPlayAreNotRendered) {
    const std::filesystem::path text = std::filesystem::temp_directory_path() / "velamor-not-media.ogg";
    std::ofstream(text) << "not a media file";
    for (const std::string& path : {text.string(), std::string("/nonexistent/velamor/theme.ogg")}) {
        SCOPED_TRACE(path);
        auto player = platform::CreateMediaPlayer(false);
        ASSERT_TRUE(player);
        EXPECT_NE(player->Render(path), 0);
    }
    std::filesystem::remove(text);
}

}  // namespace
