/*
 * Keeps named flags and triggers in two separate lists searched by name, so one name can exist in
 * both independently. Setting an unknown name creates its entry, while reading one yields false or
 * zero and creates nothing. A trigger stays set until it is consumed or reset.
 */
#include "engine/anim/animator.hpp"

namespace engine {

namespace {
template <class V> auto* FindIn(V& v, std::string_view name) {
  for (auto& p : v) {
    if (p.name == name)
      return &p;
  }
  // The cast gives both returns the same pointer type, const or not; decltype never evaluates
  // v[0], so an empty list is fine.
  return static_cast<decltype(&v[0])>(nullptr);
}
} // namespace

Animator::Param& Animator::Get(std::string_view name) {
  if (auto* p = FindIn(bools_, name))
    return *p;
  bools_.push_back(Param{std::string(name), false, 0});
  return bools_.back();
}

const Animator::Param* Animator::Find(std::string_view name) const {
  return FindIn(bools_, name);
}

void Animator::SetBool(std::string_view name, bool value) {
  Get(name).value = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Param* p = Find(name);
  return p && p->value;
}

void Animator::SetTrigger(std::string_view name) {
  Param* p = FindIn(triggers_, name);
  if (!p) {
    triggers_.push_back(Param{std::string(name), false, 0});
    p = &triggers_.back();
  }
  p->value = true;
  // Counts every firing, even while still set: two calls before one consume leave 2 here, but only
  // one ConsumeTrigger succeeds.
  ++p->fired;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindIn(triggers_, name))
    p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Param* p = FindIn(triggers_, name);
  return p && p->value;
}

int Animator::TriggerCount(std::string_view name) const {
  const Param* p = FindIn(triggers_, name);
  return p ? p->fired : 0;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  Param* p = FindIn(triggers_, name);
  if (!p || !p->value)
    return false;
  p->value = false;
  return true;
}

} // namespace engine
