// Opening the archive set at start-up: the system file, the three index/data
// pairs and the optional override pair.
#include <algorithm>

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

    auto index = [&](const char* name) {
        std::string p = path(name);
        ByteBuffer buffer(ByteBuffer::StepState);
        if (!ReadIndexFile(p, buffer)) throw ScriptException("%s開けません", p.c_str());
        ParseIndex(buffer);
    };
    index("dSch.dat");
    OpenDataFile(sceneData_, path("dSc.dat"), true);
    index("dPih.dat");
    OpenDataFile(pictureData_, path("dPi.dat"), true);
    OpenDataFile(pictureAlternate_, path("dPia.dat"), false);
    index("dSo.dat");
    OpenDataFile(soundData_, path("dSoh.dat"), true);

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

void LZW::OpenDataFile(ArchiveFile& file, const std::string& path, bool required) {
    if (!file.Open(path) && required) throw ScriptException("%s開けません", path.c_str());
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
