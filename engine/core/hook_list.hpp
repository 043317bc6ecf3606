#pragma once
// The components one hook (Start, Update, LateUpdate, FixedUpdate) may be called on, in
// creation order, with a bit beside each that says whether it is active and enabled now. A
// pass walks the set bits only: most components of a scene sit on inactive objects (pop-ups,
// menus) at any time, and a pass never touches them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class HookList {
public:
  static constexpr size_t kNone = SIZE_MAX;

  void Reserve(size_t n) {
    items_.reserve(n);
    bits_.reserve(n / 64 + 1);
  }
  size_t size() const { return items_.size(); }
  Component* at(size_t place) const { return items_[place]; }

  size_t Add(Component* c, bool runnable) {
    const size_t place = items_.size();
    items_.push_back(c);
    if (place % 64 == 0)
      bits_.push_back(0);
    SetRunnable(place, runnable);
    return place;
  }
  void Remove(size_t place) {
    items_[place] = nullptr;
    SetRunnable(place, false);
    ++holes_;
  }
  void SetRunnable(size_t place, bool runnable) {
    const uint64_t bit = uint64_t{1} << (place % 64);
    if (runnable) {
      bits_[place / 64] |= bit;
    } else {
      bits_[place / 64] &= ~bit;
    }
  }

  // The first runnable place at or after `from` and before `end`, else `end`. Reads the bits as
  // they are now, so a hook that wakes or stops a later component is seen by the same pass.
  size_t NextRunnable(size_t from, size_t end) const {
    while (from < end) {
      const uint64_t word = bits_[from / 64] & (~uint64_t{0} << (from % 64));
      if (word != 0) {
        const size_t found = (from & ~size_t{63}) + static_cast<size_t>(std::countr_zero(word));
        return found < end ? found : end;
      }
      from = (from & ~size_t{63}) + 64;
    }
    return end;
  }

  // Drops the removed places once they are a quarter of the list (a pass skips a hole as it
  // skips a sleeper, by its bit, so a few cost nothing, and closing them moves every component
  // after them); `moved(c, place)` tells each component its new place.
  template <class Moved> void Compact(Moved moved) {
    if (holes_ == 0 || holes_ * 4 < items_.size())
      return;
    holes_ = 0;
    // In place: the bit of a place is read before any write reaches it (kept <= i).
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      Component* c = items_[i];
      if (c == nullptr)
        continue;
      const bool on = (bits_[i / 64] >> (i % 64)) & 1u;
      items_[kept] = c;
      SetRunnable(kept, on);
      moved(*c, kept);
      ++kept;
    }
    items_.resize(kept);
    bits_.resize((kept + 63) / 64);
    if (kept % 64 != 0)
      bits_.back() &= ~(~uint64_t{0} << (kept % 64));
  }

private:
  std::vector<Component*> items_;
  std::vector<uint64_t> bits_;
  size_t holes_ = 0; // removed places not yet dropped
};

} // namespace engine
