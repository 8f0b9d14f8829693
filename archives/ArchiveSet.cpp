// Opening the archive set at start-up: the system file, the three index/data
// pairs and the optional override pair.
#include <algorithm>
#include <array>

#include "archives/ArchiveHeader.h"
#include "archives/LZW.h"
#include "archives/SystemFile.h"
#include "common/ScriptException.h"

namespace {
// An index never needs more than this; a header asking for more is damaged.
constexpr int64_t kMaxIndexBytes = int64_t(256) << 20;
}  // namespace

void LZW::OpenAndLoadStartScript(const std::string& folder) {
    OpenArchives(folder);
    if (LoadScript(0) == 0) throw ScriptException("開始スクリプトを開けません");
}

void LZW::OpenArchives(const std::string& folder) {
    auto path = [&](const char* name) { return folder + "/" + name; };

    std::string system = path("dSy.dat");
    if (!ReadSystemFile(system)) throw ScriptException("%s開けません", system.c_str());
    caption_ = systemfile::RecordText(systemRecords_, systemfile::Caption);
    ParseSystemDefinitions();
    breakListAH_ = systemfile::RecordText(systemRecords_, systemfile::BreakListAH);
    breakListAL_ = systemfile::RecordText(systemRecords_, systemfile::BreakListAL);
    waitList_ = systemfile::RecordText(systemRecords_, systemfile::WaitList);
    saveListStyle_ = systemfile::RecordText(systemRecords_, systemfile::SaveListStyle);

    // Each index names the end of the data its main data file must hold.
    auto index = [&](const char* name) {
        std::string p = path(name);
        ByteBuffer buffer(ByteBuffer::StepState);
        if (!ReadIndexFile(p, buffer)) throw ScriptException("%s開けません", p.c_str());
        std::array<size_t, ArchiveCategories::Count> before{};
        for (size_t k = 0; k < ArchiveCategories::Count; ++k)
            before[k] = size_t(categories_.EntryCount(ArchiveCategories::Letters[k]));
        ParseIndex(buffer);
        return DataEnd(before);
    };
    const uint64_t sceneEnd = index("dSch.dat");
    OpenDataFile(sceneData_, path("dSc.dat"), true, sceneEnd);
    const uint64_t pictureEnd = index("dPih.dat");
    OpenDataFile(pictureData_, path("dPi.dat"), true, pictureEnd);
    OpenDataFile(pictureAlternate_, path("dPia.dat"), false);
    const uint64_t soundEnd = index("dSo.dat");
    OpenDataFile(soundData_, path("dSoh.dat"), true, soundEnd);

    ByteBuffer overrides(ByteBuffer::StepState);
    if (ReadIndexFile(path("Arc07.dat"), overrides)) {
        ParseIndex(overrides);
        overrideOpen_ = 1;
        OpenDataFile(overrideData_, path("Arc08.dat"), false);
        if (!overrideData_.IsOpen()) {
            // Without its data file no override can be read: run without.
            overrideOpen_ = 0;
            categories_.Clear('0');
        }
    }
}

void LZW::OpenDataFile(ArchiveFile& file, const std::string& path, bool required, uint64_t end) {
    if (!file.Open(path) && required) throw ScriptException("%s開けません", path.c_str());
    // A file cut short (a broken copy) cannot give the entries past the cut.
    if (file.IsOpen() && file.Size() < end) throw ScriptException("%s開けません", path.c_str());
}

// The end of the furthest entry that the index just parsed added (the
// entries past before in each letter's list) and that lies in the main data
// file: alternate pictures have a file of their own.
uint64_t LZW::DataEnd(const std::array<size_t, ArchiveCategories::Count>& before) const {
    uint64_t end = 0;
    for (size_t k = 0; k < ArchiveCategories::Count; ++k) {
        const ArchiveCategory* list = categories_.Find(ArchiveCategories::Letters[k]);
        for (size_t n = before[k]; list && n < list->size(); ++n) {
            const ArchiveMap& e = (*list)[n];
            if (e.Alternate == 0) end = std::max(end, uint64_t(e.Offset) + e.StoredSize);
        }
    }
    return end;
}

bool LZW::ReadSystemFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ArchiveFile::ReadFile(path, bytes)) return false;
    bool ok = systemfile::Parse(bytes.data(), bytes.size(), ring_, systemRecords_, mapDefinition1_,
                                mapDefinition2_);
    FreeWorkBuffers();
    return ok;
}

bool LZW::ReadIndexFile(const std::string& path, ByteBuffer& index) {
    std::vector<uint8_t> bytes;
    if (!ArchiveFile::ReadFile(path, bytes)) return false;
    ArchiveHeader header;
    if (!ArchiveHeader::Parse(bytes.data(), bytes.size(), header)) return false;
    if (header.Packed < 0 || uint64_t(header.Packed) > bytes.size() - ArchiveHeader::Size) return false;
    if (header.Unpacked < 0 || header.Unpacked > kMaxIndexBytes) return false;

    // Room for ten times the unpacked size, as far as the packed bytes can
    // fill it (a match of 2 bytes gives at most 18).
    int64_t room = std::min({header.Unpacked * 10, header.Packed * 9 + 18, kMaxIndexBytes});
    input_.assign(bytes.begin() + ArchiveHeader::Size, bytes.begin() + ArchiveHeader::Size + header.Packed);
    output_.assign(size_t(room) + 1, 0);
    size_t got = DecodeLzss(input_.data(), input_.size(), output_.data(), size_t(room));
    index.Reserve(int32_t(got));
    index.Append(output_.data(), int32_t(got));
    FreeWorkBuffers();
    return true;
}

void LZW::ParseIndex(const ByteBuffer& index) {
    categories_.ParseIndex(index.data(), size_t(index.size()));
}

void LZW::ParseSystemDefinitions() {
    definitions_ = SystemDefinitions();
    std::string text = systemfile::RecordText(systemRecords_, systemfile::Definitions);
    definitions_.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    FlagVariables.clear();
    for (int32_t i = 0; i < definitions_.BV; ++i) FlagVariables[i] = 0;
}
