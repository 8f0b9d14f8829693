/*
 * Turns a list of entries into the index and data files of a game folder. Files() routes each
 * entry by letter to one of four sets, packs it where StoredPacked says so, appends the bytes to a
 * data buffer and notes their sizes and offset in the set's index. The index is itself packed
 * behind a 16-byte header, while a data file is a plain run of entries with nothing between them.
 * WriteFolder puts the results on disk.
 */
#include "tools/packlib/ArchiveWriter.h"

#include <cstdio>
#include <cstring>

#include "tools/packlib/LzssPacker.h"
#include "tools/packlib/PackError.h"

namespace pack {

// Fills from the last digit backwards, so short numbers get leading zeros, each stored as 0x7F. 42
// becomes six 0x7F bytes, then 0x7B (4 ^ 0x7F) and 0x7D (2 ^ 0x7F).
std::vector<uint8_t> HeaderDigits(int64_t value) {
    if (value < 0 || value > 99999999) throw PackError("size does not fit 8 digits: " + std::to_string(value));
    std::vector<uint8_t> out(8);
    for (int k = 7; k >= 0; --k, value /= 10) out[size_t(k)] = uint8_t((value % 10) ^ 0x7F);
    return out;
}

std::vector<uint8_t> PackedFile(const std::vector<uint8_t>& body, bool literalOnly) {
    std::vector<uint8_t> packed = PackLzss(body, literalOnly);
    std::vector<uint8_t> out = HeaderDigits(int64_t(body.size()));
    std::vector<uint8_t> n2 = HeaderDigits(int64_t(packed.size()));
    out.insert(out.end(), n2.begin(), n2.end());
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

// Which index/data pair holds a letter.
enum Set { Scenes, Pictures, Sounds, Overrides };
// The result indexes the sets array in Files(), so the enum and that array must keep the same
// order. Letters not listed, such as 'e' and 'p', go to Scenes.
Set SetOf(char letter) {
    if (std::strchr("bcno", letter)) return Pictures;
    if (std::strchr("hijku", letter)) return Sounds;
    if (letter == '0') return Overrides;
    return Scenes;
}
}  // namespace

// Written field by field, since copying the struct would bring in its padding: 5 * 4 + 1 + 1 + 4 +
// 1 = 27 bytes.
void AppendIndexRecord(std::vector<uint8_t>& out, const IndexEntry& e) {
    Put32(out, e.reserved);
    Put32(out, e.id);
    Put32(out, e.unpackedSize);
    Put32(out, e.storedSize);
    Put32(out, e.offset);
    out.push_back(uint8_t(e.letter));
    out.push_back(uint8_t(e.overrideKind));
    Put32(out, uint32_t(e.overrideTarget));
    out.push_back(e.alternate);
}

bool StoredPacked(const EntrySource& e) {
    if (e.letter == '0') return e.overrideKind == 'b';
    return std::strchr("bcenop", e.letter) != nullptr;
}

std::vector<ArchiveSetWriter::File> ArchiveSetWriter::Files() const {
    struct Pair {
        const char* index;
        const char* data;
        std::vector<uint8_t> records, bytes, alternate;
    } sets[] = {{"dSch.dat", "dSc.dat", {}, {}, {}},
                {"dPih.dat", "dPi.dat", {}, {}, {}},
                {"dSo.dat", "dSoh.dat", {}, {}, {}},
                {"Arc07.dat", "Arc08.dat", {}, {}, {}}};
    for (const EntrySource& e : entries_) {
        Pair& set = sets[SetOf(e.letter)];
        // Only pictures can move to the second data file; other letters keep the flag in their
        // record but stay in the main one.
        bool alternate = e.alternate && SetOf(e.letter) == Pictures;
        std::vector<uint8_t>& data = alternate ? set.alternate : set.bytes;
        std::vector<uint8_t> stored = StoredPacked(e) ? PackLzss(e.bytes, literalOnly_) : e.bytes;
        IndexEntry r;
        r.id = e.id;
        r.unpackedSize = uint32_t(e.bytes.size());
        r.storedSize = uint32_t(stored.size());
        // Taken before the insert below, so it is where this entry starts in its own buffer: after
        // 100 stored bytes the next offset is 100.
        r.offset = uint32_t(data.size());
        r.letter = e.letter;
        r.overrideKind = e.overrideKind;
        r.overrideTarget = e.overrideTarget;
        r.alternate = e.alternate;
        AppendIndexRecord(set.records, r);
        data.insert(data.end(), stored.begin(), stored.end());
    }
    std::vector<File> files;
    for (int s = Scenes; s <= Overrides; ++s) {
        Pair& set = sets[s];
        if (s == Overrides && set.records.empty()) continue;
        files.push_back({set.index, PackedFile(set.records, literalOnly_)});
        files.push_back({set.data, set.bytes});
        if (s == Pictures) files.push_back({"dPia.dat", set.alternate});
    }
    return files;
}

void ArchiveSetWriter::WriteFolder(const std::string& folder) const {
    for (const File& f : Files()) WriteBytes(folder + "/" + f.name, f.bytes);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw PackError("cannot write " + path);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a failed write, which releases the handle, and its result catches
    // errors that surface only when buffered bytes are flushed.
    if (std::fclose(f) != 0 || !ok) throw PackError("cannot write " + path);
}

}  // namespace pack
