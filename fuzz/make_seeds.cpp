// The seed writer of the fuzz targets: packs the demo game and the seed
// manifest with the game-data writer (each entry's bytes written out as
// well), runs the demo headless to take its state blocks and global save,
// and sorts all of it into one seed folder per target.
//   make_seeds <source root> <seed folder> <demo folder> <assets folder> <work folder>
#include <sndfile.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "compositor/CDraw.h"
#include "executive/MainExecutive.h"
#include "fuzz/FuzzSupport.h"
#include "tests/sound/SoundData.h"
#include "textwindow/ClickableMap.h"
#include "tools/PictureWriter.h"
#include "tools/packlib/LzssPacker.h"
#include "tools/packlib/Manifest.h"

namespace fs = std::filesystem;
using fuzz::Bytes;

namespace {

// The root that Seed writes under; main sets it before the first Seed call.
fs::path seeds;

// A file that can't be opened gives an empty result rather than an error.
Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const Bytes& bytes) {
    // An ofstream creates no folders, so the parents must exist before it opens the file.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    Write(seeds / target / name, bytes);
}

// Entry files "<letter>-<n>" of the entries folders, by letter.
std::multimap<char, fs::path> Entries(const std::vector<fs::path>& folders) {
    // The key is the first character of the file name, which lets main take all entries of one
    // letter as a single range.
    std::multimap<char, fs::path> out;
    for (const fs::path& folder : folders)
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) out.emplace(e.path().filename().string()[0], e.path());
    return out;
}

// The demo's manifest on a quarter of its screen (window rectangles and font
// size scaled down too): the targets that run the game spend their time in
// the engine's logic instead of in pixels.
Bytes SmallScreen(const Bytes& manifest) {
    // Only lines that consist wholly of such a define with a plain decimal number are changed; all
    // others pass through as they are.
    static const std::regex geometry("^define (W|H|AT|AL|AB|AR|NT|NL|NB|NR|F): ([0-9]+)$");
    std::istringstream in(std::string(manifest.begin(), manifest.end()));
    std::string out, line;
    while (std::getline(in, line)) {
        std::smatch m;
        // The font size F is halved and the other values are quartered, in integer division: "W:
        // 800" becomes "W: 200" and "F: 25" becomes "F: 12".
        if (std::regex_match(line, m, geometry))
            line = "define " + m[1].str() + ": " + std::to_string(std::stoi(m[2].str()) / (m[1] == "F" ? 2 : 4));
        out += line + "\n";
    }
    return Bytes(out.begin(), out.end());
}

// The folder's name goes in front because both entries folders can hold a file of the same name,
// and the second seed would then overwrite the first.
std::string Name(const fs::path& p) { return p.parent_path().filename().string() + "-" + p.filename().string(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: make_seeds <source root> <seed folder> <demo folder> <assets folder> <work folder>\n");
        return 2;
    }
    const fs::path root = argv[1], demo = argv[3], assets = argv[4], work = argv[5];
    seeds = argv[2];
    try {
        // Both folders are deleted with everything in them, so neither argument may name a folder
        // that holds the sources, the assets or other files worth keeping.
        fs::remove_all(seeds);
        fs::remove_all(work);
        fs::create_directories(work / "src");
        Write(work / "game.manifest", SmallScreen(Read(root / "demo/game.manifest")));
        // The reduced manifest lies in the work folder, so the folders of its source files are
        // passed separately. The last argument receives the single entries that are sorted into
        // seeds below.
        pack::BuildGameFolder((work / "game.manifest").string(), demo.string(),
                              {(root / "demo").string(), assets.string()}, (work / "demo").string());
        // The sine files must be written before the next build, which gets this folder as its only
        // source folder.
        Write(work / "src/sine.ogg", testdata::SineOgg(2, 22050, 11025, 0.5));
        Write(work / "src/sine.wav", testdata::SineWave(SF_FORMAT_PCM_16, 1, 22050, 2205, 0.5));
        pack::BuildGameFolder((root / "fuzz/seeds/seeds.manifest").string(), (work / "game").string(),
                              {(work / "src").string()}, (work / "seeds").string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        return 1;
    }

    const auto entries = Entries({work / "demo", work / "seeds"});
    // Calls f with the path of every entry of one letter. A letter without entries makes no call,
    // so its targets get no seed and no message appears.
    auto each = [&](char letter, auto f) {
        auto [from, to] = entries.equal_range(letter);
        for (auto it = from; it != to; ++it) f(it->second);
    };
    for (const auto& [letter, path] : entries) {
        // LzssFuzz takes its output capacity from these two bytes, as 65535 modulo (input size * 9
        // + 20). An input of 100 bytes gives 65535 % 920 = 215, a cut output; from 7280 bytes on
        // the capacity is the full 65535.
        Bytes seed{0xFF, 0xFF};
        Bytes packed = pack::PackLzss(Read(path));
        seed.insert(seed.end(), packed.begin(), packed.end());
        Seed("LzssFuzz", Name(path), seed);
        // SceneFuzz runs the same bytes through every table parser, so entries of all these
        // letters can share its folder.
        if (std::string("adfpqtlv").find(letter) != std::string::npos) Seed("SceneFuzz", Name(path), Read(path));
    }
    each('b', [&](const fs::path& p) { Seed("PictureFuzz", Name(p), Read(p)); });
    Seed("BmpFuzz", "frame.bmp", Read(assets / "frame.bmp"));
    // The 24 bytes are 3 * 2 pixels of four bytes each.
    picturewriter::RgbaImage small{3, 2, Bytes(24, 0x80)};
    Seed("BmpFuzz", "small.bmp", picturewriter::WriteBmp(small));
    for (char letter : {'j', 'k'}) each(letter, [&](const fs::path& p) { Seed("OneShotFuzz", Name(p), Read(p)); });
    // The repair target sets the page checksums and scrambles its input itself, so it is given the
    // plain sound files and not the packed entries.
    Seed("OneShotRepairFuzz", "sine.ogg", Read(work / "src/sine.ogg"));
    Seed("OneShotRepairFuzz", "sine.wav", Read(work / "src/sine.wav"));
    each('u', [&](const fs::path& p) {
        Seed("StreamFuzz", Name(p), Read(p));
        Seed("StreamRepairFuzz", Name(p), Read(p));
    });
    each('e', [&](const fs::path& p) { Seed("ClickMapFuzz", Name(p), Read(p)); });
    each('m', [&](const fs::path& p) { Seed("KeyframeFuzz", Name(p), Read(p)); });
    // Every combination becomes a seed, so two f, three p and four c entries give 24. The order of
    // the joined parts is part of the input format.
    each('f', [&](const fs::path& f) {
        each('p', [&](const fs::path& p) {
            each('c', [&](const fs::path& c) {
                Seed("AnimationFuzz", Name(f) + Name(p) + Name(c), fuzz::Join({Read(f), Read(p), Read(c)}));
            });
        });
    });
    // The third text includes a division by zero, and the last has no condition at all.
    const char* expressions[] = {"if (V5 == 9 && V4 == 5)", "if (-(V17 + 3) * 2 % 5 ~ 1 >= !V2 || V3 != 4)",
                                 "if (1 < 2 && 3 <= 4 && 5 > 4 && 6 >= 6 && 7 / 0 == 0)", "exit"};
    for (size_t i = 0; i < std::size(expressions); ++i)
        Seed("ExpressionFuzz", std::to_string(i), Bytes(expressions[i], expressions[i] + std::strlen(expressions[i])));
    for (const fs::path& game : {demo, work / "game"}) {
        // Both games have index files of the same names; the tag keeps their seeds apart.
        const std::string tag = game == demo ? "demo-" : "seeds-";
        for (const char* index : {"dSch.dat", "dPih.dat", "dSo.dat"}) Seed("IndexFuzz", tag + index, Read(game / index));
        Seed("SystemFileFuzz", tag + "dSy.dat", Read(game / "dSy.dat"));
        Seed("EngineFuzz", tag + "scenes", fuzz::Join({Read(game / "dSch.dat"), Read(game / "dSc.dat")}));
    }

    // The demo's own state blocks and global save, taken midway through a run.
    fuzz::RunDemoGame({}, 40, [&](MainExecutive& e) {
        // The order must match Part() in StateFuzz, since the index k is written as the seed's
        // first byte and selects the block there.
        CData* parts[] = {&e.Draw, &e.TextWin, &e.TextWin.SelectWin, &e.Audio};
        for (uint8_t k = 0; k < 4; ++k) {
            // The state is saved first so that the buffer copied below holds this moment's block.
            parts[k]->SaveState();
            const ByteBuffer& b = parts[k]->Buffer();
            Bytes seed{k};
            seed.insert(seed.end(), b.data(), b.data() + b.size());
            Seed("StateFuzz", "block-" + std::to_string(k), seed);
        }
        e.WriteGlobalSave();
        // The file is read back here, inside the callback, while the run's temporary folder is
        // still in use.
        Seed("GlobalSaveFuzz", "demo", Read(fs::path(e.SaveFolder) / "gsave00.dat"));
        // A save image of the running demo, as a slot file holds it.
        e.BuildSaveImage();
        const Bytes image(e.SaveImage.data(), e.SaveImage.data() + e.SaveImage.size());
        Seed("SaveSlotFuzz", "demo", image);
        Seed("SaveImageApplyFuzz", "demo", image);
        Seed("DemoSaveApplyFuzz", "demo", image);
    });
    each('e', [&](const fs::path& p) {
        GGClickableMap map;
        const Bytes definition = Read(p);
        map.LoadDefinition(definition.data(), int32_t(definition.size()));
        map.AnswerVariable = 12;
        map.SaveState();
        // StateFuzz compares the whole byte with 4 before it takes it modulo 4; otherwise 4 would
        // mean block 0, the drawing state.
        Bytes seed{4};
        seed.insert(seed.end(), map.Buffer().data(), map.Buffer().data() + map.Buffer().size());
        Seed("StateFuzz", "map-" + Name(p), seed);
    });
    return 0;
}
