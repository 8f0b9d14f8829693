/*
 * Support shared by the fuzz targets: it cuts one input into parts, repairs mutated Ogg data and
 * runs the demo game without a display. A game run builds a folder of demo archives for this
 * process, puts the replaced files over them, installs a new headless backend pointing there and
 * only then starts the app. One backend is held at a time, and replacing it ends the use of
 * references to the old one. RunDemoGame clears up after itself, while StartDemoGame leaves its
 * game and folder in place for later inputs.
 */
#include "fuzz/FuzzSupport.h"

#include <ogg/ogg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/VelamorApp.h"
#include "platform/MessageQueue.h"
#include "platform/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

constexpr uint8_t kSeparator[] = {0xF0, 'F', 'Z', '\n'};
// The array is built from single characters and has no terminating zero, so this is 4.
constexpr size_t kSeparatorSize = sizeof kSeparator;

std::unique_ptr<platform::HeadlessBackend>& Backend() {
    static std::unique_ptr<platform::HeadlessBackend> backend;
    return backend;
}

void FreshBackend() {
    // The old backend is uninstalled before the assignment below destroys it, so the platform does
    // not hold a dangling pointer. The queue is emptied so that no message from one run reaches
    // the next.
    platform::Install(nullptr);
    platform::ThreadQueue().Reset();
    Backend() = std::make_unique<platform::HeadlessBackend>();
    platform::Install(Backend().get());
}

// The process id keeps fuzzers running side by side out of each other's folders.
fs::path GameFolder() { return fs::temp_directory_path() / ("velamor-fuzz-" + std::to_string(::getpid())); }

void WriteFile(const fs::path& path, const Bytes& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends. An
    // existing file is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

void UseHeadlessPlatform() {
    if (!Backend()) FreshBackend();
}

std::vector<Bytes> Split(const uint8_t* data, size_t size, size_t count) {
    // The result has count parts even when separators are missing. "A", a separator and "B" split
    // in three give "A", "B" and an empty part, so callers may index without a check.
    std::vector<Bytes> parts(count);
    size_t at = 0;
    for (size_t i = 0; i < count && at <= size; ++i) {
        const uint8_t* end = data + size;
        if (i + 1 < count) {
            // A search without a match returns the end of the data. The part then takes the rest,
            // and at moves past size, which ends the loop. The last part is not searched and keeps
            // any further separators.
            const uint8_t* found = std::search(data + at, data + size, kSeparator, kSeparator + kSeparatorSize);
            end = found;
        }
        parts[i].assign(data + at, end);
        at = size_t(end - data) + kSeparatorSize;
    }
    return parts;
}

// Split with the same count gives these parts back, provided that none but the last contains the
// separator.
Bytes Join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.insert(out.end(), kSeparator, kSeparator + kSeparatorSize);
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

// A mutated page no longer matches its checksum and libogg would drop it, so the decoder behind
// would see little of the input. Each complete page gets a new checksum in place.
void RepairOggPages(Bytes& ogg) {
    size_t at = 0;
    while (at + 27 <= ogg.size()) {
        if (std::memcmp(&ogg[at], "OggS", 4) != 0) {
            // Bytes that start no page are stepped over one at a time until the next capture
            // pattern.
            ++at;
            continue;
        }
        const size_t segments = ogg[at + 26];
        const size_t header = 27 + segments;
        if (at + header > ogg.size()) break;
        size_t body = 0;
        // The body length is the sum of the segment table: two segments of 255 and 10 give a
        // header of 29 and a body of 265 bytes. A page that runs past the data ends the loop
        // unrepaired.
        for (size_t i = 0; i < segments; ++i) body += ogg[at + 27 + i];
        if (at + header + body > ogg.size()) break;
        ogg_page page{&ogg[at], long(header), &ogg[at + header], long(body)};
        ogg_page_checksum_set(&page);
        at += header + body;
    }
}

Bytes DemoFile(const std::string& name) {
    std::ifstream in(fs::path(VELAMOR_FUZZ_DEMO_DIR) / name, std::ios::binary);
    // A file that cannot be opened gives empty bytes, not an error.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// The demo's archives (the named files replaced) in this process's folder,
// and a fresh headless backend whose engine path points into it.
fs::path PrepareDemoFolder(const std::vector<ReplacedFile>& files, const char* commandLine) {
    const fs::path folder = GameFolder();
    // What an earlier run left is removed first, so each game starts from the same files.
    // gsave00.dat is not copied either.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& e : fs::directory_iterator(VELAMOR_FUZZ_DEMO_DIR))
        if (e.path().extension() == ".dat" && e.path().filename() != "gsave00.dat")
            fs::copy_file(e.path(), folder / e.path().filename());
    // Written after the copies, so that a replaced file wins over the demo's own.
    for (const ReplacedFile& f : files)
        if (!f.name.empty()) WriteFile(folder / f.name, f.bytes);
    FreshBackend();
    Backend()->moduleFileName = (folder / "velamor").string();
    platform::SetCommandLine(commandLine);
    return folder;
}

}  // namespace

CVelamorApp* StartDemoGame(const char* commandLine) {
    PrepareDemoFolder({}, commandLine);
    // The game is not deleted here: the caller keeps it across inputs, and its folder stays for as
    // long as it runs.
    auto* app = new CVelamorApp();
    if (!app->StartUp() || app->Engine().EngineRunning != 1) return nullptr;
    return app;
}

platform::HeadlessBackend& HeadlessPlatform() {
    UseHeadlessPlatform();
    // The reference holds only until the next game start or the end of RunDemoGame, both of which
    // replace the backend.
    return *Backend();
}

void RunDemoGame(const std::vector<ReplacedFile>& files, int turns,
                 const std::function<void(MainExecutive&)>& midway) {
    const fs::path folder = PrepareDemoFolder(files, "");
    // Taken after PrepareDemoFolder, which has just replaced the backend.
    platform::HeadlessBackend& backend = *Backend();
    {
        CVelamorApp app;
        if (app.StartUp() && app.Engine().EngineRunning == 1) {
            for (int i = 0; i < turns; ++i) {
                // Called at most once, before the middle turn: with 64 turns at i = 32. A game
                // that stops earlier does not reach it.
                if (midway && i == turns / 2) midway(app.Engine());
                backend.Advance(16);
                if (!app.LoopTurn()) break;
                // A click now and then moves the text and answers choices and
                // maps: the title's first button, then the small screen's
                // message window.
                static const platform::Point clicks[] = {{400, 300}, {100, 125}, {400, 380}};
                // Turns 7, 15 and 23 use the first, second and third point, and turn 31 starts
                // over. The click is queued after the turn, for the next one to handle.
                if (i % 8 == 7) backend.LeftClick(clicks[i / 8 % 3].x, clicks[i / 8 % 3].y);
            }
        }
        // VELAMOR_FUZZ_VERBOSE=1 shows how far a reproducer got.
        if (std::getenv("VELAMOR_FUZZ_VERBOSE")) {
            std::fprintf(stderr, "running %d, scene %d\n", app.Engine().EngineRunning,
                         app.Engine().CurrentScene);
            for (const auto& box : backend.Boxes()) std::fprintf(stderr, "box: %s\n", box.text.c_str());
        }
    }
    // The inner block has ended, so the app is destroyed before its backend and its folder go.
    FreshBackend();
    fs::remove_all(folder);
}

}  // namespace fuzz
