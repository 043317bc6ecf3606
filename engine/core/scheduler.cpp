#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/component.hpp"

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
bool StartChild(Scheduler& s, Sequence::Handle parent, Sequence child) {
  return s.StartChild(parent, std::move(child));
}
} // namespace detail

namespace {
// Clock sums of many 1/45 s frames land a hair below round numbers; a wait of exactly one
// second must end on the 45th frame, not the 46th.
constexpr double kClockEpsilon = 1e-6;
} // namespace

Scheduler::~Scheduler() {
  // Newest first: a child's frame goes before the parent's it may refer to.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->coroutine)
      it->coroutine.destroy();
  }
}

SequenceHandle Scheduler::Start(Component* owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  assert(h && "StartCoroutine needs a sequence: call the coroutine function, e.g. Run()");
  h.promise().scheduler = this;
  const uint64_t id = nextId_++;
  h.promise().id = id;
  Push(MakeEntry(id, owner, h, 0));
  // The first step runs synchronously, before Start returns.
  Resume(entries_.size() - 1);
  return SequenceHandle{id};
}

bool Scheduler::StartChild(Sequence::Handle parent, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  assert(h && "Child needs a sequence: call the coroutine function, e.g. Child(Walk())");
  const uint64_t parentId = parent.promise().id;
  const size_t p = Find(parentId);
  assert(p != kNowhere && "Child: only a sequence started with StartCoroutine can await a child");
  Component* owner = p != kNowhere ? entries_[p].owner : nullptr;
  parent.promise().wait = Wait{Wait::Kind::Child, 0.0, time_->frameCount, {}};
  h.promise().scheduler = this;
  const uint64_t id = nextId_++;
  h.promise().id = id;
  Push(MakeEntry(id, owner, h, parentId));
  const size_t index = entries_.size() - 1;
  ++resuming_;
  h.resume(); // may push new entries: refer to the child by index from here on
  --resuming_;
  if (!h.done()) {
    NoteWait(index, h.promise().wait);
    return true;
  }
  MarkDead(index);
  // Over in its first step: the parent goes on now, unless that step stopped it.
  return Find(parentId) == kNowhere;
}

SequenceHandle Scheduler::Invoke(Component* owner, std::function<void()> call, double delay,
                                 uint64_t tag) {
  const uint64_t id = nextId_++;
  Wait w{Wait::Kind::GameSeconds, time_->time + delay, time_->frameCount, {}};
  Entry e{
      .id = id, .owner = owner, .tag = tag, .call = std::move(call), .invokeWait = std::move(w)};
  Push(std::move(e));
  return SequenceHandle{id};
}

// A sequence notes its wait after its first step; a delayed invocation has its wait already.
void Scheduler::Push(Entry e) {
  if (e.owner)
    ++e.owner->liveSequences_;
  const bool invocation = !e.coroutine;
  entries_.push_back(std::move(e));
  dues_.emplace_back();
  if (invocation)
    NoteWait(dues_.size() - 1, entries_.back().invokeWait);
}

void Scheduler::MarkDead(size_t index) {
  Due& d = dues_[index];
  if (d.dead)
    return;
  d.dead = true;
  needsCompact_ = true;
  if (Component* owner = entries_[index].owner)
    --owner->liveSequences_;
}

// Entries are kept in the order they were made, which is the order of their ids.
size_t Scheduler::Find(uint64_t id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, uint64_t key) { return e.id < key; });
  if (it == entries_.end() || it->id != id)
    return kNowhere;
  const auto index = static_cast<size_t>(it - entries_.begin());
  return dues_[index].dead ? kNowhere : index;
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
  return Find(handle.id) != kNowhere;
}

void Scheduler::Stop(SequenceHandle handle) {
  if (const size_t index = Find(handle.id); index != kNowhere)
    StopTree(index);
  Compact();
}

void Scheduler::StopTree(size_t index) {
  MarkDead(index);
  const uint64_t id = entries_[index].id;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].parent == id && !dues_[i].dead)
      StopTree(i);
  }
}

void Scheduler::StopAllOf(const Component* owner) {
  if (owner && owner->liveSequences_ == 0)
    return; // most components run none: leaving costs nothing then
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owner == owner)
      MarkDead(i);
  }
  Compact();
}

void Scheduler::CancelInvokes(const Component* owner, uint64_t tag) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.owner == owner && !e.coroutine && (tag == 0 || e.tag == tag))
      MarkDead(i);
  }
  Compact();
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(
      std::count_if(dues_.begin(), dues_.end(), [](const Due& d) { return !d.dead; }));
}

Scheduler::Entry Scheduler::MakeEntry(uint64_t id, Component* owner, Sequence::Handle coroutine,
                                      uint64_t parent) {
  Entry e;
  e.id = id;
  e.owner = owner;
  e.coroutine = coroutine;
  e.parent = parent;
  return e;
}

void Scheduler::NoteWait(size_t index, const Wait& w) {
  Due& d = dues_[index];
  d.kind = w.kind;
  d.frame = w.registeredFrame;
  d.at = w.until;
}

bool Scheduler::IsReady(size_t index) const {
  const Due& d = dues_[index];
  if (d.frame >= time_->frameCount)
    return false;
  switch (d.kind) {
  case Wait::Kind::NextFrame:
    return true;
  case Wait::Kind::GameSeconds:
    return time_->time + kClockEpsilon >= d.at;
  case Wait::Kind::RealSeconds:
    return time_->unscaledTime + kClockEpsilon >= d.at;
  case Wait::Kind::Until: {
    const Entry& e = entries_[index];
    const Wait& w = e.coroutine ? e.coroutine.promise().wait : e.invokeWait;
    return !w.predicate || w.predicate();
  }
  case Wait::Kind::Child:
    return false; // resumed by the child's end
  }
  return false;
}

void Scheduler::Resume(size_t index) {
  ++resuming_;
  if (Sequence::Handle h = entries_[index].coroutine) {
    h.resume(); // may push new entries: no reference into the lists survives this line
    if (!h.done())
      NoteWait(index, h.promise().wait);
    if (h.done() && !dues_[index].dead) {
      MarkDead(index);
      if (const uint64_t parent = entries_[index].parent)
        FinishChild(parent);
    }
  } else {
    MarkDead(index);
    auto call = std::move(entries_[index].call);
    call();
  }
  --resuming_;
}

// The parent goes on in the same frame, right after its child's last step.
void Scheduler::FinishChild(uint64_t parentId) {
  if (const size_t parent = Find(parentId); parent != kNowhere)
    Resume(parent);
}

void Scheduler::ResumeReady() {
  ++resuming_;
  const size_t n = dues_.size(); // started during this pass: not before the next frame
  for (size_t i = 0; i < n; ++i) {
    if (!dues_[i].dead && IsReady(i))
      Resume(i);
  }
  --resuming_;
  Compact();
}

void Scheduler::Compact() {
  if (resuming_ > 0 || !needsCompact_)
    return;
  needsCompact_ = false;
  // Newest first: a child's frame goes before the parent's it may refer to.
  for (size_t i = entries_.size(); i-- > 0;) {
    if (dues_[i].dead && entries_[i].coroutine) {
      entries_[i].coroutine.destroy();
      entries_[i].coroutine = {};
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (dues_[i].dead)
      continue;
    if (kept != i) {
      entries_[kept] = std::move(entries_[i]);
      dues_[kept] = dues_[i];
    }
    ++kept;
  }
  entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(kept), entries_.end());
  dues_.resize(kept);
}

} // namespace engine
