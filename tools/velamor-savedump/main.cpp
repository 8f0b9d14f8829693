// velamor-savedump <save file>: the framing and blocks of a save file in
// readable form, for tests and for game makers. Texts are shown as UTF-8.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "saves/EngineBlock.h"
#include "saves/SaveImageLayout.h"

namespace {

// Indexed by the position of a block in SaveImageLayout::Blocks, so the order must match it. A
// name left out at the end would leave a null pointer for main to print.
const char* const kBlockNames[kStateBlockCount] = {
    "engine", "sound", "message window", "in-window choice", "pop-up choice", "pop-up extra",
    "slot-list choice", "slot-list extra", "drawing state"};

// Shift-JIS bytes as UTF-8; bytes that do not convert as \xHH.
std::string Readable(const std::string& sjis) {
    // If iconv has no such conversion, the loop still runs and shows each byte as \xHH.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out;
    size_t i = 0;
    while (i < sjis.size()) {
        // A byte from 0x81 up is tried together with the byte after it, as a double-byte character
        // may start there. The last byte of the text is tried alone.
        const size_t n = (uint8_t(sjis[i]) >= 0x81 && i + 1 < sjis.size()) ? 2 : 1;
        std::string piece = sjis.substr(i, n);
        char buffer[16];
        char* in = piece.data();
        size_t inLeft = piece.size();
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        // Control characters convert without error but would disturb the printed report, so they
        // are also shown as \xHH.
        const bool ok = cd != iconv_t(-1) && iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1) &&
                        uint8_t(piece[0]) >= 0x20 && uint8_t(piece[0]) != 0x7F;
        if (ok) {
            out.append(buffer, size_t(to - buffer));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", uint8_t(sjis[i]));
            out += hex;
            // Step over one byte only, even if two were tried, so that the second gets its own
            // chance: 81 20 comes out as \x81 and a space.
            i += 1;
            continue;
        }
        i += n;
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
    return out;
}

// The number in brackets counts all pairs, while the list holds the nonzero ones, at most 64.
// shown goes on counting beyond 64 so the ending can tell a cut list from a full one: 64 nonzero
// pairs print without dots, 65 print the first 64 and then " ...". An empty list also ends in "
// all 0".
void PrintPairs(const char* name, const IntPairs& pairs) {
    std::printf("  %s (%zu):", name, pairs.size());
    size_t shown = 0;
    for (const auto& [k, v] : pairs) {
        if (v == 0) continue;  // the many zero variables say nothing
        if (shown++ < 64) std::printf(" %d=%d", k, v);
    }
    std::printf("%s\n", shown > 64 ? " ..." : shown == 0 ? " all 0" : "");
}

void PrintEngineBlock(const uint8_t* bytes, size_t size) {
    EngineBlockData d;
    // The array count and the maps are the running game's; without it the
    // arrays are read up to the last whole map and every map number shown.
    const EngineBlockShape shape{65536, [](int32_t) { return 0; }};
    // A failed decode does not stop the dump: the fields are printed from d either way, and the
    // verdict comes as the last line.
    const bool sound = DecodeEngineBlock(bytes, size, shape, d);
    std::printf("  time stamp: %s\n", Readable(d.TimeStamp).c_str());
    std::printf("  working line: key %d, %zu bytes, read position %d; fetched line %zu bytes\n", d.WorkingKey,
                d.WorkingText.size(), d.WorkingReadPos, d.FetchedText.size());
    std::printf("  call stack: %zu frames\n", d.Frames.size());
    for (const SavedCallFrame& f : d.Frames)
        std::printf("    scene %d line %d reveal %d blocks %d locals %d\n", f.Scene, f.Line, f.RevealPos,
                    f.OpenBlockCount, f.LocalCount);
    std::printf("  open blocks %d\n", d.OpenBlockCount);
    PrintPairs("normal variables", d.NormalVariables);
    std::printf("  local count %d\n", d.LocalCount);
    PrintPairs("locals", d.LocalVariables);
    for (const auto& [key, pairs] : d.Arrays) PrintPairs(("array " + std::to_string(key)).c_str(), pairs);
    std::printf("  animations %d, mode %d, scene %d, choice open %d, line finished %d, line %d\n",
                d.AnimationsRunning, d.Mode, d.Scene, d.ChoiceOpen, d.LineFinished, d.LineIndex);
    std::printf("  pictures (%zu):", d.Pictures.size());
    for (const SavedPicture& p : d.Pictures) std::printf(" %d@(%d,%d)x%d", p.Number, p.X, p.Y, p.UseCount);
    std::printf("\n  clickable map: flag %d", d.ClickMapFlag);
    // The map number, result variable and enabled-only setting are shown only when the flag is
    // set.
    if (d.ClickMapFlag) std::printf(", map %d, variable %d, enabled only %d", d.MapNumber, d.ResultVariable, d.EnabledOnly);
    std::printf("\n  choice box:");
    for (int32_t v : d.ChoiceBox) std::printf(" %d", v);
    std::printf("\n  text layout %d; number slots:", d.TextLayout);
    for (int32_t v : d.NumberSlots) std::printf(" %d", v);
    std::printf("\n%s", sound ? "" : "  (the block is damaged: a load refuses it)\n");
}

}  // namespace

// Returns 2 for wrong usage, 1 when the file cannot be opened or its framing does not parse, and 0
// otherwise, even if the engine block turns out to be damaged. The framing message goes to
// standard output with the rest of the report, the other two to standard error.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velamor-savedump <save file>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be opened\n", argv[1]);
        return 1;
    }
    // The whole file stays in memory until the end, because bytes points into this string and the
    // spans in l are offsets into it.
    const std::string file(std::istreambuf_iterator<char>(in), {});
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(file.data());
    SaveImageLayout l;
    // This has to succeed before a span is used: the substr calls and the pointer passed to
    // PrintEngineBlock take their offsets and sizes from l without a further check.
    if (!ParseSaveImageLayout(bytes, file.size(), l)) {
        std::printf("%zu bytes: not a whole save image (cut or damaged framing)\n", file.size());
        return 1;
    }
    std::printf("version %d\n", l.Version);
    std::printf("thumbnail %zu bytes at %zu\n", l.Thumbnail.Size, l.Thumbnail.At);
    std::printf("title (%zu bytes): %s\n", l.Title.Size, Readable(file.substr(l.Title.At, l.Title.Size)).c_str());
    std::printf("text (%zu bytes): %s\n", l.Text.Size, Readable(file.substr(l.Text.At, l.Text.Size)).c_str());
    for (int i = 0; i < kStateBlockCount; ++i) {
        const ByteSpan& b = l.Blocks[size_t(i)];
        std::printf("block %d, %s: %zu bytes at %zu\n", i + 1, kBlockNames[i], b.Size, b.At);
        // Only the engine block is decoded; for the others the size and offset are the whole
        // report.
        if (i == EngineBlock) PrintEngineBlock(bytes + b.At, b.Size);
    }
    // Bytes beyond the last block are reported but are no error. If that block starts at 900 with
    // 80 bytes in a file of 1000, the line says 20 bytes.
    const size_t end = l.Blocks[kStateBlockCount - 1].At + l.Blocks[kStateBlockCount - 1].Size;
    if (end != file.size()) std::printf("%zu bytes after the last block\n", file.size() - end);
    return 0;
}
