#pragma once
// Runs the timed sequences and delayed invocations of every component, in start order.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/sequence.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Component;

class Scheduler {
public:
  explicit Scheduler(const Time& time) : time_(&time) { entries_.reserve(1024); }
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
  // NOTE: what the frame's pass reads comes first and is copied out of the sequence's own frame
  // when it suspends, so the pass reads one row and touches no coroutine frame until one is due.
  struct Entry {
    uint64_t id = 0;
    bool dead = false;
    Wait::Kind dueKind = Wait::Kind::NextFrame;
    uint64_t dueFrame = 0; // a wait never ends in the frame it began
    double dueAt = 0.0;
    Component* owner = nullptr;
    Sequence::Handle coroutine{};
    uint64_t parent = 0; // the sequence awaiting this one, if any
    uint64_t tag = 0;
    std::function<void()> call; // delayed invocation when no coroutine
    Wait invokeWait;
  };
  static Entry MakeEntry(uint64_t id, Component* owner, Sequence::Handle coroutine,
                         uint64_t parent);
  void Push(Entry e);
  void MarkDead(Entry& e);
  static void NoteWait(Entry& e, const Wait& w);
  bool IsReady(const Entry& e) const;
  void Resume(size_t index);
  void Compact();
  void StopTree(Entry& e);
  void FinishChild(uint64_t parentId);
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;

  const Time* time_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int resuming_ = 0; // >0 while inside ResumeReady or a first step: compaction waits
  bool needsCompact_ = false;
};

} // namespace engine
