#pragma once
#include <cstdint>

#include "archives/CPicture.h"
#include "compositor/LayerMap.h"
#include "platform/Messages.h"

// A number or gauge picture kept on the screen in step with a variable,
// found by its anchor.
struct NumberDisplay {
    // The empty record: no picture, anchor (0, 0), an entry without owner,
    // picture or layer, an empty rectangle.
    void Reset() { *this = NumberDisplay{}; }

    PicturePtr Picture;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Variable = -1;
    LayerEntry Entry;
    platform::Rect Area;  // the area last drawn
};
