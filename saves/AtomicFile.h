#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Replaces the file at path with the bytes as one step: they go to a
// temporary file of a unique name beside it (created exclusively, so a link
// planted there is never followed), every write is checked, the data reaches
// the disk, the temporary file is renamed over the old one and the folder's
// entry list is synced. A crash or a full disk leaves either the old file or
// the new one, never a part of one. False (the old file untouched and the
// temporary file removed) when any step fails. Safe to call from any thread.
bool WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t size);

// The whole file at path into out: 1 read, 0 no such file, -1 a file that
// cannot be opened or read, or one longer than maxBytes.
int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes);

// For tests: the next WriteFileAtomically fails at this step as if the
// system had refused it (the fault is used up by that call).
enum class AtomicWriteStep { None, Create, Write, Sync, Rename };
void InjectAtomicWriteFault(AtomicWriteStep step);
