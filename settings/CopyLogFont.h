#pragma once
#include "platform/FontText.h"

// Copies a font record; the face name keeps at most 31 bytes (a record's
// 32 with its terminator), never half of a two-byte character.
void CopyLogFont(platform::LogFont& target, const platform::LogFont& source);
