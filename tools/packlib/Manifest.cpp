/*
 * Turns a manifest into the archives of a game folder. A Builder takes the statements one at a
 * time and either sets a field of the system source or compiles a file in memory and appends it to
 * the entries. Checks that need the whole manifest, such as jumps between scenes, run after the
 * last statement. Only then are files written: first the optional entry dump, then the archives,
 * which use up the entries. Faults travel as PackError, while warnings gather in the Builder and
 * are returned.
 */
#include "tools/packlib/Manifest.h"

#include <filesystem>
#include <map>

#include "archives/SystemDefinitions.h"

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
    // Only one blank after the nth word is dropped; further ones belong to the text. For "caption
    // Hi" and n = 1, at stops at 7 and the result is " Hi", with its leading blank.
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = at == std::string::npos ? line.size() : line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    return at < line.size() ? line.substr(at + 1) : std::string();
}

// The values a definition may take, where a wrong one cannot work.
struct DefinitionRange {
    const char* key;
    // Both bounds are allowed values.
    int32_t low, high;
    const char* meaning;
};
// A key that is missing here takes any 32-bit value.
constexpr DefinitionRange kRanges[] = {
    {"W:", 1, 4096, "the screen width"},          {"H:", 1, 4096, "the screen height"},
    {"L:", 1, 1024, "the layer count"},           {"NV:", 0, 1000000, "the normal-variable count"},
    {"GV:", 0, 100000, "the global-variable count"}, {"BV:", 0, 100000, "the picture seen-flag count"},
    {"AV:", 0, 65536, "the script-array count"},  {"F:", 1, 256, "the font size"},
    {"FR:", 0, 255, "a text colour byte"},        {"FG:", 0, 255, "a text colour byte"},
    {"FB:", 0, 255, "a text colour byte"},        {"BR:", 0, 255, "a shadow colour byte"},
    {"BG:", 0, 255, "a shadow colour byte"},      {"BB:", 0, 255, "a shadow colour byte"},
};

bool KnownDefinition(const std::string& key) {
    for (const SystemDefinitions::Key& k : SystemDefinitions::Keys)
        if (key == k.text) return true;
    return false;
}

struct Builder {
    // The manifest's own folder, which relative file names start from.
    fs::path base;
    std::vector<std::string> searchFolders;
    SystemFileSource system;
    // In manifest order, which the entry numbers within a letter follow.
    std::vector<EntrySource> entries;
    bool literalOnly = false;
    // Scene ids with the line that named each, and what the scenes showed.
    std::map<int32_t, std::string> scenes;
    // Kept until CheckWhole, because a scene may jump to one that the manifest names further down.
    std::vector<std::pair<int32_t, SceneFacts>> sceneFacts;
    std::map<std::string, std::string> definedAt;  // definition key -> where
    std::vector<std::string> warnings;

    // A source file's bytes; one that cannot be read is the manifest line's fault.
    std::string Text(const std::string& name, const std::string& where) const {
        // The reader does not know which manifest line asked for the file, so its message is
        // rethrown with that line in front.
        try {
            return ReadTextFile(Path(name));
        } catch (const PackError& e) {
            throw PackError(where + ": " + e.what());
        }
    }
    std::vector<uint8_t> Bytes(const std::string& name, const std::string& where) const {
        const std::string s = Text(name, where);
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    // Next to the manifest, else in the first search folder that has it.
    std::string Path(const std::string& name) const {
        // An absolute name replaces base here and is never looked up in the search folders. The
        // exists calls take an error code, so a path that cannot be examined counts as not found
        // instead of throwing.
        fs::path local = base / name;
        std::error_code ec;
        if (fs::exists(local, ec) || fs::path(name).is_absolute()) return local.string();
        for (const std::string& folder : searchFolders) {
            fs::path found = fs::path(folder) / name;
            if (fs::exists(found, ec)) return found.string();
        }
        // Found nowhere: the path beside the manifest is returned, so the read that follows fails
        // on that name.
        return local.string();
    }

    void Statement(const SourceLine& line, const std::string& where) {
        std::vector<std::string> w = SplitWords(line.text, where);
        const std::string& head = w[0];
        // n counts the words after the statement's name. It has to run before w[1] and later words
        // are used, since indexing past the end of w is undefined.
        auto need = [&](size_t n) {
            if (w.size() < n + 1) throw PackError(where + ": " + head + " needs " + std::to_string(n) + " words");
        };
        if (head == "caption") {
            // Free text comes from the raw line rather than from the split words, so the blanks
            // inside it survive.
            system.caption = EscapedToCp932(RestAfter(line.text, 1));
        } else if (head == "define") {
            need(1);
            Define(w, where);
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
            // Word 3 is optional: with "text" the file is compiled, otherwise its bytes are taken
            // as they are.
            const bool text = w.size() > 3 && w[3] == "text";
            (w[1] == "1" ? system.mapDefinition1 : system.mapDefinition2) =
                text ? CompileClickableMap(Text(w[2], where), w[2]) : Bytes(w[2], where);
        } else if (head == "scene") {
            need(2);
            Scene(ParseInt(w[1], where), w[2], where);
        } else if (head == "table") {
            need(2);
            // Letter makes sure the word is a single character, so w[1][0] is the whole of it.
            Add(Letter(w[1], where), 0, CompileTable(w[1][0], Text(w[2], where), w[2]));
        } else if (head == "binary") {
            need(2);
            Add(Letter(w[1], where), 0, Bytes(w[2], where));
        } else if (head == "override") {
            need(3);
            Override(Letter(w[1], where), ParseInt(w[2], where), Bytes(w[3], where));
        } else if (head == "picture") {
            Picture(w, where);
        } else if (head == "rule") {
            need(1);
            Add('n', 0, RulePictureEntry(ReadBinaryFile(Path(w[1])), where));
        } else if (head == "override-picture") {
            need(3);
            Override('b', ParseInt(w[1], where), PictureEntry(Letter(w[2], where), Bytes(w[3], where), where));
        } else if (head == "voice" || head == "effect") {
            need(1);
            Add(head == "voice" ? 'j' : 'k', 0, OneShotSoundEntry(Bytes(w[1], where), where));
        } else if (head == "override-voice") {
            need(2);
            Override('j', ParseInt(w[1], where), OneShotSoundEntry(Bytes(w[2], where), where));
        } else if (head == "stream") {
            Stream(w, where);
        } else if (head == "music" || head == "movie") {
            // The name is the rest of the line and may therefore contain blanks.
            Add(head == "music" ? 'h' : 'i', 0, FileNameEntry(EscapedToCp932(RestAfter(line.text, 1)), where));
        } else if (head == "option" && w.size() == 2 && w[1] == "literal-only") {
            // Takes effect wherever it stands in the manifest, because packing starts after the
            // last statement.
            literalOnly = true;
        } else {
            throw PackError(where + ": unknown statement " + head);
        }
    }

    void Define(const std::vector<std::string>& w, const std::string& where) {
        const std::string& key = w[1];
        if (!KnownDefinition(key)) throw PackError(where + ": unknown definition " + key);
        if (w.size() > 3) throw PackError(where + ": define takes a key and one value");
        // A key without a value gets -1. The ranges above all start at 0 or 1, so a bare "define
        // W:" is refused, while a key without a range keeps the -1.
        const int32_t value = w.size() > 2 ? ParseInt(w[2], where) : -1;
        for (const DefinitionRange& r : kRanges)
            if (key == r.key && (value < r.low || value > r.high))
                throw PackError(where + ": " + key + " " + std::to_string(value) + " is outside " +
                                std::to_string(r.low) + ".." + std::to_string(r.high) + " (" + r.meaning + ")");
        // emplace leaves an existing element alone, so on a repeat definedAt[key] still holds the
        // first place.
        if (!definedAt.emplace(key, where).second)
            throw PackError(where + ": " + key + " defined twice (first at " + definedAt[key] + ")");
        system.definitions.emplace_back(key, value);
    }

    void Scene(int32_t id, const std::string& file, const std::string& where) {
        if (id < 0) throw PackError(where + ": a scene id cannot be negative");
        // A failed emplace keeps the first line that named the scene, which the message then
        // quotes.
        if (!scenes.emplace(id, where).second)
            throw PackError(where + ": scene " + std::to_string(id) + " named twice (first at " + scenes[id] + ")");
        SceneFacts facts;
        // The scene is compiled at once, so a fault in its text stops the build here; its jump
        // targets are only collected in facts.
        Add('a', uint32_t(id), CompileScene(Text(file, where), file, &facts));
        sceneFacts.emplace_back(id, std::move(facts));
    }

    int32_t Defined(const std::string& key, int32_t fallback) const {
        // Define refuses repeated keys, so the first hit is the only one.
        for (const auto& [k, v] : system.definitions)
            if (k == key) return v;
        return fallback;
    }

    // What the whole manifest must agree on, once every statement is read:
    // errors for jumps to scenes that do not exist, warnings for the traps.
    void CheckWhole(const std::string& manifest) {
        // The targets carry their place in the scene source, so the message points at the jump and
        // not at the manifest line.
        for (const auto& [id, facts] : sceneFacts)
            for (const auto& [target, where] : facts.targets)
                if (!scenes.count(target)) throw PackError(where + ": no scene " + std::to_string(target));
        if (!scenes.count(0)) warnings.push_back(manifest + ": no scene 0; the game starts there");
        if (!definedAt.count("W:") || !definedAt.count("H:"))
            warnings.push_back(manifest + ": no W: or H: definition; the screen would have no size");
        for (const auto& [id, facts] : sceneFacts)
            warnings.insert(warnings.end(), facts.warnings.begin(), facts.warnings.end());
        // Scene puts an id into scenes before it adds the facts, so scenes[id] finds an existing
        // entry here and creates none.
        for (const auto& [id, facts] : sceneFacts)
            if (!facts.waitsOrLeaves)
                warnings.push_back(scenes[id] + ": scene " + std::to_string(id) +
                                   " never waits (no page end, wait, choice or input branch) and goes to no other "
                                   "scene: it runs again every turn and keeps a processor core busy");
        // Both keys hold a scene id. -1 passes silently, 0 gives a warning, and any other value
        // must name a scene of this manifest: with scenes 0 and 5, the value 5 passes and 7
        // throws.
        for (const char* key : {"RC:", "WH:"}) {
            if (!definedAt.count(key)) continue;
            const int32_t scene = Defined(key, -1);
            const std::string where = definedAt[key];
            if (scene == 0)
                warnings.push_back(where + ": " + key + " 0 calls the start scene over the game; name a menu scene " +
                                   "that ends with ReturnRestore, or -1 for none");
            else if (scene != -1 && !scenes.count(scene))
                throw PackError(where + ": " + key + " names no scene " + std::to_string(scene));
        }
    }

    // picture <a|b|c> <file> [alternate]
    void Picture(const std::vector<std::string>& w, const std::string& where) {
        // The counts include the statement's name: three words without alternate, four with it.
        if (w.size() < 3 || w.size() > 4 || (w.size() == 4 && w[3] != "alternate"))
            throw PackError(where + ": picture needs a kind, a file and optionally alternate");
        Add('b', 0, PictureEntry(Letter(w[1], where), Bytes(w[2], where), where));
        // Add has just appended the picture, so back() is that entry. Nothing may be added between
        // the two calls.
        entries.back().alternate = w.size() == 4 ? 1 : 0;
    }

    // stream <file> <loop start> <loop end> <buffer frames> [plain]
    void Stream(const std::vector<std::string>& w, const std::string& where) {
        if (w.size() < 5 || w.size() > 6 || (w.size() == 6 && w[5] != "plain"))
            throw PackError(where + ": stream needs a file, loop start, loop end, buffer frames and optionally plain");
        // The last field is true when the sixth word, "plain", is absent. Braces evaluate from
        // left to right, so the first bad number is the one reported.
        StreamSettings settings{ParseInt(w[2], where), ParseInt(w[3], where), ParseInt(w[4], where), w.size() == 5};
        Add('u', 0, StreamMusicEntry(Bytes(w[1], where), settings, where));
    }

    // An override is filed under the letter '0'. The category it replaces and the target number
    // travel in fields of their own, and the id keeps its default.
    void Override(char kind, int32_t target, std::vector<uint8_t> bytes) {
        EntrySource e;
        e.letter = '0';
        e.overrideKind = kind;
        e.overrideTarget = target;
        e.bytes = std::move(bytes);
        entries.push_back(std::move(e));
    }

    static char Letter(const std::string& word, const std::string& where) {
        // Only the length is checked here; whether the letter suits the statement is left to the
        // code that receives it.
        if (word.size() != 1) throw PackError(where + ": not a category letter: " + word);
        return word[0];
    }

    // Scenes pass their own id; the other statements pass 0. The bytes are taken by value and
    // moved on, so a large entry is not copied again.
    void Add(char letter, uint32_t id, std::vector<uint8_t> bytes) {
        EntrySource e;
        e.letter = letter;
        e.id = id;
        e.bytes = std::move(bytes);
        entries.push_back(std::move(e));
    }
};
}  // namespace

namespace {
// Each entry's unpacked bytes as "<letter>-<number within the letter>".
void WriteEntryFiles(const std::vector<EntrySource>& entries, const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw PackError("cannot create " + folder);
    // A letter's count starts at 0 on first use, so two scenes and a picture become a-0, a-1 and
    // b-0. Overrides share the letter '0' and are numbered together as 0-0, 0-1 and so on.
    std::map<char, int> counts;
    for (const EntrySource& e : entries)
        WriteBytes(folder + "/" + e.letter + "-" + std::to_string(counts[e.letter]++), e.bytes);
}

// The files a packing writes; whatever else the folder holds (the engine,
// saves) stays.
const char* const kArchiveFiles[] = {"dSy.dat", "dSch.dat", "dSc.dat",  "dPih.dat",  "dPi.dat",
                                     "dPia.dat", "dSo.dat", "dSoh.dat", "Arc07.dat", "Arc08.dat"};

// Writes the archives into a folder of their own inside the output folder and
// only then moves each into place, so a failed run leaves the folder as it
// was; archives of an earlier run that this one does not write (overrides
// dropped from the manifest) are removed.
void WriteArchives(Builder& b, const fs::path& out) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) throw PackError("cannot create " + out.string() + ": " + ec.message());
    const fs::path work = out / ".velamor-pack-work";
    // Remains of an interrupted run must go first, or the loop below would move an old archive
    // into place as if this run had made it.
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) throw PackError("cannot create " + work.string() + ": " + ec.message());
    try {
        WriteBytes((work / "dSy.dat").string(), WriteSystemFile(b.system, b.literalOnly));
        ArchiveSetWriter archives(b.literalOnly);
        // Moves the bytes out of b.entries, which hold nothing useful afterwards.
        for (EntrySource& e : b.entries) archives.Add(std::move(e));
        archives.WriteFolder(work.string());
    } catch (...) {
        // ec absorbs a failure of the cleanup, so the original error is the one that reaches the
        // caller.
        fs::remove_all(work, ec);
        throw;
    }
    for (const char* name : kArchiveFiles) {
        const fs::path made = work / name, target = out / name;
        if (fs::exists(made, ec)) {
            // rename replaces a file already at the target, so an earlier archive need not be
            // deleted first.
            fs::rename(made, target, ec);
            if (ec) throw PackError("cannot move " + made.string() + " to " + target.string() + ": " + ec.message());
        } else {
            // Removing a file that does not exist is no error, so archives that were never there
            // need no test.
            fs::remove(target, ec);
        }
    }
    fs::remove_all(work, ec);
}

}  // namespace

std::vector<std::string> BuildGameFolder(const std::string& manifestPath, const std::string& outputFolder,
                                         const std::vector<std::string>& searchFolders,
                                         const std::string& entriesFolder) {
    Builder b;
    b.base = fs::path(manifestPath).parent_path();
    b.searchFolders = searchFolders;
    for (const SourceLine& line : MeaningfulLines(ReadTextFile(manifestPath)))
        b.Statement(line, manifestPath + ":" + std::to_string(line.number));
    b.CheckWhole(manifestPath);
    // Has to come before WriteArchives, which empties the entries. An empty folder name skips the
    // dump.
    if (!entriesFolder.empty()) WriteEntryFiles(b.entries, entriesFolder);
    WriteArchives(b, outputFolder);
    return b.warnings;
}

}  // namespace pack
