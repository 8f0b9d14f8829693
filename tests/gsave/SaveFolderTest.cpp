#include <gtest/gtest.h>

#include <filesystem>

#include "saves/SaveFolder.h"
#include "tests/gsave/GlobalSaveFixture.h"

namespace fs = std::filesystem;

TEST(SaveFolder, InstalledGamesSaveBelowTheDataFolderOthersBesideThemselves) {
    const std::vector<std::string> installed = {"/usr", "/opt"};
    const std::string data = "/home/ann/.local/share";
    struct Case {
        const char* module;
        std::vector<std::string> programFiles;
        std::string appData;
        const char* folder;
    } cases[] = {
        {"/home/ann/games/tale", installed, data, "/home/ann/games/tale"},
        {"/usr/games/Maker/Game", installed, data, "/home/ann/.local/share/games/Maker/Game"},
        {"/opt/Maker/Game", installed, data, "/home/ann/.local/share/Maker/Game"},
        {"/opt/Maker/Game", {"/opt/"}, data, "/home/ann/.local/share/Maker/Game"},
        {"/opt", installed, data, "/home/ann/.local/share"},
        // Only whole leading levels count: a program-files name in the middle
        // of the path, or one that merely starts a longer name, is no install.
        {"/home/ann/usr/Game", installed, data, "/home/ann/usr/Game"},
        {"/usrlocal/Game", installed, data, "/usrlocal/Game"},
        {"/optional/Game", installed, data, "/optional/Game"},
        // Without a data folder the saves stay beside the program.
        {"/usr/games/Game", installed, "", "/usr/games/Game"},
        {"/usr/games/Game", {}, data, "/usr/games/Game"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFolderFor(c.module, c.programFiles, c.appData), c.folder) << c.module;
}

TEST(SaveFolder, CreateDirectoryPathMakesEveryLevel) {
    const fs::path root = fs::temp_directory_path() / ("velamor-mkdir-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string deep = (root / "a" / "b" / "c").string();
    EXPECT_NE(CreateDirectoryPath(deep), 0);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(CreateDirectoryPath(deep), 0);  // there already
    EXPECT_EQ(CreateDirectoryPath(deep + "/d/"), 1);  // a trailing slash ends with its level
    EXPECT_TRUE(fs::is_directory(deep + "/d"));
    fs::remove_all(root);
}

// The start-up chooses the folder and creates it; the close writes there.
TEST_F(GlobalSaveTest, InstalledGameSavesInTheMirroredDataFolder) {
    Pack("LineRestart 0\n");
    backend->programFilesFolders = {folder.parent_path().string()};
    backend->appDataFolder = (folder / "data").string();
    const fs::path expected = folder / "data" / folder.filename();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Engine().SaveFolder, expected.string());
    EXPECT_TRUE(fs::is_directory(expected));
    CloseWithYes();
    EXPECT_TRUE(fs::exists(expected / "gsave00.dat"));
    EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(GlobalSaveTest, OtherGameSavesBesideItself) {
    Pack("LineRestart 0\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Engine().SaveFolder, folder.string());
    CloseWithYes();
    EXPECT_TRUE(fs::exists(SavePath()));
}
