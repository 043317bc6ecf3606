#include "services/analytics/consent_gate.hpp"

#include <utility>

namespace services {

ConsentGate::ConsentGate(ErrorSink errorSink) : errors(OrStderr(std::move(errorSink))) {}

void ConsentGate::SetHasUserConsent(bool given) {
  std::lock_guard lock(mutex);
  hasConsent = given;
  if (given) {
    reportedOperations.clear();
  }
}

bool ConsentGate::HasUserConsent() const {
  std::lock_guard lock(mutex);
  return hasConsent;
}

bool ConsentGate::Allows(std::string_view operation) {
  {
    std::lock_guard lock(mutex);
    if (hasConsent) {
      return true;
    }
    if (!reportedOperations.emplace(operation).second) {
      return false;
    }
  }
  // Outside the lock: the sink is the caller's code and may well log through us again.
  errors("analytics: refused " + std::string(operation) + " before consent");
  return false;
}

} // namespace services
