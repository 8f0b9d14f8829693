/*
 * Turns the engine's running state into the byte block of a save image and back. EncodeEngineBlock
 * appends the fields to a Writer, and DecodeEngineBlock takes them from a Reader in the same
 * order. The fields carry no tags, so a field added on one side must be added at the same place on
 * the other. Decoding writes straight into the caller's data, even before it meets damage, so
 * after a false result that data is a mix of old and new values.
 */
#include "saves/EngineBlock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "saves/SaveImageLayout.h"

namespace {

struct Writer {
    std::string out;
    void Int(int32_t v) {
        // The shift is done before the mask, so the low byte goes first: 258 is written as 02 01
        // 00 00.
        for (int i = 0; i < 4; ++i) out += char(uint32_t(v) >> (8 * i) & 0xFF);
    }
    void Text(const std::string& s) {
        Int(int32_t(s.size()));
        out += s;
    }
    void Map(const IntPairs& pairs) {
        Int(int32_t(pairs.size()));
        for (const auto& [k, v] : pairs) {
            Int(k);
            Int(v);
        }
    }
};

// Each read is guarded: a value the block does not hold leaves its target.
struct Reader {
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;
    bool damaged = false;

    // A failed Int can move at past the end, where size - at would wrap to a huge number, hence
    // the test.
    size_t Left() const { return at < size ? size - at : 0; }
    bool Int(int32_t& v) {
        if (Left() < 4) {
            // Moves on even though nothing was read, so the one to three bytes left over are not
            // taken for a later field. With size 10 and at 8, at becomes 12 and Left gives 0 from
            // then on.
            at += 4;
            return false;
        }
        v = LoadInt(bytes + at);
        at += 4;
        return true;
    }
    // A counted text of at most limit bytes; a longer or negative length is
    // damage, one beyond the block a cut.
    bool Text(std::string& s, int32_t limit) {
        int32_t n = 0;
        if (!Int(n)) return false;
        if (n < 0 || n > limit) {
            damaged = true;
            return false;
        }
        if (size_t(n) > Left()) return false;
        s.assign(reinterpret_cast<const char*>(bytes) + at, size_t(n));
        at += size_t(n);
        return true;
    }
    // A count of records of at least recordBytes each, held to the block.
    bool Count(int32_t& n, size_t recordBytes) {
        if (!Int(n)) return false;
        if (n < 0) {
            damaged = true;
            return false;
        }
        // Bounds the caller's loop by the bytes present: a count of 1000 with 20 bytes left and
        // 8-byte records becomes 2.
        n = int32_t(std::min<size_t>(size_t(n), Left() / recordBytes));
        return true;
    }
    bool Map(IntPairs& pairs) {
        int32_t n;
        if (!Count(n, 8)) return false;
        pairs.clear();
        for (int32_t i = 0; i < n; ++i) {
            int32_t k = 0, v = 0;
            Int(k);
            Int(v);
            pairs.emplace_back(k, v);
        }
        return true;
    }
};

constexpr size_t kFrameBytes = 6 * 4;  // five ints and the locals' count
constexpr size_t kPictureBytes = 4 * 4;

}  // namespace

std::string EncodeEngineBlock(const EngineBlockData& d) {
    Writer w;
    w.Text(d.TimeStamp);
    w.Int(d.WorkingKey);
    w.Text(d.WorkingText);
    w.Text(d.FetchedText);
    w.Int(d.WorkingReadPos);
    w.Int(int32_t(d.Frames.size()));
    for (const SavedCallFrame& f : d.Frames) {
        for (int32_t v : {f.Scene, f.Line, f.RevealPos, f.OpenBlockCount, f.LocalCount}) w.Int(v);
        w.Map(f.Locals);
    }
    w.Int(d.OpenBlockCount);
    w.Map(d.NormalVariables);
    w.Int(d.LocalCount);
    w.Map(d.LocalVariables);
    // The key is not written. Decoding numbers the maps from 1 by position, so Arrays must hold
    // every key in order without a gap.
    for (const auto& array : d.Arrays) w.Map(array.second);
    for (int32_t v : {d.AnimationsRunning, d.Mode, d.Scene, d.ChoiceOpen, d.LineFinished, d.LineIndex}) w.Int(v);
    w.Int(int32_t(d.Pictures.size()));
    for (const SavedPicture& p : d.Pictures)
        for (int32_t v : {p.Number, p.X, p.Y, p.UseCount}) w.Int(v);
    w.Int(d.ClickMapFlag);
    if (d.ClickMapFlag != 0) {
        w.Int(d.MapNumber);
        w.Int(d.ResultVariable);
        w.Int(d.EnabledOnly);
        // The marks go out without a count. Decoding takes their number from ButtonCount for this
        // map, so EnabledMarks must have one entry for each button.
        if (d.MapNumber != -1 && d.EnabledOnly == 1)
            for (int32_t mark : d.EnabledMarks) w.Int(mark);
    }
    std::string box;
    {
        Writer b;
        for (int32_t v : d.ChoiceBox) b.Int(v);
        box = b.out;
    }
    w.Text(box);
    w.Int(d.TextLayout);
    for (int32_t v : d.NumberSlots) w.Int(v);
    return w.out;
}

bool DecodeEngineBlock(const uint8_t* bytes, size_t size, const EngineBlockShape& shape, EngineBlockData& d) {
    Reader r{bytes, size};
    r.Text(d.TimeStamp, kMaxStampBytes);
    // The working line is cleared before its fields are read.
    d.WorkingKey = 0;
    d.WorkingText.clear();
    d.FetchedText.clear();
    r.Int(d.WorkingKey);
    r.Text(d.WorkingText, kMaxLineBytes);
    r.Text(d.FetchedText, kMaxLineBytes);
    r.Int(d.WorkingReadPos);

    int32_t frames;
    if (r.Count(frames, kFrameBytes)) {
        d.FramesRead = true;
        d.Frames.clear();
        // A frame's locals make it longer than kFrameBytes, so the count is only an upper limit
        // and the space is tested again before each frame.
        for (int32_t i = 0; i < frames && r.Left() >= kFrameBytes; ++i) {
            SavedCallFrame f;
            for (int32_t* v : {&f.Scene, &f.Line, &f.RevealPos, &f.OpenBlockCount, &f.LocalCount}) r.Int(*v);
            r.Map(f.Locals);
            d.Frames.push_back(std::move(f));
        }
    }
    r.Int(d.OpenBlockCount);
    // Map leaves its target alone when the count cannot be read, so without this a cut block would
    // keep the running variables.
    d.NormalVariables.clear();
    r.Map(d.NormalVariables);
    r.Int(d.LocalCount);
    d.LocalVariables.clear();
    r.Map(d.LocalVariables);
    d.Arrays.clear();
    for (int32_t key = 1; key < shape.ArrayCount && r.Left() >= 4; ++key) {
        IntPairs pairs;
        if (r.Map(pairs)) d.Arrays.emplace_back(key, std::move(pairs));
    }
    for (int32_t* v : {&d.AnimationsRunning, &d.Mode, &d.Scene, &d.ChoiceOpen, &d.LineFinished, &d.LineIndex})
        r.Int(*v);
    int32_t pictures;
    d.Pictures.clear();
    if (r.Count(pictures, kPictureBytes))
        for (int32_t i = 0; i < pictures; ++i) {
            SavedPicture p;
            for (int32_t* v : {&p.Number, &p.X, &p.Y, &p.UseCount}) r.Int(*v);
            d.Pictures.push_back(p);
        }
    if (r.Int(d.ClickMapFlag) && d.ClickMapFlag != 0) {
        r.Int(d.MapNumber);
        r.Int(d.ResultVariable);
        r.Int(d.EnabledOnly);
        // No map (-1) has no buttons. A shape without ButtonCount gives -1, so any real map number
        // is then refused.
        const int32_t buttons = d.MapNumber == -1 ? 0 : shape.ButtonCount ? shape.ButtonCount(d.MapNumber) : -1;
        if (buttons < 0) return false;  // a map this game does not have
        d.EnabledMarks.clear();
        if (d.MapNumber != -1 && d.EnabledOnly == 1)
            for (int32_t i = 0; i < buttons && r.Left() >= 4; ++i) {
                int32_t mark = 0;
                r.Int(mark);
                d.EnabledMarks.push_back(mark);
            }
    }
    std::string box;
    // A shorter box is skipped and leaves ChoiceBox and ChoiceBoxRead as they were, while a length
    // above 32 marks the block as damaged.
    if (r.Text(box, 32) && box.size() == 32) {
        d.ChoiceBoxRead = true;
        for (int i = 0; i < 8; ++i) d.ChoiceBox[i] = LoadInt(reinterpret_cast<const uint8_t*>(box.data()) + 4 * i);
    }
    r.Int(d.TextLayout);
    for (int32_t& v : d.NumberSlots) r.Int(v);
    // A block that is merely cut short still passes.
    return !r.damaged;
}

std::string SaveTimeStamp(int64_t now) {
    const std::time_t t = std::time_t(now);
    std::tm local{};
    // These values stand when the time cannot be converted, which gives "[-1:-1 0,00/00]".
    int hour = -1, minute = -1, year = 0, month = 0, day = 0;
    if (localtime_r(&t, &local)) {
        hour = local.tm_hour;
        minute = local.tm_min;
        // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2.
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
    }
    char text[64];
    std::snprintf(text, sizeof text, "[%02d:%02d %d,%02d/%02d]", hour, minute, year, month, day);
    return text;
}
