#pragma once

#include "services/analytics/error_sink.hpp"

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace services {

// Lets analytics calls through only once the player has given consent. A refused call writes
// "analytics: refused <operation> before consent" the first time that operation is refused;
// later refusals of the same operation stay quiet until consent is given (and perhaps withdrawn
// again), so a chatty caller cannot flood the log. Thread-safe.
class ConsentGate {
public:
  explicit ConsentGate(ErrorSink errors);

  void SetHasUserConsent(bool hasConsent);
  bool HasUserConsent() const;

  [[nodiscard]] bool Allows(std::string_view operation);

private:
  mutable std::mutex mutex;
  bool hasConsent = false;
  std::set<std::string, std::less<>> reportedOperations;
  ErrorSink errors;
};

} // namespace services
