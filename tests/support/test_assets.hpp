#pragma once
// The game's content folder (levels.json, tuning.json) for tests, wherever the test program
// is started from.
namespace testing_support {

inline constexpr const char* kAssetsDir = TAVLON_TEST_ASSETS_DIR;

} // namespace testing_support
