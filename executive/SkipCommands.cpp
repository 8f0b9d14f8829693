// The script commands that start, stop and ask for the skip modes, switch
// the automatic mode, lock the input and set the click line.
#include "executive/MainExecutive.h"

// 58
void MainExecutive::CmdSkipCheck() { StartKeySkip(); }

// 116
void MainExecutive::CmdSkipStop() {
    StopSkip();
    if (SkipToNextChoice == 1 || SkipToUnread == 1) EndSkipModes();
    SkipToNextChoice = 0;
    SkipToUnread = 0;
}

// 117: the skip to the next choice, after the player said yes. A choice set
// aside by a menu-style call is waiting already: nothing to skip to.
void MainExecutive::CmdChoiceSkipAsk() {
    if (NoFurtherChoice == 1) {
        platform::MessageBox(MainWindowHandle, "以降に選択肢がありません。", Caption,
                             platform::MB_OK | platform::MB_ICONQUESTION);
        return;
    }
    const int answer = platform::MessageBox(MainWindowHandle, "次の選択肢まで進みますか？", Caption,
                                            platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES || ChoiceSetAside) return;
    SkipToNextChoice = 1;
    InputLocked = 1;
}

// 118
void MainExecutive::CmdNoMoreChoices() { NoFurtherChoice = 1; }

// 119: asked from a menu scene; the skip runs only when the page the menu
// was opened from is followed by read text, else the page comes back.
void MainExecutive::CmdUnreadSkipAsk() {
    const int answer = platform::MessageBox(MainWindowHandle, "次の未読ページ及び選択肢まで進みますか？", Caption,
                                            platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer != platform::IDYES) return;
    if (ChoiceSetAside == 0 && NextLineReadAtMenu == 1) {
        SkipToUnread = 1;
        InputLocked = 1;
    } else {
        CmdTextStyleRestore();
    }
}

// 130: inside a menu-style scene the saved mode is the one that counts.
void MainExecutive::CmdAutoModeToggle() {
    TextWin.AutoModeOn = TextWin.AutoModeSaved;
    ToggleAutoMode();
}

// 126: the end of a menu-style scene that stays where it is.
void MainExecutive::CmdStateJump() {
    RestoreSuspendedAutoMode();
    TextWin.HighlightHeld = 0;
    ChoiceReopenPending = 1;
    InputLocked = 0;
    RightClickLocked = 0;
    if (MenuCallActive == 1) CmdObjectAnimationsResume();
}

// 101: locked text counts as read, so key skipping goes on over it.
void MainExecutive::CmdInputLock() {
    CurrentLineRead = 1;
    InputLocked = 1;
}

// 102
void MainExecutive::CmdInputUnlock() { InputLocked = 0; }

// 103
void MainExecutive::CmdObjectAnimationsPause() {
    ObjectAnimationsKept = ObjectAnimationsActive;
    ObjectAnimationsActive = 0;
}

// 104
void MainExecutive::CmdObjectAnimationsResume() { ObjectAnimationsActive = ObjectAnimationsKept; }

// 107 and 108
void MainExecutive::CmdRightClickLock() { RightClickLocked = 1; }
void MainExecutive::CmdRightClickUnlock() { RightClickLocked = 0; }

// 122: the next click or right click restarts the scene at the line.
void MainExecutive::CmdClickLineSet() {
    RequireNumber();
    ClickLineRequest = Operands.Numbers.back();
}

// 123
void MainExecutive::CmdClickLineClear() { ClickLineRequest = -1; }
