#pragma once
// For tests that put a FIFO where the game reads or writes a file: the game must refuse it at
// once, never wait in open() or read() for the other end, which nobody will ever open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace testing_support {

// Makes a FIFO at `path`; false when the system cannot (the browser's file system).
bool MakeFifo(const std::filesystem::path& path);

// Runs `call`. A call still waiting on the FIFO at `fifo` after a long while (a minute: it would
// otherwise wait for ever) is a failure; the FIFO's other end is then opened and written to, so
// the call returns and the test ends instead of hanging.
testing::AssertionResult ReturnsWithoutTheOtherEnd(const std::filesystem::path& fifo,
                                                   const std::function<void()>& call);

} // namespace testing_support
