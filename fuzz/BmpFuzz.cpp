// The platform's built-in BMP reader.
#include "platform/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::DecodedPicture picture;
    if (platform::DecodeBmp(data, size, picture) == 0) {
        // A decoded picture holds exactly its pixels.
        if (picture.bgr.size() < size_t(picture.width) * size_t(picture.height) * 3) __builtin_trap();
    }
    return 0;
}
