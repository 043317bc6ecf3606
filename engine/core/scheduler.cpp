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
  const Entry* p = Find(parentId);
  assert(p && "Child: only a sequence started with StartCoroutine can await a child");
  Component* owner = p ? p->owner : nullptr;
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
    NoteWait(entries_[index], h.promise().wait);
    return true;
  }
  MarkDead(entries_[index]);
  // Over in its first step: the parent goes on now, unless that step stopped it.
  return Find(parentId) == nullptr;
}

SequenceHandle Scheduler::Invoke(Component* owner, std::function<void()> call, double delay,
                                 uint64_t tag) {
  const uint64_t id = nextId_++;
  Wait w{Wait::Kind::GameSeconds, time_->time + delay, time_->frameCount, {}};
  Entry e{
      .id = id, .owner = owner, .tag = tag, .call = std::move(call), .invokeWait = std::move(w)};
  NoteWait(e, e.invokeWait);
  Push(std::move(e));
  return SequenceHandle{id};
}

void Scheduler::Push(Entry e) {
  if (e.owner)
    ++e.owner->liveSequences_;
  entries_.push_back(std::move(e));
}

void Scheduler::MarkDead(Entry& e) {
  if (e.dead)
    return;
  e.dead = true;
  needsCompact_ = true;
  if (e.owner)
    --e.owner->liveSequences_;
}

// Entries are kept in the order they were made, which is the order of their ids.
Scheduler::Entry* Scheduler::Find(uint64_t id) {
  return const_cast<Entry*>(std::as_const(*this).Find(id));
}

const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, uint64_t key) { return e.id < key; });
  if (it == entries_.end() || it->id != id || it->dead)
    return nullptr;
  return &*it;
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
  return Find(handle.id) != nullptr;
}

void Scheduler::Stop(SequenceHandle handle) {
  if (Entry* e = Find(handle.id))
    StopTree(*e);
  Compact();
}

void Scheduler::StopTree(Entry& e) {
  MarkDead(e);
  const uint64_t id = e.id;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].parent == id && !entries_[i].dead)
      StopTree(entries_[i]);
  }
}

void Scheduler::StopAllOf(const Component* owner) {
  if (owner && owner->liveSequences_ == 0)
    return; // most components run none: leaving costs nothing then
  for (auto& e : entries_) {
    if (e.owner == owner)
      MarkDead(e);
  }
  Compact();
}

void Scheduler::CancelInvokes(const Component* owner, uint64_t tag) {
  for (auto& e : entries_) {
    if (e.owner == owner && !e.coroutine && (tag == 0 || e.tag == tag))
      MarkDead(e);
  }
  Compact();
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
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

void Scheduler::NoteWait(Entry& e, const Wait& w) {
  e.dueKind = w.kind;
  e.dueFrame = w.registeredFrame;
  e.dueAt = w.until;
}

bool Scheduler::IsReady(const Entry& e) const {
  if (e.dueFrame >= time_->frameCount)
    return false;
  switch (e.dueKind) {
  case Wait::Kind::NextFrame:
    return true;
  case Wait::Kind::GameSeconds:
    return time_->time + kClockEpsilon >= e.dueAt;
  case Wait::Kind::RealSeconds:
    return time_->unscaledTime + kClockEpsilon >= e.dueAt;
  case Wait::Kind::Until: {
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
  Entry& e = entries_[index];
  if (e.coroutine) {
    Sequence::Handle h = e.coroutine;
    h.resume(); // may push new entries: `e` must not be used after this line
    if (!h.done())
      NoteWait(entries_[index], h.promise().wait);
    if (h.done() && !entries_[index].dead) {
      MarkDead(entries_[index]);
      if (const uint64_t parent = entries_[index].parent)
        FinishChild(parent);
    }
  } else {
    MarkDead(e);
    auto call = std::move(e.call);
    call();
  }
  --resuming_;
}

// The parent goes on in the same frame, right after its child's last step.
void Scheduler::FinishChild(uint64_t parentId) {
  if (const Entry* parent = Find(parentId))
    Resume(static_cast<size_t>(parent - entries_.data()));
}

void Scheduler::ResumeReady() {
  ++resuming_;
  const size_t n = entries_.size(); // started during this pass: not before the next frame
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead)
      continue;
    if (IsReady(e))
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
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->dead && it->coroutine) {
      it->coroutine.destroy();
      it->coroutine = {};
    }
  }
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
      entries_.end());
}

} // namespace engine
