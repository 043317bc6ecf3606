#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

namespace detail {
double GameClock(const Scheduler& s) {
  return s.time().time;
}
double RealClock(const Scheduler& s) {
  return s.time().unscaledTime;
}
uint64_t FrameCount(const Scheduler& s) {
  return s.time().frameCount;
}
} // namespace detail

namespace {
// Clock sums of many 1/45 s frames land a hair below round numbers; a wait of exactly one
// second must end on the 45th frame, not the 46th.
constexpr double kClockEpsilon = 1e-6;
} // namespace

Scheduler::~Scheduler() {
  for (auto& e : entries_) {
    if (e.coroutine)
      e.coroutine.destroy();
  }
}

SequenceHandle Scheduler::Start(Component* owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  assert(h && "StartCoroutine needs a sequence: call the coroutine function, e.g. Run()");
  h.promise().scheduler = this;
  const uint64_t id = nextId_++;
  entries_.push_back(Entry{id, owner, h, {}, 0, {}, false});
  // The first step runs synchronously, before Start returns.
  Resume(entries_.size() - 1);
  return SequenceHandle{id};
}

SequenceHandle Scheduler::Invoke(Component* owner, std::function<void()> call, double delay,
                                 uint64_t tag) {
  const uint64_t id = nextId_++;
  Wait w{Wait::Kind::GameSeconds, time_->time + delay, time_->frameCount, {}};
  entries_.push_back(Entry{id, owner, {}, std::move(call), tag, std::move(w), false});
  return SequenceHandle{id};
}

Scheduler::Entry* Scheduler::Find(uint64_t id) {
  for (auto& e : entries_) {
    if (e.id == id && !e.dead)
      return &e;
  }
  return nullptr;
}

const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
  for (auto& e : entries_) {
    if (e.id == id && !e.dead)
      return &e;
  }
  return nullptr;
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
  return Find(handle.id) != nullptr;
}

void Scheduler::Stop(SequenceHandle handle) {
  if (Entry* e = Find(handle.id)) {
    e->dead = true;
    needsCompact_ = true;
  }
  Compact();
}

void Scheduler::StopAllOf(const Component* owner) {
  for (auto& e : entries_) {
    if (e.owner == owner && !e.dead) {
      e.dead = true;
      needsCompact_ = true;
    }
  }
  Compact();
}

void Scheduler::CancelInvokes(const Component* owner, uint64_t tag) {
  for (auto& e : entries_) {
    if (e.owner == owner && !e.coroutine && !e.dead && (tag == 0 || e.tag == tag)) {
      e.dead = true;
      needsCompact_ = true;
    }
  }
  Compact();
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

bool Scheduler::IsReady(const Wait& w) const {
  if (w.registeredFrame >= time_->frameCount)
    return false;
  switch (w.kind) {
  case Wait::Kind::NextFrame:
    return true;
  case Wait::Kind::GameSeconds:
    return time_->time + kClockEpsilon >= w.until;
  case Wait::Kind::RealSeconds:
    return time_->unscaledTime + kClockEpsilon >= w.until;
  case Wait::Kind::Until:
    return !w.predicate || w.predicate();
  }
  return false;
}

void Scheduler::Resume(size_t index) {
  ++resuming_;
  Entry& e = entries_[index];
  if (e.coroutine) {
    Sequence::Handle h = e.coroutine;
    h.resume(); // may push new entries: `e` must not be used after this line
    if (h.done()) {
      entries_[index].dead = true;
      needsCompact_ = true;
    }
  } else {
    e.dead = true;
    needsCompact_ = true;
    auto call = std::move(e.call);
    call();
  }
  --resuming_;
}

void Scheduler::ResumeReady() {
  ++resuming_;
  const size_t n = entries_.size(); // started during this pass: not before the next frame
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead)
      continue;
    const Wait& w = e.coroutine ? e.coroutine.promise().wait : e.invokeWait;
    if (IsReady(w))
      Resume(i);
  }
  --resuming_;
  Compact();
}

void Scheduler::Compact() {
  if (resuming_ > 0 || !needsCompact_)
    return;
  needsCompact_ = false;
  for (auto& e : entries_) {
    if (e.dead && e.coroutine) {
      e.coroutine.destroy();
      e.coroutine = {};
    }
  }
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
      entries_.end());
}

} // namespace engine
