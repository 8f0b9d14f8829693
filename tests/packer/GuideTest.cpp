// The game maker's guide lists every command by code and name as the
// engine's command table has it, so a renamed or added command breaks the
// build until the guide says so.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "common/CommandNames.h"

TEST(Guide, TheCommandListMatchesTheCommandTable) {
    std::ifstream in(std::string(VELAMOR_SOURCE_DIR) + "/docs/guide.md");
    ASSERT_TRUE(in) << "docs/guide.md";
    const std::regex row(R"(^\| (\d+) \| `([A-Za-z0-9_]+)` \|)");
    std::map<int, std::string> listed;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const int code = std::stoi(m[1]);
        EXPECT_TRUE(listed.emplace(code, m[2]).second) << "code " << code << " listed twice";
    }
    std::map<int, std::string> table;
    for (int code = 0; code <= 149; ++code)
        if (const char* name = commands::NameOf(code)) table.emplace(code, name);
    table.emplace(9999, commands::NameOf(9999));
    EXPECT_EQ(listed, table);
}
