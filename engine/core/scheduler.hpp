#pragma once
// Runs the timed sequences and delayed invocations of every component, in start order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/sequence.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Component;

class Scheduler {
public:
  explicit Scheduler(const Time& time) : time_(&time) {
    entries_.reserve(1024);
    dues_.reserve(1024);
  }
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs the first step at once; the sequence then waits for the engine to resume it.
  SequenceHandle Start(Component* owner, Sequence sequence);
  // `tag` (0: none) names a group of invocations of one owner that CancelInvokes drops together.
  SequenceHandle Invoke(Component* owner, std::function<void()> call, double delaySeconds,
                        uint64_t tag = 0);
  void Stop(SequenceHandle handle);
  void StopAllOf(const Component* owner);
  void CancelInvokes(const Component* owner, uint64_t tag); // tag 0: every invocation
  bool IsRunning(SequenceHandle handle) const;

  // Resumes every sequence and invocation whose wait is over (frame step 6).
  void ResumeReady();
  size_t runningCount() const;

  const Time& time() const { return *time_; }

private:
  friend bool detail::StartChild(Scheduler&, Sequence::Handle, Sequence);
  bool StartChild(Sequence::Handle parent, Sequence child);
  // NOTE: what the frame's pass reads lives in its own row, apart from the rest of the entry
  // and copied out of the sequence's own frame when it suspends, so the pass reads one small
  // row per sequence and touches no entry or coroutine frame until one is due.
  struct Due {
    double at = 0.0;
    uint64_t frame = 0; // a wait never ends in the frame it began
    Wait::Kind kind = Wait::Kind::NextFrame;
    bool dead = false;
  };
  struct Entry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Sequence::Handle coroutine{};
    uint64_t parent = 0; // the sequence awaiting this one, if any
    uint64_t tag = 0;
    std::function<void()> call; // delayed invocation when no coroutine
    Wait invokeWait;
  };
  static constexpr size_t kNowhere = SIZE_MAX;
  static Entry MakeEntry(uint64_t id, Component* owner, Sequence::Handle coroutine,
                         uint64_t parent);
  void Push(Entry e);
  void MarkDead(size_t index);
  void NoteWait(size_t index, const Wait& w);
  bool IsReady(size_t index) const;
  void Resume(size_t index);
  void Compact();
  void StopTree(size_t index);
  void FinishChild(uint64_t parentId);
  size_t Find(uint64_t id) const; // the live entry's index, else kNowhere

  const Time* time_;
  std::vector<Entry> entries_;
  std::vector<Due> dues_; // one per entry, at the same index
  uint64_t nextId_ = 1;
  int resuming_ = 0; // >0 while inside ResumeReady or a first step: compaction waits
  bool needsCompact_ = false;
};

} // namespace engine
