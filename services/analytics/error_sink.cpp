/*
 * Turns an ErrorSink that may be empty into one that can be called without a check.
 */
#include "services/analytics/error_sink.hpp"

#include <cstdio>
#include <utility>

namespace services {

ErrorSink StderrErrorSink() {
  return [](std::string_view line) {
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
}

ErrorSink OrStderr(ErrorSink sink) {
  return sink ? std::move(sink) : StderrErrorSink();
}

} // namespace services
