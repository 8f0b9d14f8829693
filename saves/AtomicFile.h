#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Replaces the file at path with the bytes as one step: they go to a
// temporary file beside it, reach the disk, and the temporary file is then
// renamed over the old one. A crash or a full disk leaves either the old
// file or the new one, never a part of one. False (and the old file
// untouched) when any step fails.
bool WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size);

// The whole file at path into out: 1 read, 0 no such file, -1 a file that
// cannot be opened or read, or one longer than maxBytes.
int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes);
