#pragma once
// The pictures of the demo's save screen (scene 30): three buttons in the
// clickable maps' look, each normal, under the pointer and pressed.
#include <string>
#include <utility>
#include <vector>

#include "demo/map_assets.h"

namespace saveassets {

inline std::vector<std::pair<std::string, mapassets::Bytes>> Files() {
    std::vector<std::pair<std::string, mapassets::Bytes>> files;
    const char* labels[] = {"BACK", "SAVE", "RESTORE"};
    const char* names[] = {"save-back", "save-save", "save-restore"};
    for (int b = 0; b < 3; ++b)
        for (int look = 0; look < 3; ++look)
            files.emplace_back(std::string(names[b]) + "-" + std::to_string(look) + ".png",
                               picturewriter::WritePng(mapassets::Button(labels[b], look), true));
    return files;
}

}  // namespace saveassets
