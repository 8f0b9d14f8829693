// The names of music files and movies come from the archives: they are
// opened only inside the program's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sound/MediaPath.h"

namespace {

// The whole table goes through BuildPathList in one call and is compared by index, so a refused
// name has to come back as an empty string in its own slot. The join works on the text alone:
// "./theme.ogg" keeps its dot.
TEST(MediaPath, NamesAreJoinedToTheFolderOrRefused) {
    struct Case {
        const char* name;  // Shift-JIS bytes
        const char* path;  // "" refused
    };
    // Two dots are refused only as a whole path component: "a..b/..c" passes, while "bgm/.." fails
    // although it leads no higher than the folder itself. The rows with a colon cover a drive
    // letter, with and without a slash after it, and URL schemes.
    const Case cases[] = {
        {"theme.ogg", "/game/theme.ogg"},
        {"bgm/theme.ogg", "/game/bgm/theme.ogg"},
        {"bgm\\theme.ogg", "/game/bgm/theme.ogg"},
        {"./theme.ogg", "/game/./theme.ogg"},
        {"...ogg", "/game/...ogg"},
        {"a..b/..c", "/game/a..b/..c"},
        // A Shift-JIS character whose trail byte is a backslash: ソ.
        {"\x83\x5C.ogg", "/game/\xE3\x82\xBD.ogg"},
        {"", ""},
        {"..", ""},
        {"../theme.ogg", ""},
        {"..\\theme.ogg", ""},
        {"bgm/../../theme.ogg", ""},
        {"bgm\\..\\..\\theme.ogg", ""},
        {"bgm/..", ""},
        {"/etc/passwd", ""},
        {"\\etc\\passwd", ""},
        {"C:\\movie.avi", ""},
        {"c:movie.avi", ""},
        {"bgm:theme.ogg", ""},
        {"file:theme.ogg", ""},
        {"http://host/theme.ogg", ""},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) names.push_back(c.name);
    const std::vector<std::string> paths = media::BuildPathList(names, "/game");
    // Fatal, because the loop below indexes cases by the size of paths.
    ASSERT_EQ(paths.size(), std::size(cases)) << "refused names keep their place";
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(paths[i], cases[i].path) << "name " << cases[i].name;
}

// Inside a real folder: what exists and stays inside once links are resolved.
TEST(MediaPath, TheResolvedPathMustStayBelowTheFolder) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart; remove_all clears what an aborted run with the
    // same id left behind.
    const fs::path root = fs::temp_directory_path() / ("velamor-mediapath-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "game" / "bgm");
    std::ofstream(root / "outside.ogg") << "x";
    std::ofstream(root / "game" / "bgm" / "theme.ogg") << "x";
    // Two links lead out, one to a file and one to the parent folder. The target of alias.ogg is
    // relative and resolves from game, so it stays inside.
    fs::create_symlink(root / "outside.ogg", root / "game" / "escape.ogg");
    fs::create_symlink(root, root / "game" / "up");
    fs::create_symlink("bgm/theme.ogg", root / "game" / "alias.ogg");
    fs::create_symlink(root / "game", root / "linked-game");
    const std::string game = (root / "game").string();
    // The temporary folder may itself be reached through a link, so the expected path is resolved
    // too.
    const std::string theme = fs::canonical(root / "game" / "bgm" / "theme.ogg").string();

    struct Case {
        std::string folder, path, resolved;
    };
    // In the linked-game row the folder itself is a link, so it must be resolved like the path
    // before the two are compared. "up/outside.ogg" has no dots and names an existing file, yet
    // resolves to root/outside.ogg. A directory is refused even when it lies inside.
    const Case cases[] = {
        {game, game + "/bgm/theme.ogg", theme},
        {game, game + "/alias.ogg", theme},
        {(root / "linked-game").string(), (root / "linked-game" / "bgm" / "theme.ogg").string(), theme},
        {game, game + "/escape.ogg", ""},
        {game, game + "/up/outside.ogg", ""},
        {game, game + "/missing.ogg", ""},
        {game, game + "/bgm", ""},
        {game, game, ""},
        {game, "", ""},
        {"", game + "/bgm/theme.ogg", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(media::ResolveInside(c.folder, c.path), c.resolved) << c.path;
    // Links are removed without being followed, so "up", which points back at root, causes no
    // recursion.
    fs::remove_all(root);
}

}  // namespace
