#pragma once
#include <cstdint>

// Qt key codes to the engine's virtual keys, and the key-data word of a key
// message: repeat count in the low word, bit 29 while Alt is held, bit 30
// when the key was already down, bit 31 on a release.
namespace platform::qt {

// 0 for a key the engine has no virtual key for.
uint32_t VirtualKeyFor(int qtKey);

intptr_t KeyDownData(bool alt, bool wasDown);
intptr_t KeyUpData(bool alt);

}  // namespace platform::qt
