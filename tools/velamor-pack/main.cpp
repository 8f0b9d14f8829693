// velamor-pack: builds a game folder's archives from a manifest and its
// readable sources; file names not found next to the manifest are looked up
// in the search folders.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/packlib/Manifest.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velamor-pack <manifest> <output folder> [<search folder>...]\n");
        return 2;
    }
    try {
        for (const std::string& warning :
             pack::BuildGameFolder(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc)))
            std::fprintf(stderr, "velamor-pack: warning: %s\n", warning.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velamor-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
