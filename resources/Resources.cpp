/*
 * Builds the window menu and the icon on first use and hands them out by reference from then on,
 * while the about box is made anew for each title.
 */
#include "resources/Resources.h"

namespace resources {

const platform::Menu& Menu130() {
    static const platform::Menu menu = {
        {"Quit(&F)", 0, {{"Exit(&Q)      Esc", IdExit, {}}}},
        {"設定(&V)",
         0,
         {{"設定(&S)      Tab", IdSettings, {}},
          {"スクリーン(&D)", 0, {{"フルスクリーン切り替え    Alt+Enter", IdFullScreen, {}}}}}},
        {"help(&H)", 0, {{"about(&V)", IdAbout, {}}}},
    };
    return menu;
}

// A 16 x 16 mark: a dark blue square with a white V.
const platform::IconImage& Icon251() {
    static const platform::IconImage icon = [] {
        platform::IconImage im;
        im.width = im.height = 16;
        im.argb.assign(256, 0xFF203060u);
        for (int y = 3; y < 13; ++y) {
            // The strokes close in one column every two rows: d is 0 at y = 3 (columns 3 and 12)
            // and 4 at y = 12 (columns 7 and 8).
            int d = (y - 3) / 2;
            im.argb[size_t(y * 16 + 3 + d)] = 0xFFFFFFFFu;
            im.argb[size_t(y * 16 + 12 - d)] = 0xFFFFFFFFu;
        }
        return im;
    }();
    return icon;
}

platform::AboutBoxDesc AboutBox102(const std::string& gameTitle) {
    return {gameTitle, gameTitle + "\nVelamor  2026  Version 1.0"};
}

}  // namespace resources
