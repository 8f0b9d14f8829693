#include "tools/packlib/Manifest.h"

#include <filesystem>

#include "tools/packlib/ArchiveWriter.h"
#include "tools/packlib/PackError.h"
#include "tools/packlib/PictureEntries.h"
#include "tools/packlib/SceneCompiler.h"
#include "tools/packlib/SoundEntries.h"
#include "tools/packlib/SourceText.h"
#include "tools/packlib/SystemFileWriter.h"
#include "tools/packlib/TableWriters.h"

namespace fs = std::filesystem;

namespace pack {

namespace {
// The text after the first n words of a line.
std::string RestAfter(const std::string& line, int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = at == std::string::npos ? line.size() : line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    return at < line.size() ? line.substr(at + 1) : std::string();
}

struct Builder {
    fs::path base;
    std::vector<std::string> searchFolders;
    SystemFileSource system;
    std::vector<EntrySource> entries;
    bool literalOnly = false;

    // Next to the manifest, else in the first search folder that has it.
    std::string Path(const std::string& name) const {
        fs::path local = base / name;
        std::error_code ec;
        if (fs::exists(local, ec) || fs::path(name).is_absolute()) return local.string();
        for (const std::string& folder : searchFolders) {
            fs::path found = fs::path(folder) / name;
            if (fs::exists(found, ec)) return found.string();
        }
        return local.string();
    }

    void Statement(const SourceLine& line, const std::string& where) {
        std::vector<std::string> w = SplitWords(line.text, where);
        const std::string& head = w[0];
        auto need = [&](size_t n) {
            if (w.size() < n + 1) throw PackError(where + ": " + head + " needs " + std::to_string(n) + " words");
        };
        if (head == "caption") {
            system.caption = EscapedToCp932(RestAfter(line.text, 1));
        } else if (head == "define") {
            need(1);
            system.definitions.emplace_back(w[1], w.size() > 2 ? ParseInt(w[2], where) : -1);
        } else if (head == "list") {
            need(1);
            std::string text = EscapedToCp932(RestAfter(line.text, 2));
            if (w[1] == "AH:") system.breakListAH = text;
            else if (w[1] == "AL:") system.breakListAL = text;
            else if (w[1] == "WC:") system.waitList = text;
            else throw PackError(where + ": unknown list " + w[1]);
        } else if (head == "savestyle") {
            system.saveListStyle = EscapedToCp932(RestAfter(line.text, 1));
        } else if (head == "clickmap") {
            need(2);
            const bool text = w.size() > 3 && w[3] == "text";
            (w[1] == "1" ? system.mapDefinition1 : system.mapDefinition2) =
                text ? CompileClickableMap(ReadTextFile(Path(w[2])), w[2]) : ReadBinaryFile(Path(w[2]));
        } else if (head == "scene") {
            need(2);
            Add('a', uint32_t(ParseInt(w[1], where)), CompileScene(ReadTextFile(Path(w[2])), w[2]));
        } else if (head == "table") {
            need(2);
            Add(Letter(w[1], where), 0, CompileTable(w[1][0], ReadTextFile(Path(w[2])), w[2]));
        } else if (head == "binary") {
            need(2);
            Add(Letter(w[1], where), 0, ReadBinaryFile(Path(w[2])));
        } else if (head == "override") {
            need(3);
            Override(Letter(w[1], where), ParseInt(w[2], where), ReadBinaryFile(Path(w[3])));
        } else if (head == "picture") {
            Picture(w, where);
        } else if (head == "rule") {
            need(1);
            Add('n', 0, RulePictureEntry(ReadBinaryFile(Path(w[1])), where));
        } else if (head == "override-picture") {
            need(3);
            Override('b', ParseInt(w[1], where), PictureEntry(Letter(w[2], where), ReadBinaryFile(Path(w[3])), where));
        } else if (head == "voice" || head == "effect") {
            need(1);
            Add(head == "voice" ? 'j' : 'k', 0, OneShotSoundEntry(ReadBinaryFile(Path(w[1])), where));
        } else if (head == "override-voice") {
            need(2);
            Override('j', ParseInt(w[1], where), OneShotSoundEntry(ReadBinaryFile(Path(w[2])), where));
        } else if (head == "stream") {
            Stream(w, where);
        } else if (head == "music" || head == "movie") {
            Add(head == "music" ? 'h' : 'i', 0, FileNameEntry(EscapedToCp932(RestAfter(line.text, 1)), where));
        } else if (head == "option" && w.size() == 2 && w[1] == "literal-only") {
            literalOnly = true;
        } else {
            throw PackError(where + ": unknown statement " + head);
        }
    }

    // picture <a|b|c> <file> [alternate]
    void Picture(const std::vector<std::string>& w, const std::string& where) {
        if (w.size() < 3 || w.size() > 4 || (w.size() == 4 && w[3] != "alternate"))
            throw PackError(where + ": picture needs a kind, a file and optionally alternate");
        Add('b', 0, PictureEntry(Letter(w[1], where), ReadBinaryFile(Path(w[2])), where));
        entries.back().alternate = w.size() == 4 ? 1 : 0;
    }

    // stream <file> <loop start> <loop end> <buffer frames> [plain]
    void Stream(const std::vector<std::string>& w, const std::string& where) {
        if (w.size() < 5 || w.size() > 6 || (w.size() == 6 && w[5] != "plain"))
            throw PackError(where + ": stream needs a file, loop start, loop end, buffer frames and optionally plain");
        StreamSettings settings{ParseInt(w[2], where), ParseInt(w[3], where), ParseInt(w[4], where), w.size() == 5};
        Add('u', 0, StreamMusicEntry(ReadBinaryFile(Path(w[1])), settings, where));
    }

    void Override(char kind, int32_t target, std::vector<uint8_t> bytes) {
        EntrySource e;
        e.letter = '0';
        e.overrideKind = kind;
        e.overrideTarget = target;
        e.bytes = std::move(bytes);
        entries.push_back(std::move(e));
    }

    static char Letter(const std::string& word, const std::string& where) {
        if (word.size() != 1) throw PackError(where + ": not a category letter: " + word);
        return word[0];
    }

    void Add(char letter, uint32_t id, std::vector<uint8_t> bytes) {
        EntrySource e;
        e.letter = letter;
        e.id = id;
        e.bytes = std::move(bytes);
        entries.push_back(std::move(e));
    }
};
}  // namespace

void BuildGameFolder(const std::string& manifestPath, const std::string& outputFolder,
                     const std::vector<std::string>& searchFolders) {
    Builder b;
    b.base = fs::path(manifestPath).parent_path();
    b.searchFolders = searchFolders;
    for (const SourceLine& line : MeaningfulLines(ReadTextFile(manifestPath)))
        b.Statement(line, manifestPath + ":" + std::to_string(line.number));

    std::error_code ec;
    fs::create_directories(outputFolder, ec);
    if (ec) throw PackError("cannot create " + outputFolder);
    WriteBytes(outputFolder + "/dSy.dat", WriteSystemFile(b.system, b.literalOnly));
    ArchiveSetWriter archives(b.literalOnly);
    for (EntrySource& e : b.entries) archives.Add(std::move(e));
    archives.WriteFolder(outputFolder);
}

}  // namespace pack
