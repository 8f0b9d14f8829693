#pragma once
// Shared pieces of the fuzz targets: the headless platform, splitting one
// input into parts, Ogg page checksums and a demo game run headless.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CVelamorApp;
class MainExecutive;
namespace platform {
class HeadlessBackend;
}

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// Installs the headless backend and an empty message queue (once).
void UseHeadlessPlatform();

// The parts of data between the separator "\xF0FZ\n"; always `count` parts
// (missing ones empty, the last one takes the rest).
std::vector<Bytes> Split(const uint8_t* data, size_t size, size_t count);
// The inverse: parts joined with the separator (for the seed writer).
Bytes Join(const std::vector<Bytes>& parts);

// Sets the checksum of every whole Ogg page in the data, so that mutated
// pages reach the decoder behind the checksum test.
void RepairOggPages(Bytes& ogg);

// A copy of the demo game's packed folder in a temporary folder of this
// process, started headless with the named files replaced; runs `turns`
// turns of the game loop (the clock moves 16 ms a turn, a click every eight
// turns), calls `midway` on the engine after half of them, and ends the
// application object.
struct ReplacedFile {
    std::string name;
    Bytes bytes;
};
void RunDemoGame(const std::vector<ReplacedFile>& files, int turns,
                 const std::function<void(MainExecutive&)>& midway = {});

// The demo game started headless at the command line's scene, to be kept
// across inputs (never ended: the process ends with it); null when its
// start-up stopped.
CVelamorApp* StartDemoGame(const char* commandLine);
// The headless backend the demo runs on (installed when there is none).
platform::HeadlessBackend& HeadlessPlatform();

// The demo folder's file of that name (the seed writer's source).
Bytes DemoFile(const std::string& name);

}  // namespace fuzz
