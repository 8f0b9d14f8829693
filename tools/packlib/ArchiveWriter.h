#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// 8 digit bytes of a number 0..99999999: each digit XOR 0x7F, most
// significant first.
std::vector<uint8_t> HeaderDigits(int64_t value);
// A header (unpacked size, packed size) and the packed body.
std::vector<uint8_t> PackedFile(const std::vector<uint8_t>& body, bool literalOnly);

// One index record as the engine reads it (27 bytes, little-endian).
struct IndexEntry {
    uint32_t reserved = 0;
    uint32_t id = 0;
    uint32_t unpackedSize = 0;
    uint32_t storedSize = 0;
    uint32_t offset = 0;
    char letter = 0;
    char overrideKind = 0;        // 0 for a normal entry
    int32_t overrideTarget = -1;
    uint8_t alternate = 0;
};
void AppendIndexRecord(std::vector<uint8_t>& out, const IndexEntry& e);

// One entry to store: its letter, id (a scene's number), bytes and where it
// goes. Whether it is stored packed follows from the letter: the engine
// reads pictures, frame animations, rule and mask pictures, clickable-map
// definitions and animation definitions packed, everything else raw.
struct EntrySource {
    char letter = 0;
    uint32_t id = 0;
    std::vector<uint8_t> bytes;
    char overrideKind = 0;        // letter '0': 'b', 'j' or 'u'
    int32_t overrideTarget = -1;
    uint8_t alternate = 0;        // a picture stored in "dPia.dat"
};
bool StoredPacked(const EntrySource& e);

// The archive files of one game folder apart from the system file: the
// three index/data pairs, "dPia.dat", and the override pair when it has
// entries. Entries are numbered within their letter in the order added.
class ArchiveSetWriter {
public:
    explicit ArchiveSetWriter(bool literalOnly = false) : literalOnly_(literalOnly) {}
    void Add(EntrySource entry) { entries_.push_back(std::move(entry)); }
    // Writes every file into folder; throws PackError when it cannot.
    void WriteFolder(const std::string& folder) const;
    // The file name an index or data file of this set gets, and its bytes.
    struct File {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<File> Files() const;

private:
    bool literalOnly_;
    std::vector<EntrySource> entries_;
};

// Writes bytes to a file; throws PackError when it cannot.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace pack
