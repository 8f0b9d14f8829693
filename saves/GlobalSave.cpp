#include "saves/GlobalSave.h"

#include <bit>
#include <climits>
#include <iterator>
#include <string_view>

namespace {

class Writer {
public:
    void Int(int32_t v) { Uint(uint32_t(v)); }
    void Uint(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
    }
    void Byte(uint8_t v) { out.push_back(char(v)); }
    std::string out;
};

// Each read needs the whole field inside the file; the first one that does
// not fit leaves its target alone and makes every later read fail too.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}
    bool Fits(size_t n) const { return ok_ && n <= file_.size() - pos_; }
    // Fails the reader when n more bytes are not there.
    bool Need(size_t n) {
        if (!Fits(n)) ok_ = false;
        return ok_;
    }
    bool Uint(uint32_t& v) {
        if (!Need(4)) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(file_[pos_ + size_t(i)])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Int(int32_t& v) {
        uint32_t u;
        if (!Uint(u)) return false;
        v = std::bit_cast<int32_t>(u);
        return true;
    }
    bool Byte(uint8_t& v) {
        if (!Need(1)) return false;
        v = uint8_t(file_[pos_++]);
        return true;
    }
    // The next n bytes (n already known to fit).
    const char* Take(size_t n) {
        const char* p = file_.data() + pos_;
        pos_ += n;
        return p;
    }
    // The bytes from offset start up to the read position.
    std::string_view Since(size_t start) const { return std::string_view(file_).substr(start, pos_ - start); }
    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }

private:
    const std::string& file_;
    size_t pos_ = 0;
    bool ok_ = true;
};

void WriteHead(Writer& w, const GlobalSaveHead& h) {
    for (int32_t v : {h.FullScreen, h.SoftwareScaling, h.TextSpeedChoice, h.VoiceOn, h.EffectOn, h.MusicOn,
                      h.FontIndex[0], h.FontIndex[1], h.FontIndex[2], h.SkipUnreadAllowed, h.ScreenValues[0],
                      h.ScreenValues[1], h.ScreenValues[2]})
        w.Int(v);
}

void ReadHead(Reader& r, GlobalSaveHead& h) {
    for (int32_t* v : {&h.FullScreen, &h.SoftwareScaling, &h.TextSpeedChoice, &h.VoiceOn, &h.EffectOn, &h.MusicOn,
                       &h.FontIndex[0], &h.FontIndex[1], &h.FontIndex[2], &h.SkipUnreadAllowed, &h.ScreenValues[0],
                       &h.ScreenValues[1], &h.ScreenValues[2]})
        r.Int(*v);
}

// The tail's ints in file order; the transparency byte stands after the
// four text options, the colours after it.
void WriteTail(Writer& w, const GlobalSaveTail& t) {
    for (int32_t v : {t.BgmVolume, t.VoiceVolume, t.EffectVolume, t.LoopSoundVolume, t.VoiceSkipEnabled,
                      t.DuckingEnabled, t.LoopSoundEnabled, t.MsPerChar, t.MsPerCharSetting, t.AutoModeDelay,
                      t.AutoModeOn, t.TextOptions[0], t.TextOptions[1], t.TextOptions[2], t.TextOptions[3]})
        w.Int(v);
    w.Byte(t.Transparency);
    w.Uint(t.TextColour);
    w.Uint(t.ShadowColour);
    for (const auto& pair : t.CustomColours) {
        w.Uint(pair[0]);
        w.Uint(pair[1]);
    }
    for (int32_t v : {t.SkipCutsEffects, t.EffectsOff, t.ScreenSecondValue}) w.Int(v);
}

// A tail cut short keeps the defaults of its missing fields.
void ReadTail(Reader& r, GlobalSaveTail& t) {
    for (int32_t* v : {&t.BgmVolume, &t.VoiceVolume, &t.EffectVolume, &t.LoopSoundVolume, &t.VoiceSkipEnabled,
                       &t.DuckingEnabled, &t.LoopSoundEnabled, &t.MsPerChar, &t.MsPerCharSetting, &t.AutoModeDelay,
                       &t.AutoModeOn, &t.TextOptions[0], &t.TextOptions[1], &t.TextOptions[2], &t.TextOptions[3]})
        r.Int(*v);
    r.Byte(t.Transparency);
    r.Uint(t.TextColour);
    r.Uint(t.ShadowColour);
    for (auto& pair : t.CustomColours) {
        r.Uint(pair[0]);
        r.Uint(pair[1]);
    }
    for (int32_t* v : {&t.SkipCutsEffects, &t.EffectsOff, &t.ScreenSecondValue}) r.Int(*v);
}

// One read-mark record: K, then K marks. A negative K holds no marks.
bool ReadMarkRecord(Reader& r, std::vector<int8_t>* marks, std::string* raw) {
    size_t start = r.pos();
    int32_t k;
    if (!r.Int(k)) return false;
    size_t count = k > 0 ? size_t(k) : 0;
    if (!r.Need(count)) return false;
    const char* bytes = r.Take(count);
    if (marks) marks->assign(bytes, bytes + count);
    if (raw) raw->append(r.Since(start));
    return true;
}

// ceil(F / 8) bytes of flags, least significant bit first; the set bits read.
uint32_t ReadFlags(Reader& r, int32_t flagCount, std::vector<uint8_t>& flags) {
    uint32_t set = 0;
    int64_t bytes = flagCount > 0 ? (int64_t(flagCount) + 7) / 8 : 0;
    std::vector<uint8_t> read;
    for (int64_t i = 0; i < bytes; ++i) {
        uint8_t b;
        if (!r.Byte(b)) return set;
        for (int bit = 0; bit < 8; ++bit) read.push_back(uint8_t(b >> bit & 1));
        set += uint32_t(std::popcount(b));
    }
    // The bits beyond flag F - 1 in the last byte name no flag: they read as 0.
    for (size_t i = size_t(flagCount > 0 ? flagCount : 0); i < read.size(); ++i) read[i] = 0;
    flags = std::move(read);
    return set;
}

}  // namespace

int32_t GlobalSaveCheckWord(uint32_t setFlags, int32_t startupCounter) {
    uint32_t word = setFlags * 0x9E3779B1u + 0x7F4A7C15u;
    word ^= (std::bit_cast<uint32_t>(startupCounter) + 0x165667B1u) * 0x85EBCA77u;
    return std::bit_cast<int32_t>(word);
}

std::string EncodeGlobalSave(const GlobalSaveData& data) {
    Writer w;
    w.Int(data.Version);
    w.Int(data.StartupCounter);
    WriteHead(w, data.Head);

    w.Int(int32_t(data.ReadMarks.size()) + data.ExtraMarkCount);
    for (const std::vector<int8_t>& marks : data.ReadMarks) {
        w.Int(int32_t(marks.size()));
        for (int8_t m : marks) w.Byte(uint8_t(m));
    }
    w.out += data.ExtraMarkBytes;

    // Byte 0 of a slot is the value modulo 256; bytes 1 to 3 are 0.
    for (int32_t v : data.GlobalVariables) w.Uint(std::bit_cast<uint32_t>(v) & 0xFFu);

    uint32_t set = 0;
    uint8_t byte = 0;
    for (size_t i = 0; i < data.Flags.size(); ++i) {
        if (data.Flags[i]) {
            byte = uint8_t(byte | 1u << (i % 8));
            ++set;
        }
        if (i % 8 == 7) {
            w.Byte(byte);
            byte = 0;
        }
    }
    if (data.Flags.size() % 8 != 0) w.Byte(byte);

    w.Int(GlobalSaveCheckWord(set, data.StartupCounter));
    WriteTail(w, data.Tail);
    return std::move(w.out);
}

GlobalSaveRead DecodeGlobalSave(const std::string& file, const GlobalSaveLayout& layout, GlobalSaveData& data) {
    Reader r(file);
    int32_t version = -1;
    if (file.size() >= 4) r.Int(version);
    if (version != layout.Version) return GlobalSaveRead::WrongVersion;
    data.Version = version;

    int32_t stored = data.StartupCounter;
    r.Int(stored);
    data.StartupCounter = stored == INT_MAX ? stored : stored + 1;
    ReadHead(r, data.Head);

    int32_t n = 0;
    r.Int(n);
    data.ExtraMarkCount = 0;
    data.ExtraMarkBytes.clear();
    std::vector<std::vector<int8_t>> marks;
    for (int32_t scene = 0; scene < n && r.ok(); ++scene) {
        if (scene < layout.SceneCount) {
            marks.emplace_back();
            if (!ReadMarkRecord(r, &marks.back(), nullptr)) marks.pop_back();
        } else if (ReadMarkRecord(r, nullptr, &data.ExtraMarkBytes)) {
            ++data.ExtraMarkCount;
        }
    }
    // Scenes that the file has no record for keep what they had.
    if (marks.size() < data.ReadMarks.size())
        std::move(data.ReadMarks.begin() + ptrdiff_t(marks.size()), data.ReadMarks.end(), std::back_inserter(marks));
    data.ReadMarks = std::move(marks);

    std::vector<int32_t> globals;
    for (int64_t i = 0; i <= int64_t(layout.GlobalCount) && r.ok(); ++i) {
        uint32_t slot;
        if (r.Uint(slot)) globals.push_back(int32_t(slot & 0xFFu));
    }
    data.GlobalVariables = std::move(globals);

    uint32_t set = ReadFlags(r, layout.FlagCount, data.Flags);

    int32_t check = 0;
    r.Int(check);
    if (!r.ok() || check != GlobalSaveCheckWord(set, stored)) return GlobalSaveRead::Unrecognised;
    ReadTail(r, data.Tail);
    return GlobalSaveRead::Read;
}
