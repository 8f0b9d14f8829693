#pragma once
#include <cstdint>

#include "platform/Dialogs.h"

// Dialog objects the engine holds for its whole run and never shows: a value
// list (template 131, list view 1002) and the shortcut-key help (template 166).
class CValueDialog : public platform::DialogHandler {
public:
    static constexpr int32_t kTemplate = 131;
    static constexpr int32_t IdValueList = 1002;
};

class helpkey : public platform::DialogHandler {
public:
    static constexpr int32_t kTemplate = 166;
    static constexpr uint32_t kCommand = 32815;  // on no menu and no key
};
