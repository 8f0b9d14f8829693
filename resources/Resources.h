#pragma once
#include "platform/Dialogs.h"
#include "platform/Platform.h"

// The program's own resources: the window menu, the icon and the about box.
namespace resources {

// Command ids of menu 130.
enum MenuCommand : uint32_t {
    IdExit = 32771,
    IdFullScreen = 32772,
    IdAbout = 32802,
    IdSettings = 32813,
};

const platform::Menu& Menu130();
const platform::IconImage& Icon251();
// The about box (template 102) for a game of the given title.
platform::AboutBoxDesc AboutBox102(const std::string& gameTitle);

// The dialog templates: 154 save/load; 158 the settings sheet with its pages
// 159 (text), 155 (sound) and 169 (screen); 131, 166 and 196, which are
// never shown. An unknown id gives an empty template.
const platform::DialogTemplate& DialogTemplateById(int32_t id);

}  // namespace resources
