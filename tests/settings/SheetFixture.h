#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDialog.h"
#include "tests/soundcmds/SoundGameFixture.h"

// The sound game (voice 0 a tone at half scale) with the settings sheet
// opened as the menu and Tab open it; the player's actions on it are a
// script run while it is open.
class SheetTest : public SoundGameTest {
protected:
    using Dialog = platform::HeadlessDialog;
    static constexpr int32_t kSheet = 158, kTextPage = 159, kSoundPage = 155, kScreenPage = 169;

    void OpenSheet(const std::function<void(Dialog&)>& play) {
        backend->DriveNextDialog([play](Dialog& sheet) {
            ASSERT_NE(sheet.Page(kTextPage), nullptr);
            ASSERT_NE(sheet.Page(kSoundPage), nullptr);
            ASSERT_NE(sheet.Page(kScreenPage), nullptr);
            play(sheet);
        });
        Engine().RunSettingsDialog();
    }
    // The same game without any voice: the voice preview loads nothing.
    void StartWithoutVoices() {
        Write("scene0.txt", "@end\nLineRestart @end\n");
        Write("game.txt", "caption sound game\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                          "define GV: 5\ndefine BV: 13\ndefine VR: 7\nscene 0 scene0.txt\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
    }
    std::string WindowCaption() { return backend->WindowState(app->MainWindow().Handle())->caption; }
};
