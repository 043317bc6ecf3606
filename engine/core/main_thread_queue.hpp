#pragma once
// Work handed to the main thread from anywhere (service callbacks, worker threads). Each item
// runs on the main thread in a later frame than the one that posted it, never inside the call
// that posted it.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
  MainThreadQueue() {
    pending_.reserve(64);
    running_.reserve(64);
  }
  void Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
  }
  // Runs what was posted before this call; what those items post waits for the next drain.
  void Drain() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (pending_.empty())
        return;
      running_.swap(pending_);
    }
    for (auto& w : running_)
      w();
    running_.clear();
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

} // namespace engine
