#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/MessageQueue.h"
#include "platform/headless/HeadlessBackend.h"

// Installs a fresh headless backend and an empty queue for each test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ThreadQueue().Reset();
        backend = std::make_unique<platform::HeadlessBackend>();
        platform::Install(backend.get());
    }
    void TearDown() override {
        platform::Install(nullptr);
        platform::ThreadQueue().Reset();
    }
    std::unique_ptr<platform::HeadlessBackend> backend;
};
