/*
 * Keeps the registered scenes in a list and at most one requested load, held as an index into that
 * list. The load calls only record a request, and a newer one replaces an older. TakeDueLoad
 * counts a background load down, then hands out the due index and updates the active scene's name
 * and build index.
 */
#include "engine/core/scene_manager.hpp"

#include <cstdio>

#include "engine/log/log.hpp"

namespace engine {

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
  // A second scene under a taken name or index would never load: refuse it loudly.
  if (IndexOfName(name) >= 0) {
    ReportError("Register: a scene named '" + name + "' is registered already");
    return;
  }
  if (IndexOfBuild(buildIndex) >= 0) {
    ReportError("Register: build index " + std::to_string(buildIndex) + " is taken by '" +
                entries_[static_cast<size_t>(IndexOfBuild(buildIndex))].name + "'; '" + name +
                "' is not registered");
    return;
  }
  if (!builder) {
    ReportError("Register: the scene '" + name + "' has no builder");
    return;
  }
  // The moves come last because a refusal above still needs the name for its message. Entries are
  // only appended, so an index held in pending_ keeps its meaning.
  entries_.push_back(Entry{std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::Has(std::string_view name) const {
  return IndexOfName(name) >= 0;
}

void SceneManager::ReportError(const std::string& message) const {
  if (log_)
    log_->Error(message);
  else
    std::fprintf(stderr, "error: %s\n", message.c_str());
}

int SceneManager::IndexOfName(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

int SceneManager::IndexOfBuild(int buildIndex) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].buildIndex == buildIndex)
      return static_cast<int>(i);
  }
  return -1;
}

void SceneManager::LoadScene(std::string_view name) {
  const int i = IndexOfName(name);
  if (i < 0) {
    ReportError("LoadScene: no scene named '" + std::string(name) + "' is registered");
    return;
  }
  pending_ = i;
  // Zero makes the load due at the next TakeDueLoad, even if a background load was still counting
  // down.
  asyncFramesLeft_ = 0;
}

void SceneManager::LoadScene(int buildIndex) {
  const int i = IndexOfBuild(buildIndex);
  if (i < 0) {
    ReportError("LoadScene: no scene has build index " + std::to_string(buildIndex));
    return;
  }
  pending_ = i;
  asyncFramesLeft_ = 0;
}

const AsyncLoad& SceneManager::LoadSceneAsync(std::string_view name) {
  const int i = IndexOfName(name);
  // One record serves every background load, so a reference returned earlier now shows this one.
  // An unknown name leaves it not done and keeps a load that was already pending.
  async_ = AsyncLoad{};
  if (i < 0) {
    ReportError("LoadScene: no scene named '" + std::string(name) + "' is registered");
    return async_;
  }
  pending_ = i;
  asyncFramesLeft_ = kAsyncLoadFrames;
  return async_;
}

int SceneManager::TakeDueLoad() {
  if (pending_ < 0)
    return -1;
  if (asyncFramesLeft_ > 0) {
    --asyncFramesLeft_;
    // With three frames the first call gives 1/3, the second 2/3, and the third falls through to
    // complete the load.
    async_.progress = 1.0f - static_cast<float>(asyncFramesLeft_) / kAsyncLoadFrames;
    if (asyncFramesLeft_ > 0)
      return -1;
  }
  const int due = pending_;
  pending_ = -1;
  async_.isDone = true;
  async_.progress = 1.0f;
  activeName_ = entries_[static_cast<size_t>(due)].name;
  activeIndex_ = entries_[static_cast<size_t>(due)].buildIndex;
  ++loadsCompleted_;
  return due;
}

} // namespace engine
