#pragma once
// Self-clearing references. A `Ref<T>` points at an object that derives from `RefTarget` and
// reads null from the moment that object is destroyed (for a component: once its OnDestroy has
// run), so a pointer kept across scene loads never dangles and nobody clears it by hand.
//
//   engine::Ref<engine::Slider> volumeSlider = &slider;
//   ...
//   if (volumeSlider)              // false once the slider's scene has gone
//     volumeSlider->SetValue(v);
//
// The references to one object form a list threaded through the references themselves:
// making, copying and dropping one costs a few pointer writes and never allocates. References
// and their targets belong to the main thread.
#include <cstddef>

namespace engine {

class RefBase;

class RefTarget {
public:
  RefTarget() = default;
  // A copy is a new object: nothing refers to it yet.
  RefTarget(const RefTarget&) noexcept {}
  // A copy keeps its own references and takes none of the other's: nothing to assign.
  RefTarget& operator=(const RefTarget&) noexcept { // NOLINT(bugprone-unhandled-self-assignment)
    return *this;
  }
  ~RefTarget() { ExpireRefs(); }

  bool refsExpired() const { return expired_; }

protected:
  // Every reference to this object reads null from now on, and so does any made later.
  void ExpireRefs() noexcept;

private:
  friend class RefBase;
  RefBase* refs_ = nullptr;
  bool expired_ = false;
};

class RefBase {
protected:
  RefBase() = default;
  explicit RefBase(RefTarget* target) noexcept { Link(target); }
  RefBase(const RefBase& other) noexcept { Link(other.target_); }
  RefBase& operator=(const RefBase& other) noexcept {
    if (this != &other)
      Link(other.target_);
    return *this;
  }
  ~RefBase() { Unlink(); }

  void Link(RefTarget* target) noexcept;
  void Unlink() noexcept;
  RefTarget* target() const { return target_; }

private:
  friend class RefTarget;
  RefTarget* target_ = nullptr;
  RefBase* prev_ = nullptr;
  RefBase* next_ = nullptr;
};

template <class T> class Ref : private RefBase {
public:
  Ref() = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* object) noexcept : RefBase(object) {}
  Ref(const Ref&) noexcept = default;
  Ref& operator=(const Ref&) noexcept = default;
  Ref& operator=(T* object) noexcept {
    Link(object);
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    Unlink();
    return *this;
  }

  T* get() const { return static_cast<T*>(target()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return target() != nullptr; }
  void reset() noexcept { Unlink(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.target() == b.target(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.target() == nullptr; }
};

} // namespace engine
