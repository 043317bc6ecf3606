#include "engine/core/ref.hpp"

namespace engine {

void RefTarget::ExpireRefs() noexcept {
  expired_ = true;
  for (RefBase* r = refs_; r;) {
    RefBase* next = r->next_;
    r->target_ = nullptr;
    r->prev_ = r->next_ = nullptr;
    r = next;
  }
  refs_ = nullptr;
}

void RefBase::Link(RefTarget* target) noexcept {
  if (target == target_)
    return;
  Unlink();
  if (target == nullptr || target->expired_)
    return; // an object on its way out reads as gone, as it will a moment later
  target_ = target;
  next_ = target->refs_;
  if (next_)
    next_->prev_ = this;
  target->refs_ = this;
}

void RefBase::Unlink() noexcept {
  if (target_ == nullptr)
    return;
  if (prev_) {
    prev_->next_ = next_;
  } else {
    target_->refs_ = next_;
  }
  if (next_)
    next_->prev_ = prev_;
  target_ = nullptr;
  prev_ = next_ = nullptr;
}

} // namespace engine
