/*
 * Collects scenes, entries and system settings in memory and turns them into archive files when
 * Write is called. Changes to system or archives therefore belong before Write, and damage to
 * single files after it.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/packlib/ArchiveWriter.h"
#include "tools/packlib/SceneCompiler.h"
#include "tools/packlib/SystemFileWriter.h"

// A game folder written by the game-data writer into a fresh temporary
// folder, removed again at the end of the test.
class GameFolder {
public:
    GameFolder() {
        // Needs a running test, as current_test_info() is null outside one. Two objects in the
        // same test get the same path, and the later one empties it.
        path = std::filesystem::temp_directory_path() /
               ("velamor-archives-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended without the destructor may have left.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        system.caption = "game";
        system.definitions = {{"W:", 640}, {"H:", 480}};
    }
    ~GameFolder() { std::filesystem::remove_all(path); }

    // Adds a scene from its text form (UTF-8).
    void Scene(uint32_t id, const std::string& source) {
        Add('a', pack::CompileScene(source, "scene" + std::to_string(id)), id);
    }
    void Add(char letter, std::vector<uint8_t> bytes, uint32_t id = 0) {
        pack::EntrySource e;
        e.letter = letter;
        e.id = id;
        e.bytes = std::move(bytes);
        archives.Add(std::move(e));
    }
    void Write() {
        pack::WriteBytes(File("dSy.dat"), pack::WriteSystemFile(system, literalOnly));
        archives.WriteFolder(path.string());
    }
    std::string File(const char* name) const { return (path / name).string(); }
    std::string Dir() const { return path.string(); }

    std::filesystem::path path;
    pack::SystemFileSource system;
    pack::ArchiveSetWriter archives;
    // Reaches the system file only; WriteFolder is not given it.
    bool literalOnly = false;
};
