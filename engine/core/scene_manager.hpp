#pragma once
// Scenes are built in code by builders registered under a name and a build index.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Log;
using SceneBuilder = std::function<void(Engine&)>;

// A background load: it completes a few frames after it was asked for; the scene is then
// replaced at the end of that frame.
struct AsyncLoad {
  bool isDone = false;
  float progress = 0.0f;
};

class SceneManager {
public:
  static constexpr int kAsyncLoadFrames = 3;

  void Register(std::string name, int buildIndex, SceneBuilder builder);
  bool Has(std::string_view name) const;

  // Both loads take effect at the end of the frame.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  const AsyncLoad& LoadSceneAsync(std::string_view name);

  const std::string& activeSceneName() const { return activeName_; }
  int activeBuildIndex() const { return activeIndex_; }
  bool loadPending() const { return pending_ >= 0; }
  int loadsCompleted() const { return loadsCompleted_; }

private:
  friend class Engine;
  struct Entry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  void ReportError(const std::string& message) const;
  int IndexOfName(std::string_view name) const;
  int IndexOfBuild(int buildIndex) const;
  // Called by the engine at the end of each frame: the entry to load now, or -1.
  int TakeDueLoad();

  Log* log_ = nullptr; // the engine's; errors go to stderr without one
  std::vector<Entry> entries_;
  int pending_ = -1; // entry index
  int asyncFramesLeft_ = 0;
  AsyncLoad async_;
  std::string activeName_;
  int activeIndex_ = -1;
  int loadsCompleted_ = 0;
};

} // namespace engine
