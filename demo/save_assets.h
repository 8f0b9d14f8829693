#pragma once
// The pictures of the demo's save screen (scene 30): five buttons in the
// clickable maps' look, each normal, under the pointer and pressed; and the
// SAVE and LOAD buttons of the message window's frame, normal and under the
// pointer.
#include <string>
#include <utility>
#include <vector>

#include "demo/map_assets.h"

namespace saveassets {

inline std::vector<std::pair<std::string, mapassets::Bytes>> Files() {
    std::vector<std::pair<std::string, mapassets::Bytes>> files;
    const char* labels[] = {"BACK", "QSAVE", "QLOAD", "SAVE", "LOAD"};
    const char* names[] = {"save-back", "save-save", "save-restore", "save-slots-save", "save-slots-load"};
    for (int b = 0; b < 5; ++b)
        for (int look = 0; look < 3; ++look)
            files.emplace_back(std::string(names[b]) + "-" + std::to_string(look) + ".png",
                               picturewriter::WritePng(mapassets::Button(labels[b], look), true));
    for (const char* label : {"SAVE", "LOAD"})
        for (int look = 0; look < 2; ++look) {
            std::string name = label;
            for (char& ch : name) ch = char(std::tolower(ch));
            files.emplace_back("frame-" + name + "-" + std::to_string(look) + ".png",
                               picturewriter::WritePng(mapassets::FrameButton(label, look), false));
        }
    return files;
}

}  // namespace saveassets
